#pragma once
// Where the custom form's size range comes from, and how its sizes are
// shown in the unit the user picked. Sizes are tenths of a millimetre.
#include <string>

#include "velwin/win_types.h"

namespace Qvpf {

class IDataMgr;

struct FormSizeLimits {
  int minWidth = 0, maxWidth = 0, minLength = 0, maxLength = 0;
  bool operator==(const FormSizeLimits&) const = default;
};

// The PostScript range mode: a PostScript job of a description older than
// version 1.2 (or of none) takes the range of its custom page size.
bool IsPsRangeMode(const std::string& pdl, bool hasVersion, const std::string& version);
bool IsPsRangeMode(IDataMgr* data);
// The PostScript custom page size's records (order, minimum and maximum of
// the width, then of the length, micrometres): minimums rounded up to a
// tenth of a millimetre, maximums down.
FormSizeLimits PsLimitsFromRecords(const LONG records[6]);
bool ReadPsLimits(IDataMgr* data, FormSizeLimits* out);
// The range of the mode in force; false when a value cannot be read.
bool ReadFormSizeLimits(IDataMgr* data, FormSizeLimits* out);

// "Units": 1 inches, 2 points, else 0 millimetres.
int UnitIndexOf(const std::string& units);
// A size in the unit of the index: hundredths of an inch, whole points or
// the tenths themselves.
int TenthsInUnit(int tenths, int unit);
// The limits text (template 20505) for the unit: minimum and maximum width,
// the unit's label, minimum and maximum length, the label.
std::u16string BuildLimitsText(IDataMgr* data, const FormSizeLimits& limits, int unit);

}  // namespace Qvpf
