/* A DLL that is not part of Windows: importing from it must fail the plug-in DLL check. */
__declspec(dllexport) int dmxForeignHelper(void);

__declspec(dllexport) int dmxForeignHelper(void) {
    return 1;
}
