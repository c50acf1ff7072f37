/*
 * Ties the layout names of the favourites' controls and dialogs to the functions that make them.
 * Controls are registered with CCtrCreator and dialogs with CDspCreator, mostly through a template
 * that makes the one class given. The tree view has a factory of its own, because it must be
 * handed the edit dialog's working copy as well.
 */
#include "favctrls_registration.h"

#include <mutex>

#include "ctr_creator.h"
#include "dsp_creator.h"
#include "favorite_edit_controls.h"
#include "favorite_edit_dialog.h"
#include "favorite_file_buttons.h"
#include "favorite_group.h"
#include "favorite_save_dialog.h"
#include "favorite_tab_buttons.h"
#include "favorite_tree_view.h"
#include "favps_registration.h"
#include "select_favorite_combo.h"

namespace Qvpf {

// A later call does nothing, and a call from another thread waits until the first has finished.
// Should the first one throw, the flag stays unset and the next call starts again from the top.
void RegisterFavoriteControls() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Two names share one class here; the creator passes the name to the factory, so the controls
    // can still tell which of them they are.
    for (const char* name : {"CMB_T003_SelectFavoriteName", "CMB_T013_SelectFavoriteName"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CComboBox_SelectFavoriteName>);
    // The suffix makes these separate keys: CMB_T013_SelectFavoriteName and its _Marlo form give
    // controls of different classes.
    for (const char* name : {"CMB_T013_SelectFavoriteName_Marlo", "CMB_T016_SelectFavoriteName_Marlo"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CComboBox_SelectFavoriteName_Marlo>);
    CDspCreator::RegisterDialog("CDlgFavoriteSaveSetting", &CDspCreator::MakeTab<CDlgFavoriteSaveSetting>);
    // The strings are lookup keys and must match the layout's spelling exactly, odd spellings
    // included.
    CCtrCreator::RegisterControl("CMB_D058_SaveSettingName",
                                 &CCtrCreator::MakeControl<CEditComboBox_Favoriate_PCLDQZ>);
    CCtrCreator::RegisterControl("EDT_D058_FavoriteCommentSave", &CCtrCreator::MakeControl<CEditBox_CommentSave>);
    CCtrCreator::RegisterControl("BTN_T003_SaveSetting", &CCtrCreator::MakeControl<CButton_OpenSaveSetting>);
    CCtrCreator::RegisterControl("BTN_T003_EditSetting", &CCtrCreator::MakeControl<CButton_OpenEditSetting>);
    CCtrCreator::RegisterControl("BTN_T003_LoadSetting", &CCtrCreator::MakeControl<CButton_OpenLoadSetting>);
    // Called inside the same call_once, so this route too runs it just once.
    RegisterFavoritePsClasses();
    // The favourites group's picture and title.
    CCtrCreator::RegisterControl("BMP_T003_Favorites", &CCtrCreator::MakeControl<CBitmapCtrl_Favorites>);
    CCtrCreator::RegisterControl("TXT_T003_Favorites", &CCtrCreator::MakeControl<CStaticText_Favorites>);
    // The edit dialog and its controls.
    CDspCreator::RegisterDialog("CDlgEditSetting", &CDspCreator::MakeTab<CDlgEditSetting>);
    CCtrCreator::RegisterControl("LST_D048_FavoriteList", &CCtrCreator::MakeControl<CListBox_FavoriteList>);
    CCtrCreator::RegisterControl("EDT_D048_FavoriteNameEdit", &CCtrCreator::MakeControl<CEditBox_SettingName>);
    CCtrCreator::RegisterControl("EDT_D048_FavoriteCommentEdit", &CCtrCreator::MakeControl<CEditBox_CommentEdit>);
    CCtrCreator::RegisterControl("BTN_D048_FavoriteUp", &CCtrCreator::MakeControl<CButton_FavoriteUp>);
    CCtrCreator::RegisterControl("BTN_D048_FavoriteDown", &CCtrCreator::MakeControl<CButton_FavoriteDown>);
    CCtrCreator::RegisterControl("BTN_D048_FavoriteDelete", &CCtrCreator::MakeControl<CButton_FavoriteDelete>);
    CCtrCreator::RegisterControl("BTN_D048_FavoriteFileSave",
                                 &CCtrCreator::MakeControl<CButton_OpenFavoriteFileSave>);
    CCtrCreator::RegisterControl("BTN_D048_FavoriteFileRead", &CCtrCreator::MakeControl<CButton_FavoriteFileRead>);
    CCtrCreator::RegisterControl("TV_D048_FavoriteTreeView",
                                 [](CSystemUIInfo* context, IDataMgr* data, HWND dialog, const std::string& name,
                                    const std::string& page) -> std::unique_ptr<CCtrlBase> {
                                   // Kept as the derived type until SetCache has been called; the
                                   // return then turns it into the base pointer.
                                   auto tree = std::make_unique<CTreeView_Favorite>(context, data, dialog, name, page);
                                   // The working copy is found by the dialog's window and set
                                   // before the creator gets the control, so the tree never
                                   // reaches its caller without this step.
                                   tree->SetCache(EditDialogCache(dialog));
                                   return tree;
                                 });
  });
}

}  // namespace Qvpf
