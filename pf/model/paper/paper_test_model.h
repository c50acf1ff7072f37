/*
 * Writes the text of a small printer description and fills the test core with matching options, so
 * paper tests have known sizes to look up. Two helpers build single feature blocks and
 * PaperDescription strings them together; the fixture adds the core's side and short readers over
 * mgr_. The keyword maps in the text name the options SetUp adds, so a renamed option has to
 * change in both places.
 */
#pragma once
// The paper model of the paper-feature tests: a description with the paper
// sizes and the features the paper family reads, over a GPD or PPD core
// held in memory.
#include <string>

#include <cstring>

#include "model/paper/feature_paper_size.h"
#include "model/paper/paper_test_fixture.h"

namespace Qvpf::testing {

// Splits options at single spaces, one *Option line for each piece: "On Off" gives "On" from 0 to
// 2, then "Off" from 3 to the end. Two spaces in a row would give an option with no name. The
// default is not checked against the list.
inline std::string Temporary(const std::string& name, const std::string& options, const std::string& def) {
  std::string text = "*Feature: " + name + "\n{\n*OEMDataType: TEMPORARY\n*DataType: BYTE\n*InputType: PickOne\n*DefaultOption: " + def +
                     "\n";
  size_t start = 0;
  while (start < options.size()) {
    const size_t end = options.find(' ', start);
    text += "*Option: " + options.substr(start, end - start) + "\n";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return text + "}\n";
}

// limits goes in as it stands before the closing brace, so each of its lines must end with a
// newline.
inline std::string IntegerFeature(const std::string& name, int def, const std::string& limits = "") {
  return "*Feature: " + name + "\n{\n*OEMDataType: TEMPORARY\n*DataType: LONG\n*InputType: Integer\n*DefaultOption: " +
         std::to_string(def) + "\n" + limits + "}\n";
}

// Sizes in 600 master units: A4 (4960,7016), Letter (5100,6600), the
// banner (4960,21260); a printable border of 100 units.
inline std::string PaperDescription(const std::string& extra = "", bool masterUnits = true) {
  std::string text = masterUnits ? "*MasterUnits: PAIR(600, 600)\n" : "";
  text += "*MaxCommonForm: 10\n*MaxLocalForm: 10\n";
  // The numbers agree across units: A4 is 2100 tenths of a millimetre wide, or 2100 / 254 * 600 =
  // 4960 units, and 4960 - 2 * 100 = 4760 of them print. The options differ in what they leave
  // out: Banner has no *dmPaperSize, Huge no dimensions or name ids, SpecifySize no page size of
  // its own.
  text +=
      "*Feature: PaperSize\n{\n*OEMDataType: TEMPORARY\n*InputType: PickOne\n*GPDKeywordMap: PaperSize\n"
      "*PPDKeywordMap: PageSize\n*DefaultOption: A4\n"
      "*Option: A4\n{\n*rcNameID: TXT.1001\n*rcRegisterNameID: TXT.1101\n*dmPaperSize: 9\n*DdmMap: 0x9\n"
      "*GPDKeywordMap: A4\n*PPDKeywordMap: A4\n*PageDimensions: PAIR(4960, 7016)\n*PrintableOrigin: PAIR(100, 100)\n"
      "*PrintableArea: PAIR(4760, 6816)\n*MMDimensions: PAIR(2100, 2970)\n}\n"
      "*Option: Letter\n{\n*rcNameID: TXT.1004\n*rcRegisterNameID: TXT.1104\n*dmPaperSize: 1\n*DdmMap: 1\n"
      "*GPDKeywordMap: LETTER\n*PPDKeywordMap: Letter\n*PageDimensions: PAIR(5100, 6600)\n"
      "*PrintableOrigin: PAIR(100, 100)\n*PrintableArea: PAIR(4900, 6400)\n*MMDimensions: PAIR(2159, 2794)\n}\n"
      "*Option: Banner\n{\n*rcNameID: TXT.20110\n*rcRegisterNameID: TXT.20110\n*DdmMap: 300\n"
      "*GPDKeywordMap: BANNER\n*PPDKeywordMap: Banner\n*PageDimensions: PAIR(4960, 21260)\n"
      "*PrintableOrigin: PAIR(100, 100)\n*PrintableArea: PAIR(4760, 21060)\n}\n"
      "*Option: Huge\n{\n*DdmMap: 400\n*GPDKeywordMap: HUGE\n*PPDKeywordMap: Huge\n}\n"
      "*Option: SpecifySize\n{\n*rcNameID: TXT.1008\n*GPDKeywordMap: CUSTOMSIZE\n*PPDKeywordMap: CustomPageSize\n"
      "*CustPrintableOriginX: 240\n*CustPrintableOriginY: 240\n*MaxPrintableWidth: 4800\n}\n}\n";
  // Tenths of a millimetre, like *MMDimensions; the defaults 2159 and 2794 are the Letter size.
  text += IntegerFeature("CustomPageWidth", 2159, "*MinValue: 1000\n*MaxValue: 3000\n");
  text += IntegerFeature("CustomPageLength", 2794, "*MinValue: 1480\n*MaxValue: 4320\n");
  text += "*Feature: SelectedFormName\n{\n*OEMDataType: TEMPORARY\n*DataType: STR(64)\n*InputType: Text\n*DefaultOption: \"\"\n}\n";
  text += Temporary("SelectedFormType", "Fixed Common Local Custom", "Fixed");
  text += Temporary("pfsst_DisplayUserSize", "On Off", "On");
  text += Temporary("DisplayOversizedPaper", "On Off", "On");
  text += Temporary("Margins", "Default None", "Default");
  text += Temporary("SpecifyMargins", "Off On", "Off");
  text += Temporary("SpecifyMarginsPaperSize", "Off On", "Off");
  // The two sets get different defaults, 50 and 70, so a value read back tells which set it came
  // from.
  for (const char* side : {"_Left", "_Right", "_Top", "_Bottom"}) {
    text += IntegerFeature(std::string("Margins") + side, 50);
    text += IntegerFeature(std::string("MarginsEntry2") + side, 70);
  }
  // extra follows the last closed block, so it must hold whole blocks.
  return text + extra;
}

// Holds the core's side of the papers. The string readers turn a failed call into a marker text,
// so a test can expect the failure.
class PaperModelTest : public PaperFixture {
 protected:
  void SetUp() override {
    PaperFixture::SetUp();
    // The Unidrv core's options; the PostScript core's with their sizes in
    // thousandths of a millimetre.
    core_->Add("PaperSize", {"A4", "LETTER", "BANNER", "HUGE", "CUSTOMSIZE"});
    // These names are the *PPDKeywordMap values of the description; the ones above are its
    // *GPDKeywordMap values.
    core_->Add("PageSize", {"A4", "Letter", "Banner", "Huge", "CustomPageSize"});
    core_->WideName("PageSize", "A4", u"A4");
    core_->WideName("PageSize", "Letter", u"LETTER");  // spooler names are matched ignoring case
    core_->WideName("PageSize", "Banner", u"Corvus Banner");
    core_->WideName("PageSize", "Huge", u"No Such Form");
    core_->Binary("PageSize", "A4", "PaperDimension", kAttrSize, {209903, 297039});
    // Left, top, right, bottom, with heights counted up from the lower edge: 297039 - 4233 =
    // 292806 is the top.
    core_->Binary("PageSize", "A4", "ImageableArea", kAttrRect, {4233, 292806, 205669, 4233});
    core_->Binary("PageSize", "Letter", "PaperDimension", kAttrSize, {215900, 279400});
    core_->Binary("PageSize", "CustomPageSize", "HWMargins", kAttrRect, {4000, 1, 2, 5000});
    // Order, minimum and maximum of the width, then of the height.
    core_->Binary("PageSize", "CustomPageSize", "ParamCustomPageSize", kAttrBinary,
                  {1, 100000, 300000, 2, 148000, 432000});
  }
  CFeature_PaperSize* Paper() { return static_cast<CFeature_PaperSize*>(mgr_->FindFeature("PaperSize")); }
  std::vector<std::string> Options(DWORD flags, const char* feature = "PaperSize") {
    std::vector<std::string> out;
    if (mgr_->EnumOptions(feature, &out, flags) != S_OK) out = {"<fail>"};
    return out;
  }
  std::string Option(const char* feature) {
    std::string out;
    return mgr_->GetOption(feature, &out) == S_OK ? out : "<fail>";
  }
  // type decides which member is filled: text for kAttrWide, values for the rest. Both stay empty
  // when the read fails.
  struct Attr {
    HRESULT hr = E_FAIL;
    DWORD type = 0;
    std::vector<LONG> values;
    std::u16string text;
  };
  Attr Attribute(const char* option, const char* attribute, const char* feature = "PaperSize") {
    Attr a;
    const BYTE* data = nullptr;
    DWORD size = 0;
    a.hr = mgr_->GetOptionAttributeRaw(feature, option, attribute, &a.type, &data, &size);
    if (a.hr != S_OK || !data) return a;
    if (a.type == kAttrWide) {
      a.text.assign(reinterpret_cast<const char16_t*>(data), size / 2);
      if (!a.text.empty() && a.text.back() == u'\0') a.text.pop_back();  // sizes with the NUL or without
    } else {
      // Whole 32-bit values only: 10 bytes would give 2 values and drop the last 2 bytes.
      a.values.resize(size / 4);
      std::memcpy(a.values.data(), data, size / 4 * 4);
    }
    return a;
  }
  // The keyword of a user form by name.
  std::string KeyOf(const std::u16string& name) {
    for (const auto& e : Paper()->UserForms())
      if (e.name == name) return e.keyword;
    return "<none>";
  }
  void AddLocal(const std::u16string& name, LONG width, LONG length) {
    FormEntry e;
    e.kind = kFormLocal;
    e.name = name;
    e.width = width;
    e.length = length;
    // ASSERT_TRUE leaves only this helper on failure; the calling test runs on.
    ASSERT_TRUE(CForm::GetInstance(mgr_.get())->AddForm(e));
  }
};

}  // namespace Qvpf::testing
