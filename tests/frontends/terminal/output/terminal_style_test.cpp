// Colour pairs for terminals of 16, 8 and no colours, and the glyph tables
// for UTF-8, 8-bit and ASCII terminals.
#include "frontends/terminal/output/terminal_style.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "console/cp437.h"
#include "frontends/terminal/output/terminal_colours.h"
#include "frontends/terminal/output/terminal_encoding.h"

namespace giudizio {
namespace {

// What a cell looks like on the terminal: its pair's colours, swapped when
// reversed, and the brightness added by bold.
struct Seen {
  // Both colours are the terminal's own numbers, as the pairs hold them, not the PC's: PC brown
  // (6) is seen here as 3.
  int foreground;
  int background;
  bool bold;
};

// Takes PC colours 0 to 15 and works out what the plan's style for them shows. The style names its
// pair only by number, so the pair is searched for in the list the plan would set up. Callers
// compare the result with kPcToAnsi, and need not care whether the plan reached the look directly
// or by reversing a pair.
Seen Look(const ColourPlan& plan, int fg, int bg) {
  const CellStyle style = plan.Style(fg, bg);
  for (const ColourPlan::Pair& pair : plan.Pairs()) {
    if (pair.number != style.pair) continue;
    Seen seen{pair.foreground, pair.background, style.bold};
    if (style.reverse) std::swap(seen.foreground, seen.background);
    return seen;
  }
  // A style naming a pair that the plan never defines fails the test here. The zeroed value only
  // lets the remaining combinations run.
  ADD_FAILURE() << "no pair " << style.pair << " for " << fg << " on " << bg;
  return {};
}

TEST(ColourPlan, SixteenColoursMapThePcOrderToTheTerminals) {
  // 256 colours with ample pairs and 16 colours with exactly 256 pairs must both give a plan of 16
  // colours.
  for (const auto& [colours, pairs] : {std::pair{256, 65536}, std::pair{16, 256}}) {
    const ColourPlan plan(colours, pairs);
    ASSERT_EQ(plan.Colours(), 16);
    // A number set twice would let the later pair replace the colours of the earlier one, so each
    // number must be new to this set.
    std::set<short> numbers;
    for (const ColourPlan::Pair& pair : plan.Pairs()) {
      EXPECT_GT(pair.number, 0) << "pair 0 cannot be set";
      EXPECT_LT(pair.number, pairs);
      EXPECT_TRUE(numbers.insert(pair.number).second) << "pair " << pair.number << " set twice";
    }
    for (int fg = 0; fg < 16; ++fg) {
      for (int bg = 0; bg < 16; ++bg) {
        // A blank style borrows a pair that has the right background but another foreground, so
        // comparing its foreground would fail. Its background is checked after the loops.
        if (plan.Style(fg, bg).blank) continue;
        const Seen seen = Look(plan, fg, bg);
        EXPECT_EQ(seen.foreground, kPcToAnsi[fg]) << fg << " on " << bg;
        EXPECT_EQ(seen.background, kPcToAnsi[bg]) << fg << " on " << bg;
        // With 16 colours the bright ones have numbers of their own, so bold is not needed to make
        // them.
        EXPECT_FALSE(seen.bold);
      }
    }
    // The colours the program uses: brown is the terminal's yellow (3),
    // blue its 4, red its 1.
    EXPECT_EQ(Look(plan, 6, 0).foreground, 3);
    EXPECT_EQ(Look(plan, 1, 0).foreground, 4);
    EXPECT_EQ(Look(plan, 4, 0).foreground, 1);
    // Bright colours keep the same reordering with 8 added: PC yellow 14 is 6 + 8, and 6 maps to
    // 3, which gives 11.
    EXPECT_EQ(Look(plan, 14, 0).foreground, 11);
  }
  // Only with exactly 256 pairs is black on black a blank of another pair.
  EXPECT_TRUE(ColourPlan(16, 256).Style(0, 0).blank);
  // 16 x 16 combinations need 256 pairs, but pair 0 cannot be set and only 255 remain. Black on
  // black can go without its own, as a blank shows nothing but its background.
  EXPECT_EQ(Look(ColourPlan(16, 256), 0, 0).background, 0);
  EXPECT_FALSE(ColourPlan(256, 65536).Style(0, 0).blank);
}

TEST(ColourPlan, TrueColourTerminalsGetThePcsColoursExactly) {
  // Each PC colour as foreground on black and as background under white:
  // the writer's bytes carry the PC's own RGB, whatever the terminal's theme.
  const ColourPlan plan(256, 65536);
  const TerminalColours looks(plan, 65536);
  TerminalControls controls = AnsiControls(16);
  UseTrueColours(controls);
  const char* const rgb[16] = {"0;0;0",     "0;0;170",    "0;170;0",    "0;170;170",  "170;0;0",    "170;0;170",
                               "170;85;0",  "170;170;170", "85;85;85",  "85;85;255",  "85;255;85",  "85;255;255",
                               "255;85;85", "255;85;255", "255;255;85", "255;255;255"};
  for (int pc = 0; pc < 16; ++pc) {
    FrameWriter writer(controls);
    FrameWriter::Frame frame{};
    frame.fill(looks.Paint(PaintCell{}, colour::kLightGrey, colour::kBlack));
    // Black is tried on white, so that the glyph's foreground and background still differ.
    frame[0] = looks.Paint(GlyphCell("A"), pc, pc == 0 ? colour::kWhite : colour::kBlack);
    frame[1] = looks.Paint(PaintCell{}, colour::kWhite, pc);
    std::string out;
    writer.Write(frame, out);
    EXPECT_NE(out.find("38;2;" + std::string(rgb[pc])), std::string::npos) << pc << " as foreground: " << out;
    EXPECT_NE(out.find("48;2;" + std::string(rgb[pc])), std::string::npos) << pc << " as background: " << out;
    // No numbered colour (30-37, 40-47, 90-97, 100-107) among the SGR's parameters.
    static const std::regex numbered(R"(\x1b\[(?:[0-9]+;)*(?:3[0-7]|4[0-7]|9[0-7]|10[0-7])(?:;[0-9]+)*m)");
    // The RGB components are 0, 85, 170 or 255 and the introducers are 38 and 48. None of them
    // lies in the pattern's ranges, so a true colour cannot be taken for a numbered one.
    EXPECT_FALSE(std::regex_search(out, numbered)) << pc << ": " << out;
  }
}

TEST(ColourPlan, EightColoursShowBrightAsBold) {
  const ColourPlan plan(8, 64);
  ASSERT_EQ(plan.Colours(), 8);
  // 8 x 8 combinations less the one that would need pair 0.
  EXPECT_EQ(plan.Pairs().size(), 63u);
  for (const ColourPlan::Pair& pair : plan.Pairs()) {
    EXPECT_GT(pair.number, 0);
    EXPECT_LT(pair.number, 64);
    EXPECT_LT(pair.foreground, 8);
  }
  for (int fg = 0; fg < 16; ++fg) {
    for (int bg = 0; bg < 16; ++bg) {
      // The combination without a pair of its own passes the same checks as the rest, because Look
      // swaps the colours of a reversed style.
      const Seen seen = Look(plan, fg, bg);
      // The low three bits choose the colour and the fourth its brightness: PC 12 is 4 with 8
      // added, so it shows as the terminal's 1 in bold. A bright background has no such substitute
      // and shows as its dark colour.
      EXPECT_EQ(seen.foreground, kPcToAnsi[fg & 7]) << fg << " on " << bg;
      EXPECT_EQ(seen.background, kPcToAnsi[bg & 7]) << fg << " on " << bg;
      EXPECT_EQ(seen.bold, fg >= 8) << fg << " on " << bg;
    }
  }
  // Black on light grey is light grey on black (7, 0) with the colours swapped, so it needs no
  // number of its own.
  EXPECT_TRUE(plan.Style(0, 7).reverse);  // the one pair short
  EXPECT_FALSE(ColourPlan(8, 256).Style(0, 7).reverse);  // a pair to spare
}

TEST(ColourPlan, NoColoursKeepBrightnessAsBold) {
  const ColourPlan plan(0, 0);
  EXPECT_EQ(plan.Colours(), 0);
  EXPECT_TRUE(plan.Pairs().empty());
  EXPECT_TRUE(plan.Style(15, 0).bold);
  EXPECT_FALSE(plan.Style(7, 0).bold);
  // Pair 0 is the one curses has without setting it up, which suits a plan whose list of pairs is
  // empty.
  EXPECT_EQ(plan.Style(7, 0).pair, 0);
}

// Covers the C0 controls, DEL and the C1 range 0x80 to 0x9F, which an 8-bit terminal may obey
// instead of showing.
bool IsControl(char32_t ch) { return ch < 0x20 || (ch >= 0x7F && ch < 0xA0); }

TEST(GlyphTable, NoEntryIsEverAControl) {
  const auto all = [](char32_t) { return true; };
  // The two extremes of a locale: one that shows everything and one that shows nothing. The second
  // forces the fallbacks, which must not be controls either.
  const auto none = [](char32_t) { return false; };
  for (const GlyphSet set : {GlyphSet::kUnicode, GlyphSet::kEightBit, GlyphSet::kAscii, GlyphSet::kLatin1}) {
    // The two lambdas have different types, so they are wrapped in std::function to stand in one
    // list.
    for (const auto& printable : {std::function<bool(char32_t)>(all), std::function<bool(char32_t)>(none)}) {
      const auto table = MakeGlyphTable(set, printable);
      for (int code = 0; code < 256; ++code) {
        const Glyph& g = table[static_cast<std::size_t>(code)];
        EXPECT_FALSE(IsControl(g.unicode)) << "code " << code;
        EXPECT_GE(g.ascii, 0x20) << "code " << code;
        EXPECT_LT(g.ascii, 0x7F) << "code " << code;
      }
    }
  }
}

TEST(GlyphTable, UnicodeTerminalsShowEveryCodeAsItsGlyph) {
  const auto table = MakeGlyphTable(GlyphSet::kUnicode, [](char32_t) { return true; });
  // Codes 0 and 255 are left out because they become plain spaces, as checked below. Codes 1 to 31
  // are included: they are glyphs here, not controls.
  for (int code = 1; code < 255; ++code) {
    EXPECT_EQ(table[static_cast<std::size_t>(code)].unicode, Cp437ToUnicode(static_cast<std::uint8_t>(code)))
        << code;
    // A glyph that can be sent as a character needs no line piece in its place.
    EXPECT_EQ(table[static_cast<std::size_t>(code)].piece, LinePiece::kNone) << code;
  }
  EXPECT_EQ(table[0].unicode, U' ');
  EXPECT_EQ(table[255].unicode, U' ');
  EXPECT_EQ(table[26].unicode, U'→');
  EXPECT_EQ(table[201].unicode, U'╔');
}

TEST(GlyphTable, WhatTheLocaleCannotShowFallsBack) {
  // A glyph that is two columns wide (or missing) in the locale is not sent.
  const auto table = MakeGlyphTable(GlyphSet::kUnicode, [](char32_t ch) { return ch != U'☺' && ch != U'╔'; });
  // Code 1 is the refused face and falls to a letter, while 201, the refused corner, falls to a
  // line piece. Code 138 is accepted and stays as it is, so a refusal touches only its own entry.
  EXPECT_EQ(table[1].unicode, U'o');
  EXPECT_EQ(table[201].piece, LinePiece::kUpperLeft);
  EXPECT_EQ(table[138].unicode, U'è');
}

TEST(GlyphTable, EightBitLocalesKeepTheirLettersAndDrawLinesAsPieces) {
  const auto latin1 = [](char32_t ch) { return ch < 0x100; };
  const auto table = MakeGlyphTable(GlyphSet::kEightBit, latin1);
  EXPECT_EQ(table[133].unicode, U'à');
  EXPECT_EQ(table[174].unicode, U'«');
  EXPECT_EQ(table[205].piece, LinePiece::kHorizontal);
  EXPECT_EQ(table[26].piece, LinePiece::kArrowRight);
  // Infinity lies above 0xFF and is no line or arrow, so a look-alike character is left.
  EXPECT_EQ(table[236].unicode, U'8');  // ∞
}

TEST(GlyphEncoder, ALatin1TerminalGetsLatin1WhateverTheLocale) {
  // The C locale (ASCII) in a terminal taken as Latin-1: the letters as
  // Latin-1's bytes, what Latin-1 lacks as pieces or look-alikes.
  GlyphEncoder encoder(GlyphSet::kLatin1);
  // Only the first length bytes of the cell's buffer belong to its glyph.
  const auto bytes = [](const PaintCell& cell) { return std::string(cell.glyph.data(), cell.length); };
  EXPECT_EQ(bytes(encoder.Encode(U'ò')), "\xF2");
  // CodeCell takes a CP437 code where Encode takes a Unicode character: 138 is first turned into
  // U+00E8, whose Latin-1 byte is E8.
  EXPECT_EQ(bytes(encoder.CodeCell(138)), "\xE8");  // è
  EXPECT_EQ(bytes(encoder.CodeCell(174)), "\xAB");  // «
  EXPECT_EQ(bytes(encoder.Encode(U'\u2192')), "?");  // no arrow in Latin-1
  EXPECT_EQ(encoder.GlyphOf(205).piece, LinePiece::kHorizontal);
  // U+0085 is below 0x100 and would fit in one byte, so a test of the range alone would let it
  // through.
  EXPECT_EQ(bytes(encoder.Encode(U'\u0085')), "?");  // never a C1 control
}

TEST(GlyphTable, AsciiTerminalsGetLookAlikes) {
  // The predicate accepts everything, so it is the ASCII set alone that brings the letters down to
  // look-alikes.
  const auto table = MakeGlyphTable(GlyphSet::kAscii, [](char32_t) { return true; });
  struct Expect {
    int code;
    char32_t unicode;
    LinePiece piece;
  };
  // Lines carry both a character and a piece. Single and double lines share their piece, as 179
  // and 186 do, yet 196 and 205 keep different characters, '-' and '='.
  const Expect kExpected[] = {
      {133, U'a', LinePiece::kNone},        {138, U'e', LinePiece::kNone},        {130, U'e', LinePiece::kNone},
      {141, U'i', LinePiece::kNone},        {149, U'o', LinePiece::kNone},        {151, U'u', LinePiece::kNone},
      {174, U'<', LinePiece::kNone},        {175, U'>', LinePiece::kNone},        {65, U'A', LinePiece::kNone},
      {179, U'|', LinePiece::kVertical},    {186, U'|', LinePiece::kVertical},    {196, U'-', LinePiece::kHorizontal},
      {205, U'=', LinePiece::kHorizontal},  {201, U'+', LinePiece::kUpperLeft},   {187, U'+', LinePiece::kUpperRight},
      {200, U'+', LinePiece::kLowerLeft},   {188, U'+', LinePiece::kLowerRight},  {199, U'+', LinePiece::kTeeRight},
      {182, U'+', LinePiece::kTeeLeft},     {209, U'+', LinePiece::kTeeDown},     {207, U'+', LinePiece::kTeeUp},
      {26, U'>', LinePiece::kArrowRight},   {1, U'o', LinePiece::kNone},          {127, U'^', LinePiece::kNone},
  };
  for (const Expect& e : kExpected) {
    const Glyph& g = table[static_cast<std::size_t>(e.code)];
    EXPECT_EQ(g.unicode, e.unicode) << e.code;
    EXPECT_EQ(g.piece, e.piece) << e.code;
  }
}

}  // namespace
}  // namespace giudizio
