// Code page 437 in and out: the compile-time literal, glyphs, and UTF-8 conversion.
#include "console/cp437.hpp"

#include <gtest/gtest.h>

namespace console {
namespace {

TEST(Cp437, LiteralConvertsFinnishLettersToSingleBytes) {
    constexpr auto text = "äöÄÖå£é"_cp437;
    static_assert(text.size() == 7);
    EXPECT_EQ(text, "\x84\x94\x8e\x99\x86\x9c\x82");
    // Lengths count screen characters, not UTF-8 bytes.
    static_assert("Sinut tunnetaan nyt hotellissa siis nimellä "_cp437.size() == 44);
}

TEST(Cp437, GlyphsRoundTripThroughUtf8) {
    for (int b = 1; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = cp437_to_utf8(byte);
        if (b < 32 || b == 127) continue;  // typed controls stay controls
        EXPECT_EQ(utf8_to_cp437(utf8), byte) << b;
    }
    EXPECT_EQ(cp437_to_utf8(std::string("\0\x01\x7f\xff", 4)), " ☺⌂\u00A0");
}

TEST(Cp437, WhatTheCodePageLacksOrBrokenUtf8BecomesAQuestionMark) {
    EXPECT_EQ(utf8_to_cp437("€ž"), "??");
    EXPECT_EQ(utf8_to_cp437("\xC3"), "?");
    EXPECT_EQ(utf8_to_cp437("\xC3"
                            "A"),
              "?A");
    EXPECT_EQ(utf8_to_cp437("\x80\xBF"), "??");
    EXPECT_EQ(utf8_to_cp437("\xFF"), "?");
    EXPECT_EQ(utf8_to_cp437("ok ä"), "ok \x84");
}

}  // namespace
}  // namespace console
