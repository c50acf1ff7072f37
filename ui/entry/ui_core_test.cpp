// The core driver's user-interface side driving the UI plug-in of an
// installed sample printer, loaded by COM from the driver's folder.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "coredriver/ui/ui_core.h"
#include "description/driver/driver_test_support.h"
#include "description/driver/printer_data.h"
#include "storage/userreg/printer_user_keys.h"
#include "description/dxdset/dxd_singleton.h"
#include "docprop_file.h"
#include "model/manager/device_model_mgr.h"
#include "velwin/registry.h"
#include "storage/devmode/private_devmode.h"
#include "watermark/font_substitute.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"

namespace {

using Qvpf::testing::InstallPrinter;
using Qvpf::testing::PrinterHandle;
using Qvpf::testing::StageFile;
using Qvpf::testing::StageHostFile;

// The sample model with its UI plug-in, as an installer puts it on the
// machine; `ini` is the plug-in configuration file's text, `core` the core
// driver's description ("corvus.gpd" for Unidrv, "corvus.ppd" for
// PostScript) and `extra` text added at the end of the model's description.
void InstallSample(const std::u16string& printer, const std::string& ini, const char* core = "corvus.gpd",
                   const std::string& extra = "") {
  const auto samples = std::filesystem::path(VEL_SAMPLES) / "corvus";
  std::vector<std::u16string> files;
  for (const char* name : {"corvus.dxd", "corvus.dxdt", "corvus_paper.inc", "corvus_computed.inc",
                           "corvus_finishing.inc", "corvus.cfg", core}) {
    StageHostFile(velwin::ToUtf16(name), samples / name);
    files.push_back(velwin::ToUtf16(name));
  }
  if (!extra.empty()) {
    std::ifstream in(samples / "corvus.dxd", std::ios::binary);
    StageFile(u"corvus.dxd", std::string(std::istreambuf_iterator<char>(in), {}) + "\n" + extra);
  }
  for (const char* name : {"libvelui.so", "libvelcorvusstr.so", "libvelcorvuslay.so"}) {
    StageHostFile(velwin::ToUtf16(name), velwin::testing::BinDir() / name);
    files.push_back(velwin::ToUtf16(name));
  }
  StageFile(u"corvus.ini", ini);
  files.push_back(u"corvus.ini");
  InstallPrinter(printer, u"VEL Corvus C40", files);
}

constexpr char kPlugIns[] = "[OEMFiles]\nOEMDriverFile1=velrender.dll\nOEMConfigFile1=velui.dll\n";

class UiCoreTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override { Start(); }
  void Start(const char* core = "corvus.gpd", const std::string& extra = "") {
    InstallSample(u"Corvus", kPlugIns, core, extra);
    printer_ = std::make_unique<PrinterHandle>(u"Corvus");
    ASSERT_NE(HANDLE(*printer_), nullptr);
    core_ = velwin::coredriver::UiCore::Load(*printer_);
    ASSERT_NE(core_, nullptr) << GetLastError();
  }
  void TearDown() override {
    core_.reset();
    printer_.reset();
  }

  std::unique_ptr<PrinterHandle> printer_;
  std::unique_ptr<velwin::coredriver::UiCore> core_;
};

TEST_F(UiCoreTest, BringsUpThePlugIn) {
  EXPECT_EQ(core_->Signature(), Qvpf::kPrivateSignature);
  EXPECT_FALSE(core_->IsPostScript());
}

TEST_F(UiCoreTest, DevmodeCarriesThePlugInsPart) {
  std::vector<BYTE> devmode;
  ASSERT_EQ(core_->BuildDevmode(nullptr, 0, &devmode), S_OK);
  auto* dm = reinterpret_cast<DEVMODEW*>(devmode.data());
  const Qvpf::PrivatePart part = Qvpf::GetPrivatePart(dm, Qvpf::kCoreUnidrv);
  ASSERT_TRUE(part);
  EXPECT_EQ(part.Header()->signature, Qvpf::kPrivateSignature);
  EXPECT_EQ(part.Header()->version, Qvpf::kPrivateVersion);
  // The defaults merged back in come out the same; the Unidrv core's merge
  // takes the N-up field back.
  dm->dmFields |= DM_NUP;
  dm->dmNup = DMNUP_SYSTEM;
  std::vector<BYTE> again;
  ASSERT_EQ(core_->BuildDevmode(dm, static_cast<DWORD>(devmode.size()), &again), S_OK);
  EXPECT_EQ(again.size(), devmode.size());
  EXPECT_EQ(reinterpret_cast<DEVMODEW*>(again.data())->dmFields & DM_NUP, 0u);
}

