#pragma once
// DC_BINS and DC_BINNAMES (Unidrv core): the options of "InputBin" with the
// bin codes of their "*DdmMap:" attributes, an automatic-selection entry
// first unless the application picks the tray, device bins reported under
// the codes of the paper-source emulation, and bins a constraint hides left
// out.
#include <string>
#include <utility>
#include <vector>

#include "devcaps/devcaps.h"
#include "velwin/devcaps.h"

namespace Qvpf {

class CDevCap_InputBinCaps : public CDevCaps {
 public:
  struct Bin {
    WORD code = 0;
    char16_t name[kBinNameChars] = {};
  };
  static_assert(sizeof(Bin) == 50);
  using EmulationPair = std::pair<DWORD, DWORD>;  // {device code, reported code}

  CDevCap_InputBinCaps(IDeviceModelMgr* manager, CDevCapsCache* cache, HRESULT resultCode)
      : CDevCaps(manager, cache, resultCode) {}

  bool IsMyIndex(WORD index) override { return index == DC_BINS || index == DC_BINNAMES; }
  bool Compute(WORD index, void* output, DWORD coreResult, DWORD* result) override;
  bool ComputeAndStore(WORD index, void* output, DWORD coreResult, DWORD* result, int storeMode) override;
  bool GetValueName(WORD index, std::u16string* name) override;
  DWORD GetElementSize(WORD index) override;
  bool IsChanged(WORD, int) override { return FeatureIsOn("CapsInputBinsChanged"); }

  bool BuildBinList();
  const std::vector<Bin>& Bins() const { return bins_; }

  // The merge of device bins with the emulation's pairs, in place of `list`.
  static void MergeEmulatedBins(const std::vector<EmulationPair>& pairs, const std::vector<Bin>& working,
                                std::vector<Bin>* list);

 private:
  void AddBins(const std::vector<std::string>& options);
  void AddFormSourceEntry();
  bool GetEmulatedSources(std::vector<EmulationPair>* pairs);
  bool GetBinCode(const std::string& option, DWORD* code);
  void RemoveHiddenBins();
  void FillOutput(WORD index, void* output);
  bool StoreAllBinLists(DWORD count, int storeMode);

  std::vector<Bin> bins_;
};

}  // namespace Qvpf
