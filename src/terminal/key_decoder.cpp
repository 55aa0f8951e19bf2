#include "terminal/key_decoder.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string_view>

#include "console/pc_keyboard.hpp"
#include "terminal/sequences.hpp"

namespace terminal {
namespace {

namespace pc = console::pc_keyboard;

enum class Action : std::uint8_t { special, character, paste_begin, paste_end };

struct Sequence {
    std::string_view bytes;  // canonical form without the leading ESC, see canonical_form()
    Action action;
    std::uint8_t code;  // the extended code or the character
};

using namespace console::extended;
using namespace console::control;

// Every escape sequence the decoder knows. Modifier parameters are stripped before the lookup,
// so CSI 1;5A finds "[A" and CSI 3;2~ finds "[3~".
constexpr Sequence kSequences[] = {
    // Cursor keys, in normal (CSI) and application (SS3) cursor mode.
    {"[A", Action::special, kUp},
    {"[B", Action::special, kDown},
    {"[C", Action::special, kRight},
    {"[D", Action::special, kLeft},
    {"OA", Action::special, kUp},
    {"OB", Action::special, kDown},
    {"OC", Action::special, kRight},
    {"OD", Action::special, kLeft},
    // The editing block; xterm, VT220, rxvt and the Linux console each send Home and End their
    // own way.
    {"[H", Action::special, kHome},
    {"OH", Action::special, kHome},
    {"[1~", Action::special, kHome},
    {"[7~", Action::special, kHome},
    {"[F", Action::special, kEnd},
    {"OF", Action::special, kEnd},
    {"[4~", Action::special, kEnd},
    {"[8~", Action::special, kEnd},
    {"[2~", Action::special, kInsert},
    {"[3~", Action::special, kDelete},
    {"[5~", Action::special, kPageUp},
    {"[6~", Action::special, kPageDown},
    {"[Z", Action::special, kShiftTab},
    {"[E", Action::special, kKeypad5},
    {"OE", Action::special, kKeypad5},
    {"[G", Action::special, kKeypad5},
    // F1-F10 are 59-68 on the PC.
    {"OP", Action::special, kF1},
    {"OQ", Action::special, kF1 + 1},
    {"OR", Action::special, kF1 + 2},
    {"OS", Action::special, kF1 + 3},
    {"[11~", Action::special, kF1},
    {"[12~", Action::special, kF1 + 1},
    {"[13~", Action::special, kF1 + 2},
    {"[14~", Action::special, kF1 + 3},
    {"[15~", Action::special, kF1 + 4},
    {"[17~", Action::special, kF1 + 5},
    {"[18~", Action::special, kF1 + 6},
    {"[19~", Action::special, kF1 + 7},
    {"[20~", Action::special, kF1 + 8},
    {"[21~", Action::special, kF1 + 9},
    {"[23~", Action::special, kF11},
    {"[24~", Action::special, kF12},
    {"[P", Action::special, kF1},  // xterm's F1-F4 with a modifier: CSI 1;2P and so on
    {"[Q", Action::special, kF1 + 1},
    {"[R", Action::special, kF1 + 2},
    {"[S", Action::special, kF1 + 3},
    {"[[A", Action::special, kF1},  // the Linux console's F1-F5
    {"[[B", Action::special, kF1 + 1},
    {"[[C", Action::special, kF1 + 2},
    {"[[D", Action::special, kF1 + 3},
    {"[[E", Action::special, kF1 + 4},
    // The number pad in application keypad mode types what its keys say.
    {"Op", Action::character, '0'},
    {"Oq", Action::character, '1'},
    {"Or", Action::character, '2'},
    {"Os", Action::character, '3'},
    {"Ot", Action::character, '4'},
    {"Ou", Action::character, '5'},
    {"Ov", Action::character, '6'},
    {"Ow", Action::character, '7'},
    {"Ox", Action::character, '8'},
    {"Oy", Action::character, '9'},
    {"Oj", Action::character, '*'},
    {"Ok", Action::character, '+'},
    {"Ol", Action::character, ','},
    {"Om", Action::character, '-'},
    {"On", Action::character, '.'},
    {"Oo", Action::character, '/'},
    {"OX", Action::character, '='},
    {"OM", Action::character, kEnter},
    // Bracketed paste.
    {"[200~", Action::paste_begin, 0},
    {"[201~", Action::paste_end, 0},
};

constexpr std::uint8_t kBel = 7;  // ends an OSC, as xterm's control sequences allow

constexpr auto character = InputEvent::character;
constexpr auto special = InputEvent::special;

// The sequence in `held` (ESC, introducer, parameter and intermediate bytes) ended by
// `final_byte`, with modifiers stripped: only the introducer, the first parameter and the final
// byte are kept, and a first parameter of 1 is dropped before a letter, where it is the
// default. Private markers (< = > ?) and intermediate bytes match nothing: no key has them.
std::optional<std::string> canonical_form(std::string_view held, std::uint8_t final_byte) {
    std::string_view body = held.substr(1);
    const std::size_t intro = body.starts_with("[[") ? 2 : 1;
    std::string_view params = body.substr(intro);
    for (char c : params)
        if (!((c >= '0' && c <= '9') || c == ';' || c == ':')) return std::nullopt;
    std::string_view first = params.substr(0, params.find_first_of(";:"));
    const bool letter =
        (final_byte >= 'A' && final_byte <= 'Z') || (final_byte >= 'a' && final_byte <= 'z');
    if (letter && first == "1") first = {};
    if (body.front() == 'O') first = {};  // SS3 parameters are only ever modifiers
    std::string form(body.substr(0, intro));
    form += first;
    form.push_back(static_cast<char>(final_byte));
    return form;
}

const Sequence* find_sequence(std::string_view form) {
    for (const Sequence& s : kSequences)
        if (s.bytes == form) return &s;
    return nullptr;
}

// The kitty keyboard protocol's key report, CSI code[:shifted[:base]] ; modifiers[:event] ;
// text u, with every field but the code optional.
struct KittyKey {
    std::uint32_t code = 0;
    std::uint32_t shifted = 0;
    std::uint32_t modifiers = 0;  // the bits: the field's value less 1
    std::uint32_t event = 1;      // 1 press, 2 repeat, 3 release
    std::array<char32_t, 8> text{};
    std::size_t text_size = 0;
};

// The fields of CSI parameters as numbers: fields split by ';', sub-fields by ':'; an empty
// or missing one is 0.
class Params {
  public:
    static constexpr std::uint32_t kTooLarge = 0x110000;  // beyond every code point

