/* Loaded into a program before the C library (LD_PRELOAD), it stands for
 * what the disk and the system can do to a program that writes files:
 *   QUILDER_KILL_AT_RENAME=N   kills it with SIGKILL just before its Nth
 *                              rename (from 1): a kill that falls exactly
 *                              between two renames;
 *   QUILDER_NO_FILE_LOCKS=1    every flock fails with ENOLCK, as on a file
 *                              system that keeps no locks. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>

int rename(const char* from, const char* to)
{
    static long left = -1;
    static int (*real)(const char*, const char*);
    if (left < 0) {
        const char* n = getenv("QUILDER_KILL_AT_RENAME");
        left = n ? atol(n) : 0;
    }
    if (left > 0 && --left == 0)
        raise(SIGKILL);
    if (!real)
        real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    return real(from, to);
}

int flock(int fd, int operation)
{
    static int (*real)(int, int);
    const char* none = getenv("QUILDER_NO_FILE_LOCKS");
    if (none && *none == '1') {
        errno = ENOLCK;
        return -1;
    }
    if (!real)
        real = (int (*)(int, int))dlsym(RTLD_NEXT, "flock");
    return real(fd, operation);
}
