// Whether a recorded drawing-attribute state is complete and consistent,
// asked before the reduction copies or trusts one.
#include "RopReduction/drawing_attribute.h"

bool IMG_DrawingAttribute_IsValid(const IMG_DrawingAttribute* state) {
  if (!state || !state->job) return false;
  if (state->drawing && state->drawing->kind != IMG_KIND_DRAW && state->drawing->kind != IMG_KIND_IMAGE) return false;
  // A clone carries its clip storage, the filter's own state never does.
  if ((state->cloneFlag != 0) != (state->clip != nullptr)) return false;
  switch (state->clipCode) {
    case IMG_CLIP_CODE_NONE:
    case 0x4142:  // set rectangle clip
    case 0x4143:  // clip path
    case 0x4152:  // initialise clip
      break;
    default:
      return false;
  }
  if (!state->drawMode || !state->color[0] || !state->color[1]) return false;
  return state->fillRule != nullptr;
}
