#include "description/dxd/lookup/device_description.h"

#include <cstring>

#include "velwin/utf.h"

namespace Qvpf {

namespace {

// Shared answer for "no values": one null entry.
const char* const kEmptyArray[1] = {nullptr};

bool KeyMatches(const DxdImage& image, const DxdImageNode& node, std::string_view keyword, uint16_t hash,
                bool prefix) {
  if (prefix) return std::string_view(image.Text(node.key)).starts_with(keyword);
  return node.key_hash == hash && keyword == image.Text(node.key);
}

}  // namespace

// ---- Base ----

HRESULT CDeviceDescription_PlugIn::FindAllNodes(const DxdNodeRef*, const char*, std::vector<DxdNodeRef>*) {
  return S_OK;
}
DWORD CDeviceDescription_PlugIn::GetFirstChildIndex(const DxdNodeRef*) { return 0; }
const char* CDeviceDescription_PlugIn::GetValueByIndex(DWORD) { return nullptr; }
const char* CDeviceDescription_PlugIn::GetNodeValue(const DxdNodeRef*) { return nullptr; }

bool CDeviceDescription_PlugIn::SplitList(const char* text, std::vector<std::string>* items) {
  if (!text) return false;
  const std::string_view s(text);
  size_t position = 0;
  while (position < s.size()) {
    while (position < s.size() && (s[position] == ' ' || s[position] == '\n')) ++position;
    if (position >= s.size()) break;
    size_t end = s.find_first_of("(,)", position);
    const size_t stop = end == std::string_view::npos ? s.size() : end;
    std::string_view item = s.substr(position, stop - position);
    while (!item.empty() && (item.back() == ' ' || item.back() == '\n')) item.remove_suffix(1);
    items->emplace_back(item);
    position = stop == s.size() ? stop : stop + 1;
  }
  return true;
}

void CDeviceDescription_PlugIn::SetKey(uint32_t key) { key_ = key; }
uint32_t CDeviceDescription_PlugIn::GetKey() const { return key_; }

void CDeviceDescription_PlugIn::SetFolder(LPCWSTR path) {
  const std::u16string_view p = velwin::WideView(path);
  const size_t slash = p.rfind(u'\\');
  if (slash != std::u16string_view::npos) folder_ = p.substr(0, slash + 1);
}

std::u16string CDeviceDescription_PlugIn::GetFolder() const { return folder_; }

// ---- Served from an image ----

CDeviceDescription_PlugIn_bin::CDeviceDescription_PlugIn_bin(DxdImage image) : image_(std::move(image)) {}

CDeviceDescription_PlugIn_bin::~CDeviceDescription_PlugIn_bin() = default;

bool CDeviceDescription_PlugIn_bin::IsEntry(uint32_t node) const {
  return node != 0 && node < image_.NodeCount() && image_.nodes[node].key != 0;
}

uint32_t CDeviceDescription_PlugIn_bin::RunStart(const DxdNodeRef* parent) const {
  if (image_.NodeCount() < 2) return 0;
  if (!parent) return 1;
  return IsEntry(parent->node) ? image_.nodes[parent->node].first_child : 0;
}

// Runs end at a terminator; a loaded image is validated to have one, a
// built image has one by construction.
#define FOR_EACH_CHILD(n, start) \
  for (uint32_t n = (start); n != 0 && n < image_.NodeCount() && image_.nodes[n].key != 0; ++n)

HRESULT CDeviceDescription_PlugIn_bin::FindAllNodes(const DxdNodeRef* parent, const char* keyword,
                                                    std::vector<DxdNodeRef>* out) {
  if (!keyword || !out) return E_FAIL;
  CCriticalSection2::Guard guard(lock_);
  const uint16_t hash = DxdTextHash(keyword);
  FOR_EACH_CHILD(n, RunStart(parent)) {
    if (KeyMatches(image_, image_.nodes[n], keyword, hash, false)) out->push_back(DxdNodeRef{0, n});
  }
  return S_OK;
}

HRESULT CDeviceDescription_PlugIn_bin::GetValueList(const DxdNodeRef* parent, std::vector<std::string>* out,
                                                    const char* keyword, bool prefix) {
  if (!keyword || !out) return E_FAIL;
  CCriticalSection2::Guard guard(lock_);
  const uint16_t hash = DxdTextHash(keyword);
  FOR_EACH_CHILD(n, RunStart(parent)) {
    if (KeyMatches(image_, image_.nodes[n], keyword, hash, prefix)) out->emplace_back(image_.Text(image_.nodes[n].value));
  }
  return S_OK;
}

DWORD CDeviceDescription_PlugIn_bin::GetValueArray(const DxdNodeRef* parent, const char*** array, const char* keyword,
                                                   bool prefix) {
  if (!keyword) return 0;
  const uint32_t start = RunStart(parent);
  const std::string_view key(keyword);
  auto matches = [&](uint32_t n) {
    const std::string_view text(image_.Text(image_.nodes[n].key));
    return prefix ? text.starts_with(key) : text == key;
  };
  DWORD count = 0;
  FOR_EACH_CHILD(n, start) count += matches(n) ? 1 : 0;
  if (count != 0 && array) {
    const char** values = new const char*[count + 1];
    DWORD i = 0;
    FOR_EACH_CHILD(n, start) {
      if (matches(n)) values[i++] = image_.Text(image_.nodes[n].value);
    }
    values[count] = nullptr;
    *array = values;
  }
  return count;
}

HRESULT CDeviceDescription_PlugIn_bin::GetValueArrayCached(const DxdNodeRef* parent, const char* const** array,
                                                           DWORD* count, const char* keyword, bool prefix) {
  if (!keyword) return E_FAIL;
  CCriticalSection2::Guard guard(lock_);
  const uint32_t start = RunStart(parent);
  const char* const* values = kEmptyArray;
  DWORD found = 0;
  if (start != 0) {
    std::string key = std::to_string(start) + "%%" + keyword;
    if (prefix) key += "%%true";
    auto hit = array_cache_.find(key);
    if (hit != array_cache_.end()) {
      values = hit->second.first.get();
      found = hit->second.second;
    } else {
      const char** fresh = nullptr;
      found = GetValueArray(parent, array ? &fresh : nullptr, keyword, prefix);
      if (found != 0 && fresh) {
        auto& slot = array_cache_[key];
        slot.first.reset(fresh);
        slot.second = found;
        values = fresh;
      }
    }
  }
  if (found == 0) values = kEmptyArray;
  if (array) *array = values;
  if (count) *count = found;
  return S_OK;
}

DWORD CDeviceDescription_PlugIn_bin::GetFirstChildIndex(const DxdNodeRef* node) {
  if (!node) return 1;
  if (node->node == 0 || node->node >= image_.NodeCount()) return 0;
  return image_.nodes[node->node].first_child;
}

HRESULT CDeviceDescription_PlugIn_bin::FindNode(const DxdNodeRef* parent, DxdNodeRef* out, const char* keyword,
                                                const char* value) {
  if (!out || !keyword || !value) return E_FAIL;
  if (!*keyword) return E_INVALIDARG;
  CCriticalSection2::Guard guard(lock_);
  if (std::strcmp(keyword, "*Feature:") == 0) {
    // Features are found by name wherever the caller looks from.
    if (feature_index_.empty()) {
      const uint16_t hash = DxdTextHash(keyword);
      FOR_EACH_CHILD(n, RunStart(nullptr)) {
        if (KeyMatches(image_, image_.nodes[n], keyword, hash, false))
          feature_index_.try_emplace(image_.Text(image_.nodes[n].value), n);
      }
    }
    auto it = feature_index_.find(value);
    if (it == feature_index_.end()) return E_FAIL;
    *out = DxdNodeRef{0, it->second};
    return S_OK;
  }
  const uint16_t key_hash = DxdTextHash(keyword);
  const uint16_t value_hash = DxdTextHash(value);
  FOR_EACH_CHILD(n, RunStart(parent)) {
    const DxdImageNode& node = image_.nodes[n];
    if (node.key_hash == key_hash && node.value_hash == value_hash && std::strcmp(image_.Text(node.value), value) == 0 &&
        std::strcmp(image_.Text(node.key), keyword) == 0) {
      *out = DxdNodeRef{0, n};
      return S_OK;
    }
  }
  return E_INVALIDARG;
}

HRESULT CDeviceDescription_PlugIn_bin::FindNthNode(const DxdNodeRef* parent, DxdNodeRef* out, const char* keyword,
                                                   DWORD n) {
  if (!out || !keyword) return E_FAIL;
  if (!*keyword) return E_INVALIDARG;
  CCriticalSection2::Guard guard(lock_);
  const uint16_t hash = DxdTextHash(keyword);
  DWORD seen = 0;
  FOR_EACH_CHILD(i, RunStart(parent)) {
    if (KeyMatches(image_, image_.nodes[i], keyword, hash, false) && seen++ == n) {
      *out = DxdNodeRef{0, i};
      return S_OK;
    }
  }
  return E_INVALIDARG;
}

const char* CDeviceDescription_PlugIn_bin::GetValueByIndex(DWORD node) {
  return IsEntry(node) ? image_.Text(image_.nodes[node].value) : nullptr;
}

const char* CDeviceDescription_PlugIn_bin::GetNodeValue(const DxdNodeRef* node) {
  return node ? GetValueByIndex(node->node) : nullptr;
}

HRESULT CDeviceDescription_PlugIn_bin::GetNodeValueAndSize(const DxdNodeRef* node, const char** text, DWORD* size) {
  if (!node) return S_OK;
  CCriticalSection2::Guard guard(lock_);
  // A handle that names no entry (node 0, a terminator, past the table).
  if (!IsEntry(node->node)) return E_INVALIDARG;
  const char* value = image_.Text(image_.nodes[node->node].value);
  if (text) *text = value;
  if (size) *size = static_cast<DWORD>(std::strlen(value) + 1);
  return S_OK;
}

HRESULT CDeviceDescription_PlugIn_bin::GetNthValue(const DxdNodeRef* parent, const char** text, DWORD* size,
                                                   const char* keyword, DWORD n) {
  if (!text || !keyword || !*keyword) return E_INVALIDARG;
  CCriticalSection2::Guard guard(lock_);
  DxdNodeRef found;
  const HRESULT hr = FindNthNode(parent, &found, keyword, n);
  if (hr != S_OK) return hr;
  GetNodeValueAndSize(&found, text, size);
  return hr;
}

bool CDeviceDescription_PlugIn_bin::GetTopLevel(DxdNodeRef* out) {
  if (out) *out = DxdNodeRef{0, 1};
  return true;
}

bool CDeviceDescription_PlugIn_bin::GetFirstChild(const DxdNodeRef* node, DxdNodeRef* out) {
  if (!node) return GetTopLevel(out);
  const uint32_t first = RunStart(node);
  // An empty block has no first child either.
  if (first == 0 || !IsEntry(first)) return false;
  if (out) *out = DxdNodeRef{0, first};
  return true;
}

#undef FOR_EACH_CHILD

}  // namespace Qvpf
