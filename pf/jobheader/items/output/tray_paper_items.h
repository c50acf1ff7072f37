#pragma once
// Where the paper of a job comes from and what it is: tray change, input
// tray, paper substitution, bypass and job paper types, feed direction,
// size mismatch, paper colour, image extension and tab paper.
#include <optional>
#include <string_view>

#include "jobheader/maker/pjl_item.h"

namespace Qvpf {

VEL_PJL_ITEM(CPjlItem_TRCH);
VEL_PJL_ITEM(CPjlItem_INPT);
VEL_PJL_ITEM(CPjlItem_SPSE);
// The paper types of the bypass tray (MSIP) and of the job (APSP) share
// one table.
class CPjlPaperTypeItem : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;

 protected:
  // The device word of a paper type; bypass: the bypass tray's paper, which
  // knows a few words the job's paper does not. Description keywords and
  // the platform choose between spellings of some words.
  std::optional<std::string_view> PaperTypeWord(std::string_view option, bool bypass, bool selvor) const;
  void WritePaperType(std::string& out, std::string_view code, const std::string& feature, bool bypass);
};

class CPjlItem_MSIP : public CPjlPaperTypeItem {
 public:
  using CPjlPaperTypeItem::CPjlPaperTypeItem;
  void Make(std::string& out) override;
};

class CPjlItem_APSP : public CPjlPaperTypeItem {
 public:
  using CPjlPaperTypeItem::CPjlPaperTypeItem;
  void Make(std::string& out) override;
};
VEL_PJL_ITEM(CPjlItem_PaperDirection);
VEL_PJL_ITEM(CPjlItem_FDRT);
VEL_PJL_ITEM(CPjlItem_PSMD);
VEL_PJL_ITEM(CPjlItem_MediumColour);
VEL_PJL_ITEM(CPjlItem_IEXT);
VEL_PJL_ITEM(CPjlItem_TABS);
VEL_PJL_ITEM(CPjlItem_TABD);

}  // namespace Qvpf
