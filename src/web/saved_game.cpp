/*
 * Encodes each snapshot reached with its story and language for the page to keep.
 */
#include "web/saved_game.hpp"

namespace web {

GameKeeper::GameKeeper(Page& page, const engine::Story& story, std::string_view language)
    : page_(page), story_(story), language_(language) {}

void GameKeeper::reached(const engine::Snapshot& snapshot) {
    page_.keep_game(engine::encode_snapshot(snapshot, story_, language_));
}

std::string_view refusal_word(engine::SnapshotFault fault) {
    // Every fault except foreign counts as damage.
    return fault == engine::SnapshotFault::foreign ? "other-version" : "damaged";
}

}  // namespace web
