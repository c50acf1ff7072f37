/*
 * Answers the two paper-source queries from one list of bins, built on first use and then kept, so
 * that codes and names agree in order and count. Building reads the options of InputBin from the
 * device model, puts the form-source entry first, applies the paper-source emulation when it is
 * on, and last drops bins that a constraint hides. When there is a cache, ComputeAndStore writes
 * both arrays to it, whichever was asked for.
 */
#include "devcaps/bin_caps.h"

#include <algorithm>
#include <cstring>

#include "constraint/handler/cst_handler.h"
#include "description/driver/driver_files.h"
#include "description/text/string_convert.h"
#include "devcaps/name_fields.h"
#include "storage/dme/dme_config.h"
#include "velwin/memory.h"

namespace Qvpf {
namespace {

constexpr char kInputBin[] = "InputBin";
constexpr WORD kFormSourceBin = 15;  // DMBIN_FORMSOURCE: chosen by the form
constexpr int kActionHide = 10;

// Narrows the code to 16 bits, the width of a DC_BINS element: 0x10007 would become 7.
CDevCap_InputBinCaps::Bin MakeBin(DWORD code, std::u16string_view name) {
  CDevCap_InputBinCaps::Bin bin;
  bin.code = static_cast<WORD>(code);
  CopyNameField(name, bin.name, kBinNameChars);
  return bin;
}

}  // namespace

bool CDevCap_InputBinCaps::GetValueName(WORD index, std::u16string* name) {
  if (index == DC_BINS) *name = u"DC_BINS";
  else if (index == DC_BINNAMES) *name = u"DC_BINNAMES";
  else return false;
  return true;
}

// A code takes 2 bytes and a name 48, a fixed field of 24 UTF-16 units. The 0 marks an index for
// which this class has no array.
DWORD CDevCap_InputBinCaps::GetElementSize(WORD index) {
  if (index == DC_BINS) return sizeof(WORD);
  if (index == DC_BINNAMES) return kBinNameChars * sizeof(char16_t);
  return 0;
}

// With a null output nothing is copied, but the result still receives the number of bins, which is
// how a caller learns the size to allocate.
bool CDevCap_InputBinCaps::Compute(WORD index, void* output, DWORD, DWORD* result) {
  if (!BuildBinList()) return false;
  FillOutput(index, output);
  *result = static_cast<DWORD>(bins_.size());
  return true;
}

bool CDevCap_InputBinCaps::ComputeAndStore(WORD index, void* output, DWORD coreResult, DWORD* result,
                                           int storeMode) {
  const bool computed = Compute(index, output, coreResult, result);
  // The outcome of the storing is ignored: an answer that was computed stands even if the cache
  // could not be written.
  if (computed && cache_) StoreAllBinLists(*result, storeMode);
  return computed;
}

// The count must equal the size of bins_, because FillOutput copies the whole list into a buffer
// made for that many elements. Six bins give 12 bytes of codes and 288 of names. The first write
// that fails ends the work.
bool CDevCap_InputBinCaps::StoreAllBinLists(DWORD count, int storeMode) {
  for (WORD index : {WORD{DC_BINS}, WORD{DC_BINNAMES}}) {
    std::vector<BYTE> buffer(static_cast<size_t>(count) * GetElementSize(index));
    FillOutput(index, buffer.data());
    // An empty list goes in as null, since WriteLongEntry refuses data whose size comes to 0.
    if (!WriteLongEntry(index, buffer.empty() ? nullptr : buffer.data(), count, storeMode)) return false;
  }
  return true;
}

// Takes no buffer size, so the caller must have room for every bin in the list.
void CDevCap_InputBinCaps::FillOutput(WORD index, void* output) {
  if (!output) return;
  auto* out = static_cast<BYTE*>(output);
  for (size_t i = 0; i < bins_.size(); ++i) {
    if (index == DC_BINS)
      std::memcpy(out + i * sizeof(WORD), &bins_[i].code, sizeof(WORD));
    else if (index == DC_BINNAMES)
      std::memcpy(out + i * sizeof bins_[i].name, bins_[i].name, sizeof bins_[i].name);
  }
}

bool CDevCap_InputBinCaps::BuildBinList() {
  // Also keeps AddBins, which appends without clearing, from adding the bins twice. A list that
  // came out empty is built again on the next call.
  if (!bins_.empty()) return true;
  std::vector<std::string> options;
  if (!manager_ || manager_->EnumOptions(kInputBin, &options, 0) != S_OK) return false;
  AddBins(options);
  return true;
}

void CDevCap_InputBinCaps::AddBins(const std::vector<std::string>& options) {
  AddFormSourceEntry();
  std::vector<EmulationPair> pairs;
  // The form-source entry is already in bins_ by now and so takes no part in the merge.
  const bool emulated = GetEmulatedSources(&pairs);
  std::vector<Bin> working;
  for (const auto& option : options) {
    DWORD code = 0;
    std::u16string name;
    // An option without a bin code or without a display name is left out and does not fail the
    // list.
    if (GetBinCode(option, &code) && manager_->GetOptionDisplayName(kInputBin, option, &name))
      working.push_back(MakeBin(code, name));
  }
  if (emulated)
    MergeEmulatedBins(pairs, working, &bins_);
  else
    bins_.insert(bins_.end(), working.begin(), working.end());
  RemoveHiddenBins();
}

void CDevCap_InputBinCaps::AddFormSourceEntry() {
  std::string method;
  // No entry either when the setting cannot be read.
  if (manager_->GetOption("PaperTraySelectionMethod", &method) != S_OK || method == "Application") return;
  std::u16string name;
  // A missing display name does not drop the entry; it is reported with an empty name.
  if (!manager_->GetOptionDisplayName("DefaultSource", "FormSource", &name)) name.clear();
  bins_.push_back(MakeBin(kFormSourceBin, name));
}

// Takes the first value of the attribute. Without one it returns false and leaves the code
// untouched.
bool CDevCap_InputBinCaps::GetBinCode(const std::string& option, DWORD* code) {
  std::vector<std::string> values;
  if (manager_->GetOptionAttribute(kInputBin, option, "*DdmMap:", &values) != S_OK || values.empty()) return false;
  *code = ParseUnsignedAuto(values.front().c_str());
  return true;
}

bool CDevCap_InputBinCaps::GetEmulatedSources(std::vector<EmulationPair>* pairs) {
  // Null for a manager that is not the full model; the table can then come only from the driver's
  // .cfg file.
  auto* full = dynamic_cast<CDeviceModelMgr*>(manager_);
  const DmeTable* table = nullptr;
  // Owns a table read from the .cfg file. It is declared out here because the table pointer is
  // used until the source list has been fetched.
  std::unique_ptr<DmeTableHolder> loaded;
  if (full && full->GetDevmodeEmulation()) table = full->GetDevmodeEmulation()->table;
  if (!table && manager_->GetPrinter()) {
    const std::u16string cfg = FindDependentFile(manager_->GetPrinter(), u".cfg");
    if (!cfg.empty()) {
      loaded = std::make_unique<DmeTableHolder>(DmeLoadConfig(cfg.c_str()));
      table = loaded->table;
    }
  }
  std::string emulation;
  if (!table || table->enabled == 0 || manager_->GetOption("DevmodeEmulation", &emulation) != S_OK ||
      emulation != "On")
    return false;
  DWORD count = 0;
  DWORD* list = nullptr;
  const int answer = DmeGetSourceList(table, &count, &list);
  // The list is the caller's to free, whatever is used of it.
  std::unique_ptr<DWORD, decltype([](DWORD* p) { GlobalFree(p); })> owned(list);
  if (answer != kDmeOk || count == 0 || !list) return false;
  // The list holds two DWORDs for each pair, device code first: a count of 2 with 7, 100, 1, 101
  // gives {7, 100} and {1, 101}.
  for (DWORD i = 0; i < count; ++i) pairs->emplace_back(list[2 * i], list[2 * i + 1]);
  return true;
}

// Appends to the list, first the bins whose code no pair reports, then the emulated ones. With
// bins 1, 2, 3 and pairs {1, 2}, {9, 4}, bin 2 is dropped because its code is taken, 1 and 3 stay,
// and bin 1 is added again under code 2. No bin has code 9, so that pair is skipped. The result is
// 1, 3, 2.
void CDevCap_InputBinCaps::MergeEmulatedBins(const std::vector<EmulationPair>& pairs, const std::vector<Bin>& working,
                                             std::vector<Bin>* list) {
  for (const Bin& bin : working) {
    const bool reported = std::any_of(pairs.begin(), pairs.end(),
                                      [&](const EmulationPair& p) { return p.second == bin.code; });
    if (!reported) list->push_back(bin);
  }
  for (const EmulationPair& pair : pairs) {
    const auto it =
        std::find_if(working.begin(), working.end(), [&](const Bin& bin) { return bin.code == pair.first; });
    if (it == working.end()) continue;
    Bin again = *it;
    again.code = static_cast<WORD>(pair.second);
    list->push_back(again);
  }
}

void CDevCap_InputBinCaps::RemoveHiddenBins() {
  CDeviceDescription_PlugIn* description = manager_->GetDescription();
  if (!description) return;
  std::unique_ptr<CCstHandler> constraints = CCstHandler::Create(description, manager_);
  // Hiding is optional: without a description or a constraint handler the list stays as built.
  if (!constraints) return;
  CCstOptionsInfo info;
  constraints->GetOptionsInfo(0, 0, kInputBin, &info);
  for (const auto& entry : info.GetList()) {
    DWORD code = 0;
    if (entry.code != kActionHide || !GetBinCode(entry.option, &code)) continue;
    std::erase_if(bins_, [code](const Bin& bin) { return bin.code == code; });
  }
}

}  // namespace Qvpf
