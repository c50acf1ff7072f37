#pragma once
// The features of the description that carry a setting ID ("*DdmMap:" on
// the feature), with their kind and byte size, and the values of their
// options. Loaded at first use; a failed load is tried again.
#include <map>
#include <string>

#include "ddm/manager/ddm_adapter.h"

namespace Qvpf {

class CDdmFeature {
 public:
  struct Entry {
    std::string feature;
    int kind = kDdmPickOne;
    int byteSize = 4;
  };

  explicit CDdmFeature(CDeviceModelMgrDdm* owner);
  virtual ~CDdmFeature() = default;

  // Every ID of the kind in ascending order; kind 4 takes all kinds.
  virtual void GetIdList(DdmIdList* list, int kind);
  virtual bool GetValueList(WORD id, DdmValueList* values);
  virtual bool GetSettingInfo(WORD id, std::string* feature, int* kind, int* byteSize);
  virtual bool OptionForValue(WORD id, LONG value, std::string* option);
  virtual bool ValueForOption(WORD id, const std::string& option, LONG* value);

 private:
  void Load();
  const Entry* Find(WORD id);
  bool OptionValue(const std::string& feature, const std::string& option, LONG* value);

  CDeviceModelMgrDdm* owner_;  // not owned
  std::string pdlKind_;
  std::map<WORD, Entry> entries_;
};

}  // namespace Qvpf
