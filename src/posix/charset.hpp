// The character set of the world outside (the terminal's, or the locale's for a pipe), both
// ways: the code page 437 glyphs of the screen out, typed bytes in. Two tables of 256 entries,
// built once at start with the C library's iconv and then only looked up, so that no conversion
// runs per byte. Chosen once for a run (charset_for_run), for whichever front end writes to or
// reads from a byte stream.
//
// Output: every code page 437 byte becomes exactly one cell. In UTF-8 that is its glyph. In
// another charset it is the glyph when the charset has it as one byte that is a printable
// character there and lies outside 0x80-0x9F (which a terminal may read as C1 controls, as
// ISO 8859 has them, whatever the charset puts there: CP437, CP850, KOI8-R and MACINTOSH put
// letters and box drawing), else a fallback of one ASCII character (fallback_for below): the
// nearest ASCII for box drawing, blocks, arrows and letters with accents, "?" for the rest.
//
// Input: in UTF-8 typed bytes pass on unchanged, for the key decoder to put characters
// together. In another charset every byte becomes the UTF-8 form of the character it is there;
// a byte that is no character of its own there becomes "?". ASCII, the controls that make up
// escape sequences included, is the same in every charset accepted. A front end that reads
// whole lines has them in code page 437 with decode().
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace os {

class Charset {
  public:
    // UTF-8.
    Charset();

    // The tables for the charset iconv knows as `name` ("ISO-8859-1", "latin1", "CP850",
    // "KOI8-R", "UTF-8", ...). nullopt when iconv does not know it, or when it is no ASCII
    // superset (UTF-16, EBCDIC), which no terminal of escape sequences speaks.
    static std::optional<Charset> named(std::string_view name);

    bool is_utf8() const { return utf8_; }
    const std::string& name() const { return name_; }

    // The bytes that show code page 437 byte `cp437` in one cell.
    std::string_view glyph(std::uint8_t cp437) const { return out_[cp437].view(); }
    // Appends the glyphs of a text of code page 437 bytes.
    void encode(std::string_view cp437, std::string& out) const;

    // What one typed byte gives, as UTF-8 (see the file comment).
    std::string_view typed(std::uint8_t byte) const { return in_[byte].view(); }
    // Typed bytes as UTF-8.
    std::string to_utf8(std::string_view typed) const;
    // Input text (no line ends, no control bytes) as code page 437 bytes; what the code page
    // lacks, and bytes the charset cannot decode, become "?".
    std::string decode(std::string_view bytes) const;

  private:
    struct Bytes {
        std::array<char, 4> data{};
        std::uint8_t size = 0;
        std::string_view view() const { return {data.data(), size}; }
    };

    std::string name_ = "UTF-8";
    bool utf8_ = true;
    std::array<Bytes, 256> out_;  // code page 437 byte -> its cell
    std::array<Bytes, 256> in_;   // typed byte -> UTF-8
};

// The one ASCII character that stands for a glyph a charset lacks:
//   box drawing  ─ ═ as - and =, │ ║ as |, every corner, tee and cross as +
//   blocks       ░ ▒ ▓ █ ▄ ▌ ▐ ▀ ■ as #
//   arrows       ↑ ▲ as ^, ↓ ▼ as v, → ► as >, ← ◄ as <, ↔ as -, ↕ ↨ as |
//   letters      with an accent as the letter without it (ä as a, Ö as O, ñ as n, ÿ as y)
//   a few more   « » as < >, ≤ ≥ as < >, ≡ as =, ÷ as /, • as *, ∙ · as ., ¡ as !, ¢ as c,
//                ¥ as Y, ƒ as f, ª as a, º as o, the no-break space as a space
//   anything else as ?
char fallback_for(char32_t glyph);

// The charset of a run and, when the name was not understood, that name (for a warning, in
// the words of the run's language).
struct CharsetChoice {
    Charset charset;
    std::string unknown;  // the name iconv does not know; empty when all is well
};

// `option` (--charset NAME) when given, else the locale's codeset. An ASCII codeset from the
// locale ("C" or "POSIX", reported as ANSI_X3.4-1968 and the like) counts as UTF-8: that is
// almost always a UTF-8 terminal whose locale was never set (containers, SSH). A name iconv
// does not know gives UTF-8 and a warning.
CharsetChoice choose_charset(std::optional<std::string_view> option,
                             std::string_view locale_codeset);

// The charset of a run from the command line (--charset NAME) or, without it, from the locale:
// choose_charset(option, locale_codeset()) with the locale looked at only when it counts.
CharsetChoice charset_for_run(std::optional<std::string_view> option);

// Takes LC_CTYPE from the environment (setlocale(LC_CTYPE, "")) and returns its codeset
// (nl_langinfo(CODESET)). Where the C library lacks the locale named (it is not installed,
// as in many containers), the codeset its name gives, which is still what the terminal was
// set up for: see codeset_of_name.
std::string locale_codeset();

// The codeset part of a locale name: "ISO-8859-1" of "fi_FI.ISO-8859-1", "UTF-8" of
// "fi_FI.UTF-8@euro"; empty where the name has none ("C", "fi_FI").
std::string_view codeset_of_name(std::string_view locale_name);

}  // namespace os
