// The fax prompt: the fax library named by the description asked for a
// job's recipients, its answer split into the job information's fax fields
// and its cover sheet kept in one block.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "doc_event_pcldqz.h"
#include "fax_cover_sheet.h"
#include "fax_handler_proxy.h"
#include "model/testing/table_model_mgr.h"
#include "print_time_data.h"
#include "velwin/paths.h"
#include "sheet_driver.h"
#include "ui_script.h"
#include "velwin/prompt_answers.h"
#include "velwin/registry.h"
#include "velwin/spooler.h"
#include "velwin/testing/call_record.h"
#include "velwin/testing/temp_root.h"

namespace {

namespace fs = std::filesystem;
using Qvpf::testing::TableModelMgr;

// The model strings the prompts read: the address-book key prefix and the
// key that takes the document folder.
class StringsProxy : public Qvpf::CSvFaxHandlerProxy {
 public:
  StringsProxy(Qvpf::CPrintingUIInfo* context, Qvpf::IDataMgr* data) : CSvFaxHandlerProxy(context, data, nullptr) {}

 protected:
  bool LoadModelString(UINT id, std::u16string* text) override {
    if (id == 20846)
      *text = u"Software\\Vel\\FaxBook";
    else if (id == 20835)
      *text = u"Software\\Vel\\FaxFolder";
    else
      return false;
    return true;
  }
};

class FaxEvent : public CDocEventPCLDQZ {
 public:
  FaxEvent(HANDLE printer, std::unique_ptr<TableModelMgr> model) : CDocEventPCLDQZ(printer, std::move(model)) {}

 protected:
  std::unique_ptr<Qvpf::CSvFaxHandlerProxy> MakeFaxProxy(Qvpf::CPrintingUIInfo* context,
                                                         Qvpf::IDataMgr* data) override {
    return std::make_unique<StringsProxy>(context, data);
  }
};

class FaxPrompt : public ::testing::Test {
 protected:
  void SetUp() override {
    velwin::prompts::ClearAnswers();
    record_ = root_.path() / "faxex.txt";
    setenv("VEL_FAXEX_RECORD", record_.c_str(), 1);
    unsetenv("VEL_FAXEX_CANCEL");
  }
  void TearDown() override {
    unsetenv("VEL_FAXEX_RECORD");
    unsetenv("VEL_FAXEX_CANCEL");
    velwin::prompts::ClearAnswers();
    if (printer_) ClosePrinter(printer_);
  }
  // A printer whose driver has a help file, or none.
  void Install(bool help, const char16_t* port = u"FILE:") {
    const std::u16string staging = u"C:\\Windows\\System32\\spool\\drivers\\x64\\";
    fs::create_directories(velwin::HostPath(staging));
    std::u16string deps;
    for (const char16_t* file : {u"veldrv.dll", u"fax.chm"}) {
      if (!help && std::u16string(file) == u"fax.chm") continue;
      std::ofstream(velwin::HostPath(staging + file)) << "file";
      deps += file;
      deps += u'\0';
    }
    deps += u'\0';
    std::u16string driver = u"Fax Driver", name = u"FaxPrinter";
    DRIVER_INFO_3W info{};
    info.cVersion = 3;
    info.pName = driver.data();
    info.pDriverPath = info.pDataFile = info.pConfigFile = const_cast<LPWSTR>(u"veldrv.dll");
    info.pDependentFiles = deps.data();
    ASSERT_TRUE(AddPrinterDriverExW(nullptr, 3, reinterpret_cast<LPBYTE>(&info), APD_COPY_NEW_FILES));
    PRINTER_INFO_2W p{};
    p.pPrinterName = name.data();
    p.pDriverName = driver.data();
    p.pPortName = const_cast<LPWSTR>(port);
    p.pDatatype = const_cast<LPWSTR>(u"RAW");
    HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&p));
    ASSERT_NE(added, nullptr);
    ClosePrinter(added);
    ASSERT_TRUE(OpenPrinterW(name.data(), &printer_, nullptr));
  }
  static std::unique_ptr<TableModelMgr> Model(const char* library) {
    auto model = std::make_unique<TableModelMgr>();
    model->globals["*BaseModelName:"] = "Corvus C40";
    if (library) model->globals["*SvFaxDLL:"] = library;
    return model;
  }
  // One prompt on a new event object; the object stays for a second one.
  bool Prompt(std::unique_ptr<TableModelMgr> model, bool* cancelled) {
    event_ = std::make_unique<FaxEvent>(printer_, std::move(model));
    return Again(cancelled);
  }
  bool Again(bool* cancelled) {
    *cancelled = false;
    PrintTimeData data(event_->Manager());
    return event_->PromptFaxJob(&data.Data(), nullptr, event_->Record(), cancelled);
  }
  std::string Field(DWORD field) { return event_->Record().GetStringA(field); }
  std::vector<std::string> Calls() {
    std::vector<std::string> lines;
    std::ifstream in(record_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    fs::remove(record_);
    return lines;
  }

  velwin::testing::TempRoot root_;
  fs::path record_;
  HANDLE printer_ = nullptr;
  std::unique_ptr<FaxEvent> event_;
};

