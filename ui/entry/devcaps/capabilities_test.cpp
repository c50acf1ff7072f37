// DeviceCapabilities of the installed sample as an application gets them
// through the core driver, checked against the spooler's forms and the
// sample's description.
#include <gtest/gtest.h>

#include <map>

#include "coredriver/ui/ui_core.h"
#include "description/driver/driver_test_support.h"
#include "velwin/forms.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"

namespace {

// Installs a complete sample printer in a temporary system root and asks its driver for
// capabilities through a loaded core. Each test starts from a fresh installation, and Ask passes
// one query on and returns its count or value. Lists are first asked for without a buffer, to
// learn the count, and then into buffers of that size. The answers are compared with the spooler's
// forms, with fixed tables or with values worked out from other answers, so a change to the
// sample's description can call for new expected values here.
void InstallCapsSample(const std::u16string& printer) {
  const auto samples = std::filesystem::path(VEL_SAMPLES) / "corvus";
  std::vector<std::u16string> files;
  for (const char* name : {"corvus.dxd", "corvus.dxdt", "corvus_paper.inc", "corvus_computed.inc",
                           "corvus_finishing.inc", "corvus.cfg", "corvus.gpd", "corvus.ini"}) {
    Qvpf::testing::StageHostFile(velwin::ToUtf16(name), samples / name);
    files.push_back(velwin::ToUtf16(name));
  }
  for (const char* name : {"libvelui.so", "libvelcorvusstr.so", "libvelcorvuslay.so"}) {
    Qvpf::testing::StageHostFile(velwin::ToUtf16(name), velwin::testing::BinDir() / name);
    files.push_back(velwin::ToUtf16(name));
  }
  Qvpf::testing::InstallPrinter(printer, u"VEL Corvus C40", files);
}

class CapabilitiesTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    // The order matters: the printer must be installed before a handle to it can be opened, and
    // the core is loaded from that handle.
    InstallCapsSample(u"Corvus");
    printer_ = std::make_unique<Qvpf::testing::PrinterHandle>(u"Corvus");
    core_ = velwin::coredriver::UiCore::Load(*printer_);
    ASSERT_NE(core_, nullptr) << GetLastError();
  }
  void TearDown() override {
    // The reverse of SetUp: the core goes before the printer handle it was loaded from.
    core_.reset();
    printer_.reset();
  }
  DWORD Ask(WORD cap, void* out = nullptr) { return core_->DeviceCapabilities(cap, out, nullptr, 0); }

  std::unique_ptr<Qvpf::testing::PrinterHandle> printer_;
  std::unique_ptr<velwin::coredriver::UiCore> core_;
};

// The spooler's forms by their code (DMPAPER numbers are form positions).
std::map<DWORD, std::pair<LONG, LONG>> SpoolerForms(HANDLE printer) {
  DWORD needed = 0, count = 0;
  // Without a buffer this call only supplies the size needed, and its failure is expected, so the
  // return value is not checked.
  EnumFormsW(printer, 1, nullptr, 0, &needed, &count);
  std::vector<BYTE> buffer(needed);
  EXPECT_TRUE(EnumFormsW(printer, 1, buffer.data(), needed, &needed, &count));
  std::map<DWORD, std::pair<LONG, LONG>> forms;
  const auto* records = reinterpret_cast<const FORM_INFO_1W*>(buffer.data());
  // Codes count from 1 while records count from 0: the record at index 8 is form 9, A4.
  for (DWORD i = 0; i < count; ++i) forms[i + 1] = {records[i].Size.cx, records[i].Size.cy};
  return forms;
}

// Field i starts at i * chars: with 24 units to a field, the third name starts at 48. The last
// unit must be null, because the conversion to a string reads up to the first null.
std::u16string NameAt(const std::vector<char16_t>& names, DWORD i, int chars) {
  const char16_t* field = names.data() + i * chars;
  EXPECT_EQ(field[chars - 1], u'\0');
  return field;
}

