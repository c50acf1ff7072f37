#pragma once
// The user's image-quality choices: smoothing, sharpness, MTF correction,
// fine lines, trapping, gray guarantee, gradation correction, image
// enhancement and toner save.
#include "jobheader/maker/pjl_item.h"

namespace Qvpf {

VEL_PJL_ITEM(CPjlItem_TextSmoothing);
VEL_PJL_ITEM(CPjlItem_LineSmoothing);
VEL_PJL_ITEM(CPjlItem_BitmapSmoothing);
VEL_PJL_ITEM(CPjlItem_MTFCorrection);
VEL_PJL_ITEM(CPjlItem_Sharpness);
VEL_PJL_ITEM(CPjlItem_LineWidth);
VEL_PJL_ITEM(CPjlItem_ImageEnhancement);
VEL_PJL_ITEM(CPjlItem_TonerSave);
VEL_PJL_ITEM(CPjlItem_SharpnessAdjustment);
VEL_PJL_ITEM(CPjlItem_Trapping);
VEL_PJL_ITEM(CPjlItem_GrayGuaranteed);
VEL_PJL_ITEM(CPjlItem_GradationCorrection);

}  // namespace Qvpf
