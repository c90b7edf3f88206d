#pragma once
// Runs a file-safety scenario in a child process without root's privileges, so that
// permissions and foreign owners take effect as they do for a user. The scenario works in
// a fresh folder open to everybody and returns 0 when the code behaved.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BoundedWaits.h"

// Exit code of the scenario, or -1 when it could not be run as an unprivileged user.
inline int RunAsUnprivilegedUser(const std::function<int(const std::string& folder)>& scenario)
{
    std::string folder = "/tmp/sorvi-scenario-XXXXXX";
    if (!mkdtemp(folder.data()))
        return -1;
    chmod(folder.c_str(), 0777);
    pid_t child = fork();
    if (child == 0) {
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(100);
        umask(022);
        _exit(scenario(folder));
    }
    int status = 0;
    // A scenario that outlasts a minute is killed: a test fails, it never hangs.
    bool ran = child > 0 && WaitForChild(child, status, 60000) && WIFEXITED(status);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (!ran || WEXITSTATUS(status) == 100)
        return -1;
    return WEXITSTATUS(status);
}
