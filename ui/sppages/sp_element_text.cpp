// The three texts of an element's row in the special-pages list.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "description/text/string_convert.h"
#include "model/datamgr/data_mgr.h"
#include "sp_element.h"

namespace Qvpf {
namespace {

constexpr UINT kFrontCoverText = 54435;
constexpr UINT kBackCoverText = 54436;
constexpr UINT kCoverKindText = 54437;
constexpr UINT kQuantityPrefixText = 54438;
constexpr UINT kInsertKindText = 54439;
constexpr UINT kExceptionKindText = 54440;
constexpr UINT kCustomColorPrefixText = 54444;
constexpr UINT kCustomTypePrefixText = 54445;
constexpr int kHidden = 10;

// Without a data manager the text stays empty, which lets the text methods run on a null dm.
// OptionName and FeatureName keep the same rule.
std::u16string ModelString(IDataMgr* dm, UINT id) {
  std::u16string text;
  if (dm) dm->GetDescriptionResourceString(id, &text);
  return text;
}

std::u16string OptionName(IDataMgr* dm, const std::string& feature, const std::string& option) {
  std::u16string text;
  if (dm) dm->GetOptionDisplayName(feature, option, &text);
  return text;
}

std::u16string FeatureName(IDataMgr* dm, const std::string& feature) {
  std::u16string text;
  if (dm) dm->GetFeatureDisplayName(feature, &text);
  return text;
}

std::u16string Decimal(long long value) { return Utf8ToWString(std::to_string(value)); }

// 0.1 mm to 1/100 inch and to points, rounded half up in magnitude. The
// products are formed in 64 bits: a custom value near the int range would
// overflow 32.
long long Hundredths(long long v) {
  // Rounding works on the magnitude because integer division cuts toward zero; adding 5 to a
  // negative number would round it the wrong way.
  const long long m = v < 0 ? -v : v;
  // One extra digit is kept for the rounding: 2100 gives 8267 thousandths of an inch, plus 5 is
  // 8272, and the division leaves 827, shown as 8.27.
  const long long h = (m * 1000 / 254 + 5) / 10;
  return v < 0 ? -h : h;
}
long long Points(long long v) {
  const long long m = v < 0 ? -v : v;
  // Tenths of a point are formed first, at 72 points to the inch: 2100 gives 8267, then 5952, and
  // rounding leaves 595.
  const long long p = ((m * 1000 / 254) * 72 / 100 + 5) / 10;
  return v < 0 ? -p : p;
}

std::string Format(const char* format, double value) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// "Tab1" .. "Tab4", "Tab1Exception", "Tab2Exception": the paper's number in
// the tab sequence follows its name.
std::u16string TabSequenceText(IDataMgr* dm, const std::string& type) {
  static const char* const kTabs[] = {"Tab1", "Tab2", "Tab3", "Tab4", "Tab1Exception", "Tab2Exception"};
  bool tab = false;
  for (const char* name : kTabs) tab = tab || type == name;
  // Other paper types end here with empty text, so PaperPart can append the result without
  // checking the type itself.
  if (!tab || !dm) return {};
  int number = 0;
  dm->GetOptionInt("NumberInSequence", &number);
  return FeatureName(dm, "Parentheses_Left") + Decimal(number) + FeatureName(dm, "Parentheses_Right");
}

// The paper column of a page from the tray-8 inserter names the
// inserter and no paper, unless the inserter setting is hidden.
bool InserterText(IDataMgr* dm, const std::string& inserter, std::u16string* text) {
  // On false the text is untouched and the caller goes on to append the paper part.
  if (inserter != "On" || !dm || dm->GetFeatureAction("SPTray8Inserter") == kHidden) return false;
  *text += FeatureName(dm, "SPTray8Inserter");
  return true;
}

}  // namespace

// Width and length come in tenths of a millimetre whatever the units, which only choose the
// conversion and the suffix. With "Millimeter" and a comma, 2100 and 2970 give "210,0 x 297,0 mm".
// Unknown units give empty text.
std::u16string FormatCustomSize(int width, int length, const std::string& units, const std::u16string& separator) {
  std::string w, l, suffix;
  if (units == "Millimeter") {
    w = Format("%.1f", width / 10.0);
    l = Format("%.1f", length / 10.0);
    suffix = "mm";
  } else if (units == "Inches") {
    w = Format("%.2f", static_cast<double>(Hundredths(width)) / 100.0);
    l = Format("%.2f", static_cast<double>(Hundredths(length)) / 100.0);
    suffix = "Inches";
  } else if (units == "Point") {
    // Points are already whole here, so no "." is printed and the separator steps below find
    // nothing to replace.
    w = Format("%.0f", static_cast<double>(Points(width)));
    l = Format("%.0f", static_cast<double>(Points(length)));
    suffix = "Points";
  } else {
    return {};
  }
  std::u16string text = Utf8ToWString(w);
  // Marks where the width ends, so that a point in the length is not taken for the one in the
  // width.
  const size_t widthLength = text.size();
  text += Utf8ToWString(" x " + l + " " + suffix);
  // The first "." of the width and the last of the whole text take the
  // separator, so that both numbers use it.
  const size_t first = text.find(u'.');
  if (first != std::u16string::npos && first < widthLength) text.replace(first, 1, separator);
  const size_t last = text.rfind(u'.');
  if (last != std::u16string::npos && last >= widthLength) text.replace(last, 1, separator);
  return text;
}

std::u16string CSPElement::GetPagesText(IDataMgr*) const { return {}; }
std::u16string CSPElement::GetKindText(IDataMgr*) const { return {}; }
std::u16string CSPElement::GetPaperText(IDataMgr*) const { return {}; }

std::u16string CSPElement::PaperPart(IDataMgr* dm) const {
  std::u16string text;
  // A custom size has its dimensions printed in the element's own units; other sizes show the
  // display name of the option.
  if (GetPaperSize() == kSPCustomPaperSize) {
    std::u16string separator;
    if (dm) dm->GetOptionW("DecimalComma", &separator);
    text += FormatCustomSize(GetCustomWidth(), GetCustomLength(), GetUnits(), separator);
  } else {
    text += OptionName(dm, "SPPaperSize", GetPaperSize());
  }
  text += u", ";
  // This is a substring test: a color name that contains "Custom" anywhere gets the prefix, and
  // the paper type below is treated alike.
  if (GetPaperColor().find("Custom") != std::string::npos) text += ModelString(dm, kCustomColorPrefixText);
  text += OptionName(dm, "SPPaperColor", GetPaperColor()) + u", ";
  if (GetPaperType().find("Custom") != std::string::npos) text += ModelString(dm, kCustomTypePrefixText);
  text += OptionName(dm, "SPPaperType", GetPaperType()) + TabSequenceText(dm, GetPaperType());
  return text;
}

std::u16string CSP_CoverElement::GetPagesText(IDataMgr* dm) const {
  return ModelString(dm, GetKind() == kSPFrontCover ? kFrontCoverText : kBackCoverText);
}
std::u16string CSP_CoverElement::GetKindText(IDataMgr* dm) const { return ModelString(dm, kCoverKindText); }
std::u16string CSP_CoverElement::GetPaperText(IDataMgr* dm) const {
  std::u16string text = OptionName(dm, "CoverPrintingOptions", coverPrintingOptions_) + u"; ";
  // The inserter's name replaces the paper part only; the printing option in front of it stays.
  if (InserterText(dm, tray8Inserter_, &text)) return text;
  return text + PaperPart(dm);
}

std::u16string CSP_InsertElement::GetPagesText(IDataMgr* dm) const {
  // AddInsertBefore stores page 0, so a page below 1 shows the name of the "Before" option instead
  // of a number.
  return page_ >= 1 ? Decimal(page_) : OptionName(dm, "InsertOptions", "Before");
}
std::u16string CSP_InsertElement::GetKindText(IDataMgr* dm) const { return ModelString(dm, kInsertKindText); }
std::u16string CSP_InsertElement::GetPaperText(IDataMgr* dm) const {
  std::u16string text = ModelString(dm, kQuantityPrefixText) + Decimal(quantity_) + u"; ";
  if (InserterText(dm, tray8Inserter_, &text)) return text;
  return text + PaperPart(dm);
}

std::u16string CSP_ExceptionElement::GetPagesText(IDataMgr*) const {
  // 5 to 9 gives "5-9". Equal ends, or a last page below the first, give the first page alone.
  if (fromPage_ < toPage_) return Decimal(fromPage_) + u"-" + Decimal(toPage_);
  return Decimal(fromPage_);
}
std::u16string CSP_ExceptionElement::GetKindText(IDataMgr* dm) const { return ModelString(dm, kExceptionKindText); }
// NormalizeExceptions compares this text to decide whether ranges may be joined, so anything added
// here also keeps exceptions apart there. The duplex name is part of it: equal paper with
// different duplex names is not joined.
std::u16string CSP_ExceptionElement::GetPaperText(IDataMgr* dm) const {
  std::u16string text = PaperPart(dm);
  if (exceptionDuplex_ != "None") text = OptionName(dm, "ExceptionDuplex", exceptionDuplex_) + u"; " + text;
  return text;
}

}  // namespace Qvpf
