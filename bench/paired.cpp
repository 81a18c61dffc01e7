/*
 * Brackets each turn with three steady-clock readings, the middle one ending the first span and
 * starting the second, and sums the spans for one closing ratio.
 */
#include "paired.h"

#include <chrono>

namespace talemill::bench {

void RunPaired(benchmark::State& state, const std::function<void()>& measure, const std::function<void()>& baseline,
               int runsPerTurn) {
  using Clock = std::chrono::steady_clock;
  Clock::duration measureTotal{}, baselineTotal{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < runsPerTurn; ++i) measure();
    const Clock::time_point middle = Clock::now();
    for (int i = 0; i < runsPerTurn; ++i) baseline();
    const Clock::time_point end = Clock::now();
    measureTotal += middle - start;
    baselineTotal += end - middle;
    // Seconds for the whole turn, not per run: 8 runs of 2 ms report 0.016.
    state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
  }
  // A zero total, as when no iteration ran, would be a zero divisor, so the counter stays unset.
  if (baselineTotal.count() > 0) {
    state.counters["ratio"] = std::chrono::duration<double>(measureTotal) / std::chrono::duration<double>(baselineTotal);
  }
}

}  // namespace talemill::bench
