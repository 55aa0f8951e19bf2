// A game kept at a command prompt, to be taken up again later (the browser keeps one across
// reloads): the scene about to be run, the whole game state, and the screen as it is before
// that scene draws itself. Running the scene on that state and screen shows its prompt exactly
// as it was. The encoding is versioned text (base64, so that any store of text holds it), and
// its decoder trusts nothing it is given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/screen.hpp"
#include "engine/game_state.hpp"
#include "engine/scene.hpp"

namespace engine {

struct Snapshot {
    SceneId scene = SceneId::home;
    GameState state;
    console::Screen screen;
};

// Told of every command prompt a game is about to show (run_game), so that a front end may keep
// the game as it is there.
class Checkpoint {
  public:
    virtual ~Checkpoint() = default;
    virtual void reached(const Snapshot& snapshot) = 0;
};

// Why a text is no snapshot to take up.
enum class SnapshotFault {
    malformed,     // not a whole, undamaged snapshot: cut short, altered, not base64 at all
    foreign,       // another program's, another snapshot version's, or another story's or
                   // language's than the one asked for
    out_of_range,  // whole and ours, but holding what no game reaches: a step that is not a
                   // command prompt, a flag that is neither 0 nor 1, a choice the story never
                   // offers, a count that is no count, a cursor off the screen
};

struct DecodedSnapshot {
    std::optional<Snapshot> snapshot;  // empty when `fault` says why
    SnapshotFault fault = SnapshotFault::malformed;
};

// The snapshot of `story` (whose language's code is `language`) as text.
std::string encode_snapshot(const Snapshot& snapshot, const Story& story,
                            std::string_view language);
// The snapshot that `text` holds, if it is a sound one of `story` in `language`.
DecodedSnapshot decode_snapshot(std::string_view text, const Story& story,
                                std::string_view language);

// A digest of everything in the story's tables that a snapshot relies on (which step every id
// is, the scenes' options, their changes and where they lead): a snapshot names it, so that a
// story changed since it was taken never runs it.
std::uint64_t story_fingerprint(const Story& story);

// Whether `scene` shows its command prompt when run on `state`: it has no entry check, or its
// check passes.
bool shows_prompt(const Scene& scene, const GameState& state);

// The pieces of the encoding, for tests that make snapshots of their own.
namespace snapshot_format {
std::string to_base64(std::string_view bytes);
// Strict: the standard alphabet, padded, nothing else; nullopt otherwise.
std::optional<std::string> from_base64(std::string_view text);
// CRC-32 (ISO-HDLC, as zlib's), which ends every snapshot.
std::uint32_t crc32(std::string_view bytes);
}  // namespace snapshot_format

}  // namespace engine
