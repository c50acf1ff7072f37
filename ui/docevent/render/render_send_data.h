#pragma once
// The container in which the document events hand the job data to the
// rendering side ('ZRWj', or the job-information file): typed items behind
// a header record, closed by an end record.
#include <cstdint>
#include <vector>

#include "velwin/win_types.h"

class CRenderSendData {
 public:
  CRenderSendData() = default;
  virtual ~CRenderSendData() = default;
  CRenderSendData(const CRenderSendData&) = delete;
  CRenderSendData& operator=(const CRenderSendData&) = delete;

  // Copies `size` bytes (padded to a multiple of 4) as a new item; answers
  // the size, 0 (nothing added) for an empty item.
  virtual DWORD AddItem(int id, DWORD size, const void* data);
  // The block's size and the block, owned by the container; 0 with the
  // outputs untouched for null outputs or no items. Unchanged since the
  // last build: the same block.
  virtual DWORD Build(DWORD* size, const BYTE** block);

 private:
  struct Item {
    int id;
    DWORD size;
    std::vector<BYTE> data;  // padded
  };
  DWORD payloadSize_ = 0;
  std::vector<BYTE> built_;
  std::vector<Item> items_;
  bool changed_ = false;
};
