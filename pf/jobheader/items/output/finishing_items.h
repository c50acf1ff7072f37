#pragma once
// The finisher of a print job: its switch, staple and punch positions,
// punch holes and fold.
#include <string>

#include "jobheader/maker/pjl_item.h"

namespace Qvpf {

VEL_PJL_ITEM(CPjlItem_Finisher);
VEL_PJL_ITEM(CPjlItem_Punch);
VEL_PJL_ITEM(CPjlItem_PunchHoles);
VEL_PJL_ITEM(CPjlItem_Fold);

// The staple position follows the position features, or under mixed sizes
// the page orientation and the mixed paper size.
class CPjlItem_Staple : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;
  // The printed sheet is portrait once N-up is applied.
  virtual bool IsPortraitAfterNup();
  // "MixPageSize_RM" is one of the large sizes.
  virtual bool IsLargeMixedPaper();
  virtual void WriteSingleMixed(std::string& out);
  virtual void WriteDualMixed(std::string& out);
  virtual void WriteQuadMixed(std::string& out);
  virtual void WriteSingle(std::string& out);
  virtual void WriteDual(std::string& out);
  virtual void WriteQuad(std::string& out);
  virtual void WriteMixedSecondPattern(std::string& out, const std::string& staple);
};

}  // namespace Qvpf
