#pragma once
// Waiting on a child process or a pipe in a test, always within a bound: on a loaded
// machine a race must fail its test fast, never hold the test command.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Waits at most ms for child to end; status then holds how it ended. A child still
// running at the bound is killed and reaped, and false comes back.
inline bool WaitForChild(pid_t child, int& status, int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child)
            return true;
        if (ended < 0 && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() >= end) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The byte that comes on fd within ms, or -1 (none came, or the writer closed it).
inline int ReadByteWithin(int fd, int ms)
{
    pollfd p{fd, POLLIN, 0};
    unsigned char byte = 0;
    if (poll(&p, 1, ms) > 0 && read(fd, &byte, 1) == 1)
        return byte;
    return -1;
}
