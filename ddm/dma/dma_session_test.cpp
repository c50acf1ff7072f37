// The DM-access back end end to end: a printer whose driver ships a
// DM-access module (our stand-in) is opened through the public exports,
// changed, saved, and read back by the next session, from the spooler's
// printer data and the user's registry keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ddm_api.h"
#include "ddm_results.h"
#include "dma/dma_record.h"
#include "dma/dma_store.h"
#include "testing/dma_printer.h"
#include "velwin/last_error.h"
#include "velwin/msgbox.h"

namespace Qvps::ddm {
namespace {

namespace si = standin;

// The helpers go through the public exports, as a client would. They use EXPECT, so a failed call
// is reported and the test goes on with the value they return.
class DmaSessionTest : public testing::DmaPrinterTest {
 protected:
  DdmSession OpenShared() { return DdmDLL_InitializeEx("Dmax", kModeShared); }
  static std::string String(DdmSession s, WORD id) {
    char text[300] = {};
    LONG size = sizeof text;
    EXPECT_EQ(DdmDLL_GetStringData(s, id, text, &size), kOk) << id;
    return text;
  }
  static LONG Value(DdmSession s, WORD id) {
    // A value the tests don't expect from a setting, so a call that leaves the output untouched is
    // noticed.
    LONG value = -999;
    EXPECT_EQ(DdmDLL_GetValue(s, id, &value), kOk) << id;
    return value;
  }
  static std::string Names(DdmSession s, LONG kind) {
    LONG size = 0;
    // The first call passes no buffer and must answer kTooSmall with the size; the second fills
    // it.
    EXPECT_EQ(DdmDLL_GetSupportNameList(s, kind, &size, nullptr), kTooSmall);
    // Filled with question marks so that bytes the call did not write show up in the comparison.
    std::string names(static_cast<size_t>(size), '?');
    EXPECT_EQ(DdmDLL_GetSupportNameList(s, kind, &size, names.data()), kOk);
    return names;
  }
  // A flat copy of the record: its pointers still name the session's own buffers and must not be
  // followed after termination.
  static DmaRecord Record(DdmSession s) {
    DmaRecord record{};
    LONG size = sizeof record;
    EXPECT_EQ(DdmDLL_ExtractData(s, &size, &record), kOk);
    return record;
  }
};

TEST_F(DmaSessionTest, OpensThroughTheDriversModule) {
  DdmSession s = OpenShared();
  ASSERT_NE(s, nullptr);
  WORD first = 0;
  std::memcpy(&first, s, sizeof first);
  EXPECT_EQ(first, stamp_);  // not the escape mark: the DEVMODE's stamp

  LONG size = 0;
  EXPECT_EQ(DdmDLL_ExtractData(s, &size, nullptr), kTooSmall);
  // The size of the record is a contract with the driver's module, which is handed the record
  // itself. A field added or resized shows here first.
  EXPECT_EQ(size, 2296);
  const DmaRecord r = Record(s);
  EXPECT_STREQ(r.printerName, "Dmax");
  EXPECT_STREQ(r.driverName, "VEL Dma Test");
  EXPECT_EQ(r.version, kInterfaceVersion);
  EXPECT_EQ(r.recordSize, 2296u);
  // The kind is the driver's version as the spooler reports it; the kernel-mode test below expects
  // 2.
  EXPECT_EQ(r.driverKind, 3u);
  EXPECT_EQ(r.mode, kModeShared);
  EXPECT_EQ(r.devmodeSize, devmodeSize_);
  EXPECT_EQ(r.printerDataStamp, stamp_);
  EXPECT_STREQ(r.userKey, testing::kUserBase);
  EXPECT_STREQ(r.senderKey, testing::kSenderKey);
  EXPECT_NE(r.dc, nullptr);

  // Typed calls go to the module.
  EXPECT_EQ(Value(s, 100), 7);
  EXPECT_EQ(String(s, 101), "owner");
  EXPECT_EQ(DdmDLL_SetValue(s, 100, 9), kOk);
  EXPECT_EQ(Value(s, 100), 9);
  LONG value = 0;
  // Setting 101 exists but holds a string, so the numeric call gets its own answer, different from
  // that for an unknown id.
  EXPECT_EQ(DdmDLL_GetValue(s, 101, &value), kIsString);
  EXPECT_EQ(DdmDLL_GetValue(s, 9999, &value), kNoSuchId);
  EXPECT_EQ(DdmDLL_GetValue(s, kVersionId, &value), kOk);
  EXPECT_EQ(value, 0x2030001);
  int third = 0;
  EXPECT_EQ(DdmDLL_QuerySWSupportInfo(s, 1, &third), kOk);

  // What only escape sessions serve.
  EXPECT_EQ(DdmDLL_SetCustomizeFile(s, u"x.cfg"), kNotSupported);
  EXPECT_EQ(DdmDLL_GetIndividualValue(s, 100, &value), kNotSupported);
  EXPECT_EQ(DdmDLL_GetFeatureMayExistDdmProblem(s, &size, nullptr), kNotSupported);
  EXPECT_EQ(DdmDLL_DeleteAllData(s, kKindMargin), kWrongDataKind);
  EXPECT_EQ(DdmDLL_EncryptString(s, 1, nullptr, nullptr), kNotSupported);

  // The per-user flag is read, then set for the mode; the module sees
  // the caller's third argument.
  const std::string journal = Journal();
  // Both lines are matched as one string, so the read must come directly before the write. The 0
  // is what a shared session sets.
  EXPECT_NE(journal.find("DMA_GetValue 439\nDMA_SetValue 439 0\n"), std::string::npos) << journal;
  EXPECT_NE(journal.find("DMA_QuerySWSupportInfo 1 third"), std::string::npos);
  EXPECT_EQ(DdmDLL_Termination(s), kOk);
}

TEST_F(DmaSessionTest, ConfigurationModuleMayHandOutThePrinterDataBlock) {
  // The block an older driver left: the configuration module gives it, and
  // it is preferred to the chunked one (whose stamp no longer matches).
  // Its setting 439 is 1: the printer's blocks live in the user's key.
  HANDLE printer = OpenAdmin();
  ASSERT_NE(printer, nullptr);
  // This block carries the DEVMODE's stamp, so the open succeeds only if this is the one that gets
  // used.
  std::vector<BYTE> upgraded = si::InitialPrinterData(stamp_);
  const LONG perUser = 1;
  std::memcpy(upgraded.data() + si::kPerUserAt, &perUser, sizeof perUser);
  std::u16string name = u"UpgradedPrinterData";
  ASSERT_EQ(SetPrinterDataW(printer, name.data(), REG_BINARY, upgraded.data(), static_cast<DWORD>(upgraded.size())),
            0u);
  // The chunked block gets a stamp one higher. It stays behind unused for now and decides the
  // second half of the test.
  ASSERT_NO_FATAL_FAILURE(PutBlock(printer, "PrinterData", si::InitialPrinterData(static_cast<WORD>(stamp_ + 1))));
  ClosePrinter(printer);
  // "N_Dev" is read from the user's key.
  std::vector<BYTE> userNDev = si::InitialNDev();
  const LONG userValue = 33;
  // Only the slot of setting 100 is changed, behind the block's header, so 33 there identifies the
  // user's copy.
  std::memcpy(userNDev.data() + si::kNDevHeader + si::SlotOffset(100), &userValue, sizeof userValue);
  ASSERT_NO_FATAL_FAILURE(PutUserValue(testing::kPrinterKey, "N_Dev", userNDev));
  DdmSession s = OpenShared();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Record(s).printerDataStamp, stamp_);
  // The printer's own "N_Dev" would give 7.
  EXPECT_EQ(Value(s, 100), 33);
  const std::string journal = Journal();
  EXPECT_NE(journal.find("DMA_GetValue 439\nDMA_SetValue 439 0"), std::string::npos);
  // ReadBlocks makes this call only when the per-user flag was found set.
  EXPECT_NE(journal.find("DMA_CheckAndUpdateNonDev blocks"), std::string::npos) << journal;
  // The stored flag was 1, but after reading it the open sets it to 0 for the shared mode.
  EXPECT_EQ(Value(s, 439), 0);
  EXPECT_EQ(DdmDLL_Termination(s), kOk);

