#include "story/areas.hpp"

namespace story {

std::span<const engine::Scene> desert_scenes() { return {}; }
std::span<const engine::Step> desert_steps() { return {}; }

}  // namespace story
