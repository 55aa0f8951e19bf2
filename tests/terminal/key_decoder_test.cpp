#include "terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/cp437.hpp"

namespace terminal {

struct KeyDecoderInspector {
    static std::size_t held(const KeyDecoder& d) { return d.held_.size(); }
    static constexpr std::size_t kMaxHeld = KeyDecoder::kMaxHeld;
};

}  // namespace terminal

namespace console {

void PrintTo(const InputEvent& e, std::ostream* os) {
    if (e.kind == InputEvent::Kind::break_key)
        *os << "break";
    else if (e.kind == InputEvent::Kind::press)
        *os << "press";
    else if (e.key.has_character())
        *os << "char " << int{e.key.code};
    else
        *os << "special " << int{e.key.extended};
}

}  // namespace console

namespace {

using console::InputEvent;
using console::KeyEvent;
using terminal::KeyDecoder;
using terminal::KeyDecoderInspector;
using Events = std::vector<InputEvent>;

static_assert(KeyDecoder::kTimeout > std::chrono::milliseconds{0} &&
              KeyDecoder::kTimeout <= std::chrono::milliseconds{50});

InputEvent ch(std::uint8_t c) {
    return {InputEvent::Kind::key, KeyEvent::character(c)};
}
InputEvent sp(std::uint8_t ext) {
    return {InputEvent::Kind::key, KeyEvent::special(ext)};
}
InputEvent brk() {
    return {InputEvent::Kind::break_key, {}};
}

// Every byte as the character of the same code.
Events chars(std::string_view bytes) {
    Events out;
    for (char b : bytes) out.push_back(ch(static_cast<std::uint8_t>(b)));
    return out;
}

void feed(KeyDecoder& d, std::string_view bytes, Events& out) {
    for (char b : bytes) d.feed(static_cast<std::uint8_t>(b), out);
}

// Feeds the chunks with a pause between each two and after the last, as the terminal's reader
// does when the terminal falls silent. timeout() is called whether or not pending() says so: a
// timeout with nothing pending must change nothing.
Events decode(std::vector<std::string_view> chunks) {
    KeyDecoder d;
    Events out;
    for (std::string_view chunk : chunks) {
        feed(d, chunk, out);
        d.timeout(out);
    }
    return out;
}

Events decode(std::string_view bytes) {
    return decode(std::vector{bytes});
}

// A paste's start marker is taken whole: a pause inside it is a pause inside a sequence.
Events decode_with_pause_after_every_byte(std::string_view bytes) {
    constexpr std::string_view paste_start = "\033[200~";
    std::vector<std::string_view> chunks;
    std::size_t i = 0;
    if (bytes.starts_with(paste_start)) {
        chunks.push_back(paste_start);
        i = paste_start.size();
    }
    for (; i < bytes.size(); ++i) chunks.push_back(bytes.substr(i, 1));
    return decode(chunks);
}

using namespace std::string_literals;
namespace ext = console::extended;

// What a pause after every byte does to a row.
enum class Pauses {
    no_effect,  // every byte is a key of its own, or it is inside a paste
    split,      // an escape sequence: every byte becomes the key it is alone (ESC the Esc key)
    other,      // see PausesThatMatter
};

struct Case {
    const char* name;
    std::string bytes;
    Events events;
    Pauses pauses;
};

const std::vector<Case>& cases() {
    using P = Pauses;
    static const std::vector<Case> table = {
        // Single bytes.
        {"printable ASCII", " Az~09[O", chars(" Az~09[O"), P::no_effect},
        {"Enter is CR", "\r", {ch(13)}, P::no_effect},
        {"Ctrl-J is LF", "\n", {ch(10)}, P::no_effect},
        {"Tab", "\t", {ch(9)}, P::no_effect},
        {"DEL is Backspace", "\x7f", {ch(8)}, P::no_effect},
        {"Ctrl-H is Backspace", "\b", {ch(8)}, P::no_effect},
        {"Ctrl-C and Ctrl-Z are characters", "\x03\x1a", {ch(3), ch(26)}, P::no_effect},
        {"other control codes", "\x01\x1d\x1e\x1f", chars("\x01\x1d\x1e\x1f"), P::no_effect},
        {"Ctrl-\\ is the break key", "\x1c", {brk()}, P::no_effect},
        {"Ctrl-@ is the PC's Ctrl-2", "\0"s, {sp(3)}, P::no_effect},
        {"Esc alone", "\033", {ch(27)}, P::no_effect},
        {"Esc Esc", "\033\033", {ch(27), ch(27)}, P::no_effect},

        // UTF-8 to code page 437.
        {"Finnish letters",
         "äöÄÖåÅ",
         {ch(132), ch(148), ch(142), ch(153), ch(134), ch(143)},
         P::other},
        {"pound and e acute", "£é", {ch(156), ch(130)}, P::other},
        {"box drawing and Greek", "╬ßΩ", {ch(206), ch(225), ch(234)}, P::other},
        {"glyphs of control codes", "☺⌂", {ch(1), ch(127)}, P::other},
        {"glyphs that would edit the line", "◘♪←", {ch('?'), ch('?'), ch('?')}, P::other},
        {"no-break space", "\u00a0", {ch(255)}, P::other},
        {"characters the code page lacks", "€😀\u0080", {ch('?'), ch('?'), ch('?')}, P::other},

        // Cursor keys, with and without modifiers.
        {"CSI arrows",
         "\033[A\033[B\033[C\033[D",
         {sp(ext::kUp), sp(ext::kDown), sp(ext::kRight), sp(ext::kLeft)},
         P::split},
        {"SS3 arrows",
         "\033OA\033OB\033OC\033OD",
         {sp(ext::kUp), sp(ext::kDown), sp(ext::kRight), sp(ext::kLeft)},
         P::split},
        {"modified arrows",
         "\033[1;5A\033[1;2B\033[1;3C\033[1;8D",
         {sp(ext::kUp), sp(ext::kDown), sp(ext::kRight), sp(ext::kLeft)},
         P::split},
        {"Esc then Up", "\033\033[A", {ch(27), sp(ext::kUp)}, P::split},
        {"keys between characters", "a\033[Db", {ch('a'), sp(ext::kLeft), ch('b')}, P::split},

        // The editing block.
        {"Home", "\033[H\033[1~\033[7~\033OH\033[1;5H", Events(5, sp(ext::kHome)), P::split},
        {"End", "\033[F\033[4~\033[8~\033OF\033[4;2~", Events(5, sp(ext::kEnd)), P::split},
        {"Insert Delete PageUp PageDown",
         "\033[2~\033[3~\033[3;5~\033[5~\033[6~",
         {sp(ext::kInsert), sp(ext::kDelete), sp(ext::kDelete), sp(ext::kPageUp),
          sp(ext::kPageDown)},
         P::split},
        {"Shift-Tab", "\033[Z", {sp(15)}, P::split},

        // Function keys.
        {"SS3 F1-F4", "\033OP\033OQ\033OR\033OS", {sp(59), sp(60), sp(61), sp(62)}, P::split},
        {"CSI F1-F5",
         "\033[11~\033[12~\033[13~\033[14~\033[15~",
         {sp(59), sp(60), sp(61), sp(62), sp(63)},
         P::split},
        {"CSI F6-F10",
         "\033[17~\033[18~\033[19~\033[20~\033[21~",
         {sp(64), sp(65), sp(66), sp(67), sp(68)},
         P::split},
        {"Linux console F1-F5",
         "\033[[A\033[[B\033[[C\033[[D\033[[E",
         {sp(59), sp(60), sp(61), sp(62), sp(63)},
         P::split},
        {"modified function keys",
         "\033O1;2P\033[15;5~\033[21;2~\033O2Q\033[1;5R\033[1;2S",
         {sp(59), sp(63), sp(68), sp(60), sp(61), sp(62)},
         P::split},
        {"F11 and F12", "\033[23~\033[24~\033[24;2~", {sp(133), sp(134), sp(134)}, P::split},
        {"number pad 5 without Num Lock", "\033[E\033OE\033[G", {sp(76), sp(76), sp(76)}, P::split},

        // The number pad in application mode.
        {"number pad", "\033Op\033Ot\033Oy\033Ok\033On\033OM", chars("049+.\r"), P::split},

        // Alt combinations.
        {"Alt top row", "\033q\033o\033p", {sp(16), sp(24), sp(25)}, P::split},
        {"Alt home row", "\033a\033l", {sp(30), sp(38)}, P::split},
        {"Alt bottom row", "\033z\033m", {sp(44), sp(50)}, P::split},
        {"Alt upper case", "\033Q\033A\033Z\033M", {sp(16), sp(30), sp(44), sp(50)}, P::split},
        {"Alt digits", "\0331\0339\0330", {sp(120), sp(128), sp(129)}, P::split},
        {"Alt minus and equals", "\033-\033=", {sp(130), sp(131)}, P::split},
        {"Alt other characters", "\033,\033 \033~", {sp(0), sp(0), sp(0)}, P::split},
        // Esc and then a key that ends or edits the line, within the timeout, are those two
        // keys, not one Alt combination that would lose the Enter or the Backspace.
        {"Esc then Backspace", "\033\x7f\033\b", {ch(27), ch(8), ch(27), ch(8)}, P::no_effect},
        {"Esc then Enter", "\033\r", {ch(27), ch(13)}, P::no_effect},
        {"Alt with Tab, and with a control code", "\033\t\033\x03", {sp(165), sp(0)}, P::other},
        {"Alt with a letter beyond ASCII", "\033ä", {sp(0)}, P::other},
        {"Alt does not disarm the break key", "\033\x1c", {brk()}, P::other},

        // Bracketed paste.
        {"paste", "\033[200~Hei, maailma!\033[201~", chars("Hei, maailma!"), P::no_effect},
        // Every line end of a paste is Enter: CR, LF and CR LF alike.
        {"paste keeps Tab and line ends", "\033[200~a\tb\r\nc\nd\re\033[201~",
         chars("a\tb\rc\rd\re"), P::no_effect},
        {"paste decodes UTF-8",
         "\033[200~ä€\303A\033[201~",
         {ch(132), ch('?'), ch('?'), ch('A')},
         P::no_effect},
        {"paste drops control bytes",
         "\033[200~a\x7f\b\x1c\x03\033\0b\033[201~"s,
         {ch('a'), ch('b')},
         P::no_effect},
        {"paste drops escape sequences",
         "\033[200~\033[31mr\033[A\033OPs\0337t\033\033[Bu\033[201~", chars("rstu"), P::no_effect},
        {"paste ignores a nested start", "\033[200~a\033[200~b\033[201~c", chars("abc"),
         P::no_effect},
        {"keys work again after a paste",
         "\033[200~a\033[201~\x7f\x1c",
         {ch('a'), ch(8), brk()},
         P::no_effect},

        // Control strings, answers to what a program before the game asked: never typed.
        {"OSC colour report ended by ST", "\033]11;rgb:0000/0000/0000\033\\", {}, P::split},
        {"OSC colour report ended by BEL", "\033]11;rgb:0000/0000/0000\a", {}, P::split},
        {"DCS settings report", "\033P1$r0;1m\033\\", {}, P::split},
        {"APC graphics reply", "\033_Gi=31;OK\033\\", {}, P::split},
        {"PM", "\033^private message\033\\", {}, P::split},
        {"SOS", "\033Xa string\033\\", {}, P::split},
        {"keys around a string", "a\033]10;rgb:ffff/ffff/ffff\ab", chars("ab"), P::split},
        {"a title with UTF-8 in it", "\033]l L\xc3\xa4m\xc3\xa4ise\033\\x", chars("x"), P::other},
        {"a string in a paste", "\033[200~a\033]52;c;ZWNobyBod2QK\ab\033P+q544e\033\\c\033[201~",
         chars("abc"), P::no_effect},
    };
    return table;
}

TEST(KeyDecoder, DecodesTable) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode(c.bytes), c.events);
    }
}

