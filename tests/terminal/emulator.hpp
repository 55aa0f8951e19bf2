// A small terminal emulator that knows only the sequences the terminal front end may send, for
// the renderer and display tests: whatever they write must turn the picture on it into the
// next frame. Anything it does not understand, or a control byte other than ESC, CR, LF and
// BS, fails the test. Quirks make it one of the terminals the game must be exact on: the Linux
// console (no SU or SD), GNU screen (erases in the default colour), a single-byte charset.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/cp437.hpp"
#include "console/screen.hpp"
#include "terminal/render.hpp"

namespace terminal::testing {

// Colours as the emulator keeps them: the terminal's default, a number of the 16-colour SGR
// (0-15 in text-mode order), an entry of the 256-colour palette, or an RGB value.
constexpr int kDefault = -1;
constexpr int palette(int n) {
    return 256 + n;
}
constexpr int rgb(int value) {
    return 0x1000000 + value;
}

// What the game's text-mode colour should arrive as in each mode: the xterm 256-colour entries
// nearest to the VGA palette (cube levels 0, 95, 135, 175, 215, 255; greys 8 + 10n), and the
// VGA palette itself.
inline int expected_colour(int text_mode, ColourMode mode) {
    static constexpr int kNearest256[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                                            240, 63, 83, 87, 203, 207, 227, 231};
    static constexpr int kVga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                     0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                     0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    switch (mode) {
        case ColourMode::mono:
            return kDefault;  // no colour arrives at all
        case ColourMode::ansi16:
            return text_mode;
        case ColourMode::ansi256:
            return palette(kNearest256[text_mode]);
        case ColourMode::truecolor:
            return rgb(kVga[text_mode]);
    }
    return kDefault;
}

struct Quirks {
    bool scroll_sequences = true;  // false: SU and SD do nothing, as on the Linux console
    bool erases_in_colour = true;  // false: erase and scroll blank in the default colours
    bool newline_returns = true;   // LF returns the carriage too, as through a pty's ONLCR
    bool utf8 = true;              // false: every byte is a character of its own
    // REP repeats the glyph just written, as tmux takes it: only an ASCII glyph, and only
    // right after it (tmux forgets it at any other byte); here it must also stay inside the
    // line. Without it, REP fails the test.
    bool repeats = false;
};

class Emulator {
  public:
    struct Cell {
        char32_t glyph = U'?';
        int foreground = kDefault, background = kDefault;
        bool blink = false;
        bool bold = false, reverse = false;
    };

    Emulator(int width, int height, Quirks quirks = {})
        : width_(width),
          height_(height),
          quirks_(quirks),
          cells_(static_cast<std::size_t>(width * height)),
          bottom_(std::min(height, console::kRows) - 1) {}

    int width() const { return width_; }
    int height() const { return height_; }
    const Cell& at(int row, int column) const {  // 1-based
        return cells_[static_cast<std::size_t>((row - 1) * width_ + column - 1)];
    }
    int row() const { return row_ + 1; }
    int column() const { return column_ + 1; }
    bool wrap_pending() const { return wrap_; }
    bool cursor_visible() const { return visible_; }
    int foreground() const { return fg_; }
    int background() const { return bg_; }
    bool blink() const { return blink_; }
    // A glyph was written after the cursor moved while it was shown: it flitted across.
    bool drew_with_visible_cursor() const { return drew_visible_; }
    // Row `row` as text (UTF-8, or the bytes themselves without UTF-8), trailing blanks cut.
    std::string text(int row) const {
        std::string s;
        for (int c = 1; c <= width_; ++c) {
            if (quirks_.utf8)
                console::append_utf8(s, at(row, c).glyph);
            else
                s += static_cast<char>(at(row, c).glyph);
        }
        return s.erase(s.find_last_not_of(' ') + 1);
    }

    void fill_garbage(std::mt19937& rng) {
        for (Cell& c : cells_) {
            c.glyph = U'!' + rng() % 90;
            c.foreground = static_cast<int>(rng() % 17) - 1;
            c.background = static_cast<int>(rng() % 9) - 1;
            c.blink = rng() % 2;
            c.bold = c.reverse = rng() % 2;
        }
        row_ = static_cast<int>(rng() % height_);
        column_ = static_cast<int>(rng() % width_);
        fg_ = static_cast<int>(rng() % 16);
        bg_ = static_cast<int>(rng() % 8);
        blink_ = rng() % 2;
        visible_ = rng() % 2;
        bold_ = reverse_ = rng() % 2;
    }

