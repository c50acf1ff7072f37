#pragma once
// Base of the adapters that serve a constant list of IDs.
#include <initializer_list>
#include <vector>

#include "ddm/manager/ddm_adapter.h"

namespace Qvpf {

class CDdmFixedIdsAdapter : public CDdmAdapter {
 public:
  CDdmFixedIdsAdapter(CDeviceModelMgrDdm* owner, int kind, unsigned byteSize, std::initializer_list<WORD> ids)
      : CDdmAdapter(owner, kind, byteSize), ids_(ids) {}
  CDdmFixedIdsAdapter(CDeviceModelMgrDdm* owner, int kind, unsigned byteSize, std::vector<WORD> ids)
      : CDdmAdapter(owner, kind, byteSize), ids_(std::move(ids)) {}
  void GetIdList(DdmIdList* list) override { list->insert(list->end(), ids_.begin(), ids_.end()); }

 protected:
  bool Serves(WORD id) const {
    for (WORD own : ids_)
      if (own == id) return true;
    return false;
  }
  // The values appended to the caller's list; always true.
  static bool Append(DdmValueList* values, std::initializer_list<LONG> list) {
    values->insert(values->end(), list.begin(), list.end());
    return true;
  }

 private:
  std::vector<WORD> ids_;
};

}  // namespace Qvpf