TEST(KeyDecoder, PausesBetweenWholeKeysChangeNothing) {
    for (const Case& c : cases()) {
        if (c.pauses != Pauses::no_effect) continue;
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode_with_pause_after_every_byte(c.bytes), c.events);
    }
}

TEST(KeyDecoder, PausesInsideAnEscapeSequenceSplitIt) {
    for (const Case& c : cases()) {
        if (c.pauses != Pauses::split) continue;
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode_with_pause_after_every_byte(c.bytes), chars(c.bytes));
    }
}

TEST(KeyDecoder, PausesThatMatter) {
    struct Paused {
        const char* name;
        std::vector<std::string_view> chunks;
        Events events;
    };
    const Paused table[] = {
        {"Esc, then [A typed", {"\033", "[A"}, {ch(27), ch('['), ch('A')}},
        {"Alt+[ is ESC [ and silence", {"\033[", "A"}, {sp(0), ch('A')}},
        {"Alt+O is ESC O and silence", {"\033O", "A"}, {sp(24), ch('A')}},
        {"an unfinished sequence is dropped", {"\033[1;", "5A"}, chars("5A")},
        {"Linux prefix is dropped", {"\033[[", "A"}, chars("A")},
        {"a split letter gives two ?", {"\xc3", "\xa4"}, {ch('?'), ch('?')}},
        {"a split 4-byte character", {"\xf0\x9f\x98", "\x80"}, {ch('?'), ch('?')}},
        {"Alt Backspace split", {"\033", "\x7f"}, {ch(27), ch(8)}},
        {"Alt Enter split", {"\033", "\r"}, {ch(27), ch(13)}},
        {"Alt with the break key split", {"\033", "\x1c"}, {ch(27), brk()}},
        {"Alt with a split letter", {"\033\xc3", "\xa4"}, {sp(0), ch('?')}},
        {"a half mouse report is dropped", {"\033[M ", "!!"}, chars("!!")},
        // The introducer of a control string and silence is an Alt key.
        {"Alt+P is ESC P and silence", {"\033P", "x"}, {sp(25), ch('x')}},
        {"Alt+] is ESC ] and silence", {"\033]", "x"}, {sp(0), ch('x')}},
        {"a control string cut by a pause is dropped", {"\033]11;rgb:00", "x"}, chars("x")},
        {"and so is one cut at its ST", {"\033]11;rgb:00\033", "x"}, chars("x")},
    };
    for (const Paused& p : table) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(decode(p.chunks), p.events);
    }
}

