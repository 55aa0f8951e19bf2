/*
 * Turns a scene id, the game state and the screen into one line of base64 text and back. Encoding
 * writes the fields in a fixed order, appends a checksum and converts the bytes to text. Decoding
 * first settles that the text is whole and belongs to this program, version, language and story,
 * then reads the fields, and hands out a snapshot only after their values have passed the range
 * checks. Both directions walk the same field tables, so the order of those tables is part of the
 * format.
 */
#include "engine/snapshot.hpp"

#include <array>
#include <cmath>
#include <cstring>
#include <span>

#include "console/line_editor.hpp"

namespace engine {

namespace {

// The layout, all numbers little-endian:
//   "HRKM" | version (1 byte) | language: length (1), code | story fingerprint (8) |
//   scene id (1) | each text field of kTextFields: length (2), bytes | each counter: its
//   float's bits (4) | screen: current colour (1), cursor row (1), column (1), flags (1:
//   cursor visible, wrap pending), 2000 cells of byte (1) and colour (1) | CRC-32 of all before
//   (4)
// A colour is a VGA attribute: foreground, background << 4, blink << 7.
constexpr std::string_view kMagic = "HRKM";
// Decoding accepts this number alone. If the layout changed under the same number, older snapshots
// would be read by the wrong rules.
constexpr std::uint8_t kVersion = 1;
constexpr std::uint8_t kCursorVisible = 1, kWrapPending = 2;

// The kind decides which values valid_text lets back into the game.
enum class FieldKind {
    flag,    // "0" or "1"
    choice,  // "0" or a text one of the story's options gives it
    typed,   // what the player typed: up to a line's length of any bytes
};

struct TextFieldRule {
    TextField field;
    FieldKind kind;
};

// The order here is the order of the bytes in a snapshot, and the position is also what Digest
// adds for a field, so moving an entry alters both the layout and the fingerprint.
constexpr std::array kTextFields = {
    TextFieldRule{&GameState::has_ticket, FieldKind::flag},
    TextFieldRule{&GameState::has_money, FieldKind::flag},
    TextFieldRule{&GameState::has_local_currency, FieldKind::flag},
    TextFieldRule{&GameState::knows_language, FieldKind::flag},
    TextFieldRule{&GameState::room_booked, FieldKind::flag},
    TextFieldRule{&GameState::camel_type, FieldKind::choice},
    TextFieldRule{&GameState::camel_fitness, FieldKind::choice},
    TextFieldRule{&GameState::camel_model, FieldKind::choice},
    TextFieldRule{&GameState::has_travel_gear, FieldKind::flag},
    TextFieldRule{&GameState::command, FieldKind::typed},
    TextFieldRule{&GameState::drink_order, FieldKind::typed},
    TextFieldRule{&GameState::guest_name, FieldKind::typed},
};
constexpr std::array kCounters = {&GameState::drink_count, &GameState::withdrawal_count};
// A field added to GameState and not to the tables above would be lost on the way.
static_assert(sizeof(GameState) ==
                  kTextFields.size() * sizeof(std::string) + kCounters.size() * sizeof(float),
              "every GameState field must be in the snapshot");

// A float's bits and back (std::bit_cast is missing from the web build's libc++).
std::uint32_t bits_of(float f) {
    // Copying the bytes is the defined way to see a float's bits; a pointer cast would break the
    // aliasing rules. 1.0f gives 0x3F800000.
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float float_of(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Counts are whole numbers that a float holds exactly.
constexpr float kMaxCount = 16777216.0f;

// Foreground 14 on background 1 with blink gives 0x0E | 0x10 | 0x80 = 0x9E. The background has
// three bits, so a value above 7 would lose its top.
std::uint8_t attribute_of(console::Colour c) {
    return static_cast<std::uint8_t>((c.foreground & 0x0F) | (c.background & 0x07) << 4 |
                                     (c.blink ? 0x80 : 0));
}

// Every byte value yields a colour, so decoding needs no range check for colours.
console::Colour colour_of(std::uint8_t attribute) {
    return {static_cast<std::uint8_t>(attribute & 0x0F),
            static_cast<std::uint8_t>(attribute >> 4 & 0x07), (attribute & 0x80) != 0};
}

class Writer {
  public:
    void byte(std::uint8_t b) { out_ += static_cast<char>(b); }
    // The lowest byte goes first: 0x1234 in two bytes is 34 12. Bits beyond the given width are
    // dropped.
    void number(std::uint64_t n, int bytes) {
        for (int i = 0; i < bytes; ++i) byte(static_cast<std::uint8_t>(n >> (8 * i)));
    }
    // The size must fit the length field, at most 255 for one byte and 65535 for two; a cut length
    // would put the reader out of step with the bytes that follow.
    void text(std::string_view s, int length_bytes) {
        number(s.size(), length_bytes);
        out_ += s;
    }
    std::string& out() { return out_; }

  private:
    std::string out_;
};

// Reads the layout above; any read past the end makes it fail, and every later read too.
class Reader {
  public:
    // Keeps only a view, so the bytes must outlive the reader; text() returns a copy.
    explicit Reader(std::string_view in) : in_(in) {}
    std::uint64_t number(int bytes) {
        // A failed read gives 0 and the failure sticks, so a caller can read a whole run of fields
        // and ask failed() once.
        if (!take(static_cast<std::size_t>(bytes))) return 0;
        std::uint64_t n = 0;
        // take() has already moved at_ past the number, so its bytes are the ones just before at_.
        for (int i = 0; i < bytes; ++i)
            n |= std::uint64_t{static_cast<std::uint8_t>(in_[at_ - bytes + i])} << (8 * i);
        return n;
    }
    std::uint8_t byte() { return static_cast<std::uint8_t>(number(1)); }
    std::string text(int length_bytes) {
        const std::size_t length = number(length_bytes);
        if (!take(length)) return {};
        return std::string(in_.substr(at_ - length, length));
    }
    bool failed() const { return failed_; }
    bool at_end() const { return at_ == in_.size(); }

  private:
    // at_ never passes the end, so the subtraction cannot wrap; at_ + n could, for a huge n.
    bool take(std::size_t n) {
        if (failed_ || in_.size() - at_ < n) {
            failed_ = true;
            return false;
        }
        at_ += n;
        return true;
    }
    std::string_view in_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

// FNV-1a, 64 bits: a digest, not a guard against anyone.
class Digest {
  public:
    // Always eight bytes, so the digest does not depend on how wide size_t is on a platform.
    void add(std::uint64_t n) {
        for (int i = 0; i < 8; ++i) byte(static_cast<std::uint8_t>(n >> (8 * i)));
    }
    // The length goes first so that "ab" followed by "c" differs from "a" followed by "bc".
    void add(std::string_view s) {
        add(s.size());
        for (char c : s) byte(static_cast<std::uint8_t>(c));
    }
    // A pointer to member has no portable number, so the field's position in kTextFields stands
    // for it.
    void add(TextField field) {
        for (std::size_t i = 0; i < kTextFields.size(); ++i)
            if (kTextFields[i].field == field) return add(i);
        add(kTextFields.size());
    }
    void add(SceneId id) { add(static_cast<std::uint64_t>(id)); }
    void add(const Response& r) {
        // No colour counts as -1, which keeps it apart from colour 0.
        add(r.colour.value_or(-1));
        for (std::string_view line : r.lines) add(line);
        add(r.lines.size());
        add(r.blank_before);
        add(static_cast<std::uint64_t>(r.pause_seconds));
    }
    void add(const std::optional<FlagTest>& test) {
        add(test.has_value());
        if (!test) return;
        add(test->flag);
        add(test->refusal);
        add(test->fallback);
    }
    std::uint64_t value() const { return hash_; }

  private:
    // The product wraps modulo 2^64, as unsigned arithmetic does and FNV expects.
    void byte(std::uint8_t b) { hash_ = (hash_ ^ b) * 0x100000001b3u; }
    std::uint64_t hash_ = 0xcbf29ce484222325u;
};

// Accepts "0" and the texts that some scene option assigns to this very field. A text set only by
// a step function would be refused.
bool valid_choice(const Story& story, TextField field, std::string_view value) {
    if (value == "0") return true;
    for (const Scene& scene : story.scenes())
        for (const Option& option : scene.options)
            if (option.change && option.change->field == field && option.change->value == value)
                return true;
    return false;
}

bool valid_text(const Story& story, const TextFieldRule& rule, std::string_view value) {
    switch (rule.kind) {
        case FieldKind::flag:
            return value == "0" || value == "1";
        case FieldKind::choice:
            return valid_choice(story, rule.field, value);
        case FieldKind::typed:
            // The limit counts bytes, and a text of exactly that length passes.
            return value.size() <= console::LineEditor::kMaxLength;
    }
    return false;
}

// Refuses NaN, infinities, negatives and fractions: 2.5 fails because its floor is 2. The limit is
// 2^24, above which a float skips whole numbers.
bool valid_count(float count) {
    return std::isfinite(count) && count >= 0 && count <= kMaxCount && std::floor(count) == count;
}

}  // namespace

// The same test that run_scene makes on entry. run_game uses it to choose when to report a
// checkpoint and decoding to refuse a state that could not have reached the prompt, so the two
// must agree.
bool shows_prompt(const Scene& scene, const GameState& state) {
    return !scene.entry_check || state.*scene.entry_check->flag == "1";
}

// Walks the steps in id order, so the order of the scenes in their table does not matter. A step
// that is a function adds only the mark that it is no scene; a change inside the function leaves
// the fingerprint as it was.
std::uint64_t story_fingerprint(const Story& story) {
    Digest d;
    for (std::size_t i = 0; i < kStepCount; ++i) {
        const Scene* scene = story.scene(static_cast<SceneId>(i));
        d.add(scene != nullptr);
        if (!scene) continue;
        d.add(scene->entry_check);
        d.add(scene->clears_screen);
        d.add(static_cast<std::uint64_t>(scene->header_colour));
        for (std::string_view line : scene->header) d.add(line);
        d.add(scene->header.size());
        d.add(scene->header_field.has_value());
        if (scene->header_field) {
            d.add(scene->header_field->line);
            d.add(scene->header_field->field);
        }
        d.add(scene->blank_after_header);
        for (const Option& option : scene->options) {
            d.add(option.line);
            d.add(option.condition);
            d.add(option.change.has_value());
            if (option.change) {
                d.add(option.change->field);
                d.add(option.change->value);
            }
            d.add(option.response.has_value());
            if (option.response) d.add(*option.response);
            d.add(option.next);
        }
        d.add(scene->options.size());
        // The default is resolved first, so naming the scene itself and leaving redraw empty count
        // as the same.
        d.add(scene->redraw.value_or(scene->id));
    }
    return d.value();
}

std::string encode_snapshot(const Snapshot& snapshot, const Story& story,
                            std::string_view language) {
    Writer w;
    w.out() += kMagic;
    w.byte(kVersion);
    w.text(language, 1);
    w.number(story_fingerprint(story), 8);
    // One byte is enough while there are no more than 256 steps.
    w.byte(static_cast<std::uint8_t>(snapshot.scene));
    for (const TextFieldRule& rule : kTextFields) w.text(snapshot.state.*rule.field, 2);
    for (auto counter : kCounters) w.number(bits_of(snapshot.state.*counter), 4);
    const console::Screen& screen = snapshot.screen;
    const console::Frame& frame = screen.frame();
    w.byte(attribute_of(screen.colour()));
    w.byte(static_cast<std::uint8_t>(frame.cursor_row));
    w.byte(static_cast<std::uint8_t>(frame.cursor_column));
    w.byte((frame.cursor_visible ? kCursorVisible : 0) |
           (screen.wrap_pending() ? kWrapPending : 0));
    for (const console::Row& row : frame.cells) {
        for (const console::Cell& cell : row) {
            w.byte(cell.ch);
            w.byte(attribute_of(cell.colour));
        }
    }
    // The checksum is computed before number() appends it, so it covers everything ahead of
    // itself.
    w.number(snapshot_format::crc32(w.out()), 4);
    return snapshot_format::to_base64(w.out());
}

// Reports malformed for damaged or cut text, foreign for another program, version, language or
// story, and out_of_range for intact bytes whose values the game cannot resume from.
DecodedSnapshot decode_snapshot(std::string_view text, const Story& story,
                                std::string_view language) {
    using enum SnapshotFault;
    const auto fail = [](SnapshotFault fault) { return DecodedSnapshot{std::nullopt, fault}; };
    const std::optional<std::string> bytes = snapshot_format::from_base64(text);
    if (!bytes) return fail(malformed);
    const std::string_view all = *bytes;
    // Short of the name, it is a snapshot cut short; another name is another program's.
    if (!all.starts_with(kMagic)) return fail(kMagic.starts_with(all) ? malformed : foreign);
    // Name, version and checksum take 9 bytes. With less, the checksum would overlap them, and the
    // substr past the name below could throw.
    if (all.size() < kMagic.size() + 1 + 4) return fail(malformed);
    const std::string_view body = all.substr(0, all.size() - 4);
    Reader crc(all.substr(body.size()));
    // Comes before the version, so that a damaged version byte is reported as malformed and not as
    // foreign.
    if (crc.number(4) != snapshot_format::crc32(body)) return fail(malformed);

    Reader r(body.substr(kMagic.size()));
    if (r.byte() != kVersion) return fail(foreign);
    const std::string code = r.text(1);
    const std::uint64_t fingerprint = r.number(8);
    // Must precede the comparison: failed reads give an empty code and 0, which would pass for
    // another language or story.
    if (r.failed()) return fail(malformed);
    if (code != language || fingerprint != story_fingerprint(story)) return fail(foreign);

    Snapshot s;
    const std::uint8_t scene = r.byte();
    // From here on the reads mirror encode_snapshot line by line. Values are only collected; none
    // is judged until the length has proved right.
    for (const TextFieldRule& rule : kTextFields) s.state.*rule.field = r.text(2);
    for (auto counter : kCounters)
        s.state.*counter = float_of(static_cast<std::uint32_t>(r.number(4)));
    const console::Colour colour = colour_of(r.byte());
    console::Frame frame;
    frame.cursor_row = r.byte();
    frame.cursor_column = r.byte();
    const std::uint8_t flags = r.byte();
    for (console::Row& row : frame.cells) {
        for (console::Cell& cell : row) {
            cell.ch = r.byte();
            cell.colour = colour_of(r.byte());
        }
    }
    // Left-over bytes are refused too, even when the checksum matches.
    if (r.failed() || !r.at_end()) return fail(malformed);

    // Tested before the cast, which also rules out `end`. A step that is a function is refused
    // just below, since it has no scene record.
    if (scene >= kStepCount) return fail(out_of_range);
    s.scene = static_cast<SceneId>(scene);
    const Scene* at = story.scene(s.scene);
    if (!at) return fail(out_of_range);
    for (const TextFieldRule& rule : kTextFields)
        if (!valid_text(story, rule, s.state.*rule.field)) return fail(out_of_range);
    for (auto counter : kCounters)
        if (!valid_count(s.state.*counter)) return fail(out_of_range);
    if (!shows_prompt(*at, s.state)) return fail(out_of_range);
    const bool wrap_pending = (flags & kWrapPending) != 0;
    if (flags & ~(kCursorVisible | kWrapPending)) return fail(out_of_range);
    if (frame.cursor_row < 1 || frame.cursor_row > console::kRows || frame.cursor_column < 1 ||
        frame.cursor_column > console::kColumns)
        return fail(out_of_range);
    // A pending wrap leaves the cursor at the start of the last row.
    if (wrap_pending && (frame.cursor_row != console::kRows || frame.cursor_column != 1))
        return fail(out_of_range);
    frame.cursor_visible = (flags & kCursorVisible) != 0;
    // The frame holds raw bytes until now, so it reaches the screen only after the cursor and
    // flags have been checked.
    s.screen.restore(frame, colour, wrap_pending);
    // Success shows in the snapshot being present; the fault beside it means nothing then.
    return {std::move(s), malformed};
}

namespace snapshot_format {

namespace {
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}  // namespace

// Each three bytes become four letters of six bits. A single last byte 0x4D makes the group
// 0x4D0000, whose first two letters are T and Q, and "==" fills the rest.
std::string to_base64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 3; ++j)
            group = group << 8 | (j < n ? static_cast<std::uint8_t>(bytes[i + j]) : 0u);
        for (std::size_t j = 0; j < 4; ++j)
            out += j <= n ? kAlphabet[group >> (18 - 6 * j) & 0x3F] : '=';
    }
    return out;
}

// Strict: no spaces or line breaks, and '=' only in the last two places of the last group. Empty
// text gives empty bytes.
std::optional<std::string> from_base64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        std::uint32_t group = 0;
        std::size_t padding = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            if (c == '=' && last && j >= 2) {
                ++padding;
                group <<= 6;
                continue;
            }
            const std::size_t value = kAlphabet.find(c);
            // A letter after padding is refused, as in "AB=C"; a misplaced '=' is not in the
            // alphabet and fails here as well.
            if (value == std::string_view::npos || padding > 0) return std::nullopt;
            group = group << 6 | static_cast<std::uint32_t>(value);
        }
        // The bits under the padding are zero in the one encoding of these bytes.
        if ((padding == 1 && (group & 0xFF)) || (padding == 2 && (group & 0xFFFF)))
            return std::nullopt;
        // "TQ==" has two paddings, so only the top byte of its group, 0x4D, is written.
        for (std::size_t j = 0; j < 3 - padding; ++j)
            out += static_cast<char>(group >> (16 - 8 * j) & 0xFF);
    }
    return out;
}

// The common CRC-32, one bit at a time: "123456789" gives 0xCBF43926 and empty input gives 0.
std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        // Without the cast, a char above 0x7F could be sign-extended and disturb the upper 24
        // bits.
        crc ^= static_cast<std::uint8_t>(c);
        // 0u - (crc & 1u) is all ones or all zeros, so the constant is applied only when the bit
        // shifted out is 1.
        for (int k = 0; k < 8; ++k) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

}  // namespace snapshot_format

}  // namespace engine
