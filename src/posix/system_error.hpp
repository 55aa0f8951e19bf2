// The C library's words for a failed call (strerror), in the game's language where the system
// has them: the reason after "cannot write to standard output: " is then in the same language
// as the words before it.
#pragma once

#include <span>
#include <string>

namespace os {

// What the C library says of `error` (an errno value), as UTF-8, in the first of `locales`
// ("fi_FI.UTF-8") that is installed; in the C locale's words, English, where none is.
std::string system_error_text(int error, std::span<const std::string> locales);

}  // namespace os
