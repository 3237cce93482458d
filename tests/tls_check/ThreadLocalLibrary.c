/* A library with a thread-local counter: scripts/check-no-thread-storage.sh must reject it. */
#if defined(_WIN32)
__declspec(dllexport)
#endif
int countOnThisThread(void) {
    static _Thread_local int count;
    return ++count;
}
