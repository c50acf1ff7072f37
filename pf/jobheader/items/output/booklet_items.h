#pragma once
// Page layout and its finishing: the booklet count the caller passes, pages
// per sheet and posters, the booklet with its binding edge, division and
// trim, square fold and the rotation of mixed sizes.
#include "jobheader/maker/pjl_item.h"

namespace Qvpf {

VEL_PJL_ITEM(CPjlItem_BookletPages);
VEL_PJL_ITEM(CPjlItem_PagesPerSheet);
VEL_PJL_ITEM(CPjlItem_BookletBindEdge);
VEL_PJL_ITEM(CPjlItem_Booklet);
VEL_PJL_ITEM(CPjlItem_BookletDivide);
VEL_PJL_ITEM(CPjlItem_SquareFold);
VEL_PJL_ITEM(CPjlItem_MixedSizeRotation);

class CPjlItem_BookletTrim : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;
  // Half the standard paper's long edge less the trim width, in tenths of a
  // millimetre; 0 when it cannot be computed.
  LONG GetTrimmedWidth();
};

}  // namespace Qvpf
