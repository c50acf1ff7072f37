// The request channel before the model is loaded: which first requests make
// a server, which requests are handled, and blocks whose sizes do not fit
// the input they came in.
#include "ddm/server/ddm_server.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ddm/server/ddm_channel.h"
#include "velwin/handle.h"
#include "velwin/sync.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

// Builds the 16-byte header (preset, kind, command, param, size) followed by payload bytes of
// 0xAB. The size field and the real payload length are separate arguments, so a test can claim
// more than it supplies: size 100 with data 10 gives a 26-byte block.
std::vector<BYTE> Block(SHORT kind, SHORT command, LONG param = 0, LONG size = 0, size_t data = 0, LONG preset = -10) {
  std::vector<BYTE> bytes(sizeof(DdmEscapeRequest) + data, 0xAB);
  DdmEscapeRequest request{preset, kind, command, param, size};
  std::memcpy(bytes.data(), &request, sizeof request);
  return bytes;
}

// The result comes back in the first four bytes, the slot Block fills with the preset, so a caller
// reads the preset again when nothing was answered.
LONG ResultOf(const std::vector<BYTE>& block) {
  LONG result = 0;
  std::memcpy(&result, block.data(), 4);
  return result;
}

// Each refused case differs from the accepted one in just one of escape, kind or command, so a
// failure points at the check that let it through.
TEST(DdmChannel, OnlyTheCreateRequestMakesAServer) {
  struct Case {
    DWORD escape;
    SHORT kind;
    SHORT command;
    bool made;
  } const cases[] = {
      {DDMESC_REQUEST, 0, 1000, true},  {DDMESC_REQUEST, 0, 1001, false}, {DDMESC_REQUEST, 1, 1000, false},
      {0x1201, 0, 1000, false},
  };
  for (const auto& c : cases) {
    auto block = Block(c.kind, c.command, 1);
    // Kept to show that a refused request leaves the whole block as it was, preset included.
    const auto before = block;
    auto server = CreateDdmServer(nullptr, nullptr, c.escape, block.data(), static_cast<DWORD>(block.size()));
    EXPECT_EQ(server != nullptr, c.made) << c.command;
    if (server) {
      EXPECT_EQ(ResultOf(block), kDdmOk);
      EXPECT_EQ(server->Variant(), 1);
    } else {
      EXPECT_EQ(block, before);
    }
  }
  // Bit 0 of the parameter chooses the printer's shared settings.
  auto block = Block(0, 1000, 2);
  // Parameter 2 is nonzero but has bit 0 clear, so the variant must be 0; testing the parameter
  // for nonzero would give 1 here. The 16 passed is exactly the header, the smallest input
  // accepted.
  auto server = CreateDdmServer(nullptr, nullptr, DDMESC_REQUEST, block.data(), 16);
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(server->Variant(), 0);
  // A header that does not fit the input makes nothing.
  EXPECT_EQ(CreateDdmServer(nullptr, nullptr, DDMESC_REQUEST, block.data(), 15), nullptr);
}

TEST(DdmChannel, UnhandledRequestsKeepThePreset) {
  auto create = Block(0, 1000);
  auto server = CreateDdmServer(nullptr, nullptr, DDMESC_REQUEST, create.data(), 16);
  ASSERT_NE(server, nullptr);
  const struct {
    SHORT kind;
    SHORT command;
  } unhandled[] = {{0, 1000}, {2, 7}, {3, 7}, {1, 16}, {2, 16}, {1, 17}, {2, 17}, {4, 1}, {-1, 1}};
  // The preset -12 differs from Block's default -10. Comparing whole blocks also catches a handler
  // that returns false after it has already written a result.
  for (const auto& u : unhandled) {
    auto block = Block(u.kind, u.command, 0, 0, 0, -12);
    const auto before = block;
    EXPECT_FALSE(HandleDdmRequest(server.get(), nullptr, DDMESC_REQUEST, block.data(), 16, false)) << u.command;
    EXPECT_EQ(block, before);
  }
  // Kind 1, command 1 is a request the server does take on the right escape, as the next test
  // shows. The two refusals here therefore come from the escape 0x1201 and from 12 bytes being
  // less than the 16-byte header.
  auto block = Block(1, 1);
  EXPECT_FALSE(HandleDdmRequest(server.get(), nullptr, 0x1201, block.data(), 16, false));
  EXPECT_FALSE(HandleDdmRequest(server.get(), nullptr, DDMESC_REQUEST, block.data(), 12, false));
}

// These requests are recognised but cannot be carried out: the call answers true and the failure
// travels in the result field. That differs from an unhandled request, which answers false and
// keeps its preset.
TEST(DdmChannel, RequestsBeforeInitialiseAndLyingSizesFail) {
  auto create = Block(0, 1000);
  auto server = CreateDdmServer(nullptr, nullptr, DDMESC_REQUEST, create.data(), 16);
  ASSERT_NE(server, nullptr);
  struct Case {
    SHORT kind;
    SHORT command;
    LONG size;
    size_t data;
  } const cases[] = {
      {1, 1, 0, 0},        // no model yet
      {1, 4, 0, 0},
      {2, 11, 8, 8},
      {3, 11, 8, 8},
      {2, 11, 9, 8},       // capacity past the input
      {3, 4, 100, 10},     // length past the input
      {3, 1, -1, 16},      // negative length
      {0, 1002, 0, 0},     // save without a model
  };
  // The input size passed is the real block length, so the size field is what lies. For {2, 11, 9,
  // 8} the input is 16 + 8 = 24 bytes while the claimed capacity would need 25.
  for (const auto& c : cases) {
    auto block = Block(c.kind, c.command, 0, c.size, c.data);
    auto before = block;
    ASSERT_TRUE(HandleDdmRequest(server.get(), nullptr, DDMESC_REQUEST, block.data(),
                                 static_cast<DWORD>(block.size()), false));
    EXPECT_EQ(ResultOf(block), kDdmFailed) << c.kind << "/" << c.command;
    // Only the result field changes.
    std::memcpy(before.data(), block.data(), 4);
    // With the result copied into the snapshot, equality covers the rest of the header and the
    // 0xAB payload, so a failed read must not have written part of an answer.
    EXPECT_EQ(block, before);
  }
}

class DdmChannelMutex : public velwin::testing::SysRootTest {};

// The flag chooses which mutex name is looked for, and the two are independent: opening one must
// not make the other look open. A named mutex goes away with its last handle, so the checks after
// CloseHandle would also fail if the probe kept a handle of its own.
TEST_F(DdmChannelMutex, ExistsWhileAHandleIsOpen) {
  EXPECT_FALSE(IsDdmChannelOpen(false));
  HANDLE mutex = CreateMutexW(nullptr, FALSE, kDdmMutexUnidrv);
  ASSERT_NE(mutex, nullptr);
  EXPECT_TRUE(IsDdmChannelOpen(false));
  EXPECT_FALSE(IsDdmChannelOpen(true));
  CloseHandle(mutex);
  EXPECT_FALSE(IsDdmChannelOpen(false));
  HANDLE narrow = CreateMutexA(nullptr, FALSE, "Local\\Mutex for DDM IF");
  ASSERT_NE(narrow, nullptr);
  EXPECT_TRUE(IsDdmChannelOpen(true));
  CloseHandle(narrow);
  EXPECT_FALSE(IsDdmChannelOpen(true));
}

}  // namespace
}  // namespace Qvpf
