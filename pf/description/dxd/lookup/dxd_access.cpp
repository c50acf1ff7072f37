#include "description/dxd/lookup/dxd_access.h"

namespace Qvpf {

template <typename Out>
int CDXDAccess::FindNodesInto(const DxdNodeRef* parent, const char* keyword, Out* out) {
  std::vector<std::string> values;
  if (!GetValues(parent, keyword, &values)) return 0;
  int count = 0;
  for (const auto& value : values) {
    DxdNodeRef node;
    if (description_->FindNode(parent, &node, keyword, value.c_str()) == S_OK) {
      out->push_back(node);
      ++count;
    }
  }
  return count;
}

template <typename Out>
bool CDXDAccess::GetValuesInto(const DxdNodeRef* parent, const char* keyword, Out* out, bool prefix) {
  const char* const* array = nullptr;
  DWORD count = 0;
  if (!description_ || description_->GetValueArrayCached(parent, &array, &count, keyword, prefix) != S_OK) return false;
  for (DWORD i = 0; i < count; ++i) out->emplace_back(array[i]);
  return true;
}

int CDXDAccess::FindNodes(const DxdNodeRef* parent, const char* keyword, std::vector<DxdNodeRef>* out) {
  return FindNodesInto(parent, keyword, out);
}
int CDXDAccess::FindNodes(const DxdNodeRef* parent, const char* keyword, std::list<DxdNodeRef>* out) {
  return FindNodesInto(parent, keyword, out);
}
bool CDXDAccess::GetValues(const DxdNodeRef* parent, const char* keyword, std::vector<std::string>* out, bool prefix) {
  return GetValuesInto(parent, keyword, out, prefix);
}
bool CDXDAccess::GetValues(const DxdNodeRef* parent, const char* keyword, std::list<std::string>* out, bool prefix) {
  return GetValuesInto(parent, keyword, out, prefix);
}

bool CDXDAccess::FindNodeByValue(const DxdNodeRef* parent, const char* keyword, const char* value, DxdNodeRef* out) {
  return description_ && description_->FindNode(parent, out, keyword, value) == S_OK;
}

bool CDXDAccess::FindNth(const DxdNodeRef* parent, const char* keyword, DWORD n, DxdNodeRef* out) {
  return description_ && description_->FindNthNode(parent, out, keyword, n) == S_OK;
}

bool CDXDAccess::GetNodeText(const DxdNodeRef& node, std::string* out) {
  const char* text = nullptr;
  if (!description_ || description_->GetNodeValueAndSize(&node, &text, nullptr) != S_OK || !text) return false;
  *out = text;
  return true;
}

bool CDXDAccess::GetNthText(const DxdNodeRef* parent, const char* keyword, DWORD n, std::string* out) {
  const char* text = nullptr;
  if (!description_ || description_->GetNthValue(parent, &text, nullptr, keyword, n) != S_OK || !text) return false;
  *out = text;
  return true;
}

bool CDataCache::Lookup(const std::string& key, DWORD* type, const BYTE** buffer, DWORD* size) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return false;
  if (type) *type = it->second.type;
  if (buffer) *buffer = it->second.buffer.get();
  if (size) *size = it->second.size;
  return true;
}

void CDataCache::Store(const std::string& key, DWORD type, std::unique_ptr<BYTE[]> buffer, DWORD size) {
  if (!buffer) return;
  Entry& entry = entries_[key];
  entry.type = type;
  entry.buffer = std::move(buffer);
  entry.size = size;
}

}  // namespace Qvpf
