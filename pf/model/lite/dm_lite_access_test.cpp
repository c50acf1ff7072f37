// The lite devmode access: layouts from the printer's caches (matching and
// stale generations) or from the description by the storage's rules, values
// in the private part, printer data, the public DEVMODE and the core, the
// customized driver's locks, and agreement with the full model over the
// sample model.
#include "model/lite/dm_lite_access.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "description/customize/customize.h"
#include "description/driver/driver_test_support.h"
#include "description/driver/printer_data.h"
#include "description/fdcache/feature_cache_value.h"
#include "model/manager/device_model_mgr.h"
#include "model/testing/model_test_util.h"
#include "storage/devmode/feature_layout.h"
#include "storage/devmode/feature_on_devmode.h"

namespace Qvpf {
namespace {

using testing::DescribeText;

// A public DEVMODE followed by the core's part (when a core is given) and a
// private part with room for `areaSize` value bytes.
class DevmodeBuffer {
 public:
  // The buffer gets its final size here and is not resized later, so pointers from Public() and
  // Private() stay valid for as long as the object lives and is not assigned to.
  explicit DevmodeBuffer(DWORD areaSize, IPrintCoreHelper* core = nullptr) {
    const DWORD part = GetPrivateDevmodeSize(areaSize);
    IVelCoreDevmode* coreDevmode = nullptr;
    if (core) {
      EXPECT_EQ(core->QueryInterface(IID_IVelCoreDevmode, reinterpret_cast<void**>(&coreDevmode)), S_OK);
    }
    // The core's size has to be known before the bytes are allocated, because the core's part lies
    // between the public fields and the private part.
    coreSize_ = coreDevmode ? coreDevmode->GetCoreExtraSize() : 0;
    bytes_.assign(sizeof(DEVMODEW) + coreSize_ + part, 0);
    if (coreDevmode) {
      // The core writes its defaults before the fields below are set; in the other order it could
      // overwrite the copies, the orientation and the extra size the tests count on.
      EXPECT_EQ(coreDevmode->WriteDefaultDevmode(Public(), sizeof(DEVMODEW) + coreSize_), S_OK);
      coreDevmode->Release();
    }
    Public()->dmSize = sizeof(DEVMODEW);
    // The extra size covers the core's part and the private part together. ValueArea judges the
    // private part by it, so leaving either out would shorten what the tests can read.
    Public()->dmDriverExtra = static_cast<WORD>(coreSize_ + part);
    // Two copies and orientation 2 give the public-field tests something to recognize: they read
    // back as "2" and "Landscape".
    Public()->dmCopies = 2;
    Public()->dmOrientation = 2;
    SetPartSize(part);
  }
  DEVMODEW* Public() { return reinterpret_cast<DEVMODEW*>(bytes_.data()); }
  BYTE* Private() { return bytes_.data() + sizeof(DEVMODEW) + coreSize_; }
  BYTE* Area() { return Private() + kPrivateDevmodeHeaderSize; }
  // The part's size is the first four bytes of its header. Tests overwrite it to make the header
  // claim something other than what the buffer holds.
  void SetPartSize(DWORD size) { std::memcpy(Private(), &size, 4); }

 private:
  DWORD coreSize_ = 0;
  std::vector<BYTE> bytes_;
};

// Joins keyword and offset, as in "Tray@3", so that one comparison checks which features are
// listed, their order and where their values start.
std::vector<std::string> Keywords(const std::vector<CDMLiteAccess::LayoutItem>& list) {
  std::vector<std::string> out;
  for (const auto& item : list) out.push_back(item.keyword + "@" + std::to_string(item.entry.offset));
  return out;
}

class LiteAccessTest : public velwin::testing::SysRootTest {
 protected:
  HANDLE Printer() {
    // The printer is installed on first use, so tests that pass a null handle do without one;
    // later calls in the same test get the same handle.
    if (!printer_) {
      testing::InstallPrinter(u"P", u"Vel Model", {u"m.dxd"});
      printer_ = std::make_unique<testing::PrinterHandle>(u"P");
    }
    return *printer_;
  }
  std::string Option(CDMLiteAccess& lite, const char* feature) {
    std::string out;
    const HRESULT hr = lite.GetOption(feature, &out);
    // The failure text keeps a failed read apart from a successful read of an empty value, which
    // the Name feature gives on zeroed bytes.
    return hr == S_OK ? out : "<fail>";
  }

