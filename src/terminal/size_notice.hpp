// The notice shown instead of the picture while the terminal is too small to hold it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace terminal {

struct TerminalSize {
    int columns = 80;
    int rows = 25;
    friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// Word wrap to `width` columns, every UTF-8 character one column; longer words are cut.
std::vector<std::string> wrap_words(std::string_view text, std::size_t width);

// The notice's lines for a terminal of `size`: Finnish, an empty line where there is room, then
// English, each wrapped to the width; no more lines than the terminal has rows.
std::vector<std::string> size_notice_lines(TerminalSize size);

// The bytes that show the notice on a terminal of `size`, on an erased screen with the cursor
// hidden.
std::string size_notice(TerminalSize size);

}  // namespace terminal
