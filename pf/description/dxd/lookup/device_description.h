#pragma once
// Keyword and value lookups on a compiled description. Texts handed out
// point into the image's pool and live as long as the description.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "description/dxd/image/dxd_image.h"
#include "description/globals/critical_section.h"
#include "velwin/win_error.h"
#include "velwin/win_types.h"

namespace Qvpf {

// Handle of one entry node; where a parent is taken, null is the top level.
struct DxdNodeRef {
  uint64_t reserved = 0;
  uint32_t node = 0;
};
static_assert(sizeof(DxdNodeRef) == 16);

class CDeviceDescription_PlugIn {
 public:
  CDeviceDescription_PlugIn() = default;
  CDeviceDescription_PlugIn(const CDeviceDescription_PlugIn&) = delete;
  CDeviceDescription_PlugIn& operator=(const CDeviceDescription_PlugIn&) = delete;
  virtual ~CDeviceDescription_PlugIn() = default;

  virtual HRESULT FindAllNodes(const DxdNodeRef* parent, const char* keyword, std::vector<DxdNodeRef>* out);
  virtual HRESULT GetValueList(const DxdNodeRef* parent, std::vector<std::string>* out, const char* keyword,
                               bool prefix) = 0;
  virtual HRESULT GetValueArrayCached(const DxdNodeRef* parent, const char* const** array, DWORD* count,
                                      const char* keyword, bool prefix) = 0;
  virtual DWORD GetFirstChildIndex(const DxdNodeRef* node);
  virtual HRESULT FindNode(const DxdNodeRef* parent, DxdNodeRef* out, const char* keyword, const char* value) = 0;
  virtual HRESULT FindNthNode(const DxdNodeRef* parent, DxdNodeRef* out, const char* keyword, DWORD n) = 0;
  virtual const char* GetValueByIndex(DWORD node);
  virtual const char* GetNodeValue(const DxdNodeRef* node);
  virtual HRESULT GetNodeValueAndSize(const DxdNodeRef* node, const char** text, DWORD* size) = 0;
  virtual HRESULT GetNthValue(const DxdNodeRef* parent, const char** text, DWORD* size, const char* keyword,
                              DWORD n) = 0;
  virtual bool SplitList(const char* text, std::vector<std::string>* items);
  virtual void SetKey(uint32_t key);
  virtual uint32_t GetKey() const;
  virtual void SetFolder(LPCWSTR path);
  virtual std::u16string GetFolder() const;

 private:
  std::u16string folder_;  // ends in a backslash
  uint32_t key_ = 0;
};

class CDeviceDescription_PlugIn_bin : public CDeviceDescription_PlugIn {
 public:
  explicit CDeviceDescription_PlugIn_bin(DxdImage image);
  ~CDeviceDescription_PlugIn_bin() override;

  HRESULT FindAllNodes(const DxdNodeRef* parent, const char* keyword, std::vector<DxdNodeRef>* out) override;
  HRESULT GetValueList(const DxdNodeRef* parent, std::vector<std::string>* out, const char* keyword,
                       bool prefix) override;
  HRESULT GetValueArrayCached(const DxdNodeRef* parent, const char* const** array, DWORD* count, const char* keyword,
                              bool prefix) override;
  DWORD GetFirstChildIndex(const DxdNodeRef* node) override;
  HRESULT FindNode(const DxdNodeRef* parent, DxdNodeRef* out, const char* keyword, const char* value) override;
  HRESULT FindNthNode(const DxdNodeRef* parent, DxdNodeRef* out, const char* keyword, DWORD n) override;
  const char* GetValueByIndex(DWORD node) override;
  const char* GetNodeValue(const DxdNodeRef* node) override;
  HRESULT GetNodeValueAndSize(const DxdNodeRef* node, const char** text, DWORD* size) override;
  HRESULT GetNthValue(const DxdNodeRef* parent, const char** text, DWORD* size, const char* keyword,
                      DWORD n) override;

  // Number of matching children; with `array`, a new[] array of their
  // values ended by null (the caller deletes the array, not the texts).
  virtual DWORD GetValueArray(const DxdNodeRef* parent, const char*** array, const char* keyword, bool prefix);
  virtual bool GetTopLevel(DxdNodeRef* out);
  virtual bool GetFirstChild(const DxdNodeRef* node, DxdNodeRef* out);

  const DxdImage& Image() const { return image_; }

 private:
  // First node of the run under the parent (1 for the top level); 0 when
  // there is none.
  uint32_t RunStart(const DxdNodeRef* parent) const;
  bool IsEntry(uint32_t node) const;

  DxdImage image_;
  std::map<std::string, std::pair<std::unique_ptr<const char*[]>, DWORD>> array_cache_;
  std::unordered_map<std::string, uint32_t> feature_index_;
  CCriticalSection2 lock_;  // re-entrant
};

}  // namespace Qvpf
