/*
 * Declares one class per kind of capability, each claiming its indexes in IsMyIndex and giving its
 * answer in Compute. Answers with a stored form also override the naming, storing or refreshing
 * methods of CDevCaps, while fixed ones override little more than Compute. Objects that build a
 * list keep it as a member, so one object should serve one manager and printer state.
 */
#pragma once
// The capability answers other than papers and bins: paper extents,
// collation (one class per core), duplex, resolutions, orientation, N-up,
// stapling, TrueType handling and colour.
#include <string>
#include <utility>
#include <vector>

#include "devcaps/devcaps.h"
#include "velwin/devcaps.h"

namespace Qvpf {

// Minimum and maximum come from the same size list, so one object answers both and stores both
// together.
class CDevCap_xxxExtentCaps : public CDevCaps {
 public:
  using CDevCaps::CDevCaps;
  bool IsMyIndex(WORD index) override { return index == DC_MINEXTENT || index == DC_MAXEXTENT; }
  bool Compute(WORD index, void* output, DWORD coreResult, DWORD* result) override;
  bool ComputeAndStore(WORD index, void* output, DWORD coreResult, DWORD* result, int storeMode) override;
  bool GetValueName(WORD index, std::u16string* name) override;
  // Either extent is one packed DWORD, whatever the index or count.
  DWORD GetDataSize(WORD, DWORD) override { return sizeof(DWORD); }
  bool IsChanged(WORD, int) override { return FeatureIsOn("CapsExtentChanged"); }

  // y × 65536 + x over the sizes (tenths of a millimetre, 16 bits each).
  static DWORD GetMaxExtent(const std::vector<std::pair<LONG, LONG>>& sizes);
  // Sizes above 65535 or below 0 are clamped before they are compared, in both functions.
  static DWORD GetMinExtent(const std::vector<std::pair<LONG, LONG>>& sizes);

 private:
  bool BuildSizeList();
  // Width and height in tenths of a millimetre; filled by BuildSizeList and kept while not empty.
  std::vector<std::pair<LONG, LONG>> sizes_;
};

// Claims collation without reading any setting. The PostScript class claims the same index, so the
// choice between them must be made by core and not by IsMyIndex.
class CDevCap_CollateCaps : public CDevCaps {
 public:
  using CDevCaps::CDevCaps;
  bool IsMyIndex(WORD index) override { return index == DC_COLLATE; }
  bool Compute(WORD, void*, DWORD, DWORD* result) override {
    *result = 1;
    return true;
  }
};

// The answer depends on memory, disks, spooling and job type, so it can change with the user's
// settings. For the printer store a second value is kept that depends on the disks alone.
class CDevCap_CollateCaps_PS : public CDevCaps {
 public:
  using CDevCaps::CDevCaps;
  bool IsMyIndex(WORD index) override { return index == DC_COLLATE; }
  bool Answer(WORD index, int mode, void* output, DWORD coreResult, DWORD* result) override;
  bool Compute(WORD index, void* output, DWORD coreResult, DWORD* result) override;
  bool ComputeAndStore(WORD index, void* output, DWORD coreResult, DWORD* result, int storeMode) override;
  bool GetValueName(WORD, std::u16string* name) override {
    *name = u"DC_COLLATE";
    return true;
  }

 private:
  DWORD ComputeLocalMachine();
  bool WriteLocalMachineEntry(WORD index, void* output, DWORD value);
};

// Duplex and staple: one value, kept in the long-time entries.
class CDevCap_Duplex : public CDevCaps {
 public:
  using CDevCaps::CDevCaps;
  bool IsMyIndex(WORD index) override { return index == DC_DUPLEX; }
  bool Compute(WORD index, void* output, DWORD coreResult, DWORD* result) override;
  bool ComputeAndStore(WORD index, void* output, DWORD coreResult, DWORD* result, int storeMode) override;
  bool GetValueName(WORD, std::u16string* name) override {
    *name = u"DC_DUPLEX";
    return true;
  }
};

// Derives from the duplex class only to share its storing; index, value and entry name are its
// own.
class CDevCap_Staple : public CDevCap_Duplex {
 public:
  using CDevCap_Duplex::CDevCap_Duplex;
  bool IsMyIndex(WORD index) override { return index == DC_STAPLE; }
  bool Compute(WORD index, void* output, DWORD coreResult, DWORD* result) override;
  bool GetValueName(WORD, std::u16string* name) override {
    *name = u"DC_STAPLE";
    return true;
  }
};

class CDevCap_EnumResolutions : public CDevCaps {
 public:
  using CDevCaps::CDevCaps;
  bool IsMyIndex(WORD index) override { return index == DC_ENUMRESOLUTIONS; }
  bool Compute(WORD index, void* output, DWORD coreResult, DWORD* result) override;
  bool Refresh(WORD index, int storeMode, bool onlyIfChanged) override;
  bool AnswerFromLongEntry(WORD index, void* output, DWORD coreResult, DWORD* result, int mode) override;
  DWORD GetElementSize(WORD) override { return sizeof(POINT); }
  // Not an override: it builds the name that Refresh and AnswerFromLongEntry share, with the page
  // language in it.
  bool GetLongValueName(WORD index, std::u16string* name);

 private:
  bool BuildResolutionList();
  // Horizontal and vertical dots per inch, equal in every pair that is added.
  std::vector<std::pair<LONG, LONG>> resolutions_;
};

// A fixed answer: landscape is portrait turned by 90 degrees.
class CDevCap_OrientationCaps : public CDevCaps {
 public:
  using CDevCaps::CDevCaps;
  bool IsMyIndex(WORD index) override { return index == DC_ORIENTATION; }
  bool Compute(WORD, void*, DWORD, DWORD* result) override {
    *result = 90;
    return true;
  }
};

// Reports one page per sheet as the only choice.
class CDevCap_NupCaps : public CDevCaps {
 public:
  using CDevCaps::CDevCaps;
  bool IsMyIndex(WORD index) override { return index == DC_NUP; }
  bool Compute(WORD index, void* output, DWORD coreResult, DWORD* result) override;
};

// Bitmap and download are always reported; only the device-font substitution flag depends on the
// page language.
class CDevCap_TrueType : public CDevCaps {
 public:
  using CDevCaps::CDevCaps;
  bool IsMyIndex(WORD index) override { return index == DC_TRUETYPE; }
  bool Compute(WORD index, void* output, DWORD coreResult, DWORD* result) override;
};

// One value, 1 for colour and 0 for monochrome, kept in a printer entry by Refresh.
class CDevCap_ColorDevice : public CDevCaps {
 public:
  using CDevCaps::CDevCaps;
  bool IsMyIndex(WORD index) override { return index == DC_COLORDEVICE; }
  bool Compute(WORD index, void* output, DWORD coreResult, DWORD* result) override;
  bool Refresh(WORD index, int storeMode, bool onlyIfChanged) override;
  bool AnswerFromLongEntry(WORD index, void* output, DWORD coreResult, DWORD* result, int mode) override;
  bool GetValueName(WORD, std::u16string* name) override {
    *name = u"DC_COLORDEVICE";
    return true;
  }
};

}  // namespace Qvpf
