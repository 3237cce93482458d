/* Preloaded into pmphost to stand for a file system whose close reports a failed write (as NFS
 * and some quotas report it only then): every fclose of a regular file open for writing closes it
 * and then fails with EIO. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

__attribute__((visibility("default"))) int fclose(FILE* stream) {
    int (*const realClose)(FILE*) = (int (*)(FILE*))dlsym(RTLD_NEXT, "fclose");
    const int descriptor = fileno(stream);
    struct stat status;
    const int writing = descriptor >= 0 && (fcntl(descriptor, F_GETFL) & O_ACCMODE) != O_RDONLY &&
                        fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    const int closed = realClose(stream);
    if (closed == 0 && writing) {
        errno = EIO;
        return EOF;
    }
    return closed;
}
