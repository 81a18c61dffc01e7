#pragma once
// Two workloads timed in turn within each iteration of one benchmark, so that both meet the same
// state of a shared machine: a virtual machine's slow spells last far longer than one turn, and
// two benchmarks run apart can each meet a different one.
#include <benchmark/benchmark.h>

#include <functional>

namespace talemill::bench {

// Runs `measure` then `baseline` in turn, `runsPerTurn` times each, once per iteration. The
// benchmark's time is the measure's per turn (set ->UseManualTime() on it); the counter "ratio" is
// the measure's total time over the baseline's, which the goals in check_ratios.py read.
// Workloads whose data fill the caches take several runs a turn, so that the first run after a
// switch, which finds the other's data in the cache, weighs little.
void RunPaired(benchmark::State& state, const std::function<void()>& measure, const std::function<void()>& baseline,
               int runsPerTurn = 1);

// A workload is a struct whose Step() is one run of it, set up by its constructor.
template <typename Work>
void RunSteps(benchmark::State& state) {
  Work work;
  for (auto _ : state) work.Step();
}

// RunPaired of two workloads.
template <typename Measure, typename Baseline>
void RunPairedSteps(benchmark::State& state, int runsPerTurn = 1) {
  Measure measure;
  Baseline baseline;
  RunPaired(state, [&] { measure.Step(); }, [&] { baseline.Step(); }, runsPerTurn);
}

}  // namespace talemill::bench