    explicit Params(std::string_view params) : params_(params) {}

    std::uint32_t at(std::size_t field, std::size_t sub) const {
        std::string_view f = nth(params_, ';', field);
        return number(nth(f, ':', sub));
    }
    std::size_t subfields(std::size_t field) const {
        std::string_view f = nth(params_, ';', field);
        return f.empty() ? 0 : static_cast<std::size_t>(std::count(f.begin(), f.end(), ':')) + 1;
    }

  private:
    static std::string_view nth(std::string_view s, char sep, std::size_t n) {
        for (; n > 0; --n) {
            const auto at = s.find(sep);
            if (at == std::string_view::npos) return {};
            s.remove_prefix(at + 1);
        }
        return s.substr(0, s.find(sep));
    }
    // Saturates at kTooLarge, so that no input overflows.
    static std::uint32_t number(std::string_view digits) {
        std::uint32_t n = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') break;
            n = std::min<std::uint32_t>(n * 10 + static_cast<std::uint32_t>(c - '0'), kTooLarge);
        }
        return n;
    }
    std::string_view params_;
};

KittyKey parse_kitty(std::string_view params) {
    const Params p(params);
    KittyKey key;
    key.code = p.at(0, 0);
    key.shifted = p.at(0, 1);
    const std::uint32_t modifiers = p.at(1, 0);
    key.modifiers = modifiers > 0 ? modifiers - 1 : 0;
    if (p.subfields(1) > 1 && p.at(1, 1) != 0) key.event = p.at(1, 1);
    for (std::size_t i = 0; i < p.subfields(2) && key.text_size < key.text.size(); ++i)
        key.text[key.text_size++] = p.at(2, i);
    return key;
}

// The kitty protocol's numbers for keys that are not characters (its functional key table),
// those the game tells apart.
namespace kitty {
constexpr std::uint32_t kEscapeKey = 27, kEnterKey = 13, kTabKey = 9, kBackspaceKey = 127;
constexpr std::uint32_t kCapsLock = 57358, kScrollLock = 57359, kNumLock = 57360, kPause = 57362,
                        kF13 = 57376, kF35 = 57398, kKeypad0 = 57399, kKeypadEnter = 57414,
                        kKeypadBegin = 57427, kLeftShift = 57441, kIsoLevel5Shift = 57454,
                        kPrivateUseFirst = 57344, kPrivateUseLast = 63743;
constexpr std::uint32_t kShift = 1, kAlt = 2, kCtrl = 4, kCapsLockOn = 64;
}  // namespace kitty

// Keypad keys from KP_DECIMAL (57409) to KP_DELETE (57426), in the table's order: what each
// types, or its extended code where it types nothing (Num Lock off).
constexpr std::array<InputEvent, 18> kKeypad = {
    InputEvent::character('.'),   InputEvent::character('/'),     InputEvent::character('*'),
    InputEvent::character('-'),   InputEvent::character('+'),     InputEvent::character(kEnter),
    InputEvent::character('='),   InputEvent::character(','),     InputEvent::special(kLeft),
    InputEvent::special(kRight),  InputEvent::special(kUp),       InputEvent::special(kDown),
    InputEvent::special(kPageUp), InputEvent::special(kPageDown), InputEvent::special(kHome),
    InputEvent::special(kEnd),    InputEvent::special(kInsert),   InputEvent::special(kDelete),
};

// One key report as the key events the PC gives for the same key: the protocol names the key
// and its modifiers, so nothing here is guessed from bytes. A modifier pressed alone is a press
// without key event, a release is nothing, and a repeat types again, as a held key does on the
// PC.
void kitty_key(const KittyKey& key, std::vector<InputEvent>& out) {
    using namespace kitty;
    // Numbers beyond the protocol's are no key a terminal reports.
    if (key.event == 3 || key.code >= Params::kTooLarge || key.modifiers > 0xFF) return;
    const pc::Modifiers held{(key.modifiers & kShift) != 0, (key.modifiers & kCtrl) != 0,
                             (key.modifiers & kAlt) != 0};
    if (held.ctrl && (key.code == kPause || key.code == kScrollLock))
        return out.push_back(InputEvent::break_key());  // Ctrl-Break, and the 83-key board's
    if ((key.code >= kLeftShift && key.code <= kIsoLevel5Shift) || key.code == kCapsLock ||
        key.code == kScrollLock || key.code == kNumLock)
        return out.push_back(InputEvent::press());
    switch (key.code) {
        case kEnterKey:
            return out.push_back(pc::edit_key(pc::EditKey::enter, held));
        case kKeypadEnter:
            return out.push_back(pc::edit_key(pc::EditKey::keypad_enter, held));
        case kBackspaceKey:
            return out.push_back(pc::edit_key(pc::EditKey::backspace, held));
        case kEscapeKey:
            return out.push_back(pc::edit_key(pc::EditKey::escape, held));
        case kTabKey:
            return out.push_back(pc::edit_key(pc::EditKey::tab, held));
        case kKeypadBegin:
            return out.push_back(InputEvent::special(kKeypad5));
        default:
            break;
    }
    if (key.code >= kKeypad0 && key.code < kKeypad0 + 10)
        return out.push_back(
            InputEvent::character(static_cast<std::uint8_t>('0' + key.code - kKeypad0)));
    if (key.code >= kKeypad0 + 10 && key.code < kKeypad0 + 10 + kKeypad.size())
        return out.push_back(kKeypad[key.code - kKeypad0 - 10]);
    if (key.code >= kF13 && key.code <= kF35) return out.push_back(InputEvent::special(0));
    // Everything else of the private use area (Print Screen, Menu, media keys) goes down
    // without a key event, as on the PC.
    if (key.code >= kPrivateUseFirst && key.code <= kPrivateUseLast)
        return out.push_back(InputEvent::press());
    if (held.ctrl || held.alt) return out.push_back(pc::combination(key.code, held));
    if (key.text_size > 0) {
        for (std::size_t i = 0; i < key.text_size; ++i)
            out.push_back(InputEvent::of(pc::typed(key.text[i])));
        return;
    }
    // No text reported: the key's own character, shifted as Shift and Caps Lock say.
    char32_t c = held.shift && key.shifted != 0 ? key.shifted : key.code;
    const bool upper = held.shift != ((key.modifiers & kCapsLockOn) != 0);
    if (key.shifted == 0 && upper && c >= 'a' && c <= 'z') c = c - 'a' + 'A';
    if (c >= 0x20) out.push_back(InputEvent::of(pc::typed(c)));
}

}  // namespace