// The kitty keyboard protocol's reports (CSI code ; modifiers[:event] ; text u, with every key
// reported so, modifiers alone included) give the key events that the same keys give in the
// legacy encoding.
TEST(KeyDecoder, DecodesKittyKeyReports) {
    struct Reported {
        const char* name;
        std::string bytes;
        Events events;
    };
    const InputEvent press = InputEvent::press();
    const Reported table[] = {
        {"text", "\033[97;;97u\033[97;2;65u\033[49;;49u", chars("aA1")},
        {"Finnish letters as text", "\033[228;;228u\033[246;2;214u", {ch(132), ch(153)}},
        {"text of several code points", "\033[0;;97:98u", chars("ab")},
        {"text that would edit the line", "\033[0;;9834u\033[0;;8592u", chars("??")},
        {"no text: the key, shifted", "\033[97u\033[97;2u\033[97;65u\033[97;66u\033[51;2:1u",
         chars("aAAa3")},
        {"a shifted alternate key", "\033[51:35;2u", chars("#")},
        {"Enter, and Alt+Enter a key without character",
         "\033[13u\033[13;2u\033[13;3u\033[57414u\033[57414;3u",
         {ch(13), ch(13), sp(28), ch(13), sp(166)}},
        {"Ctrl-Enter is the PC's line feed", "\033[13;5u", chars("\n")},
        {"Backspace, Alt+ and Ctrl+Backspace",
         "\033[127u\033[127;3u\033[127;5u",
         {ch(8), sp(14), ch(127)}},
        {"Esc and Alt-Esc", "\033[27u\033[27;3u", {ch(27), sp(1)}},
        {"Tab and Shift-Tab", "\033[9u\033[9;2u", {ch(9), sp(15)}},
        {"cursor and function keys keep their legacy forms",
         "\033[A\033[1;5D\033[P\033[15~\033[24;2~",
         {sp(ext::kUp), sp(ext::kLeft), sp(59), sp(63), sp(134)}},
        {"F13 and up", "\033[57376u\033[57398;5u", {sp(0), sp(0)}},
        {"Alt combinations", "\033[97;3u\033[49;3u\033[228;3u", {sp(30), sp(120), sp(0)}},
        {"Ctrl combinations",
         "\033[99;5u\033[104;5u\033[109;5u\033[91;5u\033[97;6u",
         {ch(3), ch(8), ch(13), ch(27), ch(1)}},
        {"Ctrl-2 is a key without character, Ctrl-Space a space",
         "\033[32;5u\033[50;5u",
         {ch(' '), sp(3)}},
        {"the break keys",
         "\033[92;5u\033[52;5u\033[57362;5u\033[57359;5u",
         {brk(), brk(), brk(), brk()}},
        {"modifiers and locks alone",
         "\033[57441;2u\033[57447;2u\033[57442;5u\033[57443;3u\033[57444;9u\033[57358u\033["
         "57360u",
         Events(7, press)},
        {"keys without key event", "\033[57362u\033[57361u\033[57428u", Events(3, press)},
        {"releases give nothing", "\033[97;1:3;97u\033[57441;2:3u\033[1;1:3A\033[3;1:3~", Events{}},
        {"a repeat types again", "\033[97;;97u\033[97;1:2;97u", chars("aa")},
        {"the number pad",
         "\033[57400u\033[57409u\033[57413u\033[57417u\033[57427u",
         {ch('1'), ch('.'), ch('+'), sp(ext::kLeft), sp(76)}},
        {"numbers that overflow", "\033[99999999999999999999u\033[97;99999999999u", Events{}},
        {"inside a paste only text counts", "\033[200~\033[97;;97ux\033[57441;2u\033[201~",
         chars("x")},
    };
    for (const Reported& r : table) {
        SCOPED_TRACE(r.name);
        Events expected = r.events;
        expected.push_back(ch('z'));  // and the next key is decoded as ever
        EXPECT_EQ(decode(r.bytes + "z"), expected);
    }
}