  // Without it the stamps disagree: no DM-access session, and the open
  // goes on to this package's escape road, which the printer's UI plug-in
  // answers.
  printer = OpenAdmin();
  // With this value gone, only the chunked block with the other stamp is left.
  ASSERT_EQ(DeletePrinterDataW(printer, name.data()), 0u);
  ClosePrinter(printer);
  DdmSession escape = OpenShared();
  ASSERT_NE(escape, nullptr);
  WORD mark = 0;
  // The first word tells the two kinds of session apart, the same way DmaSession::From does.
  std::memcpy(&mark, escape, sizeof mark);
  EXPECT_EQ(mark, 7583);
  EXPECT_EQ(DdmDLL_Termination(escape), kOk);
}

TEST_F(DmaSessionTest, SavedSettingsAndListsReachTheNextSession) {
  DdmSession s = OpenShared();
  ASSERT_NE(s, nullptr);
  // An empty list still has its end mark, so it is two zero bytes and not a size of 0.
  EXPECT_EQ(Names(s, kKindWatermark), std::string(2, '\0'));
  ASSERT_EQ(DdmDLL_SetValue(s, 100, 12), kOk);
  // A stamp made from the current values: the module asks for a slot.
  ASSERT_EQ(DdmDLL_SetStringData(s, 201, "URGENT", 7), kOk);
  ASSERT_EQ(DdmDLL_SetValue(s, 200, 45), kOk);
  // Applying stores the current values of the kind's settings under the name, so 200 and 201 have
  // to be set before this call.
  ASSERT_EQ(DdmDLL_ApplyData(s, kKindWatermark, "Urgent", nullptr), kOk);
  ASSERT_EQ(DdmDLL_SetValue(s, 300, 5), kOk);
  ASSERT_EQ(DdmDLL_ApplyData(s, kKindMargin, "Narrow", nullptr), kOk);
  ASSERT_EQ(DdmDLL_SetValue(s, 400, 77), kOk);
  ASSERT_EQ(DdmDLL_ApplyData(s, 3, "Alice", nullptr), kOk);
  // Six letters, the zero that ends the name and the zero that ends the list make 8. The length is
  // given because a std::string built from the literal alone would stop at the first zero.
  EXPECT_EQ(Names(s, kKindWatermark), std::string("Urgent\0\0", 8));
  // Applying again changes the record in place.
  ASSERT_EQ(DdmDLL_SetValue(s, 200, 90), kOk);
  // The name already exists, so the list must keep a single entry while its value changes from 45
  // to 90.
  ASSERT_EQ(DdmDLL_ApplyData(s, kKindWatermark, "Urgent", nullptr), kOk);
  EXPECT_EQ(Names(s, kKindWatermark), std::string("Urgent\0\0", 8));
  EXPECT_EQ(DdmDLL_SaveDataForUser(s), kFailed);  // a user-mode driver's shared settings
  ASSERT_EQ(DdmDLL_SaveData(s), kOk);
  ASSERT_EQ(DdmDLL_Termination(s), kOk);

  // Where it went: the stamps in the printer's key, the margins of a
  // user-mode driver's shared settings in printer data, the senders
  // numbered in their key.
  const std::string key = testing::kPrinterKey;
  auto stamp = UserValue(key + "\\Stamps", "Urgent");
  ASSERT_TRUE(stamp);
  EXPECT_EQ(stamp->size(), 64u);
  // The margin must not be in both places, or the two copies could later disagree.
  EXPECT_FALSE(UserValue(key + "\\Paper Margin", "Narrow"));
  HANDLE printer = OpenAdmin();
  // The size is a little-endian DWORD: 40 is one margin record, small enough for a single chunk,
  // and chunks are numbered from 1.
  EXPECT_EQ(PrinterValue(printer, u"PaperMarginArraySize"), (std::vector<BYTE>{40, 0, 0, 0}));
  EXPECT_EQ(PrinterValue(printer, u"PaperMarginArray1").size(), 40u);
  ClosePrinter(printer);
  auto sender = UserValue(testing::kSenderKey, "DQZ_FAX_SENDER1");
  ASSERT_TRUE(sender);
  // The record begins with its name, ended by a zero, so it can be read as a plain string.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sender->data())), "Alice");

  // Nothing is shared with the first session, which is closed, so what follows comes from storage.
  DdmSession next = OpenShared();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(Value(next, 100), 12);
  EXPECT_EQ(Names(next, kKindWatermark), std::string("Urgent\0\0", 8));
  EXPECT_EQ(Names(next, kKindMargin), std::string("Narrow\0\0", 8));
  EXPECT_EQ(Names(next, 3), std::string("Alice\0\0", 7));
  // The reverse of applying: it loads the named record into the current settings, which the next
  // two lines then read.
  ASSERT_EQ(DdmDLL_AccessibleData(next, kKindWatermark, "Urgent", nullptr), kOk);
  EXPECT_EQ(String(next, 201), "URGENT");
  // The second value applied, not the 45 of the first.
  EXPECT_EQ(Value(next, 200), 90);
  EXPECT_EQ(DdmDLL_AccessibleData(next, kKindWatermark, "Nothing", nullptr), -22);
  EXPECT_EQ(DdmDLL_Termination(next), kOk);
}

// The same driver installed as a kernel-mode driver of an older system:
// its module comes from the kernel-mode folder, a user's save is allowed
// on the shared settings and leaves the printer's DEVMODE alone, and the
// margins go to the user's key like the stamps.
class DmaKernelModeTest : public DmaSessionTest {
 protected:
  // Set in the constructor because gtest runs SetUp before the test body, where it would be too
  // late to choose how the printer is installed.
  DmaKernelModeTest() { kernelMode_ = true; }
  // Reads the printer's DEVMODE straight from the spooler, past the session, so a test can see
  // what a save really wrote. Empty when the printer has none.
  std::vector<BYTE> PrinterDevmode() {
    HANDLE printer = OpenAdmin();
    DWORD needed = 0;
    // Called without a buffer just to learn the size, so its result is not checked.
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    std::vector<BYTE> info(needed);
    std::vector<BYTE> devmode;
    if (needed && GetPrinterW(printer, 2, info.data(), needed, &needed)) {
      const auto* dm = reinterpret_cast<const PRINTER_INFO_2W*>(info.data())->pDevMode;
      // The driver's private bytes follow the public part, so both lengths are needed for the
      // whole DEVMODE.
      if (dm) devmode.assign(reinterpret_cast<const BYTE*>(dm), reinterpret_cast<const BYTE*>(dm) + dm->dmSize + dm->dmDriverExtra);
    }
    ClosePrinter(printer);
    return devmode;
  }
};

TEST_F(DmaKernelModeTest, SavesAsAKernelModeDriver) {
  DdmSession s = OpenShared();
  ASSERT_NE(s, nullptr) << Journal();
  const DmaRecord r = Record(s);
  EXPECT_EQ(r.driverKind, 2u);
  EXPECT_EQ(r.devmodeSize, devmodeSize_);
  ASSERT_EQ(DdmDLL_SetValue(s, 300, 5), kOk);
  ASSERT_EQ(DdmDLL_ApplyData(s, kKindMargin, "Narrow", nullptr), kOk);
  ASSERT_EQ(DdmDLL_SetValue(s, 100, 12), kOk);
  // Taken after the settings were changed and before the user's save, so a difference could only
  // come from that save.
  const std::vector<BYTE> before = PrinterDevmode();
  EXPECT_EQ(DdmDLL_SaveDataForUser(s), kOk);
  EXPECT_EQ(PrinterDevmode(), before);
  EXPECT_TRUE(UserValue(std::string(testing::kPrinterKey) + "\\Paper Margin", "Narrow"));
  HANDLE printer = OpenAdmin();
  // The counterpart of the user-mode case: no array in printer data, since the margins went to the
  // key.
  EXPECT_TRUE(PrinterValue(printer, u"PaperMarginArraySize").empty());
  ClosePrinter(printer);
  // The full save writes the DEVMODE through the printer's information.
  ASSERT_EQ(DdmDLL_SaveData(s), kOk);
  const std::vector<BYTE> after = PrinterDevmode();
  ASSERT_EQ(after.size(), devmodeSize_);
  WORD stamp = 0;
  // 220 is the size of the wide DEVMODE; the stamp is the word right behind it and must survive
  // the save.
  std::memcpy(&stamp, after.data() + 220, sizeof stamp);
  EXPECT_EQ(stamp, stamp_);
  ASSERT_EQ(DdmDLL_Termination(s), kOk);
  DdmSession next = OpenShared();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(Names(next, kKindMargin), std::string("Narrow\0\0", 8));
  EXPECT_EQ(DdmDLL_Termination(next), kOk);
}

TEST_F(DmaSessionTest, SavesDeleteRecordsAndLeaveForeignValues) {
  const std::string stamps = std::string(testing::kPrinterKey) + "\\Stamps";
  // 64 bytes is the length of a stamp record, as the saved stamp in the earlier test shows.
  ASSERT_NO_FATAL_FAILURE(PutUserValue(stamps, "Keep", Named("Keep", 64)));
  ASSERT_NO_FATAL_FAILURE(PutUserValue(stamps, "Gone", Named("Gone", 64)));
  ASSERT_NO_FATAL_FAILURE(PutUserValue(stamps, "Odd", {1, 2, 3}));  // not a record
  for (const char* name : {"A", "B", "C"}) {
    // 'A' - 'A' + 1 is 1, so A, B and C are stored under the numbers 1, 2 and 3.
    const std::string value = std::string("DQZ_FAX_SENDER") + std::to_string(name[0] - 'A' + 1);
    ASSERT_NO_FATAL_FAILURE(PutUserValue(testing::kSenderKey, value, Named(name, 36)));
  }
  DdmSession s = OpenShared();
  ASSERT_NE(s, nullptr);
  // 4 + 1 + 4 + 1 + 1 = 11 bytes. "Odd" is missing because three bytes can't be a record.
  EXPECT_EQ(Names(s, kKindWatermark), std::string("Keep\0Gone\0\0", 11));
  ASSERT_EQ(DdmDLL_DeleteData(s, kKindWatermark, "Gone", nullptr), kOk);
  ASSERT_EQ(DdmDLL_DeleteData(s, 3, "A", nullptr), kOk);
  // The name leaves the session's list at once; the registry is looked at only after the save.
  EXPECT_EQ(Names(s, kKindWatermark), std::string("Keep\0\0", 6));
  ASSERT_EQ(DdmDLL_SaveData(s), kOk);
  ASSERT_EQ(DdmDLL_Termination(s), kOk);

  EXPECT_FALSE(UserValue(stamps, "Gone"));
  EXPECT_TRUE(UserValue(stamps, "Keep"));
  auto odd = UserValue(stamps, "Odd");
  ASSERT_TRUE(odd);
  // The save removes the deleted record by name instead of clearing the key, so a value that was
  // not loaded as a record keeps its bytes.
  EXPECT_EQ(*odd, (std::vector<BYTE>{1, 2, 3}));
  // Senders 2 and 3 become 1 and 2; nothing is left under 3.
  auto first = UserValue(testing::kSenderKey, "DQZ_FAX_SENDER1");
  auto second = UserValue(testing::kSenderKey, "DQZ_FAX_SENDER2");
  ASSERT_TRUE(first && second);
  // Reading the first letter of the name is enough to see which record moved into the place.
  EXPECT_EQ(first->at(0), 'B');
  EXPECT_EQ(second->at(0), 'C');
  EXPECT_FALSE(UserValue(testing::kSenderKey, "DQZ_FAX_SENDER3"));
}

TEST_F(DmaSessionTest, ListGrowsOnlyWhenTheModuleFillsTheSlot) {
  DdmSession s = OpenShared();
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(DdmDLL_ApplyData(s, kKindWatermark, "One", nullptr), kOk);
  // This copy keeps the address of the records buffer, to be compared after the failed call.
  const DmaRecord before = Record(s);
  EXPECT_EQ(before.stamps.count, 1u);
  // The module refuses a name longer than its field in the second step.
  const std::string tooLong(40, 'x');
  // Making room and filling it are separate steps, and here the second one fails after the first
  // was answered.
  EXPECT_EQ(DdmDLL_ApplyData(s, kKindWatermark, tooLong.c_str(), nullptr), kFailed);
  const DmaRecord after = Record(s);
  EXPECT_EQ(after.stamps.count, 1u);
  // The same address as before: a failed addition leaves the old buffer in place instead of
  // swapping in a longer one.
  EXPECT_EQ(after.stamps.records, before.stamps.records);
  EXPECT_EQ(Names(s, kKindWatermark), std::string("One\0\0", 5));
  // An unknown kind: the module's own answer to the first try.
  EXPECT_EQ(DdmDLL_ApplyData(s, 9, "One", nullptr), kFailed);
  EXPECT_EQ(DdmDLL_GetSupportNameList(s, 9, nullptr, nullptr), kWrongDataKind);

  // Fax addresses: emptied, then one appended from the current value.
  EXPECT_EQ(DdmDLL_DeleteAllData(s, 5), kOk);
  ASSERT_EQ(DdmDLL_SetStringData(s, 500, "0123", 5), kOk);
  // No name is given, as fax addresses are not kept by name; the current value of setting 500
  // makes the record.
  ASSERT_EQ(DdmDLL_ApplyData(s, 5, nullptr, nullptr), kOk);
  const DmaRecord fax = Record(s);
  EXPECT_EQ(fax.faxAddresses.count, 1u);
  DWORD headerCount = 0;
  // The count is the first DWORD of the header. It has to follow the list, since TakeFaxImage
  // takes the number of records from the header.
  std::memcpy(&headerCount, fax.faxHeader, 4);
  EXPECT_EQ(headerCount, 1u);
  // One address is in the list, yet the name list holds just its end mark.
  EXPECT_EQ(Names(s, 5), std::string(2, '\0'));
  EXPECT_NE(Journal().find("DMA_SetFaxAddressNum 1 1"), std::string::npos);
  EXPECT_EQ(DdmDLL_Termination(s), kOk);
}

TEST_F(DmaSessionTest, DevmodeTravelsWithItsStampChecked) {
  DdmSession s = OpenShared();
  ASSERT_NE(s, nullptr);
  LONG size = 0;
  ASSERT_EQ(DdmDLL_ExtractDevmode(s, &size, nullptr), kTooSmall);
  ASSERT_EQ(size, static_cast<LONG>(devmodeSize_));
  std::vector<BYTE> devmode(static_cast<size_t>(size));
  // One byte short, in a variable of its own so that size keeps the right value for the calls
  // below.
  LONG small = size - 1;
  EXPECT_EQ(DdmDLL_ExtractDevmode(s, &small, devmode.data()), kTooSmall);
  // The size is now right, so a missing buffer is an error and no longer a size query.
  EXPECT_EQ(DdmDLL_ExtractDevmode(s, &size, nullptr), kFailed);
  ASSERT_EQ(DdmDLL_ExtractDevmode(s, &size, devmode.data()), kOk);

  std::vector<BYTE> other = devmode;
  // Byte 220 is the low byte of the stamp. Adding 1 changes it whatever it was, since 255 wraps to
  // 0.
  other[220] = static_cast<BYTE>(other[220] + 1);
  EXPECT_EQ(DdmDLL_ReplaceDevmode(s, size + 1, devmode.data()), kWrongSize);
  EXPECT_EQ(DdmDLL_ReplaceDevmode(s, size, other.data()), kNotThisSession);
  EXPECT_EQ(DdmDLL_ReplaceDevmode(s, size, nullptr), kFailed);
  auto* dm = reinterpret_cast<DEVMODEW*>(devmode.data());
  dm->dmCopies = 3;
  ASSERT_EQ(DdmDLL_ReplaceDevmode(s, size, devmode.data()), kOk);
  // The settings behind the DEVMODE stay.
  EXPECT_EQ(Value(s, 100), 7);

  // The ANSI form is 64 bytes shorter, and comes back through the module.
  LONG ansiSize = 0;
  ASSERT_EQ(DdmDLL_ExtractDevmodeEx(s, &ansiSize, nullptr, kFlagAnsiDevmode), kTooSmall);
  // The structure holds two names of 32 characters, the device and the form. Each character
  // shrinks from two bytes to one, which saves 2 * 32 = 64.
  EXPECT_EQ(ansiSize, size - 64);
  std::vector<BYTE> ansi(static_cast<size_t>(ansiSize));
  ASSERT_EQ(DdmDLL_ExtractDevmodeEx(s, &ansiSize, ansi.data(), kFlagAnsiDevmode), kOk);
  EXPECT_EQ(reinterpret_cast<const DEVMODEA*>(ansi.data())->dmCopies, 3);
  // The stamp follows the public part in both forms, at 156 in the ANSI one and at 220 in the wide
  // one.
  EXPECT_EQ(std::memcmp(ansi.data() + 156, devmode.data() + 220, 2), 0);
  reinterpret_cast<DEVMODEA*>(ansi.data())->dmCopies = 4;
  EXPECT_EQ(DdmDLL_ReplaceDevmodeEx(s, ansiSize + 1, ansi.data(), kFlagAnsiDevmode), kWrongSize);
  ASSERT_EQ(DdmDLL_ReplaceDevmodeEx(s, ansiSize, ansi.data(), kFlagAnsiDevmode), kOk);
  // Refills the same vector, so dm still points at the DEVMODE read here.
  ASSERT_EQ(DdmDLL_ExtractDevmode(s, &size, devmode.data()), kOk);
  EXPECT_EQ(dm->dmCopies, 4);
  // The module is called twice, once for the size and once to fill the buffer.
  EXPECT_NE(Journal().find("DMA_ReplaceDocProp size\nDMA_ReplaceDocProp fill"), std::string::npos);

  // Document properties go to a file of the session's while setting 374
  // names it, and the setting is put back afterwards.
  ClearJournal();
  ASSERT_EQ(DdmDLL_ExtractDevmodeEx(s, &size, devmode.data(), kFlagDocProperties), kOk);
  EXPECT_NE(Journal().find("file=set"), std::string::npos) << Journal();
  EXPECT_EQ(String(s, 374), "");
  // Copied into a string now, because termination frees the buffer that holds the name.
  const std::string file = reinterpret_cast<const char*>(Record(s).tempFileName);
  ASSERT_FALSE(file.empty());
  const std::u16string wideFile(file.begin(), file.end());
  // The file has to exist here, or its absence after termination would prove nothing.
  EXPECT_NE(GetFileAttributesW(wideFile.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(DdmDLL_Termination(s), kOk);
  EXPECT_EQ(GetFileAttributesW(wideFile.c_str()), INVALID_FILE_ATTRIBUTES);  // removed with the session
}

TEST_F(DmaSessionTest, BlocksAreTheSessionsCopies) {
  DdmSession s = OpenShared();
  ASSERT_NE(s, nullptr);
  LONG size = 0;
  EXPECT_EQ(DdmDLL_GetTMBData(s, nullptr, nullptr), kFailed);
  ASSERT_EQ(DdmDLL_GetTMBData(s, &size, nullptr), kTooSmall);
  EXPECT_EQ(size, 4);
  // size is 4 by now, so passing no buffer is refused rather than taken as a question.
  EXPECT_EQ(DdmDLL_GetTMBData(s, &size, nullptr), kFailed);
  char tmb[8] = {};
  ASSERT_EQ(DdmDLL_GetTMBData(s, &size, tmb), kOk);
  EXPECT_EQ(std::string(tmb, 4), "tmb!");
  EXPECT_EQ(DdmDLL_SetTMBData(s, 0, "x"), kFailed);
  ASSERT_EQ(DdmDLL_SetTMBData(s, 5, "hello"), kOk);
  // The size goes both ways: it still says 4, too small for the five bytes just stored.
  size = sizeof tmb;
  ASSERT_EQ(DdmDLL_GetTMBData(s, &size, tmb), kOk);
  EXPECT_EQ(std::string(tmb, 5), "hello");

  // No font table: two zero bytes. The table is ANSI at the API and wide
  // in the session.
  size = 0;
  ASSERT_EQ(DdmDLL_GetFontTable(s, &size, nullptr), kTooSmall);
  EXPECT_EQ(size, 2);
  char table[32];
  // Filled with 'x' so that the two zero bytes checked next must have been written by the call.
  std::memset(table, 'x', sizeof table);
  ASSERT_EQ(DdmDLL_GetFontTable(s, &size, table), kOk);
  EXPECT_EQ(std::string(table, 2), std::string(2, '\0'));
  // 5 + 1 + 4 + 1 + 1 = 12 characters, counting the zero after each name and the one that ends the
  // list. In the session each takes two bytes, hence 24.
  ASSERT_EQ(DdmDLL_SetFontTable(s, 12, "Arial\0Helv\0\0"), kOk);
  EXPECT_EQ(Record(s).fontTableSize, 24u);  // "Arial\0Helv\0\0" wide
  size = sizeof table;
  ASSERT_EQ(DdmDLL_GetFontTable(s, &size, table), kOk);
  EXPECT_EQ(std::string(table, 12), std::string("Arial\0Helv\0\0", 12));
  ASSERT_EQ(DdmDLL_SaveData(s), kOk);
  ASSERT_EQ(DdmDLL_Termination(s), kOk);

  DdmSession next = OpenShared();
  ASSERT_NE(next, nullptr);
  size = sizeof tmb;
  ASSERT_EQ(DdmDLL_GetTMBData(next, &size, tmb), kOk);
  EXPECT_EQ(std::string(tmb, 5), "hello");
  size = sizeof table;
  ASSERT_EQ(DdmDLL_GetFontTable(next, &size, table), kOk);
  EXPECT_EQ(std::string(table, 12), std::string("Arial\0Helv\0\0", 12));
  EXPECT_EQ(DdmDLL_Termination(next), kOk);
}

TEST_F(DmaSessionTest, RecordReplacementTakesNothingForeign) {
  DdmSession s = OpenShared();
  ASSERT_NE(s, nullptr);
  DmaRecord record = Record(s);
  DmaRecord otherStamp = record, otherDriver = record, foreign = record;
  otherStamp.devmodeStamp = static_cast<WORD>(record.devmodeStamp + 1);
  std::strcpy(otherDriver.driverName, "Someone else");
  // Made-up addresses. If the call took them over, the session would use and later free memory
  // that isn't its own.
  foreign.devmode = reinterpret_cast<BYTE*>(0x1234);
  foreign.module = reinterpret_cast<HANDLE>(0x5678);
  const struct {
    const char* what;
    LONG size;
    const void* data;
    LONG result;
  } cases[] = {
      {"one byte short", 2295, &record, kWrongSize}, {"no record", 2296, nullptr, kFailed},
      {"another stamp", 2296, &otherStamp, kNotThisSession}, {"another driver", 2296, &otherDriver, kNotThisSession},
      {"foreign pointers", 2296, &foreign, kOk},
  };
  for (const auto& c : cases) EXPECT_EQ(DdmDLL_ReplaceData(s, c.size, c.data), c.result) << c.what;
  // The session still has its own buffer, and the next line shows that settings are read from it.
  EXPECT_EQ(Record(s).devmode, record.devmode);
  EXPECT_EQ(Value(s, 100), 7);
  EXPECT_EQ(DdmDLL_Termination(s), kOk);
}

TEST_F(DmaSessionTest, SettingsImageRestoresWhatItCarried) {
  DdmSession s = OpenShared();
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(DdmDLL_SetStringData(s, 201, "COPY", 5), kOk);
  ASSERT_EQ(DdmDLL_ApplyData(s, kKindWatermark, "Copy", nullptr), kOk);
  LONG size = 0;
  ASSERT_EQ(DdmDLL_GetDDMSetting(s, &size, nullptr), kTooSmall);
  std::vector<BYTE> image(static_cast<size_t>(size));
  LONG small = size - 1;
  EXPECT_EQ(DdmDLL_GetDDMSetting(s, &small, image.data()), kTooSmall);
  ASSERT_EQ(DdmDLL_GetDDMSetting(s, &size, image.data()), kOk);
  WORD header = 0, items = 0;
  DWORD total = 0, version = 0;
  // The fields are copied out rather than read through a cast, as the image is a plain byte buffer
  // with fixed offsets.
  std::memcpy(&header, image.data(), 2);
  std::memcpy(&version, image.data() + 268, 4);
  std::memcpy(&items, image.data() + 272, 2);
  std::memcpy(&total, image.data() + 276, 4);
  EXPECT_EQ(header, 280);
  EXPECT_STREQ(reinterpret_cast<const char*>(image.data() + 2), "VEL Dma Test");
  EXPECT_EQ(version, kInterfaceVersion);
  EXPECT_EQ(items, 3);  // the stamp, the DEVMODE, the TMB block
  EXPECT_EQ(total, image.size());
  // The first item is the stamp, with its name and both settings.
  WORD family = 0, records = 0, nameLength = 0;
  // Items start right behind the 280-byte header: three words at 280, 282 and 284, then the name
  // at 286.
  std::memcpy(&family, image.data() + 280, 2);
  std::memcpy(&records, image.data() + 282, 2);
  std::memcpy(&nameLength, image.data() + 284, 2);
  EXPECT_EQ(family, 2);
  EXPECT_EQ(records, 2);
  // The stored length of the name counts its terminator: "Copy" gives 5.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data() + 286), nameLength), std::string("Copy\0", 5));

  // Changed values come back from the image.
  ASSERT_EQ(DdmDLL_SetValue(s, 100, 55), kOk);
  ASSERT_EQ(DdmDLL_SetTMBData(s, 3, "new"), kOk);
  ASSERT_EQ(DdmDLL_SetDDMSetting(s, size, image.data()), kOk);
  EXPECT_EQ(Value(s, 100), 7);
  char tmb[8] = {};
  LONG tmbSize = sizeof tmb;
  ASSERT_EQ(DdmDLL_GetTMBData(s, &tmbSize, tmb), kOk);
  EXPECT_EQ(std::string(tmb, 4), "tmb!");

  std::vector<BYTE> wrongHeader = image;
  wrongHeader[0] = 25;  // 281
  wrongHeader[1] = 1;
  std::vector<BYTE> otherDriver = image;
  // The driver's name starts at byte 2, so this changes its first letter.
  otherDriver[2] = 'X';
  // Each case breaks one thing. 279 is one byte less than the header, and 290 ends inside the
  // first item, whose name runs from 286 to 290 and so needs 291 bytes.
  const struct {
    const char* what;
    LONG size;
    const BYTE* data;
    LONG result;
  } refused[] = {
      {"header says 281", size, wrongHeader.data(), kOtherPrinter},
      {"another driver", size, otherDriver.data(), kOtherPrinter},
      {"shorter than its header", 279, image.data(), kFailed},
      {"cut inside an item", 290, image.data(), kFailed},
      {"no data", size, nullptr, kFailed},
  };
  for (const auto& r : refused) EXPECT_EQ(DdmDLL_SetDDMSetting(s, r.size, r.data), r.result) << r.what;
  EXPECT_EQ(DdmDLL_Termination(s), kOk);
}

TEST_F(DmaSessionTest, IdListsComeFromTheModule) {
  unsetenv("VEL_DMA_JOURNAL");  // the probe makes some 200,000 calls
  DdmSession s = OpenShared();
  ASSERT_NE(s, nullptr);
  LONG size = 0;
  WORD count = 0;
  EXPECT_EQ(DdmDLL_GetSupportIDList(s, 1, nullptr, &count, nullptr), kFailed);
  ASSERT_EQ(DdmDLL_GetSupportIDList(s, 1, &size, &count, nullptr), kTooSmall);
  // The size is in bytes and an id takes two, so the 14 ids expected below need 28.
  std::vector<WORD> ids(static_cast<size_t>(size) / 2);
  ASSERT_EQ(DdmDLL_GetSupportIDList(s, 1, &size, &count, ids.data()), kOk);
  EXPECT_EQ(ids, (std::vector<WORD>{3, 100, 101, 102, 200, 201, 300, 301, 374, 400, 410, 439, 500, 4110}));
  // Back to 0, or the size left from the full list would be large enough for this one.
  size = 0;
  ASSERT_EQ(DdmDLL_GetSupportIDList(s, kKindMargin, &size, &count, nullptr), kTooSmall);
  // Two ids of two bytes each, so size and count must agree.
  EXPECT_EQ(size, 4);
  EXPECT_EQ(count, 2);
  WORD margins[2] = {};
  ASSERT_EQ(DdmDLL_GetSupportIDList(s, kKindMargin, &size, &count, margins), kOk);
  EXPECT_EQ(margins[0], 300);
  EXPECT_EQ(margins[1], 301);
  EXPECT_EQ(DdmDLL_Termination(s), kOk);
}

TEST_F(DmaSessionTest, UserSessionSavesTheUsersCopy) {
  DdmSession s = DdmDLL_InitializeEx("Dmax", kModeUser);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Record(s).mode, kModeUser);
  ASSERT_EQ(DdmDLL_SetValue(s, 100, 21), kOk);
  std::vector<BYTE> devmode(devmodeSize_);
  LONG size = static_cast<LONG>(devmode.size());
  ASSERT_EQ(DdmDLL_ExtractDevmode(s, &size, devmode.data()), kOk);
  auto* dm = reinterpret_cast<DEVMODEW*>(devmode.data());
  const short sharedCopies = dm->dmCopies;
  // Relative to the value found, so the test doesn't depend on the number the printer starts with
  // and the two copies are sure to differ.
  dm->dmCopies = static_cast<short>(sharedCopies + 5);
  ASSERT_EQ(DdmDLL_ReplaceDevmode(s, size, devmode.data()), kOk);
  ASSERT_EQ(DdmDLL_SaveDataForUser(s), kOk);
  ASSERT_EQ(DdmDLL_Termination(s), kOk);
  // The user's blocks and settings are in the printer's key, whose default
  // value holds the printer's attributes.
  EXPECT_TRUE(UserValue(testing::kPrinterKey, "N_Dev"));
  auto info = UserValue(testing::kPrinterKey, "UserSettingInfo");
  ASSERT_TRUE(info);
  ASSERT_EQ(info->size(), 8u);
  LONG saved = 0;
  // The value of setting 100 is the second LONG in the module's eight bytes of user settings.
  std::memcpy(&saved, info->data() + 4, 4);
  EXPECT_EQ(saved, 21);
  EXPECT_TRUE(UserValue(testing::kPrinterKey, ""));

  // The printer's own block is not changed; the user's settings come
  // back to the next session.
  HANDLE printer = OpenAdmin();
  // The first chunk of the printer's own block, read past the session.
  const std::vector<BYTE> shared = PrinterValue(printer, u"N_Dev1");
  ClosePrinter(printer);
  // Makes sure the slot lies inside the chunk before it is copied out.
  ASSERT_GE(shared.size(), si::kNDevHeader + si::SlotOffset(100) + 4);
  LONG stored = 0;
  std::memcpy(&stored, shared.data() + si::kNDevHeader + si::SlotOffset(100), 4);
  EXPECT_EQ(stored, 7);
  // Opened through the wide export this time, which takes the other path for the name and the
  // device context.
  DdmSession user = DdmDLL_InitializeExW(u"Dmax", kModeUser);
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(Value(user, 100), 21);
  ASSERT_EQ(DdmDLL_ExtractDevmode(user, &size, devmode.data()), kOk);
  // dm looks into the vector just refilled, so this is the user session's DEVMODE.
  EXPECT_EQ(dm->dmCopies, sharedCopies + 5);
  EXPECT_EQ(DdmDLL_Termination(user), kOk);
  DdmSession printerWide = OpenShared();
  ASSERT_NE(printerWide, nullptr);
  ASSERT_EQ(DdmDLL_ExtractDevmode(printerWide, &size, devmode.data()), kOk);
  // A shared session takes the printer's global DEVMODE, which the user's save must have left
  // alone.
  EXPECT_EQ(dm->dmCopies, sharedCopies);
  EXPECT_EQ(DdmDLL_Termination(printerWide), kOk);
}

TEST_F(DmaSessionTest, DocumentPropertiesMergeWhatTheyAreGiven) {
  HANDLE printer = OpenAdmin();
  ASSERT_NE(printer, nullptr);
  // Mode 0 asks for the size alone; it has to agree with what the session reports.
  const LONG size = DocumentPropertiesW(nullptr, printer, nullptr, nullptr, nullptr, 0);
  ASSERT_EQ(size, static_cast<LONG>(devmodeSize_));
  std::vector<BYTE> devmode(static_cast<size_t>(size)), merged(static_cast<size_t>(size));
  auto* in = reinterpret_cast<DEVMODEW*>(devmode.data());
  auto* out = reinterpret_cast<DEVMODEW*>(merged.data());
  ASSERT_EQ(DocumentPropertiesW(nullptr, printer, nullptr, in, nullptr, DM_OUT_BUFFER), IDOK);
  in->dmCopies = 5;
  // A DEVMODE field counts only when its bit in dmFields is set, so without this the merge could
  // pass over the 5.
  in->dmFields |= DM_COPIES;
  ASSERT_EQ(DocumentPropertiesW(nullptr, printer, nullptr, out, in, DM_IN_BUFFER | DM_OUT_BUFFER), IDOK);
  EXPECT_EQ(out->dmCopies, 5);
  // Cleared so that the error checked below comes from the next call and not from an earlier one.
  SetLastError(0);
  // Asking for a dialog is refused with -1, which can't be confused with IDOK or a size.
  EXPECT_EQ(DocumentPropertiesW(nullptr, printer, nullptr, out, nullptr, DM_IN_PROMPT | DM_OUT_BUFFER), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  EXPECT_EQ(DocumentPropertiesW(nullptr, printer, nullptr, nullptr, nullptr, DM_OUT_BUFFER), -1);
  ClosePrinter(printer);
}

TEST_F(DmaSessionTest, DeviceOptionsNeedAReceiverOfTheCombinedForm) {
  DdmSession s = OpenShared();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(DdmDLL_UpdateDeviceOptions(s, std::string(512, 'a').c_str(), ""), kFailed);
  EXPECT_EQ(DdmDLL_UpdateDeviceOptions(s, "Option1=On", nullptr), kFailed);
  // This package's driver does not take the combined block: not supported,
  // and nothing saved.
  EXPECT_EQ(DdmDLL_UpdateDeviceOptions(s, "Option1=On", "Tray2=Yes"), kNotSupported);
  EXPECT_EQ(DdmDLL_Termination(s), kOk);
}

TEST_F(DmaSessionTest, ChunkedBlocksKeepTheirLimits) {
  HANDLE printer = OpenAdmin();
  ASSERT_NE(printer, nullptr);
  // The lengths around a chunk's limit of 768: one full chunk, one byte spilling into a second,
  // the largest block (99 full chunks) and one byte beyond it.
  const struct {
    size_t length;
    bool stored;
    size_t lastChunk;
  } cases[] = {{768, true, 768}, {769, true, 1}, {kMaxChunkedBlock, true, 768}, {kMaxChunkedBlock + 1, false, 0}};
  for (const auto& c : cases) {
    const std::string name = "Blk" + std::to_string(c.length);
    std::vector<BYTE> data(c.length);
    // Changing bytes, so that a lost or shifted one breaks the comparison.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<BYTE>(i * 7);
    EXPECT_EQ(WriteChunkedBlock(printer, name, data), c.stored) << c.length;
    auto back = ReadChunkedBlock(printer, name);
    EXPECT_EQ(back.has_value(), c.stored) << c.length;
    // A refused block must not be readable either; there are no chunks to look at then.
    if (!c.stored) continue;
    EXPECT_EQ(*back, data);
    // Rounds up: 768 gives 1, and 769 gives (769 + 767) / 768 = 2, whose last chunk holds the one
    // byte left over.
    const size_t chunks = (c.length + 767) / 768;
    const std::string last = name + std::to_string(chunks);
    EXPECT_EQ(PrinterValue(printer, std::u16string(last.begin(), last.end())).size(), c.lastChunk) << c.length;
  }
  // A stored size that would need 100 chunks is not read.
  DWORD huge = static_cast<DWORD>(kMaxChunkedBlock + 1);
  std::u16string sizeName = u"HugeSize";
  // Only the size value is written, under the name that ReadChunkedBlock looks up for "Huge";
  // there are no chunks behind it.
  ASSERT_EQ(SetPrinterDataW(printer, sizeName.data(), REG_DWORD, reinterpret_cast<BYTE*>(&huge), 4), 0u);
  EXPECT_FALSE(ReadChunkedBlock(printer, "Huge"));
  ClosePrinter(printer);
}

}  // namespace
}  // namespace Qvps::ddm
