#pragma once
// Plug-in features with one rule more than their description gives: a
// default from the user's locale, a registry value, the pre-configuration
// file or a computation; an option kept in step with another feature; or a
// binary value. The feature factory makes them by keyword; everyone else
// sees plain features through the manager.
#include <memory>
#include <string>

#include "model/feature/feature.h"
#include "velwin/devmode.h"

namespace Qvpf {

class CResourceHandler;

// The outside accounting tool's COM class can be created (it is released at
// once).
bool IsHelperComServerInstalled();

// Under a PostScript core "InputBin" and the PPD's "InputSlot" name the same
// tray; each read brings the two back in step.
class CFeature_InputBin : public CFeature_PlugIn {
 public:
  using CFeature_PlugIn::CFeature_PlugIn;
  HRESULT ReadCurrentOption(const char** option) override;
  HRESULT ReadDevmodeOption(const DEVMODEW* devmode, DWORD size, const char** option) override;
  HRESULT WriteOptions(DEVMODEW* devmode, DWORD size, BOOL resolveConflicts, const FeatureOptionPair* pairs,
                       DWORD count, DWORD* written, DWORD* result) override;
  HRESULT WriteCurrentOption(const char* option, DWORD* result) override;

 private:
  void SyncInputSlot(const char* option);
  void SyncInputSlotInDevmode(DEVMODEW* devmode, DWORD size, const char* option);
  // The plug-in option that stands for the PPD option, skipping the options
  // the HCF macro excludes; null when none does.
  const char* FindInStepOption(const std::string& slot);
};

// Paper source 15 of the public DEVMODE is the option "FormSource".
class CFeature_DefaultSource : public CFeature_PlugIn {
 public:
  using CFeature_PlugIn::CFeature_PlugIn;
  HRESULT ReadCurrentOption(const char** option) override;
  HRESULT ReadDevmodeOption(const DEVMODEW* devmode, DWORD size, const char** option) override;

 private:
  char formSource_[16] = "FormSource";
};

// "Standard" unless the QV feature set has the accounting tool installed.
class CFeature_AccountingSystem : public CFeature_PlugIn {
 public:
  using CFeature_PlugIn::CFeature_PlugIn;
  HRESULT GetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data, DWORD* size) override;

 private:
  std::string standard_ = "Standard";
};

// The default is the model's folder under the common documents.
class CFeature_FormFolder : public CFeature_PlugIn {
 public:
  using CFeature_PlugIn::CFeature_PlugIn;
  HRESULT GetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data, DWORD* size) override;

 private:
  std::string folder_;
};

// The watermark font: stored as the hexadecimal text of a LOGFONTW; a text
// of zeros or an empty one means the default font of the model's strings.
class CFeature_LogFont : public CFeature_PlugIn {
 public:
  CFeature_LogFont(IDeviceModelMgr* manager, CDeviceModelContainer* container, const char* keyword,
                   const DxdNodeRef& node, BYTE needOptionUpdate);
  ~CFeature_LogFont() override;
  HRESULT GetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data, DWORD* size) override;
  HRESULT ReadBinaryValue(BYTE* buffer, DWORD* size) override;
  HRESULT ReadCurrentOption(const char** option) override;
  HRESULT ReadDevmodeOption(const DEVMODEW* devmode, DWORD size, const char** option) override;
  HRESULT WriteOptions(DEVMODEW* devmode, DWORD size, BOOL resolveConflicts, const FeatureOptionPair* pairs,
                       DWORD count, DWORD* written, DWORD* result) override;
  HRESULT WriteBinaryValue(const BYTE* data, DWORD size) override;
  HRESULT WriteCurrentOption(const char* option, DWORD* result) override;

  // An empty text or one made only of "0" sets no font.
  static bool MeansNoFont(const char* text);

 private:
  void BuildDefaultLogFont();
  const char* DefaultText();

  BYTE defaultBuilt_ = 0;
  DWORD logFontSize_ = sizeof(LOGFONTW);
  std::unique_ptr<BYTE[]> logFont_;
  std::unique_ptr<char[]> defaultText_;
  std::unique_ptr<CResourceHandler> resources_;
};