    void feed(std::string_view bytes) {
        moved_visible_ = drew_visible_ = false;
        // What goes out in one write and is read at once shows at once: no flicker to avoid.
        small_update_ = bytes.size() <= kShownAtOnce;
        std::size_t i = 0;
        while (i < bytes.size()) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            const bool follows_glyph = std::exchange(just_written_, false);
            if (b == 0x1B) {
                if (follows_glyph)
                    repeatable_ = last_glyph_;
                else
                    repeatable_.reset();
                i = control_sequence(bytes, i);
            } else if (b == '\r') {
                column_ = 0;
                moved();
                ++i;
            } else if (b == '\n') {
                if (quirks_.newline_returns) column_ = 0;
                if (row_ == bottom_)
                    scroll_up(1);
                else if (row_ + 1 < height_)
                    ++row_;
                moved();
                ++i;
            } else if (b == '\b') {  // BS: one column left, never past the first
                column_ = std::max(column_ - 1, 0);
                moved();
                ++i;
            } else if (b < 0x20 || b == 0x7F || (!quirks_.utf8 && b >= 0x80 && b < 0xA0)) {
                ADD_FAILURE() << "control byte " << int(b) << " at " << i;
                ++i;
            } else if (!quirks_.utf8) {
                put(b);
                ++i;
            } else {
                i = glyph(bytes, i);
            }
        }
    }

  private:
    void moved() {
        wrap_ = false;
        if (visible_) moved_visible_ = true;
    }

    // What an erase or a scroll leaves: a space in the current background, or in the
    // terminal's default colours where it does not erase in colour.
    Cell blank() const {
        return quirks_.erases_in_colour ? Cell{U' ', fg_, bg_, false} : Cell{U' '};
    }
    Cell& cell(int row0, int column0) {
        return cells_[static_cast<std::size_t>(row0 * width_ + column0)];
    }

    void scroll_up(int n) {
        for (int r = top_; r <= bottom_; ++r)
            for (int c = 0; c < width_; ++c)
                cell(r, c) = r + n <= bottom_ ? cell(r + n, c) : blank();
    }
    void scroll_down(int n) {
        for (int r = bottom_; r >= top_; --r)
            for (int c = 0; c < width_; ++c) cell(r, c) = r - n >= top_ ? cell(r - n, c) : blank();
    }

    std::size_t glyph(std::string_view bytes, std::size_t i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : -1;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : (b & 0x0F);
        if (extra < 0 || i + extra >= bytes.size()) {
            ADD_FAILURE() << "bad UTF-8 lead byte at " << i;
            return i + 1;
        }
        for (int k = 1; k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(bytes[i + k]);
            if ((cont & 0xC0) != 0x80) {
                ADD_FAILURE() << "bad UTF-8 continuation at " << i + k;
                return i + k;
            }
            c = (c << 6) | (cont & 0x3F);
        }
        if ((extra == 1 && c < 0x80) || (extra == 2 && c < 0x800))
            ADD_FAILURE() << "overlong UTF-8 at " << i;
        put(c);
        return i + 1 + extra;
    }

    void put(char32_t c) {
        just_written_ = true;
        last_glyph_ = c;
        if (visible_ && moved_visible_ && !small_update_) drew_visible_ = true;
        if (wrap_) {
            wrap_ = false;
            column_ = 0;
            if (row_ == bottom_)
                scroll_up(1);
            else if (row_ + 1 < height_)
                ++row_;
        }
        cell(row_, column_) = Cell{c, fg_, bg_, blink_, bold_, reverse_};
        if (column_ == width_ - 1)
            wrap_ = true;
        else
            ++column_;
    }