void KeyDecoder::feed(std::uint8_t byte, std::vector<InputEvent>& out) {
    switch (state_) {
        case State::ground:
            return ground(byte, out);
        case State::escape:
            return escape(byte, out);
        case State::csi:
        case State::ss3:
        case State::reply:
            return sequence(byte, out);
        case State::mouse:
            return mouse(byte, out);
        case State::utf8:
            return utf8(byte, out);
        case State::control_string:
            return control_string(byte, out);
        case State::string_escape:
            return string_escape(byte, out);
    }
}

bool KeyDecoder::pending() const {
    // A paste arrives in one burst and is closed by its end marker; a pause inside it must not
    // turn half a marker into typed keys, so nothing in a paste waits for the timeout.
    // A reply is never a key, so what is held of one waits for its rest however long it takes.
    return state_ != State::ground && state_ != State::reply && !in_paste_;
}

bool KeyDecoder::awaiting_answer() const {
    // An answer is on its way (a query is open, or the device attributes' answer is still due
    // behind the keyboard flags'): an ESC or ESC [ now may be its start, cut by a slow link.
    return answer_due_ && !in_paste_ && !held_.empty() && kCsi.starts_with(held_);
}

void KeyDecoder::input_was_silent() {
    if (awaiting_answer() && silent_after_ == 0) silent_after_ = held_.size();
}