TEST_F(UiCoreTest, JobAttributes) {
  ATTRIBUTE_INFO_4 info{};
  ASSERT_EQ(core_->QueryJobAttributes(nullptr, 0, 4, &info), S_OK);
  EXPECT_EQ(info.dwDuplexFlags, DWORD{DONT_SEND_EXTRA_PAGES_FOR_DUPLEX});
  EXPECT_EQ(info.dwDrvNumberOfCopies, 1u);
  EXPECT_EQ(core_->QueryJobAttributes(nullptr, 0, 5, &info), E_INVALIDARG);
}

TEST_F(UiCoreTest, DocumentEventAndCommonUi) {
  HRESULT hr = E_FAIL;
  // An event of a printer handle without an event object is not handled.
  EXPECT_EQ(core_->DocumentEvent(nullptr, DOCUMENTEVENT_STARTDOC, 0, nullptr, 0, nullptr, &hr),
            DOCUMENTEVENT_UNSUPPORTED);
  EXPECT_EQ(hr, S_OK);
  OEMCUIPPARAM block{};
  EXPECT_EQ(core_->CommonUIProp(OEMCUIP_DOCPROP, nullptr, &block), S_OK);
  EXPECT_EQ(block.cOEMOptItems, 0u);
}

TEST_F(UiCoreTest, PrinterEvents) {
  EXPECT_EQ(core_->PrinterEvent(u"Corvus", PRINTER_EVENT_ADD_CONNECTION, 0), E_NOTIMPL);
  EXPECT_EQ(core_->PrinterEvent(u"Nobody", PRINTER_EVENT_DELETE, 0), S_OK);
  EXPECT_EQ(core_->PrinterEvent(u"Nobody", PRINTER_EVENT_INITIALIZE, 0), S_OK);
  // No settings exported yet: the upgrade touches nothing.
  const BYTE table[4] = {1, 2, 3, 4};
  ASSERT_TRUE(Qvpf::SetPrinterDataBinary(*printer_, u"", u"DeviceFontTable", table, sizeof table));
  EXPECT_EQ(core_->UpgradePrinter(u"Corvus"), E_NOTIMPL);
  std::vector<BYTE> read;
  EXPECT_TRUE(Qvpf::GetPrinterDataBinary(*printer_, u"", u"DeviceFontTable", &read));

  ASSERT_EQ(core_->PrinterEvent(u"Corvus", PRINTER_EVENT_INITIALIZE, 0), S_OK);
  std::u16string path, id, strings;
  ASSERT_TRUE(Qvpf::GetPrinterDataString(*printer_, u"", u"UserEntrySubPath", &path));
  ASSERT_TRUE(Qvpf::GetPrinterDataString(*printer_, u"", u"PRNID", &id));
  EXPECT_TRUE(path.ends_with(u"\\" + id)) << velwin::ToUtf8(path);
  EXPECT_TRUE(Qvpf::GetPrinterDataString(*printer_, u"", u"ResourseStringdll", &strings));
  EXPECT_FALSE(strings.empty());
  EXPECT_EQ(strings.find(u','), std::u16string::npos);
  // The capabilities are stored for the printer, stamped.
  DWORD papers = 0;
  EXPECT_TRUE(Qvpf::GetPrinterDataDword(*printer_, u"DriverSettings\\Capabilities\\DC_PAPERS_LONGTIME", u"Result",
                                        &papers));
  EXPECT_EQ(papers, 10u);
  EXPECT_TRUE(Qvpf::GetPrinterDataBinary(*printer_, u"DriverSettings\\Capabilities\\DC_PAPERS_LONGTIME",
                                         u"UpdateTime", &read));
  EXPECT_EQ(read.size(), 8u);
  // The sample's description names device fonts: the printer starts with
  // their default substitution table.
  EXPECT_TRUE(Qvpf::GetPrinterDataBinary(*printer_, u"", u"FontSubTable", &read));
  // Now the upgrade carries the settings over and drops the font table.
  EXPECT_EQ(core_->UpgradePrinter(u"Corvus"), E_NOTIMPL);
  EXPECT_FALSE(Qvpf::GetPrinterDataBinary(*printer_, u"", u"DeviceFontTable", &read));
}

