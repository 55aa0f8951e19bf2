#include "posix/charset.hpp"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "console/cp437.hpp"
#include "console/utf8.hpp"

namespace os {
namespace {

using console::kCp437Glyphs;

// Charset names compared without case, hyphens, underscores or dots: "utf8", "UTF-8" and
// "Utf_8" are one name.
std::string normalised(std::string_view name) {
    std::string n;
    for (char c : name)
        if (c != '-' && c != '_' && c != '.')
            n += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return n;
}

bool is_utf8_name(std::string_view name) {
    return normalised(name) == "UTF8";
}

// The names C libraries give the codeset of the "C" and "POSIX" locales.
bool is_ascii_name(std::string_view name) {
    const std::string n = normalised(name);
    return n.empty() || n == "ANSIX341968" || n == "USASCII" || n == "ASCII" || n == "646";
}

bool is_control(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

bool is_c1_byte(char b) {
    const auto u = static_cast<unsigned char>(b);
    return u >= 0x80 && u < 0xA0;
}

// The one character that UTF-8 text holds, if it holds exactly one.
std::optional<char32_t> only_character(std::string_view utf8) {
    console::Utf8Decoder decoder;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto r = decoder.feed(static_cast<std::uint8_t>(utf8[i]));
        if (r.status == console::Utf8Decoder::Status::complete && i + 1 == utf8.size()) return r.ch;
        if (r.status != console::Utf8Decoder::Status::incomplete) return std::nullopt;
    }
    return std::nullopt;
}

// One iconv descriptor, closed when done.
class Converter {
  public:
    Converter(const std::string& to, const std::string& from)
        : cd_(::iconv_open(to.c_str(), from.c_str())) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() {
        if (ok()) ::iconv_close(cd_);
    }

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // The whole of `in` converted exactly (no transliteration, no replacement), or nullopt.
    std::optional<std::string> convert(std::string_view in) {
        ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        std::string input(in);
        char* in_ptr = input.data();
        std::size_t in_left = input.size();
        std::array<char, 32> buffer{};
        char* out_ptr = buffer.data();
        std::size_t out_left = buffer.size();
        const std::size_t failed = static_cast<std::size_t>(-1);
        // A count above 0 is of characters converted in a way that cannot be undone.
        if (::iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left) != 0 || in_left != 0)
            return std::nullopt;
        if (::iconv(cd_, nullptr, nullptr, &out_ptr, &out_left) == failed) return std::nullopt;
        return std::string(buffer.data(), static_cast<std::size_t>(out_ptr - buffer.data()));
    }

  private:
    iconv_t cd_;
};

// The accented letters of code page 437 and the plain letter each is read as.
constexpr std::u32string_view kAccented = U"ÇüéâäàåçêëèïîìÄÅÉôöòûùÿÖÜáíóúñÑ";
constexpr std::string_view kPlain = "CueaaaaceeeiiiAAEooouuyOUaiounN";
static_assert(kAccented.size() == kPlain.size());

}  // namespace

char fallback_for(char32_t g) {
    if (const auto at = kAccented.find(g); at != std::u32string_view::npos) return kPlain[at];
    if (g >= 0x2500 && g <= 0x257F) {  // box drawing
        if (g == U'─' || g == U'━') return '-';
        if (g == U'═') return '=';
        if (g == U'│' || g == U'┃' || g == U'║') return '|';
        return '+';
    }
    if (g >= 0x2580 && g <= 0x259F) return '#';  // block elements and shades
    switch (g) {
        case U'■':
            return '#';
        case U'↑':
        case U'▲':
            return '^';
        case U'↓':
        case U'▼':
            return 'v';
        case U'→':
        case U'►':
        case U'»':
        case U'≥':
            return '>';
        case U'←':
        case U'◄':
        case U'«':
        case U'≤':
            return '<';
        case U'↔':
            return '-';
        case U'↕':
        case U'↨':
            return '|';
        case U'≡':
            return '=';
        case U'÷':
            return '/';
        case U'•':
            return '*';
        case U'∙':
        case U'·':
            return '.';
        case U'¡':
            return '!';
        case U'¢':
            return 'c';
        case U'¥':
            return 'Y';
        case U'ƒ':
            return 'f';
        case U'ª':
            return 'a';
        case U'º':
            return 'o';
        case U'\u00A0':
            return ' ';
        default:
            return '?';
    }
}