// ESC [ or ESC O with nothing after them: Alt+[ and Alt+O; with silence between the two,
// Esc and [.
void KeyDecoder::settle_introducer(std::vector<InputEvent>& out) {
    if (silent_after_ == 1) {
        out.push_back(character(kEsc));
        out.push_back(character('['));
    } else if (!overflow_) {
        out.push_back(special(pc::alt_code(held_[1])));
    }
}

std::chrono::milliseconds KeyDecoder::patience() const {
    return awaiting_answer() ? kAnswerTimeout : kTimeout;
}

void KeyDecoder::timeout(std::vector<InputEvent>& out) {
    if (in_paste_) return;
    // No answer came in all that time: the ESC was the Esc key, and the answer is given up.
    if (awaiting_answer()) answer_due_ = false;
    switch (state_) {
        case State::ground:
            return;
        case State::escape:
            out.push_back(character(kEsc));
            break;
        case State::csi:
        case State::ss3:
            // Followed by silence, not a sequence.
            if (held_.size() == 2) settle_introducer(out);
            break;
        case State::reply:
            // A slow link cut the terminal's answer: the rest is on its way.
            return;
        case State::mouse:
            break;
        case State::utf8:
            out.push_back(alt_ ? special(0) : character('?'));
            break;
        case State::control_string:
        case State::string_escape:
            // ESC ] and silence, say, was Alt+]; a string cut short is dropped.
            if (!string_begun_ && state_ == State::control_string)
                out.push_back(special(pc::alt_code(held_[1])));
            break;
    }
    reset();
}

void KeyDecoder::end_paste() {
    in_paste_ = false;
    reset();
}

void KeyDecoder::reset() {
    state_ = State::ground;
    held_.clear();
    alt_ = false;
    overflow_ = false;
    mouse_left_ = 0;
    string_begun_ = false;
    silent_after_ = 0;
    utf8_.reset();
}

void KeyDecoder::ground(std::uint8_t byte, std::vector<InputEvent>& out) {
    if (byte == kEsc) {
        state_ = State::escape;
        held_.assign(1, static_cast<char>(kEsc));
        return;
    }
    if (byte >= 0x80) return start_utf8(byte, false, out);
    if (in_paste_) {
        if (const auto key = pasted_.key(byte)) out.push_back(InputEvent::of(*key));
        return;
    }
    // DEL is what a terminal's Backspace sends; a control byte is Ctrl with a key (Ctrl-\ the
    // break).
    if (byte == kDel) return out.push_back(pc::edit_key(pc::EditKey::backspace, {}));
    if (byte < 0x20) return out.push_back(pc::control_character(byte));
    out.push_back(character(byte));
}

