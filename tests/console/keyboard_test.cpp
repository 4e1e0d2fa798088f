// ReadKey and PollKey on the key queue, function-key texts.
#include "console/keyboard.h"

#include <gtest/gtest.h>

namespace giudizio {
namespace {

TEST(Keyboard, ReadKeyOnCursorUpGivesZeroAndDropsTheScanCode) {
  Keyboard k;
  k.Push(KeyStroke::Scan(scan::kUp));
  k.Push(KeyStroke::Character('a'));
  EXPECT_EQ(k.TakeForRead(), 0);
  EXPECT_EQ(k.TakeForRead(), 'a');
  EXPECT_FALSE(k.HasKey());
}

TEST(Keyboard, PollKeyOnCursorUpGivesZeroAndTheScanCode) {
  Keyboard k;
  k.Push(KeyStroke::Scan(scan::kUp));
  EXPECT_EQ(k.TakeForPoll(), std::string("\0\x48", 2));
  EXPECT_EQ(k.TakeForPoll(), "");
}

TEST(Keyboard, FunctionKeyTypesItsTextOneCharacterPerCall) {
  for (const bool poll : {false, true}) {
    Keyboard k;
    k.SetFunctionKeyText(1, "1");
    k.SetFunctionKeyText(2, "ab");
    k.Push(KeyStroke::Function(1));
    k.Push(KeyStroke::Function(2));
    k.Push(KeyStroke::Character('z'));
    std::string got;
    while (k.HasKey()) got += poll ? k.TakeForPoll() : std::string(1, static_cast<char>(k.TakeForRead()));
    EXPECT_EQ(got, "1abz") << (poll ? "poll" : "read");
  }
}

TEST(Keyboard, FunctionKeyWithoutTextIsAKeyWithoutCharacter) {
  Keyboard k;
  k.Push(KeyStroke::Function(5));
  k.Push(KeyStroke::Function(10));
  EXPECT_EQ(k.TakeForPoll(), std::string("\0\x3f", 2));  // F5: 63
  EXPECT_EQ(k.TakeForRead(), 0);
  EXPECT_FALSE(k.HasKey());
}

TEST(Keyboard, FunctionKeyTextIsCutTo15) {
  Keyboard k;
  k.SetFunctionKeyText(3, "0123456789abcdefgh");
  EXPECT_EQ(k.FunctionKeyText(3), "0123456789abcde");
}

TEST(Keyboard, DiscardDropsEverythingAlsoAHalfTypedText) {
  Keyboard k;
  k.SetFunctionKeyText(1, "abc");
  k.Push(KeyStroke::Function(1));
  k.Push(KeyStroke::Character('x'));
  EXPECT_EQ(k.TakeForRead(), 'a');
  k.Discard();
  EXPECT_FALSE(k.HasKey());
  EXPECT_EQ(k.TakeForPoll(), "");
}

TEST(Keyboard, AFloodIsCappedLikeAFullBuffer) {
  Keyboard k;
  for (int i = 0; i < 10000; ++i) k.Push(KeyStroke::Character('k'));
  EXPECT_EQ(k.Waiting(), Keyboard::kQueueLimit);
}

}  // namespace
}  // namespace giudizio
