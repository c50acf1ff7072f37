// IEEE 1284 device IDs split into pairs, and their Base64 status blocks.
#include <gtest/gtest.h>

#include "device_id.h"

namespace {

using devinfo::CParseDeviceID;

TEST(DeviceIdText, PiecesPairsAndEdges) {
  CParseDeviceID id;
  id.SetText(u";;MFG:Vel; MDL:Corvus C40 ;CMD :PJL;A: b;noColon;:empty;URL:http://x:80/;MDL:Again;tail:lost");
  EXPECT_EQ(id.Parse(), 6);
  EXPECT_EQ(id.Value(u"MFG"), u"Vel");
  EXPECT_EQ(id.Value(u"MDL"), u"Again") << "a repeated key keeps its last value";
  EXPECT_EQ(id.Value(u"CMD "), u"PJL") << "white space beside the colon stays";
  EXPECT_EQ(id.Value(u"A"), u" b");
  EXPECT_EQ(id.Value(u""), u"empty");
  EXPECT_EQ(id.Value(u"URL"), u"http://x:80/");
  EXPECT_FALSE(id.Value(u"tail")) << "text after the last ';' is not taken";
  EXPECT_FALSE(id.Value(u"noColon"));
  EXPECT_FALSE(id.Value(u"mdl"));
}

TEST(DeviceIdText, StatusBlockDecodes) {
  struct Case {
    const char16_t* sts;
    int result;
    std::vector<uint8_t> block;
  };
  const Case cases[] = {
      {u"AAEC", 1, {0, 1, 2}},
      {u"pTw=", 1, {0xA5, 0x3C}},
      {u"/w==", 1, {0xFF}},
      {u"", 1, {}},
      {u"pTw", 0, {}},
      {u"p=Tw", 0, {}},
      {u"pT w=", 0, {}},
      {u"====", 0, {}},
  };
  for (const Case& c : cases) {
    CParseDeviceID id;
    id.SetText(std::u16string(u"MDL:M;STS:") + c.sts + u";");
    id.Parse();
    EXPECT_EQ(id.DecodeStatus(), c.result);
    EXPECT_EQ(id.block(), c.block);
  }
  // Without "STS" the earlier block stays.
  CParseDeviceID id;
  id.SetText(u"STS:AAEC;");
  id.Parse();
  ASSERT_EQ(id.DecodeStatus(), 1);
  id.SetText(u"MDL:M;");
  id.Parse();
  EXPECT_EQ(id.DecodeStatus(), 0);
  EXPECT_EQ(id.block().size(), 3u);
}

}  // namespace
