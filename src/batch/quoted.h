// A value as a message quotes it: between guillemets, every character a
// terminal would act on or not show written out, cut when long. Every
// message that quotes what the user gave (a cell, a sheet's name, an
// option's value, a file's folder) goes through it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace giudizio {

// The longest quoted value, in characters; a longer one is cut and ends in "…".
inline constexpr std::size_t kQuotedMaxCharacters = 80;

// «value»: line ends and tabs as blanks; the other control characters, the
// invisible format characters (direction marks among them) and the line and
// paragraph separators as U+XXXX; a byte that is not UTF-8 as U+FFFD's �.
std::string Quoted(std::string_view utf8);

// The same without the guillemets, cut at `max_characters` (a file's name
// at the head of a message is shown whole).
std::string Visible(std::string_view utf8, std::size_t max_characters = kQuotedMaxCharacters);

}  // namespace giudizio
