#pragma once
// The favourites store of one printer for the current user: named sets of
// stored settings in HKCU\<driver key>\<printer identity>\Favorite, one
// subkey per favourite (its name as hex), kept in the user's order, beside
// the built-in favourites that the description declares.
#include <string>
#include <vector>

#include "default_command.h"
#include "velwin/win_types.h"

namespace Qvpf {

class IDataMgr;
class IFavoriteInterfaceForCstMsg;
class CFinalSolutionsInfo;

// Built on the Defaults commands' base for its feature tests: a favourite
// keeps what a reset may touch and lasts beyond the sheet, in the
// document sheet.
class CUICmd_Favorite : public CUICmd_DefaultBase {
 public:
  explicit CUICmd_Favorite(IDataMgr* dm);
  ~CUICmd_Favorite() override = default;

  // Never run as a whole.
  int Execute() override { return 0; }
  // "Booklet" is kept although it lives for the sheet only.
  bool IsLasting(const std::string& feature) override;

  // False when the store could not be made (the printer has no identity).
  bool IsOpen() const { return !path_.empty(); }

  virtual bool FindStoredName(const std::u16string& name);
  // The names by their "Order"; slots of missing orders stay empty.
  virtual bool ReadOrderedNames(std::vector<std::u16string>* names);
  virtual DWORD GetStoredCount();
  virtual bool ContainsName(const std::u16string& name);
  virtual void GetDefaultNames(std::vector<std::u16string>* names);
  virtual std::u16string GetPreviousName();
  // The display name of the built-in favourite the description makes the
  // default; empty when it names none.
  std::u16string GetDefaultFavoriteName();
  virtual bool IsCompleteEntry(const std::u16string& name);
  virtual void GetSelectableNames(std::vector<std::u16string>* names);
  virtual bool ReorderEntries(const std::vector<std::u16string>& names);
  virtual bool AddEntry(const std::u16string& name);
  virtual bool DeleteEntry(const std::u16string& name);
  virtual bool RenameEntry(const std::u16string& from, const std::u16string& to);
  virtual bool ClearEntryValues(const std::u16string& name);
  virtual bool SaveValue(const std::u16string& name, const std::string& feature, const std::u16string& value);
  // A paper size together with its form: "SelectedFormName" gets the same
  // text, "SelectedFormType" the current form type.
  virtual bool SavePaperSizeValue(const std::u16string& name, const std::string& feature,
                                  const std::u16string& value);
  // True when the value comes from the favourite; false with the default
  // (and isDefault set) otherwise.
  virtual bool ReadValue(const std::u16string& name, const std::string& feature, std::u16string* value,
                         bool* isDefault);
  virtual bool SetComment(const std::u16string& name, const std::u16string& comment);
  virtual bool GetComment(const std::u16string& name, std::u16string* comment);
  virtual bool GetDefaultOptionKeyword(const std::u16string& displayName, std::string* keyword);
  virtual const std::vector<std::string>& GetFeatureList();
  // While the header and footer are the user's own (data manager value
  // "IsEnableChangeHF" "True"), their 17 features leave the list; true.
  virtual bool RemoveHeaderFooterFeatures(std::vector<std::string>* features);
  // While they are the user's own, what applying the favourite `source`
  // would change of the current header and footer: the collector gets the
  // values that keep the current ones, `changed` the features concerned
  // (to be dropped from the favourite), `any` whether there is something to
  // tell. Without it nothing happens.
  virtual void CollectHeaderFooterChanges(IFavoriteInterfaceForCstMsg* source, CFinalSolutionsInfo* collector,
                                          std::vector<std::string>* changed, bool* any);
  virtual bool GetStoredFeatures(const std::u16string& name, std::vector<std::string>* features);
  virtual bool IsDefaultValue(const std::string& feature, const std::u16string& value);
  virtual std::u16string GetDefaultValue(const std::string& feature);

  // A stored paper size whose option no longer carries the favourite's form
  // is replaced by the option that does (and stored so); a paper whose form
  // is gone leaves the value empty. True when the value is confirmed or found.
  bool ValidateFormEntries(const std::u16string& name, const std::string& feature, std::u16string* value);
  // Keeps the settings of an apply as the "Previous" favourite (not for
  // PostScript or a protected browser process). False when a write failed.
  static bool SavePreviousOnApply(IDataMgr* dm);

  // The current value of a feature as a favourite stores it: the option
  // keyword or text, or the bytes of a binary setting in hex.
  std::u16string CurrentValue(const std::string& feature);
  // Sets a stored value as the current one (the inverse of CurrentValue).
  bool ApplyValue(const std::string& feature, const std::u16string& value);
  bool IsEncrypted(const std::string& feature);

  const std::u16string& Path() const { return path_; }

 private:
  bool InitializeStore();
  bool UpgradeStore();
  void BuildFeatureList(std::vector<std::string>* list);
  std::u16string SubKey(const std::u16string& name) const;
  bool WriteOrder(const std::u16string& name, DWORD order);
  bool IsPrevious(const std::u16string& name);
  bool BuiltInAttribute(const std::u16string& name, const std::string& feature, std::u16string* value);
  std::string FirstAttribute(const std::string& feature, const std::string& keyword);
  bool FormMatches(const std::string& feature, const std::string& option, const std::u16string& stored);

  IDataMgr* dm_;
  std::u16string path_;
  std::vector<std::string> features_;
};

}  // namespace Qvpf
