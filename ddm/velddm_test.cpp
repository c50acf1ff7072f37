// The library's exports on a session against the real driver path: the
// device context this process creates loads velui, whose escape interface
// answers every request.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ddm_api.h"
#include "ddm_results.h"
#include "escapes/escape_record.h"
#include "testing/ddm_printer.h"
#include "velwin/devmode.h"
#include "velwin/gdi.h"
#include "velwin/testing/temp_root.h"
#include "velwin/last_error.h"
#include "velwin/handle.h"
#include "velwin/sync.h"
#include "velwin/spooler.h"
#include "velwin/utf.h"

namespace Qvps::ddm {
namespace {

// Drives the exported DdmDLL_ calls against installed sample printers and checks result codes as
// well as data. Sessions work on cached settings: a change stays in its session until a save,
// after which a later session or velctl in another process can read it. Reads mostly take two
// calls, first with size 0 and no buffer, which answers kTooSmall and fills in the size, then with
// a buffer of that size. The PostScript tests open their own sessions through the SpecialOne
// initialisers and so must also close them.
constexpr WORD kDuplexId = 16;         // a value in the sample's block
constexpr WORD kDriverNameId = 259;    // a string in the sample's block
constexpr WORD kUnknownId = 7777;

// Owns one shared-mode session per test. TearDown closes it, so a test must not terminate session_
// itself; further sessions that a test opens are its own to close.
class VelddmSession : public testing::DdmPrinterTest {
 protected:
  void SetUp() override {
    // A failed ASSERT only leaves the function it stands in. The wrapper makes a failed base
    // set-up stop here too, before a session is opened on a printer that is not there.
    ASSERT_NO_FATAL_FAILURE(DdmPrinterTest::SetUp());
    session_ = DdmDLL_InitializeEx("Corvus", kModeShared);
    ASSERT_NE(session_, nullptr);
  }
  void TearDown() override {
    // TearDown runs even when SetUp gave up early, and then there is no session to close.
    if (session_) {
      EXPECT_EQ(DdmDLL_Termination(session_), kOk);
    }
  }
  // Returns a copy of the whole settings block, which tests compare before and after a refused
  // call. The checks are EXPECTs because a gtest ASSERT cannot stand in a function that returns a
  // value.
  std::vector<BYTE> Block() {
    LONG size = 0;
    EXPECT_EQ(DdmDLL_GetDDMSetting(session_, &size, nullptr), kTooSmall);
    std::vector<BYTE> block(static_cast<size_t>(size));
    EXPECT_EQ(DdmDLL_GetDDMSetting(session_, &size, block.data()), kOk);
    return block;
  }
  // Gives the size of the ID's slot, not the length of the text in it: a 14-character name still
  // needs a buffer of the full capacity to be read.
  LONG StringCapacity(WORD id) {
    LONG size = 0;
    EXPECT_EQ(DdmDLL_GetStringData(session_, id, nullptr, &size), kTooSmall);
    return size;
  }

