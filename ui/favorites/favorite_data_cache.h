#pragma once
// The favourites as the edit dialog works on them before anything is
// written, and the read interface through which constraint messages look
// into a favourite that is not the current settings.
#include <memory>
#include <string>
#include <vector>

#include "favorite_command.h"
#include "favorite_entry.h"

namespace Qvpf {

class IDataMgr;

class IFavoriteInterfaceForCstMsg {
 public:
  virtual bool GetValue(const std::string& feature, std::u16string* value) = 0;
  virtual void RemoveValue(const std::string& feature) = 0;
  virtual ~IFavoriteInterfaceForCstMsg() = default;
};

// A stored or built-in favourite.
class CFavoriteFromReg : public IFavoriteInterfaceForCstMsg {
 public:
  CFavoriteFromReg(std::u16string name, IDataMgr* dm) : name_(std::move(name)), dm_(dm) {}
  bool GetValue(const std::string& feature, std::u16string* value) override;
  void RemoveValue(const std::string& feature) override;

 private:
  std::u16string name_;
  IDataMgr* dm_;
};

// A favourite read from a file and not stored yet.
class CFavoriteFromFile : public IFavoriteInterfaceForCstMsg {
 public:
  explicit CFavoriteFromFile(FavoriteEntry* entry) : entry_(entry) {}
  bool GetValue(const std::string& feature, std::u16string* value) override;
  void RemoveValue(const std::string& feature) override;

 private:
  FavoriteEntry* entry_;  // not owned
};

class CFavoriteDataCache {
 public:
  explicit CFavoriteDataCache(IDataMgr* dm);
  virtual ~CFavoriteDataCache() = default;

  void GetNames(std::vector<std::u16string>* names) const;
  bool Contains(const std::u16string& name) const;
  int FindIndex(const std::u16string& name) const;
  void AddEntry(std::unique_ptr<FavoriteEntry> entry);
  bool DeleteCurrent();
  bool GetEntryValues(std::map<std::string, std::u16string>* values);
  bool GetValue(const std::string& feature, std::u16string* value, bool* isDefault);
  bool GetValueUtf8(const std::string& feature, std::string* value, bool* isDefault);
  bool GetIntValue(const std::string& feature, int* value);
  bool IsExternalFeature(const std::string& feature);
  std::u16string JoinNonZeroValues(const std::vector<std::string>& features);

  int CurrentIndex() const { return current_; }
  void SetCurrentIndex(int index) { current_ = index; }
  const std::vector<std::unique_ptr<FavoriteEntry>>& Entries() const { return entries_; }
  // The selected entry; null when the index lies outside the list.
  FavoriteEntry* Current() const;
  // The selected entry changes place with its neighbour `step` (-1 or 1)
  // away and stays selected; false at either end.
  bool MoveCurrent(int step);
  CUICmd_Favorite& Command() { return command_; }

 private:
  std::u16string DefaultFavoriteName();

  IDataMgr* dm_;
  std::vector<std::unique_ptr<FavoriteEntry>> entries_;
  int current_ = 0;
  CUICmd_Favorite command_;
};

}  // namespace Qvpf
