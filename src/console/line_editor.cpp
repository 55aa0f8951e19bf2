/*
 * Applies one key at a time to the line buffer and tells the caller what to redraw, then cuts the
 * wanted field out of a finished line.
 */
#include "console/line_editor.hpp"

namespace console {

EditResult edit_line(LineEditor& editor, KeyEvent key) {
    using Kind = EditResult::Kind;
    using namespace control;
    // Tested before the length limit, so a line of 255 bytes can still be finished.
    if (key.code == kEnter) return {Kind::finished};
    if (key.code == kBackspace || (!key.has_character() && key.extended == extended::kLeft)) {
        if (editor.buffer.empty()) return {};
        editor.buffer.pop_back();
        return {Kind::erased, 0, 1};
    }
    if (key.code == kEsc) {
        const std::size_t count = editor.buffer.size();
        editor.buffer.clear();
        return count == 0 ? EditResult{} : EditResult{Kind::erased, 0, count};
    }
    // Every other key, a key without character included (as code 0, shown blank).
    if (editor.buffer.size() >= LineEditor::kMaxLength) return {};
    // Code 0 is stored too, which keeps the buffer's size equal to the cells an erase must take
    // back.
    editor.buffer.push_back(static_cast<char>(key.code));
    return {Kind::appended, key.code, 0};
}

std::string first_field(std::string_view line) {
    std::size_t start = line.find_first_not_of(" \t\n");
    if (start == std::string_view::npos) return {};
    line.remove_prefix(start);
    if (line.front() == '"') {
        line.remove_prefix(1);
        // Without a closing quote, find gives npos and the rest is taken.
        return std::string(line.substr(0, line.find('"')));
    }
    return std::string(line.substr(0, line.find(',')));
}

}  // namespace console
