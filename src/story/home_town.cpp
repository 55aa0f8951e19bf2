#include "story/areas.hpp"

namespace story {

std::span<const engine::Scene> home_town_scenes() { return {}; }
std::span<const engine::Step> home_town_steps() { return {}; }

}  // namespace story