TEST_F(CapabilitiesTest, PapersMatchTheFormsAndTheDescription) {
  const DWORD n = Ask(DC_PAPERS);
  ASSERT_NE(n, kDevCapsError);
  ASSERT_GE(n, 7u);
  // The element types must be those the driver writes, since the calls pass no buffer size along.
  std::vector<WORD> codes(n);
  std::vector<POINT> sizes(n);
  std::vector<char16_t> names(n * kPaperNameChars);
  EXPECT_EQ(Ask(DC_PAPERS, codes.data()), n);
  EXPECT_EQ(Ask(DC_PAPERSIZE, sizes.data()), n);
  EXPECT_EQ(Ask(DC_PAPERNAMES, names.data()), n);
  EXPECT_EQ(Ask(DC_PAPERSIZE), n);
  EXPECT_EQ(Ask(DC_PAPERNAMES), n);
  // The description's sizes, in tenths of a millimetre, against the forms
  // database's (thousandths): the description's master units round a
  // little differently.
  const auto forms = SpoolerForms(*printer_);
  size_t checked = 0;
  for (DWORD i = 0; i < n; ++i) {
    const auto form = forms.find(codes[i]);
    // Papers passed over here are not counted, and the check after the loop makes sure that enough
    // were really compared.
    if (codes[i] == 256 || form == forms.end()) continue;
    // For A4 the form is 210000 wide, which gives 2100 tenths of a millimetre; 2099 to 2101 pass.
    EXPECT_NEAR(sizes[i].x, form->second.first / 100, 1) << codes[i];
    EXPECT_NEAR(sizes[i].y, form->second.second / 100, 1) << codes[i];
    ++checked;
  }
  EXPECT_GE(checked, 7u);
  // The options of "PaperSize" in description order, by their display names.
  const std::vector<std::pair<WORD, std::u16string>> expected = {
      {9, u"A4 (210 x 297 mm)"}, {11, u"A5 (148 x 210 mm)"}, {13, u"B5 (182 x 257 mm)"},
      {1, u"Letter (8.5 x 11\")"}, {5, u"Legal (8.5 x 14\")"}};
  // Only the first five places are fixed by this test; the papers after them may vary.
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(codes[i], expected[i].first);
    EXPECT_EQ(NameAt(names, static_cast<DWORD>(i), kPaperNameChars), expected[i].second);
  }
}

TEST_F(CapabilitiesTest, BinsAreTheTrays) {
  // The driver picks the tray ("PaperTraySelectionMethod" "Driver"): the
  // form's own source comes first.
  const DWORD n = Ask(DC_BINS);
  // Fatal on purpose: the loop below indexes the table of six expected bins with this count.
  ASSERT_EQ(n, 6u);
  EXPECT_EQ(Ask(DC_BINNAMES), n);
  std::vector<WORD> codes(n);
  std::vector<char16_t> names(n * kBinNameChars);
  ASSERT_EQ(Ask(DC_BINS, codes.data()), n);
  ASSERT_EQ(Ask(DC_BINNAMES, names.data()), n);
  // The order is part of the check, and the codes do not rise with the tray numbers: Tray 2 has
  // code 3 and Tray 3 has code 2.
  const std::vector<std::pair<WORD, std::u16string>> expected = {
      {15, u"Select by Paper Size"}, {7, u"Auto Select"}, {1, u"Tray 1"}, {3, u"Tray 2"}, {2, u"Tray 3"},
      {4, u"Bypass Tray"}};
  for (DWORD i = 0; i < n; ++i) {
    EXPECT_EQ(codes[i], expected[i].first);
    EXPECT_EQ(NameAt(names, i, kBinNameChars), expected[i].second);
  }
}

TEST_F(CapabilitiesTest, SingleValues) {
  // Extents over the fixed sizes: Executive to Legal.
  std::vector<POINT> sizes(Ask(DC_PAPERSIZE));
  std::vector<WORD> codes(sizes.size());
  Ask(DC_PAPERSIZE, sizes.data());
  Ask(DC_PAPERS, codes.data());
  // The minimums start at 0xFFFF, the most that one 16-bit half of the packed answer can hold, so
  // that the first paper replaces them.
  LONG maxX = 0, maxY = 0, minX = 0xFFFF, minY = 0xFFFF;
  for (size_t i = 0; i < sizes.size(); ++i) {
    if (codes[i] == 256) continue;
    maxX = std::max(maxX, sizes[i].x), maxY = std::max(maxY, sizes[i].y);
    minX = std::min(minX, sizes[i].x), minY = std::min(minY, sizes[i].y);
  }
  // Height goes in the high word and width in the low one: 2100 by 2970 packs to 2970 * 65536 +
  // 2100 = 194644020. The two may come from different papers, as each maximum is taken on its own.
  EXPECT_EQ(Ask(DC_MAXEXTENT), static_cast<DWORD>(maxY * 65536 + maxX));
  EXPECT_EQ(Ask(DC_MINEXTENT), static_cast<DWORD>(minY * 65536 + minX));
  struct Case {
    WORD cap;
    DWORD expected;
  };
  const Case cases[] = {
      {DC_ORIENTATION, 90}, {DC_COLLATE, 1}, {DC_NUP, 1}, {DC_STAPLE, 0}, {DC_TRUETYPE, DCTT_BITMAP | DCTT_DOWNLOAD},
  };
  for (const Case& c : cases) EXPECT_EQ(Ask(c.cap), c.expected) << c.cap;
  DWORD nup = 0;
  // This time with an output: the value must arrive there as well as in the return value.
  EXPECT_EQ(Ask(DC_NUP, &nup), 1u);
  EXPECT_EQ(nup, 1u);
  // Not the plug-in's, and the core fills no such list itself.
  SetLastError(0);
  EXPECT_EQ(Ask(DC_FIELDS), kDevCapsError);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
}

}  // namespace
