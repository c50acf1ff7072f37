#include "cst_object.h"

#include <cstring>

namespace {

void CopyCallerWords(RQ_ColorParam* object, const RQ_ColorParam* block) {
  // The render module sends its block again every page with whatever it
  // holds in the pointer words; taking them would drop the profile objects
  // and tables built so far.
  std::memcpy(object->bytes, block->bytes, CST_PROFILES_BEGIN);
  std::memcpy(object->bytes + CST_PROFILES_END, block->bytes + CST_PROFILES_END, CST_OWNED_BEGIN - CST_PROFILES_END);
  std::memcpy(object->bytes + CST_OWNED_END, block->bytes + CST_OWNED_END, RQ_COLOR_PARAM_SIZE - CST_OWNED_END);
}

}  // namespace

RQ_ColorParam* CST_Create(const RQ_ColorParam* block, const CST_MemoryServices* memory, void* resource) {
  if (!block || !memory || !memory->alloc) return nullptr;
  auto* object = static_cast<RQ_ColorParam*>(memory->alloc(memory->context, sizeof(RQ_ColorParam)));
  if (!object) return nullptr;
  std::memset(object->bytes + CST_PROFILES_BEGIN, 0, CST_PROFILES_END - CST_PROFILES_BEGIN);
  std::memset(object->bytes + CST_OWNED_BEGIN, 0, CST_OWNED_END - CST_OWNED_BEGIN);
  CopyCallerWords(object, block);
  CST_Set(object, CST_MEMORY, memory);
  CST_Set(object, CST_RESOURCE, resource);
  CST_Set(object, CST_SELF, object);
  return object;
}

void CST_Replace(RQ_ColorParam* object, const RQ_ColorParam* block) {
  if (!object || !block) return;
  CopyCallerWords(object, block);
}

void CST_Destroy(RQ_ColorParam* object) {
  if (!object) return;
  const auto* memory = CST_Get<const CST_MemoryServices*>(object, CST_MEMORY);
  if (memory && memory->free) memory->free(memory->context, object);
}
