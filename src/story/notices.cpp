#include "story/notices.hpp"

#include <array>
#include <string_view>

#include "console/cp437.hpp"

namespace story {
namespace {

using console::literals::operator""_cp437;

struct Notices {
    std::string_view code;
    // The idle line is before + the limit ("15 min") + after.
    std::string_view idle_before, idle_after;
};

constexpr std::array kNotices = {
    Notices{"fi", "Mitään ei näppäilty "_cp437, " aikana, joten peli päättyi."_cp437},
    Notices{"en", "Nothing was typed for ", ", so the game has ended."},
};

// "45 s", "15 min", "2 h": the unit the limit was most likely given in; the same in both.
std::string duration_text(std::chrono::seconds limit) {
    const long long s = limit.count();
    if (s > 0 && s % 3600 == 0) return std::to_string(s / 3600) + " h";
    if (s > 0 && s % 60 == 0) return std::to_string(s / 60) + " min";
    return std::to_string(s) + " s";
}

}  // namespace

std::string idle_notice(const Language& language, std::chrono::seconds limit) {
    const Notices* notices = &kNotices.front();
    for (const Notices& n : kNotices)
        if (n.code == language.code) notices = &n;
    return std::string(notices->idle_before) + duration_text(limit) +
           std::string(notices->idle_after);
}

}  // namespace story
