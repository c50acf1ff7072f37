#pragma once
// The paper-size family: the base of every feature that chooses a paper,
// the feature "PaperSize" with its catalogue of fixed sizes, user forms and
// the custom size, and its two core-specific classes with the geometry of
// the PostScript and Unidrv cores.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "description/forms/form_entry.h"
#include "model/feature/feature.h"
#include "velwin/forms.h"

namespace Qvpf {

// Option-list flags of the paper-size features; 0 means all but 0x20.
enum : DWORD {
  kPaperFixed = 1,
  kPaperCustom = 2,
  kPaperCommon = 4,
  kPaperLocal = 8,
  kPaperOther = 0x10,
  kPaperNoMacroFilter = 0x20,
};

// The custom-size limits in thousandths of a millimetre.
struct CustomSizeLimits {
  LONG maxWidth = 0;
  LONG minWidth = 0;
  LONG maxLength = 0;
  LONG minLength = 0;
  bool Fits(LONG width, LONG length) const {
    return minWidth <= width && width <= maxWidth && minLength <= length && length <= maxLength;
  }
};
bool GetCustomSizeLimits(IDeviceModelMgr* manager, CustomSizeLimits* out);

// The first value of a feature attribute, as atoi reads it.
bool FirstAttributeValue(IDeviceModelMgr* manager, const char* feature, const char* keyword, LONG* out);
// Sets or clears bits of the DEVMODE's field mask.
HRESULT ChangeDevmodeFields(CDeviceModelContainer* container, DEVMODEW* devmode, DWORD size, DWORD mask, bool set);

class CFeature_PaperSize_Common : public CFeature_PlugIn {
 public:
  using CFeature_PlugIn::CFeature_PlugIn;
  HRESULT GetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data, DWORD* size) override;
  virtual std::string GetLocaleDefaultPaper();

 protected:
  HRESULT AnswerDefault(const std::string& option, DWORD* type, const BYTE** data, DWORD* size);

  // The features that borrow the options of "PaperSize":
  // "DisplayName" is asked of "PaperSize" as "DisplayNameBase", every other
  // attribute under its own name.
  HRESULT ForwardOptionAttribute(const char* option, const char* attribute, DWORD* type, const BYTE** data,
                                 DWORD* size);
  HRESULT AskPaperSize(const char* option, const char* attribute, DWORD* type, const BYTE** data, DWORD* size);
  // The options of "PaperSize" under the option-list flags.
  bool PaperOptions(DWORD flags, std::vector<std::string>* out);
  // Of those, the options whose paper fits the custom-size limits.
  bool FittingOptions(DWORD flags, std::vector<std::string>* out);
  // Answers a list of texts this feature keeps, so that it stays valid
  // while "PaperSize" rebuilds its own.
  HRESULT AnswerList(const std::vector<std::string>& options, OptionList* list, DWORD* count);
  // A text of the description's string library, loaded once into `label`.
  const std::u16string& Label(std::u16string* label, UINT id);

  std::string default_;  // the last default answered
  std::vector<std::string> texts_;
  SIZEL answerSize_{};
};

class CFeature_PaperSize : public CFeature_PaperSize_Common {
 public:
  using CFeature_PaperSize_Common::CFeature_PaperSize_Common;

  HRESULT GetOptionList(OptionList* list, DWORD* count, DWORD flags = 0) override;
  HRESULT GetOptionAttribute(const char* option, const char* attribute, DWORD* type, const BYTE** data,
                             DWORD* size) override;
  HRESULT ReadCurrentOption(const char** option) override;
  HRESULT ReadDevmodeOption(const DEVMODEW* devmode, DWORD size, const char** option) override;
  HRESULT WriteOptions(DEVMODEW* devmode, DWORD size, BOOL resolveConflicts, const FeatureOptionPair* pairs,
                       DWORD count, DWORD* written, DWORD* result) override;
  HRESULT WriteCurrentOption(const char* option, DWORD* result) override;

  virtual HRESULT WriteCustomSize(DEVMODEW* devmode, DWORD size, LONG width, LONG length, DWORD* result) = 0;
  virtual HRESULT GetCorePaperDimension(const char* option, SIZEL* out) = 0;
  virtual bool GetCoreFormName(const char* option, std::u16string* out) = 0;
  virtual DWORD GetOptionDmPaperSize(const char* option);
  virtual DWORD FindSpoolerForm(const char* option, const FORM_INFO_1W* forms, DWORD count);
  virtual const FormEntry* GetSelectedEntry(const DEVMODEW* devmode, DWORD size);
  virtual std::u16string GetSelectedFormName(const DEVMODEW* devmode, DWORD size);
  virtual bool IsSelectedFormLocal();
  virtual HRESULT ReadStoredOption(const DEVMODEW* devmode, DWORD size, const char** option);
  virtual void AdjustFormArea(RECTL* area);
  virtual bool IsOversizedPaperHidden();
  virtual LONG MicronsToPoints(LONG value, LONG scale, bool round);
  virtual LONG PointsToMicrons(LONG value, LONG scale, bool round);
  virtual DWORD GetDevmodePaperSize(const DEVMODEW* devmode, DWORD size);
  virtual HRESULT GetDevmodePaperLength(const DEVMODEW* devmode, DWORD size, DWORD* out);
  virtual HRESULT GetDevmodePaperWidth(const DEVMODEW* devmode, DWORD size, DWORD* out);
  virtual HRESULT GetDevmodeFormName(std::u16string* out);
  virtual bool HasCustomSize();
  virtual bool LoadCustomSize();
  virtual bool LoadCustomArea() = 0;
  virtual bool ApplyUserFormArea(FormEntry* entry);
  virtual bool ApplyFixedFormArea(FormEntry* entry);
  virtual bool ApplyBorderlessArea(FormEntry* entry);
  virtual bool ApplyUserMargins(FormEntry* entry);
  virtual bool GetDevmodeCustomSize(LONG* width, LONG* length);
  virtual bool GetFeatureCustomSize(LONG* width, LONG* length);
  virtual HRESULT WriteUserSize(DEVMODEW* devmode, DWORD size, LONG width, LONG length);
  virtual DWORD GetUserPaperCode() { return 256; }
  virtual DWORD GetCustomPaperCode() = 0;

