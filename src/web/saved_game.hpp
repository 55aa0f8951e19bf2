// The game kept in the page's storage across visits: at every command prompt the page is given
// the game's snapshot to keep, so that a reload, or a phone's browser discarding the tab in
// the background, goes on from that prompt; and on the next visit the text kept is taken up
// again, if it is a sound snapshot of this story, or refused with a word for the player.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/snapshot.hpp"
#include "web/page.hpp"

namespace web {

class GameKeeper final : public engine::Checkpoint {
  public:
    // `story` must outlive the keeper; `language` is its language's code.
    GameKeeper(Page& page, const engine::Story& story, std::string_view language);
    void reached(const engine::Snapshot& snapshot) override;

  private:
    Page& page_;
    const engine::Story& story_;
    std::string language_;
};

// What the page says of a text it kept that cannot be taken up: "damaged" (cut short, altered,
// or holding what no game reaches) or "other-version" (another version's or another story's).
std::string_view refusal_word(engine::SnapshotFault fault);

}  // namespace web