TEST_F(FaxPrompt, AnAllInOneDeviceAsksThePackagesLibrary) {
  Install(true);
  auto model = Model("velfax.dll");
  model->options["pfsst_OEM"] = "Tunmo";
  model->globals["*CapSupport_AIO:"] = "True";
  bool cancelled = true;
  {
    // The library's recipient dialog, worked as a user would.
    velui_run::SheetDriver user(velui_run::ParseScript("type 1004 03-456\nclick 1006\nok\n"), {});
    user.AnswerFromScript();
    ASSERT_TRUE(Prompt(std::move(model), &cancelled));
  }
  EXPECT_FALSE(cancelled);
  // The name summary (no name given), the number summary, the job lines.
  EXPECT_EQ(Field(Qvpf::kFaxRecipientText), "\xCE\xB4\xD6\xAA\xC3\xFB\xB3\xC6");
  EXPECT_EQ(Field(Qvpf::kFaxNumberText), "03-456");
  EXPECT_EQ(Field(Qvpf::kFaxJobText), "@PJL SET JOBATTR=\"@FANU=03-456{20}{30}\"\n");
  EXPECT_TRUE(event_->FaxCoverSheet().empty());

  // Nobody answers the library's dialog: it ends as cancelled.
  EXPECT_FALSE(Again(&cancelled));
  EXPECT_TRUE(cancelled);
}

