#pragma once
// Namespaces and names of the Print Schema that the driver reads and writes.
#include "velwin/win_types.h"

namespace velui::printschema {

inline constexpr WCHAR kFrameworkUri[] = u"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework";
inline constexpr WCHAR kKeywordsUri[] = u"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords";
inline constexpr WCHAR kXsdUri[] = u"http://www.w3.org/2001/XMLSchema";
inline constexpr WCHAR kXsiUri[] = u"http://www.w3.org/2001/XMLSchema-instance";
// The driver's own namespace: the base of OEM driver namespaces and the
// model's name.
inline constexpr WCHAR kPrivateUri[] =
    u"http://schemas.microsoft.com/windows/printing/oemdriverpt/Danoru_Brevant_T7720e_1_0_0_1_";
static_assert(sizeof kPrivateUri / sizeof(WCHAR) - 1 == 88);

inline constexpr WCHAR kFeature[] = u"Feature";
inline constexpr WCHAR kOption[] = u"Option";
inline constexpr WCHAR kProperty[] = u"Property";
inline constexpr WCHAR kScoredProperty[] = u"ScoredProperty";
inline constexpr WCHAR kValue[] = u"Value";
inline constexpr WCHAR kOptionName[] = u"OptionName";
inline constexpr WCHAR kNameAttribute[] = u"name";
inline constexpr WCHAR kConstrainedAttribute[] = u"constrained";
inline constexpr WCHAR kTypeAttribute[] = u"type";
inline constexpr WCHAR kStringType[] = u"string";
inline constexpr WCHAR kQNameType[] = u"QName";
inline constexpr WCHAR kIntegerType[] = u"integer";

}  // namespace velui::printschema
