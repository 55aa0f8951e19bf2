// The program's own words that the game's screen shows (not the story's): one table per
// language, beside the story's texts.
#pragma once

#include <chrono>
#include <string>

#include "story/language.hpp"

namespace story {

// The line that says why the game ended when nothing was typed for `limit` (code page 437).
std::string idle_notice(const Language& language, std::chrono::seconds limit);

}  // namespace story
