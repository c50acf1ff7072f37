// The chunks of a per-page PostScript text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "page_text_chunks.h"

namespace {

struct Chunk {
  DWORD continuation, version;
  WORD point, page;
  std::string text;
};

std::vector<Chunk> Split(const std::string& text, WORD point, WORD page) {
  std::vector<Chunk> chunks;
  std::vector<BYTE> buffer;
  SendPageTextChunks(buffer, point, page, text, [&](const BYTE* data, DWORD size) {
    EXPECT_EQ(size, kPageTextChunkSize);
    Chunk c{};
    std::memcpy(&c.continuation, data, 4);
    std::memcpy(&c.version, data + 4, 4);
    std::memcpy(&c.point, data + 8, 2);
    std::memcpy(&c.page, data + 10, 2);
    c.text.assign(reinterpret_cast<const char*>(data + 12), strnlen(reinterpret_cast<const char*>(data + 12), 65536));
    chunks.push_back(c);
  });
  return chunks;
}

TEST(PageTextChunks, SplitsAt65535Bytes) {
  const struct {
    size_t length;
    std::vector<DWORD> continuations;
    std::vector<size_t> sizes;
  } kCases[] = {
      {0, {0}, {0}},
      {10, {0}, {10}},
      {65535, {0}, {65535}},
      {65536, {0, 1}, {65535, 1}},
      {2 * 65535, {0, 1}, {65535, 65535}},
      {2 * 65535 + 3, {0, 1, 1}, {65535, 65535, 3}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.length);
    std::string text(c.length, ' ');
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
    const auto chunks = Split(text, kPsInjectEndPageSetup, 7);
    ASSERT_EQ(chunks.size(), c.continuations.size());
    std::string joined;
    for (size_t i = 0; i < chunks.size(); ++i) {
      EXPECT_EQ(chunks[i].continuation, c.continuations[i]);
      EXPECT_EQ(chunks[i].version, 0x10000u);
      EXPECT_EQ(chunks[i].point, kPsInjectEndPageSetup);
      EXPECT_EQ(chunks[i].page, 7);
      EXPECT_EQ(chunks[i].text.size(), c.sizes[i]);
      joined += chunks[i].text;
    }
    EXPECT_EQ(joined, text);
  }
}

TEST(PageTextChunks, ShortChunkAfterLongOneIsCleared) {
  std::vector<BYTE> buffer;
  std::vector<std::string> seen;
  auto keep = [&](const BYTE* data, DWORD) { seen.emplace_back(reinterpret_cast<const char*>(data + 12)); };
  SendPageTextChunks(buffer, kPsInjectShowPage, 0, std::string(100, 'x'), keep);
  SendPageTextChunks(buffer, kPsInjectShowPage, 0, "y", keep);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], "y") << "nothing of the earlier text is left behind";
}

}  // namespace