// The answers to the keyboard protocol query are noted, never typed, whenever they come.
TEST(KeyDecoder, NotesTheTerminalsRepliesWithoutTypingThem) {
    struct Replied {
        std::string bytes;
        terminal::TerminalReplies replies;
    };
    const Replied table[] = {
        {"\033[?1u", {true, false}},
        {"\033[?0u\033[?62;22c", {true, true}},
        {"\033[?6c", {false, true}},
        {"\033[>1;10;0c", {false, false}},  // the secondary attributes are no answer
        {"\033[?" + std::string(100, '1') + "u", {false, false}},  // cut short: not trusted
    };
    for (const Replied& r : table) {
        SCOPED_TRACE(testing::PrintToString(r.bytes.substr(0, 20)));
        KeyDecoder d;
        Events out;
        feed(d, "a" + r.bytes + "b", out);
        EXPECT_EQ(out, chars("ab"));
        EXPECT_EQ(d.take_replies(), r.replies);
        EXPECT_EQ(d.take_replies(), terminal::TerminalReplies{});
    }
}

// A slow link may cut the answers anywhere after the first one's CSI ?, and the rest may come
// long after the decoder was told that input paused: it is still an answer, and nothing of it
// is typed. (Cut right after the first ESC or ESC [, it is held only while an answer is awaited:
// see HoldsALoneEscWhileAnAnswerIsAwaited.)
TEST(KeyDecoder, AReplyCutByASlowLinkIsNeverTyped) {
    const std::string replies = "\033[?0u\033[?62;22c";
    for (std::size_t cut = 3; cut < replies.size(); ++cut) {
        SCOPED_TRACE(testing::PrintToString(replies.substr(0, cut)));
        KeyDecoder d;
        Events out;
        feed(d, replies.substr(0, cut), out);
        if (d.awaiting_answer()) {
            // Cut at the second answer's ESC or ESC [: held for the longer hold, which its
            // rest comes within.
            EXPECT_EQ(d.patience(), KeyDecoder::kAnswerTimeout);
        } else {
            EXPECT_FALSE(d.pending());  // so no key went down, and no pause ends
            for (int pause = 0; pause < 3; ++pause) d.timeout(out);
        }
        feed(d, replies.substr(cut) + "A", out);
        d.timeout(out);
        EXPECT_EQ(out, Events{ch('A')});
        EXPECT_EQ(d.take_replies(), (terminal::TerminalReplies{true, true}));
    }
    // A key typed behind an answer that never ends is not lost when it is Enter, Esc or the
    // break key: those cannot belong to an answer.
    using Chunks = std::vector<std::string_view>;
    // Esc typed between the two answers is Esc: once held for the second (see
    // HoldsALoneEscWhileAnAnswerIsAwaited), or at once when the second comes behind it.
    EXPECT_EQ(decode(Chunks{"\033[?0u", "\033", "\033[?62;22c"}), Events{ch(27)});
    EXPECT_EQ(decode(Chunks{"\033[?62;", "\r"}), Events{ch(13)});
    EXPECT_EQ(decode(Chunks{"\033[?", "\x1c"}), Events{brk()});
    EXPECT_EQ(decode(Chunks{"\033[?1", "\033", "x"}), (Events{ch(27), ch('x')}));
}

