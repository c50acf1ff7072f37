#pragma once
// DC_PAPERS, DC_PAPERSIZE and DC_PAPERNAMES from one paper list: the
// options of "PaperSize" as the driver's own interface offers them. The
// Unidrv form adds the spooler form the devmode selects and reports display
// names; the PostScript form adds the options' devmode paper codes as
// aliases and the custom size, and reports form names.
#include <string>
#include <vector>

#include "devcaps/devcaps.h"
#include "velwin/forms.h"

namespace Qvpf {

class CDevCap_PaperCaps : public CDevCaps {
 public:
  struct Paper {
    DWORD code = 0;
    LONG width = 0;  // tenths of a millimetre
    LONG height = 0;
    DWORD formType = 0;
    std::string keyword;
    std::u16string formName;
    std::u16string displayName;
  };

  CDevCap_PaperCaps(IDeviceModelMgr* manager, CDevCapsCache* cache, HRESULT resultCode, bool ps, HANDLE printer);

  bool IsMyIndex(WORD index) override;
  bool Compute(WORD index, void* output, DWORD coreResult, DWORD* result) override;
  bool ComputeAndStore(WORD index, void* output, DWORD coreResult, DWORD* result, int storeMode) override;
  bool GetValueName(WORD index, std::u16string* name) override;
  DWORD GetElementSize(WORD index) override;
  bool AnswerFromLongEntry(WORD index, void* output, DWORD coreResult, DWORD* result, int mode) override;
  bool IsChanged(WORD index, int storeMode) override;

  virtual bool BuildPaperList();
  virtual bool AddPaper(const std::string& option);
  virtual std::u16string GetPaperName(const Paper& paper) const = 0;
  const std::vector<Paper>& Papers() const { return papers_; }

 protected:
  void AddPapers(const std::vector<std::string>& options);
  bool IsSpoolerFormSelected(int mode);
  void AddSelectedSpoolerForm();
  void FillOutput(WORD index, void* output);
  bool GetFormName(const std::string& option, std::u16string* name);
  bool GetDisplayName(const std::string& option, std::u16string* name);
  bool GetPaperDimension(const std::string& option, LONG* width, LONG* height);
  bool GetFormId(const std::string& option, DWORD* id);
  bool GetFormType(const std::string& option, DWORD* type);
  bool FillAndStore(WORD index, std::vector<BYTE>* buffer, DWORD count, int storeMode);
  bool StoreAllPaperLists(DWORD count, int storeMode);

  std::vector<Paper> papers_;
  bool ps_;
  HANDLE printer_;
  std::vector<BYTE> spoolerForms_;  // FORM_INFO_1W records and their names
  DWORD spoolerFormCount_ = 0;
  bool spoolerFormsTaken_ = false;
};

class CDevCap_PaperCaps_Uni : public CDevCap_PaperCaps {
 public:
  CDevCap_PaperCaps_Uni(IDeviceModelMgr* manager, CDevCapsCache* cache, HRESULT resultCode, HANDLE printer)
      : CDevCap_PaperCaps(manager, cache, resultCode, false, printer) {}
  std::u16string GetPaperName(const Paper& paper) const override { return paper.displayName; }
};

class CDevCap_PaperCaps_PS : public CDevCap_PaperCaps {
 public:
  CDevCap_PaperCaps_PS(IDeviceModelMgr* manager, CDevCapsCache* cache, HRESULT resultCode, HANDLE printer);
  bool BuildPaperList() override;
  bool AddPaper(const std::string& option) override;
  std::u16string GetPaperName(const Paper& paper) const override { return paper.formName; }

 private:
  struct SpoolerForm {
    std::u16string name;
    LONG width = 0;  // thousandths of a millimetre
    LONG height = 0;
  };
  bool AddCustomSizeEntry(Paper* entry);
  void AddDmPaperSizeAlias(DWORD code, const Paper& entry);
  void LoadSpoolerForms();

  std::vector<SpoolerForm> forms_;
};

// The forms of a printer as EnumForms level 1 gives them: the buffer holds
// the records and the names they point to; false when they cannot be read.
bool EnumSpoolerForms(HANDLE printer, std::vector<BYTE>* buffer, DWORD* count);

}  // namespace Qvpf
