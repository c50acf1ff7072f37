/*
 * Writes the private devmode to a diagnostic stream by handing CLog two callbacks, one that looks
 * up an option and one that fetches the default of "PDLKind". The two entry points differ in their
 * source, a device model or the manager, and both turn S_OK into true for the logger.
 */
#include "model/manager/private_devmode_log.h"

#include <string>

#include "description/log/log.h"
#include "model/devicemodel/device_model.h"
#include "model/manager/device_model_mgr.h"

namespace Qvpf {
namespace {

// An attribute's text up to its terminator, within the size given.
std::string AttributeText(HRESULT hr, const BYTE* data, DWORD size) {
  // A failed query or a null pointer gives an empty text, so the callbacks can assign the result
  // before they report success or failure.
  if (hr != S_OK || !data) return {};
  const char* text = reinterpret_cast<const char*>(data);
  size_t length = 0;
  while (length < size && text[length] != 0) ++length;
  return std::string(text, length);
}

}  // namespace

void DumpPrivateDevmode(std::ostream& log, CDeviceModel* model) {
  if (!model) return;
  CLog::DumpPrivateDevmode(
      log, [&](const char* feature, const char** option) { return model->GetOption(feature, option) == S_OK; },
      [&](std::string* out) {
        DWORD type = 0, size = 0;
        const BYTE* data = nullptr;
        const HRESULT hr = model->GetFeatureAttribute("PDLKind", "DefaultOption", &type, &data, &size);
        *out = AttributeText(hr, data, size);
        return hr == S_OK;
      });
}

// A null manager writes nothing at all, not even a heading.
void DumpPrivateDevmodeDm(std::ostream& log, IDeviceModelMgr* manager) {
  if (!manager) return;
  CLog::DumpPrivateDevmode(
      log, [&](const char* feature, const char** option) { return manager->GetOptionRaw(feature, option) == S_OK; },
      [&](std::string* out) {
        DWORD type = 0, size = 0;
        const BYTE* data = nullptr;
        const HRESULT hr = manager->GetFeatureAttributeRaw("PDLKind", "DefaultOption", &type, &data, &size);
        *out = AttributeText(hr, data, size);
        return hr == S_OK;
      });
}

}  // namespace Qvpf
