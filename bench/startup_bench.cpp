// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up against an empty window: how long the program takes from exec to
// its first frame on an X display, how much memory it holds at its peak after
// one run, and how many threads it has, each beside the same figures of two
// Qt Widgets windows of the same size built with the same flags: an empty one
// and one that shows a single line of text (label_window.cpp). The three are
// started one after the other in every iteration; the figures are medians
// over the iterations.
//
// The programs run on a private Xvfb (or on ONDARO_BENCH_DISPLAY) with a
// preloaded probe (frame_probe.cpp) that reports each frame they present,
// and on a D-Bus session bus, as in a desktop session: the one set in
// DBUS_SESSION_BUS_ADDRESS or a private one. (Without a bus, Qt's
// accessibility would start dbus-launch in every program, tens of
// milliseconds that no desktop user waits for.)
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

// A server of the benchmark's own, started with `command`, in which "FD"
// stands for a descriptor the server writes its address to when it is ready.
class Server {
public:
    Server(const char* what, std::vector<std::string> command)
    {
        int fds[2];
        if (pipe(fds) != 0)
            throw std::runtime_error("pipe failed");
        for (std::string& arg : command)
            if (const auto at = arg.find("FD"); at != std::string::npos)
                arg.replace(at, 2, std::to_string(fds[1]));
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            std::vector<char*> argv;
            for (std::string& arg : command)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        close(fds[1]);
        char buf[256] = {};
        pollfd p { fds[0], POLLIN, 0 };
        const bool ready = poll(&p, 1, 10000) > 0 && read(fds[0], buf, sizeof buf - 1) > 0;
        close(fds[0]);
        if (!ready)
            throw std::runtime_error(std::string(what) + " did not start");
        address_ = buf;
        address_.erase(address_.find_last_not_of('\n') + 1);
    }
    ~Server()
    {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    const std::string& address() const { return address_; }

private:
    std::string address_;
    pid_t pid_ = -1;
};

// A private X display for the starts, unless ONDARO_BENCH_DISPLAY names one.
class Display {
public:
    Display()
    {
        if (const char* d = std::getenv("ONDARO_BENCH_DISPLAY")) {
            name_ = d;
            return;
        }
        server_.emplace("Xvfb",
            std::vector<std::string> { "Xvfb", "-displayfd", "FD", "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                "-noreset" });
        name_ = ":" + server_->address();
    }
    const std::string& name() const { return name_; }

private:
    std::optional<Server> server_;
    std::string name_;
};

// The session bus the programs find in their environment: the one already
// set, or a private one for as long as the benchmark runs.
class SessionBus {
public:
    SessionBus()
    {
        if (std::getenv("DBUS_SESSION_BUS_ADDRESS"))
            return;
        server_.emplace("dbus-daemon",
            std::vector<std::string> { "dbus-daemon", "--session", "--nofork", "--print-address=FD" });
        setenv("DBUS_SESSION_BUS_ADDRESS", server_->address().c_str(), 1);
    }
    ~SessionBus()
    {
        if (server_)
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

private:
    std::optional<Server> server_;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The medians of one program's starts.
struct Figures {
    std::vector<double> ms, mib, threads;

    void add(const Start& s)
    {
        ms.push_back(s.firstFrameMs);
        mib.push_back(s.peakMiB);
        threads.push_back(double(s.threads));
    }
    double firstFrameMs() const { return median(ms); }
    double peakMiB() const { return median(mib); }
    double mostThreads() const { return *std::max_element(threads.begin(), threads.end()); }
};

void BM_StartUpAgainstAnEmptyWindow(benchmark::State& state)
{
    SessionBus bus;
    Display display;
    const char* other = std::getenv("ONDARO_BENCH_PROGRAM");
    const std::string program = other ? other : ONDARO_PROGRAM;
    Figures ondaro, empty, label;
    try {
        for (auto _ : state) {
            empty.add(startOnce(ONDARO_EMPTY_WINDOW, display.name(), false));
            label.add(startOnce(ONDARO_LABEL_WINDOW, display.name(), false));
            const Start s = startOnce(program, display.name(), true);
            state.SetIterationTime(s.firstFrameMs / 1000.0);
            ondaro.add(s);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    auto& c = state.counters;
    c["first_frame_ms"] = ondaro.firstFrameMs();
    c["empty_first_frame_ms"] = empty.firstFrameMs();
    c["label_first_frame_ms"] = label.firstFrameMs();
    c["first_frame_ratio"] = ondaro.firstFrameMs() / empty.firstFrameMs();
    c["label_first_frame_ratio"] = label.firstFrameMs() / empty.firstFrameMs();
    c["peak_MiB"] = ondaro.peakMiB();
    c["empty_peak_MiB"] = empty.peakMiB();
    c["label_peak_MiB"] = label.peakMiB();
    c["peak_ratio"] = ondaro.peakMiB() / empty.peakMiB();
    c["label_peak_ratio"] = label.peakMiB() / empty.peakMiB();
    c["threads"] = ondaro.mostThreads();
    c["empty_threads"] = empty.mostThreads();
    c["label_threads"] = label.mostThreads();
}
BENCHMARK(BM_StartUpAgainstAnEmptyWindow)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