    std::size_t control_sequence(std::string_view bytes, std::size_t i) {
        if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
            ADD_FAILURE() << "ESC not followed by [ at " << i;
            return i + 1;
        }
        std::size_t j = i + 2;
        const bool private_mode = j < bytes.size() && bytes[j] == '?';
        if (private_mode) ++j;
        std::vector<int> params{-1};  // -1: left out, taking the default
        while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';')) {
            if (bytes[j] == ';')
                params.push_back(-1);
            else
                params.back() = std::max(params.back(), 0) * 10 + (bytes[j] - '0');
            ++j;
        }
        if (j >= bytes.size()) {
            ADD_FAILURE() << "unfinished control sequence at " << i;
            return j;
        }
        const char final = bytes[j];
        const std::string text(bytes.substr(i, j + 1 - i));
        auto param = [&](std::size_t k, int fallback) {
            return k < params.size() && params[k] > 0 ? params[k] : fallback;
        };
        if (private_mode) {
            if (params.size() == 1 && params[0] == 25 && (final == 'h' || final == 'l')) {
                visible_ = final == 'h';
                moved_visible_ = false;
            } else if (params.size() == 1 && params[0] == 2004 && (final == 'h' || final == 'l')) {
                // bracketed paste: nothing on the screen
            } else {
                ADD_FAILURE() << "unknown private sequence " << text.substr(1);
            }
            return j + 1;
        }
        switch (final) {
            case 'H':
                if (params.size() > 2) ADD_FAILURE() << "CUP with too many parameters";
                row_ = std::min(param(0, 1), height_) - 1;
                column_ = std::min(param(1, 1), width_) - 1;
                moved();
                break;
            case 'C':
                column_ = std::min(column_ + param(0, 1), width_ - 1);
                moved();
                break;
            case 'D':
                column_ = std::max(column_ - param(0, 1), 0);
                moved();
                break;
            case 'r': {  // DECSTBM, as xterm takes it: the bottom clamped, then home
                const int top = param(0, 1), bottom = std::min(param(1, height_), height_);
                if (top < bottom) {
                    top_ = top - 1;
                    bottom_ = bottom - 1;
                }
                row_ = column_ = 0;
                moved();
                break;
            }
            case 'S':
            case 'T':
                if (!quirks_.scroll_sequences) break;  // the Linux console has neither
                if (row_ < top_ || row_ > bottom_)
                    ADD_FAILURE() << "SU or SD with the cursor outside the scroll region";
                if (final == 'S')
                    scroll_up(std::min(param(0, 1), bottom_ - top_ + 1));
                else
                    scroll_down(std::min(param(0, 1), bottom_ - top_ + 1));
                break;
            case 'J':
            case 'K': {
                if (params.size() != 1 || (params[0] > 0 && !(final == 'J' && params[0] == 2)))
                    ADD_FAILURE() << "erase other than 0 and ED 2: " << text.substr(1);
                if (wrap_ && params[0] != 2) ADD_FAILURE() << "erase with a wrap pending";
                const int start = params[0] == 2 ? 0 : row_ * width_ + column_;
                const int end = final == 'J' ? width_ * height_ : (row_ + 1) * width_;
                for (int k = start; k < end; ++k) cells_[static_cast<std::size_t>(k)] = blank();
                break;
            }
            case 'X': {  // ECH: the cursor stays
                if (params.size() != 1) ADD_FAILURE() << "ECH with more than one parameter";
                if (wrap_) ADD_FAILURE() << "ECH with a wrap pending";
                const int end = std::min(column_ + param(0, 1), width_);
                for (int c = column_; c < end; ++c) cell(row_, c) = blank();
                break;
            }
            case 'm':
                sgr(params);
                break;
            case 'b': {  // REP
                const int n = param(0, 1);
                if (!quirks_.repeats)
                    ADD_FAILURE() << "REP on a terminal without it";
                else if (!repeatable_)
                    ADD_FAILURE() << "REP not right after a glyph";
                else if (*repeatable_ < 0x20 || *repeatable_ > 0x7E)
                    ADD_FAILURE() << "REP of a glyph other than ASCII";
                else if (wrap_ || column_ + n > width_)
                    ADD_FAILURE() << "REP past the right margin";
                else
                    for (int k = 0; k < n; ++k) put(*repeatable_);
                break;
            }
            default:
                ADD_FAILURE() << "unknown control sequence " << text.substr(1);
        }
        return j + 1;
    }

    void sgr(const std::vector<int>& params) {
        // ANSI colour order back to text-mode numbers: red is 4, blue 1, yellow (brown) 6...
        static constexpr int kTextMode[8] = {0, 4, 2, 6, 1, 5, 3, 7};
        for (std::size_t k = 0; k < params.size(); ++k) {
            const int code = std::max(params[k], 0);
            auto next = [&] { return ++k < params.size() ? std::max(params[k], 0) : -1; };
            if (code == 0) {
                fg_ = bg_ = kDefault;
                blink_ = bold_ = reverse_ = false;
            } else if (code == 1) {
                bold_ = true;
            } else if (code == 7) {
                reverse_ = true;
            } else if (code == 5) {
                blink_ = true;
            } else if (code == 25) {
                blink_ = false;
            } else if (code >= 30 && code <= 37) {
                fg_ = kTextMode[code - 30];
            } else if (code >= 90 && code <= 97) {
                fg_ = 8 + kTextMode[code - 90];
            } else if (code >= 40 && code <= 47) {
                bg_ = kTextMode[code - 40];
            } else if (code == 38 || code == 48) {
                int& target = code == 38 ? fg_ : bg_;
                const int kind = next();
                if (kind == 5) {
                    target = palette(next());
                } else if (kind == 2) {
                    const int r = next(), g = next(), b = next();
                    target = rgb(r << 16 | g << 8 | b);
                } else {
                    ADD_FAILURE() << "SGR " << code << " of kind " << kind;
                }
            } else {
                ADD_FAILURE() << "unexpected SGR " << code;
            }
        }
    }

    int width_, height_;
    Quirks quirks_;
    std::vector<Cell> cells_;
    int top_ = 0, bottom_;  // the scroll region, 0-based and inclusive
    int row_ = 0, column_ = 0;
    bool wrap_ = false;
    int fg_ = kDefault, bg_ = kDefault;
    bool blink_ = false;
    bool bold_ = false, reverse_ = false;
    bool visible_ = true;
    bool moved_visible_ = false, drew_visible_ = false, small_update_ = false;
    bool just_written_ = false;  // the byte before was a glyph's last
    char32_t last_glyph_ = 0;
    std::optional<char32_t> repeatable_;  // what a REP in the sequence at hand repeats
};

