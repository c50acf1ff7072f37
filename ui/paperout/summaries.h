#pragma once
// The paper and finishing summaries of the paper/output tab: read-only
// fields that sum up the job's paper and finishing in words, one line a
// setting, with each tray's loaded paper when the printer reports it; the
// focus opens the menu of the button beside them.
#include <memory>
#include <string>

#include "edit_box_summary.h"

namespace Qvpf {

// Description strings of the summaries' labels.
enum : UINT {
  kTextMixedSizeLabel = 3038,
  kTextInputTrayLabel = 3039,
  kTextFrontCoverLabel = 3040,
  kTextBackCoverLabel = 3041,
  kTextSeparatorsLabel = 3042,
  kTextTransparencyLabel = 3043,
  kTextTransparencyAuto = 3044,
};

class CEditBox_PaperSummary : public CEditBox_Summary {
 public:
  CEditBox_PaperSummary(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                        const std::string& page);
  ~CEditBox_PaperSummary() override;

  LRESULT Refresh(CMsgInfo* record) override;
  // "MN_SelectPaper" on the tab while its paper button is enabled; the
  // dialogs' summaries open nothing.
  std::string GetSummaryMenuName() override;

  // Each answers whether it made a line (out cleared first).
  virtual bool BuildFeatureLine(const std::string& feature, std::u16string* out);
  virtual bool BuildMixedSizeLine(std::u16string* out);
  virtual bool BuildInputBinLine(std::u16string* out);
  virtual bool BuildCoverLine(const std::string& onOff, const std::string& tray, UINT label, std::u16string* out);
  virtual bool BuildTransparencyLine(std::u16string* out);
  // A tab stock's place in its sequence, in brackets.
  virtual void AppendTabNumber(const std::string& option, std::u16string* text);
  // What the tray reports loaded, empty without device communication.
  virtual std::u16string GetTrayInfoText(const std::string& tray);

  virtual bool GetTrayPaperSizeText(const std::string& feature, std::u16string* out);
  virtual bool GetTrayPaperTypeText(const std::string& feature, std::u16string* out);
  virtual bool GetTrayPaperColorText(const std::string& feature, std::u16string* out);
  virtual void StripBracketedText(std::u16string* name, UINT id);

 private:
  // A bypass tray's name with its paper type: the type read from the
  // feature given for PostScript, else from "BypassPaperType".
  std::u16string BypassText(const std::string& tray, const char* postScriptType);

  std::unique_ptr<CDspInfo> bins_;
  std::u16string shared_;
};

class CEditBox_FinishingSummary : public CEditBox_Summary {
 public:
  CEditBox_FinishingSummary(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                            const std::string&)
      : CEditBox_Summary(context, data, dialog, std::move(name)) {}

  LRESULT Refresh(CMsgInfo* record) override;
  std::string GetSummaryMenuName() override;

  virtual bool BuildStapleLine(std::u16string* out);
  virtual bool BuildPunchLine(std::u16string* out);
  virtual bool BuildFoldLine(std::u16string* out);
  virtual bool BuildZFoldLine(std::u16string* out);
  virtual bool BuildCollateLine(std::u16string* out);

 private:
  // The staple or punch line: the option's name and, without mixed sizes,
  // the position of the feature given on the next lines.
  bool BuildPositionLine(const char* feature, const char* none, const char* position, std::u16string* out);
};

}  // namespace Qvpf
