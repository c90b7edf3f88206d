#include "platform/Folders.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/NumberText.h"

std::string GetTempFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string folder = (base && *base) ? base : "/tmp";
    if (folder.back() != '/')
        folder += '/';
    folder += FormatText("sorvi-%u", static_cast<unsigned>(getuid()));
    mkdir(folder.c_str(), 0700);
    // Use the folder only when it is a real folder of ours that nobody else can
    // write to; otherwise fall back to one made fresh under a unique name.
    struct stat st {};
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & 0077) != 0) {
        static std::string fallback;
        if (fallback.empty()) {
            std::string pattern = folder + "-XXXXXX";
            if (mkdtemp(pattern.data()))
                fallback = pattern;
        }
        // No private folder to be had: hand out a path below which nothing can be
        // created, so fixed names fail to open instead of landing in a folder others control.
        if (fallback.empty())
            return "/dev/null/";
        folder = fallback;
    }
    return folder + '/';
}

std::string GetProgramPath()
{
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n <= 0 ? std::string() : std::string(buf, static_cast<size_t>(n));
}

std::string GetProgramFolder()
{
    const std::string path = GetProgramPath();
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

namespace {

std::string& StartFolder()
{
    static std::string folder;
    return folder;
}

std::string CurrentFolder()
{
    std::string buf(4096, '\0');
    if (!getcwd(buf.data(), buf.size()))
        return "./";
    buf.resize(buf.find('\0'));
    return buf;
}

}  // namespace

void RecordStartFolder() { SetStartFolder(CurrentFolder()); }

void SetStartFolder(const std::string& folder)
{
    StartFolder() = folder.empty() || folder.back() == '/' ? folder : folder + '/';
}

std::string GetStartFolder()
{
    if (!StartFolder().empty())
        return StartFolder();
    std::string folder = CurrentFolder();
    return folder.back() == '/' ? folder : folder + '/';
}

std::string GetFileNamePart(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string StripExtension(const std::string& path)
{
    size_t slash = path.rfind('/');
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < start)
        return path;
    return path.substr(0, dot);
}

bool IsSameFile(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty())
        return false;
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}
