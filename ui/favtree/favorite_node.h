#pragma once
// The nodes of the favourite tree: the document sheet's layout (tabs, the
// dialogs and menus they open, groups, settings) as the favourite selected
// in the edit dialog would set it. A branch opens where it holds a setting
// the favourite gives.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "favorite_data_cache.h"
#include "tree_view.h"

namespace Qvpf {

// What the node factory is given for one layout item.
struct FavoriteNodeRecord {
  int layoutType = 0;
  std::string item;     // the layout item, may be empty
  std::string feature;  // bound to the item, may be empty
  std::string host;     // the layout the item stands for (a tab, or the dialog or menu it opens)
};

class CNodeItem_Favorite : public CNodeItem {
 public:
  CNodeItem_Favorite(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, HWND tree,
                     CFavoriteDataCache* cache);

  // Inserts itself and its children; expanded and marked when a child is.
  HTREEITEM InsertIntoTree(HTREEITEM parent) override;
  // The nodes of the collected child records that accept.
  void AddChildren() override;
  // The string the item names under "FavoriteName", else under "Name".
  std::u16string GetText() override;
  virtual bool IsMarked() { return marked_; }
  virtual void SetMarked(bool marked) { marked_ = marked; }
  // The records of the item's children: no pictures, no settings a
  // favourite does not keep, each feature and layout once.
  virtual void CollectChildRecords(std::vector<FavoriteNodeRecord>* records);

 protected:
  // The caption of a value: the "FavoriteName" string, else the feature's
  // display name; empty when neither exists.
  std::u16string Caption(bool displayNameOnly = false);
  std::u16string Decorated(const std::u16string& text);
  std::string Feature();
  // The mark and the caption with " : ", ahead of the value.
  std::u16string Head(const std::u16string& caption, bool fromFavorite);

  CFavoriteDataCache* cache_;  // the edit dialog's
  bool marked_ = false;

 private:
  std::u16string ItemString(const char* attribute);
};

// Chooses the node class of a layout item.
class CFavNodeCreator {
 public:
  CFavNodeCreator(CSystemUIInfo* context, IDataMgr* data, CFavoriteDataCache* cache)
      : context_(context), data_(data), cache_(cache) {}
  virtual ~CFavNodeCreator() = default;
  // Null when the item shows nothing in the tree; `extra` is the component
  // of a colour's or font's child.
  virtual std::unique_ptr<CNodeItem_Favorite> CreateNode(HWND dialog, const FavoriteNodeRecord& record, HWND tree,
                                                         const int* extra);
  virtual std::unique_ptr<CNodeItem_Favorite> CreateNodeByFeature(HWND dialog, const FavoriteNodeRecord& record,
                                                                  HWND tree, const int* extra);
  virtual std::unique_ptr<CNodeItem_Favorite> CreateNodeByInputType(HWND dialog, const FavoriteNodeRecord& record,
                                                                    HWND tree);

 private:
  template <class Node>
  std::unique_ptr<CNodeItem_Favorite> Make(HWND dialog, const std::string& item, HWND tree) {
    return std::make_unique<Node>(context_, data_, dialog, item, tree, cache_);
  }

  CSystemUIInfo* context_;
  IDataMgr* data_;
  CFavoriteDataCache* cache_;
};

// Whether text is one of the names.
bool IsNameOneOf(const std::string& text, std::initializer_list<const char*> names);
// The first value of a description keyword of the feature; empty without.
std::string FirstFeatureAttribute(IDataMgr* data, const std::string& feature, const char* keyword);
// The string a layout item names under the attribute ("Name",
// "FavoriteName"); empty without one.
std::u16string LayoutItemString(IDataMgr* data, const std::string& item, const char* attribute);
// A feature a favourite keeps.
bool IsFavoriteNodeFeature(IDataMgr* data, const std::string& feature);

}  // namespace Qvpf