TEST_F(FaxPrompt, NoLibraryOrNoHelpFileGivesNoJobAndNoCancel) {
  Install(true);
  // A user who would answer the dialog, which never opens.
  velui_run::SheetDriver user(velui_run::ParseScript("type 1004 123\nclick 1006\nok\n"), {});
  user.AnswerFromScript();
  bool cancelled = true;
  EXPECT_FALSE(Prompt(Model(nullptr), &cancelled));
  EXPECT_FALSE(cancelled);
  // A name with a folder is never loaded, whatever the folder holds.
  EXPECT_FALSE(Prompt(Model("../velfax.dll"), &cancelled));
  EXPECT_FALSE(cancelled);
  // The package's library has no classic entry point.
  EXPECT_FALSE(Prompt(Model("velfax.dll"), &cancelled));
  EXPECT_FALSE(cancelled);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(FaxPrompt, WithoutAHelpFileNoPromptRuns) {
  Install(false);
  bool cancelled = true;
  EXPECT_FALSE(Prompt(Model("velfaxex.dll"), &cancelled));
  EXPECT_FALSE(cancelled);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(FaxPrompt, TheCoverSheetVariantKeepsTheFlattenedRecord) {
  Install(true);
  auto model = Model("velfaxex.dll");
  model->globals["*CapSupport_ENABLE_FAX_COVER_SHEET:"] = "True";
  model->options["PDLKind"] = "PS";
  model->options["PhonebookExpansion"] = "True";
  model->options["AddressSpecifyingMethod"] = "Speeddial";
  model->attributes[{"PaperSize", "DefaultOption"}] = {"Letter"};
  bool cancelled = true;
  ASSERT_TRUE(Prompt(std::move(model), &cancelled));
  EXPECT_EQ(Field(Qvpf::kFaxRecipientText), "Ann");
  EXPECT_EQ(Field(Qvpf::kFaxNumberText), "555");
  EXPECT_EQ(Field(Qvpf::kFaxJobText), "@PJL SET JOBATTR=\"@FANU=555{20}{30}\"\n");
  // The input is the key that holds the document folder; the flags those of
  // a PostScript device with phone-book expansion, speed dial and Letter.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"StartDocFaxEx flags=0x14003e input=Software\\Vel\\FaxFolder",
                                               "FreeAllocatedMemory_Fax flags=0x0 input="}));
  std::vector<BYTE> first = event_->FaxCoverSheet();
  Qvpf::FaxCoverSheet sheet;
  ASSERT_TRUE(Qvpf::ReadFaxCoverSheet(event_->FaxCoverSheet(), &sheet));
  EXPECT_EQ(sheet.paper, Qvpf::kCoverPaperLetter);
  EXPECT_EQ(sheet.recipientForm, Qvpf::kCoverRecipientsList);
  EXPECT_TRUE(sheet.senderWanted);
  EXPECT_EQ(sheet.recipientList, (std::vector<std::u16string>{u"Ann", u"Bob"}));
  EXPECT_EQ(sheet.comment, u"Two pages follow");
  EXPECT_EQ(sheet.sender1, u"Vel Office");
  EXPECT_EQ(sheet.senderValue22551, u"555-0100");
  EXPECT_TRUE(sheet.recipientText.empty());

  // A second prompt replaces the block with one of its own.
  ASSERT_TRUE(Again(&cancelled));
  ASSERT_TRUE(Qvpf::ReadFaxCoverSheet(event_->FaxCoverSheet(), &sheet));
  EXPECT_EQ(sheet.comment, u"Two pages follow");
  EXPECT_FALSE(Qvpf::ReadFaxCoverSheet(first, &sheet) && !sheet.comment.empty())
      << "a copy's slots point into the block it was copied from, never into itself";
}

TEST_F(FaxPrompt, TheClassicLibraryAndACancel) {
  Install(true);
  bool cancelled = true;
  ASSERT_TRUE(Prompt(Model("velfaxex.dll"), &cancelled));
  const auto calls = Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0].starts_with("StartDocFax flags=0x100020 input=")) << calls[0];
  EXPECT_TRUE(event_->FaxCoverSheet().empty());
  setenv("VEL_FAXEX_CANCEL", "1", 1);
  EXPECT_FALSE(Again(&cancelled));
  EXPECT_TRUE(cancelled);
}

// The phone-book tool's question where the device is: a printer on a USB
// port is local, and the device is not asked.
TEST_F(FaxPrompt, APrinterOnAUsbPortIsLocal) {
  Install(true, u"USB001");
  auto model = Model("velfax.dll");
  model->options["pfsst_OEM"] = "Tunmo";
  model->globals["*CapSupport_LOCAL_ADC:"] = "True";
  model->SetPrinter(printer_);
  TableModelMgr& table = *model;
  event_ = std::make_unique<FaxEvent>(printer_, std::move(model));
  PrintTimeData data(table);
  Qvpf::CPrintingUIInfo context(printer_);
  StringsProxy proxy(&context, &data.Data());
  ASSERT_TRUE(proxy.RegisterDeviceAddressCallback());
  uint16_t kind = 7;
  char16_t address[48] = u"untouched";
  EXPECT_EQ(Qvpf::SupplyFaxDeviceAddress(&kind, address), 1);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(std::u16string(address), u"untouched");
  EXPECT_EQ(Qvpf::SupplyFaxDeviceAddress(nullptr, address), 0);
}

