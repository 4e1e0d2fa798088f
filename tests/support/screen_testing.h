// What the screen and flow tests share: key scripts joined with +, cells of
// a text screen read back as UTF-8, and whole screens compared with the text
// files in tests/golden.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "console/keyboard.h"
#include "console/text_screen.h"

namespace giudizio::testing {

inline std::vector<KeyStroke> operator+(std::vector<KeyStroke> a, const std::vector<KeyStroke>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Columns first..last of a row, as UTF-8.
inline std::string Cells(const TextScreen& screen, int row, int first, int last) {
  std::string cp437;
  for (int c = first; c <= last; ++c) cp437 += static_cast<char>(screen.At(row, c).code);
  return Cp437ToUtf8(cp437);
}

// The text of a screen area, row by row, as the teacher reads it: trailing
// blanks and the empty rows at the end left out.
inline std::string AreaText(const TextScreen& screen, int first_row, int last_row, int first_column, int last_column) {
  std::vector<std::string> rows;
  for (int row = first_row; row <= last_row; ++row) {
    std::string line = Cells(screen, row, first_column, last_column);
    line.erase(line.find_last_not_of(' ') + 1);
    rows.push_back(std::move(line));
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

// A run with UPDATE_GOLDEN=1 in the environment writes the file instead, for
// review in the diff.

inline void ExpectGolden(const std::string& name, const std::string& actual) {
  const std::string path = std::string(GIUDIZIO_GOLDEN_DIR) + "/" + name;
  const char* update = std::getenv("UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream out(path, std::ios::binary);
    out << actual;
    ASSERT_TRUE(out.good()) << "cannot write " << path;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << "missing golden file " << path << " (run with UPDATE_GOLDEN=1 to write it)";
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(actual, expected.str()) << "differs from " << path;
}

}  // namespace giudizio::testing
