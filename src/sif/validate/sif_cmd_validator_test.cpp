// The command-stream checker on streams written by the command writer.
#include "sif_cmd_validator.h"

#include <gtest/gtest.h>

#include <vector>

#include "sif/sinks/sif_cmd_stream.h"

namespace {

using Bytes = std::vector<uint8_t>;

int32_t ToVector(void* target, const void* bytes, int32_t count) {
  auto* v = static_cast<Bytes*>(target);
  v->insert(v->end(), static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + count);
  return 0;
}

struct Stream {
  Bytes bytes;
  SIF_CmdWriter w{ToVector, &bytes, 0};

  void JobHeader() {
    SIF_Cmd_Command(&w, 'A');
    SIF_Cmd_U8(&w, 0x81, 0);
    SIF_Cmd_U16(&w, 0x82, 6);
    SIF_Cmd_U16(&w, 0x83, 1);
  }
  void PageHeader(uint8_t coding, uint8_t planes) {
    SIF_Cmd_Command(&w, 'C');
    SIF_Cmd_U8(&w, 0x91, 0);
    SIF_Cmd_U8(&w, 0x94, 4);
    SIF_Cmd_Pair32(&w, 0x9A, 10, 2);
    SIF_Cmd_U8(&w, 0x9C, coding);
    SIF_Cmd_U8(&w, 0x9F, planes);
    SIF_Cmd_Command(&w, 'Q');
  }
  void Alla2Record(const std::vector<Bytes>& streams) {
    Bytes data(32, 0);
    const uint32_t words[8] = {32, 0x101, 0x43210, 0x42A1, 0xFF0000, 0, 0, 0};
    for (int i = 0; i < 8; ++i)
      for (int b = 0; b < 4; ++b) data[4 * i + b] = uint8_t(words[i] >> (8 * b));
    for (size_t i = 0; i + 1 < streams.size(); ++i)
      for (int b = 0; b < 4; ++b) data.push_back(uint8_t(streams[i].size() >> (8 * b)));
    for (const Bytes& s : streams) data.insert(data.end(), s.begin(), s.end());
    SIF_Cmd_PlaneRecordHead(&w, 0, uint32_t(data.size()));
    SIF_Cmd_Bytes(&w, data.data(), int32_t(data.size()));
  }
  void PageEnd() {
    SIF_Cmd_Command(&w, 'S');
    SIF_Cmd_Command(&w, 'D');
  }
};

TEST(CmdValidator, TypedLengthsAtTheirBoundaries) {
  struct Case {
    uint32_t length;
    Bytes head;
  } cases[] = {{255, {0xA1, 0xFF}},
               {256, {0xA2, 0x00, 0x01}},
               {32766, {0xA2, 0xFE, 0x7F}},
               {32767, {0xA4, 0xFF, 0x7F, 0x00, 0x00}}};
  for (const Case& c : cases) {
    Stream s;
    SIF_Cmd_TypedLength(&s.w, c.length);
    EXPECT_EQ(s.bytes, c.head) << c.length;
    EXPECT_EQ(SIF_Cmd_TypedLengthSize(c.length), int32_t(c.head.size()));
  }
}

TEST(CmdValidator, AProductionJobSplitsIntoItsPlanes) {
  Stream s;
  s.JobHeader();
  s.PageHeader(1, 5);
  const std::vector<Bytes> planes = {Bytes(300, 1), Bytes(7, 2), {}, {}, {}};
  s.Alla2Record(planes);
  s.PageEnd();
  SIF_Cmd_Command(&s.w, 'B');
  const sif_validate::Job job = sif_validate::Parse(s.bytes, sif_validate::Shape::kProduction);
  ASSERT_TRUE(job.ok()) << job.error;
  ASSERT_EQ(job.pages.size(), 1u);
  const sif_validate::Page& p = job.pages[0];
  ASSERT_TRUE(p.alla2);
  ASSERT_EQ(p.streams.size(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(Bytes(p.streams[i].begin(), p.streams[i].end()), planes[i]);
  EXPECT_EQ(p.Number(0x9A, 0), 10u);
  EXPECT_EQ(p.Number(0x9A, 1), 2u);
  EXPECT_EQ(job.header.at(0x82).numbers[0], 6u);
}

TEST(CmdValidator, MalformedStreamsAreRefusedWithAReason) {
  struct Case {
    const char* name;
    Bytes bytes;
  };
  Stream good;
  good.JobHeader();
  good.PageHeader(1, 2);
  good.Alla2Record({Bytes(3, 9), Bytes(4, 8)});
  good.PageEnd();
  SIF_Cmd_Command(&good.w, 'B');
  std::vector<Case> cases;
  cases.push_back({"no job end", Bytes(good.bytes.begin(), good.bytes.end() - 1)});
  Bytes after = good.bytes;
  after.push_back('B');
  cases.push_back({"bytes after the end", after});
  Bytes longLength = {'A', 0x81, 0xA1, 0, 0x82, 0xA2, 6, 0, 0x83, 0xA2, 1, 0, 'C', 0x91, 0xA1, 0, 0x94, 0xA1, 4, 'Q',
                      'R', 0xA3, 0xA1, 0, 0xA4, 0xB1, 0xA2, 3, 0, 1, 2, 3, 'S', 'D', 'B'};
  cases.push_back({"length not in its shortest type", longLength});
  Bytes unordered = {'A', 0x81, 0xA1, 0, 0x82, 0xA2, 6, 0, 0x83, 0xA2, 1, 0, 'C', 0x94, 0xA1, 4, 0x91, 0xA1, 0, 'Q',
                     'S', 'D', 'B'};
  cases.push_back({"header out of order", unordered});
  cases.push_back({"end without a page", {'A', 0x81, 0xA1, 0, 0x82, 0xA2, 6, 0, 0x83, 0xA2, 1, 0, 'B'}});
  cases.push_back({"no job header", {'C', 'Q', 'S', 'D', 'B'}});
  Bytes badType = good.bytes;
  badType[2] = 0xA7;
  cases.push_back({"unknown type byte", badType});
  for (const Case& c : cases) {
    const sif_validate::Job job = sif_validate::Parse(c.bytes, sif_validate::Shape::kProduction);
    EXPECT_FALSE(job.ok()) << c.name;
  }
  // Every cut of a good stream is refused, and none reads past its end.
  for (size_t n = 1; n < good.bytes.size(); ++n)
    EXPECT_FALSE(sif_validate::Parse(std::span(good.bytes.data(), n), sif_validate::Shape::kProduction).ok()) << n;
  EXPECT_TRUE(sif_validate::Parse(good.bytes, sif_validate::Shape::kProduction).ok());
  EXPECT_TRUE(sif_validate::Parse({}, sif_validate::Shape::kProduction).ok());  // a job without pages
}

TEST(CmdValidator, PlaneSizesLargerThanTheRecordAreRefused) {
  Stream s;
  s.JobHeader();
  s.PageHeader(1, 3);
  Bytes data(32 + 8, 0);
  const uint32_t words[10] = {32, 0x101, 0x43210, 0x42A1, 0xFF0000, 0, 0, 0, 100, 100};
  for (int i = 0; i < 10; ++i)
    for (int b = 0; b < 4; ++b) data[size_t(4 * i + b)] = uint8_t(words[i] >> (8 * b));
  data.resize(data.size() + 150);
  SIF_Cmd_PlaneRecordHead(&s.w, 0, uint32_t(data.size()));
  SIF_Cmd_Bytes(&s.w, data.data(), int32_t(data.size()));
  s.PageEnd();
  SIF_Cmd_Command(&s.w, 'B');
  EXPECT_FALSE(sif_validate::Parse(s.bytes, sif_validate::Shape::kProduction).ok());
}

}  // namespace