void KeyDecoder::escape(std::uint8_t byte, std::vector<InputEvent>& out) {
    if (silent_after_ == 1 && byte != '[') {
        // Held for an answer, and silence came after it: no answer goes on so. It was Esc.
        reset();
        out.push_back(character(kEsc));
        return ground(byte, out);
    }
    if (byte == '[' || byte == 'O') {
        state_ = byte == '[' ? State::csi : State::ss3;
        held_.push_back(static_cast<char>(byte));
        return;
    }
    // The introducers of the control strings (ECMA-48 8.3.89 OSC, 8.3.27 DCS, 8.3.2 APC,
    // 8.3.94 PM, 8.3.128 SOS): no key sends one with more after it.
    if (byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X') {
        state_ = State::control_string;
        held_.push_back(static_cast<char>(byte));
        return;
    }
    if (byte == kEsc) {
        // The first ESC was the Esc key; the second may start a sequence. In a paste the first
        // is simply dropped.
        if (!in_paste_) out.push_back(character(kEsc));
        return;
    }
    reset();
    if (!in_paste_ && (byte == '\r' || byte == kBackspace || byte == kDel)) {
        // Esc, then Enter or Backspace typed within the timeout, rather than Alt with them: a
        // key that ends or edits the line must never vanish into an Alt combination.
        out.push_back(character(kEsc));
        return ground(byte, out);
    }
    if (in_paste_) {
        // ESC and a character are a two-byte escape sequence, dropped whole; before anything
        // else the ESC alone is dropped and the byte decoded as pasted text.
        if (byte < 0x20 || byte > 0x7E) ground(byte, out);
        return;
    }
    if (byte >= 0x80) return start_utf8(byte, true, out);
    if (byte == '\t') return out.push_back(pc::edit_key(pc::EditKey::tab, {.alt = true}));
    // Alt with a control byte (Alt does not disarm the break).
    if (byte < 0x20) return out.push_back(pc::control_character(byte, true));
    out.push_back(special(pc::alt_code(byte)));
}

// CSI and SS3 follow one grammar: parameter bytes 0x30-0x3F, intermediate bytes 0x20-0x2F and a
// final byte 0x40-0x7E. Any other byte (a control, DEL, ESC or a byte of UTF-8) cannot belong to
// a sequence typed by a terminal: it abandons the sequence, which is dropped, and is then decoded
// on its own, so a Ctrl-\ or an Enter is never lost inside garbage.
void KeyDecoder::sequence(std::uint8_t byte, std::vector<InputEvent>& out) {
    if (byte < 0x20 || byte > 0x7E) {
        abandon_sequence(out);
        return feed(byte, out);
    }
    if (state_ == State::csi && held_.size() == 2) {
        if (byte == '?') {  // a private marker: no key has one, only the terminal's answers
            state_ = State::reply;
            held_.push_back(static_cast<char>(byte));
            silent_after_ = 0;
            return;
        }
        if (silent_after_ > 0) {
            // Held for an answer, with silence after it: it was typed, Esc and [ or Alt+[.
            settle_introducer(out);
            reset();
            return feed(byte, out);
        }
        if (byte == '[') {  // the Linux console's ESC [ [ letter
            held_.push_back(static_cast<char>(byte));
            return;
        }
        if (byte == 'M' && !in_paste_) {  // an old-style mouse report: CSI M, three raw bytes
            state_ = State::mouse;
            mouse_left_ = 3;
            held_.clear();
            return;
        }
    }
    if (byte >= 0x40) return finish_sequence(byte, out);
    if (held_.size() < kMaxHeld)
        held_.push_back(static_cast<char>(byte));
    else
        overflow_ = true;
}

void KeyDecoder::abandon_sequence(std::vector<InputEvent>& out) {
    // Nothing came after ESC [ or ESC O: those were Alt+[ and Alt+O, as after a pause.
    if (held_.size() == 2 && !in_paste_) settle_introducer(out);
    reset();
}

bool KeyDecoder::take_reply(std::uint8_t final_byte) {
    if (held_.size() < 3 || held_[1] != '[' || held_[2] != '?') return false;
    if (final_byte == 'u') replies_.keyboard_flags = answer_due_ = true;
    if (final_byte == 'c') {
        replies_.device_attributes = true;
        answer_due_ = false;
    }
    return true;
}