// A control string left open (cut short, or never ended by a hostile program) holds nothing
// back: a control or a new sequence ends it and is decoded.
TEST(KeyDecoder, AControlStringLeftOpenGivesWayToTheNextKey) {
    struct Open {
        std::string bytes;
        Events events;
    };
    const Open table[] = {
        {"\033]11;rgb:0000\r", {ch(13)}},
        {"\033]0;title\x1c", {brk()}},
        {"\033P1$r\033[A", {sp(ext::kUp)}},
        {"\033_Gi=1\x7f", {ch(8)}},
        {"\033Xtext\x03", {ch(3)}},
        {"\033^\033\033[B", {ch(27), sp(ext::kDown)}},  // ESC ESC: the second begins anew
        {"\033P\a", {ch(7)}},                           // BEL ends only an OSC
        {"\033]" + std::string(5000, 'x') + "\033\\", {}},
        {"\033]" + std::string(5000, 'x') + "\ra", {ch(13), ch('a')}},
    };
    for (const Open& o : table) {
        SCOPED_TRACE(testing::PrintToString(o.bytes.substr(0, 20)));
        EXPECT_EQ(decode(o.bytes), o.events);
    }
}

// While a query is open, a lone ESC or ESC [ may be its answer cut by a slow link: it is held
// through the short pauses that settle a key, for the answer's rest, or as Esc once the longer
// hold is over. The pauses between the chunks here are short; after the last, the hold runs out.
TEST(KeyDecoder, HoldsALoneEscWhileAnAnswerIsAwaited) {
    struct Held {
        const char* name;
        std::vector<std::string_view> chunks;
        Events events;
        bool answered;
    };
    const Held table[] = {
        {"the answer cut after its ESC", {"\033", "[?62;22c"}, {}, true},
        {"cut after its ESC [", {"\033[", "?62;22c"}, {}, true},
        {"both answers cut after their ESC", {"\033", "[?0u\033", "[?62;22c"}, {}, true},
        {"an Esc with no answer is Esc, later", {"\033"}, {ch(27)}, false},
        {"ESC [ with no answer is Alt+[", {"\033["}, {sp(0)}, false},
        {"an Esc typed before the answer", {"\033\033[?62;22c"}, {ch(27)}, true},
        {"Esc and a key are that Alt key at once", {"\033x", "y"}, {sp(45), ch('y')}, false},
        {"after the answer Esc is as quick as ever",
         {"\033[?62;22c\033", "x"},
         chars("\033x"),
         true},
    };
    for (const Held& h : table) {
        SCOPED_TRACE(h.name);
        KeyDecoder d;
        d.expect_answer();
        Events out;
        for (std::string_view chunk : h.chunks) {
            feed(d, chunk, out);
            if (d.pending() && d.patience() == KeyDecoder::kTimeout) d.timeout(out);
        }
        if (d.awaiting_answer()) {
            EXPECT_EQ(d.patience(), KeyDecoder::kAnswerTimeout);
        }
        d.timeout(out);
        EXPECT_EQ(out, h.events);
        EXPECT_EQ(d.take_replies().device_attributes, h.answered);
    }
    // Once a hold has run out the answer is given up: the next Esc is as quick as ever.
    KeyDecoder d;
    d.expect_answer();
    Events out;
    feed(d, "\033", out);
    d.timeout(out);
    feed(d, "\033", out);
    EXPECT_EQ(d.patience(), KeyDecoder::kTimeout);
    static_assert(KeyDecoder::kAnswerTimeout >= 10 * KeyDecoder::kTimeout);
}

