// sorvi-batch as a whole process, started from here as a user starts it: its start-up
// alone (no arguments: it prints its usage and exits), and the conversion of a nominal
// file of 20 sections of 1,000 points beside a bare read-and-parse of the same file in
// this process, as a ratio of their wall times (the conversion pays the program's
// start-up, the parse does not). The program is the sorvi-batch beside this one.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/BenchFiles.h"
#include "platform/Folders.h"

namespace batch_start_bench {

struct ProcessTimes {
    bool ok = false;
    double wall = 0.0;  // seconds, start to reaped
    double cpu = 0.0;   // user + system seconds of the process
};

double Seconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
}

// Runs the program with args, its output thrown away, and waits for it.
ProcessTimes RunProcess(const std::vector<std::string>& args, int expectedStatus)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ProcessTimes times;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return times;
    int status = 0;
    rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid)
        return times;
    times.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    times.cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    times.ok = WIFEXITED(status) && WEXITSTATUS(status) == expectedStatus;
    return times;
}

std::string BatchProgram()
{
    return GetProgramFolder() + "sorvi-batch";
}

// sorvi-batch with no arguments: usage on standard error, exit status 2.
void BM_BatchNoArguments(benchmark::State& state)
{
    const std::string program = BatchProgram();
    double wall = 0.0, cpu = 0.0;
    for (auto _ : state) {
        const ProcessTimes t = RunProcess({program}, 2);
        if (!t.ok) {
            state.SkipWithError(("cannot run " + program + " without arguments").c_str());
            break;
        }
        wall += t.wall;
        cpu += t.cpu;
    }
    const double n = static_cast<double>(state.iterations());
    if (n > 0) {
        state.counters["wall_ms"] = 1e3 * wall / n;
        state.counters["cpu_ms"] = 1e3 * cpu / n;
    }
}
BENCHMARK(BM_BatchNoArguments)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One iteration: the bare read-and-parse of the nominal file here, then
// `sorvi-batch FILE.NOM FILE.MTH` as a whole process; the counters give both wall
// times and their ratio, and the conversion's CPU time.
void BM_BatchConversionVersusParse(benchmark::State& state)
{
    StartBench();
    const std::string program = BatchProgram();
    const std::string input = MakeBenchFile(20);
    const std::string output = GetTempFolder() + "bench20x1000.MTH";
    double parseWall = 0.0, convertWall = 0.0, convertCpu = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ReadAndParseNumbers(input));
        parseWall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const ProcessTimes t = RunProcess({program, input, output}, 0);
        if (!t.ok) {
            state.SkipWithError(("the conversion by " + program + " failed").c_str());
            break;
        }
        convertWall += t.wall;
        convertCpu += t.cpu;
    }
    const double n = static_cast<double>(state.iterations());
    if (n > 0 && parseWall > 0.0) {
        state.counters["parse_ms"] = 1e3 * parseWall / n;
        state.counters["convert_ms"] = 1e3 * convertWall / n;
        state.counters["convert_cpu_ms"] = 1e3 * convertCpu / n;
        state.counters["ratio"] = convertWall / parseWall;
    }
}
BENCHMARK(BM_BatchConversionVersusParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace batch_start_bench
