#pragma once
// The option keywords the image items read: the on/off words they write,
// and the keyword lists whose positions make the bits of a table key
// (OptionListBit: the first keyword is bit 1).
#include "jobheader/items/word_table.h"

namespace Qvpf {

inline constexpr PjlWord kOnOffWords[] = {{"On", "ON"}, {"Off", "OFF"}};

inline constexpr const char* kOnOffOptions[] = {"On", "Off"};
inline constexpr const char* kImageQualityOptions[] = {"Standard", "HighQuality", "HighResolution", "HalfSpeed"};
inline constexpr const char* kImageTypeOptions[] = {"Standard", "Photo", "Presentation", "Web", "CAD", "POP", "Off"};
inline constexpr const char* kImageAdjustmentOptions[] = {"Recommended", "ICMAdjustment", "CMSAdjustment",
                                                          "ComplementaryColorConversion"};
inline constexpr const char* kIcmIntentOptions[] = {"Saturate", "Contrast", "ColorIMetric", "AbsColorIMetric"};
inline constexpr const char* kRedTitleOptions[] = {"RT1", "RT2", "RT3", "RT4", "RT5",
                                                   "RT6", "RT7", "RT8", "RT9", "RT10"};

}  // namespace Qvpf
