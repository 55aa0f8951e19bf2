// The one place where the plain front end meets the character set of the world outside: code
// page 437 text to output bytes, and input bytes to code page 437, on the tables the terminal
// front end builds from the locale (or --charset). Everything the plain front end writes or reads
// goes through a Charset.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "posix/charset.hpp"

namespace plain {

class Charset {
  public:
    // UTF-8 both ways.
    Charset() = default;
    explicit Charset(posix::Charset tables) : tables_(std::move(tables)) {}

    // Appends code page 437 bytes as output bytes, each byte as the glyph the screen shows for
    // it (byte 0 as a blank, 1-31 and 127 as their symbols) or its one-character fallback, so
    // that no byte of the game's text ever reaches a terminal as a control.
    void encode(std::string_view cp437, std::string& out) const { tables_.encode(cp437, out); }
    // Input text (no line ends, no control bytes) as code page 437 bytes; what the code page
    // lacks, and bytes the charset cannot decode, become "?".
    std::string decode(std::string_view bytes) const;

  private:
    posix::Charset tables_;
};

}  // namespace plain
