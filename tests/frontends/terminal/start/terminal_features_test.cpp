// What the terminal is: terminals as their environment and replies make
// them, the replies read out of what a terminal sends, the settings.
#include "frontends/terminal/start/terminal_features.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace giudizio {
namespace {

// A field that a row leaves out is still compared, against the default given here. Together the
// defaults are what a terminal that answers nothing gets under an environment with only TERM set:
// Unicode glyphs, block symbols, no name and no extras. The rows name their fields with designated
// initializers, which C++ accepts only in declaration order, so moving a field here breaks the
// rows that use it.
struct Expected {
  GlyphSet glyphs = GlyphSet::kUnicode;
  PixelProtocol pixels = PixelProtocol::kSymbols;
  SymbolSet symbols = SymbolSet::kBlocks;
  bool key_reports = false;
  bool inside_multiplexer = false;
  std::string name = {};
  bool switch_to_utf8_locale = false;
  bool latin1_input = false;
  bool true_colour = false;
};

// Every field but TERM keeps its default, and those defaults stand for a locale that needs no
// UTF-8 check: a case built from this alone expects Unicode glyphs without any cursor report in
// its replies.
TerminalEnvironment Term(const char* term) {
  TerminalEnvironment e;
  e.term = term;
  return e;
}

// Each row runs the whole path from raw bytes to features: ParseTerminalReplies reads the replies,
// then FeaturesOf weighs them against the environment. Neighbouring rows often share one input and
// change the other, so a wrong precedence between the two shows up as a single failing row.
TEST(TerminalFeatures, TerminalsAreKnownByTheirEnvironmentAndReplies) {
  struct Case {
    const char* name;
    TerminalEnvironment environment;
    std::string replies;
    Expected expected;
  };
  TerminalEnvironment vte = Term("xterm-256color");
  vte.vte_version = "7006";
  vte.colorterm = "truecolor";
  // Differs from the environment above in its version and in having no COLORTERM. 5202 is too
  // early for the full symbols, so this row expects blocks where 7006 gets kFull, yet true colour
  // is expected from both.
  TerminalEnvironment old_vte = Term("xterm-256color");
  old_vte.vte_version = "5202";
  TerminalEnvironment windows = Term("xterm-256color");
  windows.wt_session = "a1b2";
  TerminalEnvironment wezterm = Term("xterm-256color");
  wezterm.term_program = "WezTerm";
  // KITTY_WINDOW_ID is inherited from the terminal tmux was started in, so it is only a hint. With
  // no replies it gives the full symbols; when the outer terminal answers XTerm(379) the answer
  // wins and the symbols fall back to blocks.
  TerminalEnvironment tmux_in_kitty = Term("tmux-256color");
  tmux_in_kitty.tmux = "/tmp/tmux-0/default,1,0";
  tmux_in_kitty.kitty_window_id = "1";
  TerminalEnvironment tmux = Term("tmux-256color");
  tmux.tmux = "/tmp/tmux-0/default,1,0";
  TerminalEnvironment screen = Term("screen.xterm-256color");
  screen.sty = "1234.pts-0.host";
  TerminalEnvironment c_locale = Term("xterm");
  c_locale.codeset = Codeset::kAscii;
  // With no UTF-8 locale to switch to, a terminal that proves to be UTF-8 does not help: the
  // cursor report says column 2, but the glyphs stay ASCII and the symbols plain.
  TerminalEnvironment c_locale_alone = c_locale;
  c_locale_alone.utf8_locale_available = false;
  // The same column 3 report means different things by locale. Here the bytes go out as the
  // locale's own, kEightBit; under the C locale the glyphs become kLatin1 and latin1_input is set
  // as well.
  TerminalEnvironment latin1_locale = Term("xterm");
  latin1_locale.codeset = Codeset::kEightBit;
  TerminalEnvironment charset_ascii = Term("xterm-256color");
  charset_ascii.charset = Charset::kAscii;
  // Copied from the C locale so that the setting has something to overrule: its row answers column
  // 3, not UTF-8, and the switch to a UTF-8 locale is still expected.
  TerminalEnvironment charset_utf8 = c_locale;
  charset_utf8.charset = Charset::kUtf8;
  TerminalEnvironment ascii_option = Term("xterm-256color");
  ascii_option.ascii_option = true;
  // This option gives up the pixels only. Its row gets the same replies as plain kitty, with
  // images accepted, and keeps the full symbols, the key reports and the name.
  TerminalEnvironment kitty_symbols = Term("xterm-kitty");
  kitty_symbols.symbols_option = true;
  TerminalEnvironment tmux_sixel = tmux;
  tmux_sixel.graphics = "sixel";
  // Naming a symbol set overrides what the terminal is known to draw, in both directions: kitty is
  // held down to blocks here, and xterm is raised to the full set by "sextants" below. Both also
  // turn the pixels off, though the replies offer them.
  TerminalEnvironment kitty_blocks = Term("xterm-kitty");
  kitty_blocks.graphics = "blocks";
  TerminalEnvironment tmux_blocks = tmux;
  tmux_blocks.graphics = "blocks";
  TerminalEnvironment xterm_sextants = Term("xterm");
  xterm_sextants.graphics = "sextants";
  TerminalEnvironment xterm_auto = Term("xterm");
  xterm_auto.graphics = "auto";

  // The images are accepted, a cell is 20 pixels high and 10 wide, the keyboard protocol answers,
  // then come the name and the device attributes. Those attributes hold no 4, so nothing here
  // offers sixel.
  const std::string kitty = "\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?0u\x1bP>|kitty(0.26.5)\x1b\\\x1b[?62;c";
  // The 4 among the attributes is what makes this terminal a sixel one. There is no graphics
  // answer and no keyboard answer, so neither kitty's pixels nor key reports may come out of it.
  const std::string xterm = "\x1bP>|XTerm(379)\x1b\\\x1b[6;13;6t\x1b[?63;1;2;4;6;9;15;22c";
  // A cursor report put in front: column 3 means that the probe's two bytes were drawn as two
  // characters, so the terminal is not reading UTF-8. The rows with column 2 are the opposite
  // case.
  const std::string xterm_not_utf8 = "\x1b[5;3R" + xterm;
  // The name a terminal answers outranks TERM: xterm's replies under TERM=xterm-kitty expect
  // blocks and no key reports, as for any xterm. A character set forced to ASCII changes the
  // glyphs and symbols but leaves the pixels alone, so kitty still shows its images with
  // GIUDIZIO_CHARSET=ascii.
  const Case cases[] = {
      {"xterm as a VT340", Term("xterm-256color"), xterm,
       {.pixels = PixelProtocol::kSixel, .name = "XTerm(379)", .true_colour = true}},
      {"kitty", Term("xterm-kitty"), kitty,
       {.pixels = PixelProtocol::kKitty, .symbols = SymbolSet::kFull, .key_reports = true, .name = "kitty(0.26.5)", .true_colour = true}},
      {"foot", Term("foot"), "\x1b[?0u\x1bP>|foot(1.13.1)\x1b\\\x1b[?62;4;22c",
       {.pixels = PixelProtocol::kSixel, .symbols = SymbolSet::kFull, .key_reports = true, .name = "foot(1.13.1)", .true_colour = true}},
      {"xterm, whatever TERM says", Term("xterm-kitty"), xterm, {.pixels = PixelProtocol::kSixel, .name = "XTerm(379)", .true_colour = true}},
      {"kitty refusing images", Term("xterm-kitty"), "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;c",
       {.symbols = SymbolSet::kFull, .true_colour = true}},
      {"GNOME Terminal", vte, "\x1b[?65;1;9c", {.symbols = SymbolSet::kFull, .true_colour = true}},
      {"an old VTE", old_vte, "\x1b[?65;1;9c", {.true_colour = true}},
      {"Windows Terminal", windows, "\x1b[?61;6;7;22;23;24;28;32;42c", {.symbols = SymbolSet::kFull, .true_colour = true}},
      {"WezTerm by TERM_PROGRAM", wezterm, "", {.symbols = SymbolSet::kFull, .true_colour = true}},
      {"a silent terminal", Term("xterm-256color"), "", {}},
      {"tmux started in kitty, passing nothing on", tmux_in_kitty, "", {.symbols = SymbolSet::kFull, .inside_multiplexer = true}},
      {"tmux passing nothing on", tmux, "", {.inside_multiplexer = true}},
      // The pixels of the terminal tmux runs in are not for the program.
      {"tmux in kitty, passing the answers on", tmux, kitty,
       {.symbols = SymbolSet::kFull, .inside_multiplexer = true, .name = "kitty(0.26.5)"}},
      {"tmux in xterm, passing the answers on", tmux_in_kitty, xterm,
       {.inside_multiplexer = true, .name = "XTerm(379)"}},
      {"screen", screen, "", {.inside_multiplexer = true}},
      {"LANG=C in a UTF-8 terminal", c_locale, "\x1b[5;2R" + xterm,
       {.pixels = PixelProtocol::kSixel, .name = "XTerm(379)", .switch_to_utf8_locale = true, .true_colour = true}},
      {"LANG=C in a UTF-8 terminal, no C.UTF-8", c_locale_alone, "\x1b[5;2R" + xterm,
       {.glyphs = GlyphSet::kAscii, .pixels = PixelProtocol::kSixel, .symbols = SymbolSet::kPlain, .name = "XTerm(379)", .true_colour = true}},
      {"LANG=C in xterm +u8", c_locale, xterm_not_utf8,
       {.glyphs = GlyphSet::kLatin1, .pixels = PixelProtocol::kSixel, .symbols = SymbolSet::kPlain, .name = "XTerm(379)",
        .latin1_input = true, .true_colour = true}},
      {"LANG=C, no cursor report", c_locale, xterm,
       {.glyphs = GlyphSet::kAscii, .pixels = PixelProtocol::kSixel, .symbols = SymbolSet::kPlain, .name = "XTerm(379)", .true_colour = true}},
      {"a Latin-1 locale in a Latin-1 terminal", latin1_locale, xterm_not_utf8,
       {.glyphs = GlyphSet::kEightBit, .pixels = PixelProtocol::kSixel, .symbols = SymbolSet::kPlain,
        .name = "XTerm(379)", .true_colour = true}},
      {"GIUDIZIO_CHARSET=ascii", charset_ascii, kitty,
       {.glyphs = GlyphSet::kAscii, .pixels = PixelProtocol::kKitty, .symbols = SymbolSet::kPlain, .key_reports = true,
        .name = "kitty(0.26.5)", .true_colour = true}},
      {"GIUDIZIO_CHARSET=utf-8 under LANG=C", charset_utf8, xterm_not_utf8,
       {.pixels = PixelProtocol::kSixel, .name = "XTerm(379)", .switch_to_utf8_locale = true, .true_colour = true}},
      {"--ascii", ascii_option, xterm,
       {.glyphs = GlyphSet::kAscii, .pixels = PixelProtocol::kSixel, .symbols = SymbolSet::kPlain, .name = "XTerm(379)", .true_colour = true}},
      {"--symbols in kitty", kitty_symbols, kitty,
       {.symbols = SymbolSet::kFull, .key_reports = true, .name = "kitty(0.26.5)", .true_colour = true}},
      {"sixel asked for in tmux", tmux_sixel, "", {.inside_multiplexer = true}},
      {"sixel asked for in tmux in xterm", tmux_sixel, xterm, {.inside_multiplexer = true, .name = "XTerm(379)"}},
      {"blocks asked for in kitty", kitty_blocks, kitty, {.key_reports = true, .name = "kitty(0.26.5)", .true_colour = true}},
      {"blocks asked for in tmux", tmux_blocks, "", {.inside_multiplexer = true}},
      {"sextants asked for in xterm", xterm_sextants, xterm,
       {.symbols = SymbolSet::kFull, .name = "XTerm(379)", .true_colour = true}},
      {"auto asks the terminal", xterm_auto, xterm, {.pixels = PixelProtocol::kSixel, .name = "XTerm(379)", .true_colour = true}},
  };
  // The checks are EXPECT, so one run reports every wrong field of every row, each with the row's
  // name.
  for (const Case& k : cases) {
    const TerminalFeatures f = FeaturesOf(k.environment, ParseTerminalReplies(k.replies));
    const Expected& x = k.expected;
    EXPECT_EQ(f.glyphs, x.glyphs) << k.name;
    EXPECT_EQ(f.pixels, x.pixels) << k.name;
    EXPECT_EQ(f.symbol_set, x.symbols) << k.name;
    EXPECT_EQ(f.key_reports, x.key_reports) << k.name;
    EXPECT_EQ(f.inside_multiplexer, x.inside_multiplexer) << k.name;
    EXPECT_EQ(f.name, x.name) << k.name;
    EXPECT_EQ(f.switch_to_utf8_locale, x.switch_to_utf8_locale) << k.name;
    EXPECT_EQ(f.latin1_input, x.latin1_input) << k.name;
    EXPECT_EQ(f.true_colour, x.true_colour) << k.name;
  }
}

// One row a terminal of the table: what names it (its XTVERSION answer,
// else its environment), and what it then draws.
TEST(TerminalTable, EachTerminalIsNamedAndDrawsWhatItsRowSays) {
  struct Case {
    const char* name;
    TerminalEnvironment environment;
    std::string replies;
    TerminalKind kind;
    bool true_colour;
    bool sextants;
    bool repeats = false;  // REP of any character
  };
  // The variable is passed as a pointer to member, so a row can set one environment variable in
  // place instead of needing a named object above the table. It fits only members of type
  // std::string.
  const auto with = [](const char* term, std::string TerminalEnvironment::*variable, const char* value) {
    TerminalEnvironment e = Term(term);
    e.*variable = value;
    return e;
  };
  // Ends the replies without adding anything to them: no 4, so no sixel, and no name. In the rows
  // that send only this, the kind can come from nothing but the environment.
  const std::string attributes = "\x1b[?62;22c";
  // A name that matches no row still counts as an answer: "Contour 0.3" under TERM=xterm-kitty is
  // kUnknown, not kitty. Versions matter within a row too: XTerm(379) has true colour and
  // XTerm(330) does not, while both repeat characters.
  const Case cases[] = {
      {"a terminal that says nothing", Term("xterm-256color"), attributes, TerminalKind::kUnknown, false, false},
      {"a name no row has", Term("xterm-kitty"), "\x1bP>|Contour 0.3\x1b\\" + attributes, TerminalKind::kUnknown, false,
       false},
      {"xterm 379", Term("xterm-256color"), "\x1bP>|XTerm(379)\x1b\\" + attributes, TerminalKind::kXterm, true, false, true},
      {"xterm 330, before direct colour", Term("xterm-256color"), "\x1bP>|XTerm(330)\x1b\\" + attributes,
       TerminalKind::kXterm, false, false, true},
      {"xterm by XTERM_VERSION", with("xterm-256color", &TerminalEnvironment::xterm_version, "XTerm(379)"), attributes,
       TerminalKind::kXterm, true, false, true},
      {"kitty", Term("xterm-kitty"), "\x1bP>|kitty(0.26.5)\x1b\\" + attributes, TerminalKind::kKitty, true, true, true},
      {"kitty by KITTY_WINDOW_ID", with("xterm-256color", &TerminalEnvironment::kitty_window_id, "1"), attributes,
       TerminalKind::kKitty, true, true, true},
      {"foot", Term("foot"), "\x1bP>|foot(1.13.1)\x1b\\" + attributes, TerminalKind::kFoot, true, true},
      {"foot by TERM", Term("foot-extra"), attributes, TerminalKind::kFoot, true, true},
      {"WezTerm", Term("xterm-256color"), "\x1bP>|WezTerm 20230408-112425-69ae8472\x1b\\" + attributes,
       TerminalKind::kWezTerm, true, true},
      {"WezTerm by TERM_PROGRAM", with("xterm-256color", &TerminalEnvironment::term_program, "WezTerm"), attributes,
       TerminalKind::kWezTerm, true, true},
      {"VTE 0.70", with("xterm-256color", &TerminalEnvironment::vte_version, "7006"), attributes, TerminalKind::kVte, true,
       true},
      {"VTE 0.52, before its sextants", with("xterm-256color", &TerminalEnvironment::vte_version, "5202"), attributes,
       TerminalKind::kVte, true, false},
      {"konsole", with("xterm-256color", &TerminalEnvironment::konsole_version, "221203"), attributes,
       TerminalKind::kKonsole, true, false},
      {"alacritty", Term("alacritty"), attributes, TerminalKind::kAlacritty, true, false},
      {"alacritty by ALACRITTY_WINDOW_ID", with("xterm-256color", &TerminalEnvironment::alacritty_window, "94371"),
       attributes, TerminalKind::kAlacritty, true, false},
      {"mlterm", Term("mlterm"), "\x1bP>|mlterm(3.9.0)\x1b\\" + attributes, TerminalKind::kMlterm, true, false},
      {"Windows Terminal", with("xterm-256color", &TerminalEnvironment::wt_session, "a1b2"), attributes,
       TerminalKind::kWindowsTerminal, true, true},
      {"rxvt-unicode", Term("rxvt-unicode-256color"), attributes, TerminalKind::kRxvt, false, false},
      {"the Linux console", Term("linux"), attributes, TerminalKind::kLinuxConsole, false, false},
  };
  // Holds the kinds the cases expect, not the ones FeaturesOf returned, so a wrong result cannot
  // hide a table row that has no case.
  std::vector<TerminalKind> seen;
  for (const Case& k : cases) {
    const TerminalFeatures f = FeaturesOf(k.environment, ParseTerminalReplies(k.replies));
    EXPECT_EQ(f.terminal.kind, k.kind) << k.name;
    EXPECT_EQ(f.true_colour, k.true_colour) << k.name;
    // Any set other than kFull counts as having no sextants, so a false in the table does not tell
    // blocks from plain symbols.
    EXPECT_EQ(f.symbol_set == SymbolSet::kFull, k.sextants) << k.name;
    EXPECT_EQ(f.repeats_characters, k.repeats) << k.name;
    seen.push_back(k.kind);
  }
  // Runs the other way, from the table to the cases: a terminal added to TerminalTable() fails
  // here until a case above expects its kind.
  for (const TerminalRow& row : TerminalTable())
    EXPECT_NE(std::find(seen.begin(), seen.end(), row.kind), seen.end()) << row.name << " has no case";
}

// The PC's exact colours where the terminal draws them; its palette where
// its description cannot show sixteen colours, and inside tmux or screen
// unless they say so.
TEST(TerminalTable, TrueColourIsTheRowsOrWhatTheTerminalSays) {
  struct Case {
    const char* name;
    TerminalEnvironment environment;
    std::string replies;
    bool true_colour;
  };
  // The description's limit beats the name: XTerm(379) alone would bring true colour, but with 8
  // described colours the result is false.
  TerminalEnvironment eight = Term("xterm");
  eight.described_colours = 8;
  TerminalEnvironment colorterm = Term("xterm-256color");
  colorterm.colorterm = "truecolor";
  TerminalEnvironment colorterm_24bit = Term("xterm-256color");
  // Written in capitals on purpose of the check: the value has to match whatever its case.
  colorterm_24bit.colorterm = "24BIT";
  TerminalEnvironment described = Term("xterm-direct");
  described.described_true_colour = true;
  // Inside tmux the outer terminal's abilities do not carry over. Neither the inherited window id
  // nor kitty's own answer gives true colour here, although outside tmux either one does.
  TerminalEnvironment tmux_in_kitty = Term("tmux-256color");
  tmux_in_kitty.tmux = "/tmp/tmux-0/default,1,0";
  tmux_in_kitty.kitty_window_id = "1";
  // The same environment with COLORTERM added, which turns the result to true.
  TerminalEnvironment tmux_colorterm = tmux_in_kitty;
  tmux_colorterm.colorterm = "truecolor";
  const std::string xterm = "\x1bP>|XTerm(379)\x1b\\\x1b[?62;22c";
  const Case cases[] = {
      {"xterm with TERM=xterm: 8 colours", eight, xterm, false},
      {"COLORTERM=truecolor", colorterm, "", true},
      {"COLORTERM=24bit", colorterm_24bit, "", true},
      {"the description's RGB", described, "", true},
      {"tmux in kitty", tmux_in_kitty, "", false},
      {"tmux in kitty, passing the answers on", tmux_in_kitty, "\x1bP>|kitty(0.26.5)\x1b\\\x1b[?62;22c", false},
      {"tmux saying so", tmux_colorterm, "", true},
  };
  for (const Case& k : cases)
    EXPECT_EQ(FeaturesOf(k.environment, ParseTerminalReplies(k.replies)).true_colour, k.true_colour) << k.name;
}

// Both environments carry what would mark a terminal that repeats characters if it stood alone:
// xterm's version, also given as an answer, and kitty's window id. Only TMUX and STY make the
// expected result false, since the program's output is then read by the multiplexer and not by
// that terminal.
TEST(TerminalTable, NoRepeatsInsideTmuxOrScreen) {
  TerminalEnvironment tmux = Term("xterm-256color");
  tmux.tmux = "/tmp/tmux-0/default,1,0";
  tmux.xterm_version = "XTerm(379)";
  TerminalEnvironment screen = Term("screen");
  screen.sty = "1234.pts-0.host";
  screen.kitty_window_id = "1";
  EXPECT_FALSE(FeaturesOf(tmux, ParseTerminalReplies("\x1bP>|XTerm(379)\x1b\\\x1b[?62;22c")).repeats_characters);
  EXPECT_FALSE(FeaturesOf(screen, ParseTerminalReplies("\x1b[?62;22c")).repeats_characters);
}

// The reply gives the height before the width: 6;19;9 is a cell 9 pixels wide and 19 high. The two
// numbers differ so that swapping them fails.
TEST(TerminalFeatures, TheCellSizeIsTheTerminals) {
  const TerminalFeatures f = FeaturesOf(Term("xterm"), ParseTerminalReplies("\x1b[6;19;9t\x1b[?62;4c"));
  EXPECT_EQ(f.cell_width_px, 9);
  EXPECT_EQ(f.cell_height_px, 19);
}

TEST(TerminalFeatures, TheStartQuestionAsksOnlyWhatIsNeededOffTheUsersScreen) {
  TerminalEnvironment tmux = Term("tmux-256color");
  tmux.tmux = "/tmp/tmux-0/default,1,0";
  // Inside tmux the terminal it runs in, through the passthrough: nothing
  // for tmux's screen.
  const std::string outer = "\x1bPtmux;\x1b\x1b[>0q\x1b\x1b[c\x1b\\";
  // The question is wrapped in tmux's passthrough, where each escape inside is doubled and a
  // single one with a backslash closes it. With a locale that needs no probe the start question is
  // this and nothing more, so tmux's screen is not switched.
  EXPECT_EQ(OuterQuestion(tmux), outer);
  EXPECT_EQ(StartQuestion(tmux), outer);
  TerminalEnvironment tmux_c = tmux;
  // Under an ASCII locale the probe has to be drawn to see how far the cursor moves, and tmux
  // itself draws it. So the probe goes unwrapped, on the alternate screen, and the line is erased
  // before the user's screen comes back.
  tmux_c.codeset = Codeset::kAscii;
  EXPECT_EQ(StartQuestion(tmux_c), "\x1b[?1049h" + std::string(kUtf8Probe) + outer + "\r\x1b[K\x1b[?1049l");
  // A character set already chosen leaves the probe nothing to decide, so both it and the screen
  // switch around it disappear.
  tmux_c.charset = Charset::kUtf8;
  EXPECT_EQ(StartQuestion(tmux_c), outer);
  TerminalEnvironment screen = Term("screen.xterm-256color");
  screen.sty = "1234.pts-0.host";
  // GNU screen's passthrough is a plain device control string: unlike tmux's it has no prefix word
  // and the escapes inside are not doubled.
  EXPECT_EQ(StartQuestion(screen), "\x1bP\x1b[>0q\x1b[c\x1b\\");
  // Where the symbols are fixed, nothing is asked: tmux's own answers say
  // nothing of the terminal.
  TerminalEnvironment tmux_blocks = tmux;
  tmux_blocks.graphics = "blocks";
  EXPECT_EQ(StartQuestion(tmux_blocks), "");
  TerminalEnvironment tmux_c_blocks = tmux_blocks;
  // The probe is still needed when the symbols are fixed. The device attributes are then asked of
  // tmux directly, without the passthrough, so that an answer comes to mark the end of the
  // replies.
  tmux_c_blocks.codeset = Codeset::kAscii;
  EXPECT_EQ(StartQuestion(tmux_c_blocks), "\x1b[?1049h" + std::string(kUtf8Probe) + "\x1b[c\r\x1b[K\x1b[?1049l");
  // Without tmux or screen around it there is no outer terminal to reach; the whole question goes
  // to the terminal itself, as the checks below show.
  EXPECT_EQ(OuterQuestion(Term("xterm")), "");
  const std::string xterm = StartQuestion(Term("xterm"));
  EXPECT_TRUE(xterm.starts_with("\x1b[?1049h"));
  EXPECT_NE(xterm.find(kPixelQueries), std::string::npos);
  EXPECT_EQ(xterm.find(kUtf8Probe), std::string::npos);
  // The device attributes last, then the line erased and the user's screen back.
  EXPECT_TRUE(xterm.ends_with("\x1b[c\r\x1b[K\x1b[?1049l"));
}

// Covers the parser alone, with no environment. The answers may be mixed with typed keys or cut
// off anywhere, and what is not complete must leave its field at the value for no answer.
TEST(TerminalReplies, AnswersOfTheTerminalAreRead) {
  struct Case {
    const char* name;
    std::string bytes;
    // The last of these, complete, is compared with attributes_seen: it becomes true only once the
    // device attributes have arrived with their final c.
    bool kitty, sixel, complete;
    int cell_width, cell_height;
  };
  // Sixel is a parameter that is exactly 4: 62;4;22 has it, 62;14;24 does not, though the digit
  // occurs twice. "62;4" without the final c gives neither sixel nor completion. A cell size with
  // a zero in it is dropped whole, so height 0 and width 9 give 0 and 0.
  const Case cases[] = {
      {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?62;c", true, false, true, 10, 20},
      {"kitty refusing", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;c", false, false, true, 0, 0},
      {"xterm as VT340", "\x1b[6;13;6t\x1b[?63;1;2;4;6;9;15;22c", false, true, true, 6, 13},
      {"tmux", "\x1b[?1;2c", false, false, true, 0, 0},
      {"foot", "\x1b[?62;4;22c", false, true, true, 0, 0},
      {"a 4 inside another number", "\x1b[?62;14;24c", false, false, true, 0, 0},
      {"keys typed meanwhile", "ab\x1b[Ax\x1b[?62;4c", false, true, true, 0, 0},
      {"no answer yet", "\x1b[?62;4", false, false, false, 0, 0},
      {"nothing", "", false, false, false, 0, 0},
      {"an unfinished APC", "\x1b_Gi=31;OK", false, false, false, 0, 0},
      {"a bad cell size", "\x1b[6;0;9t\x1b[?62c", false, false, true, 0, 0},
  };
  for (const Case& k : cases) {
    const TerminalReplies r = ParseTerminalReplies(k.bytes);
    EXPECT_EQ(r.kitty_graphics, k.kitty) << k.name;
    EXPECT_EQ(r.sixel, k.sixel) << k.name;
    EXPECT_EQ(r.attributes_seen, k.complete) << k.name;
    EXPECT_EQ(r.cell_width_px, k.cell_width) << k.name;
    EXPECT_EQ(r.cell_height_px, k.cell_height) << k.name;
  }
  // kitty's keyboard protocol: its reply comes before the device attributes.
  EXPECT_TRUE(ParseTerminalReplies("\x1b[?0u\x1b[?62;c").key_reports);
  // Silence is how a terminal without the protocol shows itself: once the attributes are in and no
  // keyboard reply came before them, there are no key reports.
  EXPECT_FALSE(ParseTerminalReplies("\x1b[?62;c").key_reports);
  EXPECT_FALSE(ParseTerminalReplies("\x1b[12u\x1b[?62;c").key_reports);  // a key, not the reply
}

// A name counts only when its closing sequence has arrived; until then the version stays empty
// rather than holding a part of it.
TEST(TerminalReplies, TheNameAndTheUtf8ProbesColumnAreRead) {
  EXPECT_EQ(ParseTerminalReplies("\x1bP>|XTerm(379)\x1b\\\x1b[?63;1;4c").version, "XTerm(379)");
  EXPECT_EQ(ParseTerminalReplies("\x1bP>|kitty(0.26.5)\x1b\\\x1b[?62;c").version, "kitty(0.26.5)");
  EXPECT_EQ(ParseTerminalReplies("\x1b[?1;2c").version, "");
  EXPECT_EQ(ParseTerminalReplies("\x1bP>|no end yet").version, "");
  // The cursor's column after the probe's two bytes: 2, one character, UTF-8.
  struct Case {
    const char* bytes;
    // Three outcomes, not two: no value means that no report was read, which FeaturesOf must be
    // able to tell from a terminal that answered and is not UTF-8.
    std::optional<bool> utf8;
  };
  // Only the column decides, the row number does not matter, but both must be present: "12;" and
  // ";2" are no reports. Keys in front of a report, such as x and the up arrow, are passed over.
  const Case cases[] = {
      {"\x1b[12;2R", true},   {"\x1b[12;3R", false},         {"x\x1b[A\x1b[1;2R", true},
      {"\x1b[R", std::nullopt},  // F3 with kitty's key reports, not a report
      {"\x1b[12;R", std::nullopt}, {"\x1b[;2R", std::nullopt}, {"", std::nullopt},
      {"\x1b[12;2", std::nullopt},  // not all here yet
  };
  for (const Case& k : cases) EXPECT_EQ(ParseTerminalReplies(k.bytes).utf8, k.utf8) << k.bytes;
}

// The Italian values work under either variable, and the result is always the English word. When
// both are set the English variable wins, so sixel beats blocchi. Translation is exact about case:
// Simboli comes back unchanged, as does a word that needs no translation, such as kitty.
TEST(TerminalSettings, GraphicsSettingTakesTheEnglishNameFirstAndTheItalianValues) {
  struct Case {
    const char* graphics;  // GIUDIZIO_GRAPHICS
    const char* grafica;   // GIUDIZIO_GRAFICA
    const char* setting;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr},       {"symbols", nullptr, "symbols"}, {"simboli", nullptr, "symbols"},
      {nullptr, "simboli", "symbols"},   {nullptr, "blocchi", "blocks"},  {"blocks", nullptr, "blocks"},
      {"sixel", "blocchi", "sixel"},     {"", "blocchi", ""},             {nullptr, "kitty", "kitty"},
      {"auto", nullptr, "auto"},         {"Simboli", nullptr, "Simboli"}, {nullptr, "sestanti", "sextants"},
  };
  for (const Case& k : cases) {
    const char* setting = GraphicsSetting(k.graphics, k.grafica);
    if (k.setting == nullptr) {
      EXPECT_EQ(setting, nullptr);
    } else {
      // ASSERT leaves the test at an unexpected null, so the rows after it are not checked in that
      // run.
      ASSERT_NE(setting, nullptr) << k.setting;
      EXPECT_STREQ(setting, k.setting) << (k.graphics ? k.graphics : "-") << " " << (k.grafica ? k.grafica : "-");
    }
  }
}

// Unlike the graphics setting, case does not matter here, nor does the hyphen in UTF-8. An unset
// variable and a value that is not recognised, such as latin1, both leave the decision to the
// terminal's answers.
TEST(TerminalSettings, CharsetSetting) {
  EXPECT_EQ(CharsetFromSetting(nullptr), Charset::kAsk);
  EXPECT_EQ(CharsetFromSetting("UTF-8"), Charset::kUtf8);
  EXPECT_EQ(CharsetFromSetting("utf8"), Charset::kUtf8);
  EXPECT_EQ(CharsetFromSetting("ASCII"), Charset::kAscii);
  EXPECT_EQ(CharsetFromSetting("latin1"), Charset::kAsk);
}

}  // namespace
}  // namespace giudizio
