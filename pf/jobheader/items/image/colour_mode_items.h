#pragma once
// Colour mode and the device's own processing: print as gray, render mode,
// colour balance, complementary colours, faster monochrome documents,
// transparency, peeling prevention, blank pages, barcodes, eco printing and
// letterhead duplex.
#include "jobheader/maker/pjl_item.h"

namespace Qvpf {

VEL_PJL_ITEM(CPjlItem_PrintAsGray);
VEL_PJL_ITEM(CPjlItem_RenderMode);
VEL_PJL_ITEM(CPjlItem_AdjustColorBalance);
VEL_PJL_ITEM(CPjlItem_ComplementaryColor);
VEL_PJL_ITEM(CPjlItem_MonochromeDocumentFaster);
VEL_PJL_ITEM(CPjlItem_TransparentProcessing);
VEL_PJL_ITEM(CPjlItem_PeelingPrevention);
VEL_PJL_ITEM(CPjlItem_SkipBlankPages);
VEL_PJL_ITEM(CPjlItem_BarcodeMode);
VEL_PJL_ITEM(CPjlItem_EcoPrint);
VEL_PJL_ITEM(CPjlItem_LetterheadDuplex);

}  // namespace Qvpf
