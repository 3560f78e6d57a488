/* Loaded into a program before the C library (LD_PRELOAD), kills it with
 * SIGKILL just before its Nth rename, N from QUILDER_KILL_AT_RENAME (none
 * when it is not set): a kill that falls exactly between two renames. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>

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
