// The one place where the plain front end meets the character set of the world outside: code
// page 437 text to output bytes, and input bytes to code page 437. Everything the plain front end
// writes or reads goes through a Charset, so the locale's own charset plugs in here and nowhere
// else.
#pragma once

#include <string>
#include <string_view>

namespace plain {

class Charset {
  public:
    virtual ~Charset() = default;
    // Appends code page 437 bytes as output bytes, each byte as the glyph the screen shows for
    // it (byte 0 as a blank, 1-31 and 127 as their symbols), so that no byte of the game's text
    // ever reaches a terminal as a control.
    virtual void encode(std::string_view cp437, std::string& out) const = 0;
    // Input text (no line ends, no control bytes) as code page 437 bytes; what the code page
    // lacks, and bytes the charset cannot decode, become "?".
    virtual std::string decode(std::string_view bytes) const = 0;
};

// UTF-8 both ways.
class Utf8Charset final : public Charset {
  public:
    void encode(std::string_view cp437, std::string& out) const override;
    std::string decode(std::string_view bytes) const override;
};

}  // namespace plain