  DdmSession session_ = nullptr;
};

TEST_F(VelddmSession, TypedCallsAnswerFromTheCachedSettings) {
  LONG value = 0;
  EXPECT_EQ(DdmDLL_GetValue(session_, 545, &value), kOk);
  EXPECT_EQ(value, 46);
  // Only the low 16 bits are kept: 0x12345 comes back as 0x2345.
  EXPECT_EQ(DdmDLL_SetValue(session_, 545, 0x12345), kOk);
  EXPECT_EQ(DdmDLL_GetValue(session_, 545, &value), kOk);
  EXPECT_EQ(value, 0x2345);
  EXPECT_EQ(DdmDLL_SetValue(session_, 547, 0xFFFF), kOk);
  EXPECT_EQ(DdmDLL_GetValue(session_, 547, &value), kOk);
  // A 16-bit value widened with its sign would read as -1 here, not 65535.
  EXPECT_EQ(value, 0xFFFF);  // unsigned

  const LONG capacity = StringCapacity(kDriverNameId);
  ASSERT_GT(capacity, 16);
  // Filled with 'x' rather than zeros, so the string comparison below passes only if the call
  // itself wrote the terminator.
  std::vector<char> text(static_cast<size_t>(capacity) + 1, 'x');
  LONG size = capacity;
  EXPECT_EQ(DdmDLL_GetStringData(session_, kDriverNameId, text.data(), &size), kOk);
  EXPECT_STREQ(text.data(), "VEL Corvus C40");

  // Block entries answer with the type they hold (16 is a value, 259 a string). The record values
  // 545 and 546 answer with the type that was asked for, so the same mistake has different codes
  // depending on where the ID lives.
  const struct {
    const char* what;
    // The string and font getters share this signature, so one table can drive both.
    // DdmDLL_GetValue takes no size and is checked on its own after the loop.
    LONG (*call)(DdmSession, WORD, LPVOID, LONG*);
    WORD id;
    LONG result;
  } mismatches[] = {
      {"record value as a string", DdmDLL_GetStringData, 545, kIsString},
      {"record value as a font", DdmDLL_GetLogFontData, 546, kIsFont},
      {"value entry as a string", DdmDLL_GetStringData, kDuplexId, kIsValue},
      {"string entry as a font", DdmDLL_GetLogFontData, kDriverNameId, kIsString},
      {"unknown ID", DdmDLL_GetStringData, kUnknownId, kNoSuchId},
  };
  for (const auto& m : mismatches) {
    // Set anew for every row, since the call gets a pointer to it and could change it.
    LONG any = 64;
    EXPECT_EQ(m.call(session_, m.id, text.data(), &any), m.result) << m.what;
  }
  LONG intoString = 0;
  EXPECT_EQ(DdmDLL_GetValue(session_, kDriverNameId, &intoString), kIsString);

  // Size protocol: one byte short leaves the size as it was.
  size = capacity - 1;
  EXPECT_EQ(DdmDLL_GetStringData(session_, kDriverNameId, text.data(), &size), kTooSmall);
  EXPECT_EQ(size, capacity - 1);
  // Without a buffer only size 0 counts as a size query; with 3 the call fails as a bad argument.
  size = 3;
  EXPECT_EQ(DdmDLL_GetStringData(session_, kDriverNameId, nullptr, &size), kFailed);
  EXPECT_EQ(DdmDLL_GetStringData(session_, kDriverNameId, text.data(), nullptr), kFailed);

  // Writes: longer than the slot is refused, shorter clears the rest.
  std::vector<char> tooLong(static_cast<size_t>(capacity) + 1, 'y');
  EXPECT_EQ(DdmDLL_SetStringData(session_, kDriverNameId, tooLong.data(), capacity + 1), kTooLong);
  // Two bytes with no terminator counted: the given length decides what is stored.
  EXPECT_EQ(DdmDLL_SetStringData(session_, kDriverNameId, "ab", 2), kOk);
  // The 'z' filler makes any byte that the read leaves untouched fail the zero check below.
  std::vector<char> back(static_cast<size_t>(capacity), 'z');
  size = capacity;
  EXPECT_EQ(DdmDLL_GetStringData(session_, kDriverNameId, back.data(), &size), kOk);
  EXPECT_EQ(std::string(back.data(), 2), "ab");
  for (LONG i = 2; i < capacity; ++i) ASSERT_EQ(back[static_cast<size_t>(i)], 0) << i;
}

TEST_F(VelddmSession, HandlesAndArgumentsOutsideASession) {
  LONG value = 0;
  // The version is the one ID answered without a session here; the duplex ID below fails on the
  // same null handle.
  EXPECT_EQ(DdmDLL_GetValue(nullptr, kVersionId, &value), kOk);
  EXPECT_EQ(value, 0x2030001);
  EXPECT_EQ(DdmDLL_GetValue(nullptr, kVersionId, nullptr), kFailed);
  EXPECT_EQ(DdmDLL_GetValue(nullptr, kDuplexId, &value), kFailed);
  EXPECT_EQ(DdmDLL_SaveData(nullptr), kFailed);
  EXPECT_EQ(DdmDLL_Termination(nullptr), kFailed);
  // Escape-only exports: a null handle is not an escape session.
  LONG size = 0;
  // The same null handle gives kNotSupported from these exports, but kFailed from the ones above.
  // Callers that branch on the code see the difference.
  EXPECT_EQ(DdmDLL_SetCustomizeFile(nullptr, u"x"), kNotSupported);
  EXPECT_EQ(DdmDLL_GetIndividualValue(nullptr, kDuplexId, &value), kNotSupported);
  EXPECT_EQ(DdmDLL_GetFeatureMayExistDdmProblem(nullptr, &size, nullptr), kNotSupported);
  // These two are refused even with a valid session.
  EXPECT_EQ(DdmDLL_EncryptString(session_, 1, nullptr, nullptr), kNotSupported);
  EXPECT_EQ(DdmDLL_DeleteAllData(session_, kKindWatermark), kNotSupported);

  // These initialisers report failure by a null session alone, with no reason. The SpecialOne
  // variants tested further down hand one back through their result argument.
  EXPECT_EQ(DdmDLL_InitializeEx("Corvus", 2), nullptr);
  EXPECT_EQ(DdmDLL_InitializeEx("No such printer", kModeShared), nullptr);
  EXPECT_EQ(DdmDLL_InitializeEx(std::string(260, 'C').c_str(), kModeShared), nullptr);
  EXPECT_EQ(DdmDLL_Initialize(nullptr), nullptr);
}

TEST_F(VelddmSession, RequestsTheDriverDoesNotHandleFail) {
  LONG value = 0, size = 16;
  BYTE info[16] = {};
  BYTE data[64] = {};
  // The ID is known and the arguments are complete, so kFailed here stands for a request that went
  // unanswered.
  EXPECT_EQ(DdmDLL_GetSupportOptionInfo(session_, kDuplexId, &size, info, data), kFailed);
  EXPECT_EQ(DdmDLL_GetIndividualValue(session_, kDuplexId, &value), kFailed);
  EXPECT_EQ(DdmDLL_SetIndividualValue(session_, kDuplexId, 1), kFailed);
  // An unknown ID keeps its own code and is not folded into the general failure above.
  EXPECT_EQ(DdmDLL_GetIndividualValue(session_, kUnknownId, &value), kNoSuchId);
  size = sizeof data;
  EXPECT_EQ(DdmDLL_GetFeatureMayExistDdmProblem(session_, &size, data), kFailed);
}

TEST_F(VelddmSession, WholeBlockAndRecordRefuseWhatDoesNotFit) {
  std::vector<BYTE> block = Block();
  LONG size = static_cast<LONG>(block.size()) - 1;
  // One byte short is kFailed for the whole block, whereas the string getter answers kTooSmall in
  // the same situation.
  EXPECT_EQ(DdmDLL_GetDDMSetting(session_, &size, block.data()), kFailed);
  EXPECT_EQ(DdmDLL_SetDDMSetting(session_, static_cast<LONG>(block.size()) - 1, block.data()), kFailed);
  EXPECT_EQ(DdmDLL_SetDDMSetting(session_, static_cast<LONG>(block.size()), nullptr), kFailed);
  // Same length, but a header that states another one.
  std::vector<BYTE> lying = block;
  // The first byte is part of the length the header states. The cast wraps 255 to 0, so the stated
  // length differs whatever the byte was.
  lying[0] = static_cast<BYTE>(lying[0] + 1);
  EXPECT_EQ(DdmDLL_SetDDMSetting(session_, static_cast<LONG>(lying.size()), lying.data()), kFailed);
  // None of the refused writes may have changed part of the block.
  EXPECT_EQ(Block(), block);
  // The untouched block is accepted, which shows that the refusal above was about the header and
  // not about writing a block back as such.
  EXPECT_EQ(DdmDLL_SetDDMSetting(session_, static_cast<LONG>(block.size()), block.data()), kOk);

  size = 0;
  EXPECT_EQ(DdmDLL_ExtractData(session_, &size, nullptr), kTooSmall);
  EXPECT_EQ(size, 824);
  EscapeRecord record{};
  EXPECT_EQ(DdmDLL_ExtractData(session_, &size, &record), kOk);
  EXPECT_EQ(record.mark, kEscapeMark);
  EXPECT_STREQ(record.printerName, "Corvus");
  EXPECT_EQ(record.version, kInterfaceVersion);

  // Malformed replacements change nothing.
  EscapeRecord otherKind = record;
  otherKind.mark = 7584;
  otherKind.values[0] = 1;
  const struct {
    const char* what;
    LONG size;
    const void* data;
    LONG result;
  } refused[] = {
      {"823 bytes", 823, &record, kWrongSize},
      {"825 bytes", 825, &record, kWrongSize},
      {"no record", 824, nullptr, kFailed},
      {"another kind of session", 824, &otherKind, kNotThisSession},
  };
  // The size has to be exactly 824; a longer buffer is refused just like a shorter one.
  for (const auto& r : refused) EXPECT_EQ(DdmDLL_ReplaceData(session_, r.size, r.data), r.result) << r.what;
  LONG value = 0;
  EXPECT_EQ(DdmDLL_GetValue(session_, 545, &value), kOk);
  EXPECT_EQ(value, 46);

  // A record whose handles and pointers are foreign: only its values are
  // taken, the session keeps its device context and block.
  EscapeRecord foreign = record;
  // Neither number is a usable handle or address. Had the session adopted them, the block and
  // DEVMODE reads below could not return the old contents.
  foreign.dc = reinterpret_cast<HDC>(0x1234);
  foreign.block = reinterpret_cast<BYTE*>(0x5678);
  foreign.devmodeSize = 3;
  foreign.values[RecordSlot(548)] = 99;
  EXPECT_EQ(DdmDLL_ReplaceData(session_, 824, &foreign), kOk);
  EXPECT_EQ(DdmDLL_GetValue(session_, 548, &value), kOk);
  EXPECT_EQ(value, 99);
  EXPECT_EQ(Block(), block);
  size = 0;
  EXPECT_EQ(DdmDLL_ExtractDevmode(session_, &size, nullptr), kTooSmall);
  // The size recorded before the replacement, not the 3 that the foreign record claimed.
  EXPECT_EQ(size, static_cast<LONG>(record.devmodeSize));
  std::vector<BYTE> devmode(static_cast<size_t>(size));
  EXPECT_EQ(DdmDLL_ExtractDevmode(session_, &size, devmode.data()), kOk);
}

TEST_F(VelddmSession, DevmodeTravelsInBothForms) {
  LONG wideSize = 0;
  ASSERT_EQ(DdmDLL_ExtractDevmodeEx(session_, &wideSize, nullptr, 0), kTooSmall);
  std::vector<BYTE> wide(static_cast<size_t>(wideSize));
  ASSERT_EQ(DdmDLL_ExtractDevmodeEx(session_, &wideSize, wide.data(), 0), kOk);
  LONG ansiSize = 0;
  ASSERT_EQ(DdmDLL_ExtractDevmodeEx(session_, &ansiSize, nullptr, kFlagAnsiDevmode), kTooSmall);
  // Only the two 32-character name fields, device and form, change width. Each loses 32 bytes, so
  // the ANSI form is 64 bytes shorter; the driver's extra bytes keep their length.
  EXPECT_EQ(ansiSize, wideSize - 64);
  std::vector<BYTE> ansi(static_cast<size_t>(ansiSize));
  LONG short_ = ansiSize - 1;
  EXPECT_EQ(DdmDLL_ExtractDevmodeEx(session_, &short_, ansi.data(), kFlagAnsiDevmode), kTooSmall);
  ASSERT_EQ(DdmDLL_ExtractDevmodeEx(session_, &ansiSize, ansi.data(), kFlagAnsiDevmode), kOk);

  // Copied into real structures because a byte vector is not a DEVMODE object, and fields should
  // not be read through a cast pointer.
  DEVMODEW w;
  DEVMODEA a;
  std::memcpy(&w, wide.data(), sizeof w);
  std::memcpy(&a, ansi.data(), sizeof a);
  EXPECT_EQ(a.dmSize, sizeof(DEVMODEA));
  EXPECT_STREQ(reinterpret_cast<const char*>(a.dmDeviceName), "Corvus");
  EXPECT_EQ(a.dmDriverExtra, w.dmDriverExtra);
  EXPECT_EQ(a.dmPaperSize, w.dmPaperSize);
  EXPECT_EQ(a.dmDuplex, w.dmDuplex);
  EXPECT_EQ(a.dmMediaType, w.dmMediaType);
  // Behind the public structure the bytes must be identical in both forms: the driver's private
  // part is carried over, not converted.
  EXPECT_EQ(std::vector<BYTE>(ansi.begin() + sizeof(DEVMODEA), ansi.end()),
            std::vector<BYTE>(wide.begin() + sizeof(DEVMODEW), wide.end()));

  // Back in the ANSI form, and in the wide form; sizes must match exactly.
  EXPECT_EQ(DdmDLL_ReplaceDevmodeEx(session_, ansiSize + 1, ansi.data(), kFlagAnsiDevmode), kWrongSize);
  // The same session takes the ANSI form here and the wide form below; the flag tells it how to
  // read the bytes.
  EXPECT_EQ(DdmDLL_ReplaceDevmodeEx(session_, ansiSize, ansi.data(), kFlagAnsiDevmode), kOk);
  EXPECT_EQ(DdmDLL_ReplaceDevmode(session_, wideSize - 1, wide.data()), kWrongSize);
  EXPECT_EQ(DdmDLL_ReplaceDevmode(session_, wideSize, nullptr), kFailed);
  EXPECT_EQ(DdmDLL_ReplaceDevmode(session_, wideSize, wide.data()), kOk);
}

TEST_F(VelddmSession, ReplacedDevmodeWhosePrivatePartOverrunsItIsRefused) {
  // The driver's part lies behind the Unidrv core's, whose size word is at
  // offset 8 of the driver extra; the part's first word is its own size.
  LONG size = 0;
  ASSERT_EQ(DdmDLL_ExtractDevmode(session_, &size, nullptr), kTooSmall);
  std::vector<BYTE> held(static_cast<size_t>(size));
  ASSERT_EQ(DdmDLL_ExtractDevmode(session_, &size, held.data()), kOk);
  DEVMODEW dm;
  std::memcpy(&dm, held.data(), sizeof dm);
  // The core's size word ends at byte 10 of the driver extra, so the extra has to be longer than
  // that before the word is read.
  ASSERT_GE(dm.dmDriverExtra, 11);
  WORD core = 0;
  std::memcpy(&core, held.data() + dm.dmSize + 8, sizeof core);
  // The part starts where the core ends. With a public part of 220 bytes and a core of 100, for
  // example, it would start at byte 320.
  const size_t partAt = size_t{dm.dmSize} + core;
  // The first 32 bytes of the part are copied as its header below, so they must lie inside the
  // buffer.
  ASSERT_LE(partAt + 32, held.size());
  DWORD partSize = 0;
  std::memcpy(&partSize, held.data() + partAt, sizeof partSize);
  // The moved header will have only 48 bytes left to the end. A part that states more than 64 is
  // then certain to overrun the DEVMODE.
  ASSERT_GT(partSize, 64u);
  const std::vector<BYTE> blockBefore = Block();

  // Its header moved towards the end: a core part that claims the room.
  std::vector<BYTE> moved = held;
  // Makes the core claim all of the extra except its last 48 bytes, which puts the part's header
  // 48 bytes before the end of the DEVMODE.
  const WORD movedCore = static_cast<WORD>(dm.dmDriverExtra - 48);
  std::memcpy(moved.data() + dm.dmSize + 8, &movedCore, sizeof movedCore);
  // Taken from the unmodified copy, with its original size word. The 32 bytes fit into the 48 that
  // remain, so the test itself writes within its buffer.
  std::memcpy(moved.data() + dm.dmSize + movedCore, held.data() + partAt, 32);
  // In place, with a size beyond the DEVMODE.
  std::vector<BYTE> grown = held;
  // The largest size that fits is held.size() - partAt, and this is one more. In a DEVMODE of 1000
  // bytes with the part at 400, 600 would fit and 601 is stated.
  const DWORD grownSize = static_cast<DWORD>(held.size() - partAt + 1);
  std::memcpy(grown.data() + partAt, &grownSize, sizeof grownSize);
  // The word at offset 12 gets the same number, so the refusal cannot come from the two
  // disagreeing.
  std::memcpy(grown.data() + partAt + 12, &grownSize, sizeof grownSize);
  const struct {
    const char* what;
    // A reference, so the table copies nothing; the vectors must outlive it.
    const std::vector<BYTE>& devmode;
  } lying[] = {{"header 48 bytes before the end", moved}, {"size one byte beyond the end", grown}};
  for (const auto& l : lying) {
    EXPECT_EQ(DdmDLL_ReplaceDevmode(session_, size, l.devmode.data()), kWrongSize) << l.what;
    EXPECT_EQ(DdmDLL_ReplaceDevmodeEx(session_, size, l.devmode.data(), 0), kWrongSize) << l.what;
    EXPECT_EQ(Block(), blockBefore) << l.what;
    std::vector<BYTE> after(held.size());
    LONG afterSize = size;
    ASSERT_EQ(DdmDLL_ExtractDevmode(session_, &afterSize, after.data()), kOk);
    // A refused DEVMODE must leave both the settings block and the held DEVMODE byte for byte as
    // they were.
    EXPECT_EQ(after, held) << l.what;
  }
  // The original bytes of the same length still pass, so it was the contents that were refused.
  EXPECT_EQ(DdmDLL_ReplaceDevmode(session_, size, held.data()), kOk);
}

TEST_F(VelddmSession, SavedSettingsReachTheNextSession) {
  LONG duplex = 0;
  ASSERT_EQ(DdmDLL_GetValue(session_, kDuplexId, &duplex), kOk);
  // Picks a value that differs from the current one: 3 normally, 2 if it is already 3. The next
  // session can then not pass by merely showing the initial setting.
  const LONG changed = duplex == 3 ? 2 : 3;
  ASSERT_EQ(DdmDLL_SetValue(session_, kDuplexId, changed), kOk);
  // A mode-0 session has no user's copy to store.
  EXPECT_EQ(DdmDLL_SaveDataForUser(session_), kFailed);
  ASSERT_EQ(DdmDLL_SaveData(session_), kOk);

  // Opened while the first session is still open; what it reads has to come from the save, not
  // from a termination.
  DdmSession next = DdmDLL_InitializeEx("Corvus", kModeShared);
  ASSERT_NE(next, nullptr);
  LONG read = 0;
  EXPECT_EQ(DdmDLL_GetValue(next, kDuplexId, &read), kOk);
  EXPECT_EQ(read, changed);
  EXPECT_EQ(DdmDLL_Termination(next), kOk);
}

// The printer's stored DeviceCapabilities answer of one capability.
std::optional<DWORD> CachedAnswer(const std::u16string& entry) {
  std::u16string name = u"Corvus";
  HANDLE printer = nullptr;
  if (!OpenPrinterW(name.data(), &printer, nullptr)) return std::nullopt;
  const std::u16string key = u"PrinterDriverData\\DriverSettings\\Capabilities\\" + entry;
  DWORD type = 0, value = 0, needed = 0;
  const DWORD error = GetPrinterDataExW(printer, key.c_str(), u"Result", &type, reinterpret_cast<BYTE*>(&value),
                                        sizeof value, &needed);
  // Closed before the error is looked at, so the handle is released on both paths.
  ClosePrinter(printer);
  if (error != ERROR_SUCCESS) return std::nullopt;
  return value;
}

// Writes an answer straight into the printer's store, without a session. Writing needs full
// access, while the reader above opens the printer with default rights.
void PlantAnswer(const std::u16string& entry, DWORD value) {
  std::u16string name = u"Corvus";
  HANDLE printer = nullptr;
  PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinterW(name.data(), &printer, &all));
  const std::u16string key = u"PrinterDriverData\\DriverSettings\\Capabilities\\" + entry;
  // An EXPECT, so that a failed write still reaches ClosePrinter.
  EXPECT_EQ(SetPrinterDataExW(printer, key.c_str(), u"Result", REG_DWORD, reinterpret_cast<BYTE*>(&value),
                              sizeof value),
            static_cast<DWORD>(ERROR_SUCCESS));
  ClosePrinter(printer);
}

TEST_F(VelddmSession, SaveRenewsTheStoredCapabilityAnswers) {
  // Stale answers in the printer's store: a save recomputes them from the
  // settings it stored; a session closed without saving leaves them.
  // Two of the answers a save renews.
  const std::u16string entries[] = {u"DC_BINS_LONGTIME", u"DC_DUPLEX_LONGTIME"};
  // A marker: as long as it is read back, nothing has recomputed the answer.
  constexpr DWORD kStale = 4321;
  for (const auto& entry : entries) ASSERT_NO_FATAL_FAILURE(PlantAnswer(entry, kStale));
  DdmSession other = DdmDLL_InitializeEx("Corvus", kModeShared);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(DdmDLL_Termination(other), kOk);
  for (const auto& entry : entries) EXPECT_EQ(CachedAnswer(entry), kStale);

  ASSERT_EQ(DdmDLL_SaveData(session_), kOk);
  for (const auto& entry : entries) {
    const auto answer = CachedAnswer(entry);
    ASSERT_TRUE(answer) << velwin::ToUtf8(entry);
    EXPECT_NE(*answer, kStale) << velwin::ToUtf8(entry);
  }
  EXPECT_EQ(CachedAnswer(u"DC_DUPLEX_LONGTIME"), 1u);  // the sample prints both sides
}

TEST_F(VelddmSession, CustomizeFileIsCompiledAndStored) {
  // A distributor's customization locks Duplex to the long edge; the
  // receiver compiles it, reloads and saves with full rights.
  namespace fs = std::filesystem;
  // The directory in the test's root that the path C:\Windows\Temp below refers to.
  const fs::path temp = root() / "c" / "Windows" / "Temp";
  fs::create_directories(temp);
  fs::copy_file(std::string(VEL_SAMPLES) + "/corvus/corvus_locks.dxd", temp / "locks.dxd");
  EXPECT_EQ(DdmDLL_SetCustomizeFile(session_, nullptr), kFailed);
  EXPECT_EQ(DdmDLL_SetCustomizeFile(session_, std::u16string(261, u'x').c_str()), kFailed);
  // A well-formed path to a file that is not there has its own code, apart from the kFailed for a
  // null or overlong path.
  EXPECT_EQ(DdmDLL_SetCustomizeFile(session_, u"C:\\Windows\\Temp\\missing.dxd"), -36);
  LONG before = 0;
  ASSERT_EQ(DdmDLL_GetValue(session_, kDuplexId, &before), kOk);
  // No DdmDLL_SaveData follows: this call stores the result itself, and the new session below sees
  // it.
  ASSERT_EQ(DdmDLL_SetCustomizeFile(session_, u"C:\\Windows\\Temp\\locks.dxd"), kOk);

  DdmSession next = DdmDLL_InitializeEx("Corvus", kModeShared);
  ASSERT_NE(next, nullptr);
  LONG after = 0;
  EXPECT_EQ(DdmDLL_GetValue(next, kDuplexId, &after), kOk);
  // Relies on the sample's initial duplex value not being the long edge already; otherwise the
  // lock would change nothing that shows here.
  EXPECT_NE(after, before);
  EXPECT_EQ(DdmDLL_Termination(next), kOk);
}

TEST_F(VelddmSession, PostScriptOnlyInitialisersRefuseOtherDrivers) {
  LONG result = 0;
  EXPECT_EQ(DdmDLL_InitializeExSpecialOne("Corvus", kModeShared, &result), nullptr);
  EXPECT_EQ(result, kNotSupported);
  // Cleared before each call, so a code left over from the previous one cannot satisfy the check.
  result = 0;
  EXPECT_EQ(DdmDLL_InitializeExWSpecialOne(u"Corvus", kModeUser, &result), nullptr);
  EXPECT_EQ(result, kNotSupported);
  // The result pointer may be null; the caller then learns only that no session was opened.
  EXPECT_EQ(DdmDLL_InitializeExSpecialOne("Corvus", kModeShared, nullptr), nullptr);
  result = 0;
  EXPECT_EQ(DdmDLL_InitializeExSpecialOne(std::string(260, 'C').c_str(), kModeShared, &result), nullptr);
  EXPECT_EQ(result, kNotSupported);
}

using VelddmPostScript = testing::DdmPostScriptPrinterTest;

TEST_F(VelddmPostScript, OpensWithoutWaitingForAnotherProgram) {
  // Another program is creating its device context: busy at once.
  HANDLE other = CreateMutexW(nullptr, TRUE, u"Local\\Mutex for DDM IF");
  ASSERT_NE(other, nullptr);
  LONG result = 0;
  EXPECT_EQ(DdmDLL_InitializeExSpecialOne("CorvusPS", kModeShared, &result), nullptr);
  EXPECT_EQ(result, kBusy);
  // Closing the last handle removes the mutex and its name, so the next call no longer finds it
  // busy.
  CloseHandle(other);
  result = 0;
  EXPECT_EQ(DdmDLL_InitializeExSpecialOne("CorvusPS", 2, &result), nullptr);
  EXPECT_EQ(result, kFailed);

  // Free again: the session opens, and its mutex handle is closed once
  // the device context is made.
  result = 0;
  DdmSession session = DdmDLL_InitializeExWSpecialOne(u"CorvusPS", kModeShared, &result);
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(result, kOk);
  HANDLE again = CreateMutexW(nullptr, TRUE, u"Local\\Mutex for DDM IF");
  ASSERT_NE(again, nullptr);
  // CreateMutexW also returns a handle when the name already exists, so only the last error tells
  // that the session let go of it. It has to be read before another call can overwrite it.
  EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  CloseHandle(again);
  EXPECT_EQ(DdmDLL_Termination(session), kOk);
}

TEST_F(VelddmPostScript, ChangesTheSettingsVelctlReadsInAnotherProcess) {
  LONG result = 0;
  DdmSession session = DdmDLL_InitializeExSpecialOne("CorvusPS", kModeShared, &result);
  ASSERT_NE(session, nullptr) << result;
  LONG duplex = 0;
  ASSERT_EQ(DdmDLL_GetValue(session, kDuplexId, &duplex), kOk);
  EXPECT_EQ(duplex, 1);
  std::vector<char> name(64, 0);
  LONG size = static_cast<LONG>(name.size());
  ASSERT_EQ(DdmDLL_GetStringData(session, kDriverNameId, name.data(), &size), kOk);
  EXPECT_STREQ(name.data(), "VEL Corvus PS");  // the printer's own driver
  ASSERT_EQ(DdmDLL_SetValue(session, kDuplexId, 3), kOk);
  ASSERT_EQ(DdmDLL_SaveData(session), kOk);
  EXPECT_EQ(DdmDLL_Termination(session), kOk);

  // The tool runs as a separate process and finds the test's printer through this root, not
  // through anything held in memory here.
  const std::string machine = "VEL_SYSROOT=" + velwin::testing::ShellQuoted(root()) + " ";
  const auto shown = velwin::testing::RunTool(machine + velwin::testing::BinDir().string() + "/velctl ddm CorvusPS get 16");
  ASSERT_EQ(shown.exit_code, 0) << shown.out;
  // The 3 is the value saved above; the session had read 1 before the change.
  EXPECT_EQ(shown.out, "16 Duplex 3 1\n");

  // The next session reads the stored value.
  session = DdmDLL_InitializeExWSpecialOne(u"CorvusPS", kModeShared, &result);
  ASSERT_NE(session, nullptr) << result;
  ASSERT_EQ(DdmDLL_GetValue(session, kDuplexId, &duplex), kOk);
  EXPECT_EQ(duplex, 3);
  EXPECT_EQ(DdmDLL_Termination(session), kOk);
}

TEST_F(VelddmPostScript, TheContextTakesEscapesButDrawsAndPrintsNothing) {
  // This machine has no PostScript render core: the context exists for the
  // driver's document events and escapes only.
  HDC dc = CreateDCW(nullptr, u"CorvusPS", nullptr, nullptr);
  ASSERT_NE(dc, nullptr) << GetLastError();
  // Zero could also be a plain answer from GetDeviceCaps, so the last error is cleared first and
  // then has to name the refusal.
  SetLastError(0);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  const struct {
    const char* what;
    // The lambdas reduce different success rules to one bool: the drawing calls return non-zero,
    // while StartDocW and StartPage return a number above zero.
    bool (*call)(HDC);
  } refused[] = {
      {"Rectangle", [](HDC h) { return Rectangle(h, 0, 0, 100, 100) != FALSE; }},
      {"LineTo", [](HDC h) { return LineTo(h, 100, 100) != FALSE; }},
      {"TextOutW", [](HDC h) { return TextOutW(h, 10, 10, u"text", 4) != FALSE; }},
      {"BeginPath", [](HDC h) { return BeginPath(h) != FALSE; }},
      {"StartDocW", [](HDC h) {
         DOCINFOW doc{sizeof(DOCINFOW), u"Letter", nullptr, nullptr, 0};
         return StartDocW(h, &doc) > 0;
       }},
      {"StartPage", [](HDC h) { return StartPage(h) > 0; }},
  };
  for (const auto& r : refused) {
    // Cleared per row, so the error seen afterwards was set by that very call.
    SetLastError(0);
    EXPECT_FALSE(r.call(dc)) << r.what;
    EXPECT_NE(GetLastError(), 0u) << r.what;
  }
  // No job was left behind.
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"CorvusPS"), &printer, nullptr));
  DWORD needed = 0, count = 0;
  EnumJobsW(printer, 0, 16, 1, nullptr, 0, &needed, &count);
  EXPECT_EQ(count, 0u);
  ClosePrinter(printer);
  // An escape the driver does not take is not implemented.
  SetLastError(0);
  EXPECT_EQ(ExtEscape(dc, 0x7777, 0, nullptr, 0, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(VelddmSession, TheWatermarkSetCarriesItsFont) {
  constexpr WORD kWatermarkFontId = 304;
  LONG size = 0;
  WORD count = 0;
  ASSERT_EQ(DdmDLL_GetSupportIDList(session_, kKindWatermark, &size, &count, nullptr), kTooSmall);
  // The size is in bytes and an ID takes two, so half of it is the number of IDs.
  std::vector<WORD> ids(static_cast<size_t>(size) / 2);
  ASSERT_EQ(DdmDLL_GetSupportIDList(session_, kKindWatermark, &size, &count, ids.data()), kOk);
  EXPECT_NE(std::find(ids.begin(), ids.end(), WORD{297}), ids.end());
  EXPECT_NE(std::find(ids.begin(), ids.end(), kWatermarkFontId), ids.end());

  // No font chosen yet: the feature's default.
  LOGFONTA font{};
  // The full structure size makes this a read at once, with no size query before it.
  size = sizeof font;
  ASSERT_EQ(DdmDLL_GetLogFontData(session_, kWatermarkFontId, &font, &size), kOk);
  EXPECT_EQ(font.lfHeight, 72);
  EXPECT_EQ(font.lfWeight, 400);
  EXPECT_NE(font.lfFaceName[0], 0);
  LONG value = 0;
  EXPECT_EQ(DdmDLL_GetValue(session_, kWatermarkFontId, &value), kIsFont);

  LOGFONTA mine{};
  mine.lfHeight = 48;
  mine.lfWeight = 700;
  mine.lfItalic = 1;
  // Twelve characters and the terminator fit into the 32-byte face name field.
  std::strcpy(mine.lfFaceName, "DejaVu Serif");
  ASSERT_EQ(DdmDLL_SetLogFontData(session_, kWatermarkFontId, &mine, sizeof mine), kOk);
  ASSERT_EQ(DdmDLL_SaveData(session_), kOk);

  // The next session and velctl in another process read the stored font.
  DdmSession next = DdmDLL_InitializeEx("Corvus", kModeShared);
  ASSERT_NE(next, nullptr);
  LOGFONTA back{};
  size = sizeof back;
  ASSERT_EQ(DdmDLL_GetLogFontData(next, kWatermarkFontId, &back, &size), kOk);
  EXPECT_EQ(back.lfHeight, 48);
  EXPECT_EQ(back.lfWeight, 700);
  EXPECT_EQ(back.lfItalic, 1);
  EXPECT_STREQ(back.lfFaceName, "DejaVu Serif");
  EXPECT_EQ(DdmDLL_Termination(next), kOk);
  const auto shown = Run("velctl", "ddm Corvus get 304");
  ASSERT_EQ(shown.exit_code, 0) << shown.out;
  // The tool's text shows height, weight and face but not the italic flag, so only the session
  // read above covers that.
  EXPECT_EQ(shown.out, "304 wmLogfont font(48,700,\"DejaVu Serif\") 1\n");
}

TEST_F(VelddmSession, ListsAndBlocksGoThroughRequests) {
  // All IDs: the block's entries, then 545 to 548.
  LONG size = 0;
  WORD count = 0;
  ASSERT_EQ(DdmDLL_GetSupportIDList(session_, 1, &size, &count, nullptr), kTooSmall);
  std::vector<WORD> ids(static_cast<size_t>(size) / 2);
  ASSERT_EQ(DdmDLL_GetSupportIDList(session_, 1, &size, &count, ids.data()), kOk);
  // Four record IDs plus at least one block entry. It also keeps the count - 4 below from reaching
  // before the start of the list.
  ASSERT_GE(count, 5);
  EXPECT_EQ(std::vector<WORD>(ids.begin() + count - 4, ids.begin() + count), (std::vector<WORD>{545, 546, 547, 548}));
  EXPECT_NE(std::find(ids.begin(), ids.end(), kDuplexId), ids.end());
  // The margin list: sized by a query, then read.
  size = 0;
  count = 0;
  ASSERT_EQ(DdmDLL_GetSupportIDList(session_, kKindMargin, &size, &count, nullptr), kTooSmall);
  // Four IDs of two bytes each.
  EXPECT_EQ(size, 8);
  WORD margins[4] = {};
  ASSERT_EQ(DdmDLL_GetSupportIDList(session_, kKindMargin, &size, &count, margins), kOk);
  EXPECT_EQ(std::vector<WORD>(margins, margins + 4), (std::vector<WORD>{545, 546, 547, 548}));
  EXPECT_EQ(DdmDLL_GetSupportIDList(session_, 3, &size, &count, margins), kWrongDataKind);

  // TMB data: none, then what was written.
  size = 0;
  EXPECT_EQ(DdmDLL_GetTMBData(session_, &size, nullptr), kNoTmbData);
  EXPECT_EQ(DdmDLL_SetTMBData(session_, 4, "TMB!"), kOk);
  EXPECT_EQ(DdmDLL_GetTMBData(session_, &size, nullptr), kTooSmall);
  EXPECT_EQ(size, 4);
  // The size is now 4 and there is still no buffer, yet the answer is kOk. The string and font
  // table getters fail on that combination.
  EXPECT_EQ(DdmDLL_GetTMBData(session_, &size, nullptr), kOk);
  char tmb[4] = {};
  EXPECT_EQ(DdmDLL_GetTMBData(session_, &size, tmb), kOk);
  EXPECT_EQ(std::string(tmb, 4), "TMB!");

  // Watermark names, and one of them checked and applied.
  size = 0;
  ASSERT_EQ(DdmDLL_GetSupportNameList(session_, kKindWatermark, &size, nullptr), kTooSmall);
  std::vector<char> names(static_cast<size_t>(size));
  ASSERT_EQ(DdmDLL_GetSupportNameList(session_, kKindWatermark, &size, names.data()), kOk);
  // Each name ends in a zero and one more closes the list: 13 + 6 + 11 + 1 = 31 bytes. The length
  // is given because the string would otherwise end at the first zero.
  EXPECT_EQ(std::string(names.data(), names.size()), std::string("Confidential\0Draft\0Printed on\0\0", 31));
  EXPECT_EQ(DdmDLL_GetSupportNameList(session_, 3, &size, names.data()), kWrongDataKind);
  EXPECT_EQ(DdmDLL_AccessibleData(session_, kKindWatermark, "Draft", nullptr), kOk);
  // A name that is not in the list is told apart from a wrong kind, which gives kWrongDataKind.
  EXPECT_EQ(DdmDLL_AccessibleData(session_, kKindWatermark, "Nothing", nullptr), -22);
  // "Mine" is not among the listed names. Applying it succeeds all the same, and the delete that
  // follows finds it.
  EXPECT_EQ(DdmDLL_ApplyData(session_, kKindWatermark, "Mine", nullptr), kOk);
  EXPECT_EQ(DdmDLL_DeleteData(session_, kKindWatermark, "Mine", nullptr), kOk);
  EXPECT_EQ(DdmDLL_DeleteData(session_, 5, "Mine", nullptr), kWrongDataKind);

  // Font table: empty, then the written pair. A size without a buffer is
  // no size query.
  EXPECT_EQ(DdmDLL_GetFontTable(session_, &size, nullptr), kFailed);
  size = 0;
  ASSERT_EQ(DdmDLL_GetFontTable(session_, &size, nullptr), kTooSmall);
  // An empty table still takes one byte.
  EXPECT_EQ(size, 1);
  // "Arial" and "Helv" with their zeros are 6 + 5 bytes, and the closing zero makes 12.
  EXPECT_EQ(DdmDLL_SetFontTable(session_, 12, "Arial\0Helv\0\0"), kOk);
  size = 0;
  ASSERT_EQ(DdmDLL_GetFontTable(session_, &size, nullptr), kTooSmall);
  std::vector<char> table(static_cast<size_t>(size));
  ASSERT_EQ(DdmDLL_GetFontTable(session_, &size, table.data()), kOk);
  EXPECT_EQ(std::string(table.data(), table.size()), std::string("Arial\0Helv\0\0", 12));

  // Device options: each text under 512 characters.
  EXPECT_EQ(DdmDLL_UpdateDeviceOptions(session_, std::string(512, 'a').c_str(), ""), kFailed);
  EXPECT_EQ(DdmDLL_UpdateDeviceOptions(session_, nullptr, ""), kFailed);
}

}  // namespace
}  // namespace Qvps::ddm
