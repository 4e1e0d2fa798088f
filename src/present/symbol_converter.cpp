// The converter from 8 × 14 pixel cells to two-colour symbols.
//
// Masks are 112-bit sets, bit y * 8 + x for pixel (x, y) of the cell. Each
// candidate symbol (a mask and its character) is tried with each ordered
// pair of the cell's main colours; its error sums, over the cell's pixels
// that it shows in another colour, the distance between the two colours
// times a weight that grows as the pixel's colour gets rarer in the cell, and
// forgives pixels whose own colour is shown one or two pixels away.
#include "present/symbol_converter.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "console/font.h"

namespace giudizio {
namespace {

__extension__ typedef unsigned __int128 Mask;

constexpr int kW = 8;
constexpr int kH = 14;
constexpr Mask kAll = (Mask{1} << (kW * kH)) - 1;

constexpr Mask ColumnMask(int x) {
  Mask m = 0;
  for (int y = 0; y < kH; ++y) m |= Mask{1} << (y * kW + x);
  return m;
}
constexpr Mask kColumn0 = ColumnMask(0);
constexpr Mask kColumn7 = ColumnMask(7);

constexpr Mask Bit(int x, int y) { return Mask{1} << (y * kW + x); }

// The search counts pixels in masks above all else: on x86-64 it is built
// twice, with the processor's popcount instruction and without (the
// baseline has none, and the library's routine costs most of a frame), and
// the loader picks one. The functions it calls are inlined into each.
#if defined(__x86_64__) && defined(__ELF__) && !defined(__EMSCRIPTEN__)
#define GIUDIZIO_COUNTING_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define GIUDIZIO_COUNTING_CLONES
#endif
#define GIUDIZIO_INLINED [[gnu::always_inline]] inline

GIUDIZIO_INLINED int Count(Mask m) {
  return __builtin_popcountll(static_cast<std::uint64_t>(m)) + __builtin_popcountll(static_cast<std::uint64_t>(m >> 64));
}

// The mask grown by one pixel in the eight directions.
GIUDIZIO_INLINED Mask Grow(Mask m) {
  const Mask h = m | ((m << 1) & ~kColumn0) | ((m >> 1) & ~kColumn7);
  return (h | (h << kW) | (h >> kW)) & kAll;
}

Mask RectMask(int x1, int y1, int x2, int y2) {  // x2, y2 excluded
  Mask m = 0;
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x) m |= Bit(x, y);
  return m;
}

Mask GlyphMask(std::uint8_t code) {
  Mask m = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (GlyphPixel(code, x, y)) m |= Bit(x, y);
  return m;
}

// Sextants: thirds of the height are rows 0–4, 5–8 and 9–13.
constexpr int kThird[4] = {0, 5, 9, 14};

Mask SextantMask(int bits) {  // bit 0 top left, 1 top right, 2 middle left ...
  Mask m = 0;
  for (int i = 0; i < 6; ++i)
    if (bits & (1 << i)) m |= RectMask((i % 2) * 4, kThird[i / 2], (i % 2) * 4 + 4, kThird[i / 2 + 1]);
  return m;
}

struct Symbol {
  char32_t glyph;
  Mask fg;
  Mask grown_fg;   // within one pixel of the foreground
  Mask grown2_fg;  // within two pixels
  Mask grown_bg;
  Mask grown2_bg;
};

// Eighths of the height and width as the terminal's block elements draw them.
int Eighths(int n, int size) { return (n * size + 4) / 8; }

std::vector<std::pair<char32_t, Mask>> ShapeTable() {
  std::vector<std::pair<char32_t, Mask>> shapes;
  shapes.emplace_back(U' ', Mask{0});
  shapes.emplace_back(U'\u2580', RectMask(0, 0, 8, 7));  // ▀
  for (int k = 1; k <= 7; ++k)                          // ▁ to ▇
    shapes.emplace_back(static_cast<char32_t>(0x2580 + k), RectMask(0, kH - Eighths(k, kH), 8, kH));
  for (int k = 7; k >= 1; --k)  // ▉ to ▏
    shapes.emplace_back(static_cast<char32_t>(0x2589 + (7 - k)), RectMask(0, 0, Eighths(k, kW), kH));
  shapes.emplace_back(U'\u2590', RectMask(4, 0, 8, kH));                  // ▐
  shapes.emplace_back(U'\u2594', RectMask(0, 0, 8, Eighths(1, kH)));      // ▔
  shapes.emplace_back(U'\u2595', RectMask(kW - Eighths(1, kW), 0, 8, kH));  // ▕
  // Quadrants ▖ ▗ ▘ ▙ ▚ ▛ ▜ ▝ ▞ ▟: bit 0 upper left, 1 upper right, 2 lower left, 3 lower right.
  const int quadrants[10] = {4, 8, 1, 13, 9, 7, 11, 2, 6, 14};
  for (int i = 0; i < 10; ++i) {
    Mask m = 0;
    for (int q = 0; q < 4; ++q)
      if (quadrants[i] & (1 << q)) m |= RectMask((q % 2) * 4, (q / 2) * 7, (q % 2) * 4 + 4, (q / 2) * 7 + 7);
    shapes.emplace_back(static_cast<char32_t>(0x2596 + i), m);
  }
  // Sextants U+1FB00 on: every pattern but the empty, the full and the two
  // half columns, which the blocks above already have.
  char32_t sextant = 0x1FB00;
  for (int bits = 1; bits < 63; ++bits) {
    if (bits == 21 || bits == 42) continue;
    shapes.emplace_back(sextant++, SextantMask(bits));
  }
  // Bars one eighth thick at each height and width (U+1FB70 to U+1FB7B),
  // for the one-pixel lines, and the upper and right blocks of 2 to 7 eighths
  // (U+1FB82 to U+1FB8B) that the older blocks lack.
  for (int k = 2; k <= 7; ++k) {
    shapes.emplace_back(static_cast<char32_t>(0x1FB70 + k - 2), RectMask(Eighths(k - 1, kW), 0, Eighths(k, kW), kH));
    shapes.emplace_back(static_cast<char32_t>(0x1FB76 + k - 2), RectMask(0, Eighths(k - 1, kH), kW, Eighths(k, kH)));
  }
  const int upper_right[5] = {2, 3, 5, 6, 7};  // U+1FB82 to U+1FB86, U+1FB87 to U+1FB8B
  for (int i = 0; i < 5; ++i) {
    shapes.emplace_back(static_cast<char32_t>(0x1FB82 + i), RectMask(0, 0, kW, Eighths(upper_right[i], kH)));
    shapes.emplace_back(static_cast<char32_t>(0x1FB87 + i), RectMask(kW - Eighths(upper_right[i], kW), 0, kW, kH));
  }
  // Light box pieces, in the font's shapes.
  for (int code : {196, 179, 218, 191, 192, 217, 195, 180, 194, 193, 197})
    shapes.emplace_back(Cp437ToUnicode(static_cast<std::uint8_t>(code)), GlyphMask(static_cast<std::uint8_t>(code)));
  return shapes;
}

// The symbols of U+1FB00 on (sextants, eighth bars) are missing from many
// terminal fonts; the block set leaves them out.
constexpr char32_t kFirstLegacySymbol = 0x1FB00;

std::vector<Symbol> MakeSymbols(SymbolSet set) {
  std::vector<Symbol> out;
  for (auto [glyph, fg] : ShapeTable()) {
    if (set == SymbolSet::kBlocks && glyph >= kFirstLegacySymbol) continue;
    if (set == SymbolSet::kPlain && glyph != U' ' && (glyph < 0x2500 || glyph >= 0x2580)) continue;
    const Mask bg = ~fg & kAll;
    out.push_back({glyph, fg, Grow(fg), Grow(Grow(fg)), Grow(bg), Grow(Grow(bg))});
  }
  return out;
}

const std::vector<Symbol>& Symbols(SymbolSet set = SymbolSet::kFull) {
  static const std::vector<Symbol> full = MakeSymbols(SymbolSet::kFull);
  static const std::vector<Symbol> blocks = MakeSymbols(SymbolSet::kBlocks);
  static const std::vector<Symbol> plain = MakeSymbols(SymbolSet::kPlain);
  return set == SymbolSet::kBlocks ? blocks : set == SymbolSet::kPlain ? plain : full;
}

struct MaskHash {
  std::size_t operator()(Mask m) const {
    return std::hash<std::uint64_t>()(static_cast<std::uint64_t>(m) ^ (static_cast<std::uint64_t>(m >> 64) * 0x9E3779B97F4A7C15ULL));
  }
};

// The font's glyphs by their shape, for the cells that show a character:
// those with pixels both set and clear, whose character a terminal shows.
const std::unordered_map<Mask, std::uint8_t, MaskHash>& FontByMask() {
  static const auto table = [] {
    std::unordered_map<Mask, std::uint8_t, MaskHash> t;
    for (int code = 1; code < 256; ++code) {
      if (code == 255) continue;  // the no-break space
      const Mask m = GlyphMask(static_cast<std::uint8_t>(code));
      if (m == 0 || m == kAll) continue;
      t.emplace(m, static_cast<std::uint8_t>(code));  // the first code of a shape wins
    }
    return t;
  }();
  return table;
}

// Distance between two PC colours as shown, 0 to 1, never below 0.2 for two
// different colours: a colour shown as another is always an error.
const std::array<std::array<float, 16>, 16>& ColourDistance() {
  static const auto table = [] {
    std::array<std::array<float, 16>, 16> d{};
    for (int a = 0; a < 16; ++a)
      for (int b = 0; b < 16; ++b) {
        const Rgb& p = kStandardPalette[static_cast<std::size_t>(a)];
        const Rgb& q = kStandardPalette[static_cast<std::size_t>(b)];
        const float dr = static_cast<float>(p.r - q.r), dg = static_cast<float>(p.g - q.g),
                    db = static_cast<float>(p.b - q.b);
        const float dist = std::sqrt(dr * dr + dg * dg + db * db) / 441.7f;
        d[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = a == b ? 0.0f : std::max(0.2f, dist);
      }
    return d;
  }();
  return table;
}

constexpr float kNearOne = 0.3f;  // a pixel whose colour shows one pixel away
constexpr float kNearTwo = 0.5f;  // two pixels away
constexpr int kMainColours = 5;   // the pairs are made of the cell's commonest colours

struct Present {
  std::uint8_t colour;
  int count;
  Mask mask;
  Mask continued;  // its pixels on the cell's edge whose neighbour outside has this colour too
  float weight;
  Mask near1 = 0;  // within one pixel of this colour, and within two
  Mask near2 = 0;
};

// The error of showing the cell as symbol s in colour present[f] on
// present[b]; stops as soon as it passes limit. A pixel shown in the other
// colour of the pair is forgiven in part when both are shifts of a pixel or
// two: its own colour shows that near, and the colour it shows is that near
// in the cell.
GIUDIZIO_INLINED float Error(const std::vector<Present>& present, const Symbol& s, std::size_t f, std::size_t b,
                             float limit) {
  const auto& dist = ColourDistance();
  const std::uint8_t fg = present[f].colour, bg = present[b].colour;
  const Mask shown_bg = ~s.fg & kAll;
  float error = 0;
  for (std::size_t i = 0; i < present.size(); ++i) {
    const Present& p = present[i];
    const auto& row = dist[p.colour];
    if (i == f || i == b) {
      const bool is_fg = i == f;
      const Present& other = present[is_fg ? b : f];
      const Mask wrong = p.mask & (is_fg ? shown_bg : s.fg);
      if (wrong == 0) continue;
      const Mask near1 = wrong & (((is_fg ? s.grown_fg : s.grown_bg) & other.near1) | p.continued);
      const Mask near2 = wrong & (is_fg ? s.grown2_fg : s.grown2_bg) & other.near2 & ~near1;
      const int far = Count(wrong) - Count(near1) - Count(near2);
      const float d = row[is_fg ? bg : fg];
      error += p.weight * d * (kNearOne * static_cast<float>(Count(near1)) + kNearTwo * static_cast<float>(Count(near2)) +
                               static_cast<float>(far));
    } else {
      const Mask inner = p.mask & ~p.continued;
      const Mask edge = p.mask & p.continued;
      error += p.weight * (row[fg] * (static_cast<float>(Count(inner & s.fg)) + kNearOne * static_cast<float>(Count(edge & s.fg))) +
                           row[bg] * (static_cast<float>(Count(inner & shown_bg)) + kNearOne * static_cast<float>(Count(edge & shown_bg))));
    }
    if (error >= limit) break;
  }
  return error;
}

constexpr float kLineWeight = 1.5f;

// Whether the mask holds a whole row or a whole column of the cell.
GIUDIZIO_INLINED bool CrossesCell(Mask m) {
  for (int y = 0; y < kH; ++y)
    if (((m >> (y * kW)) & 0xFF) == 0xFF) return true;
  for (int x = 0; x < kW; ++x)
    if ((m & ColumnMask(x)) == ColumnMask(x)) return true;
  return false;
}

std::uint8_t PatchAt(const CellPatch& patch, int x, int y) {  // x, y of the cell, -1 to 8 and -1 to 14
  return patch[static_cast<std::size_t>((y + 1) * kPatchWidth + x + 1)];
}

GIUDIZIO_COUNTING_CLONES
SymbolCell ConvertCell(const CellPatch& patch, SymbolSet set, const SymbolConverter::Written& written) {
  // The colour that most of the ring holds along each edge, if any: an area
  // that goes on into the neighbour. A line that only crosses the edge does
  // not count, so it is not forgiven.
  const auto edge_colour = [&](int x0, int y0, int dx, int dy, int n) {
    std::array<int, 17> counts{};
    for (int i = 0; i < n; ++i) {
      const std::uint8_t c = PatchAt(patch, x0 + i * dx, y0 + i * dy);
      ++counts[c == kNoPixel ? 16 : c];
    }
    for (int c = 0; c < 16; ++c)
      if (2 * counts[static_cast<std::size_t>(c)] > n) return c;
    return -1;
  };
  const int above = edge_colour(0, -1, 1, 0, kW), below = edge_colour(0, kH, 1, 0, kW);
  const int before = edge_colour(-1, 0, 0, 1, kH), after = edge_colour(kW, 0, 0, 1, kH);
  std::array<Mask, 16> masks{};
  std::array<Mask, 16> continued{};
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const std::uint8_t c = PatchAt(patch, x, y) & 15;
      masks[c] |= Bit(x, y);
      const bool goes_on = (x == 0 && before == c && PatchAt(patch, -1, y) == c) ||
                           (x == kW - 1 && after == c && PatchAt(patch, kW, y) == c) ||
                           (y == 0 && above == c && PatchAt(patch, x, -1) == c) ||
                           (y == kH - 1 && below == c && PatchAt(patch, x, kH) == c);
      if (goes_on) continued[c] |= Bit(x, y);
    }
  std::vector<Present> present;
  for (int c = 0; c < 16; ++c) {
    const Mask m = masks[static_cast<std::size_t>(c)];
    if (m == 0) continue;
    const int n = Count(m);
    // Rare colours weigh more per pixel: a one-pixel line across the cell
    // (8 or 14 pixels) outweighs the background it lies on; a colour that
    // crosses the whole cell as a line weighs more again.
    float weight = std::sqrt(static_cast<float>(kW * kH) / static_cast<float>(n));
    if (CrossesCell(m)) weight *= kLineWeight;
    present.push_back({static_cast<std::uint8_t>(c), n, m, continued[static_cast<std::size_t>(c)], weight, Grow(m),
                       Grow(Grow(m))});
  }
  // Commonest first; among colours as common, those that stand out most from
  // the commonest one, such as a white frame beside a trail of colours.
  const auto commonest = std::max_element(present.begin(), present.end(), [](const Present& a, const Present& b) {
                           return a.count < b.count;
                         })->colour;
  const auto& dist = ColourDistance()[commonest];
  std::sort(present.begin(), present.end(), [&](const Present& a, const Present& b) {
    if (a.count != b.count) return a.count > b.count;
    return dist[a.colour] > dist[b.colour];
  });
  if (present.size() == 1) return {U' ', present[0].colour, present[0].colour};
  if (present.size() == 2) {
    const auto& fonts = FontByMask();
    for (int k = 0; k < 2; ++k) {
      const auto it = fonts.find(present[static_cast<std::size_t>(k)].mask);
      if (it == fonts.end()) continue;
      const char32_t glyph = Cp437ToUnicode(it->second);
      if (const std::optional<char32_t> shown = written ? written(glyph) : glyph)
        return {*shown, present[static_cast<std::size_t>(k)].colour, present[static_cast<std::size_t>(1 - k)].colour};
    }
  }
  const std::size_t main = std::min<std::size_t>(present.size(), kMainColours);
  SymbolCell best{U' ', present[0].colour, present[0].colour};
  float best_error = Error(present, Symbols()[0], 0, 0, 1e30f);
  for (std::size_t b = 0; b < main; ++b)
    for (std::size_t f = 0; f < main; ++f) {
      if (f == b) continue;
      const std::uint8_t fg = present[f].colour, bg = present[b].colour;
      // The colours of neither can at best show as the nearer of the two: a
      // pair that cannot beat the best so far is skipped.
      float floor = 0;
      for (const Present& p : present) {
        if (p.colour == fg || p.colour == bg) continue;
        const auto& row = ColourDistance()[p.colour];
        const float d = std::min(row[fg], row[bg]);
        floor += p.weight * d *
                 (static_cast<float>(Count(p.mask & ~p.continued)) + kNearOne * static_cast<float>(Count(p.mask & p.continued)));
      }
      if (floor >= best_error) continue;
      for (const Symbol& s : Symbols(set)) {
        if (s.fg == 0) continue;  // the blank is the one-colour case above
        const float e = Error(present, s, f, b, best_error);
        if (e < best_error) {
          best_error = e;
          best = {s.glyph, fg, bg};
        }
      }
    }
  return best;
}

// A patch as the cache's key.
struct PatchHash {
  std::size_t operator()(const CellPatch& p) const {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (std::size_t i = 0; i < p.size(); i += 8) {
      std::uint64_t w;
      std::memcpy(&w, p.data() + i, 8);
      h = (h ^ w) * 0x100000001b3ULL;
      h ^= h >> 31;
    }
    return static_cast<std::size_t>(h);
  }
};

}  // namespace

