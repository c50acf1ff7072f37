#pragma once
// A small view of one description node for attribute readers: its child
// entries, their values, and value lists whose string references are
// resolved through the description's resource libraries.
#include <memory>
#include <string>
#include <vector>

#include "description/dxd/lookup/device_description.h"

namespace Qvpf {

class CResourceHandler;

class CDDAttribute {
 public:
  CDDAttribute();
  CDDAttribute(const CDDAttribute&) = delete;
  CDDAttribute& operator=(const CDDAttribute&) = delete;
  virtual ~CDDAttribute();

  // Views the node; a resource handler on the description's folder
  // replaces the former one.
  void Bind(CDeviceDescription_PlugIn* description, const DxdNodeRef& node);

  // The first child entry of the keyword, bound into `out`.
  virtual HRESULT GetChild(const char* keyword, CDDAttribute* out);
  virtual HRESULT GetValue(const char* keyword, std::string* out);
  // The strings of the keyword's "RESDLL.<option>.<id>" values (UTF-8).
  virtual HRESULT GetValueList(const char* keyword, std::vector<std::string>* out);
  virtual HRESULT GetWideValueList(const char* keyword, std::vector<std::u16string>* out);

  const DxdNodeRef& Node() const { return node_; }

 private:
  CDeviceDescription_PlugIn* description_ = nullptr;  // not owned
  DxdNodeRef node_;
  std::unique_ptr<CResourceHandler> resources_;
};

}  // namespace Qvpf
