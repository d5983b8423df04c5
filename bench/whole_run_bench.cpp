// How long a whole run takes, as a user starts it: zolt on a data file of
// 100 holes with its defaults (its input ends at once), and zolt-fit with
// the true web on the same file. Run by hand:
//   build/bench/whole_run_bench
// Each run is a process of its own, in a folder made for the benchmark and
// removed after it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int HOLES = 100;
constexpr int LARGE_EVERY = 3;          // every third hole is large
constexpr const char* LARGE = "2\n";
constexpr const char* SMALL = "0.5\n";

// A folder holding the data file, the current directory while it lives.
class work_folder {
public:
    work_folder()
    {
        std::string tmpl = (fs::temp_directory_path() / "zolt-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data()) == nullptr)
            std::abort();
        dir = tmpl;
        old = fs::current_path();
        fs::current_path(dir);
        std::FILE* f = std::fopen("ZOLT.DAT", "w");
        if (f == nullptr)
            std::abort();
        std::fputs("STARTOFDATA\n", f);
        for (int i = 0; i < HOLES; i++)
            std::fputs(i % LARGE_EVERY == 0 ? LARGE : SMALL, f);
        if (std::fclose(f) != 0)
            std::abort();
    }
    ~work_folder()
    {
        fs::current_path(old);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

private:
    fs::path dir;
    fs::path old;
};

// Runs bin with args in the current folder, standard input empty and its
// outputs on files there; aborts unless it ends with status 0.
void run(const char* bin, std::vector<std::string> args)
{
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "empty.txt", O_RDONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, "stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv = {const_cast<char*>(bin)};
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    int w = 0;
    if (posix_spawn(&pid, bin, &fa, nullptr, argv.data(), environ) != 0 || waitpid(pid, &w, 0) != pid
        || !WIFEXITED(w) || WEXITSTATUS(w) != 0)
        std::abort();
    posix_spawn_file_actions_destroy(&fa);
}

void BM_ZoltWholeRun100Holes(benchmark::State& state)
{
    const work_folder here;
    for (auto _ : state)
        run(ZOLT_BIN, {});
}
BENCHMARK(BM_ZoltWholeRun100Holes)->Unit(benchmark::kMillisecond);

void BM_ZoltFitWebWholeRun100Holes(benchmark::State& state)
{
    const work_folder here;
    for (auto _ : state)
        run(ZOLT_FIT_BIN, {"--spacing", "0.1", "--web", "-o", "fit.out"});
}
BENCHMARK(BM_ZoltFitWebWholeRun100Holes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