// Device fonts that name TrueType faces they stand for: one installed on
// every machine that runs the tests, one that is not.
constexpr char kDeviceFonts[] = R"(
*DeviceFont: Helv
{
    *Name: "Helvetica Device"
    *XFMName: "HELV01"
    *SubstFont: "DejaVu Sans"
    {
    }
    *SubstFont: "Not Installed Sans"
    {
    }
}
)";

class UiCoreFontsTest : public UiCoreTest {
 protected:
  void SetUp() override { Start("corvus.gpd", kDeviceFonts); }
};

class UiCorePostScriptTest : public UiCoreTest {
 protected:
  void SetUp() override { Start("corvus.ppd", kDeviceFonts); }
};

TEST_F(UiCoreFontsTest, NewPrinterGetsTheDescriptionsSubstitutes) {
  ASSERT_EQ(core_->PrinterEvent(u"Corvus", PRINTER_EVENT_INITIALIZE, 0), S_OK);
  std::vector<BYTE> table;
  ASSERT_TRUE(Qvpf::GetPrinterDataBinary(*printer_, u"", u"FontSubTable", &table));
  EXPECT_EQ(table, Qvpf::PackFontSubTable({{u"DejaVu Sans", u"HELV01"}}));
  DWORD size = 0;
  ASSERT_TRUE(Qvpf::GetPrinterDataDword(*printer_, u"", u"FontSubTableSize", &size));
  EXPECT_EQ(size, table.size());
}

TEST_F(UiCorePostScriptTest, KeepsItsOwnTableAndPlacesThePlugInsPart) {
  EXPECT_TRUE(core_->IsPostScript());
  // The PostScript core keeps its substitution table itself.
  ASSERT_EQ(core_->PrinterEvent(u"Corvus", PRINTER_EVENT_INITIALIZE, 0), S_OK);
  std::vector<BYTE> read;
  EXPECT_FALSE(Qvpf::GetPrinterDataBinary(*printer_, u"", u"FontSubTable", &read));
  // The plug-in's part stands where the PostScript core puts it.
  std::vector<BYTE> devmode;
  ASSERT_EQ(core_->BuildDevmode(nullptr, 0, &devmode), S_OK);
  const Qvpf::PrivatePart part = Qvpf::GetPrivatePart(reinterpret_cast<DEVMODEW*>(devmode.data()), Qvpf::kCorePostScript);
  ASSERT_TRUE(part);
  EXPECT_EQ(part.Header()->signature, Qvpf::kPrivateSignature);
  // The merge is the PostScript core's: the N-up field is its own.
  auto* dm = reinterpret_cast<DEVMODEW*>(devmode.data());
  dm->dmFields |= DM_NUP;
  dm->dmNup = DMNUP_SYSTEM;
  std::vector<BYTE> merged;
  ASSERT_EQ(core_->BuildDevmode(dm, static_cast<DWORD>(devmode.size()), &merged), S_OK);
  EXPECT_NE(reinterpret_cast<DEVMODEW*>(merged.data())->dmFields & DM_NUP, 0u);
}

TEST_F(UiCoreTest, StoredAnswersAreUsedOnlyWhenTheyHoldTogether) {
  ASSERT_EQ(core_->PrinterEvent(u"Corvus", PRINTER_EVENT_INITIALIZE, 0), S_OK);
  const std::u16string entry = u"DriverSettings\\Capabilities\\DC_PAPERS_LONGTIME";
  // The user has no copies of his own: the printer's are read.
  std::u16string base;
  ASSERT_TRUE(Qvpf::GetPrinterUserKeyPath(*printer_, &base));
  RegDeleteTreeW(HKEY_CURRENT_USER, base.c_str());
  // A stored list of two codes is answered as stored, from a new core
  // (nothing computed yet in its process object).
  const WORD two[2] = {9, 1};
  ASSERT_TRUE(Qvpf::SetPrinterDataBinary(*printer_, entry, u"Data", reinterpret_cast<const BYTE*>(two), sizeof two));
  ASSERT_TRUE(Qvpf::SetPrinterDataDword(*printer_, entry, u"Result", 2));
  auto fresh = velwin::coredriver::UiCore::Load(*printer_);
  ASSERT_NE(fresh, nullptr);
  std::vector<WORD> codes(16, 0xEEEE);
  EXPECT_EQ(fresh->DeviceCapabilities(DC_PAPERS, codes.data(), nullptr, 0), 2u);
  EXPECT_EQ(codes[0], 9);
  EXPECT_EQ(codes[1], 1);
  EXPECT_EQ(codes[2], 0xEEEE);
  // A count that claims more than the data holds: computed instead.
  ASSERT_TRUE(Qvpf::SetPrinterDataDword(*printer_, entry, u"Result", 12));
  auto again = velwin::coredriver::UiCore::Load(*printer_);
  ASSERT_NE(again, nullptr);
  std::fill(codes.begin(), codes.end(), 0xEEEE);
  EXPECT_EQ(again->DeviceCapabilities(DC_PAPERS, codes.data(), nullptr, 0), 10u);
  EXPECT_EQ(codes[10], 0xEEEE);
}

