/*
 * Gives each fuzz harness a private folder, made once in LLVMFuzzerInitialize, with helpers that
 * write and read files there and Require checks that abort when a rule breaks. Initialization
 * makes the folder, points TMPDIR and SORVI_SETTINGS into it, loads the message table and installs
 * a sink that shows nothing. Every helper builds its paths from g_folder, so it relies on
 * initialization having run first.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "platform/Folders.h"
#include "platform/Messages.h"

namespace {

// Discards every message and status text, so nothing a reader reports reaches the screen.
class QuietSink : public IMessageSink {
public:
    void ShowMessage(int, const std::string&, MessageKind) override {}
    void SetStatusText(const std::string&) override {}
};

std::string g_folder;
QuietSink g_sink;

// libFuzzer ends a run that found nothing (-runs, -max_total_time, the inputs run
// one by one) with exit(), which runs this: the private folder goes with the process.
// After a finding (abort, _Exit) it stays as the failing input left it.
void RemoveFolder()
{
    std::error_code error;
    std::filesystem::remove_all(g_folder, error);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string base = "/tmp/sorvi-fuzz-XXXXXX";
    if (const char* t = std::getenv("TMPDIR"); t && *t)
        base = std::string(t) + "/sorvi-fuzz-XXXXXX";
    // mkdtemp replaces the XXXXXX inside base's own buffer, so base then names the folder made;
    // without it no input could be written, so the run aborts.
    if (!mkdtemp(base.data())) {
        std::perror("sorvi fuzz: cannot make a private folder");
        std::abort();
    }
    g_folder = base + "/";
    // Registered only once g_folder holds the new folder, so the exit handler removes this run's
    // folder.
    std::atexit(RemoveFolder);
    setenv("TMPDIR", base.c_str(), 1);
    setenv("SORVI_SETTINGS", (g_folder + "settings.ini").c_str(), 1);
    if (!LoadDefaultMessageTable()) {
        std::fprintf(stderr, "sorvi fuzz: no language.txt beside the program\n");
        std::abort();
    }
    SetMessageSink(&g_sink);
    return 0;
}

namespace fuzz {

const std::string& Folder() { return g_folder; }

std::string PutFile(const std::string& name, std::string_view bytes)
{
    std::string path = g_folder + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // A file that cannot be made or fully written is a finding, not an input to skip.
    Require(f != nullptr, "the input file can be made");
    Require(std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size(), "the input file can be written");
    std::fclose(f);
    return path;
}

std::string PutFile(const std::string& name, const uint8_t* data, size_t size)
{
    return PutFile(name, std::string_view(reinterpret_cast<const char*>(data), size));
}

std::string GetFile(const std::string& path)
{
    std::string bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.append(buf, n);
    std::fclose(f);
    return bytes;
}

void Require(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "sorvi fuzz: does not hold: %s\n", what);
    std::abort();
}

void RequireNoTemporaries()
{
    DIR* dir = opendir(g_folder.c_str());
    Require(dir != nullptr, "the private folder can be listed");
    bool clean = true;
    // Any name containing ".tmp-" anywhere counts, and the whole listing is read before the folder
    // is closed.
    while (const dirent* e = readdir(dir))
        if (std::string_view(e->d_name).find(".tmp-") != std::string_view::npos)
            clean = false;
    closedir(dir);
    Require(clean, "no temporary file is left beside a target");
}

}  // namespace fuzz
