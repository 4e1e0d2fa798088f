// The PC's sixteen colours by name: the indexes of kStandardPalette, as the
// text screen's foreground and background and the graphics screen's pixels
// take them.
#pragma once

namespace giudizio::colour {

inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;  // the status frame, the pupil's names, the typed text
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;    // the panel frames, the menu, the markers
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;  // the judgments, the exit dialog's arrow
inline constexpr int kLightGrey = 7;
inline constexpr int kDarkGrey = 8;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightGreen = 10;  // the title's texts and field
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kLightMagenta = 13;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;

}  // namespace giudizio::colour