struct SymbolConverter::Cache {
  static constexpr std::size_t kLimit = 1 << 16;
  std::unordered_map<CellPatch, SymbolCell, PatchHash> cells;
};

SymbolConverter::SymbolConverter(SymbolSet set, Written written)
    : set_(set), written_(std::move(written)), cache_(std::make_unique<Cache>()) {}
SymbolConverter::~SymbolConverter() = default;

SymbolCell SymbolConverter::Convert(const CellPatch& patch) {
  if (const auto it = cache_->cells.find(patch); it != cache_->cells.end()) return it->second;
  if (cache_->cells.size() >= Cache::kLimit) cache_->cells.clear();
  const SymbolCell cell = ConvertCell(patch, set_, written_);
  cache_->cells.emplace(patch, cell);
  return cell;
}

std::array<std::uint8_t, 16> DisplayedIndexes(const GraphicsScreen& screen) {
  std::array<std::uint8_t, 16> map{};
  for (int i = 0; i < 16; ++i) map[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  const Rgb shown = screen.DisplayColour(0);
  int best = 0;
  long best_distance = -1;
  for (int i = 0; i < 16; ++i) {
    const Rgb& p = kStandardPalette[static_cast<std::size_t>(i)];
    const long d = (p.r - shown.r) * (p.r - shown.r) + (p.g - shown.g) * (p.g - shown.g) + (p.b - shown.b) * (p.b - shown.b);
    if (best_distance < 0 || d < best_distance) {
      best_distance = d;
      best = i;
    }
  }
  map[0] = static_cast<std::uint8_t>(best);
  return map;
}

void SymbolConverter::Render(const GraphicsScreen& screen, SymbolFrame& out) {
  const auto map = DisplayedIndexes(screen);
  const std::vector<std::uint8_t>& pixels = screen.Pixels();
  CellPatch patch;
  for (int row = 0; row < 25; ++row)
    for (int column = 0; column < 80; ++column) {
      const int left = column * kW - 1;
      const int top = row * kH - 1;
      for (int y = 0; y < kPatchHeight; ++y) {
        const int py = top + y;
        for (int x = 0; x < kPatchWidth; ++x) {
          const int px = left + x;
          const bool on_screen = px >= 0 && py >= 0 && px < GraphicsScreen::kWidth && py < GraphicsScreen::kHeight;
          patch[static_cast<std::size_t>(y * kPatchWidth + x)] =
              on_screen ? map[pixels[static_cast<std::size_t>(py * GraphicsScreen::kWidth + px)] & 15] : kNoPixel;
        }
      }
      // The corners of the ring tell nothing and would only split the cache.
      for (std::size_t corner : {std::size_t{0}, std::size_t{kPatchWidth - 1}, std::size_t{(kPatchHeight - 1) * kPatchWidth},
                                 std::size_t{kPatchHeight * kPatchWidth - 1}})
        patch[corner] = kNoPixel;
      out[static_cast<std::size_t>(row * 80 + column)] = Convert(patch);
    }
}

bool SymbolPixel(char32_t glyph, int x, int y) {
  static const auto shapes = [] {
    std::unordered_map<char32_t, Mask> m;
    for (const Symbol& s : Symbols()) m.emplace(s.glyph, s.fg);
    return m;
  }();
  if (x < 0 || x >= kW || y < 0 || y >= kH) return false;
  if (const auto it = shapes.find(glyph); it != shapes.end()) return (it->second & Bit(x, y)) != 0;
  if (const auto code = UnicodeToCp437(glyph)) return GlyphPixel(*code, x, y);
  return false;
}

GraphicsScreen DrawSymbols(const SymbolFrame& frame) {
  GraphicsScreen screen;
  for (int row = 0; row < 25; ++row)
    for (int column = 0; column < 80; ++column) {
      const SymbolCell& cell = frame[static_cast<std::size_t>(row * 80 + column)];
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
          screen.SetPixel(column * kW + x, row * kH + y, SymbolPixel(cell.glyph, x, y) ? cell.foreground : cell.background);
    }
  return screen;
}

}  // namespace giudizio
