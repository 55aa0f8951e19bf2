/*
 * Joins the areas' tables into one story per language, looks languages up in kLanguages, and
 * starts or resumes a run. The first call of the_story builds the stories of all languages and
 * keeps them for later calls. Both play and resume hand the chosen story to engine::run_game: play
 * from the briefing after the title and credits, resume from the snapshot's scene.
 */
#include "story/story.hpp"

#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

#include "story/areas.hpp"
#include "story/languages.hpp"

namespace story {

namespace {

template <typename T>
std::vector<T> joined(std::initializer_list<std::span<const T>> parts) {
    std::vector<T> all;
    for (std::span<const T> part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// One language's story: its areas' tables joined, and the index over them.
struct LanguageStory {
    explicit LanguageStory(const Language& language)
        : parts{home_town(language), flight(language), hotel(language), desert(language),
                exit_credits_area(language)},
          scenes(joined({parts[0].scenes, parts[1].scenes, parts[2].scenes, parts[3].scenes,
                         parts[4].scenes})),
          steps(joined(
              {parts[0].steps, parts[1].steps, parts[2].steps, parts[3].steps, parts[4].steps})),
          story(scenes, steps) {}
    // Members are initialised in this order, whatever the constructor's list says: scenes and
    // steps read parts, and story reads both, so story must stay last.
    std::array<AreaTables, 5> parts;
    std::vector<engine::Scene> scenes;
    std::vector<engine::Step> steps;
    engine::Story story;
};

}  // namespace

std::span<const Language> languages() {
    return kLanguages;
}

const Language& default_language() {
    return kLanguages.front();
}

const Language* find_language(std::string_view code) {
    for (const Language& language : kLanguages)
        if (language.code == code) return &language;
    return nullptr;
}

std::string language_codes() {
    std::string codes;
    // The separator goes in only once codes has text, so "fi" is followed by ", en" and nothing
    // trails.
    for (const Language& language : kLanguages)
        codes += (codes.empty() ? "" : ", ") + std::string(language.code);
    return codes;
}

const engine::Story& the_story(const Language& language) {
    static const auto stories = [] {
        // Held by pointer, so a LanguageStory is never moved when the vector grows.
        std::vector<std::unique_ptr<const LanguageStory>> all;
        for (const Language& l : kLanguages) all.push_back(std::make_unique<LanguageStory>(l));
        return all;
    }();
    // The texts pointer decides, not the code, so a copied Language still finds its story; stories
    // has the order of kLanguages, so one index serves both.
    for (std::size_t i = 0; i < kLanguages.size(); ++i)
        if (kLanguages[i].texts == language.texts) return stories[i]->story;
    throw std::invalid_argument("no story in language " + std::string(language.code));
}

void play(console::Console& console, engine::GameState& state, const Language& language,
          engine::Checkpoint* checkpoint) {
    title_sequence(console, language);
    credits_screen(console, language);
    engine::run_game(console, state, the_story(language), engine::SceneId::briefing, checkpoint);
}

void resume(console::Console& console, engine::GameState& state, const engine::Snapshot& snapshot,
            const Language& language, engine::Checkpoint* checkpoint) {
    console.restore_screen(snapshot.screen);
    // The saved state must be in place before run_game goes on from the saved scene; whatever the
    // caller had in state is overwritten.
    state = snapshot.state;
    engine::run_game(console, state, the_story(language), snapshot.scene, checkpoint);
}

}  // namespace story
