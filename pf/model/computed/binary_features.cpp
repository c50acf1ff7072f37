// Features whose values are binary blocks: the watermark font and the
// special-pages summary.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "description/resource/resource_handler.h"
#include "description/text/string_convert.h"
#include "model/manager/device_model_mgr.h"
#include "model/computed/computed_features.h"
#include "model/name_equal.h"

namespace Qvpf {
namespace {

bool AllZero(const BYTE* bytes, size_t count) {
  return std::all_of(bytes, bytes + count, [](BYTE b) { return b == 0; });
}

// _wtoi: blanks, a sign, decimal digits up to the first other character.
int WideToInt(const std::u16string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  long long value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9' && value < 0x7fffffff; ++i)
    value = value * 10 + (text[i] - u'0');
  return static_cast<int>(negative ? -value : value);
}

constexpr size_t kTextSize = 2 * sizeof(LOGFONTW) + 1;

}  // namespace

CFeature_LogFont::CFeature_LogFont(IDeviceModelMgr* manager, CDeviceModelContainer* container, const char* keyword,
                                   const DxdNodeRef& node, BYTE needOptionUpdate)
    : CFeature_PlugIn(manager, container, keyword, node, needOptionUpdate),
      logFont_(std::make_unique<BYTE[]>(sizeof(LOGFONTW))),
      defaultText_(std::make_unique<char[]>(kTextSize)) {
  defaultText_[0] = 0;
  CDeviceDescription_PlugIn* description = manager ? manager->GetDescription() : nullptr;
  resources_ = std::make_unique<CResourceHandler>(description ? description->GetFolder() : std::u16string());
}

CFeature_LogFont::~CFeature_LogFont() = default;

bool CFeature_LogFont::MeansNoFont(const char* text) {
  if (!text) return true;
  for (; *text; ++text)
    if (*text != '0') return false;
  return true;
}

void CFeature_LogFont::BuildDefaultLogFont() {
  if (defaultBuilt_) return;
  defaultBuilt_ = 1;
  CDeviceDescription_PlugIn* description = manager_->GetDescription();
  std::u16string charset, face;
  resources_->GetString(description, 21090, &charset);
  resources_->GetString(description, 50109, &face);
  LOGFONTW font{};
  font.lfHeight = 72;
  font.lfWeight = 400;
  font.lfCharSet = static_cast<BYTE>(WideToInt(charset) & 0xFF);
  font.lfQuality = 2;
  const size_t n = std::min(face.size(), std::size(font.lfFaceName) - 1);
  std::copy_n(face.begin(), n, font.lfFaceName);
  std::memcpy(logFont_.get(), &font, sizeof(font));
  const std::string text = BytesToHex(logFont_.get(), sizeof(font));
  std::memcpy(defaultText_.get(), text.c_str(), std::min(text.size() + 1, kTextSize));
  defaultText_[kTextSize - 1] = 0;
}

const char* CFeature_LogFont::DefaultText() {
  BuildDefaultLogFont();
  return defaultText_.get();
}

HRESULT CFeature_LogFont::GetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data, DWORD* size) {
  if (!NamesEqual(attribute, "DefaultOption")) return CFeature_PlugIn::GetFeatureAttribute(attribute, type, data, size);
  BuildDefaultLogFont();
  if (type) *type = kAttrBinary;
  if (data) *data = logFont_.get();
  if (size) *size = logFontSize_;
  return S_OK;
}

HRESULT CFeature_LogFont::ReadCurrentOption(const char** option) {
  const HRESULT hr = CFeature_PlugIn::ReadCurrentOption(option);
  if (!FAILED(hr) && option && MeansNoFont(*option)) *option = DefaultText();
  return hr;
}

HRESULT CFeature_LogFont::ReadDevmodeOption(const DEVMODEW* devmode, DWORD size, const char** option) {
  const HRESULT hr = CFeature_PlugIn::ReadDevmodeOption(devmode, size, option);
  if (!FAILED(hr) && option && MeansNoFont(*option)) *option = DefaultText();
  return hr;
}

HRESULT CFeature_LogFont::ReadBinaryValue(BYTE* buffer, DWORD* size) {
  const DWORD capacity = size ? *size : 0;
  const HRESULT hr = CFeature_PlugIn::ReadBinaryValue(buffer, size);
  if (FAILED(hr) || !buffer || !size) return hr;
  if (AllZero(buffer, std::min(*size, capacity))) {
    BuildDefaultLogFont();
    const DWORD n = std::min(logFontSize_, capacity);
    std::memcpy(buffer, logFont_.get(), n);
    *size = n;
  }
  return hr;
}

HRESULT CFeature_LogFont::WriteCurrentOption(const char* option, DWORD* result) {
  return CFeature_PlugIn::WriteCurrentOption(MeansNoFont(option) ? DefaultText() : option, result);
}

HRESULT CFeature_LogFont::WriteOptions(DEVMODEW* devmode, DWORD size, BOOL resolveConflicts,
                                       const FeatureOptionPair* pairs, DWORD count, DWORD* written, DWORD* result) {
  if (!pairs || count == 0 || !MeansNoFont(pairs[0].pszOption))
    return CFeature_PlugIn::WriteOptions(devmode, size, resolveConflicts, pairs, count, written, result);
  std::vector<FeatureOptionPair> copy(pairs, pairs + count);
  copy[0].pszOption = DefaultText();
  return CFeature_PlugIn::WriteOptions(devmode, size, resolveConflicts, copy.data(), count, written, result);
}

HRESULT CFeature_LogFont::WriteBinaryValue(const BYTE* data, DWORD size) {
  if (!data || !AllZero(data, size)) return CFeature_PlugIn::WriteBinaryValue(data, size);
  BuildDefaultLogFont();
  // The default is one LOGFONTW: a longer zero block does not read past it.
  return CFeature_PlugIn::WriteBinaryValue(logFont_.get(), std::min(size, logFontSize_));
}

CFeature_SpecialPageSummary::CFeature_SpecialPageSummary(IDeviceModelMgr* manager, CDeviceModelContainer* container,
                                                         const char* keyword, const DxdNodeRef& node,
                                                         BYTE needOptionUpdate)
    : CFeature_PlugIn(manager, container, keyword, node, needOptionUpdate) {
  const BYTE* value = nullptr;
  CDeviceDescription_PlugIn* description = manager ? manager->GetDescription() : nullptr;
  std::vector<std::string> items;
  if (description && CFeature_PlugIn::GetFeatureAttributeValue("*DataType:", &value) == S_OK && value &&
      description->SplitList(reinterpret_cast<const char*>(value), &items) && items.size() > 1) {
    const int size = std::atoi(items[1].c_str());
    // A size that is no positive number keeps the block's usual size.
    if (size > 0) blockSize_ = static_cast<DWORD>(size);
  }
  block_ = std::make_unique<BYTE[]>(blockSize_);  // zero-filled
}

CFeature_SpecialPageSummary::~CFeature_SpecialPageSummary() = default;

HRESULT CFeature_SpecialPageSummary::GetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data,
                                                         DWORD* size) {
  if (!NamesEqual(attribute, "DefaultOption")) return CFeature_PlugIn::GetFeatureAttribute(attribute, type, data, size);
  if (type) *type = kAttrBinary;
  if (data) *data = block_.get();
  if (size) *size = blockSize_;
  return S_OK;
}

}  // namespace Qvpf
