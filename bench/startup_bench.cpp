// Start-up against an empty window: how long the program takes from exec to
// its first frame on an X display, how much memory it holds at its peak after
// one run, and how many threads it has, each beside the same figures of an
// empty Qt Widgets window of the same size built with the same flags. The two
// are started alternately, one after the other, in every iteration; the
// figures are medians over the iterations.
//
// The programs run on a private Xvfb (or on ONDARO_BENCH_DISPLAY) with a
// preloaded probe (frame_probe.cpp) that reports each frame they present.
// The program's run is started with Space, Start having the focus, through
// xdotool; it has ended when no frame has come for half a second.
// ONDARO_BENCH_PROGRAM names another build of the program to measure, to
// compare two versions against the same empty window.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int ProbeFd = 100; // where the probe writes in the child
constexpr int QuietMs = 500; // no frame for this long: the window is idle

std::int64_t nowNs()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The next timestamp from the probe, or nothing within `timeoutMs`.
std::optional<std::int64_t> nextFrame(int fd, int timeoutMs)
{
    pollfd p { fd, POLLIN, 0 };
    if (poll(&p, 1, timeoutMs) <= 0)
        return std::nullopt;
    std::int64_t ns = 0;
    if (read(fd, &ns, sizeof ns) != sizeof ns)
        return std::nullopt;
    return ns;
}

// A field of /proc/PID/status as a number ("VmHWM", "Threads").
long statusField(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    throw std::runtime_error("no " + field + " in the status of process " + std::to_string(pid));
}

struct Start {
    double firstFrameMs;
    double peakMiB;
    long threads;
};

// Starts `program` with the probe, waits for its first frame and, with
// `run`, for a whole run; returns the figures and ends the program.
Start startOnce(const std::string& program, const std::string& display, bool run)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2 failed");
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], ProbeFd);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("LD_PRELOAD", ONDARO_FRAME_PROBE, 1);
        setenv("ONDARO_FRAME_PROBE_FD", std::to_string(ProbeFd).c_str(), 1);
        const std::int64_t t0 = nowNs(); // the moment of exec
        [[maybe_unused]] ssize_t n = write(ProbeFd, &t0, sizeof t0);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    auto end = [&](const char* failure) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        close(fds[0]);
        if (failure)
            throw std::runtime_error(program + ": " + failure);
    };
    const auto t0 = nextFrame(fds[0], 10000);
    const auto first = t0 ? nextFrame(fds[0], 10000) : std::nullopt;
    if (!first)
        end("no frame within 10 s");
    if (run) {
        const std::string press = "DISPLAY=" + display + " xdotool search --sync --onlyvisible --pid "
            + std::to_string(pid) + " --name '^Ondaro - ' windowfocus --sync key space >/dev/null 2>&1";
        if (std::system(press.c_str()) != 0)
            end("xdotool could not press Start");
        if (!nextFrame(fds[0], 10000))
            end("Space on Start drew nothing within 10 s");
    }
    while (nextFrame(fds[0], QuietMs)) { }
    const Start s { double(*first - *t0) / 1e6, double(statusField(pid, "VmHWM")) / 1024.0,
        statusField(pid, "Threads") };
    kill(pid, SIGTERM);
    end(nullptr);
    return s;
}

// A private X display for the starts, unless ONDARO_BENCH_DISPLAY names one.
class Display {
public:
    Display()
    {
        if (const char* d = std::getenv("ONDARO_BENCH_DISPLAY")) {
            name_ = d;
            return;
        }
        int fds[2];
        if (pipe(fds) != 0)
            throw std::runtime_error("pipe failed");
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buf[16] = {};
        pollfd p { fds[0], POLLIN, 0 };
        if (poll(&p, 1, 10000) <= 0 || read(fds[0], buf, sizeof buf - 1) <= 0)
            throw std::runtime_error("Xvfb did not start");
        close(fds[0]);
        name_ = ":" + std::to_string(std::atoi(buf));
    }
    ~Display()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    pid_t pid_ = -1;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void BM_StartUpAgainstAnEmptyWindow(benchmark::State& state)
{
    Display display;
    const char* other = std::getenv("ONDARO_BENCH_PROGRAM");
    const std::string program = other ? other : ONDARO_PROGRAM;
    std::vector<double> ms, emptyMs, mib, emptyMib, threads, emptyThreads;
    try {
        for (auto _ : state) {
            const Start empty = startOnce(ONDARO_EMPTY_WINDOW, display.name(), false);
            const Start ondaro = startOnce(program, display.name(), true);
            state.SetIterationTime(ondaro.firstFrameMs / 1000.0);
            emptyMs.push_back(empty.firstFrameMs);
            ms.push_back(ondaro.firstFrameMs);
            emptyMib.push_back(empty.peakMiB);
            mib.push_back(ondaro.peakMiB);
            emptyThreads.push_back(double(empty.threads));
            threads.push_back(double(ondaro.threads));
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.counters["first_frame_ms"] = median(ms);
    state.counters["empty_first_frame_ms"] = median(emptyMs);
    state.counters["first_frame_ratio"] = median(ms) / median(emptyMs);
    state.counters["peak_MiB"] = median(mib);
    state.counters["empty_peak_MiB"] = median(emptyMib);
    state.counters["peak_ratio"] = median(mib) / median(emptyMib);
    state.counters["threads"] = *std::max_element(threads.begin(), threads.end());
    state.counters["empty_threads"] = *std::max_element(emptyThreads.begin(), emptyThreads.end());
}
BENCHMARK(BM_StartUpAgainstAnEmptyWindow)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