  // The catalogue, as the option list and the attributes use it.
  const std::vector<FormEntry>& FixedForms() const { return fixedForms_; }
  const std::vector<FormEntry>& UserForms() const { return userForms_; }

 protected:
  bool LoadFixedForms();
  void LoadUserForms(bool reload);
  HRESULT AddUserForms(const std::vector<FormEntry>& list, DWORD kind, bool limited, bool other);
  FormEntry* FindEntryByKeyword(const char* keyword);
  FormEntry* FindEntryByName(const std::u16string& name, bool local);
  FormEntry* MatchDevmode(const DEVMODEW* devmode, DWORD size);
  bool EntryMatchesDevmode(const DEVMODEW* devmode, DWORD size, const FormEntry& entry);
  void WriteSelectedForm(const FormEntry& entry);
  CDeviceModel* PublicModel() const { return container_->GetModel(2); }

  BYTE written_ = 0;
  SIZEL customSize_{};
  FormArea customArea_{};
  std::vector<FormEntry> userForms_;
  std::vector<FormEntry> fixedForms_;
  std::string answer_;  // the keyword a read answers
};

class CFeature_PaperSize_PS : public CFeature_PaperSize {
 public:
  using CFeature_PaperSize::CFeature_PaperSize;

  HRESULT WriteCustomSize(DEVMODEW* devmode, DWORD size, LONG width, LONG length, DWORD* result) override;
  HRESULT GetCorePaperDimension(const char* option, SIZEL* out) override;
  bool GetCoreFormName(const char* option, std::u16string* out) override;
  DWORD FindSpoolerForm(const char* option, const FORM_INFO_1W* forms, DWORD count) override;
  bool LoadCustomArea() override;
  bool ApplyUserFormArea(FormEntry* entry) override;
  bool ApplyFixedFormArea(FormEntry* entry) override;
  DWORD GetCustomPaperCode() override { return 0x7FFF; }

 private:
  HRESULT CoreOptionAttribute(const char* option, const char* attribute, DWORD* type, const BYTE** data,
                              DWORD* size);
  bool HardwareMargins(LONG margins[4]);
};

class CFeature_PaperSize_Uni : public CFeature_PaperSize {
 public:
  using CFeature_PaperSize::CFeature_PaperSize;

  HRESULT WriteCustomSize(DEVMODEW* devmode, DWORD size, LONG width, LONG length, DWORD* result) override;
  HRESULT GetCorePaperDimension(const char* option, SIZEL* out) override;
  bool GetCoreFormName(const char* option, std::u16string* out) override;
  HRESULT ReadStoredOption(const DEVMODEW* devmode, DWORD size, const char** option) override;
  bool LoadCustomArea() override;
  bool ApplyUserFormArea(FormEntry* entry) override;
  bool ApplyFixedFormArea(FormEntry* entry) override;
  bool ApplyBorderlessArea(FormEntry* entry) override;
  bool ApplyUserMargins(FormEntry* entry) override;
  DWORD GetCustomPaperCode() override { return GetUserPaperCode(); }

  virtual LONG GetCustomOriginX();
  virtual LONG GetCustomOriginY();
  virtual LONG GetCustomMaxWidth();
  virtual LONG GetCustomSizeValue(const char* keyword);
  virtual std::string GetMarginsPrefix(const FormEntry& entry);

  DWORD GetMasterUnits();
  static std::pair<LONG, LONG> ParsePair(const char* text);

 private:
  // A GPD number in master units, in thousandths of a millimetre.
  LONG ToMicrons(LONG value);
  bool ReadGpdPair(const char* option, const char* keyword, std::pair<LONG, LONG>* out);
  bool ReadGpdNumber(const char* option, const char* keyword, LONG* out);

  DWORD masterUnits_ = 0;
};

}  // namespace Qvpf

namespace Qvpf {

// The feature object of a paper-family keyword, or null for other keywords.
std::unique_ptr<CFeature> MakePaperFeature(IDeviceModelMgr* manager, CDeviceModelContainer* container,
                                           const char* keyword, const DxdNodeRef& node);

}  // namespace Qvpf
