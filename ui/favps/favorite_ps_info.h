#pragma once
// What the PostScript core's save and load dialogs share with their
// controls: the printer's favourites as the registry lists them, and the
// name rules of the dialog.
#include <string>

#include "storage/userreg/favorite_reg_info.h"

namespace Qvpf {

class IDataMgr;

class CFavoriteUIInfo {
 public:
  CFavoriteUIInfo(IDataMgr* data, int comboId);
  virtual ~CFavoriteUIInfo() = default;

  virtual int GetComboId() const { return comboId_; }
  // The name's limits ("*MaxLength:" and "*MinLength:" of "SettingName").
  virtual int GetMaxLength() const { return maxLength_; }
  virtual int GetMinLength() const { return minLength_; }
  // The options of "SettingNameSelect" but the first, which stands for no
  // favourite.
  virtual int GetMaxCount() const { return maxCount_; }
  // Whether the name list must be filled again.
  virtual bool NeedsRefill() const { return refill_; }
  virtual void SetRefill(bool refill) { refill_ = refill; }

 private:
  int comboId_;
  int maxLength_ = 0;
  int minLength_ = 0;
  int maxCount_ = 0;
  bool refill_ = true;
};

// The control context of the two dialogs; the dialog owns it.
class CDspFavoriteInfo {
 public:
  CDspFavoriteInfo(IDataMgr* data, int comboId, HANDLE printer) : regInfo_(printer), uiInfo_(data, comboId) {}

  CFavoriteRegInfo* RegInfo() { return &regInfo_; }
  CFavoriteUIInfo* UIInfo() { return &uiInfo_; }

 private:
  CFavoriteRegInfo regInfo_;
  CFavoriteUIInfo uiInfo_;
};

// The feature that names the favourite saved or loaded.
inline constexpr char kSettingNameFeature[] = "SettingName";

// The text of the name list's row that stands for no favourite.
std::u16string FavoritePlaceholder(IDataMgr* data);
// "SettingName", or an empty text.
std::u16string CurrentSettingName(IDataMgr* data);
// The model's string libraries, for the messages.
std::u16string FavoriteStringModules(IDataMgr* data);

}  // namespace Qvpf
