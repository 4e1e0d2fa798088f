// The key decoder: one table of what a terminal sends and the key strokes
// the program receives, then the timing of Esc and the noise that must not
// become a key.
#include "frontends/terminal/input/key_decoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

namespace giudizio {

void PrintTo(const KeyStroke& key, std::ostream* out) { *out << Describe(key); }

namespace {

KeyStroke Char(int c) { return KeyStroke::Character(static_cast<std::uint8_t>(c)); }
KeyStroke Scan(int s) { return KeyStroke::Scan(static_cast<std::uint8_t>(s)); }
KeyStroke F(int n) { return KeyStroke::Function(n); }

struct Arrival {
  std::string bytes;
  std::int64_t at_ms;
};

struct Case {
  const char* name;
  std::vector<Arrival> input;
  std::vector<KeyStroke> expected;
};

// Feeds the arrivals, then lets the Esc wait pass after the last one.
std::vector<KeyStroke> Decode(const std::vector<Arrival>& input) {
  KeyDecoder decoder;
  std::vector<KeyStroke> keys;
  std::int64_t last = 0;
  for (const Arrival& a : input) {
    decoder.Feed(a.bytes, a.at_ms);
    last = a.at_ms;
    for (const KeyStroke& k : decoder.TakeKeys()) keys.push_back(k);
  }
  decoder.Advance(last + KeyDecoder::kEscapeWaitMs);
  for (const KeyStroke& k : decoder.TakeKeys()) keys.push_back(k);
  return keys;
}

std::string Show(const std::vector<KeyStroke>& keys) {
  std::string out;
  for (const KeyStroke& k : keys) out += Describe(k) + "; ";
  return out;
}

const Case kCases[] = {
    // Letters, digits and signs as typed.
    {"letter", {{"a", 0}}, {Char('a')}},
    {"capital", {{"Z", 0}}, {Char('Z')}},
    {"digit", {{"7", 0}}, {Char('7')}},
    {"signs", {{" !~'-.", 0}}, {Char(' '), Char('!'), Char('~'), Char('\''), Char('-'), Char('.')}},
    {"several keys at once", {{"ab\x1b[Ac", 0}}, {Char('a'), Char('b'), Scan(72), Char('c')}},
    // UTF-8 letters to their code page 437 codes.
    {"e grave", {{"\xC3\xA8", 0}}, {Char(138)}},
    {"a grave", {{"\xC3\xA0", 0}}, {Char(133)}},
    {"e acute", {{"\xC3\xA9", 0}}, {Char(130)}},
    {"i grave", {{"\xC3\xAC", 0}}, {Char(141)}},
    {"o grave", {{"\xC3\xB2", 0}}, {Char(149)}},
    {"u grave", {{"\xC3\xB9", 0}}, {Char(151)}},
    {"guillemets", {{"\xC2\xAB\xC2\xBB", 0}}, {Char(174), Char(175)}},
    {"UTF-8 split across reads", {{"\xC3", 0}, {"\xA8", 1}}, {Char(138)}},
    {"three-byte letter", {{"\xE2\x82\xA7", 0}}, {Char(158)}},  // ₧
    // Capitals code page 437 lacks: their small letters.
    {"capital A, E, I, O, U grave", {{"\xC3\x80\xC3\x88\xC3\x8C\xC3\x92\xC3\x99", 0}},
     {Char(133), Char(138), Char(141), Char(149), Char(151)}},
    {"E, combining grave", {{"E\xCC\x80", 0}}, {Char(138)}},
    // Characters code page 437 lacks: a key without a character.
    {"euro sign", {{"\xE2\x82\xAC", 0}}, {Scan(0)}},
    {"emoji", {{"\xF0\x9F\x98\x80", 0}}, {Scan(0)}},
    {"glyph of a control code", {{"\xE2\x98\xBA", 0}}, {Scan(0)}},  // ☺ would be code 1
    {"C1 control", {{"\xC2\x85", 0}}, {Scan(0)}},
    // Decomposed text in composed form: e and a combining grave are è.
    {"e, combining grave", {{"e\xCC\x80", 0}}, {Char(138)}},
    {"a, combining grave, then a letter", {{"a\xCC\x80x", 0}}, {Char(133), Char('x')}},
    {"u, combining diaeresis", {{"u\xCC\x88", 0}}, {Char(129)}},
    {"e, horn, acute: the acute still reaches the e", {{"e\xCC\x9B\xCC\x81", 0}}, {Char(130), Scan(0)}},
    {"a mark with no letter to join", {{"\x1b[A\xCC\x80", 0}}, {Scan(72), Scan(0)}},
    // Enter, Backspace, Tab.
    {"Enter as CR", {{"\r", 0}}, {Char(13)}},
    {"Enter as LF", {{"\n", 0}}, {Char(13)}},
    {"keypad Enter", {{"\x1bOM", 0}}, {Char(13)}},
    {"Backspace as DEL", {{"\x7f", 0}}, {Char(8)}},
    {"Backspace as BS", {{"\b", 0}}, {Char(8)}},
    {"Tab", {{"\t", 0}}, {Char(9)}},
    {"Shift+Tab", {{"\x1b[Z", 0}}, {Scan(15)}},
    // Ctrl+letter: codes 1 to 26, Ctrl+C included.
    {"Ctrl+A", {{"\x01", 0}}, {Char(1)}},
    {"Ctrl+C", {{"\x03", 0}}, {Char(3)}},
    {"Ctrl+D", {{"\x04", 0}}, {Char(4)}},
    {"Ctrl+Q and Ctrl+S", {{"\x11\x13", 0}}, {Char(17), Char(19)}},
    {"Ctrl+Z", {{"\x1a", 0}}, {Char(26)}},
    {"Ctrl+backslash", {{"\x1c", 0}}, {Char(28)}},
    {"Ctrl+@", {{std::string(1, '\0'), 0}}, {Scan(3)}},
    // Esc: alone after the wait; with a key at once, Alt+key.
    {"lone Esc", {{"\x1b", 0}}, {Char(27)}},
    {"Esc, then a letter later", {{"\x1b", 0}, {"a", 30}}, {Char(27), Char('a')}},
    {"Esc twice", {{"\x1b\x1b", 0}}, {Char(27), Char(27)}},
    {"Alt+A", {{"\x1b" "a", 0}}, {Scan(30)}},
    {"Alt+Shift+A", {{"\x1b" "A", 0}}, {Scan(30)}},
    {"Alt+Q", {{"\x1bq", 0}}, {Scan(16)}},
    {"Alt+M", {{"\x1bm", 0}}, {Scan(50)}},
    {"Alt+Z", {{"\x1bz", 0}}, {Scan(44)}},
    {"Alt+1", {{"\x1b" "1", 0}}, {Scan(120)}},
    {"Alt+0", {{"\x1b" "0", 0}}, {Scan(129)}},
    {"Alt+letter within the wait", {{"\x1b", 0}, {"x", 10}}, {Scan(45)}},
    {"Alt+Enter", {{"\x1b\r", 0}}, {Scan(28)}},
    {"Alt+Backspace", {{"\x1b\x7f", 0}}, {Scan(14)}},
    {"Alt+e grave", {{"\x1b\xC3\xA8", 0}}, {Scan(0)}},
    {"Alt+[ alone", {{"\x1b[", 0}}, {Scan(26)}},
    {"Alt+O alone", {{"\x1bO", 0}}, {Scan(24)}},
    // Function keys: F1 to F10 as function keys, F11 and F12 without a character.
    {"F1 SS3", {{"\x1bOP", 0}}, {F(1)}},
    {"F2 SS3", {{"\x1bOQ", 0}}, {F(2)}},
    {"F3 SS3", {{"\x1bOR", 0}}, {F(3)}},
    {"F3 as kitty's keyboard protocol sends it", {{"\x1b[R", 0}}, {F(3)}},
    {"F4 SS3", {{"\x1bOS", 0}}, {F(4)}},
    {"F1 rxvt", {{"\x1b[11~", 0}}, {F(1)}},
    {"F4 rxvt", {{"\x1b[14~", 0}}, {F(4)}},
    {"F1 Linux console", {{"\x1b[[A", 0}}, {F(1)}},
    {"F5 Linux console", {{"\x1b[[E", 0}}, {F(5)}},
    {"F5", {{"\x1b[15~", 0}}, {F(5)}},
    {"F6", {{"\x1b[17~", 0}}, {F(6)}},
    {"F7", {{"\x1b[18~", 0}}, {F(7)}},
    {"F8", {{"\x1b[19~", 0}}, {F(8)}},
    {"F9", {{"\x1b[20~", 0}}, {F(9)}},
    {"F10", {{"\x1b[21~", 0}}, {F(10)}},
    {"F11", {{"\x1b[23~", 0}}, {Scan(133)}},
    {"F12", {{"\x1b[24~", 0}}, {Scan(134)}},
    {"Shift+F1", {{"\x1b[1;2P", 0}}, {Scan(84)}},
    {"Ctrl+F5", {{"\x1b[15;5~", 0}}, {Scan(98)}},
    {"Alt+F10", {{"\x1b[21;3~", 0}}, {Scan(113)}},
    {"Shift+F12", {{"\x1b[24;2~", 0}}, {Scan(136)}},
    // Cursor and editing keys with the PC scan codes.
    {"up", {{"\x1b[A", 0}}, {Scan(72)}},
    {"down", {{"\x1b[B", 0}}, {Scan(80)}},
    {"left", {{"\x1b[D", 0}}, {Scan(75)}},
    {"right", {{"\x1b[C", 0}}, {Scan(77)}},
    {"up, application mode", {{"\x1bOA", 0}}, {Scan(72)}},
    {"down, application mode", {{"\x1bOB", 0}}, {Scan(80)}},
    {"Home", {{"\x1b[H", 0}}, {Scan(71)}},
    {"Home VT220", {{"\x1b[1~", 0}}, {Scan(71)}},
    {"Home rxvt", {{"\x1b[7~", 0}}, {Scan(71)}},
    {"Home application mode", {{"\x1bOH", 0}}, {Scan(71)}},
    {"End", {{"\x1b[F", 0}}, {Scan(79)}},
    {"End VT220", {{"\x1b[4~", 0}}, {Scan(79)}},
    {"PgUp", {{"\x1b[5~", 0}}, {Scan(73)}},
    {"PgDn", {{"\x1b[6~", 0}}, {Scan(81)}},
    {"Ins", {{"\x1b[2~", 0}}, {Scan(82)}},
    {"Del", {{"\x1b[3~", 0}}, {Scan(83)}},
    {"Ctrl+Up", {{"\x1b[1;5A", 0}}, {Scan(141)}},
    {"Ctrl+Right", {{"\x1b[1;5C", 0}}, {Scan(116)}},
    {"Alt+Down", {{"\x1b[1;3B", 0}}, {Scan(160)}},
    {"Shift+Left is Left", {{"\x1b[1;2D", 0}}, {Scan(75)}},
    {"sequence split across reads", {{"\x1b[", 0}, {"2", 2}, {"~", 4}}, {Scan(82)}},
    {"keypad digit, application mode", {{"\x1bOq", 0}}, {Char('1')}},
    // Noise: never a key, never a crash, and the next key still comes.
    {"invalid byte", {{"\xff", 0}}, {}},
    {"lone continuation byte", {{"\x80" "a", 0}}, {Char('a')}},
    {"cut-short UTF-8", {{"\xC3" "a", 0}}, {Char('a')}},
    {"UTF-8 lead at the end", {{"\xC3", 0}}, {}},
    {"overlong encoding", {{"\xC0\xAF", 0}}, {}},
    {"surrogate", {{"\xED\xA0\x80", 0}}, {}},
    {"beyond U+10FFFF", {{"\xF4\x90\x80\x80", 0}}, {}},
    {"device attributes reply", {{"\x1b[?1;2c" "x", 0}}, {Char('x')}},
    {"cursor position report", {{"\x1b[12;40R", 0}}, {}},
    {"unknown CSI", {{"\x1b[99~" "\x1b[5x", 0}}, {}},
    {"CSI broken by a control", {{"\x1b[1\x03", 0}}, {Char(3)}},
    {"incomplete CSI settles to nothing", {{"\x1b[1;", 0}}, {}},
    {"endless CSI parameters", {{"\x1b[" + std::string(100, '1') + "~q", 0}}, {Char('q')}},
    {"endless CSI across reads", {{"\x1b[" + std::string(40, '1'), 0}, {"111~r", 1}}, {Char('r')}},
};

class KeyTable : public ::testing::TestWithParam<Case> {};

TEST_P(KeyTable, Decodes) {
  const Case& c = GetParam();
  const std::vector<KeyStroke> keys = Decode(c.input);
  EXPECT_EQ(keys, c.expected) << c.name << ": got " << Show(keys) << " wanted " << Show(c.expected);
}

INSTANTIATE_TEST_SUITE_P(EveryKeyClass, KeyTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param_info) {
                           std::string name;
                           for (const char* p = param_info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name + "_" + std::to_string(param_info.index);
                         });

// kitty's key reports (CSI code ; modifiers u), as kitty 0.26 sends them with
// its disambiguating mode on and Num Lock down (modifiers 129 = none, 133 =
// Ctrl), and the terminal's signal keys among them: stty's defaults
// (intr ^C, quit ^\, susp ^Z) unless a case names others.
struct ReportCase {
  const char* name;
  std::string bytes;
  std::vector<KeyStroke> expected;
  std::vector<SignalKey> signals = {};
  SignalKeys signal_keys = {3, 28, 26};
};

const ReportCase kReportCases[] = {
    {"Esc", "\x1b[27u", {Char(27)}},
    {"Esc with Num Lock, then a letter at once", "\x1b[27;129u" "x", {Char(27), Char('x')}},
    {"Alt+A", "\x1b[97;3u", {Scan(30)}},
    {"Alt+Shift+A", "\x1b[97;4u", {Scan(30)}},
    {"Ctrl+A, B and D", "\x1b[97;133u\x1b[98;5u\x1b[100;5u", {Char(1), Char(2), Char(4)}},
    {"Ctrl+Shift+A", "\x1b[97;6u", {Char(1)}},
    {"Ctrl+I", "\x1b[105;133u", {Char(9)}},
    {"Ctrl+[", "\x1b[91;133u", {Char(27)}},
    {"Ctrl+Space is a blank, as on the PC", "\x1b[32;5u", {Char(' ')}},
    {"Ctrl+Alt+C", "\x1b[99;7u", {Scan(46)}},
    {"Ctrl+digit has no PC code", "\x1b[51;5u", {Scan(0)}},
    {"Enter, Tab, Backspace with Num Lock", "\x1b[13;129u\x1b[9;129u\x1b[127;129u", {Char(13), Char(9), Char(8)}},
    {"Shift+Tab", "\x1b[9;130u", {Scan(15)}},
    {"Ctrl+Enter", "\x1b[13;133u", {Char(10)}},
    {"Alt+Enter", "\x1b[13;131u", {Scan(28)}},
    {"Alt+Backspace", "\x1b[127;3u", {Scan(14)}},
    {"Alt+e grave", "\x1b[232;3u", {Scan(0)}},
    {"Shift+a reported", "\x1b[97;2u", {Char('A')}},
    {"F1 and F3 with Num Lock", "\x1b[1;129P\x1b[1;129R", {F(1), F(3)}},
    {"Up and Del with Num Lock", "\x1b[1;129A\x1b[3;129~", {Scan(72), Scan(83)}},
    {"keypad Enter, 0 and Left", "\x1b[57414;129u\x1b[57399u\x1b[57417u", {Char(13), Char('0'), Scan(75)}},
    {"keypad Ctrl+Home", "\x1b[57423;5u", {Scan(119)}},
    {"keypad divide and Begin", "\x1b[57410u\x1b[57427u", {Char('/'), Scan(0)}},
    {"a modifier key alone", "\x1b[57441u", {}},
    {"a key released", "\x1b[97;5:3u" "b", {Char('b')}},
    {"alternate keys and text", "\x1b[97:65;3:1u", {Scan(30)}},
    {"the protocol's reply", "\x1b[?1u" "c", {Char('c')}},
    {"Ctrl+C is the interrupt", "a\x1b[99;133u", {Char('a')}, {SignalKey::kInterrupt}},
    {"Ctrl+backslash is quit, Ctrl+Z suspend", "\x1b[92;5u\x1b[122;133u", {}, {SignalKey::kQuit, SignalKey::kSuspend}},
    {"Ctrl+C with the interrupt moved to Ctrl+X", "\x1b[99;5u\x1b[120;5u", {Char(3)}, {SignalKey::kInterrupt}, {24, 28, 26}},
    {"no signal keys", "\x1b[99;5u\x1b[122;5u", {Char(3), Char(26)}, {}, {-1, -1, -1}},
};

class ReportTable : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ReportTable, DecodesAtOnce) {
  const ReportCase& c = GetParam();
  KeyDecoder decoder;
  decoder.UseKeyReports(true);
  decoder.SetSignalKeys(c.signal_keys);
  decoder.Feed(c.bytes, 0);
  // Complete reports need no wait: everything is there before any time passes.
  EXPECT_EQ(decoder.Deadline(), std::nullopt) << c.name;
  const std::vector<KeyStroke> keys = decoder.TakeKeys();
  EXPECT_EQ(keys, c.expected) << c.name << ": got " << Show(keys) << " wanted " << Show(c.expected);
  EXPECT_EQ(decoder.TakeSignalKeys(), c.signals) << c.name;
}

INSTANTIATE_TEST_SUITE_P(KittyReports, ReportTable, ::testing::ValuesIn(kReportCases),
                         [](const ::testing::TestParamInfo<ReportCase>& param_info) {
                           std::string name;
                           for (const char* p = param_info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name + "_" + std::to_string(param_info.index);
                         });

TEST(KeyDecoderReports, WithoutReportsCsi1RWithNumLockIsACursorReport) {
  KeyDecoder decoder;
  decoder.Feed("\x1b[1;129R", 0);
  EXPECT_FALSE(decoder.HasKeys());
}

TEST(KeyDecoderText, AMarkInTheNextReadJoinsItsLetterNotYetTaken) {
  KeyDecoder decoder;
  decoder.Feed("mare", 0);
  decoder.Feed("\xCC\x80", 1);
  EXPECT_EQ(decoder.TakeKeys(), (std::vector<KeyStroke>{Char('m'), Char('a'), Char('r'), Char(138)}));
}

TEST(KeyDecoderText, AMarkAfterItsLetterWasTakenJoinsNothing) {
  KeyDecoder decoder;
  decoder.Feed("e", 0);
  EXPECT_EQ(decoder.TakeKeys(), std::vector<KeyStroke>{Char('e')});
  decoder.Feed("\xCC\x80", 1);
  EXPECT_EQ(decoder.TakeKeys(), std::vector<KeyStroke>{Scan(0)});
}

TEST(KeyDecoderTiming, LoneEscWaitsForTheRestOfASequence) {
  KeyDecoder decoder;
  decoder.Feed("\x1b", 100);
  ASSERT_EQ(decoder.Deadline(), 100 + KeyDecoder::kEscapeWaitMs);
  decoder.Advance(100 + KeyDecoder::kEscapeWaitMs - 1);
  EXPECT_FALSE(decoder.HasKeys());
  decoder.Advance(100 + KeyDecoder::kEscapeWaitMs);
  EXPECT_EQ(decoder.TakeKeys(), std::vector<KeyStroke>{Char(27)});
  EXPECT_EQ(decoder.Deadline(), std::nullopt);
}

TEST(KeyDecoderTiming, APartialSequenceKeepsTheTimeOfItsEsc) {
  // The rest of a sequence arriving bit by bit does not push the wait back.
  KeyDecoder decoder;
  decoder.Feed("\x1b", 0);
  decoder.Feed("[", 20);
  EXPECT_EQ(decoder.Deadline(), KeyDecoder::kEscapeWaitMs);
}

TEST(KeyDecoderTiming, EscAfterOtherKeysWaitsFromItsOwnArrival) {
  KeyDecoder decoder;
  decoder.Feed("ab\x1b", 50);
  EXPECT_EQ(decoder.TakeKeys(), (std::vector<KeyStroke>{Char('a'), Char('b')}));
  EXPECT_EQ(decoder.Deadline(), 50 + KeyDecoder::kEscapeWaitMs);
}

TEST(KeyDecoderDescription, ATerminalsOwnSequenceWins) {
  KeyDecoder decoder;
  decoder.AddSequence("\x1b[[Z", KeyStroke::Function(7));  // a made-up F7
  decoder.AddSequence("\x1b[A", KeyStroke::Scan(scan::kDown));  // overrides the built-in reading
  decoder.Feed("\x1b[[Z\x1b[A", 0);
  EXPECT_EQ(decoder.TakeKeys(), (std::vector<KeyStroke>{F(7), Scan(80)}));
  // A prefix of a described sequence waits for the rest.
  decoder.Feed("\x1b[[", 10);
  EXPECT_FALSE(decoder.HasKeys());
  decoder.Feed("Z", 12);
  EXPECT_EQ(decoder.TakeKeys(), std::vector<KeyStroke>{F(7)});
}

TEST(KeyDecoderReplies, ALateReplyIsNoKeyAndItsPiecesWait) {
  // An answer that came after the start's wait arrives among the keys, in
  // pieces; Alt+P (Esc P) stays a key.
  KeyDecoder decoder;
  decoder.Feed("a\x1bP", 0);
  decoder.Feed(">|kitty(0.2", 5);
  decoder.Feed("6.5)\x1b\\b", 10);
  EXPECT_EQ(decoder.TakeKeys(), (std::vector<KeyStroke>{Char('a'), Char('b')}));
  decoder.Feed("\x1b_Gi=31;OK\x1b\\c", 15);
  EXPECT_EQ(decoder.TakeKeys(), std::vector<KeyStroke>{Char('c')});
  // Esc P is Alt+P once its wait is over.
  decoder.Feed("\x1bP", 20);
  EXPECT_FALSE(decoder.HasKeys());
  decoder.Advance(20 + KeyDecoder::kEscapeWaitMs);
  EXPECT_EQ(decoder.TakeKeys(), std::vector<KeyStroke>{Scan(25)});
  decoder.Feed("\x1bPx", 100);
  EXPECT_EQ(decoder.TakeKeys(), (std::vector<KeyStroke>{Scan(25), Char('x')}));
  // Its pieces may come far apart (a terminal behind tmux, a loaded machine).
  KeyDecoder slow;
  slow.Feed("\x1bP>|kitty(0.2", 0);
  slow.Feed("6.5)\x1b\\", 300);
  EXPECT_FALSE(slow.HasKeys());
  EXPECT_EQ(slow.Deadline(), std::nullopt);
  // A reply cut short is dropped whole when its wait is over, not typed.
  KeyDecoder cut;
  cut.Feed("\x1bP>|XTerm(3", 0);
  cut.Advance(KeyDecoder::kEscapeWaitMs);
  EXPECT_EQ(cut.Deadline(), KeyDecoder::kReplyWaitMs);  // a reply's pieces may come further apart than a key's
  cut.Feed("79)", 500);
  cut.Advance(KeyDecoder::kReplyWaitMs);
  EXPECT_FALSE(cut.HasKeys());
}

TEST(KeyDecoderEightBit, ReadsTheLocalesCodePage) {
  std::array<char32_t, 128> latin1{};
  for (int b = 128; b < 256; ++b) latin1[static_cast<std::size_t>(b - 128)] = static_cast<char32_t>(b);
  KeyDecoder decoder;
  decoder.UseEightBitInput(latin1);
  decoder.Feed("\xE8\xE0\xA4", 0);  // è à ¤
  EXPECT_EQ(decoder.TakeKeys(), (std::vector<KeyStroke>{Char(138), Char(133), Scan(0)}));
}

TEST(KeyDecoderNoise, RandomBytesGiveOnlyValidKeys) {
  // What a fuzzer checks at length, briefly: any bytes at any times decode
  // to keys the keyboard accepts, and nothing is held back for ever.
  std::mt19937 random(12345);
  KeyDecoder decoder;
  std::int64_t now = 0;
  std::size_t keys = 0;
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    const int length = static_cast<int>(random() % 8) + 1;
    for (int k = 0; k < length; ++k) {
      const unsigned r = random() % 4;
      bytes += r == 0 ? '\x1b' : r == 1 ? '[' : static_cast<char>(random() % 256);
    }
    now += static_cast<std::int64_t>(random() % 40);
    decoder.Feed(bytes, now);
    for (const KeyStroke& k : decoder.TakeKeys()) {
      ++keys;
      if (k.kind == KeyStroke::Kind::kCharacter) {
        EXPECT_NE(k.code, 0);
      }
      if (k.kind == KeyStroke::Kind::kFunction) {
        EXPECT_TRUE(k.code >= 1 && k.code <= 10) << int{k.code};
      }
    }
  }
  decoder.Advance(now + KeyDecoder::kEscapeWaitMs);
  decoder.TakeKeys();
  EXPECT_EQ(decoder.Deadline(), std::nullopt);
  EXPECT_GT(keys, 0u);
}

TEST(AltScanCodes, FollowThePcKeyboardRows) {
  EXPECT_EQ(AltScanCode('a'), 30);
  EXPECT_EQ(AltScanCode('l'), 38);
  EXPECT_EQ(AltScanCode('p'), 25);
  EXPECT_EQ(AltScanCode('x'), 45);
  EXPECT_EQ(AltScanCode('9'), 128);
  EXPECT_EQ(AltScanCode('='), 131);
  EXPECT_EQ(AltScanCode('!'), 120);  // Shift+1
  EXPECT_EQ(AltScanCode('\x01'), 0);
}

}  // namespace
}  // namespace giudizio
