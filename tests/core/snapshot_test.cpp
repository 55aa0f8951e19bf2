// A game kept at a command prompt and taken up again: it goes on exactly as the game played
// through does, and a text that is not a sound snapshot of this story is refused, saying why.
#include "engine/snapshot.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "fixture.hpp"
#include "story/story.hpp"
#include "story/texts.hpp"
#include "walkthrough.hpp"

namespace engine {
namespace {

using fixture::Game;
namespace format = snapshot_format;

struct Recorder final : Checkpoint {
    std::vector<Snapshot> kept;
    void reached(const Snapshot& snapshot) override { kept.push_back(snapshot); }
};

auto fields(const GameState& s) {
    return std::tie(s.has_ticket, s.has_money, s.has_local_currency, s.knows_language,
                    s.room_booked, s.camel_type, s.camel_fitness, s.camel_model, s.has_travel_gear,
                    s.command, s.drink_order, s.guest_name, s.drink_count, s.withdrawal_count);
}

void expect_same_screen(const console::Screen& a, const console::Screen& b) {
    EXPECT_EQ(headless::screen_text(a.frame()), headless::screen_text(b.frame()));
    EXPECT_EQ(headless::screen_colours(a.frame()), headless::screen_colours(b.frame()));
    EXPECT_EQ(a.frame().cells, b.frame().cells);  // the blank cells' colours too
    EXPECT_EQ(std::pair(a.row(), a.column()), std::pair(b.row(), b.column()));
    EXPECT_EQ(a.cursor_visible(), b.cursor_visible());
    EXPECT_EQ(a.colour(), b.colour());
    EXPECT_EQ(a.wrap_pending(), b.wrap_pending());
}

// The game played from the briefing with `keys`, every prompt it reached kept.
Recorder played(Game& g, const std::string& keys, const story::Language& language) {
    Recorder recorder;
    g.run_with(keys, [&] {
        run_game(g.console, g.state, story::the_story(language), SceneId::briefing, &recorder);
    });
    return recorder;
}

const story::Language& english() {
    return *story::find_language("en");
}

// The last prompt of the walkthrough's stretch up to `place`, kept.
Snapshot kept_at(std::string_view place, const story::Language& language) {
    Game g;
    Recorder r = played(g, walkthrough::keys_to(place), language);
    if (r.kept.empty()) throw std::logic_error("no prompt kept");
    return r.kept.back();
}

struct Place {
    const char* name;
    bool english;
    friend void PrintTo(const Place& p, std::ostream* os) {
        *os << p.name << (p.english ? " in English" : "");
    }
};

class TakenUp : public testing::TestWithParam<Place> {};

// Kept at a prompt, encoded, decoded and taken up in a fresh console: the prompt looks as it
// did, the state is the same, and the rest of the walkthrough ends where the game played
// through ends.
TEST_P(TakenUp, GoesOnAsTheGamePlayedThrough) {
    const Place place = GetParam();
    const story::Language& language = place.english ? english() : story::default_language();
    const Story& story = story::the_story(language);

    Game through;
    const Recorder all = played(through, walkthrough::keys(), language);
    Game up_to;
    const Recorder kept = played(up_to, walkthrough::keys_to(place.name), language);
    ASSERT_FALSE(kept.kept.empty());
    const Snapshot& last = kept.kept.back();
    // The snapshot that the player's last command led to is the one the whole game kept there.
    ASSERT_LT(kept.kept.size(), all.kept.size());
    expect_same_screen(last.screen, all.kept[kept.kept.size() - 1].screen);

    const DecodedSnapshot decoded =
        decode_snapshot(encode_snapshot(last, story, language.code), story, language.code);
    ASSERT_TRUE(decoded.snapshot);
    EXPECT_EQ(decoded.snapshot->scene, last.scene);
    EXPECT_EQ(fields(decoded.snapshot->state), fields(last.state));
    expect_same_screen(decoded.snapshot->screen, last.screen);

    // At the prompt again, waiting for the command, with nothing typed yet.
    Game again;
    Recorder again_kept;
    again.run_with("", [&] {
        story::resume(again.console, again.state, *decoded.snapshot, language, &again_kept);
    });
    expect_same_screen(again.console.screen(), up_to.console.screen());
    EXPECT_EQ(fields(again.state), fields(up_to.state));

    Game rest;
    rest.run_with(walkthrough::keys(place.name, walkthrough::kPlaces.back().name),
                  [&] { story::resume(rest.console, rest.state, *decoded.snapshot, language); });
    expect_same_screen(rest.console.screen(), through.console.screen());
    EXPECT_EQ(fields(rest.state), fields(through.state));
}

INSTANTIATE_TEST_SUITE_P(Places, TakenUp,
                         testing::Values(Place{"home", false}, Place{"bank_again", false},
                                         Place{"plane", false}, Place{"hotel_room", false},
                                         Place{"camel_fitness_menu", false}, Place{"desert", false},
                                         Place{"journey_menu_again", true}),
                         [](const auto& info) {
                             return std::string(info.param.name) +
                                    (info.param.english ? "_in_english" : "");
                         });

TEST(Checkpoint, KeepsEveryCommandPromptAndNothingElse) {
    Game g;
    const Recorder r = played(g, walkthrough::keys(), story::default_language());
    // One for each line of the walkthrough but the name (typed at a text prompt, which is no
    // command prompt), and the signpost's, where the input ran out.
    ASSERT_EQ(r.kept.size(), walkthrough::kLines.size());
    for (const Snapshot& s : r.kept) {
        const Scene* scene = story::the_story().scene(s.scene);
        ASSERT_NE(scene, nullptr);
        EXPECT_TRUE(shows_prompt(*scene, s.state));
    }
    EXPECT_EQ(r.kept.front().scene, SceneId::home);
    EXPECT_EQ(r.kept.back().scene, SceneId::signpost);
}

TEST(SnapshotFormat, Base64AndCrcAreTheStandardOnes) {
    EXPECT_EQ(format::crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(format::crc32(""), 0u);
    const std::array<std::pair<std::string_view, std::string_view>, 5> pairs = {{
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {std::string_view("\xff\x00\xfe", 3), "/wD+"},
    }};
    for (auto [bytes, text] : pairs) {
        EXPECT_EQ(format::to_base64(bytes), text);
        EXPECT_EQ(format::from_base64(text), std::string(bytes));
    }
    // Nothing but the one encoding of some bytes.
    for (std::string_view bad :
         {"Zg=", "Zg", "Z===", "Zh==", "Zm9=", "Zg==Zm9v", "Zm9v\n", "Zm 9", "Zm-v", "=Zm9"})
        EXPECT_EQ(format::from_base64(bad), std::nullopt) << bad;
}

struct Refusal : testing::Test {
    const Story& story = story::the_story();
    const Snapshot snapshot = kept_at("journey_menu", story::default_language());
    std::string text = encode_snapshot(snapshot, story, "fi");
    std::string bytes = *format::from_base64(text);

    std::optional<SnapshotFault> fault_of(std::string_view t) const {
        const DecodedSnapshot d = decode_snapshot(t, story, "fi");
        if (d.snapshot) return std::nullopt;
        return d.fault;
    }
    // `b` with its CRC made right again: a snapshot whole, whatever it holds.
    static std::string resealed(std::string b) {
        b.resize(b.size() - 4);
        const std::uint32_t crc = format::crc32(b);
        for (int i = 0; i < 4; ++i) b += static_cast<char>(crc >> (8 * i));
        return format::to_base64(b);
    }
    std::optional<SnapshotFault> fault_with(void (*change)(Snapshot&)) const {
        Snapshot s = snapshot;
        change(s);
        return fault_of(encode_snapshot(s, story, "fi"));
    }
};

TEST_F(Refusal, TakesASoundOne) {
    EXPECT_EQ(fault_of(text), std::nullopt);
}

TEST_F(Refusal, CutShortAnywhere) {
    for (std::size_t n = 0; n < bytes.size(); ++n)
        ASSERT_EQ(fault_of(format::to_base64(bytes.substr(0, n))), SnapshotFault::malformed) << n;
    for (std::size_t n = 0; n < text.size(); ++n)
        ASSERT_NE(fault_of(text.substr(0, n)), std::nullopt) << n;
    EXPECT_EQ(fault_of(format::to_base64(bytes + "x")), SnapshotFault::malformed);
    // A byte more before the CRC, sealed: whole, but longer than a snapshot.
    std::string longer = bytes;
    longer.insert(longer.size() - 4, "x");
    EXPECT_EQ(fault_of(resealed(longer)), SnapshotFault::malformed);
}

TEST_F(Refusal, AnyBitFlipped) {
    // A bit of every byte, in turn each of its eight; a flip in the first four makes it
    // another program's.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::string flipped = bytes;
        flipped[i] = static_cast<char>(flipped[i] ^ (1 << (i % 8)));
        const auto fault = fault_of(format::to_base64(flipped));
        ASSERT_EQ(fault, i < 4 ? SnapshotFault::foreign : SnapshotFault::malformed) << i;
    }
}

TEST_F(Refusal, FromAnotherProgramVersionStoryOrLanguage) {
    const Story& english_story = story::the_story(english());
    EXPECT_EQ(fault_of(format::to_base64("{\"save-state\": 1}")), SnapshotFault::foreign);
    std::string other_version = bytes;
    other_version[4] = 2;
    EXPECT_EQ(fault_of(resealed(other_version)), SnapshotFault::foreign);
    // The same story under another language's code, and the other language's story.
    EXPECT_EQ(fault_of(encode_snapshot(snapshot, story, "en")), SnapshotFault::foreign);
    EXPECT_EQ(fault_of(encode_snapshot(snapshot, english_story, "fi")), SnapshotFault::foreign);
    EXPECT_EQ(decode_snapshot(text, english_story, "en").fault, SnapshotFault::foreign);
    EXPECT_NE(story_fingerprint(story), story_fingerprint(english_story));
}

TEST_F(Refusal, WhatNoGameReaches) {
    struct Case {
        const char* what;
        void (*change)(Snapshot&);
    };
    const Case cases[] = {
        {"a step that is no scene", [](Snapshot& s) { s.scene = SceneId::briefing; }},
        {"the program's end", [](Snapshot& s) { s.scene = SceneId::end; }},
        {"past every step", [](Snapshot& s) { s.scene = static_cast<SceneId>(kStepCount + 1); }},
        {"a flag of 2", [](Snapshot& s) { s.state.has_money = "2"; }},
        {"an empty flag", [](Snapshot& s) { s.state.room_booked = ""; }},
        {"a camel never offered", [](Snapshot& s) { s.state.camel_type = "purple"; }},
        {"another language's camel",
         [](Snapshot& s) { s.state.camel_model = std::string(english().texts->desert.this_year); }},
        {"a name past a line's length", [](Snapshot& s) { s.state.guest_name.assign(256, 'a'); }},
        {"a count below zero", [](Snapshot& s) { s.state.drink_count = -1; }},
        {"half a count", [](Snapshot& s) { s.state.withdrawal_count = 1.5f; }},
        {"no number", [](Snapshot& s) { s.state.drink_count = std::nanf(""); }},
        {"a count past what a float counts exactly",
         [](Snapshot& s) { s.state.drink_count = 16777218.0f; }},
        {"an endless count",
         [](Snapshot& s) { s.state.drink_count = std::numeric_limits<float>::infinity(); }},
        {"a scene whose entry check fails",
         [](Snapshot& s) {
             s.scene = SceneId::bunker_search;
             s.state.has_travel_gear = "0";
         }},
        {"the cursor above the screen",
         [](Snapshot& s) {
             console::Frame f = s.screen.frame();
             f.cursor_row = 0;
             s.screen.restore(f, s.screen.colour(), false);
         }},
        {"the cursor past the last column",
         [](Snapshot& s) {
             console::Frame f = s.screen.frame();
             f.cursor_column = console::kColumns + 1;
             s.screen.restore(f, s.screen.colour(), false);
         }},
        {"a wrap pending mid-screen",
         [](Snapshot& s) {
             console::Frame f = s.screen.frame();
             f.cursor_row = 3;
             s.screen.restore(f, s.screen.colour(), true);
         }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fault_with(c.change), SnapshotFault::out_of_range) << c.what;

    // The screen's flags (before its 2000 cells of two bytes) with a bit no screen has.
    std::string flags = bytes;
    flags[flags.size() - 4 - 2 * console::kRows * console::kColumns - 1] |= 0x04;
    EXPECT_EQ(fault_of(resealed(flags)), SnapshotFault::out_of_range);
}

TEST_F(Refusal, TakesEveryValueAGameCanHold) {
    struct Case {
        const char* what;
        void (*change)(Snapshot&);
    };
    const Case cases[] = {
        {"a name of a whole line", [](Snapshot& s) { s.state.guest_name.assign(255, '\xdb'); }},
        {"bytes of every kind typed",
         [](Snapshot& s) { s.state.drink_order = std::string("\0\x01\x7f\xff", 4); }},
        {"a camel the story offers",
         [](Snapshot& s) {
             s.state.camel_fitness = std::string(story::default_language().texts->desert.normal);
         }},
        {"the last of the counts", [](Snapshot& s) { s.state.withdrawal_count = 16777216.0f; }},
        {"a wrap pending at the last row's start",
         [](Snapshot& s) {
             console::Frame f = s.screen.frame();
             f.cursor_row = console::kRows;
             f.cursor_column = 1;
             s.screen.restore(f, console::Colour{14, 1, true}, true);
         }},
    };
    for (const Case& c : cases) {
        Snapshot s = snapshot;
        c.change(s);
        const DecodedSnapshot d = decode_snapshot(encode_snapshot(s, story, "fi"), story, "fi");
        ASSERT_TRUE(d.snapshot) << c.what;
        EXPECT_EQ(fields(d.snapshot->state), fields(s.state)) << c.what;
        expect_same_screen(d.snapshot->screen, s.screen);
    }
}

// The fingerprint follows what a snapshot relies on: a story whose option leads elsewhere is
// another story.
TEST(StoryFingerprint, ChangesWithWhereAnOptionLeads) {
    const Story& real = story::the_story();
    std::vector<Scene> scenes(real.scenes().begin(), real.scenes().end());
    const Story same(scenes, real.steps());
    EXPECT_EQ(story_fingerprint(same), story_fingerprint(real));

    std::vector<Option> options(scenes[0].options.begin(), scenes[0].options.end());
    options[0].next = options[0].next == SceneId::yard ? SceneId::garage : SceneId::yard;
    scenes[0].options = options;
    const Story changed(scenes, real.steps());
    EXPECT_NE(story_fingerprint(changed), story_fingerprint(real));
}

}  // namespace
}  // namespace engine
