// The browser's keeper of the game: the page is given a sound snapshot at every command prompt.
#include "web/saved_game.hpp"

#include <gtest/gtest.h>

#include "fixture.hpp"
#include "story/story.hpp"
#include "walkthrough.hpp"
#include "web/scripted_page.hpp"

namespace {

TEST(GameKeeper, GivesThePageEachPromptItCanTakeUp) {
    fixture::Game g;
    web_test::ScriptedPage page;
    const engine::Story& story = story::the_story();
    web::GameKeeper keeper{page, story, "fi"};
    g.run_with(walkthrough::keys_to("bank_counter"), [&] {
        engine::run_game(g.console, g.state, story, engine::SceneId::briefing, &keeper);
    });
    // home, yard, home_street, bank, and the bank counter where the keys ran out.
    ASSERT_EQ(page.kept.size(), 5u);
    const engine::DecodedSnapshot last = engine::decode_snapshot(page.kept.back(), story, "fi");
    ASSERT_TRUE(last.snapshot);
    EXPECT_EQ(last.snapshot->scene, engine::SceneId::bank_counter);
    EXPECT_EQ(engine::decode_snapshot(page.kept.back(),
                                      story::the_story(*story::find_language("en")), "en")
                  .fault,
              engine::SnapshotFault::foreign);
}

}  // namespace
