#pragma once
// Number texts of the length fields: decimal texts with a fixed number of
// fraction digits and a user-chosen separator, the conversions between a
// stored length (1/scale millimetre) and the shown inches or points, and
// the half-up rounding at the last shown digit that stays within a range.
#include <string>

namespace Qvpf {

// The text read as value × scale; false for an empty text, a text that is
// not a (signed) decimal number with the separator, more fraction digits
// than `digits` (unless allowMoreDigits), a separator at the start, a
// second separator or a number beyond the int range.
bool ParseDecimalText(const std::u16string& text, int* value, int scale, int digits, const std::u16string& separator,
                      bool allowMoreDigits);
// value ÷ scale with `digits` fraction digits (cut, not rounded), the
// separator in place of the point. digits 0 or less give a whole number.
std::u16string FormatDecimalText(int value, int scale, int digits, const std::u16string& separator,
                                 bool dropZeroFraction);

// Shown hundredths of an inch (at scale 10) to stored tenths of a
// millimetre and back; half up in magnitude, so signs stay opposite.
int InchesToStored(int shown);
int StoredToInches(int stored);
// Shown whole points (at scale 10) to stored tenths of a millimetre.
int PointsToStored(int shown);
int StoredToPoints(int stored);

// value within [minimum, maximum], then half a unit of the last shown digit
// added away from zero when that does not leave the range.
int ClampAndRoundValue(int value, int maximum, int minimum, int scale, int digits);

// (int) log10 of a positive scale: 1 → 0, 10 → 1, 100 → 2.
int ScaleDigits(int scale);

}  // namespace Qvpf
