/*
 * Builds the bilingual text that stands in for the picture on a terminal that is too small, and
 * the bytes that draw it. size_notice() takes its lines from size_notice_lines(), which goes
 * through the wordings from longest to shortest, wrapping both languages with wrap_words() until
 * together they fit the height. Until then the text is code page 437, so a byte count serves as a
 * column count; the terminal's charset comes in only at the last step. No state is kept between
 * calls.
 */
#include "terminal/size_notice.hpp"

#include <algorithm>
#include <utility>

#include "console/cp437.hpp"
#include "terminal/sequences.hpp"

namespace terminal {
namespace {

using namespace console::literals;

// One wording of the notice: its sentences in each language.
struct Wording {
    std::vector<std::string> finnish, english;
};

// From the fullest to the shortest. `now` is the size as "70x20". A no-break space (byte 255)
// keeps "(now 70x20)." on one line.
std::vector<Wording> wordings(const std::string& now) {
    // The 255 byte is joined on outside the converted literal, being a code page 437 byte already.
    constexpr std::string_view kFinnishSize =
        "Suurenna pääteikkuna vähintään 80x24 merkin kokoiseksi (nyt"_cp437;
    const std::string fi_size = std::string(kFinnishSize) + "\xFF" + now + ").";
    return {
        {{fi_size, "Peli jatkuu, kun ikkuna on tarpeeksi suuri.",
          "Lopeta painamalla Ctrl-\\ tai Ctrl-4."},
         {"Please make the terminal at least 80x24 characters (now\xFF" + now + ").",
          "The game goes on once it is large enough.", "To quit, press Ctrl-\\ or Ctrl-4."}},
        {{"Ikkuna on liian pieni (" + now + "), tarvitaan 80x24.", "Lopetus: Ctrl-\\ tai Ctrl-4."},
         {"The window is too small (" + now + "), 80x24 is needed.", "Quit: Ctrl-\\ or Ctrl-4."}},
        // The Finnish keyboard needs AltGr for a backslash: Ctrl-4 sends the same byte.
        {{"Tarvitaan 80x24.", "Lopetus: Ctrl-4"}, {"Needs 80x24.", "Quit: Ctrl-\\"}},
    };
}

// The sentences wrapped to `width`, each from a new line or run together.
std::vector<std::string> wrapped(const std::vector<std::string>& sentences, std::size_t width,
                                 bool line_each) {
    std::vector<std::string> lines;
    if (!line_each) {
        std::string all;
        for (const std::string& s : sentences) all += (all.empty() ? "" : " ") + s;
        return wrap_words(all, width);
    }
    for (const std::string& s : sentences)
        for (std::string& line : wrap_words(s, width)) lines.push_back(std::move(line));
    return lines;
}

}  // namespace

std::vector<std::string> wrap_words(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    if (width == 0) return lines;
    std::string line;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t end = std::min(text.find(' ', pos), text.size());
        std::string_view word = text.substr(pos, end - pos);
        pos = end + 1;
        if (word.empty()) continue;
        if (!line.empty() && line.size() + 1 + word.size() <= width) {
            line += ' ';
            line += word;
            continue;
        }
        if (!line.empty()) lines.push_back(std::exchange(line, {}));
        // A word of exactly `width` bytes is not cut, so what remains is never empty: at width 4,
        // "80x24." gives the line "80x2" and leaves "4." to start the next, which later words may
        // join.
        while (word.size() > width) {
            lines.emplace_back(word.substr(0, width));
            word.remove_prefix(width);
        }
        line = word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::vector<std::string> size_notice_lines(TerminalSize size) {
    // Clamped before the cast, since a negative size would become a huge unsigned one.
    const auto width = static_cast<std::size_t>(std::max(size.columns, 0));
    const auto rows = static_cast<std::size_t>(std::max(size.rows, 0));
    const std::string now = std::to_string(size.columns) + "x" + std::to_string(size.rows);
    std::vector<std::string> finnish, english;
    // When nothing fits, both vectors keep the last try: the shortest wording, run together.
    for (const Wording& w : wordings(now)) {
        for (const bool line_each : {true, false}) {
            finnish = wrapped(w.finnish, width, line_each);
            english = wrapped(w.english, width, line_each);
            if (finnish.size() + english.size() <= rows) break;
        }
        if (finnish.size() + english.size() <= rows) break;
    }
    std::vector<std::string> lines = std::move(finnish);
    // At 70x7 the fullest wording takes 3 + 3 lines and the empty one makes 7; at 70x6 the empty
    // one is left out.
    if (lines.size() + 1 + english.size() <= rows) lines.emplace_back();
    lines.insert(lines.end(), english.begin(), english.end());
    // Cuts from the end, so the English lines go before the Finnish ones.
    if (lines.size() > rows) lines.resize(rows);
    return lines;
}

std::string size_notice(TerminalSize size, const posix::Charset& charset) {
    std::string bytes;
    // The reset precedes the erase because many terminals erase with the current background
    // colour.
    bytes += kSgrReset;
    bytes += kHideCursor;
    bytes += kEraseScreen;
    const std::vector<std::string> lines = size_notice_lines(size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The screen has just been erased, so an empty line needs no bytes; the others are placed
        // by row, counted from 1.
        if (lines[i].empty()) continue;
        bytes += cursor_position(static_cast<int>(i) + 1, 1);
        charset.encode(lines[i], bytes);
    }
    return bytes;
}

}  // namespace terminal
