#include "story/areas.hpp"

namespace story {

std::span<const engine::Scene> hotel_scenes() { return {}; }
std::span<const engine::Step> hotel_steps() { return {}; }

}  // namespace story
