// The notice shown instead of the picture while the terminal is too small to hold it: what size
// it needs, that the game waits, and how to quit, in every language the game speaks (the
// words are the story's tables of the program's own words).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "posix/charset.hpp"
#include "story/language.hpp"
#include "terminal/viewport.hpp"

namespace terminal {

// Word wrap to `width` columns, one byte one column (code page 437 text); a word longer than a
// line is cut.
std::vector<std::string> wrap_words(std::string_view text, std::size_t width);

// The notice's lines (code page 437) for a terminal of `size`: the text of `first` (the run's
// language; null: the default), an empty line where there is room, then each other language's,
// in the order of story::languages(). The fullest wording that fits whole is chosen, each
// sentence on a line of its own where the height allows, else run together; on a terminal too
// small for even the shortest one, its first lines.
std::vector<std::string> size_notice_lines(TerminalSize size,
                                           const story::Language* first = nullptr);

// The bytes that show the notice on a terminal of `size`, on an erased screen with the cursor
// hidden, in the terminal's charset.
std::string size_notice(TerminalSize size, const os::Charset& charset = {},
                        const story::Language* first = nullptr);

}  // namespace terminal
