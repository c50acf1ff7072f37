#pragma once
// The tree of the favourite edit dialog: every tab of the document sheet
// with the settings the selected favourite gives, built again whenever
// another favourite is selected. To build it the favourite's values are
// borrowed into the settings and put back afterwards.
#include <string>

#include "favorite_node.h"

namespace Qvpf {

class CTreeView_Favorite : public CTreeView {
 public:
  CTreeView_Favorite(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CTreeView(context, data, dialog, std::move(name)) {}
  // The edit dialog's working copy; without one the tree is not made.
  void SetCache(CFavoriteDataCache* cache) { cache_ = cache; }

  bool Initialize(CToolTip* tooltip) override;
  bool IsFeatureAvailable() override { return cache_ != nullptr; }
  LRESULT OnActivate(CMsgInfo* record) override;
  // Rebuilds the tree for the favourite now selected; the settings are the
  // same afterwards, whatever happened in between.
  LRESULT Refresh(CMsgInfo* record) override;
  // 1 when the selected favourite is not the one shown.
  unsigned GetChangeFlags() override;
  std::u16string BuildTitleText() override;
  // One branch per tab of the document sheet.
  void AddChildren() override;

 private:
  // The favourite's values into the settings, for the nodes to read.
  void BorrowFavoriteValues();

  CFavoriteDataCache* cache_ = nullptr;
  std::u16string shown_;
};

}  // namespace Qvpf
