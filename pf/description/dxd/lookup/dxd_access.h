#pragma once
// String-typed lookups over any description, and the keyed cache of typed
// buffers that the plug-in device model keeps.
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "description/dxd/lookup/device_description.h"

namespace Qvpf {

class CDXDAccess {
 public:
  explicit CDXDAccess(CDeviceDescription_PlugIn* description) : description_(description) {}
  virtual ~CDXDAccess() = default;

  // Handles of the keyword's entries under the parent, found by value.
  virtual int FindNodes(const DxdNodeRef* parent, const char* keyword, std::vector<DxdNodeRef>* out);
  virtual int FindNodes(const DxdNodeRef* parent, const char* keyword, std::list<DxdNodeRef>* out);
  virtual bool GetValues(const DxdNodeRef* parent, const char* keyword, std::vector<std::string>* out,
                         bool prefix = false);
  virtual bool GetValues(const DxdNodeRef* parent, const char* keyword, std::list<std::string>* out,
                         bool prefix = false);
  virtual bool FindNodeByValue(const DxdNodeRef* parent, const char* keyword, const char* value, DxdNodeRef* out);
  virtual bool FindNth(const DxdNodeRef* parent, const char* keyword, DWORD n, DxdNodeRef* out);
  virtual bool GetNodeText(const DxdNodeRef& node, std::string* out);
  virtual bool GetNthText(const DxdNodeRef* parent, const char* keyword, DWORD n, std::string* out);

  CDeviceDescription_PlugIn* Description() const { return description_; }

 private:
  template <typename Out>
  int FindNodesInto(const DxdNodeRef* parent, const char* keyword, Out* out);
  template <typename Out>
  bool GetValuesInto(const DxdNodeRef* parent, const char* keyword, Out* out, bool prefix);

  CDeviceDescription_PlugIn* description_;  // not owned
};

class CDataCache {
 public:
  CDataCache() = default;
  CDataCache(const CDataCache&) = delete;
  CDataCache& operator=(const CDataCache&) = delete;
  virtual ~CDataCache() = default;

  // The stored entry of the key; the buffer stays the cache's.
  virtual bool Lookup(const std::string& key, DWORD* type, const BYTE** buffer, DWORD* size) const;
  // Takes the buffer over; a null buffer stores nothing.
  virtual void Store(const std::string& key, DWORD type, std::unique_ptr<BYTE[]> buffer, DWORD size);

 private:
  struct Entry {
    DWORD type = 0;
    std::unique_ptr<BYTE[]> buffer;
    DWORD size = 0;
  };
  std::map<std::string, Entry> entries_;
};

}  // namespace Qvpf
