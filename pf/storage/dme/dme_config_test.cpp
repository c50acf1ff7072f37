// The DEVMODE-emulation table read from ".cfg" files: missing file and
// section, keys and value lines, the Windows-value lists, the form-database mode.
#include "storage/dme/dme_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"

namespace {

const char16_t* kPath = u"C:\\drv\\model.cfg";

class DmeConfigTest : public velwin::testing::SysRootTest {
 protected:
  void Write(const std::string& text) {
    const auto host = velwin::HostPath(kPath);
    std::filesystem::create_directories(host.parent_path());
    std::ofstream(host, std::ios::binary | std::ios::trunc) << text;
  }
};

struct Table {
  explicit Table(DmeTable* t) : t(t) {}
  ~Table() { DmeFreeConfig(t); }
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;
  DmeTable* t;
};

std::vector<DmeItem> Items(const DmeTable* t, WORD entry) {
  const DmeEntry& e = t->entries[entry];
  return std::vector<DmeItem>(e.items, e.items + e.itemCount);
}

// The out value the first item of the in value gives, changed items first.
DWORD Map(const DmeTable* t, WORD entry, DWORD in) {
  const auto items = Items(t, entry);
  for (const auto& i : items)
    if (i.changed && i.in == in) return i.out;
  for (const auto& i : items)
    if (i.in == in) return i.out;
  return in;
}

TEST_F(DmeConfigTest, MissingFileGivesNoTable) {
  EXPECT_EQ(DmeLoadConfig(kPath), nullptr);
  EXPECT_EQ(DmeLoadConfig(nullptr), nullptr);
  EXPECT_EQ(DmeLoadConfig(u""), nullptr);
  DmeFreeConfig(nullptr);
}

TEST_F(DmeConfigTest, SectionsAndTheFormDatabaseMode) {
  struct Case {
    const char* name;
    std::string cfg;
    DWORD enabled;
    WORD form_db_mode;
  };
  const Case cases[] = {
      {"no section", "[Log]\r\nLog=0\r\n", 0, 0},
      {"empty file", "", 0, 0},
      {"other number", "[DME,2]\r\nbin.merge=0\r\n", 0, 0},
      {"empty section", "[DME,1]\r\n", 1, 0},
      {"name in other case", "[dme,1]\r\n", 1, 0},
      {"only unknown keys and the form-database mode", "[DME,1]\r\nformdb.mode=1\r\nbin.nothing=3\r\n", 1, 1},
      {"form-database mode outside the section", "formdb.mode=1\r\n[DME,1]\r\n", 1, 0},
      {"key without value", "[DME,1]\r\nbin.merge=\r\n", 1, 0},
      {"key with a word", "[DME,1]\r\ncollate.merge=two\r\n", 1, 0},
      {"one key set", "[DME,1]\r\ncolor.mode=2\r\n", 1,0},
      {"key in other case", "[DME,1]\r\nBIN.MERGE=0\r\n", 1,0},
      {"a value line", "[DME,1]\r\nmedia.PAPER_OHP=0x20\r\n", 1,0},
      {"a key the entry does not read", "[DME,1]\r\ncolor.merge=1\r\n", 1, 0},
  };
  for (const auto& c : cases) {
    Write(c.cfg);
    Table table(DmeLoadConfig(kPath));
    ASSERT_NE(table.t, nullptr) << c.name;
    EXPECT_EQ(table.t->enabled, c.enabled) << c.name;
    EXPECT_EQ(table.t->formDbMode, c.form_db_mode) << c.name;
    EXPECT_EQ(table.t->entryCount, kDmeEntryCount) << c.name;
  }
}

TEST_F(DmeConfigTest, StartValuesWithoutTheSection) {
  Write("[Other]\r\nbin.merge=0\r\n");
  Table table(DmeLoadConfig(kPath));
  ASSERT_NE(table.t, nullptr);
  struct Start {
    WORD id;
    SHORT merge, def, mode, windows;
    WORD items;
  };
  const Start starts[kDmeEntryCount] = {{6, -1, -1, -1, -1, 18}, {18, 1, 0, -1, -1, 2}, {14, 1, 0, 0, -1, 0},
                                        {13, 1, 0, -1, 0, 20},   {24, 0, 0, -1, 0, 9},   {15, -1, -1, 0, -1, 0}};
  for (WORD i = 0; i < kDmeEntryCount; ++i) {
    const DmeEntry& e = table.t->entries[i];
    EXPECT_EQ(e.identifier, starts[i].id) << i;
    EXPECT_EQ(e.merge, starts[i].merge) << i;
    EXPECT_EQ(e.defaultValue, starts[i].def) << i;
    EXPECT_EQ(e.mode, starts[i].mode) << i;
    EXPECT_EQ(e.windowsValue, starts[i].windows) << i;
    EXPECT_EQ(e.itemCount, starts[i].items) << i;
    for (const auto& item : Items(table.t, i)) EXPECT_EQ(item.changed, 0u) << i;
  }
  EXPECT_EQ(Items(table.t, kDmeFields)[12].out, 0x8000u);
  EXPECT_EQ(Items(table.t, kDmeFields)[12].in, 0u);
  EXPECT_EQ(Items(table.t, kDmeBin)[19].out, 271u);
  EXPECT_EQ(Items(table.t, kDmeMedia)[8].in, 530u);
}

TEST_F(DmeConfigTest, KeysTakeTheLastNumber) {
  Write(
      "[DME,1]\r\n"
      "collate.merge=2\r\n"
      "resolution.mode=1\r\nresolution.mode=0x1F\r\n"
      "bin.default=7\r\nbin.default=junk\r\n"
      "media.merge=1\r\n"
      "color.mode=2\r\n"
      "fields.COLLATE=1\r\nfields.MEDIATYPE=2\r\nfields.MEDIATYPE=x\r\n"
      "collate.COLLATE_TRUE=0x0\r\n");
  Table table(DmeLoadConfig(kPath));
  ASSERT_NE(table.t, nullptr);
  const DmeEntry* e = table.t->entries;
  EXPECT_EQ(e[kDmeCollate].merge, 2);
  EXPECT_EQ(e[kDmeResolution].mode, 0x1F);
  EXPECT_EQ(e[kDmeBin].defaultValue, 0) << "a last line that is not a number keeps the start value";
  EXPECT_EQ(e[kDmeMedia].merge, 1);
  EXPECT_EQ(e[kDmeColor].mode, 2);
  const auto fields = Items(table.t, kDmeFields);
  EXPECT_EQ(fields[12].in, 1u) << "COLLATE";
  EXPECT_EQ(fields[16].in, 0u) << "MEDIATYPE: its last line is not a number";
  const auto collate = Items(table.t, kDmeCollate);
  EXPECT_EQ(collate[1].out, 1u);
  EXPECT_EQ(collate[1].in, 0u);
  EXPECT_EQ(collate[1].changed, 0u) << "value lines of fields and collate leave the flags";
}

TEST_F(DmeConfigTest, BinAndMediaLines) {
  struct Case {
    const char* name;
    std::string lines;
    WORD entry;
    std::vector<std::pair<DWORD, DWORD>> inToOut;
    WORD items;
  };
  const Case cases[] = {
      {"windows values of bin", "bin.WindowsValue=1\r\n", kDmeBin, {{14, 1}, {5, 4}, {11, 4}, {7, 7}}, 26},
      {"redirected tray", "bin.TRAY2=0x104\r\n", kDmeBin, {{260, 3}, {3, 3}}, 20},
      {"new in value", "bin.TRAY1=300\r\nbin.TRAY1=301\r\n", kDmeBin, {{300, 1}, {301, 1}}, 22},
      {"lines that are not numbers", "bin.TRAY1=\r\nbin.TRAY1=a1\r\n", kDmeBin, {{1, 1}}, 20},
      {"windows values of media", "media.WindowsValue=1\r\n", kDmeMedia, {{1, 513}, {2, 515}, {17, 530}}, 9},
      {"media over windows values", "media.WindowsValue=1\r\nmedia.PAPER_OHP=2\r\n", kDmeMedia, {{2, 516}}, 9},
      {"windows value 2 keeps the start", "bin.WindowsValue=2\r\n", kDmeBin, {{14, 14}}, 20},
  };
  for (const auto& c : cases) {
    Write("[DME,1]\r\n" + c.lines);
    Table table(DmeLoadConfig(kPath));
    ASSERT_NE(table.t, nullptr) << c.name;
    for (const auto& [in, out] : c.inToOut) EXPECT_EQ(Map(table.t, c.entry, in), out) << c.name << " " << in;
    EXPECT_EQ(table.t->entries[c.entry].itemCount, c.items) << c.name;
    for (const auto& item : Items(table.t, c.entry))
      EXPECT_EQ(item.changed, item.out != item.in ? 1u : 0u) << c.name << " " << item.in;
  }
}

TEST_F(DmeConfigTest, Utf16FileAndOnlySectionOne) {
  const std::u16string text = u"\uFEFF[DME,3]\r\nbin.merge=2\r\n[dme,1]\r\nbin.merge=0\r\n";
  const auto host = velwin::HostPath(kPath);
  std::filesystem::create_directories(host.parent_path());
  std::ofstream(host, std::ios::binary).write(reinterpret_cast<const char*>(text.data()),
                                              static_cast<std::streamsize>(text.size() * 2));
  Table table(DmeLoadConfig(kPath));
  ASSERT_NE(table.t, nullptr);
  EXPECT_EQ(table.t->enabled, 1u);
  EXPECT_EQ(table.t->entries[kDmeBin].merge, 0);
}

}  // namespace
