#pragma once

#include <cstddef>
#include <functional>

/** Watches what the calling thread does while a RealtimeWatch is alive: every heap allocation (malloc and
    friends, and so every operator new) and every mutex lock is counted. Other threads are not counted.

    The counting hooks replace the C library's allocation and mutex entry points in the test executable; they
    are left out of sanitizer builds, whose runtimes own those entry points (available() is false there). */
class RealtimeWatch
{
public:
    RealtimeWatch();
    ~RealtimeWatch();

    std::size_t allocations() const;
    std::size_t locks() const;

    static bool available();

private:
    std::size_t allocationsAtStart, locksAtStart;
};

/** Runs `work` on a new thread that the kernel lets make no system call but read, write and exit
    (seccomp strict mode): any other call kills the process with SIGKILL. Call it inside a death test.
    Returns normally only when `work` made no forbidden call. */
void runWithoutSystemCalls (const std::function<void()>& work);
