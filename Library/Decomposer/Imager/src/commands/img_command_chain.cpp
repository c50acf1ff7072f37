// The chain operations shared by every command filter.
#include <vector>

#include "img_command_filter.h"

int32_t IMG_CommandFilter_InitBase(IMG_CommandFilter* filter, IMG_Context* context, int32_t pageCount,
                                   IMG_CommandFilter* next) {
  if (!filter || !context) return -1;
  *filter = IMG_CommandFilter{};
  // The clearing above also nulls the operation pointers, so a filter has to fill in its
  // operations after this call.
  filter->context = context;
  filter->next = next;
  filter->pageNumber = pageCount + 1;
  return 0;
}

int32_t IMG_CommandFilter_FlushChain(IMG_CommandFilter* filter) {
  if (!filter) return -1;
  // The links run forward only, so the filters are collected first and then walked backwards. A
  // failing Flush ends the walk, and the filters nearer the front, this one included, stay
  // unflushed.
  std::vector<IMG_CommandFilter*> chain;
  for (IMG_CommandFilter* f = filter->next; f; f = f->next) chain.push_back(f);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if ((*it)->Flush(*it) != 0) return -1;
  }
  return filter->Flush(filter);
}