// Held as the start of an answer, an ESC followed by silence and then by a byte no answer goes
// on with was typed: Esc and a key a quarter of a second later are those two keys, never the
// Alt key they would make in one go. The rest of a cut answer is still no key.
TEST(KeyDecoder, SilenceAfterAnEscHeldForAnAnswerTellsAKeyFromTheAnswer) {
    struct Apart {
        const char* name;
        std::vector<std::string_view> chunks;  // with silence between them
        Events events;
        bool answered;
    };
    const Apart table[] = {
        {"Esc, then a letter", {"\033", "B"}, {ch(27), ch('B')}, false},
        {"Esc, then Esc", {"\033", "\033"}, {ch(27), ch(27)}, false},
        {"Esc, then [ and a letter", {"\033", "[", "x"}, chars("\033[x"), false},
        {"Esc, then [ and a letter in one go", {"\033", "[A"}, chars("\033[A"), false},
        {"Esc, then [ alone", {"\033", "["}, chars("\033["), false},
        {"Alt+[, then a letter", {"\033[", "x"}, {sp(0), ch('x')}, false},
        {"the answer cut after its ESC", {"\033", "[?62;22c"}, {}, true},
        {"cut after its ESC and again after [", {"\033", "[", "?62;22c"}, {}, true},
        {"cut after its ESC [", {"\033[", "?62;22c"}, {}, true},
    };
    for (const Apart& a : table) {
        SCOPED_TRACE(a.name);
        KeyDecoder d;
        d.expect_answer();
        Events out;
        for (std::size_t i = 0; i < a.chunks.size(); ++i) {
            if (i > 0) d.input_was_silent();
            feed(d, a.chunks[i], out);
        }
        d.timeout(out);
        EXPECT_EQ(out, a.events);
        EXPECT_EQ(d.take_replies().device_attributes, a.answered);
    }
    // Silence matters only for what is held for an answer: without a question, ESC and a
    // letter are the Alt key, however the bytes came.
    KeyDecoder d;
    Events out;
    feed(d, "\033", out);
    d.input_was_silent();
    feed(d, "x", out);
    EXPECT_EQ(out, Events{sp(45)});
}

// Once the answer's time is up, ESC is the Esc key after the short wait; an ESC already held
// for the answer keeps its hold.
TEST(KeyDecoder, AnAnswerNoLongerAwaitedHoldsNoEsc) {
    KeyDecoder d;
    d.expect_answer();
    Events out;
    feed(d, "\033", out);
    d.stop_awaiting_answer();
    EXPECT_EQ(d.patience(), KeyDecoder::kAnswerTimeout);
    feed(d, "[?62;22c", out);
    EXPECT_TRUE(out.empty());
    d.expect_answer();
    d.stop_awaiting_answer();
    feed(d, "\033", out);
    EXPECT_EQ(d.patience(), KeyDecoder::kTimeout);
}

// A paste whose end marker never comes ends when input falls silent: the break key and
// editing work again, and half a marker held is dropped.
TEST(KeyDecoder, AnUnclosedPasteEndsOnSilence) {
    const std::pair<std::string, Events> table[] = {
        {"\033[200~ab", chars("ab")},
        {"\033[200~a\033[20", chars("a")},
        {"\033[200~a\xc3", {ch('a')}},
    };
    for (const auto& [bytes, pasted] : table) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        KeyDecoder d;
        Events out;
        feed(d, bytes, out);
        d.timeout(out);
        EXPECT_TRUE(d.in_paste());  // the short timeout does not end it
        d.end_paste();
        EXPECT_FALSE(d.in_paste());
        EXPECT_FALSE(d.pending());
        feed(d, "\x7f\x1c\033[A", out);
        Events expected = pasted;
        expected.insert(expected.end(), {ch(8), brk(), sp(ext::kUp)});
        EXPECT_EQ(out, expected);
    }
}

TEST(KeyDecoder, InvalidUtf8GivesOneQuestionMarkPerBadSequence) {
    const Events q{ch('?')};
    struct Bad {
        std::string bytes;
        Events events;
    };
    const Bad table[] = {
        {"\x80", q},
        {"\xbf\x80", {ch('?'), ch('?')}},
        {"\303A", {ch('?'), ch('A')}},
        {"\xc3\xa4\xa4", {ch(132), ch('?')}},
        {"\xc3\xc3\xa4", {ch('?'), ch(132)}},
        {"\xc0\x80", q},          // overlong NUL
        {"\xc1\xbf", q},          // overlong DEL
        {"\xe0\x80\xaf", q},      // overlong slash
        {"\xe0\x9f\xbf", q},      // overlong U+07FF
        {"\xf0\x8f\xbf\xbf", q},  // overlong U+FFFF
        {"\xed\xa0\x80", q},      // a high surrogate
        {"\xed\xbf\xbf", q},      // a low surrogate
        {"\xf4\x90\x80\x80", q},  // past U+10FFFF
        {"\xf7\xbf\xbf\xbf", q},
        {"\xf8", q},
        {"\xfe\xff", {ch('?'), ch('?')}},
        {"\xe2\x82", q},  // unfinished at the pause
        {"\342\202A", {ch('?'), ch('A')}},
        {"\xc3\r", {ch('?'), ch(13)}},
        {"\xc3\x1c", {ch('?'), brk()}},
        {"\xe2\033[A", {ch('?'), sp(ext::kUp)}},
        {"\xc3\x7f", {ch('?'), ch(8)}},
    };
    for (const Bad& b : table) {
        SCOPED_TRACE(testing::PrintToString(b.bytes));
        EXPECT_EQ(decode(b.bytes), b.events);
    }
}