// What must be true of the terminal once a frame is rendered for `target`: every cell of the
// picture (on 24 rows, the rows first_shown_row gives) shows its glyph in the terminal's
// charset and in explicit colours (a blank needs only the background), the cursor is as the
// frame wants it, and the state the renderer keeps is true.
inline void expect_shows(const Emulator& term, const console::Frame& frame,
                         const TerminalState& state, const Target& target,
                         const std::string& what) {
    const int rows = picture_rows(target.size);
    const int top = first_shown_row(frame, rows);
    const ColourMode mode = target.capabilities.colours;
    int wrong = 0;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= console::kColumns; ++c) {
            const console::Cell& want = frame.cells[top + r - 2][c - 1];
            const Emulator::Cell& got = term.at(r, c);
            const std::string_view bytes = target.charset.glyph(want.ch);
            const char32_t glyph = target.charset.is_utf8()
                                       ? (want.ch == 0 ? U' ' : console::kCp437Glyphs[want.ch])
                                       : static_cast<unsigned char>(bytes[0]);
            // Without colour, a coloured background shows as reverse video, the bright colours
            // and red as bold; with colour, neither attribute is ever set.
            const bool mono = mode == ColourMode::mono;
            const bool bold = mono && (want.colour.foreground >= 8 || want.colour.foreground == 4);
            const bool reverse = mono && want.colour.background != 0;
            bool ok = got.glyph == glyph &&
                      got.background == expected_colour(want.colour.background, mode) &&
                      got.reverse == reverse;
            if (glyph != U' ')
                ok = ok && got.foreground == expected_colour(want.colour.foreground, mode) &&
                     got.blink == want.colour.blink && got.bold == bold;
            if (!ok && ++wrong <= 3)
                ADD_FAILURE() << what << ": cell (" << r << ", " << c << ") shows U+" << std::hex
                              << std::uint32_t(got.glyph) << std::dec << " fg " << got.foreground
                              << " bg " << got.background << ", wants byte " << int(want.ch)
                              << " fg " << int(want.colour.foreground) << " bg "
                              << int(want.colour.background) << " (game row " << top + r - 1 << ")";
        }
    }
    EXPECT_EQ(term.cursor_visible(), frame.cursor_visible) << what;
    if (frame.cursor_visible) {
        EXPECT_EQ(term.row(), frame.cursor_row - top + 1) << what;
        EXPECT_EQ(term.column(), frame.cursor_column) << what;
        EXPECT_FALSE(term.wrap_pending()) << what;
    }
    EXPECT_FALSE(term.drew_with_visible_cursor()) << what;
    EXPECT_EQ(state.cursor_visible, term.cursor_visible()) << what;
    if (state.cursor_known) {
        EXPECT_FALSE(term.wrap_pending()) << what;
        EXPECT_EQ(term.row(), state.row) << what;
        EXPECT_EQ(term.column(), state.column) << what;
    }
    if (state.colour_known) {
        EXPECT_EQ(term.foreground(), expected_colour(state.colour.foreground, mode)) << what;
        EXPECT_EQ(term.background(), expected_colour(state.colour.background, mode)) << what;
        EXPECT_EQ(term.blink(), state.colour.blink) << what;
    }
}

// Nothing outside the picture is left but blanks in the terminal's default colours.
inline void expect_clear_outside(const Emulator& term, int picture_rows, const std::string& what) {
    for (int r = 1; r <= term.height(); ++r)
        for (int c = r <= picture_rows ? console::kColumns + 1 : 1; c <= term.width(); ++c)
            if (term.at(r, c).glyph != U' ' || term.at(r, c).background != kDefault) {
                ADD_FAILURE() << what << ": (" << r << ", " << c << ") not erased";
                return;
            }
}

}  // namespace terminal::testing
