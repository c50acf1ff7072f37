// The 2-bit tag filter: brackets the primitives of one drawing operation
// into one display-list object whose paint tag is the object's kind.
#include "Imager/src/memory/img_memory.h"
#include "Imager/src/img_report.h"

namespace {

// Enough for the whole filter: it is one block from the context's memory, and the context and page
// interface are only pointed to.
int32_t Destroy(IMG_TagFilter* filter) {
  IMG_Memory_Free(filter->context->memory, filter);
  return 0;
}

int32_t Classify(IMG_TagFilter*, const IMG_ObjectDescriptor* descriptor, int32_t* tag) {
  if (!descriptor || !tag) return -1;
  *tag = descriptor->kind;
  return 0;
}

}  // namespace

IMG_TagFilter* IMG_TagFilter2Bit_Create(IMG_Context* context, IMG_PageInterface* pageInterface) {
  if (!context || !pageInterface || !context->memory) return nullptr;
  auto* filter = static_cast<IMG_TagFilter*>(IMG_Memory_Alloc(context->memory, sizeof(IMG_TagFilter)));
  if (!filter) {
    velgfx::imager::ReportAllocation(context, "IMG_TagFilter2Bit", velgfx::imager::kTagFilterFile, 49);
    return nullptr;
  }
  *filter = IMG_TagFilter{context, pageInterface, Destroy, Classify, 0, 0, 1, 0, 0};
  return filter;
}

// The counts are running totals that Begin and End never clear. Without this reset, a Begin after
// a finished pair would find beginCount at 1 and skip setPaint.
void IMG_TagFilter_Enable(IMG_TagFilter* filter) {
  filter->disabled = 0;
  filter->beginCount = 0;
  filter->endCount = 0;
}

void IMG_TagFilter_Disable(IMG_TagFilter* filter) {
  filter->disabled = 1;
  filter->beginCount = 0;
  filter->endCount = 0;
}

int32_t IMG_TagFilter_Begin(IMG_TagFilter* filter, IMG_PageInterface* pageInterface,
                            const IMG_ObjectDescriptor* descriptor) {
  // More Ends than Begins makes both calls refuse until Enable or Disable clears the counts.
  if (!filter || filter->beginCount < filter->endCount) return -1;
  if (filter->disabled) return 0;
  if (filter->beginCount == 0) {
    int32_t tag = 0;
    // A failure here leaves beginCount at 0, so a later Begin tries the tag again.
    if (filter->classify(filter, descriptor, &tag) != 0) return -1;
    if (!pageInterface || pageInterface->setPaint(pageInterface, tag) != 0) return -1;
  }
  ++filter->beginCount;
  return 0;
}

int32_t IMG_TagFilter_End(IMG_TagFilter* filter, IMG_PageInterface* pageInterface) {
  if (!filter || filter->beginCount < filter->endCount) return -1;
  if (filter->disabled) return 0;
  ++filter->endCount;
  // Nested pairs close one object: Begin, Begin, End, End gives 1/0, 2/0, 2/1, 2/2, and only the
  // last calls endObject.
  if (filter->endCount == filter->beginCount) {
    if (!pageInterface || pageInterface->endObject(pageInterface) != 0) return -1;
  }
  return 0;
}
