#include "platform/Process.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What the started program's side reports back before it runs: the errno of a
// failed fork or exec. Only async-signal-safe calls happen between fork and exec.
[[noreturn]] void ReportAndExit(int fd, int error)
{
    [[maybe_unused]] ssize_t n = ::write(fd, &error, sizeof error);
    ::_exit(127);
}

}  // namespace

bool StartDetachedProcess(const std::string& program, const std::vector<std::string>& args, std::string& reason)
{
    reason.clear();
    // Everything the children need is made before fork: a child of a process that may
    // run other threads must not allocate.
    std::vector<std::string> texts;
    texts.reserve(args.size() + 1);
    texts.push_back(program);
    texts.insert(texts.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    // The pipe closes on exec; a byte read from it is the errno of a failure.
    int pipeFd[2];
    if (::pipe2(pipeFd, O_CLOEXEC) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    // Two forks: the middle process ends at once, so the program is adopted by init
    // and never lingers as a zombie of ours.
    const pid_t middle = ::fork();
    if (middle < 0) {
        reason = std::strerror(errno);
        ::close(pipeFd[0]);
        ::close(pipeFd[1]);
        return false;
    }
    if (middle == 0) {
        ::close(pipeFd[0]);
        const pid_t child = ::fork();
        if (child < 0)
            ReportAndExit(pipeFd[1], errno);
        if (child == 0) {
            ::execv(argv[0], argv.data());
            ReportAndExit(pipeFd[1], errno);
        }
        ::_exit(0);
    }
    ::close(pipeFd[1]);
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    do {
        got = ::read(pipeFd[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(pipeFd[0]);
    if (got == static_cast<ssize_t>(sizeof error)) {
        reason = std::strerror(error);
        return false;
    }
    return true;
}