Charset::Charset() {
    for (int b = 0; b < 256; ++b) {
        std::string s;
        console::append_utf8(s, b == 0 ? U' ' : kCp437Glyphs[b]);
        std::copy(s.begin(), s.end(), out_[b].data.begin());
        out_[b].size = static_cast<std::uint8_t>(s.size());
        in_[b].data[0] = static_cast<char>(b);
        in_[b].size = 1;
    }
}

std::optional<Charset> Charset::named(std::string_view name) {
    if (is_utf8_name(name)) return Charset();
    const std::string n(name);
    Converter to(n, "UTF-8"), from("UTF-8", n);
    if (!to.ok() || !from.ok()) return std::nullopt;

    Charset c;
    c.name_ = n;
    c.utf8_ = false;
    // Escape sequences and the game's own letters are ASCII: the charset must keep it as is.
    for (int b = 0x20; b < 0x7F; ++b) {
        const std::string ascii(1, static_cast<char>(b));
        if (to.convert(ascii) != ascii || from.convert(ascii) != ascii) return std::nullopt;
    }
    for (int b = 0; b < 256; ++b) {
        const char32_t g = b == 0 ? U' ' : kCp437Glyphs[b];
        std::string utf8;
        console::append_utf8(utf8, g);
        std::optional<std::string> bytes = g < 0x80 ? utf8 : to.convert(utf8);
        // One byte, which the charset itself reads back as a printable character, and which
        // is no C1 control either: whatever the charset makes of 0x80-0x9F, a terminal that
        // takes 8-bit controls reads 0x9B as CSI, 0x90 as DCS, 0x9D as OSC, and a glyph there
        // would start a control sequence.
        if (bytes && g >= 0x80) {
            const auto back = bytes->size() == 1 ? from.convert(*bytes) : std::nullopt;
            const auto ch = back ? only_character(*back) : std::nullopt;
            if (!ch || is_control(*ch) || is_c1_byte((*bytes)[0])) bytes.reset();
        }
        if (!bytes || bytes->size() != 1) bytes = std::string(1, fallback_for(g));
        c.out_[b].data[0] = (*bytes)[0];
        c.out_[b].size = 1;

        // Input: ASCII as itself; above it the character the byte is, or "?".
        std::string typed(1, static_cast<char>(b));
        if (b >= 0x80) {
            const auto decoded = from.convert(typed);
            typed = decoded && only_character(*decoded) ? *decoded : "?";
        }
        std::copy(typed.begin(), typed.end(), c.in_[b].data.begin());
        c.in_[b].size = static_cast<std::uint8_t>(typed.size());
    }
    return c;
}

void Charset::encode(std::string_view cp437, std::string& out) const {
    for (char b : cp437) out += glyph(static_cast<std::uint8_t>(b));
}

std::string Charset::to_utf8(std::string_view typed_bytes) const {
    if (utf8_) return std::string(typed_bytes);
    std::string out;
    for (char b : typed_bytes) out += typed(static_cast<std::uint8_t>(b));
    return out;
}

std::string Charset::decode(std::string_view bytes) const {
    return console::utf8_to_cp437(to_utf8(bytes));
}

CharsetChoice choose_charset(std::optional<std::string_view> option,
                             std::string_view locale_codeset) {
    if (!option && is_ascii_name(locale_codeset)) return {Charset(), {}};
    const std::string_view name = option ? *option : locale_codeset;
    if (auto c = Charset::named(name)) return {std::move(*c), {}};
    return {Charset(), std::string(name)};
}

CharsetChoice charset_for_run(std::optional<std::string_view> option) {
    return option ? choose_charset(option, {}) : choose_charset(std::nullopt, locale_codeset());
}

std::string_view codeset_of_name(std::string_view locale_name) {
    const auto dot = locale_name.find('.');
    if (dot == std::string_view::npos) return {};
    const std::string_view rest = locale_name.substr(dot + 1);
    return rest.substr(0, rest.find('@'));
}

std::string locale_codeset() {
    if (std::setlocale(LC_CTYPE, "") == nullptr) {
        // The variable that names LC_CTYPE, as setlocale looks them up.
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
            const char* value = std::getenv(name);
            if (value && *value) return std::string(codeset_of_name(value));
        }
        return {};
    }
    const char* codeset = ::nl_langinfo(CODESET);
    return codeset ? codeset : "";
}

}  // namespace os
