/*
 * Counts heap allocations and mutex locks per thread, and runs work under a kernel filter on
 * system calls. The replaced C library functions add to thread-local counters while the thread's
 * flag is set, then forward to the real implementation. A watch object raises that flag and
 * remembers the counters at its start, so its results are differences.
 */
#include "RealtimeWatch.h"

#include <atomic>
#include <thread>

#if defined(__linux__)
    #include <linux/seccomp.h>
    #include <sys/prctl.h>
    #include <sys/syscall.h>
    #include <unistd.h>
#endif

#if defined(__has_feature)
    #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
        #define VANTREL_SANITIZED 1
    #endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    #define VANTREL_SANITIZED 1
#endif

namespace
{
    thread_local bool watching = false;
    // The counters only grow and are not reset, so a nested watch cannot disturb the figures of
    // the one around it.
    thread_local std::size_t allocationCount = 0;
    thread_local std::size_t lockCount = 0;
    thread_local int watchDepth = 0;
} // namespace

#if defined(__GLIBC__) && ! defined(VANTREL_SANITIZED)
    #include <dlfcn.h>

extern "C"
{
    // glibc's own names for its allocator; calling plain malloc from the hook would re-enter the
    // hook without end.
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);

    void* malloc (size_t size)
    {
        if (watching)
            ++allocationCount;
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size)
    {
        if (watching)
            ++allocationCount;
        return __libc_calloc (count, size);
    }

    void* realloc (void* pointer, size_t size)
    {
        if (watching)
            ++allocationCount;
        return __libc_realloc (pointer, size);
    }

    void* aligned_alloc (size_t alignment, size_t size)
    {
        if (watching)
            ++allocationCount;
        return __libc_memalign (alignment, size);
    }

    void* memalign (size_t alignment, size_t size)
    {
        if (watching)
            ++allocationCount;
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        if (watching)
            ++allocationCount;
        *result = __libc_memalign (alignment, size);
        return *result != nullptr ? 0 : 12 /* ENOMEM */;
    }

    int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        using Lock = int (*) (pthread_mutex_t*);
        // RTLD_NEXT finds the definition after this one in the library search order; the static
        // keeps the result for later calls.
        static const auto real = (Lock) dlsym (RTLD_NEXT, "pthread_mutex_lock");
        if (watching)
            ++lockCount;
        return real (mutex);
    }

    int pthread_mutex_trylock (pthread_mutex_t* mutex)
    {
        using Lock = int (*) (pthread_mutex_t*);
        static const auto real = (Lock) dlsym (RTLD_NEXT, "pthread_mutex_trylock");
        if (watching)
            ++lockCount;
        return real (mutex);
    }
}

bool RealtimeWatch::available() { return true; }
#else
bool RealtimeWatch::available() { return false; }
#endif

// With an outer watch started at count 0 and an inner one at 2, a third allocation makes inner
// report 1 and outer 3.
RealtimeWatch::RealtimeWatch()
    : allocationsAtStart (allocationCount)
    , locksAtStart (lockCount)
{
    ++watchDepth;
    watching = true;
}

// Ending an inner watch takes the depth from 2 to 1 and counting goes on; only 0 stops it.
RealtimeWatch::~RealtimeWatch() { watching = --watchDepth > 0; }

std::size_t RealtimeWatch::allocations() const { return allocationCount - allocationsAtStart; }
std::size_t RealtimeWatch::locks() const { return lockCount - locksAtStart; }

void runWithoutSystemCalls (const std::function<void()>& work)
{
#if defined(__linux__)
    // Strict mode binds the calling thread and cannot be lifted, hence a separate thread.
    // Capturing by reference holds because join() waits below.
    std::thread worker ([&work] {
        if (prctl (PR_SET_SECCOMP, SECCOMP_MODE_STRICT) != 0)
            return;

        work();

        // Strict mode allows the plain exit call only, not exit_group, so the thread leaves this way.
        syscall (SYS_exit, 0);
    });
    worker.join();
#else
    work();
#endif
}
