// pthread_once for the Windows builds, in place of the winpthreads library's (src/CMakeLists.txt
// links it with --wrap=pthread_once). The unwinder runs a once-routine through pthread_once at the
// first exception of a process, and winpthreads allocates a record for every once-control it
// meets and writes through the pointer unchecked: a failed allocation there crashed the host. This
// one needs no memory. The control word goes from 0 (never run) to 2 (running) to 1 (done);
// callers that find it running wait for it, yielding the processor.
#define WIN32_LEAN_AND_MEAN
#include <pthread.h>
#include <windows.h>

static_assert(sizeof(pthread_once_t) == sizeof(LONG) && PTHREAD_ONCE_INIT == 0);

extern "C" int __wrap_pthread_once(pthread_once_t* once, void (*routine)(void)) {
    volatile LONG* state = reinterpret_cast<volatile LONG*>(once);
    for (;;) {
        const LONG seen = InterlockedCompareExchange(state, 2, 0);
        if (seen == 1) {
            return 0;
        }
        if (seen == 0) {
            routine();
            InterlockedExchange(state, 1);
            return 0;
        }
        SwitchToThread();
    }
}
