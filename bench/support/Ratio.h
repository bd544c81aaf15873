// What every benchmark reports: the program's work and the raw work it is compared with, each
// timed in the same iteration, their mean times and their ratio as the counter "ratio", with
// the target in the label. The program's time is the iteration's manual time, so the median of
// --benchmark_repetitions is taken over it.
//
//   bench::Ratio r("reload", "select");
//   for (auto _ : state) {
//       r.program(state, [&] { form.reload(); });
//       r.raw([&] { rawSelect(); });
//   }
//   r.report(state, "reload / SELECT (target < 1.5)");
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <utility>

namespace tarvi::bench {

class Ratio {
public:
    Ratio(std::string programName, std::string rawName)
        : programName_(std::move(programName) + "_ms"), rawName_(std::move(rawName) + "_ms") {}

    // Times the program's work and sets it as the iteration's time.
    template <class Work>
    double program(benchmark::State& state, Work&& work) {
        const double s = time(std::forward<Work>(work));
        programTotal_ += s;
        state.SetIterationTime(s);
        return s;
    }
    // Adds a program time measured by the caller (work timed inside an event loop).
    void addProgram(benchmark::State& state, double seconds) {
        programTotal_ += seconds;
        state.SetIterationTime(seconds);
    }
    // Times the raw work.
    template <class Work>
    double raw(Work&& work) {
        const double s = time(std::forward<Work>(work));
        rawTotal_ += s;
        return s;
    }

    void report(benchmark::State& state, const std::string& label) const {
        const auto n = static_cast<double>(state.iterations());
        if (n == 0)
            return;
        state.counters[programName_] = programTotal_ / n * 1e3;
        state.counters[rawName_] = rawTotal_ / n * 1e3;
        state.counters["ratio"] = rawTotal_ > 0 ? programTotal_ / rawTotal_ : 0;
        state.SetLabel(label);
    }

    template <class Work>
    static double time(Work&& work) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }

private:
    std::string programName_;
    std::string rawName_;
    double programTotal_ = 0;
    double rawTotal_ = 0;
};

}  // namespace tarvi::bench