  std::unique_ptr<testing::PrinterHandle> printer_;
};

// In the private part Pad takes bytes 0 to 2, Tray byte 3 and Name 16 bytes from 4 on (8
// characters of 2 bytes), 20 bytes in all. Tray's options count from 1, except Manual, which sets
// 7 itself. Unit and Probe belong to printer data, Scale to the public fields, and Media has no
// store at all.
const char kSmall[] =
    "*Feature: Pad\n{\n*OEMDataType: OEMDM_MUST\n*DataType: BYTE(3)\n*DMOrder: 1\n*Option: X\n}\n"
    "*Feature: Tray\n{\n*OEMDataType: OEMDM_MUST\n*DataType: BYTE\n*InputType: PickOne\n*DMOrder: 2\n"
    "*DefaultOption: Lower\n*Option: Upper\n*Option: Lower\n*Option: Manual\n{\n*Value: 7\n}\n}\n"
    "*Feature: Name\n{\n*OEMDataType: OEMDM_MUST\n*DataType: STR(8)\n*DMOrder: 3\n*Option: None\n}\n"
    "*Feature: Mapped\n{\n*OEMDataType: OEMDM_MUST\n*DataType: BYTE\n*InputType: PickOne\n*DMOrder: 0\n"
    "*GPDKeywordMap: MediaType\n*Option: Plain\n{\n*GPDKeywordMap: PLAIN\n}\n*Option: Thick\n{\n"
    "*GPDKeywordMap: THICK\n}\n}\n"
    "*Feature: Unit\n{\n*OEMDataType: PRINTERDATA\n*DataType: BYTE\n*InputType: PickOne\n*DefaultOption: Mm\n"
    "*Option: Inch\n*Option: Mm\n}\n"
    "*Feature: Probe\n{\n*OEMDataType: EXTERNAL_PRINTERDATA\n*FeatureProperty: DEVICE_COMMUNICATION\n"
    "*DataType: BOOL\n*Option: On\n}\n"
    "*Feature: Scale\n{\n*OEMDataType: PUBDM\n*Option: Fit\n*Option: Full\n}\n"
    "*Feature: Media\n{\n*GPDKeywordMap: PaperSize\n*Option: Sheet\n*Option: Roll\n}\n";

TEST_F(LiteAccessTest, LayoutFromTheDescriptionByTheStorageRules) {
  // The access keeps a plain pointer to the description, so `d` must outlive it; declaring it
  // first makes sure of that.
  auto d = DescribeText(kSmall);
  CDMLiteAccess lite(d.get(), nullptr, nullptr, nullptr, nullptr);
  // With a null printer there is no cache to read, so the layout has to come from the description.
  // No DEVMODE is needed for this step either.
  ASSERT_TRUE(lite.LoadFeatureLayout(false));
  // "Mapped" belongs to the Unidrv core: no store of the plug-in keeps it.
  EXPECT_EQ(Keywords(lite.DevmodeList()), (std::vector<std::string>{"Pad@0", "Tray@3", "Name@4"}));
  EXPECT_EQ(lite.DevmodeList()[1].orderKey, "2");
  EXPECT_EQ(Keywords(lite.PrinterDataList()), (std::vector<std::string>{"Unit@0"}));
  EXPECT_EQ(Keywords(lite.PublicList()), (std::vector<std::string>{"Scale@0"}));
  // Loading again on the same object replaces the lists: Unit appears once, not twice. Probe also
  // starts at 0, because its store counts offsets of its own.
  ASSERT_TRUE(lite.LoadFeatureLayout(true));
  EXPECT_EQ(Keywords(lite.PrinterDataList()), (std::vector<std::string>{"Unit@0", "Probe@0"}));

  // Under the PostScript core the GPD map does not count.
  CDMLiteAccess ps(d.get(), nullptr, nullptr, nullptr, nullptr, kCorePostScript);
  ASSERT_TRUE(ps.LoadFeatureLayout(false));
  // Mapped has order 0 and goes in front; its single byte moves the others on by one, so Pad
  // starts at 1, Tray at 1 + 3 = 4 and Name at 4 + 1 = 5.
  EXPECT_EQ(Keywords(ps.DevmodeList()),
            (std::vector<std::string>{"Mapped@0", "Pad@1", "Tray@4", "Name@5"}));
}

TEST_F(LiteAccessTest, CacheWithMatchingAndStaleGenerations) {
  auto d = DescribeText(kSmall);
  // The caches count only while this key equals the id stored with the printer, which the test
  // moves between 77 and 78.
  d->SetKey(77);
  const HANDLE printer = Printer();
  // The storage's layouts, as another process left them, in another order.
  std::vector<FeatureLayoutEntry> devmode, printerData;
  ASSERT_TRUE(BuildLayout(d.get(), kClassDevmode, nullptr, nullptr, false, &devmode));
  // Reversing makes the cached layout differ from the one built from the description, so the
  // keywords alone tell which of the two was used.
  std::reverse(devmode.begin(), devmode.end());
  DWORD total = 0;
  // The offsets still belong to the old order after the reversal. Counting again puts Name at 0,
  // Tray at 0 + 16 = 16 and Pad at 16 + 1 = 17.
  AssignOffsets(&total, &devmode);
  const std::vector<BYTE> devmodeBytes = SerializeLayout(devmode);
  ASSERT_TRUE(WriteFeatureCacheValue(printer, u"FeatureDataCache_Devmode", devmodeBytes.data(),
                                     static_cast<DWORD>(devmodeBytes.size())));
  // A cache that exists but holds no entries is valid. The printer data list then stays empty,
  // although the description would have put Unit into it.
  ASSERT_TRUE(WriteFeatureCacheValue(printer, u"FeatureDataCache_PrinterData_Ex", nullptr, 0));
  ASSERT_TRUE(SetPrinterDataDword(printer, u"", kFeatureCacheIdName, 77));

  CDMLiteAccess lite(d.get(), printer, nullptr, nullptr, nullptr);
  ASSERT_TRUE(lite.LoadFeatureLayout(false));
  EXPECT_EQ(Keywords(lite.DevmodeList()), (std::vector<std::string>{"Name@0", "Tray@16", "Pad@17"}));
  // The order text is filled in only when the layout is built from the description, so its absence
  // is a second sign that the cache was used.
  EXPECT_EQ(lite.DevmodeList()[0].orderKey, "");
  EXPECT_TRUE(lite.PrinterDataList().empty());
  // With the per-user stores asked for, their missing caches void the rest.
  ASSERT_TRUE(lite.LoadFeatureLayout(true));
  // The devmode cache is still good at this point, yet its order is gone: the two external caches
  // were never written, and one failed read discards the whole set.
  EXPECT_EQ(Keywords(lite.DevmodeList()), (std::vector<std::string>{"Pad@0", "Tray@3", "Name@4"}));

  // A stale generation: the description decides.
  ASSERT_TRUE(SetPrinterDataDword(printer, u"", kFeatureCacheIdName, 78));
  ASSERT_TRUE(lite.LoadFeatureLayout(false));
  EXPECT_EQ(Keywords(lite.DevmodeList()), (std::vector<std::string>{"Pad@0", "Tray@3", "Name@4"}));
  // Unit is back, which shows that the empty printer data cache was dropped together with the
  // stale devmode cache.
  EXPECT_EQ(Keywords(lite.PrinterDataList()), (std::vector<std::string>{"Unit@0"}));

  // A forged cache under the right generation is not trusted either.
  ASSERT_TRUE(SetPrinterDataDword(printer, u"", kFeatureCacheIdName, 77));
  // The id is 77 again, so the generation check passes and the altered entry itself has to cause
  // the rejection.
  std::vector<BYTE> forged = devmodeBytes;
  forged[10] = 4;  // a width its type does not have
  ASSERT_TRUE(WriteFeatureCacheValue(printer, u"FeatureDataCache_Devmode", forged.data(),
                                     static_cast<DWORD>(forged.size())));
  ASSERT_TRUE(lite.LoadFeatureLayout(false));
  EXPECT_EQ(Keywords(lite.DevmodeList()), (std::vector<std::string>{"Pad@0", "Tray@3", "Name@4"}));
}

TEST_F(LiteAccessTest, ValuesInThePrivatePart) {
  auto d = DescribeText(kSmall);
  // Twenty bytes are exactly what Pad, Tray and Name need (3 + 1 + 16), so Name ends on the last
  // byte of the area.
  DevmodeBuffer dm(20);
  CDMLiteAccess lite(d.get(), nullptr, dm.Public(), dm.Private(), nullptr);
  ASSERT_TRUE(lite.LoadFeatureLayout(false));
  struct Case {
    BYTE stored;
    const char* option;
  };
  // The two options without a value of their own are stored as 1 and 2, and Manual as its explicit
  // 7. Neither 0 nor 3 belongs to an option, so both reads fail instead of giving a default.
  const Case cases[] = {{1, "Upper"}, {2, "Lower"}, {7, "Manual"}, {3, "<fail>"}, {0, "<fail>"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    dm.Area()[3] = c.stored;
    EXPECT_EQ(Option(lite, "Tray"), c.option);
  }
  // A free value reads as its text.
  const char16_t name[] = u"Lab";
  // Three characters and the terminator make 8 bytes, well inside the 16 that Name has from offset
  // 4.
  std::memcpy(dm.Area() + 4, name, sizeof name);
  EXPECT_EQ(Option(lite, "Name"), "Lab");

  // Numbers go in at the feature's offset when no other place takes them.
  EXPECT_EQ(lite.SetValue("Tray", 7), S_OK);
  EXPECT_EQ(dm.Area()[3], 7);
  EXPECT_EQ(Option(lite, "Tray"), "Manual");
  EXPECT_EQ(lite.SetValue("Name", 1), S_OK);  // 16 bytes: nothing is written
  EXPECT_EQ(Option(lite, "Name"), "Lab");
  // The feature is in no list, so the failure of SetOption is passed on.
  EXPECT_EQ(lite.SetValue("Nothing", 1), E_FAIL);
  // Public fields first.
  EXPECT_EQ(Option(lite, "Copies"), "2");
  // The public model accepts the number, so SetValue returns before it looks at the private part.
  EXPECT_EQ(lite.SetValue("Copies", 5), S_OK);
  EXPECT_EQ(dm.Public()->dmCopies, 5);
  int copies = 0;
  EXPECT_EQ(lite.GetOptionInt("Copies", &copies), S_OK);
  EXPECT_EQ(copies, 5);
  // Tray holds a valid value here, but the integer read does not look in the private part.
  EXPECT_EQ(lite.GetOptionInt("Tray", &copies), E_FAIL);
  EXPECT_EQ(Option(lite, "Orientation"), "Landscape");

  // Rebinding points the same layout at another DEVMODE.
  DevmodeBuffer other(20);
  other.Area()[3] = 1;
  // LoadFeatureLayout is not called again: the offsets depend on the description and not on the
  // DEVMODE, so Tray is found at byte 3 of the new buffer as well.
  lite.Rebind(other.Public(), other.Private());
  EXPECT_EQ(Option(lite, "Tray"), "Upper");
  EXPECT_EQ(lite.GetPublicDevmode(), other.Public());
}

TEST_F(LiteAccessTest, ForgedPrivatePartsAreReadOnlyWithinTheirBytes) {
  auto d = DescribeText(kSmall);
  struct Case {
    const char* what;
    DWORD area;      // value bytes the DEVMODE really holds
    DWORD partSize;  // what the part's header claims
    const char* tray;
    const char* name;
  };
  // With a 32-byte header, a size of 52 leaves 20 value bytes and 36 leaves 4: Tray ends at 3 + 1
  // = 4 and fits, while Name needs 4 + 16 = 20 and does not. The huge claim is cut to the 4 bytes
  // really there, with the same result. A size of 31 does not even cover the header, so there is
  // no value area.
  const Case cases[] = {
      {"honest", 20, 52, "Upper", ""},
      {"claims less than its values", 20, 32 + 4, "Upper", "<fail>"},
      {"claims more than the DEVMODE holds", 4, 0xFFFFFFF0, "Upper", "<fail>"},
      {"shorter than a header", 20, 31, "<fail>", "<fail>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DevmodeBuffer dm(c.area);
    dm.Area()[3] = 1;
    // This has to follow the construction, which writes the true size into the header.
    dm.SetPartSize(c.partSize);
    CDMLiteAccess lite(d.get(), nullptr, dm.Public(), dm.Private(), nullptr);
    ASSERT_TRUE(lite.LoadFeatureLayout(false));
    EXPECT_EQ(Option(lite, "Tray"), c.tray);
    EXPECT_EQ(Option(lite, "Name"), c.name);
    // Nothing is written past what the part holds.
    EXPECT_EQ(lite.SetValue("Tray", 3), std::strcmp(c.tray, "<fail>") == 0 ? E_FAIL : S_OK);
    // Name is 16 bytes long, so no number is stored in any row; the bounds check comes before the
    // size rule and decides between E_FAIL and S_OK.
    EXPECT_EQ(lite.SetValue("Name", 0), std::strcmp(c.name, "<fail>") == 0 ? E_FAIL : S_OK);
  }
}

// A number goes into a private-part value of 1, 2 or 4 bytes, whatever its
// type, little-endian; other sizes keep their bytes. Either way the write
// is answered S_OK.
TEST_F(LiteAccessTest, NumbersAreWrittenByTheValuesSize) {
  const char* const types[] = {"BYTE",  "SHORT",  "LONG",    "FLOAT",  "DOUBLE", "STR",  "WORD(2)",
                               "CHAR(3)", "CHAR(4)", "BIT",  "BOOL", "DWORD"};
  std::string text;
  for (size_t i = 0; i < std::size(types); ++i) {
    // Orders run from 10 to 21, all with two digits, so the features keep the order of the table
    // whether orders compare as numbers or as text.
    text += "*Feature: F" + std::to_string(i) + "\n{\n*OEMDataType: OEMDM_MUST\n*DataType: " + types[i] +
            "\n*DMOrder: " + std::to_string(10 + i) + "\n*Option: X\n}\n";
  }
  auto d = DescribeText(text);
  // The types below add up to 37 bytes, which leaves spare bytes behind the last value where a
  // write that ran too far would show.
  DevmodeBuffer dm(64);
  CDMLiteAccess lite(d.get(), nullptr, dm.Public(), dm.Private(), nullptr);
  ASSERT_TRUE(lite.LoadFeatureLayout(false));
  ASSERT_EQ(lite.DevmodeList().size(), std::size(types));
  // As a 32-bit number -2 is 0xFFFFFFFE, so its low byte FE comes first; a one-byte value gets FE
  // and a two-byte value FE FF.
  const BYTE number[] = {0xFE, 0xFF, 0xFF, 0xFF};  // -2
  for (const auto& item : lite.DevmodeList()) {
    SCOPED_TRACE(item.keyword);
    // The fill is repeated for each feature and differs from the bytes of the number, so a byte
    // written at a wrong place cannot pass for an untouched one.
    std::memset(dm.Area(), 0xAA, 64);
    EXPECT_EQ(lite.SetValue(item.keyword.c_str(), -2), S_OK);
    const DWORD size = DWORD{item.entry.width} * item.entry.count;
    const bool written = size == 1 || size == 2 || size == 4;
    for (DWORD at = 0; at < 64; ++at) {
      // For sizes 0, 3 and 8 `written` is false, and the whole area must still hold the fill.
      const bool inside = written && at >= item.entry.offset && at < item.entry.offset + size;
      ASSERT_EQ(dm.Area()[at], inside ? number[at - item.entry.offset] : 0xAA) << "byte " << at;
    }
  }
  // The sizes the table covers.
  std::vector<DWORD> sizes;
  for (const auto& item : lite.DevmodeList()) sizes.push_back(DWORD{item.entry.width} * item.entry.count);
  // Pins the sizes, so the loop above is known to have met both kinds: 1, 2 and 4, which are
  // written, and 0, 3 and 8, which are not. WORD(2) and CHAR(4) show that the total counts and not
  // the width of one element.
  EXPECT_EQ(sizes, (std::vector<DWORD>{1, 2, 4, 4, 8, 2, 4, 3, 4, 0, 1, 4}));
}

TEST_F(LiteAccessTest, PrinterDataValuesAndDefaults) {
  auto d = DescribeText(kSmall);
  const HANDLE printer = Printer();
  CDMLiteAccess lite(d.get(), printer, nullptr, nullptr, nullptr);
  // The external stores are asked for so that Probe is in the list; its failure below then comes
  // from the missing default and not from an unknown feature.
  ASSERT_TRUE(lite.LoadFeatureLayout(true));
  EXPECT_EQ(Option(lite, "Unit"), "Mm");
  EXPECT_EQ(Option(lite, "Probe"), "<fail>");  // no "*DefaultOption:" to fall back on
  // A stored value takes precedence over the default, and it is read anew at each call, so the
  // layout need not be loaded again.
  ASSERT_TRUE(SetPrinterDataString(printer, u"DriverSettings", u"Unit", u"Inch"));
  EXPECT_EQ(Option(lite, "Unit"), "Inch");
  // Neither in a list nor public: no core to ask.
  EXPECT_EQ(Option(lite, "Media"), "<fail>");
}

TEST_F(LiteAccessTest, OptionsAndAttributes) {
  auto d = DescribeText(std::string(kSmall) + "*PDCTID: \n");
  CDMLiteAccess lite(d.get(), nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(lite.LoadFeatureLayout(false));
  std::vector<std::string> options;
  // No feature here has the keyword PaperSize; Media answers because its "*GPDKeywordMap:" names
  // the core's paper size.
  ASSERT_EQ(lite.EnumOptions("PaperSize", &options), S_OK);
  EXPECT_EQ(options, (std::vector<std::string>{"Sheet", "Roll"}));
  // The same vector is used again without clearing, so the result also shows that EnumOptions
  // replaces earlier contents.
  ASSERT_EQ(lite.EnumOptions("Tray", &options), S_OK);
  EXPECT_EQ(options, (std::vector<std::string>{"Upper", "Lower", "Manual"}));
  ASSERT_EQ(lite.EnumOptions("Scale", &options), S_OK);
  EXPECT_EQ(options, (std::vector<std::string>{"Fit", "Full"}));
  // Orientation is not in the description, so its options come from the public model, although no
  // DEVMODE is bound.
  ASSERT_EQ(lite.EnumOptions("Orientation", &options), S_OK);
  EXPECT_EQ(options, (std::vector<std::string>{"Portrait", "Landscape"}));
  EXPECT_EQ(lite.EnumOptions("Nothing", &options), E_FAIL);

  struct Case {
    const char* feature;
    const char* keyword;
    const char* value;  // null: failure
  };
  // Pad has no default and falls back to its first option. The customize flag reads "None" for
  // Tray and for an unknown feature alike, since the driver is not customized. "*DataType:" is in
  // the description but is not among the keywords the getter answers.
  const Case cases[] = {
      {"Tray", "*DefaultOption:", "Lower"},   {"Pad", "*DefaultOption:", "X"},
      {"Mapped", "*GPDKeywordMap:", "MediaType"}, {"Tray", "*GPDKeywordMap:", nullptr},
      {"Tray", "*CustomizeFlag:", "None"},    {"Nothing", "*CustomizeFlag:", "None"},
      {"Tray", "*DataType:", nullptr},        {"Nothing", "*DefaultOption:", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.feature) + " " + c.keyword);
    // The entry put in beforehand shows both rules for the output: a success appends behind it,
    // and a failure leaves the vector as it was.
    std::vector<std::string> values{"kept"};
    const HRESULT hr = lite.GetFeatureAttribute(c.feature, c.keyword, &values);
    if (!c.value) {
      // Only failure is checked, because the exact code may come from the lookup in the
      // description.
      EXPECT_NE(hr, S_OK);
      EXPECT_EQ(values.size(), 1u);
      continue;
    }
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(values, (std::vector<std::string>{"kept", c.value}));
  }
  std::vector<std::string> values;
  EXPECT_EQ(lite.GetOptionAttribute("Mapped", "Thick", "*GPDKeywordMap:", &values), S_OK);
  EXPECT_EQ(values, (std::vector<std::string>{"THICK"}));
  EXPECT_EQ(lite.GetOptionAttribute("Mapped", "Thick", "*Value:", &values), E_FAIL);
  // The keyword is an accepted one, but Upper has no such entry, so the code returned is the
  // lookup's own.
  EXPECT_NE(lite.GetOptionAttribute("Tray", "Upper", "*DdmMap:", &values), S_OK);
  // An empty "*PDCTID:" does not make a customized driver.
  EXPECT_FALSE(lite.IsDriverCustomized());
}

TEST_F(LiteAccessTest, LockedFeaturesOfACustomizedDriver) {
  // "NotChange" locks Tray and InputBin, while Free has a customized default without a lock. By
  // their orders the three values take bytes 0, 1 and 2 of the private part.
  const std::string text =
      "*CustomizedDriver: True\n"
      "*Feature: Tray\n{\n*OEMDataType: OEMDM_MUST\n*DataType: BYTE\n*InputType: PickOne\n*DMOrder: 1\n"
      "*CustomizeFlag: NotChange\n*CustomizedDefault: Lower\n*DefaultOption: Upper\n"
      "*Option: Upper\n*Option: Lower\n}\n"
      "*Feature: InputBin\n{\n*OEMDataType: OEMDM_MUST\n*DataType: BYTE\n*DMOrder: 2\n*CustomizeFlag: NotChange\n"
      "*CustomizedDefault: Bypass\n*Option: Auto\n{\n*DdmMap: 0\n}\n*Option: Bypass\n{\n*DdmMap: 0x4\n}\n}\n"
      "*Feature: Free\n{\n*OEMDataType: OEMDM_MUST\n*DataType: BYTE\n*InputType: PickOne\n*DMOrder: 3\n"
      "*CustomizeFlag: DefaultOption\n*CustomizedDefault: B\n*Option: A\n*Option: B\n}\n";
  auto d = DescribeText(text);
  DevmodeBuffer dm(8);
  CDMLiteAccess lite(d.get(), nullptr, dm.Public(), dm.Private(), nullptr);
  ASSERT_TRUE(lite.LoadFeatureLayout(false));
  ASSERT_TRUE(lite.IsDriverCustomized());
  dm.Area()[0] = 1;  // "Upper" stored, but the lock decides
  EXPECT_EQ(Option(lite, "Tray"), "Lower");
  EXPECT_EQ(lite.SetValue("Tray", 1), S_FALSE);
  EXPECT_EQ(dm.Area()[0], 1);
  EXPECT_EQ(lite.SetOption("Tray", "Upper"), S_FALSE);
  // Only the option itself passes a lock; a number never names it.
  EXPECT_EQ(lite.SetValue("Tray", 2), S_FALSE);
  EXPECT_EQ(lite.SetOption("Tray", "Lower"), E_FAIL);  // no public field or core takes it
  // The tray is written by the number its customized option maps to, into
  // the public field first.
  EXPECT_EQ(lite.SetValue("InputBin", 0), S_FALSE);
  // Bypass maps to 0x4, which is compared as the decimal text "4", so this number passes the lock
  // where 0 was refused.
  EXPECT_EQ(lite.SetValue("InputBin", 4), S_OK);
  EXPECT_EQ(dm.Public()->dmDefaultSource, 4);
  // The public field took the number, so the feature's own byte in the private part is left at
  // zero.
  EXPECT_EQ(dm.Area()[1], 0);
  // Unlocked: the stored value, and writes pass.
  dm.Area()[2] = 1;
  // The customized default of Free is B, but without a lock the stored 1 decides and reads as the
  // first option.
  EXPECT_EQ(Option(lite, "Free"), "A");
  EXPECT_EQ(lite.SetValue("Free", 2), S_OK);

  // The customize view over the lite access.
  CCustomizeInfo info(&lite);
  EXPECT_TRUE(info.IsLocked("Tray"));
  EXPECT_FALSE(info.IsLocked("Free"));
  // Having a customized default and being locked are separate questions: Free answers yes to this
  // one and no to the other.
  EXPECT_TRUE(info.HasCustomDefault("Free"));
  std::string fixed;
  ASSERT_TRUE(info.GetCustomDefault("Free", &fixed));
  EXPECT_EQ(fixed, "B");
  EXPECT_TRUE(info.IsLockedToOption("Tray", "Lower"));
  EXPECT_FALSE(info.IsLockedToOption("Tray", "Upper"));
  std::vector<std::string> values;
  ASSERT_EQ(lite.GetFeatureAttribute("Tray", "*DefaultOption:", &values), S_OK);
  EXPECT_EQ(values, (std::vector<std::string>{"Lower"}));
  // The getters append, so without this the next comparison would still see "Lower" in front.
  values.clear();
  // This getter skips the customized default that GetFeatureAttribute puts in its place, so the
  // description's own default shows.
  ASSERT_EQ(lite.GetDescriptionFeatureAttribute("Tray", "*DefaultOption:", &values), S_OK);
  EXPECT_EQ(values, (std::vector<std::string>{"Upper"}));
}

// The sample model under the stand-in cores, without its print margins:
// their entries' papers are kept by number, which the lite access reads
// as the number it is.
class LiteSampleTest : public LiteAccessTest {
 protected:
  void SetUp() override {
    LiteAccessTest::SetUp();
    const std::string samples = VEL_SAMPLES;
    ASSERT_EQ(velwin::coredriver::CreateUniHelper(samples + "/corvus/corvus.gpd", &uni_), S_OK);
    desc_ = testing::DescribeSample(testing::RemoveSampleMargins);
    // The same number is stored as the printer's cache id in the test below; if the two differed,
    // the cached pass would quietly fall back to the description.
    desc_->SetKey(0xC0FFEE);
  }
  void TearDown() override {
    // The manager was given the helper's pointer, so it goes first and the helper is released
    // after it. The null check covers a SetUp that stopped before the helper was created.
    mgr_.reset();
    if (uni_) uni_->Release();
    LiteAccessTest::TearDown();
  }
  void BuildManager() {
    mgr_ = std::make_unique<CDeviceModelMgr>();
    // The description, the DEVMODE and the helper are handed over before Initialize, which builds
    // on them.
    mgr_->SetDescription(desc_.get());
    mgr_->SetPublicDevmode(dm_.Public());
    mgr_->SetUniHelper(uni_);
    ASSERT_EQ(mgr_->Initialize(1), S_OK);
  }
  std::string MgrOption(const char* feature) {
    std::string out;
    // Uses the same failure text as Option(), so a feature that fails in both the manager and the
    // lite access compares as equal.
    return mgr_->GetOption(feature, &out) == S_OK ? out : "<fail>";
  }

  IPrintCoreHelperUni* uni_ = nullptr;
  std::unique_ptr<CDeviceDescription_PlugIn_bin> desc_;
  std::unique_ptr<CDeviceModelMgr> mgr_;
  DevmodeBuffer dm_{8192};
};

TEST_F(LiteSampleTest, ReadsWhatTheFullModelHolds) {
  BuildManager();
  // Values are set by name here so that later checks can ask for known results, two picked options
  // and one free text among them.
  ASSERT_EQ(mgr_->SetOption("OutputColor", "Color"), S_OK);
  ASSERT_EQ(mgr_->SetOption("PDLKind", "PCL"), S_OK);
  ASSERT_EQ(mgr_->SetOption("SelectedFormName", "Letterhead"), S_OK);

  // The settings storage lays out the devmode and writes the values there,
  // with its layout cached for later processes.
  const HANDLE printer = Printer();
  std::vector<FeatureLayoutEntry> layout;
  // This call is made for the cache it leaves behind, since LoadFeatureLayout needs the printer
  // data cache as well as the devmode one. The next call reuses `layout`, and from then on it
  // holds the devmode class.
  ASSERT_TRUE(LoadLayout(desc_.get(), printer, kClassPrinterData, nullptr, nullptr, false, true, &layout));
  ASSERT_TRUE(LoadLayout(desc_.get(), printer, kClassDevmode, nullptr, nullptr, false, true, &layout));
  ASSERT_TRUE(SetPrinterDataDword(printer, u"", kFeatureCacheIdName, 0xC0FFEE));
  // Checked before the loop, because SetText below gets the bare area without its size.
  ASSERT_LE(GetLayoutSize(layout), 8192u);
  std::vector<std::string> written;
  for (const FeatureLayoutEntry& entry : layout) {
    const std::string keyword = desc_->GetValueByIndex(entry.node);
    std::unique_ptr<CFeatureOnDevmode> value;
    // The accessor is chosen by the same flag as in the lite access, so both sides agree on how a
    // value is stored.
    if (entry.type & kLayoutPickOne) {
      value = std::make_unique<CFeatureOnDevmode_pickOne>(desc_.get(), entry);
    } else {
      value = std::make_unique<CFeatureOnDevmode_any>(desc_.get(), entry);
    }
    ASSERT_TRUE(value->SetText(dm_.Area(), MgrOption(keyword.c_str()).c_str())) << keyword;
    // The keywords are kept in layout order, which the lite access must reproduce as well as the
    // set of features.
    written.push_back(keyword);
  }
  // Under the Unidrv core the mapped paper, duplex and tray features are
  // the core's; everything else of the class is here.
  // In the description's order: the older entries, the pages added since
  // between them, the perfect-binding and creep settings, the perfect-bound
  // job's switch and cover, and the bypass tray's paper type and feed last.
  EXPECT_EQ(written, (std::vector<std::string>{"PDLKind", "CustomPageWidth", "CustomPageLength", "OutputColor",
                                               "MediaType", "OutputBin", "PJLOutputBin", "Staple", "StapleInMenu",
                                               "Punch", "PunchHoleInMenu", "JobType", "MarginShiftPosition",
                                               "MultipleUp", "ImageOrder", "SelectedFormName", "SelectedFormType",
                                               "DocPropFileName", "PageOrder", "PageLayout", "PosterMode",
                                               "BookletCreep", "CreepWidth", "DrawOutlines", "PosterCutMarks",
                                               "TransparentProcessMethod", "GlyphBitmaps", "FormName", "FormOverlay",
                                               "FormOverlayName", "FormFolder", "wmLogfont", "wmName", "wmType",
                                               "wmTimeFormat", "wmText", "wmBitmap", "wmColor", "wmAngle", "wmScale",
                                               "wmDensity", "wmPosition", "wmHorizontal", "wmVertical", "wmBorder",
                                               "wmRepeatOnWholePage", "WatermarkOptions", "WatermarkFirstPageOnly",
                                               "WatermarkOnSheet", "HFUserNameToPrint", "HFUserNamePosition",
                                               "HFUserIDToPrint", "HFUserIDPosition", "HFDocNameToPrint",
                                               "HFDocNamePosition", "HFPageNumberToPrint", "HFPageNumberPosition",
                                               "HFDateToPrint", "HFDatePosition", "HFTimeToPrint", "HFTimePosition",
                                               "HFFont", "HFFontSize", "HFFontBold", "HFFontItalic", "HFFontColor",
                                               "DefaultDeviceFont", "FontSetupNotAppFontSize", "TrueTypeFont",
                                               "PrinterPreference", "AdjustColorBalance", "PaperType",
                                               "HighDensity_Cyan", "MiddleDensity_Cyan", "LowDensity_Cyan",
                                               "HighDensity_Magenta", "MiddleDensity_Magenta", "LowDensity_Magenta",
                                               "HighDensity_Yellow", "MiddleDensity_Yellow", "LowDensity_Yellow",
                                               "HighDensity_Black", "MiddleDensity_Black", "LowDensity_Black",
                                               "ElementSettingsMode", "LightnessAll", "LightnessImage",
                                               "LightnessText", "LightnessGraph", "ContrastAll", "ContrastImage",
                                               "ContrastText", "ContrastGraph", "SaturationAll", "SaturationImage",
                                               "SaturationText", "SaturationGraph", "FeedmapStatus",
                                               "FeedmapObjectType", "FeedmapPaperSize", "FeedmapPaperType",
                                               "FeedmapSourceTray", "FeedmapFeedOrientation", "FeedmapGuidance",
                                               "LaunchWebBrowser", "SpecifyURL", "Divide", "SheetsPerSubsets",
                                               "BookletFinishing", "CenterMargin", "CenterMarginWidth", "FoldingType",
                                               "BookletTrim", "TrimWidth", "TrimWidthLongEdgeSize", "Booklet",
                                               "DualColorHue", "ProFileSettings", "ProfileMonitor",
                                               "ProfileInputImage", "MonitorICCSetting", "InputImageICCSetting",
                                               "FinishingSizeShift_HeadTail", "FinishingSizeShift_Fore",
                                               "ImagePositionShift_Height", "ImagePositionShift_Width",
                                               "TrimAngleShift_Head", "TrimAngleShift_Tail", "TrimAngleShift_Fore",
                                               "TrimPositionShift_HeadTail", "CoverPositionShift_Vertical",
                                               "CoverPositionShift_Horizontal", "BindingPosition", "CutMethod",
                                               "TabMarginShift", "TabMarginShiftValue", "CreepSize",
                                               "CreepMarginSize", "FinishingSizeLength", "FinishingSizeWidth",
                                               "Creep", "CreepPaperType", "BodyPaperSize", "FinishingSize",
                                               "EnableFinishingSizeShift", "EnableImagePositionShift",
                                               "EnableTrimAngleShift_HeadTail", "EnableTrimAngleShift_Fore",
                                               "EnableTrimPositionShift", "EnableCoverPositionShift",
                                               "EnablePerfectBinding", "CoverPaperPrintingOptions", "CoverPaperType",
                                               "CoverPaperColor", "CoverPaperTray", "CoverPaperSize",
                                               "BypassPaperType", "BypassFeedOrientation", "OutputMethod",
                                               "SeparatorOptions", "OHPPaperTray"}));

  // From the cache and from the description alike.
  for (const HANDLE from : {printer, static_cast<HANDLE>(nullptr)}) {
    // A null handle has no cache to offer, so the second pass builds the layout from the
    // description and must arrive at the same list and values.
    SCOPED_TRACE(from ? "cached layout" : "description");
    CDMLiteAccess lite(desc_.get(), from, dm_.Public(), dm_.Private(), uni_);
    ASSERT_TRUE(lite.LoadFeatureLayout(false));
    std::vector<std::string> listed;
    for (const auto& item : lite.DevmodeList()) listed.push_back(item.keyword);
    EXPECT_EQ(listed, written);
    // A feature that fails on both sides would pass here, which is why the next two checks ask for
    // values known from the setup.
    for (const std::string& f : written) EXPECT_EQ(Option(lite, f.c_str()), MgrOption(f.c_str())) << f;
    EXPECT_EQ(Option(lite, "OutputColor"), "Color");
    EXPECT_EQ(Option(lite, "SelectedFormName"), "Letterhead");
    // These two are not in the devmode list, so the lite access has to find them elsewhere and
    // still agree with the manager.
    for (const char* f : {"Copies", "AppZoomValue"}) EXPECT_EQ(Option(lite, f), MgrOption(f)) << f;
  }
}

TEST_F(LiteSampleTest, CoreFeaturesThroughTheHelper) {
  // The helper is passed in so that the DEVMODE has a part for the core; without it the helper
  // would have no place for its paper size.
  DevmodeBuffer dm(64, uni_);
  CDMLiteAccess lite(desc_.get(), nullptr, dm.Public(), dm.Private(), uni_);
  ASSERT_TRUE(lite.LoadFeatureLayout(false));
  const DWORD size = DWORD{dm.Public()->dmSize} + dm.Public()->dmDriverExtra;
  const PRINT_FEATURE_OPTION letter{"PaperSize", "LETTER"};
  DWORD written = 0, result = 0;
  // The paper is set directly at the helper under the core's own name, so the read that follows
  // depends on the translation back to the plug-in's "Letter".
  ASSERT_EQ(uni_->SetOptions(dm.Public(), size, FALSE, &letter, 1, &written, &result), S_OK);
  EXPECT_EQ(Option(lite, "PaperSize"), "Letter");
  // Written back through the core under its own names.
  ASSERT_EQ(lite.SetOption("PaperSize", "A4"), S_OK);
  PCSTR core = nullptr;
  // Asking the helper itself shows that the write reached the core's part, independently of the
  // read path under test.
  ASSERT_EQ(uni_->GetOption(dm.Public(), size, "PaperSize", &core), S_OK);
  EXPECT_STREQ(core, "A4");
  EXPECT_EQ(Option(lite, "PaperSize"), "A4");
  // The description has no such option and therefore no core name for it, so SetThroughCore fails
  // before it calls the helper.
  EXPECT_EQ(lite.SetOption("PaperSize", "NoSuchPaper"), E_FAIL);
  // No helper: nothing to ask.
  CDMLiteAccess bare(desc_.get(), nullptr, dm.Public(), dm.Private(), nullptr);
  ASSERT_TRUE(bare.LoadFeatureLayout(false));
  // The paper is still in the same DEVMODE, but the core's part is read through the helper alone,
  // so without one the read fails.
  EXPECT_EQ(Option(bare, "PaperSize"), "<fail>");
}

}  // namespace
}  // namespace Qvpf
