#include "terminal/size_notice.hpp"

#include <algorithm>
#include <utility>

#include "terminal/sequences.hpp"

namespace terminal {

std::vector<std::string> wrap_words(std::string_view text, std::size_t width) {
    auto is_lead = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; };
    auto columns = [&](std::string_view s) {
        return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), is_lead));
    };
    // The byte offset after `n` characters of s.
    auto prefix_bytes = [&](std::string_view s, std::size_t n) {
        std::size_t i = 0;
        for (std::size_t seen = 0; i < s.size(); ++i) {
            if (is_lead(s[i]) && seen++ == n) break;
        }
        return i;
    };
    std::vector<std::string> lines;
    if (width == 0) return lines;
    std::string line;
    std::size_t used = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = std::min(text.find(' ', pos), text.size());
        std::string_view word = text.substr(pos, end - pos);
        pos = end + 1;
        if (word.empty()) continue;
        std::size_t w = columns(word);
        if (used > 0 && used + 1 + w <= width) {
            line += ' ';
            line += word;
            used += 1 + w;
            continue;
        }
        if (used > 0) lines.push_back(std::exchange(line, {}));
        while (w > width) {
            const std::size_t cut = prefix_bytes(word, width);
            lines.emplace_back(word.substr(0, cut));
            word.remove_prefix(cut);
            w -= width;
        }
        line = word;
        used = w;
    }
    if (used > 0) lines.push_back(line);
    return lines;
}

std::vector<std::string> size_notice_lines(TerminalSize size) {
    const auto width = static_cast<std::size_t>(std::max(size.columns, 0));
    const auto rows = static_cast<std::size_t>(std::max(size.rows, 0));
    const std::string columns = std::to_string(size.columns), rows_now = std::to_string(size.rows);
    std::vector<std::string> lines =
        wrap_words("Harkimus tarvitsee vähintään 80×25 merkin päätteen (nyt " + columns + "×" +
                       rows_now + ").",
                   width);
    for (std::string& line : wrap_words("Peli odottaa siihen asti.", width))
        lines.push_back(std::move(line));
    std::vector<std::string> english = wrap_words(
        "Please make the terminal at least 80x25 (now " + columns + "x" + rows_now + ").", width);
    for (std::string& line : wrap_words("The game waits until then.", width))
        english.push_back(std::move(line));
    if (lines.size() + 1 + english.size() <= rows) lines.emplace_back();
    lines.insert(lines.end(), english.begin(), english.end());
    if (lines.size() > rows) lines.resize(rows);
    return lines;
}

std::string size_notice(TerminalSize size) {
    std::string bytes;
    bytes += kSgrReset;
    bytes += kHideCursor;
    bytes += kEraseScreen;
    const std::vector<std::string> lines = size_notice_lines(size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        bytes += cursor_position(static_cast<int>(i) + 1, 1);
        bytes += lines[i];
    }
    return bytes;
}

}  // namespace terminal
