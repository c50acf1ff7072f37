/*
 * The declarations here let each job setting answer for papers in its own way while sharing one
 * base: the paper classes derive from CFeature_PaperSize_Common, which supplies the locale
 * default, and override the listing, attribute, reading or writing steps where their rules differ.
 * A caller lists the options first, then asks for attributes or writes one of the listed keywords
 * back. CFeature_CustomSize stands apart on CFeature_PlugIn: its minimum and maximum values decide
 * which user forms fit, so a change there changes the lists of the other features.
 */
#pragma once
// Features that choose a paper from the options of "PaperSize": the output
// paper of a scaled job, the paper of each printer-margin entry, the papers
// of the watermark preview and the paper-feed navigation, the body, cover
// and finished size of a perfect-bound book; and the custom width and
// length, whose limits bound the user forms of the whole family.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/paper/feature_paper_size.h"

namespace Qvpf {

// Adds "SameAsPaperSize", which answers with the dimensions of the document's paper; choosing a
// user form also stores data that lets a later read check it.
class CFeature_OutputPaperSize : public CFeature_PaperSize_Common {
 public:
  using CFeature_PaperSize_Common::CFeature_PaperSize_Common;
  HRESULT GetOptionList(OptionList* list, DWORD* count, DWORD flags = 0) override;
  HRESULT GetOptionAttribute(const char* option, const char* attribute, DWORD* type, const BYTE** data,
                             DWORD* size) override;
  HRESULT GetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data, DWORD* size) override;
  HRESULT ReadCurrentOption(const char** option) override;
  HRESULT WriteOptions(DEVMODEW* devmode, DWORD size, BOOL resolveConflicts, const FeatureOptionPair* pairs,
                       DWORD count, DWORD* written, DWORD* result) override;
  HRESULT WriteCurrentOption(const char* option, DWORD* result) override;

 private:
  void InheritInitialValue();
  bool CheckFormChanged(const char* option);
  // A form deleted and recreated can get the same keyword, so the keyword alone does not prove
  // that the chosen form is still there; a checksum over the form's name does.
  bool FormNameChecksum(const char* option, WORD* out);
  void StoreFormCrc(const char* option);
  // Keeps width and length in thousandths of a millimetre, for example 120000 and 170000, so that
  // the size is still known where the choice reads back as "SpecifySize".
  void StoreLocalFormSize(const char* option);
  bool GetLocalFormSize();

  std::u16string sameSizeLabel_;
  SIZEL localFormSize_{};
};

// Options are keywords to the caller but numbers in storage: "NotDefined" is 0, A4 is 9, Letter is
// 1, and user forms have codes from 20000 up.
class CFeature_MarginsPaperSize : public CFeature_PaperSize_Common {
 public:
  using CFeature_PaperSize_Common::CFeature_PaperSize_Common;
  HRESULT GetOptionList(OptionList* list, DWORD* count, DWORD flags = 0) override;
  HRESULT GetOptionAttribute(const char* option, const char* attribute, DWORD* type, const BYTE** data,
                             DWORD* size) override;
  HRESULT GetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data, DWORD* size) override;
  HRESULT ReadCurrentOption(const char** option) override;
  HRESULT WriteOptions(DEVMODEW* devmode, DWORD size, BOOL resolveConflicts, const FeatureOptionPair* pairs,
                       DWORD count, DWORD* written, DWORD* result) override;
  HRESULT WriteCurrentOption(const char* option, DWORD* result) override;

  // The stored number of a user form: a checksum of its label's name part.
  DWORD GetFormCode(const char* option);
  // Turns a listed keyword into the decimal text that is stored, so "A4" becomes "9".
  std::string OptionToStoredValue(const char* option);

 private:
  bool ListFixedSizes(std::vector<std::string>* out);
  bool ListFittingUserForms(std::vector<std::string>* out);
  void StoreSelectedFormName(const char* option);

  std::u16string notDefinedLabel_;
  std::string answer_;
};

class CFeature_wmPreviewPaperSize : public CFeature_PaperSize_Common {
 public:
  using CFeature_PaperSize_Common::CFeature_PaperSize_Common;
  HRESULT GetOptionList(OptionList* list, DWORD* count, DWORD flags = 0) override;
  HRESULT GetOptionAttribute(const char* option, const char* attribute, DWORD* type, const BYTE** data,
                             DWORD* size) override;
};

// Inherits the preview's rules unchanged; a change in the base class reaches both features.
class CFeature_FeedmapPaperSize : public CFeature_wmPreviewPaperSize {
 public:
  using CFeature_wmPreviewPaperSize::CFeature_wmPreviewPaperSize;
};

class CFeature_PaperSize_PerfectBinding : public CFeature_PaperSize_Common {
 public:
  using CFeature_PaperSize_Common::CFeature_PaperSize_Common;
  HRESULT GetOptionList(OptionList* list, DWORD* count, DWORD flags = 0) override;
  HRESULT GetOptionAttribute(const char* option, const char* attribute, DWORD* type, const BYTE** data,
                             DWORD* size) override;

 private:
  void FillDimensions();

  std::map<std::string, SIZEL> dimensions_;
};

// Overrides the locale hook, so the default becomes A3 or Tabloid.
class CFeature_PaperSize_PerfectBinding_CoverPaperSize : public CFeature_PaperSize_PerfectBinding {
 public:
  using CFeature_PaperSize_PerfectBinding::CFeature_PaperSize_PerfectBinding;
  HRESULT GetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data, DWORD* size) override;
  std::string GetLocaleDefaultPaper() override;
};

class CFeature_PaperSize_PerfectBinding_FinishingSize : public CFeature_PaperSize_PerfectBinding {
 public:
  using CFeature_PaperSize_PerfectBinding::CFeature_PaperSize_PerfectBinding;
  HRESULT GetOptionAttribute(const char* option, const char* attribute, DWORD* type, const BYTE** data,
                             DWORD* size) override;

 private:
  void ReadLimits();

  SIZEL finished_{};
  bool limitsRead_ = false;
  LONG minLength_ = 0, maxLength_ = 0, minWidth_ = 0, maxWidth_ = 0;
};

// Limits are answered as text in tenths of a millimetre, so 3000 means 300 mm.
class CFeature_CustomSize : public CFeature_PlugIn {
 public:
  using CFeature_PlugIn::CFeature_PlugIn;
  HRESULT GetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data, DWORD* size) override;

 private:
  // Chooses between the two sources below by core and by the description's spec version.
  HRESULT ReadLimits();
  HRESULT ReadLimitsFromDescription();
  HRESULT ReadLimitsFromPpd();

  std::string minText_;
  std::string maxText_;
};

}  // namespace Qvpf
