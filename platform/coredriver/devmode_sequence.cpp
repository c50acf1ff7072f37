// The core driver's side of the devmode protocol with its plug-ins.
#include <cstddef>
#include <cstring>
#include <map>
#include <string>

#include "coredriver/core_options.h"
#include "velwin/coredriver.h"

namespace velwin::coredriver {
namespace {

constexpr DWORD kPublicSize = sizeof(DEVMODEW);
constexpr DWORD kMaxDriverExtra = 0xFFFF;

DWORD LoadDword(const BYTE* p) {
  DWORD v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

WORD LoadWord(const BYTE* p) {
  WORD v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The size of the core's part an input DEVMODE records at the core's offset;
// 0 when the input is too short to say or says more than it holds.
DWORD InputCoreSize(const DEVMODEW* in, DWORD sizeOffset) {
  if (in->dmDriverExtra < sizeOffset + 2) return 0;
  const DWORD size = LoadWord(reinterpret_cast<const BYTE*>(in) + in->dmSize + sizeOffset);
  return size <= in->dmDriverExtra ? size : 0;
}

// The plug-in parts of an input DEVMODE by signature, walked by their sizes.
std::map<DWORD, const BYTE*> WalkParts(const DEVMODEW* in, DWORD coreSize) {
  std::map<DWORD, const BYTE*> parts;
  const BYTE* p = reinterpret_cast<const BYTE*>(in) + in->dmSize + coreSize;
  DWORD left = in->dmDriverExtra - coreSize;
  while (left >= sizeof(OEM_DMEXTRAHEADER)) {
    const DWORD size = LoadDword(p);
    if (size < sizeof(OEM_DMEXTRAHEADER) || size > left) break;
    parts.emplace(LoadDword(p + 4), p);
    p += size;
    left -= size;
  }
  return parts;
}

}  // namespace

HRESULT BuildPlugInDevmode(IUnknown* core, HANDLE printer, const std::vector<DevmodePlugIn>& plugIns,
                           const DEVMODEW* input, DWORD inputSize, std::vector<BYTE>* out) {
  if (!core || !out) return E_INVALIDARG;
  out->clear();
  IVelCoreDevmode* defaults = nullptr;
  IPrintCoreHelper* helper = nullptr;
  if (FAILED(core->QueryInterface(IID_IVelCoreDevmode, reinterpret_cast<void**>(&defaults)))) return E_NOINTERFACE;
  const DWORD coreExtra = defaults->GetCoreExtraSize();
  HRESULT hr = core->QueryInterface(IID_IPrintCoreHelper, reinterpret_cast<void**>(&helper));
  const DWORD sizeOffset = [&] {
    IUnknown* ps = nullptr;
    if (SUCCEEDED(core->QueryInterface(IID_IPrintCoreHelperPS, reinterpret_cast<void**>(&ps)))) {
      ps->Release();
      return kPsCoreSizeOffset;
    }
    return kUniCoreSizeOffset;
  }();
  auto finish = [&](HRESULT result) {
    defaults->Release();
    if (helper) helper->Release();
    if (result != S_OK) out->clear();
    return result;
  };
  if (FAILED(hr)) return finish(hr);

  OEMDMPARAM param{};
  param.cbSize = sizeof param;
  param.hPrinter = printer;
  std::vector<DWORD> sizes;
  DWORD total = coreExtra;
  for (const DevmodePlugIn& plugIn : plugIns) {
    param.cbBufSize = 0;
    if (!plugIn.devMode || plugIn.devMode(OEMDM_SIZE, &param) != S_OK) return finish(E_FAIL);
    if (param.cbBufSize < sizeof(OEM_DMEXTRAHEADER) || param.cbBufSize > kMaxDriverExtra) return finish(E_FAIL);
    sizes.push_back(param.cbBufSize);
    total += param.cbBufSize;
  }
  if (total > kMaxDriverExtra) return finish(E_FAIL);

  // The core's defaults alone, as the plug-ins' default requests see them.
  std::vector<BYTE> coreOnly(kPublicSize + coreExtra);
  if (FAILED(defaults->WriteDefaultDevmode(reinterpret_cast<DEVMODEW*>(coreOnly.data()),
                                           static_cast<DWORD>(coreOnly.size()))))
    return finish(E_FAIL);
  out->assign(kPublicSize + total, 0);
  std::memcpy(out->data(), coreOnly.data(), coreOnly.size());
  auto* dm = reinterpret_cast<DEVMODEW*>(out->data());
  dm->dmDriverExtra = static_cast<WORD>(total);

  std::vector<BYTE*> slots;
  BYTE* slot = out->data() + kPublicSize + coreExtra;
  for (DWORD size : sizes) {
    slots.push_back(slot);
    slot += size;
  }
  auto keptSize = [&](size_t i) { return LoadDword(slots[i]) == sizes[i]; };
  for (size_t i = 0; i < plugIns.size(); ++i) {
    param.pPublicDMIn = reinterpret_cast<DEVMODEW*>(coreOnly.data());
    param.pPublicDMOut = dm;
    param.pOEMDMIn = nullptr;
    param.pOEMDMOut = slots[i];
    param.cbBufSize = sizes[i];
    if (plugIns[i].devMode(OEMDM_DEFAULT, &param) != S_OK || !keptSize(i)) return finish(E_FAIL);
  }

  if (input) {
    // An input is read only as far as it holds together.
    if (inputSize < offsetof(DEVMODEW, dmFields) + sizeof(DWORD) ||
        input->dmSize < offsetof(DEVMODEW, dmFields) + sizeof(DWORD) ||
        DWORD{input->dmSize} + input->dmDriverExtra > inputSize)
      return finish(E_INVALIDARG);
    // Public fields the input has, the output's sizes kept.
    const DWORD from = offsetof(DEVMODEW, dmFields);
    const DWORD upto = std::min<DWORD>(input->dmSize, kPublicSize);
    std::memcpy(out->data() + from, reinterpret_cast<const BYTE*>(input) + from, upto - from);
    // The core's own features, from its part of the input when it has one.
    PCSTR* features = nullptr;
    DWORD count = 0;
    if (helper->EnumFeatures(&features, &count) == S_OK) {
      const DWORD cb = DWORD{input->dmSize} + input->dmDriverExtra;
      for (DWORD f = 0; f < count; ++f) {
        PCSTR option = nullptr;
        if (helper->GetOption(input, cb, features[f], &option) != S_OK || !option) continue;
        const std::string kept = option;
        const PRINT_FEATURE_OPTION pair{features[f], kept.c_str()};
        DWORD written = 0, result = 0;
        helper->SetOptions(dm, static_cast<DWORD>(out->size()), FALSE, &pair, 1, &written, &result);
      }
    }
    const auto parts = WalkParts(input, InputCoreSize(input, sizeOffset));
    for (size_t i = 0; i < plugIns.size(); ++i) {
      param.pPublicDMIn = const_cast<DEVMODEW*>(input);
      param.pPublicDMOut = dm;
      param.cbBufSize = sizes[i];
      auto found = parts.find(plugIns[i].signature);
      if (found != parts.end()) {
        param.pOEMDMIn = const_cast<BYTE*>(found->second);
        param.pOEMDMOut = slots[i];
        if (plugIns[i].devMode(OEMDM_CONVERT, &param) != S_OK || !keptSize(i)) return finish(E_FAIL);
      }
      // The plug-in merges from its converted (or default) part.
      std::vector<BYTE> converted(slots[i], slots[i] + sizes[i]);
      param.pOEMDMIn = converted.data();
      param.pOEMDMOut = slots[i];
      if (plugIns[i].devMode(OEMDM_MERGE, &param) != S_OK || !keptSize(i)) return finish(E_FAIL);
    }
  }

  // The parts, walked by their sizes, fill dmDriverExtra exactly.
  DWORD walked = coreExtra;
  for (size_t i = 0; i < slots.size(); ++i) walked += LoadDword(slots[i]);
  if (dm->dmDriverExtra != walked || LoadWord(out->data() + kPublicSize + sizeOffset) != coreExtra)
    return finish(E_FAIL);
  return finish(S_OK);
}

}  // namespace velwin::coredriver
