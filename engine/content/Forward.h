// The content module's node and action classes by name only, for headers that point at
// them without needing their definitions (the .cpp includes the class's own header).
#pragma once

namespace engine {

class ParticleSystem;
class Timeline;

}  // namespace engine
