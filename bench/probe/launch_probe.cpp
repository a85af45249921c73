// Starts a program several times and times it from the outside.
//
//   glimmerly_launch_probe [--marker TEXT] [--runs N] -- PROGRAM ARGS...
//
// For each run: the milliseconds from just before the process is started to the first line of
// its standard output or error that contains TEXT (-1 when none did), to its exit, and its peak
// resident memory (the kernel's high-water mark, the VmHWM of /proc/PID/status, as wait4 reports
// it). Prints one JSON object with a list of each.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Run {
    double markerMs = -1;
    double exitMs = -1;
    long maxRssKiB = 0;
    int status = -1;
};

Run runOnce(char** argv, const std::string& marker) {
    Run run;
    int fds[2];
    if (pipe(fds) != 0) return run;
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) return run;
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        execvp(argv[0], argv);
        std::perror("exec");
        _exit(127);
    }
    close(fds[1]);
    std::string pending;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        if (run.markerMs >= 0 || marker.empty()) continue;
        pending.append(buffer, size_t(n));
        // Whole lines only, so a marker split across two reads is still found.
        size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            if (pending.substr(0, end).find(marker) != std::string::npos) {
                run.markerMs = msSince(start);
                break;
            }
            pending.erase(0, end + 1);
        }
    }
    close(fds[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid) {
        run.exitMs = msSince(start);
        run.maxRssKiB = usage.ru_maxrss;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    std::string marker;
    int runs = 1;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--") {
            ++i;
            break;
        }
        if (flag == "--marker" && i + 1 < argc) {
            marker = argv[++i];
        } else if (flag == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: %s [--marker TEXT] [--runs N] -- PROGRAM ARGS...\n", argv[0]);
            return 2;
        }
    }
    if (i >= argc) {
        std::fprintf(stderr, "%s: no program to start\n", argv[0]);
        return 2;
    }
    std::vector<Run> results;
    for (int r = 0; r < runs; ++r) results.push_back(runOnce(argv + i, marker));

    auto list = [&](auto field) {
        std::string text = "[";
        for (size_t k = 0; k < results.size(); ++k) {
            char item[64];
            std::snprintf(item, sizeof item, "%s%.3f", k ? ", " : "", double(field(results[k])));
            text += item;
        }
        return text + "]";
    };
    std::printf("{\"marker_ms\": %s, \"exit_ms\": %s, \"maxrss_kib\": %s, \"status\": %s}\n",
                list([](const Run& r) { return r.markerMs; }).c_str(),
                list([](const Run& r) { return r.exitMs; }).c_str(),
                list([](const Run& r) { return double(r.maxRssKiB); }).c_str(),
                list([](const Run& r) { return double(r.status); }).c_str());
    bool allOk = true;
    for (const Run& r : results) allOk = allOk && r.status == 0;
    return allOk ? 0 : 1;
}
