// Code page 437: the byte set of the screen and of every text the game handles. Texts are
// written as UTF-8 in the sources and converted here, at compile time, with "..."_cp437.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/utf8.hpp"

namespace console {

// The glyph of every byte, as shown on screen: byte 0 as a blank, 1-31 and 127 as symbols.
// Sixteen glyphs a row, as the code page is laid out.
// clang-format off
inline constexpr std::array<char32_t, 256> kCp437Glyphs = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};
// clang-format on

// The byte for a Unicode character, if code page 437 has it: ASCII as itself, the rest by its
// glyph (byte 0 is never returned).
constexpr std::optional<std::uint8_t> unicode_to_cp437(char32_t c) {
    if (c >= 1 && c < 0x80) return static_cast<std::uint8_t>(c);  // ASCII, controls included
    for (std::size_t b = 1; b < kCp437Glyphs.size(); ++b)
        if (kCp437Glyphs[b] == c && b != 0x20) return static_cast<std::uint8_t>(b);
    return std::nullopt;
}

// The UTF-8 form of code page 437 bytes, each byte as its glyph.
std::string cp437_to_utf8(std::string_view bytes);
// Code page 437 bytes for UTF-8 text; what the code page lacks, or what is not valid UTF-8,
// becomes "?".
std::string utf8_to_cp437(std::string_view utf8);

namespace detail {

template <std::size_t N>
struct Utf8Literal {
    char text[N]{};
    constexpr Utf8Literal(const char (&s)[N]) { std::copy_n(s, N, text); }
};

// Decodes the literal at compile time; an invalid sequence or a character the code page lacks
// fails to compile, so every constant text is known to be representable.
template <std::size_t N>
constexpr std::array<char, N> to_cp437(const char (&s)[N], std::size_t& length) {
    std::array<char, N> out{};
    Utf8Decoder decoder;
    std::size_t o = 0;
    for (std::size_t i = 0; i + 1 < N; ++i) {  // the last byte is the terminating zero
        const auto result = decoder.feed(static_cast<unsigned char>(s[i]));
        if (result.status == Utf8Decoder::Status::incomplete) continue;
        if (result.status != Utf8Decoder::Status::complete) throw "invalid UTF-8 in a text";
        const auto byte = unicode_to_cp437(result.ch);
        if (!byte) throw "a character that code page 437 lacks";
        out[o++] = static_cast<char>(*byte);
    }
    if (decoder.pending()) throw "invalid UTF-8 in a text";
    length = o;
    return out;
}

template <Utf8Literal S>
struct Cp437Storage {
    static constexpr auto converted = [] {
        std::size_t length = 0;
        auto bytes = to_cp437(S.text, length);
        return std::pair{bytes, length};
    }();
    static constexpr std::string_view view{converted.first.data(), converted.second};
};

}  // namespace detail

inline namespace literals {
// "Pomosi häipyi."_cp437 is the text in code page 437 bytes, as the screen holds it.
template <detail::Utf8Literal S>
constexpr std::string_view operator""_cp437() {
    return detail::Cp437Storage<S>::view;
}
}  // namespace literals

}  // namespace console
