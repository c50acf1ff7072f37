/*
 * Carries a capability query to a cached or a freshly computed answer. Answer tries the long-lived
 * entry first; in a cache-only mode it then falls back on the user's short entry if that is fresh,
 * and in other modes it computes the answer and writes the short entry. Derived classes supply
 * value names, element sizes and the computing, which the read and write methods here turn into
 * cache entries. Refresh goes straight to ComputeAndStore to renew what is stored.
 */
#include "devcaps/devcaps.h"

#include <memory>

#include "description/dxdset/dxd_singleton.h"
#include "model/lite/dm_lite_access.h"
#include "velwin/devcaps.h"
#include "velwin/printoemui.h"

namespace Qvpf {

bool CDevCaps::CurrentValue(const char* name, std::string* value) {
  return manager_ && manager_->GetOption(name, value) == S_OK;
}

// A feature that cannot be read counts as off.
bool CDevCaps::FeatureIsOn(const char* feature) {
  std::string value;
  return CurrentValue(feature, &value) && value == "On";
}

bool CDevCaps::Answer(WORD index, int mode, void* output, DWORD coreResult, DWORD* result) {
  // Outside the cache-only modes this step itself computes and stores, so the code below runs only
  // when ComputeAndStore returned false.
  if (AnswerFromLongEntry(index, output, coreResult, result, mode)) return true;
  if (IsCacheOnlyMode(mode)) {
    std::u16string name;
    if (GetValueName(index, &name) && cache_->IsUserEntryFresh(name))
      return ReadShortEntry(index, output, coreResult, result);
    return false;
  }
  const bool computed = Compute(index, output, coreResult, result);
  // A failed write does not spoil the answer, which is returned all the same.
  if (computed && cache_) WriteShortEntry(index, output, *result);
  return computed;
}

bool CDevCaps::AnswerFromLongEntry(WORD index, void* output, DWORD coreResult, DWORD* result, int mode) {
  // Paper lists depend on the forms database too, so their entries must pass a further check
  // before they are used.
  const bool paper = index == DC_PAPERS || index == DC_PAPERNAMES || index == DC_PAPERSIZE;
  if (!IsCacheOnlyMode(mode)) return ComputeAndStore(index, output, coreResult, result, kStoreUser);
  std::u16string name;
  if (!GetValueName(index, &name)) return false;
  name += kLongTimeSuffix;
  auto* bytes = static_cast<BYTE*>(output);
  std::u16string base;
  // Once the user's key is found it decides alone: an invalid user entry ends in false and does
  // not lead on to the printer's entry.
  if (cache_->GetUserBaseKey(&base)) {
    if (!cache_->IsUserLongEntryValid(base, name, paper)) return false;
    return cache_->ReadUserEntry(name, bytes, GetElementSize(index), result);
  }
  if (paper && !cache_->IsFormDbUnchanged()) return false;
  return cache_->ReadPrinterEntry(name, bytes, GetElementSize(index), result);
}

bool CDevCaps::ReadShortEntry(WORD index, void* output, DWORD, DWORD* result) {
  std::u16string name;
  if (!cache_ || !GetValueName(index, &name)) return false;
  return cache_->ReadUserEntry(name, static_cast<BYTE*>(output), GetElementSize(index), result);
}

bool CDevCaps::WriteShortEntry(WORD index, void* output, DWORD result) {
  std::u16string name;
  if (!GetValueName(index, &name)) return false;
  const DWORD size = GetDataSize(index, result);
  if ((output && size == 0) || !cache_) return false;
  // A count-only call of a list answer keeps the old "UpdateTime".
  const bool stamp = !(resultCode_ == DevCapsFullReplacement && !output);
  // Only an output array is data; the output of a single value is not.
  const BYTE* data = GetElementSize(index) ? static_cast<const BYTE*>(output) : nullptr;
  // A single value has element size 0, so only its result is stored, with no data beside it.
  return cache_->WriteUserEntry(name, data, GetElementSize(index) ? size : 0, result, stamp);
}

bool CDevCaps::WriteLongEntry(WORD index, const void* data, DWORD result, int storeMode) {
  const DWORD size = GetDataSize(index, result);
  if (data && size == 0) return false;
  std::u16string name;
  if (!cache_ || !GetValueName(index, &name)) return false;
  name += kLongTimeSuffix;
  const BYTE* bytes = GetElementSize(index) ? static_cast<const BYTE*>(data) : nullptr;
  const DWORD stored = GetElementSize(index) ? size : 0;
  if (storeMode == kStorePrinter) {
    const bool written = cache_->WritePrinterEntry(name, bytes, stored, result);
    // Stamped only after a successful write, so that a failed one is not marked as up to date.
    if (written) cache_->StampPrinterEntry(name);
    return written;
  }
  if (storeMode == kStoreUser) {
    // The false keeps the write from setting a time itself; the stamp is set by the call that
    // follows.
    const bool written = cache_->WriteUserEntry(name, bytes, stored, result, false);
    if (written) cache_->StampUserEntryFromPrinter(name);
    return written;
  }
  return false;
}

// Returns true as well when nothing had changed and nothing was stored. The null output means that
// a list class must store from its own data, as the bin lists do.
bool CDevCaps::Refresh(WORD index, int storeMode, bool onlyIfChanged) {
  if (onlyIfChanged && !IsChanged(index, storeMode)) return true;
  DWORD result = 0;
  return ComputeAndStore(index, nullptr, 0, &result, storeMode);
}

bool CDevCaps::IsChanged(WORD, int) { return FeatureIsOn("CapsOtherChanged"); }

// Asks the current model first. If that has no answer, a lite model is built from the driver's
// description over the same public devmode and asked instead.
bool CDevCaps::GetPdlKind(std::string* kind) {
  if (CurrentValue("PDLKind", kind)) return true;
  if (!manager_) return false;
  auto* full = dynamic_cast<CDeviceModelMgr*>(manager_);
  CDeviceDescription_PlugIn* description = nullptr;
  // An exception while the description is fetched becomes a plain false, as if there were none.
  try {
    description = CDXDSingleton::GetInstance()->GetDescription(manager_->GetPrinter());
  } catch (const std::exception&) {
    return false;
  }
  if (!description) return false;
  IPrintCoreHelper* helper = nullptr;
  // The PostScript helper is preferred where there is one. The cast gives both branches the common
  // type IPrintCoreHelper*. Without the full model the helper stays null.
  if (full) helper = full->GetPsHelper() ? static_cast<IPrintCoreHelper*>(full->GetPsHelper()) : full->GetUniHelper();
  CDMLiteAccess lite(description, manager_->GetPrinter(), manager_->GetPublicDevmode(),
                     full ? full->GetPrivateDevmode() : nullptr, helper);
  if (!lite.LoadFeatureLayout(false)) return false;
  return lite.GetOption("PDLKind", kind) == S_OK;
}

}  // namespace Qvpf