// The fax tool button's phone book on the Selvor platform: the callback
// registered, the address-book key of the model, the registered tool
// started for that model.
TEST_F(FaxPrompt, ThePhoneBookOpensForTheModel) {
  Install(true);
  auto model = Model("velfax.dll");
  model->options["pfsst_DevicePF"] = "Selvor";
  model->globals["*ModelNameForAdressBook:"] = "Corvus AIO";
  TableModelMgr& table = *model;
  event_ = std::make_unique<FaxEvent>(printer_, std::move(model));
  PrintTimeData data(table);
  Qvpf::CPrintingUIInfo context(printer_);
  StringsProxy proxy(&context, &data.Data());
  EXPECT_EQ(proxy.GetAddressBookKey(), u"Software\\Vel\\FaxBook\\Corvus AIO");

  const fs::path calls = root_.path() / "calls";
  ASSERT_TRUE(velwin::testing::InstallCallStandIn(u"C:\\Tools\\book.exe", calls));
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Vel\\FaxBook", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  const std::u16string tool = u"C:\\Tools\\book.exe";
  ASSERT_EQ(RegSetValueExW(key, u"ABENAME", 0, REG_SZ, reinterpret_cast<const BYTE*>(tool.c_str()),
                           static_cast<DWORD>((tool.size() + 1) * 2)),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(proxy.OpenPhonebook(nullptr), 1);
  const auto started = velwin::testing::WaitForCalls(calls, 1);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(std::vector<std::string>(started[0].args.begin() + 1, started[0].args.end()),
            (std::vector<std::string>{"/OFFLINE", "/MODEL", "Corvus AIO", "/IF_VERSION", "3"}));
}

TEST(FaxCoverFlatten, TextsBehindTheHeaderInSlotOrder) {
  static const char16_t list[] = u"A\0BC\0";
  Qvpf::FaxCoverSheetRecord record{};
  record.wanted = 7;
  record.paper = 1;
  record.recipientForm = 2;
  record.sender = 1;
  record.recipientList = list;
  record.recipientText = u"A, BC";
  record.sender3 = u"S3";
  record.sender1 = u"";
  // 72, the list (A, BC and the closing empty string: 6 units), 6 units of
  // the text, 1 of the empty sender line, 3 of the last.
  const size_t size = Qvpf::GetFlatCoverSheetSize(record);
  EXPECT_EQ(size, 72u + 2 * (6 + 6 + 1 + 3));
  std::vector<BYTE> block(size);
  EXPECT_FALSE(Qvpf::FlattenFaxCoverSheet(record, block.data(), size - 1));
  ASSERT_TRUE(Qvpf::FlattenFaxCoverSheet(record, block.data(), size));
  uint64_t slot = 0;
  std::memcpy(&slot, block.data() + Qvpf::kCoverSlotRecipientList, 8);
  EXPECT_EQ(slot, reinterpret_cast<uintptr_t>(block.data() + 72));
  std::memcpy(&slot, block.data() + Qvpf::kCoverSlotComment, 8);
  EXPECT_EQ(slot, 0u) << "an absent text keeps a null slot";
  Qvpf::FaxCoverSheet sheet;
  ASSERT_TRUE(Qvpf::ReadFaxCoverSheet(block, &sheet));
  EXPECT_EQ(sheet.recipientList, (std::vector<std::u16string>{u"A", u"BC"}));
  EXPECT_EQ(sheet.recipientText, u"A, BC");
  EXPECT_EQ(sheet.sender3, u"S3");
  EXPECT_EQ(block[0], 7);
  EXPECT_EQ(block[7], 0);
}

}  // namespace
