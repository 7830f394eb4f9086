// Every picture a test shoots is compared with its reference in tests/shots/: both cut
// down to 96 x 64 cells (the mean colour of each), one cell off by more than a little
// fails. That is enough to see an overlay drawn under the level, a panel off its place
// or a black band, and too coarse for the rounding of one build or another.
//
//   std::string fault = shots::compareWithReference(run.path("level3-start.png"));
//
// A picture that changes on purpose gets a new reference from one command,
// tools/assets/update-shots (the tests run with LAGOONETTE_UPDATE_SHOTS=1 write them).
#pragma once

#include <string>

namespace shots {

// "" when the shot at `path` matches tests/shots/<its file name>; else what is wrong,
// and "<path without .png>-diff.png" is written beside it: the reference, the shot
// and their difference, cell by cell, side by side. With LAGOONETTE_UPDATE_SHOTS set
// the shot becomes the reference instead.
std::string compareWithReference(const std::string& path);

}  // namespace shots
