// The shortest decimal text that reads back as the same number ("960", "0.4", "1e-05"),
// in fixed or scientific form, whichever is shorter (as std::to_chars writes it).
#pragma once

#include <string>

namespace engine {

std::string shortestNumber(double value);
std::string shortestNumber(float value);

}  // namespace engine
