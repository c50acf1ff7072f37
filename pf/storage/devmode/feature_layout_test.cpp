// Store layouts: which features a class collects, how entries are filled,
// the devmode order and packing, the cached form and its checks, and the
// cache read while its generation matches.
#include "storage/devmode/feature_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "description/driver/driver_test_support.h"
#include "description/driver/printer_data.h"
#include "description/fdcache/feature_cache_value.h"
#include "model/testing/model_test_util.h"

namespace Qvpf {
namespace {

using testing::DescribeText;

// A feature block with the given entries and two options.
std::string Feature(const std::string& name, const std::string& body) {
  // The options follow the body, so the body's entries take the first child positions and option A
  // becomes the default unless the body names one.
  return "*Feature: " + name + "\n{\n" + body + "*Option: A\n*Option: B\n}\n";
}

// The value of a "*Feature:" node is the feature's name, which lets the tests name entries without
// knowing node indexes.
std::string Keyword(CDeviceDescription_PlugIn* d, const FeatureLayoutEntry& e) {
  const char* text = d->GetValueByIndex(e.node);
  return text ? text : "<none>";
}

// The parts of an entry that packing decides, in a form that compares as a whole; the defaulted
// equality is what lets EXPECT_EQ compare vectors of it.
struct Placed {
  std::string keyword;
  unsigned offset;
  unsigned size;
  bool operator==(const Placed&) const = default;
};

std::vector<Placed> Placement(CDeviceDescription_PlugIn* d, const std::vector<FeatureLayoutEntry>& entries) {
  std::vector<Placed> out;
  // The size is computed as AssignOffsets does it, so WORD(4) shows as 8 and a count of 0 as 0.
  for (const auto& e : entries) out.push_back({Keyword(d, e), e.offset, unsigned{e.width} * e.count});
  return out;
}

class FeatureLayoutTest : public velwin::testing::SysRootTest {};

TEST_F(FeatureLayoutTest, DataTypesByExactName) {
  struct Case {
    const char* name;
    int code;  // -1: no row
    int width;
  };
  // The last three names have no row: lower case, a longer name that starts with a valid one, and
  // the empty name must not match.
  const Case cases[] = {{"CHAR", 0, 1},  {"SHORT", 1, 2}, {"LONG", 2, 4},  {"FLOAT", 3, 4},  {"DOUBLE", 4, 8},
                        {"BOOL", 5, 1},  {"BIT", 6, 0},   {"BYTE", 7, 1},  {"WORD", 8, 2},   {"DWORD", 9, 4},
                        {"STR", 10, 2},  {"byte", -1, 0}, {"DWORDS", -1, 0}, {"", -1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DataTypeInfo* row = FindDataType(c.name);
    if (c.code < 0) {
      EXPECT_EQ(row, nullptr);
      // The checks below dereference the row, so a case that expects none has to stop here.
      continue;
    }
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->code, c.code);
    EXPECT_EQ(row->width, c.width);
  }
}

// The description order differs from the expected order on purpose, and the left-out features with
// keys 1 and 3 would sort in among the others. If one were kept by mistake, an extra entry would
// appear in the comparison.
TEST_F(FeatureLayoutTest, DevmodeAreaOrderedByOrderTextAndPacked) {
  const std::string text =
      Feature("Two", "*OEMDataType: OEMDM_MUST\n*DataType: BYTE\n*DMOrder: 2\n") +
      Feature("Ten", "*OEMDataType: OEMDM_MUST\n*DataType: WORD(4)\n*DMOrder: 10\n") +
      Feature("NoKey", "*OEMDataType: OEMDM_MUST\n*DataType: DWORD\n") +
      Feature("Nine", "*OEMDataType: OEMDM_MUST\n*DataType: SHORT\n*DMOrder: 9\n") +
      Feature("AlsoTen", "*OEMDataType: OEMDM_MUST\n*DataType: BYTE\n*DMOrder: 10\n") +
      // Left out: another class, an unknown type, no option at all.
      Feature("Printer", "*OEMDataType: PRINTERDATA\n") +
      Feature("Unknown", "*OEMDataType: OEMDM_MUST\n*DataType: QWORD\n*DMOrder: 1\n") +
      "*Feature: Bare\n{\n*OEMDataType: OEMDM_MUST\n*DMOrder: 3\n}\n" +
      // An empty count item: no byte at all.
      Feature("Empty", "*OEMDataType: OEMDM_MUST\n*DataType: BYTE,\n*DMOrder: 91\n") +
      Feature("Parens", "*OEMDataType: OEMDM_MUST\n*DataType: BYTE()\n*DMOrder: 92\n") +
      Feature("Last", "*OEMDataType: OEMDM_MUST\n*DataType: BYTE\n*DMOrder: 99\n");
  auto d = DescribeText(text);
  std::vector<FeatureLayoutEntry> entries;
  ASSERT_TRUE(BuildLayout(d.get(), kClassDevmode, nullptr, nullptr, false, &entries));
  // "10" sorts before "2" and "9"; equal keys keep description order.
  EXPECT_EQ(Placement(d.get(), entries), (std::vector<Placed>{{"NoKey", 0, 4},
                                                              {"Ten", 4, 8},
                                                              {"AlsoTen", 12, 1},
                                                              {"Two", 13, 1},
                                                              {"Nine", 14, 2},
                                                              {"Empty", 16, 0},
                                                              {"Parens", 16, 0},
                                                              {"Last", 16, 1}}));
  EXPECT_EQ(GetLayoutSize(entries), 17u);
  // 17 rounds up to 20 and the 32-byte header makes 52; 16 is already a multiple of 4 and gives
  // 48, and an empty area leaves the header alone.
  EXPECT_EQ(GetPrivateDevmodeSize(GetLayoutSize(entries)), 52u);
  EXPECT_EQ(GetPrivateDevmodeSize(16), 48u);
  EXPECT_EQ(GetPrivateDevmodeSize(0), 32u);

  // Another class keeps description order.
  ASSERT_TRUE(BuildLayout(d.get(), kClassPrinterData, nullptr, nullptr, false, &entries));
  // The feature has no "*DataType:", so it counts as one DWORD of 4 bytes. The vector still held
  // the devmode entries before the call, so this also shows that BuildLayout replaces them.
  EXPECT_EQ(Placement(d.get(), entries), (std::vector<Placed>{{"Printer", 0, 4}}));
}

// The positions count a feature's children from 0. In F the order key is child 1, "*Option: A" is
// child 5 and "*DefaultOption:" is child 6; in G the order key is child 0 and the only option is
// child 3.
TEST_F(FeatureLayoutTest, EntryFieldsFromTheDescription) {
  const std::string text =
      "*Feature: F\n{\n*OEMDataType: OEMDM_MUST\n*DMOrder: 5\n*DataType: STR(33)\n*InputType: PickOne\n"
      "*Security: Encrypt\n*Option: A\n*DefaultOption: B\n*Option: B\n}\n"
      "*Feature: G\n{\n*DMOrder: 1\n*OEMDataType: OEMDM_MUST\n*InputType: pickone\n*Option: X\n}\n";
  auto d = DescribeText(text);
  std::vector<FeatureLayoutEntry> entries;
  ASSERT_TRUE(BuildLayout(d.get(), kClassDevmode, nullptr, nullptr, false, &entries));
  ASSERT_EQ(entries.size(), 2u);
  // G first: its order key sits at position 0 and so counts as none.
  EXPECT_EQ(Keyword(d.get(), entries[0]), "G");
  EXPECT_EQ(entries[0].orderPos, 0);
  EXPECT_EQ(entries[0].type, kTypeDword);  // no type: DWORD; "pickone" is no pick-one
  EXPECT_EQ(entries[0].width, 4);
  EXPECT_EQ(entries[0].count, 1);
  EXPECT_EQ(entries[0].defaultPos, 3);  // its first option
  const FeatureLayoutEntry& f = entries[1];
  EXPECT_EQ(Keyword(d.get(), f), "F");
  EXPECT_EQ(f.type, kTypeStr | kLayoutPickOne | kLayoutEncrypted);
  EXPECT_EQ(f.width, 2);
  EXPECT_EQ(f.count, 33);
  EXPECT_EQ(f.orderPos, 1);
  // Position 5 would mean that the first option had been taken over the explicit default.
  EXPECT_EQ(f.defaultPos, 6);
  // F follows G's single DWORD, so it starts at 4.
  EXPECT_EQ(f.offset, 4);
}

// Each core must skip the feature that carries its own map and collect the one that carries the
// other's. Temp has both maps and is collected all the same.
TEST_F(FeatureLayoutTest, TheRunningCoresKeywordMapLeavesAFeatureToTheCore) {
  const std::string text = Feature("Gpd", "*OEMDataType: OEMDM_MUST\n*GPDKeywordMap: X\n") +
                           Feature("Ppd", "*OEMDataType: OEMDM_MUST\n*PPDKeywordMap: X\n") +
                           Feature("Temp", "*OEMDataType: TEMPORARY\n*GPDKeywordMap: X\n*PPDKeywordMap: X\n") +
                           Feature("Ext", "*OEMDataType: EXTERNAL_PRINTERDATA\n*FeatureProperty: DEVICE_COMMUNICATION\n") +
                           Feature("ExtDefault", "*OEMDataType: EXTERNAL_PRINTERDATA\n");
  auto d = DescribeText(text);
  std::vector<DxdNodeRef> nodes;
  auto names = [&](const char* cls, const char* property, bool ps) {
    // CollectFeatures appends, so without this a call would also report the nodes of the call
    // before.
    nodes.clear();
    EXPECT_TRUE(CollectFeatures(d.get(), cls, nullptr, property, ps, &nodes));
    std::vector<std::string> out;
    for (const auto& n : nodes) out.push_back(d->GetNodeValue(&n));
    return out;
  };
  EXPECT_EQ(names(kClassDevmode, nullptr, false), (std::vector<std::string>{"Ppd"}));
  EXPECT_EQ(names(kClassDevmode, nullptr, true), (std::vector<std::string>{"Gpd"}));
  EXPECT_EQ(names("TEMPORARY", nullptr, false), (std::vector<std::string>{"Temp"}));
  // ExtDefault names no property and counts as DEVICE_OPTIONS, so the two stores divide the class
  // between them.
  EXPECT_EQ(names(kClassExternalPrinterData, "DEVICE_OPTIONS", false), (std::vector<std::string>{"ExtDefault"}));
  EXPECT_EQ(names(kClassExternalPrinterData, "DEVICE_COMMUNICATION", false), (std::vector<std::string>{"Ext"}));
}

TEST_F(FeatureLayoutTest, CacheValueNamesByClass) {
  EXPECT_EQ(GetCacheValueNameEx("OEMDM_MUST", nullptr, nullptr), u"FeatureDataCache_Devmode");
  EXPECT_EQ(GetCacheValueNameEx("PRINTERDATA", nullptr, nullptr), u"FeatureDataCache_PrinterData_Ex");
  EXPECT_EQ(GetCacheValueNameEx("EXTERNAL", "POPUP", nullptr), u"FeatureDataCache_UserInfoPopUp");
  EXPECT_EQ(GetCacheValueNameEx("EXTERNAL_PRINTERDATA", nullptr, "DEVICE_COMMUNICATION"),
            u"FeatureDataCache_UserDeviceCommunication_Ex");
  // The class exists but has rows only with a feature type, so null finds nothing; the class in
  // the next line has no row at all.
  EXPECT_TRUE(GetCacheValueNameEx("EXTERNAL", nullptr, nullptr).empty());
  EXPECT_TRUE(GetCacheValueNameEx("PUBDM", nullptr, nullptr).empty());
}

// A is a WORD at offset 0 and B a BYTE(3) at 2, so the area is 5 bytes long. Entries take 12
// bytes, which puts B's fields at byte 12 and up: count at 16, offset at 18, width at 22 and type
// at 23.
TEST_F(FeatureLayoutTest, CachedFormRoundTripsAndForgedEntriesAreRefused) {
  const std::string text = Feature("A", "*OEMDataType: OEMDM_MUST\n*DataType: WORD\n*DMOrder: 1\n") +
                           Feature("B", "*OEMDataType: OEMDM_MUST\n*DataType: BYTE(3)\n*DMOrder: 2\n");
  auto d = DescribeText(text);
  std::vector<FeatureLayoutEntry> built;
  ASSERT_TRUE(BuildLayout(d.get(), kClassDevmode, nullptr, nullptr, false, &built));
  std::vector<BYTE> bytes = SerializeLayout(built);
  ASSERT_EQ(bytes.size(), 24u);
  // Little-endian, field by field.
  EXPECT_EQ(bytes[12], built[1].node & 0xFF);
  EXPECT_EQ(bytes[16], 3);   // count
  EXPECT_EQ(bytes[18], 2);   // offset
  EXPECT_EQ(bytes[22], 1);   // width
  EXPECT_EQ(bytes[23], kTypeByte);

  std::vector<FeatureLayoutEntry> parsed;
  // 25 bytes divided by 12 still give two entries, so the extra byte must make no difference.
  bytes.push_back(0xEE);  // a partial record is not one
  ASSERT_TRUE(ParseLayout(d.get(), bytes, &parsed));
  EXPECT_EQ(Placement(d.get(), parsed), Placement(d.get(), built));

  struct Forgery {
    const char* what;
    size_t at;
    BYTE value;
  };
  // One byte of the first entry changes at a time, and the positions follow SerializeLayout.
  // Setting byte 5 turns the count 1 into 0x8001, and 32,769 WORDs are 65,538 bytes, past the
  // limit of 65,500. Setting byte 6 makes A end at 6 while the last entry ends at 5.
  const Forgery forgeries[] = {
      {"node of no feature", 0, static_cast<BYTE>(built[0].node + 2)},
      {"node past the image", 3, 0x7F},
      {"width unlike the type", 10, 4},
      {"type code without a row", 11, 11},
      {"value past the largest devmode", 5, 0x80},  // 32,769 WORDs
      {"value past the last one", 6, 4},            // the WORD at 4 ends after the BYTE(3) at 2
  };
  for (const auto& f : forgeries) {
    SCOPED_TRACE(f.what);
    std::vector<BYTE> forged = SerializeLayout(built);
    forged[f.at] = f.value;
    // The earlier parse left two entries, so a single placeholder makes an untouched vector
    // recognisable by its size of 1.
    parsed = {FeatureLayoutEntry{}};
    EXPECT_FALSE(ParseLayout(d.get(), forged, &parsed));
    EXPECT_EQ(parsed.size(), 1u);  // untouched
  }

  // A value may end exactly where the largest private part ends, not after.
  for (const DWORD end : {kMaxPrivateDevmodeAreaSize, kMaxPrivateDevmodeAreaSize + 1}) {
    SCOPED_TRACE(end);
    std::vector<FeatureLayoutEntry> moved = built;
    // Moving the last entry moves the store's end along with it, so the check against the last
    // value still passes and only the area limit decides: offset 65,497 is accepted and 65,498 is
    // not.
    moved[1].offset = static_cast<uint16_t>(end - 3);  // the last value, BYTE(3)
    EXPECT_EQ(ParseLayout(d.get(), SerializeLayout(moved), &parsed), end == kMaxPrivateDevmodeAreaSize);
  }
  // 65,500 plus the header is 65,532 and fits a WORD; one byte more rounds up to 65,504, and the
  // part becomes 65,536.
  EXPECT_LE(GetPrivateDevmodeSize(kMaxPrivateDevmodeAreaSize), 0xFFFFu);
  EXPECT_GT(GetPrivateDevmodeSize(kMaxPrivateDevmodeAreaSize + 1), 0xFFFFu);
}

// The steps share one stored value: it is built, replaced by a layout the description would not
// produce, and then made stale by its key alone.
TEST_F(FeatureLayoutTest, CacheUsedOnlyWhileItsGenerationMatches) {
  testing::InstallPrinter(u"P", u"Vel Model", {u"m.dxd"});
  testing::PrinterHandle printer(u"P");
  const std::string text = Feature("A", "*OEMDataType: OEMDM_MUST\n*DataType: WORD\n*DMOrder: 1\n") +
                           Feature("B", "*OEMDataType: OEMDM_MUST\n*DataType: BYTE\n*DMOrder: 2\n");
  auto d = DescribeText(text);
  d->SetKey(0x1234);
  std::vector<FeatureLayoutEntry> entries;
  // No cache yet: built and written.
  ASSERT_TRUE(LoadLayout(d.get(), printer, kClassDevmode, nullptr, nullptr, false, true, &entries));
  const auto built = Placement(d.get(), entries);
  std::vector<BYTE> stored;
  ASSERT_TRUE(GetPrinterDataBinary(printer, u"", u"FeatureDataCache_Devmode", &stored));
  // The value holds 8 bytes ahead of the two 12-byte entries.
  ASSERT_EQ(stored.size(), 8u + 24u);

  // Another writer's layout under the current key is taken as it stands.
  std::swap(entries[0], entries[1]);
  // The offsets are set by hand to fit the swapped order: B covers byte 0 and A bytes 1 and 2, so
  // the last entry still ends last and ParseLayout accepts the list.
  entries[0].offset = 0;
  entries[1].offset = 1;
  const std::vector<BYTE> swapped = SerializeLayout(entries);
  ASSERT_TRUE(WriteFeatureCacheValue(printer, u"FeatureDataCache_Devmode", swapped.data(), 24));
  ASSERT_TRUE(SetPrinterDataDword(printer, u"", kFeatureCacheIdName, 0x1234));
  // B before A contradicts "*DMOrder:", so this result can come only from the cache.
  ASSERT_TRUE(LoadLayout(d.get(), printer, kClassDevmode, nullptr, nullptr, false, false, &entries));
  EXPECT_EQ(Placement(d.get(), entries), (std::vector<Placed>{{"B", 0, 1}, {"A", 1, 2}}));

  // A stale generation: the description decides again.
  ASSERT_TRUE(SetPrinterDataDword(printer, u"", kFeatureCacheIdName, 0x1233));
  // Loading without writing leaves the swapped value in place, so the last check below finds a
  // well-formed cache that only its key rules out.
  ASSERT_TRUE(LoadLayout(d.get(), printer, kClassDevmode, nullptr, nullptr, false, false, &entries));
  EXPECT_EQ(Placement(d.get(), entries), built);
  EXPECT_FALSE(ReadCachedLayout(d.get(), printer, u"FeatureDataCache_Devmode", &entries));
}

}  // namespace
}  // namespace Qvpf
