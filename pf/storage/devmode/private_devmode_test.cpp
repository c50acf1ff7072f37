#include "storage/devmode/private_devmode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Qvpf {
namespace {

// A DEVMODE with `coreSize` bytes of core data whose size word sits where
// the core kind keeps it, followed by `tail` more driver bytes.
std::vector<BYTE> Devmode(DWORD coreKind, WORD coreSize, WORD driverExtra) {
  std::vector<BYTE> bytes(sizeof(DEVMODEW) + driverExtra, 0);
  auto* dm = reinterpret_cast<DEVMODEW*>(bytes.data());
  dm->dmSize = sizeof(DEVMODEW);
  dm->dmDriverExtra = driverExtra;
  const size_t at = sizeof(DEVMODEW) + (coreKind == kCoreUnidrv ? 8 : 114);
  if (at + 2 <= bytes.size()) std::memcpy(bytes.data() + at, &coreSize, 2);
  return bytes;
}

void PutDword(std::vector<BYTE>& b, size_t at, DWORD v) { std::memcpy(b.data() + at, &v, 4); }

TEST(PrivateDevmode, PacksVersionsOnlyWhereADotFollows) {
  const struct {
    const char* text;
    DWORD packed;
  } kCases[] = {{"6.13.0.4", 0x6D000000}, {"6.13.0.4.", 0x6D000004}, {"6.5.0.0", 0x65000000},
                {"6.0.0.0", 0x60000000},  {"", 0},                     {"x.7.", 0x07000000},
                {"6.17.300.", 0x61 << 24 | 0x2C << 16}};
  for (const auto& c : kCases) EXPECT_EQ(PackVersionString(c.text), c.packed) << c.text;
  EXPECT_EQ(PackVersionString(nullptr), 0u);
}

TEST(PrivateDevmode, FindsThePartBehindEachCore) {
  const struct {
    DWORD core;
    WORD coreSize;
    WORD extra;
    long expected;  // offset behind the public part, -1 none
  } kCases[] = {
      {kCoreUnidrv, 40, 40 + 48, 40},      {kCoreUnidrv, 40, 10, -1},  // below 11: no core size, no room
      {kCorePostScript, 120, 120 + 32, 120}, {kCorePostScript, 120, 116, 0},  // 116: size not read
      {kCorePostScript, 120, 148, -1},
      {kCoreUnidrv, 40, 40 + 31, -1},      {kCoreUnidrv, 40, 40 + 32, 40},  // a bare header is a part
      {7, 40, 40 + 48, -1},
  };
  for (const auto& c : kCases) {
    std::vector<BYTE> b = Devmode(c.core, c.coreSize, c.extra);
    // Signatures where each reading would look.
    for (size_t at : {size_t{0}, size_t{c.coreSize}})
      if (sizeof(DEVMODEW) + at + 8 <= b.size()) PutDword(b, sizeof(DEVMODEW) + at + 4, kPrivateSignature);
    void* part = FindPrivateDevmode(reinterpret_cast<DEVMODEW*>(b.data()), c.core);
    if (c.expected < 0) {
      EXPECT_EQ(part, nullptr) << c.core << " " << c.extra;
    } else {
      EXPECT_EQ(part, b.data() + sizeof(DEVMODEW) + c.expected) << c.core << " " << c.extra;
    }
  }
  EXPECT_EQ(FindPrivateDevmode(nullptr, kCoreUnidrv), nullptr);
}

TEST(PrivateDevmode, CheckedPartNeverReachesBeyondTheDevmode) {
  std::vector<BYTE> b = Devmode(kCoreUnidrv, 16, 16 + 64);
  const size_t part = sizeof(DEVMODEW) + 16;
  PutDword(b, part + 4, kPrivateSignature);
  auto* dm = reinterpret_cast<DEVMODEW*>(b.data());
  PutDword(b, part, 4000);  // claims far more than is there
  PrivatePart p = GetPrivatePart(dm, kCoreUnidrv);
  ASSERT_TRUE(p);
  EXPECT_EQ(p.usable, 64u);
  EXPECT_EQ(p.ValueBytes(), 32u);
  PutDword(b, part, 40);  // claims less: its own size holds
  EXPECT_EQ(GetPrivatePart(dm, kCoreUnidrv).usable, 40u);
  PutDword(b, part, 12);  // shorter than the header
  EXPECT_FALSE(GetPrivatePart(dm, kCoreUnidrv));
  // A part handed over by pointer is bounded by the DEVMODE around it.
  PutDword(b, part, 4000);
  EXPECT_EQ(BoundPrivatePart(b.data() + part, dm, 0xFFFF).usable, 64u);
  EXPECT_EQ(BoundPrivatePart(b.data() + part, nullptr, 100).usable, 100u);
  EXPECT_FALSE(BoundPrivatePart(b.data() + part, nullptr, 31));
  // A part in a held copy is bounded by the copy, whatever its words say.
  dm->dmDriverExtra = 0xFFFF;
  const struct {
    const char* what;
    size_t at, from, to;  // the part, and the copy's first and end offsets
    DWORD usable;
  } held[] = {
      {"the copy's end", part, 0, b.size(), 64},
      {"a shorter copy", part, 0, b.size() - 10, 54},
      {"too few for a header", part, 0, part + 31, 0},
      {"before the copy", part, part + 1, b.size(), 0},
      {"at the copy's end", part, 0, part, 0},
  };
  for (const auto& h : held)
    EXPECT_EQ(PrivatePartIn(b.data() + h.at, b.data() + h.from, h.to - h.from).usable, h.usable) << h.what;
  EXPECT_FALSE(PrivatePartIn(nullptr, b.data(), b.size()));
}

TEST(PrivateDevmode, StoredDefaultsAndEffectiveVersion) {
  std::vector<BYTE> b(40, 0);
  PutDword(b, 8, 0x6D001234);
  PutDword(b, 0, 33);
  EXPECT_TRUE(IsUsableStoredDefault(b.data(), 33));
  EXPECT_FALSE(IsUsableStoredDefault(b.data(), 32)) << "a bare header";
  PutDword(b, 0, 41);
  EXPECT_FALSE(IsUsableStoredDefault(b.data(), 40)) << "size beyond the bytes read";
  PutDword(b, 0, 40);
  PutDword(b, 8, 0x65000000);
  EXPECT_FALSE(IsUsableStoredDefault(b.data(), 40)) << "another layout";

  PrivateDevmodeHeader h{};
  h.signature = h.signatureCopy = kPrivateSignature;
  h.version = 1;
  h.versionCopy = kPrivateVersion65;
  EXPECT_EQ(EffectiveVersion(h), kPrivateVersion65);
  h.signatureCopy = 0;
  EXPECT_EQ(EffectiveVersion(h), kForeignVersion);
}

}  // namespace
}  // namespace Qvpf