// Typed text and constant text go through the same UTF-8 rules: the decoder gives, key by key,
// the bytes that the text conversion gives for the same UTF-8.
TEST(KeyDecoder, AgreesWithTheTextConversionOnEveryUtf8Form) {
    const std::string table[] = {
        "Lämäise vaikka",
        "\xc3",
        "\x80\xbf",
        "\xc0\x80",
        "\xe0\x9f\xbf",
        "\xed\xa0\x80",
        "\xf4\x90\x80\x80",
        "\xf8\xfe",
        "\xc3\xc3\xa4",
        "\xe2\x82"
        "A",
        "€£½",
        "\xf0\x9f\x98\x80",
    };
    for (const std::string& utf8 : table) {
        SCOPED_TRACE(testing::PrintToString(utf8));
        std::string typed;
        for (const InputEvent& e : decode(utf8)) typed.push_back(static_cast<char>(e.key.code));
        EXPECT_EQ(typed, console::utf8_to_cp437(utf8));
    }
}

TEST(KeyDecoder, UnknownSequencesGiveNothing) {
    const std::string unknown[] = {
        "\033[I",              // focus in
        "\033[O",              // focus out
        "\033[<0;12;5M",       // SGR mouse press
        "\033[<0;12;5m",       // SGR mouse release
        "\033[32;12;5M",       // urxvt mouse
        "\033[M !!",           // X10 mouse
        "\033[M\xe0\xc3\xff",  // X10 mouse far right: raw bytes, not UTF-8
        "\033[?1;2c",          // device attributes
        "\033[>0;95;0c",
        "\033[12;40R",  // cursor position report
        "\033[~",
        "\033[2A",   // a count is no modifier
        "\033[3$~",  // rxvt's Shift-Delete, an intermediate byte
        "\033[1 q",
        "\033[[Z",
        "\033OZ",
        "\033[201~",  // a paste end with no paste
        "\033[99999999999999999999999999~",
        "\033[" + std::string(1000, '1') + "~",
        "\033[" + std::string(1000, ';') + "A",
        "\033[" + std::string(1000, ' ') + "@",
    };
    for (const std::string& s : unknown) {
        SCOPED_TRACE(testing::PrintToString(s.substr(0, 20)));
        EXPECT_EQ(decode(s + "x"), Events{ch('x')});
    }
}

TEST(KeyDecoder, KeysTheTableDoesNotNameAreStillKeys) {
    // Function keys past F12 and the like end a key wait like any key: a key without character.
    for (std::string s : {"\033[16~", "\033[25~", "\033[99~", "\033[34;5~"}) {
        SCOPED_TRACE(testing::PrintToString(s));
        EXPECT_EQ(decode(s + "x"), (Events{sp(0), ch('x')}));
    }
}

TEST(KeyDecoder, ByteOutsideTheGrammarAbandonsASequence) {
    struct Abandoned {
        std::string bytes;
        Events events;
    };
    const Abandoned table[] = {
        {"\033[1\x03", {ch(3)}},
        {"\033[12;\x1c", {brk()}},
        {"\033[12;\033[B", {sp(ext::kDown)}},
        {"\033[1\xc3\xa4", {ch(132)}},
        {"\033[1;5\x7f", {ch(8)}},
        {"\033[\r", {sp(0), ch(13)}},  // ESC [ alone was Alt+[
        {"\033O\x7f", {sp(24), ch(8)}},
        {"\033[\033[A", {sp(0), sp(ext::kUp)}},
        {"\033[M !\x1c", {brk()}},  // a mouse report cut short
        {"\033[" + std::string(500, '1') + "\r", {ch(13)}},
    };
    for (const Abandoned& a : table) {
        SCOPED_TRACE(testing::PrintToString(a.bytes.substr(0, 20)));
        EXPECT_EQ(decode(a.bytes), a.events);
    }
}

TEST(KeyDecoder, PendingOnlyWhileSomethingWaitsForTheTimeout) {
    const std::pair<std::string, bool> table[] = {
        {"", false},
        {"a", false},
        {"\033", true},
        {"\033[", true},
        {"\033O", true},
        {"\033[1;", true},
        {"\033[[", true},
        {"\033[M ", true},
        {"\xc3", true},
        {"\xf0\x9f", true},
        {"\033[A", false},
        {"\033\033", true},
        {"\033[?", false},  // a terminal's answer, cut short: its rest is on its way
        {"\033[?62;", false},
        {"\033[200~", false},
        {"\033[200~\033[20", false},  // a paste waits for its end marker
        {"\033[200~\xc3", false},
        {"\033[200~a\033[201~", false},
        {"\033[200~a\033[201~\033", true},
    };
    for (const auto& [bytes, pending] : table) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        KeyDecoder d;
        Events out;
        feed(d, bytes, out);
        EXPECT_EQ(d.pending(), pending);
    }
}

