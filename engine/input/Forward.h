// The input module's events and listeners by name only, for headers that take or keep
// them without needing their definitions (the .cpp includes EventDispatcher.h).
#pragma once

namespace engine {

struct Acceleration;
struct Touch;
class KeyboardListener;
class TouchListener;

}  // namespace engine
