// SPDX-License-Identifier: GPL-2.0-or-later
// Runs every benchmark, then sets each primitive beside its limit measured in
// the same run (medians of the repetitions) and prints the ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench_limits.h"

namespace {

// Keeps the real time per iteration of each benchmark that ran without an error, under its
// function name, while the usual console table is printed, and then judges the pairs of
// bench_pairs() on those times. main has to run the benchmarks before it reads the map. A pair
// with a name absent from the map is passed over and counts neither as met nor as missed. Missed
// targets are printed and counted, but the exit status stays 0.
class median_reporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ns;  // per iteration, by benchmark name

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // A failed run leaves no entry, so main passes over its pair.
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!median && run.run_type == Run::RT_Aggregate) continue;
      // The function name carries no arguments or repetition suffix, so it matches the table; runs
      // of one function with different arguments share one entry.
      const std::string name = run.run_name.function_name;
      // A median replaces the single runs it summarises.
      if (median || ns.count(name) == 0)
        ns[name] = run.GetAdjustedRealTime() * to_ns(run.time_unit);
    }
  }

 private:
  // The adjusted time comes in the run's own unit: 16.2 in milliseconds becomes 16 200 000 ns,
  // comparable with a target of 1e9 / 60.
  static double to_ns(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kSecond:
        return 1e9;
      case benchmark::kMillisecond:
        return 1e6;
      case benchmark::kMicrosecond:
        return 1e3;
      default:
        return 1;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  median_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  int missed = 0;
  std::printf("\n%-34s %12s   %-28s %12s %8s %8s\n", "primitive", "time", "limit", "time", "ratio",
              "target");
  for (const bench_pair& p : bench_pairs()) {
    const auto got = reporter.ns.find(p.primitive);
    if (got == reporter.ns.end()) continue;  // filtered out
    if (p.limit == nullptr) {
      const bool ok = got->second <= p.target;
      missed += !ok;
      std::printf("%-34s %9.3f us   %-28s %12s %8s %5.2f us %s\n", p.primitive, got->second / 1e3,
                  "(absolute)", "", "", p.target / 1e3, ok ? "" : "MISSED");
      continue;
    }
    const auto limit = reporter.ns.find(p.limit);
    if (limit == reporter.ns.end()) continue;
    const double ratio = got->second / limit->second;
    const bool ok = ratio <= p.target;
    missed += !ok;
    std::printf("%-34s %9.3f us   %-28s %9.3f us %8.2f %8.2f %s\n", p.primitive, got->second / 1e3,
                p.limit, limit->second / 1e3, ratio, p.target, ok ? "" : "MISSED");
  }
  std::printf("%d target%s missed\n", missed, missed == 1 ? "" : "s");
  return 0;
}
