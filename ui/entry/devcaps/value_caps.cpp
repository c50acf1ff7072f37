/*
 * Computes answers that are a single number or a short list of pairs, from the options of the
 * settings model or from fixed values. Compute gives the answer alone; the ComputeAndStore methods
 * call it first and then, if there is a cache, write the result to the store they are given.
 * Resolutions and colour also have a Refresh that writes a printer entry under a suffixed name,
 * and their AnswerFromLongEntry reads that same name back in cache-only mode, so the two must
 * build the name alike. Size and resolution lists stay in the object once filled.
 */
#include "devcaps/value_caps.h"

#include <algorithm>
#include <cstring>

#include "constraint/macro/target_macro.h"

namespace Qvpf {
namespace {

// Appended to the collate value name for a second printer entry, which holds the answer from the
// installed devices alone.
constexpr char16_t kLocalMachineSuffix[] = u"_LOCALMACHINE";

// A size in an extent's 16-bit half.
DWORD Half(LONG v) { return static_cast<DWORD>(std::clamp<LONG>(v, 0, 0xFFFF)); }

}  // namespace

// ---- Extents ----

bool CDevCap_xxxExtentCaps::GetValueName(WORD index, std::u16string* name) {
  if (index == DC_MAXEXTENT) *name = u"DC_MAXEXTENT";
  else if (index == DC_MINEXTENT) *name = u"DC_MINEXTENT";
  else return false;
  return true;
}

// Takes the papers of option group 1 only. An option without a dimension of exactly two LONGs is
// passed over, so the list can be empty although the call succeeds.
bool CDevCap_xxxExtentCaps::BuildSizeList() {
  if (!sizes_.empty()) return true;
  std::vector<std::string> options;
  if (!manager_ || manager_->EnumOptions("PaperSize", &options, 1) != S_OK) return false;
  for (const auto& option : options) {
    DWORD type = 0, size = 0;
    const BYTE* data = nullptr;
    if (manager_->GetOptionAttributeRaw("PaperSize", option.c_str(), "PaperDimension", &type, &data, &size) != S_OK ||
        !data || size != 2 * sizeof(LONG))
      continue;
    LONG pair[2];
    std::memcpy(pair, data, sizeof pair);
    sizes_.emplace_back(pair[0] / 100, pair[1] / 100);
  }
  return true;
}

// Each axis is taken by itself, so the result may match no single paper: 2100 by 2970 and 2159 by
// 2794 give x 2159 and y 2970, that is 2970 × 65536 + 2159 = 194644079. Both halves are at most
// 65535, so the sum fits a DWORD. An empty list gives 0.
DWORD CDevCap_xxxExtentCaps::GetMaxExtent(const std::vector<std::pair<LONG, LONG>>& sizes) {
  DWORD x = 0, y = 0;
  for (const auto& [w, h] : sizes) {
    x = std::max(x, Half(w));
    y = std::max(y, Half(h));
  }
  return y * 65536u + x;
}

// The same two papers give x 2100 and y 2794, that is 183109684. For an empty list both starting
// values remain and the result is 0xFFFFFFFF.
DWORD CDevCap_xxxExtentCaps::GetMinExtent(const std::vector<std::pair<LONG, LONG>>& sizes) {
  DWORD x = 0xFFFF, y = 0xFFFF;
  for (const auto& [w, h] : sizes) {
    x = std::min(x, Half(w));
    y = std::min(y, Half(h));
  }
  return y * 65536u + x;
}

bool CDevCap_xxxExtentCaps::Compute(WORD index, void*, DWORD, DWORD* result) {
  if (!BuildSizeList()) return false;
  *result = index == DC_MAXEXTENT ? GetMaxExtent(sizes_) : GetMinExtent(sizes_);
  return true;
}

bool CDevCap_xxxExtentCaps::ComputeAndStore(WORD index, void* output, DWORD coreResult, DWORD* result,
                                            int storeMode) {
  const bool computed = Compute(index, output, coreResult, result);
  if (!computed || !cache_) return computed;
  // Both extents are stored whichever was asked for, as Compute has just made sure of the sizes.
  // The minimum is written only if the maximum was.
  if (WriteLongEntry(DC_MAXEXTENT, output, GetMaxExtent(sizes_), storeMode))
    WriteLongEntry(DC_MINEXTENT, output, GetMinExtent(sizes_), storeMode);
  return computed;
}

// ---- Collate, PostScript ----

bool CDevCap_CollateCaps_PS::Answer(WORD index, int mode, void* output, DWORD coreResult, DWORD* result) {
  // Compute needs current option values, so nothing is answered before the settings model is
  // prepared for the call.
  if (mode == 0) return false;
  return CDevCaps::Answer(index, mode, output, coreResult, result);
}

// Collation is denied only when four things hold together: no metafile spooling, installed memory
// listed as too small, hard disk "False", and ramOk. In every other case the answer is 1, so this
// never fails.
bool CDevCap_CollateCaps_PS::Compute(WORD, void*, DWORD, DWORD* result) {
  std::string spooling, hardDisk, ramDisk, memory, jobType;
  // Unreadable spooling counts as off, which leaves the decision to memory and disks.
  if (!CurrentValue("%MetafileSpooling", &spooling)) spooling = "False";
  CurrentValue("HardDisk", &hardDisk);
  CurrentValue("RamDisk", &ramDisk);
  CurrentValue("InstalledMemory", &memory);
  CurrentValue("JobType", &jobType);
  // The macro fills in the memory sizes too small for collation. Without a manager the list stays
  // empty, memoryShort is false and the answer is 1.
  std::vector<std::string> notEnough;
  if (manager_) RunConstraintMacro(manager_->GetDescription(), manager_, "@CM_InstalledMemory_NotEnough_forCollate", "",
                                   &notEnough);
  const bool memoryShort = std::find(notEnough.begin(), notEnough.end(), memory) != notEnough.end();
  // A RAM disk rules out the 0 answer only for secure and sample print: with "True" and
  // "SecurePrint", ramOk is false and the result is 1.
  const bool ramOk = ramDisk == "False" || (ramDisk == "True" && jobType != "SecurePrint" && jobType != "SamplePrint");
  *result = (spooling == "False" && memoryShort && hardDisk == "False" && ramOk) ? 0 : 1;
  return true;
}

// Looks at the two disks only, not at job type, spooling or memory. An unreadable hard disk counts
// as present and an unreadable RAM disk as absent, so 0 needs a hard disk that reads "False".
DWORD CDevCap_CollateCaps_PS::ComputeLocalMachine() {
  std::string hardDisk, ramDisk;
  if (!CurrentValue("HardDisk", &hardDisk)) hardDisk = "True";
  if (!CurrentValue("RamDisk", &ramDisk)) ramDisk = "False";
  return hardDisk == "False" && ramDisk == "False" ? 0 : 1;
}

// Needs a cache, which the caller checks. The entry carries only the value, no data bytes, and is
// stamped only after it has been written.
bool CDevCap_CollateCaps_PS::WriteLocalMachineEntry(WORD index, void* output, DWORD value) {
  if (output && GetDataSize(index, value) == 0) return false;
  const std::u16string name = std::u16string(u"DC_COLLATE") + kLocalMachineSuffix;
  if (!cache_->WritePrinterEntry(name, nullptr, 0, value)) return false;
  return cache_->StampPrinterEntry(name);
}

bool CDevCap_CollateCaps_PS::ComputeAndStore(WORD index, void* output, DWORD coreResult, DWORD* result,
                                             int storeMode) {
  // The disk-only answer belongs to the printer, so it is not written for the user store.
  if (storeMode == kStorePrinter) {
    const DWORD local = ComputeLocalMachine();
    if (cache_) WriteLocalMachineEntry(index, output, local);
  }
  const bool computed = Compute(index, output, coreResult, result);
  if (computed && cache_) WriteLongEntry(index, output, *result, storeMode);
  return computed;
}

// ---- Duplex and staple ----

bool CDevCap_Duplex::Compute(WORD, void*, DWORD, DWORD* result) {
  std::string duplex;
  if (!CurrentValue("DuplexOption", &duplex)) return false;
  *result = duplex == "True" ? 1 : 0;
  return true;
}

// Staple inherits this; the virtual Compute and value name make it store its own answer under its
// own entry.
bool CDevCap_Duplex::ComputeAndStore(WORD index, void* output, DWORD coreResult, DWORD* result, int storeMode) {
  const bool computed = Compute(index, output, coreResult, result);
  if (computed && cache_) WriteLongEntry(index, output, *result, storeMode);
  return computed;
}

// An unreadable finisher claims no stapling.
bool CDevCap_Staple::Compute(WORD, void*, DWORD, DWORD* result) {
  std::string finisher;
  *result = CurrentValue("Finisher", &finisher) && finisher != "None" ? 1 : 0;
  return true;
}

// ---- Resolutions ----

bool CDevCap_EnumResolutions::BuildResolutionList() {
  if (!resolutions_.empty()) return true;
  std::vector<std::string> options;
  if (!manager_ || manager_->EnumOptions("Resolution", &options, 0) != S_OK) return false;
  static constexpr std::pair<const char*, LONG> kKnown[] = {
      {"DPI600", 600}, {"DPI1200", 1200}, {"DPI300", 300}, {"DPI400", 400}, {"DPI200", 200}};
  for (const auto& option : options) {
    // Keywords of other resolutions are passed over.
    for (const auto& [keyword, dpi] : kKnown)
      if (option == keyword) resolutions_.emplace_back(dpi, dpi);
  }
  return true;
}

bool CDevCap_EnumResolutions::Compute(WORD, void* output, DWORD, DWORD* result) {
  if (!BuildResolutionList()) return false;
  if (output) {
    auto* out = static_cast<BYTE*>(output);
    for (size_t i = 0; i < resolutions_.size(); ++i) {
      const LONG pair[2] = {resolutions_[i].first, resolutions_[i].second};
      std::memcpy(out + i * sizeof pair, pair, sizeof pair);
    }
  }
  *result = static_cast<DWORD>(resolutions_.size());
  return true;
}

// The page language is part of the name, so each language keeps its own list: kind "RQTM" gives
// DC_ENUMRESOLUTIONS_RQTM. An unreadable kind gives no name.
bool CDevCap_EnumResolutions::GetLongValueName(WORD index, std::u16string* name) {
  std::string kind;
  if (index != DC_ENUMRESOLUTIONS || !GetPdlKind(&kind)) return false;
  *name = u"DC_ENUMRESOLUTIONS_";
  // Going through unsigned char keeps bytes from 0x80 up from being sign-extended into wrong
  // characters.
  for (char c : kind) name->push_back(static_cast<unsigned char>(c));
  return true;
}

// Recomputes on every call and writes to the printer entries, whatever store mode or change
// condition is passed. The first Compute only counts, so that the buffer can be sized for the
// second.
bool CDevCap_EnumResolutions::Refresh(WORD index, int, bool) {
  DWORD count = 0;
  if (!Compute(index, nullptr, 0, &count)) return false;
  if (!cache_) return true;
  std::vector<BYTE> buffer(static_cast<size_t>(count) * sizeof(POINT));
  Compute(index, buffer.data(), 0, &count);
  std::u16string name;
  if (GetLongValueName(index, &name))
    cache_->WritePrinterEntry(name + kLongTimeSuffix, buffer.empty() ? nullptr : buffer.data(),
                              static_cast<DWORD>(buffer.size()), count);
  return true;
}

bool CDevCap_EnumResolutions::AnswerFromLongEntry(WORD index, void* output, DWORD coreResult, DWORD* result,
                                                  int mode) {
  // Cache-only mode answers from the stored entry or fails; it does not fall back to computing.
  if (IsCacheOnlyMode(mode)) {
    std::u16string name;
    if (!GetLongValueName(index, &name)) return false;
    return cache_->ReadPrinterEntry(name + kLongTimeSuffix, static_cast<BYTE*>(output), GetElementSize(index),
                                    result);
  }
  return ComputeAndStore(index, output, coreResult, result, kStoreUser);
}

// ---- N-up, TrueType, colour ----

bool CDevCap_NupCaps::Compute(WORD, void* output, DWORD, DWORD* result) {
  if (output) {
    const DWORD one = 1;
    std::memcpy(output, &one, sizeof one);
  }
  *result = 1;
  return true;
}

bool CDevCap_TrueType::Compute(WORD, void*, DWORD, DWORD* result) {
  std::string kind;
  *result = DCTT_BITMAP | DCTT_DOWNLOAD;
  // An unreadable kind is treated like any kind other than "RQTM" and gets the extra flag.
  if (!GetPdlKind(&kind) || kind != "RQTM") *result |= DCTT_SUBDEV;
  return true;
}

// An unreadable imager type claims no colour.
bool CDevCap_ColorDevice::Compute(WORD, void*, DWORD, DWORD* result) {
  std::string imager;
  if (!CurrentValue("pfsst_ImagerType", &imager)) {
    *result = 0;
    return true;
  }
  *result = (imager == "Mono" || imager == "MonoSelvorLM1" || imager == "MonoSelvorLM1V2") ? 0 : 1;
  return true;
}

// Like the resolutions' Refresh, takes no notice of store mode or change condition. The entry is a
// bare value without data.
bool CDevCap_ColorDevice::Refresh(WORD index, int, bool) {
  DWORD result = 0;
  if (!Compute(index, nullptr, 0, &result)) return false;
  std::u16string name;
  if (GetValueName(index, &name) && cache_) cache_->WritePrinterEntry(name + kLongTimeSuffix, nullptr, 0, result);
  return true;
}

// Outside cache-only mode this declines, and the stored value is not consulted.
bool CDevCap_ColorDevice::AnswerFromLongEntry(WORD index, void*, DWORD, DWORD* result, int mode) {
  if (!IsCacheOnlyMode(mode)) return false;
  std::u16string name;
  if (!GetValueName(index, &name)) return false;
  return cache_->ReadPrinterEntry(name + kLongTimeSuffix, nullptr, 0, result);
}

}  // namespace Qvpf
