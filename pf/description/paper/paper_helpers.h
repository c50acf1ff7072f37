#pragma once
// Free helpers of the paper features, the dialogs, the job header and the
// settings escape: length units and their texts, regional defaults, tray
// numbers, data-type sizes and the numeric paper values of the settings
// interface. None keeps state.
#include <string>
#include <string_view>
#include <utility>

#include "velwin/win_types.h"

namespace Qvpf {

class CDeviceDescription_PlugIn;
class IDataMgr;
class IDeviceModelMgr;
class IResourceHandler;

// A measured value as the dialogs hold it, in both unit systems.
struct CUnitValue {
  char decimal = '.';
  DWORD metric = 0;  // thousandths of a millimetre
  DWORD inch = 0;    // hundred-thousandths of an inch
  bool round = false;
};

// Unit kinds of GetValueInUnit and FormatValueInUnit.
enum : int { kUnitRaw = 0, kUnitMm = 1, kUnitInch = 2, kUnitPoint = 3 };

LONG TenthMmToPoints(LONG tenths);
// A length in pixels at 96 per inch scaled to the device's resolution on an
// axis (LOGPIXELSX or LOGPIXELSY; any other axis is taken as LOGPIXELSY).
LONG ScaleByDpi(HDC dc, LONG value, int axis);
// Throws std::invalid_argument for an unknown kind.
DWORD GetValueInUnit(const CUnitValue& value, int decimals, int unit);
// out holds 64 characters; false for decimals outside 0 to 5.
bool FormatValueInUnit(const CUnitValue& value, char* out, int decimals, int unit);
// A value with `divisor` (0, 10 or 100) as its decimal places: "%d" for 0,
// else message 50128 ("%1.%2" with the separator) with value / divisor and
// value % divisor (two digits for 100).
std::u16string FormatDecimalValue(IResourceHandler* resources, std::u16string_view libraries,
                                 std::u16string_view separator, DWORD value, DWORD divisor);
// "297", or message 50128 ("%1.%2" with the separator) for "210.5".
std::u16string FormatTenthsValue(IResourceHandler* resources, std::u16string_view libraries,
                                 std::u16string_view separator, DWORD tenths);
// The list label of a paper: its name and size in the user's measurement
// system, from the texts of the printer's description.
bool FormatPaperDimensions(std::u16string* out, HANDLE printer, std::u16string_view name,
                           std::u16string_view separator, DWORD width, DWORD length);
// The same with the texts of the given string libraries.
bool FormatPaperDimensionsWith(std::u16string* out, IResourceHandler* resources, std::u16string_view libraries,
                               std::u16string_view name, std::u16string_view separator, DWORD width, DWORD length);
// The same with the description given (the one the printer's model uses).
bool FormatPaperDimensionsFor(std::u16string* out, CDeviceDescription_PlugIn* description,
                              std::u16string_view name, std::u16string_view separator, DWORD width, DWORD length);

// Country codes (LOCALE_ICOUNTRY) whose default paper is Letter.
bool IsLetterPaperCode(DWORD country);
bool IsLetterPaperCountry();
bool IsTrueTypeAsBitmapCountry();

DWORD AdjustTrayNumber(IDataMgr* data, DWORD tray);
// Byte size of a "*DataType:" value such as "DWORD" or "STR(32)".
ULONGLONG GetDataTypeSize(std::string_view type);

bool PaperSizeToDdmValue(std::string* out, IDeviceModelMgr* manager, const std::string& option);
bool DdmValueToPaperSize(std::string* out, IDeviceModelMgr* manager, const std::string& value);

// (shorter, longer) side of the feature's current paper, in tenths of a
// millimetre.
bool GetPaperDimension(IDeviceModelMgr* manager, const std::string& feature, std::pair<DWORD, DWORD>* out);
// Perfect binding: "OFF", "FACE" or "FULLBLEED" from the body paper and the
// finished size, each (short, long).
bool GetPrintAreaMode(std::pair<DWORD, DWORD> body, std::pair<DWORD, DWORD> finished, std::string* out);

}  // namespace Qvpf