TEST_F(UiCoreTest, DocumentPropertiesOfAnApplication) {
  std::vector<BYTE> devmode;
  ASSERT_EQ(core_->BuildDevmode(nullptr, 0, &devmode), S_OK);
  velwin::coredriver::UiCore::SheetRun run;
  ASSERT_EQ(core_->RunPropertySheet(true, &devmode, 0, 1, &run), S_OK);
  EXPECT_EQ(run.title, u"OEM UI Page");
  EXPECT_EQ(run.pages, 11) << "the layout's eleven document tabs";
  EXPECT_EQ(run.answers[2], 0);
  // The document's settings file: made in the temporary folder, its path
  // kept in the DEVMODE, and found again by the next sheet.
  auto fileOf = [&](const std::vector<BYTE>& dm) {
    std::vector<BYTE> copy = dm;
    auto* pub = reinterpret_cast<DEVMODEW*>(copy.data());
    Qvpf::CDeviceModelMgr manager;
    IUnknown* helper = core_->Helper();
    IPrintCoreHelperUni* uni = nullptr;
    helper->QueryInterface(IID_IPrintCoreHelperUni, reinterpret_cast<void**>(&uni));
    manager.SetUniHelper(uni);
    manager.SetPrinter(*printer_);
    manager.SetDescription(Qvpf::CDXDSingleton::GetInstance()->GetDescription(*printer_));
    manager.SetPublicDevmode(pub);
    const Qvpf::PrivatePart part = Qvpf::GetPrivatePart(pub, Qvpf::kCoreUnidrv);
    manager.SetPrivateDevmode(part.part, part.usable);
    std::string path;
    if (manager.Initialize(1) == S_OK) manager.GetOption("DocPropFileName", &path);
    uni->Release();
    return path;
  };
  const std::string first = fileOf(devmode);
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(Qvpf::CDocPropFile::IsOwnTempFile(velwin::ToUtf16(first))) << first;
  ASSERT_EQ(core_->RunPropertySheet(true, &devmode, 0, 1, &run), S_OK);
  EXPECT_EQ(fileOf(devmode), first);
}

// One core opens sheet after sheet, each with a DEVMODE of its own that
// goes when it closes: no sheet works on the one before it, and a device
// sheet after a document sheet shows the device tabs.
TEST_F(UiCoreTest, EachSheetStartsAfresh) {
  for (int round = 0; round < 2; ++round) {
    auto devmode = std::make_unique<std::vector<BYTE>>();
    ASSERT_EQ(core_->BuildDevmode(nullptr, 0, devmode.get()), S_OK);
    velwin::coredriver::UiCore::SheetRun run;
    ASSERT_EQ(core_->OpenPropertySheet(true, devmode.get(), 0, [](HWND) {}, &run), S_OK);
    EXPECT_EQ(run.pages, 11);
  }
  velwin::coredriver::UiCore::SheetRun device;
  ASSERT_EQ(core_->OpenPropertySheet(false, nullptr, 0, [](HWND) {}, &device), S_OK);
  EXPECT_EQ(device.pages, 2) << "the configuration and advanced configuration tabs";
}

TEST_F(UiCoreTest, PropertySheetRefusesAnotherVersion) {
  PROPSHEETUI_INFO info{};
  info.cbSize = sizeof info;
  info.Version = 0x0200;
  OEMUIPSPARAM parameters{};
  parameters.cbSize = sizeof parameters;
  parameters.hPrinter = *printer_;
  info.lParamInit = reinterpret_cast<LPARAM>(&parameters);
  SetLastError(0);
  EXPECT_EQ(core_->PlugIn()->DevicePropertySheets(&info, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(UiCoreLoad, NeedsItsPlugIn) {
  velwin::testing::TempRoot root;
  InstallSample(u"NoUi", "[OEMFiles]\nOEMDriverFile1=velrender.dll\n");
  PrinterHandle printer(u"NoUi");
  SetLastError(0);
  EXPECT_EQ(velwin::coredriver::UiCore::Load(printer), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
}

}  // namespace
