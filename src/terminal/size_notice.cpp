/*
 * Builds the size notice in three stages: texts, lines, bytes. Each wording is filled with the
 * current size for all languages, then wrapped to the terminal's width and measured against its
 * height until one fits. The chosen lines are joined and cut to the height, and only then encoded,
 * each placed by its own cursor move. Nothing is kept between calls, so a new size simply means
 * calling again.
 */
#include "terminal/size_notice.hpp"

#include <algorithm>
#include <span>
#include <utility>

#include "story/language.hpp"
#include "story/messages.hpp"
#include "terminal/sequences.hpp"

namespace terminal {
namespace {

// One wording of the notice: its sentences in each language, the run's first.
using Wording = std::vector<std::vector<std::string>>;

// From the fullest to the shortest, as each language's table has them (story/messages.hpp).
// `now` is the size as "70x20".
std::vector<Wording> wordings(const std::string& now, const story::Language& first) {
    // Languages are told apart by address: `first` must be an element of story::languages()
    // itself, since a copy would have its text shown twice.
    std::vector<const story::Language*> languages = {&first};
    for (const story::Language& language : story::languages())
        if (&language != &first) languages.push_back(&language);
    // The first language's count of wordings indexes every other table too, so none may have
    // fewer.
    std::vector<Wording> all(first.messages->size_notice.size());
    for (std::size_t w = 0; w < all.size(); ++w) {
        for (const story::Language* language : languages) {
            std::vector<std::string>& sentences = all[w].emplace_back();
            // Empty entries are skipped, so a language may use fewer sentences in a wording.
            for (std::string_view sentence : language->messages->size_notice[w])
                if (!sentence.empty()) sentences.push_back(story::fill(sentence, {now}));
        }
    }
    return all;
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
    // At width 0 the cutting loop below would take nothing off a word and never end.
    if (width == 0) return lines;
    std::string line;
    for (std::size_t pos = 0; pos < text.size();) {
        // The last word has no space after it: npos becomes the text's size, and `pos` then passes
        // the end and stops the loop.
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
        // With width 5, "ab cd efghijk" gives "ab cd" (2+1+2 fits), then "efghi"; the rest, "jk",
        // stays in `line`, where a next word may still join it.
        while (word.size() > width) {
            lines.emplace_back(word.substr(0, width));
            word.remove_prefix(width);
        }
        line = word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::vector<std::string> size_notice_lines(TerminalSize size, const story::Language* first) {
    // A negative size would turn into a huge unsigned one.
    const auto width = static_cast<std::size_t>(std::max(size.columns, 0));
    const auto rows = static_cast<std::size_t>(std::max(size.rows, 0));
    const std::string now = std::to_string(size.columns) + "x" + std::to_string(size.rows);
    std::vector<std::vector<std::string>> blocks;  // one a language
    const auto fits = [&blocks, rows] {
        std::size_t lines = 0;
        for (const auto& block : blocks) lines += block.size();
        return lines <= rows;
    };
    for (const Wording& w : wordings(now, first ? *first : story::default_language())) {
        // Running the sentences together is tried before a shorter wording, so layout is given up
        // before text.
        for (const bool line_each : {true, false}) {
            blocks.clear();
            for (const std::vector<std::string>& sentences : w)
                blocks.push_back(wrapped(sentences, width, line_each));
            if (fits()) break;
        }
        if (fits()) break;
    }
    std::vector<std::string> lines;
    for (std::vector<std::string>& block : blocks) {
        // An empty line between two languages where there is room.
        if (!lines.empty() && lines.size() + 1 + block.size() <= rows) lines.emplace_back();
        lines.insert(lines.end(), block.begin(), block.end());
    }
    // When nothing fitted, `blocks` still holds the last wording run together. The cut also keeps
    // size_notice() from addressing a row below the screen.
    if (lines.size() > rows) lines.resize(rows);
    return lines;
}

std::string size_notice(TerminalSize size, const os::Charset& charset,
                        const story::Language* first) {
    std::string bytes;
    // Colours are reset before the erase, as many terminals fill erased cells with the current
    // background.
    bytes += kSgrReset;
    bytes += kHideCursor;
    bytes += kEraseScreen;
    const std::vector<std::string> lines = size_notice_lines(size, first);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        // Rows count from 1, indexes from 0. Without line feeds, the last row cannot scroll the
        // screen.
        bytes += cursor_position(static_cast<int>(i) + 1, 1);
        charset.encode(lines[i], bytes);
    }
    return bytes;
}

}  // namespace terminal
