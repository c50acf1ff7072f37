#include <gtest/gtest.h>

#include <cstring>

#include <set>
#include <string>

#include "velwin/rpc.h"

namespace {

RPC_WSTR W(std::u16string& s) { return reinterpret_cast<RPC_WSTR>(s.data()); }

std::u16string ToText(const UUID& uuid) {
  RPC_WSTR text = nullptr;
  EXPECT_EQ(UuidToStringW(&uuid, &text), RPC_S_OK);
  std::u16string out(reinterpret_cast<const char16_t*>(text));
  EXPECT_EQ(RpcStringFreeW(&text), RPC_S_OK);
  EXPECT_EQ(text, nullptr);
  return out;
}

TEST(Uuid, KnownTextBothWays) {
  std::u16string text = u"6B29FC40-CA47-1067-B31D-00DD010662DA";
  UUID uuid{};
  ASSERT_EQ(UuidFromStringW(W(text), &uuid), RPC_S_OK);
  EXPECT_EQ(uuid.Data1, 0x6B29FC40u);
  EXPECT_EQ(uuid.Data2, 0xCA47);
  EXPECT_EQ(uuid.Data3, 0x1067);
  const BYTE tail[8] = {0xB3, 0x1D, 0x00, 0xDD, 0x01, 0x06, 0x62, 0xDA};
  EXPECT_EQ(std::memcmp(uuid.Data4, tail, 8), 0);
  EXPECT_EQ(ToText(uuid), u"6b29fc40-ca47-1067-b31d-00dd010662da");
}

TEST(Uuid, CreatedUuidsAreRandomVersion4AndRoundTrip) {
  std::set<std::u16string> seen;
  for (int i = 0; i < 8; ++i) {
    UUID uuid{};
    ASSERT_EQ(UuidCreate(&uuid), RPC_S_OK);
    EXPECT_EQ(uuid.Data3 >> 12, 4) << "version 4";
    EXPECT_EQ(uuid.Data4[0] & 0xC0, 0x80) << "RFC 4122 variant";
    std::u16string text = ToText(uuid);
    ASSERT_EQ(text.size(), 36u);
    for (size_t k = 0; k < text.size(); ++k) {
      const bool hyphen = k == 8 || k == 13 || k == 18 || k == 23;
      const bool hex = (text[k] >= u'0' && text[k] <= u'9') || (text[k] >= u'a' && text[k] <= u'f');
      EXPECT_TRUE(hyphen ? text[k] == u'-' : hex) << k;
    }
    UUID back{};
    ASSERT_EQ(UuidFromStringW(W(text), &back), RPC_S_OK);
    EXPECT_EQ(back, uuid);
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 8u);
}

TEST(Uuid, MalformedTextIsRefused) {
  const std::u16string cases[] = {
      u"",
      u"{6b29fc40-ca47-1067-b31d-00dd010662da}",
      u"6b29fc40-ca47-1067-b31d-00dd010662d",     // one digit short
      u"6b29fc40-ca47-1067-b31d-00dd010662daa",   // one digit more
      u"6b29fc40ca47-1067-b31d-00dd010662da0",    // hyphen missing
      u"6b29fc4-0ca47-1067-b31d-00dd010662da",    // hyphen misplaced
      u"6b29fc40-ca47-1067-b31d-00dd010662dg",    // not hexadecimal
      u"6b29fc40-ca47-1067-b31d-00dd01066\uFF12da",  // full-width digit
      u"6b29fc40 ca47 1067 b31d 00dd010662da",
      u"6b29fc40-ca47-1067-b31d-00dd010662da ",
  };
  for (std::u16string text : cases) {
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    UUID uuid{0x11111111, 0x2222, 0x3333, {4, 4, 4, 4, 4, 4, 4, 4}};
    const UUID before = uuid;
    EXPECT_EQ(UuidFromStringW(W(text), &uuid), RPC_S_INVALID_STRING_UUID);
    EXPECT_EQ(uuid, before);
  }
  std::u16string embedded = u"6b29fc40-ca47-1067-b31d-00dd010662da";
  embedded[20] = 0;
  UUID uuid{};
  EXPECT_EQ(UuidFromStringW(W(embedded), &uuid), RPC_S_INVALID_STRING_UUID);
}

TEST(Uuid, NullArguments) {
  UUID uuid{1, 2, 3, {4}};
  EXPECT_EQ(UuidFromStringW(nullptr, &uuid), RPC_S_OK);
  EXPECT_EQ(uuid, UUID{}) << "a null string is the nil UUID";
  EXPECT_EQ(UuidCreate(nullptr), RPC_S_INVALID_ARG);
  EXPECT_EQ(UuidToStringW(&uuid, nullptr), RPC_S_INVALID_ARG);
  RPC_WSTR none = nullptr;
  EXPECT_EQ(RpcStringFreeW(&none), RPC_S_OK);
}

}  // namespace
