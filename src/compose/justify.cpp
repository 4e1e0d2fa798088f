// The narrative panel's justification.
#include "compose/justify.h"

#include <array>
#include <string_view>

namespace giudizio {

namespace {

constexpr std::string_view kIndent = "      ";

bool StartsWithIndent(std::string_view line) { return line.substr(0, kIndent.size()) == kIndent; }

}  // namespace

void JustifyLine(std::string& display_line, int i, const Composer& composer) {
  JustifyLine(display_line, i, composer, kShownNarrativeLines);
}

void JustifyLine(std::string& display_line, int i, const Composer& composer, int last) {
  const auto n = static_cast<int>(Columns(composer, display_line));
  if (n == kWideLimit) return;
  if (i < 1 || i >= last || i >= composer.line_limit || i >= kComposerLines) return;
  const std::string& next = composer.PanelLines(1, i + 1);
  if (next.empty() || StartsWithIndent(next)) return;
  // A line longer than the panel cannot be narrowed without losing text; the
  // composition never leaves one.
  const int extra = kWideLimit - n;
  if (extra < 0) return;

  const std::size_t start = StartsWithIndent(display_line) ? kIndent.size() : 0;
  std::array<std::size_t, kWideLimit> gaps{};  // the 0-based place of each gap's blank
  std::size_t gap_count = 0;
  for (std::size_t k = start; k < display_line.size(); ++k)
    if (display_line[k] == ' ') gaps[gap_count++] = k;
  // A line without a gap has nowhere to widen and stays as it is. The number
  // of gaps has no limit: a line of many one-letter names is widened by the
  // same rule over all of them.
  const int g = static_cast<int>(gap_count);
  if (g == 0) return;

  const int share = extra / g;
  const int rest = extra - share * g;
  // The left-over blanks go one each to gaps 1, g, 2, g - 1, ...: the first
  // (rest + 1) / 2 from the left and the last rest / 2 from the right.
  const int from_left = (rest + 1) / 2;
  const int from_right = rest / 2;

  // Kept from call to call and swapped with the line, so that widening
  // allocates only while the two buffers grow to the panel's width. Not
  // thread_local: one thread composes, and a thread-local destructor that
  // cannot be registered for want of memory ends the process in the C
  // library instead of as a memory failure of the program's.
  static std::string widened;
  widened.clear();
  widened.reserve(static_cast<std::size_t>(kWideLimit));
  std::size_t copied = 0;
  for (int k = 1; k <= g; ++k) {
    const std::size_t blank = gaps[static_cast<std::size_t>(k - 1)];
    widened.append(display_line, copied, blank + 1 - copied);
    const bool served = k <= from_left || k > g - from_right;
    widened.append(static_cast<std::size_t>(share + (served ? 1 : 0)), ' ');
    copied = blank + 1;
  }
  widened.append(display_line, copied);
  display_line.swap(widened);
}

}  // namespace giudizio
