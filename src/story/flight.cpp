#include "story/areas.hpp"

namespace story {

std::span<const engine::Scene> flight_scenes() { return {}; }
std::span<const engine::Step> flight_steps() { return {}; }

}  // namespace story
