// Linked into the test programs of a ThreadSanitizer build only.
//
// Qt 6.4 starts a QProcess with clone(CLONE_VM | CLONE_VFORK): until it executes the program, the child runs
// in the parent's memory on the calling thread's state. ThreadSanitizer does not know that clone, so the
// child's calls (dup2, close, execve ...) go through ThreadSanitizer's interceptors as if the parent's thread
// made them and spoil the parent's bookkeeping: afterwards it reports races on data that is guarded by a
// std::mutex ("Mutex ... is already destroyed"). Such a clone is turned here into a fork, which
// ThreadSanitizer follows; Qt itself starts children with fork in sanitizer builds from Qt 6.5 on, and the
// child code works either way (it reports a failed start through a pipe). Every other clone passes through.

#include <cstdarg>
#include <dlfcn.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

// Default visibility: the programs are built with hidden symbols, and Qt must find this clone before the C library's.
extern "C" __attribute__((visibility("default"))) int clone(int (*function)(void*), void* stack, int flags, void* argument, ...) {
    va_list rest;
    va_start(rest, argument);
    auto* parentTid = va_arg(rest, pid_t*);
    void* tls = va_arg(rest, void*);
    auto* childTid = va_arg(rest, pid_t*);
    va_end(rest);

    constexpr int kVfork = CLONE_VM | CLONE_VFORK;
    if ((flags & kVfork) != kVfork || (flags & CLONE_THREAD) != 0) {
        using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
        static const auto systemClone = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
        return systemClone(function, stack, flags, argument, parentTid, tls, childTid);
    }
    const pid_t pid = fork();
    if (pid == 0)
        _exit(function(argument));
    if (pid > 0 && (flags & CLONE_PIDFD) != 0)
        *reinterpret_cast<int*>(parentTid) = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    return pid;
}
