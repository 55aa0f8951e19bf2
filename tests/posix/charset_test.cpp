// The charset tables: one cell for every glyph in every charset, the charset's own byte where it
// has the glyph, the documented fallback where it lacks it, typed bytes read in the charset, and
// the choice between the option, the locale and UTF-8.
#include "posix/charset.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/headless.hpp"

namespace os {
namespace {

Charset named(const char* name) {
    auto c = Charset::named(name);
    EXPECT_TRUE(c) << name << " is not known to iconv";
    return c.value_or(Charset());
}

TEST(Charset, Utf8IsEveryGlyphAsItselfAndTypedBytesUnchanged) {
    const Charset c;
    EXPECT_TRUE(c.is_utf8());
    EXPECT_EQ(c.glyph(0), " ");
    EXPECT_EQ(c.glyph('A'), "A");
    EXPECT_EQ(c.glyph(0x84), "\xC3\xA4");      // ä
    EXPECT_EQ(c.glyph(0xC4), "\xE2\x94\x80");  // ─
    EXPECT_EQ(c.glyph(0x01), "\xE2\x98\xBA");  // ☺, never the control byte
    EXPECT_EQ(c.to_utf8("\x1b[A\xC3\xA4\xFF"), "\x1b[A\xC3\xA4\xFF");  // the decoder's to judge
}

// Every glyph is exactly one byte, never a control: C0, DEL, nor a byte of 0x80-0x9F, which a
// terminal may read as a C1 control (0x9B as CSI) whatever the charset has there; printable
// ASCII is itself. (tests/e2e plays the walkthrough through every charset iconv knows.)
TEST(Charset, EveryGlyphIsOnePrintableByteInEverySingleByteCharset) {
    for (const char* name : {"ISO-8859-1", "ISO-8859-15", "ISO-8859-7", "CP850", "CP1252", "KOI8-R",
                             "KOI8-U", "ASCII", "CP437", "CP866"}) {
        const Charset c = named(name);
        EXPECT_FALSE(c.is_utf8()) << name;
        for (int b = 0; b < 256; ++b) {
            const std::string_view g = c.glyph(static_cast<std::uint8_t>(b));
            ASSERT_EQ(g.size(), 1u) << name << " byte " << b;
            const auto out = static_cast<unsigned char>(g[0]);
            EXPECT_TRUE(out >= 0x20 && out != 0x7F) << name << " byte " << b << ": " << int(out);
            EXPECT_FALSE(out >= 0x80 && out < 0xA0) << name << " byte " << b << ": " << int(out);
            if (b >= 0x20 && b < 0x7F) {
                EXPECT_EQ(out, b) << name;
            }
        }
    }
}

TEST(Charset, GlyphsTheCharsetHasAreItsOwnBytesTheRestFallBackToOneAsciiCharacter) {
    struct Case {
        const char* charset;
        std::uint8_t cp437;
        char out;
    } cases[] = {
        {"ISO-8859-1", 0x84, '\xE4'},  // ä
        {"ISO-8859-1", 0x8E, '\xC4'},  // Ä
        {"ISO-8859-1", 0x94, '\xF6'},  // ö
        {"ISO-8859-1", 0x99, '\xD6'},  // Ö
        {"ISO-8859-1", 0x86, '\xE5'},  // å
        {"ISO-8859-1", 0x9C, '\xA3'},  // £
        {"ISO-8859-1", 0xF8, '\xB0'},  // °
        {"ISO-8859-1", 0xFF, '\xA0'},  // no-break space
        {"ISO-8859-1", 0x00, ' '},
        {"ISO-8859-1", 0xC4, '-'},  // ─
        {"ISO-8859-1", 0xCD, '='},  // ═
        {"ISO-8859-1", 0xBA, '|'},  // ║
        {"ISO-8859-1", 0xC9, '+'},  // ╔
        {"ISO-8859-1", 0xC5, '+'},  // ┼
        {"ISO-8859-1", 0xDB, '#'},  // █
        {"ISO-8859-1", 0xB0, '#'},  // ░
        {"ISO-8859-1", 0x18, '^'},  // ↑
        {"ISO-8859-1", 0x19, 'v'},  // ↓
        {"ISO-8859-1", 0x1A, '>'},  // →
        {"ISO-8859-1", 0x11, '<'},  // ◄
        {"ISO-8859-1", 0x01, '?'},  // ☺
        {"ISO-8859-1", 0xE0, '?'},  // α
        {"ISO-8859-15", 0x84, '\xE4'},
        // CP850 has ä, Ç and £ where code page 437 has them, in 0x80-0x9F: read as C1 controls
        // by a terminal that takes them (0x9B would be CSI), so the fallback goes out.
        {"CP850", 0x84, 'a'},
        {"CP850", 0x80, 'C'},
        {"CP850", 0x9C, '?'},
        {"CP850", 0xA0, '\xA0'},   // á, above the range
        {"CP850", 0xC4, '\xC4'},   // ─
        {"CP850", 0xDB, '\xDB'},   // █
        {"KOI8-R", 0x84, 'a'},     // no ä in KOI8-R
        {"KOI8-R", 0x99, 'O'},     // nor Ö
        {"KOI8-R", 0xC4, '-'},     // ─ is 0x80 there
        {"KOI8-R", 0xB0, '#'},     // ░ is 0x90 there
        {"KOI8-R", 0xDB, '#'},     // █ is 0x8D
        {"KOI8-R", 0xCD, '\xA0'},  // ═, above the range
        {"ASCII", 0x84, 'a'},
        {"ASCII", 0x8E, 'A'},
        {"ASCII", 0x9C, '?'},  // £
        {"ASCII", 0xFF, ' '},
        {"CP437", 0x84, 'a'},
        {"CP437", 0x9B, 'c'},     // ¢ would be CSI
        {"CP437", 0xE1, '\xE1'},  // ß
        {"CP437", 0x01, '?'},     // ☺ is byte 1 there: a control on any terminal
    };
    for (const Case& c : cases)
        EXPECT_EQ(named(c.charset).glyph(c.cp437), std::string(1, c.out))
            << c.charset << " byte " << int(c.cp437);
    EXPECT_EQ(fallback_for(U'╬'), '+');
    EXPECT_EQ(fallback_for(U'▲'), '^');
    EXPECT_EQ(fallback_for(U'ñ'), 'n');
    EXPECT_EQ(fallback_for(U'Σ'), '?');
}

TEST(Charset, TypedBytesBecomeTheirCharactersAndBytesThatAreNoneAQuestionMark) {
    struct Case {
        const char* charset;
        std::string typed;
        std::string utf8;
    } cases[] = {
        {"ISO-8859-1", "\xE4\xF6\xC5", "\xC3\xA4\xC3\xB6\xC3\x85"},  // äöÅ
        {"ISO-8859-1", "A\r\x1b[A\x7f", "A\r\x1b[A\x7f"},            // ASCII as it is
        {"ISO-8859-15", "\xA4", "\xE2\x82\xAC"},                     // €
        {"CP1252", "\x80\x81", "\xE2\x82\xAC?"},                     // €, and 0x81 is none
        {"CP850", "\x84\x94", "\xC3\xA4\xC3\xB6"},                   // äö
        {"KOI8-R", "\xC1", "\xD0\xB0"},                              // а (Cyrillic)
        {"ISO-8859-7", "\xAE", "?"},                                 // not in the charset
        {"ASCII", "\xE4", "?"},
    };
    for (const Case& c : cases) EXPECT_EQ(named(c.charset).to_utf8(c.typed), c.utf8) << c.charset;
}

// Through the key decoder and back: every letter a Latin-1 terminal types that code page 437
// has is echoed as the very byte typed, and the rest as "?", never unconverted.
TEST(Charset, WhatALatin1TerminalTypesIsEchoedAsTheSameByte) {
    const Charset latin1 = named("ISO-8859-1");
    int echoed_as_typed = 0;
    for (int b = 0xA0; b < 0x100; ++b) {
        const std::string typed(1, static_cast<char>(b));
        const auto events = headless::decode_keys(latin1.to_utf8(typed));
        ASSERT_EQ(events.size(), 1u) << b;
        const std::uint8_t cp437 = events[0].key.code;
        ASSERT_NE(cp437, 0) << b;
        const std::string_view echo = latin1.glyph(cp437);
        if (cp437 == '?')
            EXPECT_EQ(echo, "?");
        else
            EXPECT_EQ(echo, typed) << "byte " << b;
        echoed_as_typed += echo == typed;
    }
    EXPECT_GE(echoed_as_typed, 40);  // ä ö å Ä Ö Å é ü £ ° ½ and the rest code page 437 has
    for (const char* letter : {"\xE4", "\xF6", "\xE5", "\xC4", "\xD6", "\xC5"})
        EXPECT_EQ(headless::decode_keys(latin1.to_utf8(letter)).size(), 1u);
}

// Whole lines of input as code page 437, and the game's text out.
TEST(Charset, BothWays) {
    const Charset utf8;
    struct Case {
        const char* name;
        std::string input, cp437;
    };
    const std::vector<Case> cases = {
        {"ascii", "Kalle", "Kalle"},
        {"finnish letters", "Äijä Könönen", "\x8e\x69\x6a\x84 K\x94n\x94nen"},
        {"pound and box drawing", "£╬", "\x9c\xce"},
        {"what the code page lacks", "€ ✓", "? ?"},
        {"bytes that are not UTF-8",
         "\xff\xfe"
         "A\xc3",
         "??A?"},
        {"latin-1 bytes", "\xe4\xf6", "??"},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8.decode(c.input), c.cp437) << c.name;
    std::string out;
    utf8.encode(std::string("\x8e\x84\x01\x1b\x7f\0\xff", 7), out);
    EXPECT_EQ(out, "Ää☺←⌂ \u00a0");
}

TEST(ChooseCharset, TheOptionThenTheLocaleWithAsciiAndUnknownNamesAsUtf8) {
    struct Case {
        std::optional<std::string_view> option;
        std::string_view locale;
        bool utf8;
        bool warns;
        char a_umlaut;  // what ä comes out as, outside UTF-8
    } cases[] = {
        {std::nullopt, "UTF-8", true, false, 0},
        {std::nullopt, "ANSI_X3.4-1968", true, false, 0},  // the "C" locale of glibc
        {std::nullopt, "US-ASCII", true, false, 0},
        {std::nullopt, "", true, false, 0},
        {std::nullopt, "ISO-8859-1", false, false, '\xE4'},
        {std::nullopt, "ISO-8859-15", false, false, '\xE4'},
        {std::nullopt, "KOI8-R", false, false, 'a'},
        {std::nullopt, "NO-SUCH-CHARSET", true, true, 0},
        {"latin1", "UTF-8", false, false, '\xE4'},
        {"ASCII", "UTF-8", false, false, 'a'},  // asked for: not taken for an unset locale
        {"utf8", "ISO-8859-1", true, false, 0},
        {"CP850", "ISO-8859-1", false, false, 'a'},  // 0x84 there would be a C1 control
        {"NO-SUCH-CHARSET", "ISO-8859-1", true, true, 0},
        {"UTF-16", "UTF-8", true, true, 0},  // no ASCII superset
    };
    for (const Case& c : cases) {
        const std::string what =
            std::string(c.option.value_or("-")) + " / " + std::string(c.locale);
        const CharsetChoice choice = choose_charset(c.option, c.locale);
        EXPECT_EQ(choice.charset.is_utf8(), c.utf8) << what;
        EXPECT_EQ(!choice.unknown.empty(), c.warns) << what;
        if (c.warns) {
            EXPECT_EQ(choice.unknown, c.option.value_or(c.locale)) << what;
        }
        if (!c.utf8) {
            EXPECT_EQ(choice.charset.glyph(0x84), std::string(1, c.a_umlaut)) << what;
        }
    }
}

TEST(ChooseCharset, TheCodesetOfALocaleName) {
    EXPECT_EQ(codeset_of_name("fi_FI.ISO-8859-1"), "ISO-8859-1");
    EXPECT_EQ(codeset_of_name("fi_FI.UTF-8@euro"), "UTF-8");
    EXPECT_EQ(codeset_of_name("ru_RU.koi8r"), "koi8r");
    EXPECT_EQ(codeset_of_name("fi_FI@euro"), "");
    EXPECT_EQ(codeset_of_name("C"), "");
}

}  // namespace
}  // namespace os
