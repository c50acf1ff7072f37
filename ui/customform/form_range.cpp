/*
 * Finds the smallest and largest custom form size, either from the PostScript page size records or
 * from the feature attributes, and words them in the user's unit. IsPsRangeMode picks the source,
 * and both sources yield tenths of a millimetre. Conversion to inches or points happens only when
 * the text is built, so limits and stored sizes compare without rounding. The readers report
 * failure by returning false, and their output should be used only after true.
 */
#include "form_range.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "description/paper/paper_helpers.h"
#include "form_state.h"
#include "model/datamgr/data_mgr.h"
#include "velwin/msgbox.h"

namespace Qvpf {

// The 0.0005 tolerance absorbs floating-point error around 1.2: 1.1994 is 0.0006 below and counts
// as older, 1.1996 is 0.0004 below and does not. A version text without a number reads as 0 and so
// counts as older.
bool IsPsRangeMode(const std::string& pdl, bool hasVersion, const std::string& version) {
  if (pdl != "PS") return false;
  return !hasVersion || 1.2 - std::atof(version.c_str()) >= 0.0005;
}

bool IsPsRangeMode(IDataMgr* data) {
  std::string pdl, version;
  if (FAILED(data->GetOption("PDLKind", &pdl))) return false;
  const bool hasVersion = SUCCEEDED(data->GetDescriptionString("*DXDSpecVersion:", &version));
  return IsPsRangeMode(pdl, hasVersion, version);
}

// Dividing micrometres by 100 gives tenths of a millimetre. Rounding goes inwards, so a size at
// either limit is still within the printer's range: a minimum of 127001 becomes 1271, a maximum of
// 355699 becomes 3556. Records 0 and 3 hold the order and are passed over.
FormSizeLimits PsLimitsFromRecords(const LONG records[6]) {
  auto up = [](LONG v) { return int(v / 100 + (v % 100 != 0 ? 1 : 0)); };
  auto down = [](LONG v) { return int(v / 100); };
  return {up(records[1]), down(records[2]), up(records[4]), down(records[5])};
}

bool ReadPsLimits(IDataMgr* data, FormSizeLimits* out) {
  DWORD type = 0, size = 0;
  const BYTE* bytes = nullptr;
  if (FAILED(data->GetOptionAttributeRaw("PageSize", "CustomPageSize", "ParamCustomPageSize", &type, &bytes, &size)) ||
      !bytes || size < 6 * sizeof(LONG))
    return false;
  LONG records[6];
  // Copied out because a byte pointer does not promise the alignment that a LONG needs.
  std::memcpy(records, bytes, sizeof(records));
  *out = PsLimitsFromRecords(records);
  return true;
}

namespace {

bool FirstInt(IDataMgr* data, const char* feature, const char* keyword, int* out) {
  std::vector<std::string> values;
  if (FAILED(data->GetFeatureAttribute(feature, keyword, &values)) || values.empty()) return false;
  *out = int(std::strtol(values[0].c_str(), nullptr, 10));
  return true;
}

}  // namespace

bool ReadFormSizeLimits(IDataMgr* data, FormSizeLimits* out) {
  // In PostScript mode a failed read is final; the attributes below are not tried instead.
  if (IsPsRangeMode(data)) return ReadPsLimits(data, out);
  return FirstInt(data, "CustomFormWidth", "*MinValue:", &out->minWidth) &&
         FirstInt(data, "CustomFormWidth", "*MaxValue:", &out->maxWidth) &&
         FirstInt(data, "CustomFormLength", "*MinValue:", &out->minLength) &&
         FirstInt(data, "CustomFormLength", "*MaxValue:", &out->maxLength);
}

int UnitIndexOf(const std::string& units) {
  if (units == "Inches") return 1;
  if (units == "Point") return 2;
  return 0;
}

int TenthsInUnit(int tenths, int unit) {
  switch (unit) {
    case 1: {
      const long long m = std::llabs(tenths);
      // 2100 tenths give 8267 thousandths of an inch, and adding 5 before the division by 10
      // rounds that to 827, or 8.27 inches. The wide type keeps the product from overflowing, and
      // working on the magnitude rounds negative sizes alike.
      const int v = int((m * 1000 / 254 + 5) / 10);
      return tenths < 0 ? -v : v;
    }
    case 2: return int(TenthMmToPoints(tenths));
    default: return tenths;
  }
}

std::u16string BuildLimitsText(IDataMgr* data, const FormSizeLimits& limits, int unit) {
  // Both tables are indexed by the unit, which must be 0, 1 or 2 as UnitIndexOf returns it.
  static constexpr DWORD kDivisors[] = {10, 100, 0};
  static constexpr UINT kLabels[] = {13093, 20506, 35235};
  const std::u16string modules = FormStringModules(data);
  std::u16string separator;
  if (FAILED(data->GetOptionW("DecimalComma", &separator))) separator.clear();
  auto value = [&](int tenths) {
    const int shown = TenthsInUnit(tenths, unit);
    return FormatDecimalValue(data->GetResourceHandler(), modules, separator, DWORD(shown < 0 ? 0 : shown),
                              kDivisors[unit]);
  };
  const std::u16string label = FormString(data, kLabels[unit]);
  const std::u16string texts[] = {value(limits.minWidth),  value(limits.maxWidth), label,
                                  value(limits.minLength), value(limits.maxLength), label};
  // The arguments are bare pointers into texts, so those strings have to live until the formatting
  // is done.
  DWORD_PTR args[6];
  for (int i = 0; i < 6; ++i) args[i] = reinterpret_cast<DWORD_PTR>(texts[i].c_str());
  std::u16string out;
  // A resource text: an insert past the six given is refused.
  if (!velwin::FormatMessageArgs(FormString(data, 20505), args, &out)) out.clear();
  return out;
}

}  // namespace Qvpf
