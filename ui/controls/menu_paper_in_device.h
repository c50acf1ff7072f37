#pragma once
// The menu entry of the papers the printer reports loaded in its trays:
// one item per distinct paper, the current one checked, those of
// disabled options greyed; a pick sets size, type and colour to that
// paper.
#include <string>
#include <vector>

#include "menu_entry.h"

namespace Qvpf {

struct TrayPaper {
  std::string size, color, type;
  std::u16string text;
  // A custom size, in thousandths of a millimetre.
  long width = 0, length = 0;
};

class CMenuItems_PaperInDevice : public CMenuItems {
 public:
  using CMenuItems::CMenuItems;

  void Build() override;
  bool OnMenuCommand(WORD id) override;
  void BuildText() override;

  virtual void InitFeatureNames();
  virtual void CollectTrayPapers();
  virtual void GetOptionsInState(const std::string& feature, std::vector<std::string>* list, int state);
  virtual bool IsPaperExcluded(const TrayPaper& paper, const std::vector<std::string>& sizes,
                               const std::vector<std::string>& types, const std::vector<std::string>& colors);
  virtual bool Contains(const std::string& keyword, const std::vector<std::string>& list);
  virtual bool IsCurrentPaper(const TrayPaper& paper);
  virtual bool ApplyPaper(const TrayPaper& paper);
  virtual bool ChangeFeatureOption(const std::string& feature, const std::string& option);
  virtual bool GetTrayPaper(DWORD tray, TrayPaper* paper);
  virtual bool GetSizeText(const TrayPaper& paper, std::u16string* text);
  virtual bool GetTypeText(const std::string& type, std::u16string* text);
  virtual bool GetColorText(const std::string& color, std::u16string* text);
  virtual bool IsDefinedPaper(const TrayPaper& paper);
  // The items that take a custom-size paper's width and length.
  virtual void GetCustomSizeFeatures(std::string* width, std::string* length);

  const std::vector<TrayPaper>& Papers() const { return papers_; }

 protected:
  std::string sizeFeature_, colorFeature_, typeFeature_;
  std::vector<TrayPaper> papers_;
  std::u16string shared_;
};

}  // namespace Qvpf
