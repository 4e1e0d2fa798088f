// The zip container's checksum and a stored archive's layout.
#include "batch/zip_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace giudizio {
namespace {

std::uint32_t Le32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int k = 3; k >= 0; --k) value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
  return value;
}

TEST(ZipWriter, TheCrcIsZipsInOnePieceOrMany) {
  EXPECT_EQ(Crc32(""), 0u);
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(Crc32("56789", Crc32("1234")), 0xCBF43926u);
  const std::string long_text(1000, 'a');
  EXPECT_EQ(Crc32(long_text.substr(333), Crc32(long_text.substr(0, 333))), Crc32(long_text));
}

TEST(ZipWriter, AStoredArchiveGivesEachEntrysSizeAndCrcBeforeItsBytes) {
  std::string zip;
  ZipWriter writer([&](std::string_view piece) { zip += piece; return true; }, nullptr);
  writer.Add("a.xml", "<a/>");
  writer.Begin("b/ù.xml");
  writer.Append("<b>");
  writer.Append("</b>");
  writer.End();
  ASSERT_EQ(writer.Finish(), "");
  // a.xml: the local header, the name, the bytes as they are.
  EXPECT_EQ(Le32(zip, 0), 0x04034B50u);
  EXPECT_EQ(Le32(zip, 14), Crc32("<a/>"));
  EXPECT_EQ(Le32(zip, 18), 4u);
  EXPECT_EQ(Le32(zip, 22), 4u);
  EXPECT_EQ(zip.substr(30, 9), "a.xml<a/>");
  // b/ù.xml, made in pieces, likewise: no sizes after the data.
  const std::size_t b = 39;
  EXPECT_EQ(Le32(zip, b), 0x04034B50u);
  EXPECT_EQ(static_cast<unsigned char>(zip[b + 6]), 0u);  // flags: UTF-8 names only
  EXPECT_EQ(static_cast<unsigned char>(zip[b + 7]), 8u);
  EXPECT_EQ(Le32(zip, b + 14), Crc32("<b></b>"));
  EXPECT_EQ(Le32(zip, b + 18), 7u);
  EXPECT_EQ(zip.substr(b + 30, 15), "b/ù.xml<b></b>");
  // The end record: two entries, the directory right after them.
  const std::size_t end = zip.size() - 22;
  EXPECT_EQ(Le32(zip, end), 0x06054B50u);
  EXPECT_EQ(static_cast<unsigned char>(zip[end + 10]), 2u);
  EXPECT_EQ(Le32(zip, end + 16), b + 30 + 15);
  EXPECT_EQ(Le32(zip, end + 12), end - (b + 30 + 15));
}

TEST(ZipWriter, AWriteThatRefusesStopsTheArchive) {
  int calls = 0;
  ZipWriter writer([&](std::string_view) { ++calls; return false; }, nullptr);
  writer.Add("a", std::string(1 << 17, 'x'));
  EXPECT_FALSE(writer.Ok());
  writer.Add("b", std::string(1 << 17, 'y'));
  writer.Finish();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace giudizio
