// Ratio reporting for the benchmarks: a benchmark registers which floor it is
// measured against (and its target), and the shared main prints
// "ratio <name> / <floor>: <ours / floor> (target <= T: met|MISSED)" after the run.
// Every figure is the median of several repetitions (5 unless
// --benchmark_repetitions says otherwise). A missed target, a figure that did not run
// or a failed check makes the program exit 1, so ./bench fails. Under a filter, the
// ratios and checks whose benchmarks ran are judged and the rest are named as skipped;
// a program where the filter matched nothing exits kNothingRan (2), and ./bench exits 2
// when that is every program.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bench {

// `measured` and `floor` are benchmark names; `target` the largest acceptable ratio
// (0: no target, report only).
void compareAgainstFloor(const std::string& measured, const std::string& floor, double target);

// A yes/no target checked after the run (exactness, a count that must be 0): `check`
// returns true when it holds and may set `detail` to the figure it saw. `needs` names
// the benchmarks whose figures it judges: under a filter that leaves one of them out
// the check is named as skipped, not judged; in a whole run a missing one misses it.
// With `needs` empty it is judged whenever any benchmark of the program ran.
bool addCheck(const std::string& what, std::vector<std::string> needs, std::function<bool(std::string& detail)> check);

// The exit status of a program none of whose benchmarks the filter matched.
inline constexpr int kNothingRan = 2;

// Runs `cleanup` after every figure and check, before the program ends (a benchmark
// that leaves a scene running takes it down here, while the engine still stands).
bool addCleanup(std::function<void()> cleanup);

}  // namespace bench
