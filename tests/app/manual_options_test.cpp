// The manual pages (English and Finnish) and the options table cannot drift: their OPTIONS name
// exactly the table's options, spellings and values (in the page's language), and every
// spelling of an option a page shows anywhere (the synopsis, the examples, the prose) is a row
// here that parses to what the page says it does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.hpp"
#include "manual/page.hpp"

namespace app {
namespace {

// A line of the page as words: requests (".BR") and font changes dropped, "\-" as "-", quotes
// and the commas between spellings gone.
std::vector<std::string> words_of(std::string_view line) {
    std::string text;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line.substr(i).starts_with("\\f") && i + 2 < line.size()) {
            i += 2;  // \fB, \fI, \fR
        } else if (line.substr(i).starts_with("\\-")) {
            text += '-';
            ++i;
        } else if (line.substr(i).starts_with("\\&")) {
            ++i;
        } else if (line[i] == '"' || line[i] == ',') {
            text += ' ';
        } else {
            text += line[i];
        }
    }
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    if (line.starts_with('.') && !words.empty()) words.erase(words.begin());
    return words;
}

std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string lower(std::string_view s) {
    std::string out;
    for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

const Option* option_spelt(std::string_view spelling) {
    for (const Option& option : option_table())
        if (std::find(option.spellings.begin(), option.spellings.end(), spelling) !=
            option.spellings.end())
            return &option;
    return nullptr;
}

// The name of an option's value in the page's language, as the page writes it: "name", "nimi".
std::string value_name(const Option& option, const manual::Page& page) {
    return lower(option.words_in(*story::find_language(page.language)).value);
}

// The headings of OPTIONS (the line after each .TP), as words.
std::vector<std::vector<std::string>> option_headings(const manual::Page& page) {
    std::vector<std::vector<std::string>> headings;
    bool in_options = false, heading_next = false;
    for (std::string_view line : lines_of(page.text)) {
        if (line.starts_with(".SH")) in_options = line == page.options_heading;
        if (!in_options) continue;
        if (heading_next) headings.push_back(words_of(line));
        heading_next = line == ".TP";
    }
    return headings;
}

TEST(ManualPage, ItsOptionsAreTheTablesSpellingsAndValues) {
    for (const manual::Page& page : manual::kPages) {
        SCOPED_TRACE(page.language);
        std::vector<std::vector<std::string>> headings = option_headings(page);
        for (const Option& option : option_table()) {
            std::vector<std::string> want;
            for (std::string_view s : option.spellings)
                if (!s.empty()) want.emplace_back(s);
            if (option.takes_value()) want.push_back(value_name(option, page));
            const auto at = std::find(headings.begin(), headings.end(), want);
            EXPECT_TRUE(at != headings.end())
                << "OPTIONS has no heading " << ::testing::PrintToString(want);
            if (at != headings.end()) headings.erase(at);
        }
        for (const auto& extra : headings)
            ADD_FAILURE() << "OPTIONS names what the table has not: "
                          << ::testing::PrintToString(extra);
    }
}

// Every option with its value as the page shows it anywhere: "--colors 256" and "--colours=16"
// as written, "--lang fi|en" as one a value; a value that is the table's name for it ("name")
// stands for any, and an option that takes a value, shown without one, is only named.
std::vector<std::string> spellings_shown(const manual::Page& page) {
    std::vector<std::string> shown;
    for (std::string_view line : lines_of(page.text)) {
        if (line.starts_with(".\\\"")) continue;
        const std::vector<std::string> words = words_of(line);
        for (std::size_t i = 0; i < words.size(); ++i) {
            const std::string& w = words[i];
            if (w.size() < 2 || w[0] != '-' ||
                !(std::isalpha(static_cast<unsigned char>(w.back())) || w == "--" ||
                  w.find('=') != std::string::npos))
                continue;
            const Option* option = w.find('=') == std::string::npos ? option_spelt(w) : nullptr;
            if (!option || !option->takes_value()) {
                shown.push_back(w);
                continue;
            }
            if (i + 1 >= words.size() || words[i + 1].starts_with('-')) continue;
            const std::string& value = words[++i];
            if (value == value_name(*option, page)) continue;
            std::istringstream alternatives(value);
            for (std::string one; std::getline(alternatives, one, '|');)
                shown.push_back(w + " " + one);
        }
    }
    return shown;
}

// What each spelling the page shows must give.
const std::map<std::string, std::function<bool(const Options&)>, std::less<>>& rows() {
    using terminal::ColourMode;
    static const std::map<std::string, std::function<bool(const Options&)>, std::less<>> kRows = {
        {"--plain", [](const Options& o) { return o.plain; }},
        {"--colors mono", [](const Options& o) { return o.colours == ColourMode::mono; }},
        {"--colors 16", [](const Options& o) { return o.colours == ColourMode::ansi16; }},
        {"--colors 256", [](const Options& o) { return o.colours == ColourMode::ansi256; }},
        {"--colors truecolor", [](const Options& o) { return o.colours == ColourMode::truecolor; }},
        {"--colours=16", [](const Options& o) { return o.colours == ColourMode::ansi16; }},
        {"--lang fi", [](const Options& o) { return o.language == "fi"; }},
        {"--lang en", [](const Options& o) { return o.language == "en"; }},
        {"--idle-timeout 15m",
         [](const Options& o) { return o.idle_timeout == std::chrono::minutes(15); }},
        {"--wait-at-end", [](const Options& o) { return o.wait_at_end; }},
        {"-h", [](const Options& o) { return o.help; }},
        {"--help", [](const Options& o) { return o.help; }},
        {"-V", [](const Options& o) { return o.version; }},
        {"--version", [](const Options& o) { return o.version; }},
        {"--", [](const Options& o) { return !o.help && !o.plain; }},  // nothing but the end
    };
    return kRows;
}

TEST(ManualPage, EverySpellingItShowsIsARowThatParses) {
    for (const manual::Page& page : manual::kPages) {
        const std::vector<std::string> shown = spellings_shown(page);
        EXPECT_GT(shown.size(), 10u) << page.language;  // the page was read at all
        for (const std::string& spelling : shown)
            EXPECT_TRUE(rows().contains(spelling))
                << "the " << page.language << " manual page shows " << spelling
                << ", which no row here checks";
        // A language the game speaks is one the page tells of.
        for (const story::Language& language : story::languages())
            EXPECT_NE(std::find(shown.begin(), shown.end(), "--lang " + std::string(language.code)),
                      shown.end())
                << "the " << page.language << " manual page has no --lang " << language.code;
    }
    for (const auto& [spelling, holds] : rows()) {
        std::vector<std::string_view> arguments;
        std::string_view rest = spelling;
        for (std::size_t blank; (blank = rest.find(' ')) != std::string_view::npos;) {
            arguments.push_back(rest.substr(0, blank));
            rest.remove_prefix(blank + 1);
        }
        arguments.push_back(rest);
        const ParseResult parsed = parse_options(arguments);
        EXPECT_FALSE(parsed.error.has_value()) << spelling;
        EXPECT_TRUE(holds(parsed.options)) << spelling;
    }
}

}  // namespace
}  // namespace app
