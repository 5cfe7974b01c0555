#pragma once

#include <algorithm>
#include <ctime>
#include <QElapsedTimer>

// What the in-process benchmarks share: timing a piece of work over rounds.

inline double threadCpuMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Best wall time and best CPU time of this thread over the rounds. On a busy machine the wall
// time also counts the time other processes had the core; the CPU time is the work alone.
struct Timing
{
    double wallMs = 1e300;
    double cpuMs = 1e300;
};

template <typename Run> Timing bestOf(int rounds, Run run)
{
    Timing best;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        const double cpuBefore = threadCpuMilliseconds();
        timer.start();
        run();
        best.wallMs = std::min(best.wallMs, timer.nsecsElapsed() / 1e6);
        best.cpuMs = std::min(best.cpuMs, threadCpuMilliseconds() - cpuBefore);
    }
    return best;
}
