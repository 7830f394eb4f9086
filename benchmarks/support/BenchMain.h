// Ratio reporting for the benchmarks: a benchmark registers which floor it is
// measured against (and its target), and the shared main prints
// "ratio <name>: <ours / floor> (target <= T)" after the run.
#pragma once

#include <string>

namespace bench {

// `measured` and `floor` are benchmark names; `target` the largest acceptable ratio
// (0: no target, report only).
void compareAgainstFloor(const std::string& measured, const std::string& floor, double target);

}  // namespace bench
