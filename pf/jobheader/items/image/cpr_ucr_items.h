#pragma once
// Colour conversion codes (CPR and UCR) from the condition table of the
// printer's imager type, and the RGB gamma, brightness and colour-profile
// switches.
#include <span>
#include <string>

#include "jobheader/items/condition_table.h"
#include "jobheader/maker/pjl_item.h"

namespace Qvpf {

// Fields: image adjustment, output colour, image quality, image type,
// guarantee print, ICM intent, source profile, RGB correction. Values:
// TCPR, GCPR, ICPR, TUCR, GUCR, IUCR.
using CprUcrRow = ConditionRow<8, 6>;
using CprUcrKey = ConditionKey<8>;

enum class CprUcrTable { kPyrel, kZero, kSelvorPMR, kColorSelvorLM1, kRedTitle };
std::span<const CprUcrRow> GetCprUcrTable(CprUcrTable table);

class CPjlItem_CprAndUcr : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;
  void WriteCodes(std::string& out, std::span<const CprUcrRow> table, const CprUcrKey& key);
};

VEL_PJL_ITEM(CPjlItem_RgbGamma);
VEL_PJL_ITEM(CPjlItem_Brightness);
VEL_PJL_ITEM(CPjlItem_InvalidateColorProfile);

}  // namespace Qvpf