// The special-pages block: its default is a zero block of the size the
// description's "*DataType:" gives.
class CFeature_SpecialPageSummary : public CFeature_PlugIn {
 public:
  CFeature_SpecialPageSummary(IDeviceModelMgr* manager, CDeviceModelContainer* container, const char* keyword,
                              const DxdNodeRef& node, BYTE needOptionUpdate);
  ~CFeature_SpecialPageSummary() override;
  HRESULT GetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data, DWORD* size) override;

  DWORD BlockSize() const { return blockSize_; }

 private:
  DWORD blockSize_ = 8283;
  std::unique_ptr<BYTE[]> block_;
};

// "Show" or "NotShow", kept per user and printer under the shell's
// DontShowMeThisDialogAgain key.
class CFeature_WarningDisplaying : public CFeature_PlugIn {
 public:
  using CFeature_PlugIn::CFeature_PlugIn;
  HRESULT ReadCurrentOption(const char** option) override;
  HRESULT ReadDevmodeOption(const DEVMODEW* devmode, DWORD size, const char** option) override;
  HRESULT WriteOptions(DEVMODEW* devmode, DWORD size, BOOL resolveConflicts, const FeatureOptionPair* pairs,
                       DWORD count, DWORD* written, DWORD* result) override;
  HRESULT WriteCurrentOption(const char* option, DWORD* result) override;
};

// Not stored: the finishing features decide it.
class CFeature_FunctionSettings : public CFeature_PlugIn {
 public:
  using CFeature_PlugIn::CFeature_PlugIn;
  HRESULT ReadCurrentOption(const char** option) override;
};

// Under PCL the default comes from the pre-configuration file.
class CFeature_TrueTypeFont : public CFeature_PlugIn {
 public:
  using CFeature_PlugIn::CFeature_PlugIn;
  HRESULT GetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data, DWORD* size) override;
  virtual const char* GetLocaleDefaultOption();

 private:
  std::string default_;
};

// Without the application's zoom the value is the zoom that fits the
// document paper onto the output paper.
class CFeature_SpecifyZoomValue : public CFeature_PlugIn {
 public:
  using CFeature_PlugIn::CFeature_PlugIn;
  HRESULT ReadCurrentOption(const char** option) override;
  HRESULT ReadDevmodeOption(const DEVMODEW* devmode, DWORD size, const char** option) override;

 private:
  HRESULT ComputeZoom(const char** option);
  char zoom_[16] = {};
};

// "Off" unless the pre-configuration file shows the feature.
class CFeature_IndependentScaling : public CFeature_PlugIn {
 public:
  using CFeature_PlugIn::CFeature_PlugIn;
  HRESULT ReadCurrentOption(const char** option) override;
  HRESULT ReadDevmodeOption(const DEVMODEW* devmode, DWORD size, const char** option) override;
};

// Preview in colour unless the job prints in black and white.
class CFeature_PreviewInColor : public CFeature_PlugIn {
 public:
  using CFeature_PlugIn::CFeature_PlugIn;
  HRESULT GetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data, DWORD* size) override;
};

// Millimetres or inches by the user's measurement system.
class CFeature_Units : public CFeature_PlugIn {
 public:
  using CFeature_PlugIn::CFeature_PlugIn;
  HRESULT GetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data, DWORD* size) override;

 private:
  std::string default_;
};

// Defaults from the pre-configuration file, else the user's country.
class CFeature_RegionalPaperSetting : public CFeature_PlugIn {
 public:
  using CFeature_PlugIn::CFeature_PlugIn;
  HRESULT GetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data, DWORD* size) override;

 private:
  std::string default_;
};

class CFeature_SwitchPaperSize : public CFeature_PlugIn {
 public:
  using CFeature_PlugIn::CFeature_PlugIn;
  HRESULT GetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data, DWORD* size) override;

 private:
  std::string default_;
};

// Always an option while the description names a default.
class CFeature_PDLKind : public CFeature_PlugIn {
 public:
  using CFeature_PlugIn::CFeature_PlugIn;
  HRESULT GetCurrentOption(const char** option) override;
};

// The edge of the binding margin follows the orientation even where a
// customized driver fixes it (the lock rules let that change through), so
// its option is read and written as stored, without the fixed option.
class CFeature_MarginShiftPosition : public CFeature_PlugIn {
 public:
  using CFeature_PlugIn::CFeature_PlugIn;
  HRESULT GetCurrentOption(const char** option) override;
  HRESULT SetCurrentOption(const char* option, DWORD* result) override;
};

}  // namespace Qvpf