TEST(KeyDecoder, PasteSurvivesPausesInsideItsEndMarker) {
    KeyDecoder d;
    Events out;
    feed(d, "\033[200~ab\033[20", out);
    for (int i = 0; i < 3; ++i) d.timeout(out);
    feed(d, "1~", out);
    d.timeout(out);
    feed(d, "\x7f", out);
    EXPECT_EQ(out, (Events{ch('a'), ch('b'), ch(8)}));
}

TEST(KeyDecoder, OverlongSequencesStayBounded) {
    const std::pair<std::string, std::string> table[] = {
        {"\033[", "1"}, {"\033[", " "},        {"\033O", ";"},          {"\033[200~\033[", "2"},
        {"\033]", "1"}, {"\033P", "\xc3\xa4"}, {"\033[200~\033_", "a"},
    };
    for (const auto& [intro, filler] : table) {
        SCOPED_TRACE(testing::PrintToString(intro + filler));
        KeyDecoder d;
        Events out;
        feed(d, intro, out);
        for (int i = 0; i < 100000; ++i) {
            feed(d, filler, out);
            ASSERT_LE(KeyDecoderInspector::held(d), KeyDecoderInspector::kMaxHeld);
        }
        // Even a prefix that would match a key is dropped once the sequence overflowed.
        feed(d, "~\033[201~x", out);
        EXPECT_EQ(out, Events{ch('x')});
    }
}

// What must hold of any event stream: a character has no extended code, a break carries no key,
// and (without ESC, so without Alt) no event is a key without character with code 0.
void check_events(const Events& events, bool stream_has_esc) {
    for (const InputEvent& e : events) {
        if (e.kind == InputEvent::Kind::break_key) {
            ASSERT_EQ(e.key, KeyEvent{});
        } else if (e.key.code != 0) {
            ASSERT_EQ(e.key.extended, 0);
        } else if (!stream_has_esc) {
            ASSERT_NE(e.key.extended, 0);
        }
    }
}

// After anything at all, a pause, a paste end marker and a letter must give that letter last.
void check_recovers(KeyDecoder& d, Events& out) {
    d.timeout(out);
    feed(d, "\033[201~z", out);
    ASSERT_FALSE(out.empty());
    ASSERT_EQ(out.back(), ch('z'));
    ASSERT_FALSE(d.pending());
}

TEST(KeyDecoder, EveryByteAfterEveryPrefix) {
    const std::string prefixes[] = {
        "",
        "\033",
        "\033[",
        "\033O",
        "\033[1;",
        "\033[[",
        "\033[M",
        "\033[M !",
        "\033[200",
        "\xc3",
        "\xe2\x82",
        "\xf0\x9f\x98",
        "\033\xe2",
        "\033[200~",
        "\033[200~\033",
        "\033[200~\033[",
        "\033[200~\xe2",
        "\033]",
        "\033]1;",
        "\033P1$r\033",
        "\033[200~\033]",
    };
    for (const std::string& prefix : prefixes) {
        for (int b = 0; b < 256; ++b) {
            SCOPED_TRACE(testing::PrintToString(prefix) + " then byte " + std::to_string(b));
            KeyDecoder d;
            Events out;
            feed(d, prefix, out);
            d.feed(static_cast<std::uint8_t>(b), out);
            ASSERT_LE(KeyDecoderInspector::held(d), KeyDecoderInspector::kMaxHeld);
            check_recovers(d, out);
            check_events(out, prefix.find('\033') != std::string::npos || b == 27);
        }
    }
}

TEST(KeyDecoder, EverySingleByteGivesExactlyOneEvent) {
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const Events out = decode(std::string(1, static_cast<char>(b)));
        ASSERT_EQ(out.size(), 1u);
        if (b == 0) {
            EXPECT_EQ(out[0], sp(3));
        } else if (b >= 0x80) {
            EXPECT_EQ(out[0], ch('?'));
        } else if (b != 8 && b != 28 && b != 127) {
            EXPECT_EQ(out[0], ch(static_cast<std::uint8_t>(b)));
        }
    }
}

TEST(KeyDecoder, RandomStreamsNeverStallOrGrow) {
    // Weighted towards the bytes that start, continue and end sequences.
    const std::string_view interesting =
        "\033\033\033[[[OOO;;~~~012359AHMPZ\x1c\r\x7f\x80\xbf\xc3\xe2\xf0\xff";
    std::mt19937 rng(20240611);
    for (int round = 0; round < 2000; ++round) {
        const bool allow_esc = round % 2 == 0;
        KeyDecoder d;
        Events out;
        bool had_esc = false;
        const int length = std::uniform_int_distribution<int>(1, 400)(rng);
        for (int i = 0; i < length; ++i) {
            std::uint8_t b =
                rng() % 3 == 0 ? static_cast<std::uint8_t>(rng() % 256)
                               : static_cast<std::uint8_t>(interesting[rng() % interesting.size()]);
            if (b == 27 && !allow_esc) b = 'e';
            had_esc = had_esc || b == 27;
            d.feed(b, out);
            if (rng() % 16 == 0 && d.pending()) d.timeout(out);
            ASSERT_LE(KeyDecoderInspector::held(d), KeyDecoderInspector::kMaxHeld);
        }
        check_events(out, had_esc);
        check_recovers(d, out);
    }
}

}  // namespace