void KeyDecoder::finish_sequence(std::uint8_t final_byte, std::vector<InputEvent>& out) {
    const bool overflow = overflow_;
    const bool reply = !overflow && take_reply(final_byte);
    const auto form = canonical_form(held_, final_byte);
    // A key's parameters: its code (and alternates), modifiers (and event type), text.
    const std::string params = form && held_[1] == '[' ? held_.substr(2) : std::string();
    reset();
    if (overflow || reply || !form) return;
    const KittyKey kitty = parse_kitty(params);
    if (final_byte == 'u' && form->size() > 1 && (*form)[0] == '[' && (*form)[1] != '[') {
        if (!in_paste_) kitty_key(kitty, out);
        return;
    }
    if (kitty.event == 3) return;  // the release of a key that the table names
    const Sequence* s = find_sequence(*form);
    if (!s) {
        // A VT-style key the table does not name (F13 and up, say) is still a key: it ends a
        // key wait like any other. Anything else unknown (focus reports, terminal replies)
        // is dropped.
        const bool vt_key = final_byte == '~' && form->size() >= 3 && form->size() <= 4 &&
                            (*form)[0] == '[' && (*form)[1] >= '0' && (*form)[1] <= '9';
        if (vt_key && !in_paste_) out.push_back(special(0));
        return;
    }
    switch (s->action) {
        case Action::special:
            if (!in_paste_) out.push_back(special(s->code));
            break;
        case Action::character:
            if (!in_paste_) out.push_back(character(s->code));
            break;
        case Action::paste_begin:
            if (!in_paste_) pasted_ = {};
            in_paste_ = true;
            break;
        case Action::paste_end:
            in_paste_ = false;
            break;
    }
}

void KeyDecoder::mouse(std::uint8_t byte, std::vector<InputEvent>& out) {
    // The report's bytes are all 32 or above; a control byte means it was cut short.
    if (byte < 0x20) {
        reset();
        return feed(byte, out);
    }
    if (--mouse_left_ == 0) reset();
}

// A control string's content is never stored, so however long it runs it holds nothing. It ends
// with ST (ESC \, ECMA-48 8.3.143), and an OSC with BEL too; ESC with anything else ends it
// unfinished and begins a new sequence, as in xterm. Any other control (Enter, the break key,
// Ctrl-C, DEL) cannot belong to a terminal's string: it abandons the string and is decoded on its
// own, so that a string left open never swallows the keys typed after it.
void KeyDecoder::control_string(std::uint8_t byte, std::vector<InputEvent>& out) {
    if (byte == kEsc) {
        state_ = State::string_escape;
        return;
    }
    if (byte == kBel && held_[1] == ']') return reset();
    if (byte < 0x20 || byte == kDel) {
        reset();
        return feed(byte, out);
    }
    string_begun_ = true;  // printable text and UTF-8 alike (a window title)
}

void KeyDecoder::string_escape(std::uint8_t byte, std::vector<InputEvent>& out) {
    reset();
    if (byte == '\\') return;
    state_ = State::escape;
    held_.assign(1, static_cast<char>(kEsc));
    feed(byte, out);
}

// UTF-8: one "?" for every bad character (an overlong form, a surrogate, a value past U+10FFFF,
// a stray continuation byte or a character cut short), and the byte that cut it short is
// decoded afresh.
void KeyDecoder::start_utf8(std::uint8_t lead, bool alt, std::vector<InputEvent>& out) {
    state_ = State::utf8;
    alt_ = alt;
    utf8(lead, out);
}

void KeyDecoder::utf8(std::uint8_t byte, std::vector<InputEvent>& out) {
    using Status = console::Utf8Decoder::Status;
    const auto result = utf8_.feed(byte);
    if (result.status == Status::incomplete) return;
    const bool alt = alt_;
    reset();
    if (result.status != Status::complete) {
        out.push_back(alt ? special(0) : character('?'));
        if (result.status == Status::invalid_before) feed(byte, out);
        return;
    }
    if (alt) return out.push_back(special(0));  // Alt with a letter the PC has no code for
    if (in_paste_) {
        if (const auto key = pasted_.key(result.ch)) out.push_back(InputEvent::of(*key));
        return;
    }
    out.push_back(InputEvent::of(pc::typed(result.ch)));
}

}  // namespace terminal
