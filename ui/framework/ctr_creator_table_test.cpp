// The named-control table and the named menu entries, row by row: the
// class each known name makes whatever its layout type, the arguments the
// generic classes get, the settings that decide the conditional rows, and,
// for a row whose class is not built yet, the control of the item's layout
// type meanwhile.
#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

#include "accounting_combos.h"
#include "accounting_dialog.h"
#include "accounting_registration.h"
#include "app_zoom.h"
#include "basic_tab_controls.h"
#include "basic_tab_display.h"
#include "bitmap_nup_booklet.h"
#include "booklet_controls.h"
#include "booklet_dialog.h"
#include "button.h"
#include "combo_box_tray.h"
#include "ctr_creator.h"
#include "edit_box_text.h"
#include "feature_buttons.h"
#include "sp_buttons.h"
#include "sp_list_view.h"
#include "sp_option_combos.h"
#include "sp_page_box.h"
#include "sp_paper_combo.h"
#include "sp_option_bitmap.h"
#include "sp_paper_defaults.h"
#include "sp_paper_summary.h"
#include "sp_registration.h"
#include "separator_box.h"
#include "separator_dialogs.h"
#include "feature_registration.h"
#include "folding_dialog.h"
#include "finishing_bitmap.h"
#include "framework_test_util.h"
#include "iconic_list_box.h"
#include "icon_ctrl.h"
#include "job_owner_boxes.h"
#include "layout_tab_controls.h"
#include "margins_boxes.h"
#include "margins_entries.h"
#include "menu_entry.h"
#include "menu_paper_in_device.h"
#include "paper_size_combo.h"
#include "poster_booklet_dialog.h"
#include "poster_controls.h"
#include "radio_buttons.h"
#include "secure_print_boxes.h"
#include "user_details.h"
#include "spin_edit_box.h"
#include "static_text.h"
#include "static_text_info.h"
#include "tab_registration.h"
#include "trimmer_dialog.h"
#include "unit_controls.h"
#include "zoom_info.h"

namespace Qvpf::named_table_test {
namespace {

// The host every item of the test is made on.
constexpr char kHost[] = "TAB_T099_Table";

using Is = std::function<bool(CCtrlBase* made, IDataMgr* data)>;
// An empty std::function, which tests false. Rows copy it, and the table test takes a row whose
// predicate is empty as one that must yield no named control, so it must not be called: calling an
// empty std::function throws std::bad_function_call.
const Is kPending;

// Compares the dynamic type, so an object of a class derived from T fails where a dynamic_cast
// would let it pass. That matters because a maker could return a more special or more general
// class of the same family. The null test has to come first: typeid on a dereferenced null pointer
// to a polymorphic class throws std::bad_typeid instead of giving false.
template <class T>
bool IsExactly(CCtrlBase* made) {
  return made && typeid(*made) == typeid(T);
}
// For rows where the class is all there is to check. It wraps IsExactly in the common predicate
// signature and ignores the data manager, which Decimal needs in order to switch units.
template <class T>
Is Exactly() {
  return [](CCtrlBase* made, IDataMgr*) { return IsExactly<T>(made); };
}
// Checks the title string id besides the class, because a maker can pick the right class and still
// pass it a wrong argument. The rows expect 3 for CRadioButtons_Units and 0 for CStaticText_Units
// and CStaticText_Info, so a unit radio group made with 0 would fail here although its class is
// right.
template <class T>
Is Titled(UINT titleStringId) {
  return [titleStringId](CCtrlBase* made, IDataMgr*) {
    return IsExactly<T>(made) && made->GetTitleStringId() == titleStringId;
  };
}
// Checks where a click-icon control puts its icon. T has to be CClickIconCtrl or a class derived
// from it, or the cast below does not compile or does not hold. The rows use both:
// CClickIconCtrl_Booklet at (8, 8), and the plain default class at (9, 9) for the COLORMODE items.
template <class T = CClickIconCtrl>
Is IconAt(int x, int y) {
  return [x, y](CCtrlBase* made, IDataMgr*) {
    // Leaves before the cast for null or for another class, so the static_cast below acts on an
    // object already known to be a T.
    if (!IsExactly<T>(made)) return false;
    const POINT at = static_cast<CClickIconCtrl*>(made)->GetIconPosition();
    return at.x == x && at.y == y;
  };
}
// Digits and scale in millimetres; a field that follows the unit shows one
// digit more in inches.
Is Decimal(int digits, int scale, bool unitsConvert) {
  // Drives the box through both units and reads its digits after each switch. Decimal(1, 10, true)
  // wants 1 digit in millimetres, 2 in inches and scale 10; Decimal(2, 100, false) wants 2 digits
  // in both units and scale 100. The predicate changes the shared data manager, so it has to leave
  // the unit as later rows expect it.
  return [=](CCtrlBase* made, IDataMgr* data) {
    if (!IsExactly<CSpinEditBox_Decimal>(made)) return false;
    auto* box = static_cast<CSpinEditBox_Decimal*>(made);
    // The && keeps the order: the option is set first and the digits are read only if that gave
    // S_OK. A unit that cannot be set therefore counts as a failed check, rather than a reading
    // taken under the old unit.
    const bool millimetres = data->SetOption("Units", "Millimeter") == S_OK && box->GetShownDigits() == digits;
    const bool inches =
        data->SetOption("Units", "Inches") == S_OK && box->GetShownDigits() == (unitsConvert ? digits + 1 : digits);
    // Goes back to millimetres before the result is worked out, whether or not the two checks
    // held, because later rows share this data manager. It also means that the scale in the return
    // line is read with millimetres set.
    data->SetOption("Units", "Millimeter");
    return millimetres && inches && box->GetScale() == scale;
  };
}
// Tells apart the two ways the tray combo is made, which share one class: AutoInformation is
// expected true for the T016, D008 and D066 trays and false for the OHP paper trays of D009 and
// D060. A check of the class alone would miss a maker with the flag swapped.
Is Trays(bool autoInformation) {
  return [=](CCtrlBase* made, IDataMgr*) {
    return IsExactly<CComboBox_InputBinAndPaperInfo>(made) &&
           static_cast<CComboBox_InputBinAndPaperInfo*>(made)->AutoInformation() == autoInformation;
  };
}
// Summary buttons open the menu of their page (kHost: the host's).
template <class T>
Is Opens(const char* page) {
  // The lambda keeps the bare pointer, not a copy of the text, so page has to outlive the table of
  // expectations. String literals and kHost do; the c_str() of a temporary string would not.
  return [page](CCtrlBase* made, IDataMgr*) {
    // The test makes all controls with kHost as their page. A row that expects
    // "TAB_T003_PaperOutput" thus shows that the maker uses a fixed page, while
    // BTN_D036_InsertSelectPaper expects kHost and so has to take over the page it was given.
    return IsExactly<T>(made) && static_cast<T*>(made)->GetPageLayoutName() == page;
  };
}

// The settings under which a row of a name with rows by settings decides.
enum When { kAlways, kSelvor, kOtherPlatform, kSecondMixPattern, kDqzLanguage, kFirstMixPattern, kControlContext };

// The expected twin of one NamedRow. The names are compared as a whole vector, so their order
// inside a row counts as well as their spelling. The views point at string literals and own
// nothing. The when field says which state must be set up before the row can be the one that
// decides, and also whether the row should carry a condition at all.
struct Expected {
  std::vector<std::string_view> names;
  std::string_view className;
  Is made;  // null: pending
  When when = kAlways;
};

// Built on the first call and then shared. The order is part of the expectation, as the test pairs
// entry i with row i of NamedControlRows; a row added to the factory's table has to be added here
// at the same place. Where a name has several rows, the conditional ones come before the plain
// one: lookup stops at the first row that applies, so a plain row placed first would hide the
// others.
const std::vector<Expected>& ExpectedControls() {
  static const std::vector<Expected> rows = {
      // T001
      {{"TXT_T001_BiDiSetupInfo", "TXT_T001_InstallableOptionsInfo", "TXT_T001_AccountingInfo"},
       "CStaticText_Info",
       Titled<CStaticText_Info>(0)},
      // T003
      {{"EDT_T003_PaperSummary"}, "CEditBox_PaperSummary", kPending},
      {{"EDT_T003_FinishingSummary"}, "CEditBox_FinishingSummary", kPending},
      {{"BTN_T003_InvokeEWS"}, "CButton_PrinterStatus", kPending},
      {{"BTN_T003_LoadSetting"}, "CButton_OpenLoadSetting", kPending},
      {{"BTN_T003_SelectPaper"}, "CButton_SelectPaper", Opens<CButton_SelectPaper>("TAB_T003_PaperOutput")},
      {{"BMP_T003_Corporation"}, "CActionBitmap_Corporation", kPending},
      {{"BMP_T003_BidiLink"}, "CActionBitmap_BidiLink", kPending},
      {{"CMB_T003_OutputMethod"}, "CComboBox_OutputMethod", kPending},
      {{"CMB_T003_OutputColor"}, "CComboBox_OutputColor", kPending},
      {{"BMP_T003_OutputColor"}, "CBitmapCtrl_OutputColor", kPending},
      {{"BMP_T003_Favorites"}, "CBitmapCtrl_Favorites", kPending},
      {{"TXT_T003_Favorites"}, "CStaticText_Favorites", kPending},
      {{"CMB_T003_SelectFavoriteName"}, "CComboBox_SelectFavoriteName", kPending},
      {{"BTN_T003_SaveSetting"}, "CButton_OpenSaveSetting", kPending},
      {{"BTN_T003_EditSetting"}, "CButton_OpenEditSetting", kPending},
      {{"BMP_T003_SelectFinishingA"}, "CBitmapCtrl_FinisherSummaryA", kPending},
      {{"BMP_T003_SelectFinishingB"}, "CBitmapCtrl_FinisherSummaryB", kPending},
      {{"BTN_T003_SelectFinishing"}, "CButtonSummary", Opens<CButtonSummary>("TAB_T003_PaperOutput")},
      {{"BTN_T003_JobTypeSetup"}, "CButton_DOT", Exactly<CButton_DOT>()},
      // T005
      {{"BTN_T005_Defaults"}, "CButton_PrintPosition_Default", Exactly<CButton_PrintPosition_Default>()},
      {{"EDT_T005_ImageShiftSummary"}, "CEditBox_ImageShiftSummary", kPending},
      {{"SPN_T005_Brightness"}, "CSpinEditBox_Density", kPending},
      {{"EDT_T005_AppZoomValue"}, "CEditBox_AppZoomValue", kPending},
      {{"SLD_T005_AppZoomValue"}, "CSliderCtrl_AppZoomValue", kPending},
      {{"CHK_T005_TonerSave"}, "CCheckBox_TonerSave", kPending},
      {{"CMB_T005_TonerSave"}, "CComboBox_TonerSave", kPending},
      // T006
      {{"CMB_T006_ImageOrder"}, "CComboBox_ImageOrder", Exactly<CComboBox_ImageOrder>()},
      {{"BMP_T006_BookletFinishingBitmap"}, "CBitmapCtrl_NupBooklet", Exactly<CBitmapCtrl_NupBooklet>()},
      {{"EDT_T006_Watermark"}, "CEditBox_WatermarkSummary", kPending},
      {{"BTN_T006_Watermark"}, "CButtonSummary", Opens<CButtonSummary>("TAB_T006_LayoutWatermark")},
      {{"RBN_T006_PageLayout"}, "CRadioButtons_PageLayout", Exactly<CRadioButtons_PageLayout>()},
      {{"BTN_T006_Defaults"}, "CButton_DefaultLayoutWatermark", kPending},
      {{"BTN_T006_OpenBookletFinishing"}, "CButton_OpenBookletFinishing", kPending},
      // T009
      {{"BMP_T009_ImageTypePreview"}, "CBitmapCtrl_ImageTypePreview", kPending},
      {{"LST_T009_RGBColorCorrection", "LST_T009_CMYKColorCorrection"}, "CListBox_GraphicsMode", kPending},
      {{"BMP_T009_Brightness"}, "CBitmapCtrl_Lightness", kPending},
      // T010
      {{"LST_T010_SpecialPagesSummary"}, "CListView_SP_Summary", Exactly<CListView_SP_Summary>()},
      {{"BTN_T010_SpecialPagesEdit"}, "CButton_SP_Edit", Exactly<CButton_SP_Edit>()},
      {{"BTN_T010_SpecialPagesDelete"}, "CButton_SP_Delete", Exactly<CButton_SP_Delete>()},
      {{"BTN_T010_SpecialPagesDeleteAll"}, "CButton_SP_DeleteAll", Exactly<CButton_SP_DeleteAll>()},
      {{"BTN_T010_IncreasePageOrder"}, "CButton_SP_Move", Exactly<CButton_SP_Move>()},
      {{"BTN_T010_DecreasePageOrder"}, "CButton_SP_Move", Exactly<CButton_SP_Move>()},
      {{"BTN_T010_SpecialPagesUndo"}, "CButton_SP_Undo", Exactly<CButton_SP_Undo>()},
      {{"BTN_T010_AddCovers"}, "CButton_SP_AddCovers", Exactly<CButton_SP_AddCovers>()},
      {{"BTN_T010_AddInserts"}, "CButton_SP_AddInserts", Exactly<CButton_SP_AddInserts>()},
      {{"BTN_T010_AddExceptions"}, "CButton_SP_AddExceptions", Exactly<CButton_SP_AddExceptions>()},
      {{"BMP_T010_AddCovers"}, "CActionBitmap_Covers", Exactly<CActionBitmap_Covers>()},
      {{"BMP_T010_AddInserts"}, "CActionBitmap_Inserts", Exactly<CActionBitmap_Inserts>()},
      {{"BMP_T010_AddExceptions"}, "CActionBitmap_Exceptions", Exactly<CActionBitmap_Exceptions>()},
      {{"BTN_T010_SpecialPagesHelp"}, "CButton_SP_Help", Exactly<CButton_SP_Help>()},
      // T011
      {{"BMP_T011_ImageTypePreview"}, "CBitmapCtrl_ImageTypePreview", kPending},
      {{"BTN_T011_Defaults"}, "CButton_DefaultColor", kPending},
      // T012
      {{"BTN_T012_FaxExeTool"}, "CButton_FaxExeTool", Exactly<CButton_FaxExeTool>()},
      {{"EDT_T012_SenderName"}, "CEditBox_SenderName", kPending, kSelvor},
      {{"EDT_T012_SenderName"}, "CEditBoxSBCS", Exactly<CEditBoxSBCS>(), kOtherPlatform},
      // T013
      {{"CMB_T013_SelectFavoriteName"}, "CComboBox_SelectFavoriteName", kPending},
      {{"CMB_T013_SelectFavoriteName_Marlo"}, "CComboBox_SelectFavoriteName_Marlo", kPending},
      {{"CMB_T013_ImageOrder"}, "CIconicComboBox_ImageOrder", Exactly<CIconicComboBox_ImageOrder>()},
      {{"BTN_T013_InvokeEWS"}, "CButton_PrinterStatus", kPending},
      {{"TXT_T013_PaperSizeZoomInfo"}, "CStaticText_ZoomInfo_AdvancePaperSelection", Exactly<CStaticText_ZoomInfo_AdvancePaperSelection>()},
      {{"BTN_T013_Defaults"}, "CButton_DefaultPaperOutput", kPending},
      {{"BMP_T013_FinishingBitmap"}, "CFinishingBitmap", Exactly<CFinishingBitmap>()},
      {{"CHK_T013_ApplicationZoom"}, "CCheckBox_ApplicationZoom", Exactly<CCheckBox_ApplicationZoom>()},
      {{"CMB_T013_PaperSize", "CMB_T013_OutputPaperSize"}, "CComboBox_PaperSizeDQZ", Exactly<CComboBox_PaperSizeDQZ>()},
      {{"EDT_T013_SpecifyZoomValue"}, "CEditBox_ApplicationZoom", Exactly<CEditBox_ApplicationZoom>()},
      {{"BTN_T013_JobTypeSetup"}, "CButton_JobType", Exactly<CButton_JobType>()},
      {{"CMB_T013_JobType"}, "CComboBox_JobType", Exactly<CComboBox_JobType>()},
      {{"SPN_T013_Copies"}, "CSpinEditBox_Copies", Exactly<CSpinEditBox_Copies>()},
      {{"SPN_T013_Copies_Marlo"}, "CSpinEditBox_Copies_Marlo", Exactly<CSpinEditBox_Copies_Marlo>()},
      {{"CMB_T013_Booklet"}, "CComboBox_Booklet", Exactly<CComboBox_Booklet>()},
      {{"CLI_T013_BOOKLET"}, "CClickIconCtrl_Booklet", IconAt<CClickIconCtrl_Booklet>(8, 8)},
      {{"CLI_T013_COLORMODE"}, "CClickIconCtrl", IconAt(9, 9)},
      {{"CMB_T013_DualColorHue"}, "CIconicComboBox_DualColorHue", Exactly<CIconicComboBox_DualColorHue>()},
      // T014
      {{"BTN_T014_Browse"}, "CButton_BrowseForm", kPending},
      {{"BTN_T014_NewWatermark"}, "CButton_NewWM", kPending},
      {{"BTN_T014_EditWatermark"}, "CButton_EditWM", kPending},
      {{"BTN_T014_DeleteWatermark"}, "CButton_DelWM", kPending},
      {{"BTN_T014_Defaults"}, "CButton_DefaultT014", kPending},
      {{"LST_T014_Watermark"}, "CListBox_WaterMark", kPending},
      {{"BMP_T014_wmPreviewBitmap"}, "CBitmapCtrl_WatermarkPreview", kPending},
      {{"EDT_T014_FormOverlayName"}, "CEditBox_FormOverlayName", kPending},
      {{"BTN_T014_RegisterForm"}, "CButton_OpenRegisterForm", kPending},
      {{"BTN_T014_OpenSealvanSettings"}, "CButton_OpenSealvanSettings", kPending},
      // T016
      {{"CMB_T016_SelectFavoriteName_Marlo"}, "CComboBox_SelectFavoriteName_Marlo", kPending},
      {{"BTN_T016_InvokeEWS"}, "CButton_PrinterStatus", kPending},
      {{"TXT_T016_PaperSizeZoomInfo"}, "CStaticText_ZoomInfo_AdvancePaperSelection", Exactly<CStaticText_ZoomInfo_AdvancePaperSelection>()},
      {{"CMB_T016_InputBin"}, "CComboBox_InputBinAndPaperInfo", Trays(true)},
      {{"BMP_T016_FinishingBitmap"}, "CFinishingBitmap", Exactly<CFinishingBitmap>()},
      {{"TXT_T016_OutputBin"}, "CStaticText_OutputBin", Exactly<CStaticText_OutputBin>()},
      {{"BTN_T016_OpenStapleOrPunch"}, "CButton_DOT", Exactly<CButton_DOT>()},
      {{"CLI_T016_BOOKLET"}, "CClickIconCtrl_Booklet", IconAt<CClickIconCtrl_Booklet>(8, 8)},
      {{"CLI_T016_COLORMODE"}, "CClickIconCtrl", IconAt(9, 9)},
      // T017
      {{"LST_T017_DualColorHue"}, "CListBox_DualColorHue", Exactly<CListBox_DualColorHue>()},
      {{"BMP_T017_Lightness", "BMP_T017_Contrast"}, "CBitmapCtrl_Lightness", kPending},
      {{"BMP_T017_ImageSettingsPreview"}, "CBitmapCtrl_ImageSettingsPreview", kPending},
      {{"SPN_T017_Lightness", "SPN_T017_Contrast", "SPN_T017_Saturation"}, "CSpinEditBox_Density", kPending},
      {{"LST_T017_ImageType"}, "CListBox_ImageType", Exactly<CListBox_ImageType>()},
      // T018
      {{"BMP_T018_FinishingBitmap"}, "CFinishingBitmap", Exactly<CFinishingBitmap>()},
      {{"BMP_T018_BookletFinishingBitmap"}, "CBitmapCtrl_NupBooklet", Exactly<CBitmapCtrl_NupBooklet>()},
      // T019
      {{"RBN_T019_OutputColor"}, "CRadioButtons_OutputColor", Exactly<CRadioButtons_OutputColor>()},
      // T020
      {{"CHK_T020_ApplicationZoom"}, "CCheckBox_AppZoom", Exactly<CCheckBox_AppZoom>()},
      {{"EDT_T020_SpecifyZoomValue"}, "CEditBox_AppZoom", Exactly<CEditBox_AppZoom>()},
      // C002
      {{"BTN_C002_Pro_BrowseMonitor", "BTN_C002_InputImage"}, "CButton_BrowseProFile", kPending},
      {{"CMB_C002_PRO_MONITOR", "CMB_C002_PRO_INPUTIMAGE"}, "CComboBox_ProFile", kPending},
      {{"RBN_C002_ProFileSettings"}, "CRadioButtons_ProFileSettings", kPending},
      {{"BTN_C002_Defaults"}, "CButton_DefaultProFile", kPending},
      // C006
      {{"BTN_C006_Defaults"}, "CButton_PrintPosition_Default", Exactly<CButton_PrintPosition_Default>()},
      // C008
      {{"SPN_C008_FinishingSizeLength"}, "CSpinEditBox_FinishingSizeLength", kPending},
      {{"SPN_C008_FinishingSizeWidth"}, "CSpinEditBox_FinishingSizeWidth", kPending},
      {{"BMP_C008_CutMethodBitmap"}, "CBitmapCtrl_CutMethod", kPending},
      {{"CMB_C008_BodyPaperSize", "CMB_C008_FinishingSize"}, "CComboBox_PerfectBindingPaperSize", kPending},
      {{"RBN_C008_Units"}, "CRadioButtons_Units", Titled<CRadioButtons_Units>(3)},
      {{"CMB_C008_CutMethod"}, "CComboBox_CutMethod", kPending},
      // C010
      {{"LST_C010_PerfectBindingSettingSummary"}, "CListBox_PB_Summary", kPending},
      // C011
      {{"SPN_C011_FinishingSizeShift_HeadTail", "SPN_C011_FinishingSizeShift_Fore"},
       "CSpinEditBox_PerfectBinding",
       kPending},
      {{"BMP_C011_FinishingSizeShiftBitmap"}, "CBitmapCtrl_FinishingSizeShift", kPending},
      // C012
      {{"SPN_C012_ImagePositionShift_Height", "SPN_C012_ImagePositionShift_Width"},
       "CSpinEditBox_PerfectBinding",
       kPending},
      // C013
      {{"SPN_C013_TrimAngleShift_Head", "SPN_C013_TrimAngleShift_Tail", "SPN_C013_TrimAngleShift_Fore",
        "SPN_C013_TrimAngleShift_Head_TopBind", "SPN_C013_TrimAngleShift_Tail_TopBind"},
       "CSpinEditBox_PerfectBinding",
       kPending},
      // C014
      {{"SPN_C014_TrimPositionShift_HeadTail"}, "CSpinEditBox_PerfectBinding", kPending},
      // C015
      {{"SPN_C015_CoverPositionShift_Vertical", "SPN_C015_CoverPositionShift_Horizontal"},
       "CSpinEditBox_PerfectBinding",
       kPending},
      // Names without a page code.
      {{"BTN_PaperOutputDefaults", "BTN_GeneralDefaults"}, "CButton_DefaultPaperOutput", kPending},
      // D001
      {{"CMB_D001_AccountingSystem"}, "CComboBox_AccountingSystem", Exactly<CComboBox_AccountingSystem>()},
      {{"CMB_D001_SpecifyJobOwnerName"}, "CComboBox_SpecifyJobOwnerName", Exactly<CComboBox_SpecifyJobOwnerName>()},
      {{"EDT_D001_JobOwnerName"}, "CEditBox_JobOwnerName_Init", Exactly<CEditBox_JobOwnerName_Init>()},
      {{"EDT_D001_JobOwnerNamePassword"}, "CEditBox_JobOwnerNamePassword", Exactly<CEditBox_JobOwnerNamePassword>()},
      {{"EDT_D001_AccountID"}, "CEditBoxSBCS", Exactly<CEditBoxSBCS>()},
      {{"EDT_D001_BillingID"}, "CEditBox_BillingID", Exactly<CEditBox_BillingID>()},
      {{"EDT_D001_BillingIDPassword"}, "CEditBox_BillingIDPassword", Exactly<CEditBox_BillingIDPassword>()},
      {{"BTN_D001_Defaults"}, "CButton_DefaultAccounting", Exactly<CButton_DefaultAccounting>()},
      // D002
      {{"EDT_D002_SecurePrintUserID"}, "CEditBox_SecurePrintUserID", Exactly<CEditBox_SecurePrintUserID>()},
      {{"EDT_D002_SecurePrintPasscode"}, "CEditBox_SecurePrintPasscode", Exactly<CEditBox_SecurePrintPasscode>()},
      {{"EDT_D002_RetrieveDocName"}, "CEditBoxMBCS_DocName", Exactly<CEditBoxMBCS_DocName>()},
      // D003
      {{"EDT_D003_SecurePrintUserID"}, "CEditBox_SecurePrintUserID", Exactly<CEditBox_SecurePrintUserID>()},
      {{"EDT_D003_RetrieveDocName"}, "CEditBoxMBCS_DocName", Exactly<CEditBoxMBCS_DocName>()},
      // D004
      {{"EDT_D004_RetrieveDocName"}, "CEditBoxMBCS_DocName", Exactly<CEditBoxMBCS_DocName>()},
      // D005
      {{"EDT_D005_RetrieveDocName"}, "CEditBoxMBCS_DocName", Exactly<CEditBoxMBCS_DocName>()},
      {{"EDT_D005_MailboxNumber"}, "CEditBox_MailBoxNumber", Exactly<CEditBox_MailBoxNumber>()},
      {{"EDT_D005_MailboxPassword"}, "CEditBoxSBCS", Exactly<CEditBoxSBCS>()},
      // D007
      {{"EDT_D007_PaperSummary"}, "CEditBox_PaperSummary", kPending},
      {{"CMB_D007_PaperSize"}, "CComboBox_PaperSize", Exactly<CComboBox_PaperSize>()},
      {{"TXT_D007_ZoomInfo"}, "CStaticText_ZoomInfo_AdvancePaperSelection", Exactly<CStaticText_ZoomInfo_AdvancePaperSelection>()},
      {{"EDT_D007_ZoomInfo"}, "CEditBox_D007_ZoomInfo_AdvancePaperSelection", Exactly<CEditBox_D007_ZoomInfo_AdvancePaperSelection>()},
      // D008
      {{"EDT_D008_SeparatorLocations"}, "CEditBox_SeparatorLocations", Exactly<CEditBox_SeparatorLocations>()},
      {{"CMB_D008_FrontCoverTray", "CMB_D008_BackCoverTray", "CMB_D008_SeparatorTray"},
       "CComboBox_InputBinAndPaperInfo",
       Trays(true)},
      // D009
      {{"EDT_D009_PaperSummary"}, "CEditBox_PaperSummary", kPending},
      {{"CMB_D009_OHPPaperTray"}, "CComboBox_InputBinAndPaperInfo", Trays(false)},
      // D010
      {{"TXT_D010_MixPageSize"}, "CStaticText_MixPageSize", kPending},
      {{"TXT_D010_MixSizeInfo"}, "CStaticText_MixPageInfo", kPending},
      {{"BMP_D010_MixBitmap"}, "CBitmapCtrl_MixBitmap_Second", kPending, kSecondMixPattern},
      {{"BMP_D010_MixBitmap"}, "CBitmapCtrl_MixBitmap_DQZ", kPending, kDqzLanguage},
      {{"BMP_D010_MixBitmap"}, "CBitmapCtrl_MixBitmap", kPending, kFirstMixPattern},
      // D014
      {{"SPN_D014_TrimWidth"}, "CSpinEditBox_TrimWidth", Exactly<CSpinEditBox_TrimWidth>()},
      {{"TXT_D014_TrimmingSize"}, "CStaticText_TrimmingSize", Exactly<CStaticText_TrimmingSize>()},
      {{"TXT_D014_UnitTrimWidth"}, "CStaticText_Units", Titled<CStaticText_Units>(0)},
      {{"RBN_D014_Units"}, "CRadioButtons_Units", Titled<CRadioButtons_Units>(3)},
      {{"RBN_D014_FoldingType"}, "CRadioButtons_FoldingType", Exactly<CRadioButtons_FoldingType>()},
      {{"TXT_D014_BIFOLDSINGLETITLE", "TXT_D014_BIFOLDMULTIPLETITLE", "TXT_D014_CTRIFOLDSINGLETITLE",
        "TXT_D014_ZTRIFOLDSINGLETITLE"},
       "CStaticTextTitle_FoldingType",
       Exactly<CStaticTextTitle_FoldingType>()},
      // D016
      {{"EDT_D016_SheetsPerSubsets"}, "CEditBox_SheetsPerSubsets", Exactly<CEditBox_SheetsPerSubsets>()},
      {{"RBN_D016_Units"}, "CRadioButtons_BookletCreationUnits", Exactly<CRadioButtons_BookletCreationUnits>()},
      {{"RBN_D016_Divide"}, "CRadioButtons_Divide", Exactly<CRadioButtons_Divide>()},
      {{"RBN_D016_BookletFinishing"}, "CRadioButtons_BookletFinishing", Exactly<CRadioButtons_BookletFinishing>()},
      {{"TXT_D016_CenterMarginsUnit"}, "CStaticText_BookletCreationUnits", Exactly<CStaticText_BookletCreationUnits>()},
      {{"BMP_D016_BookletFinishingBitmap"}, "CBitmapCtrl_NupBooklet", Exactly<CBitmapCtrl_NupBooklet>()},
      {{"SPN_D016_CenterMarginWidth"}, "CSpinEditBox_CenterMarginWidth", Exactly<CSpinEditBox_CenterMarginWidth>()},
      // D018
      {{"CMB_D018_SaveSettingName"}, "CEditComboBox_Favorite_PS", kPending, kControlContext},
      {{"BTN_D018_DeleteSetting"}, "CButton_DeleteSetting", kPending, kControlContext},
      {{"BTN_D018_SaveSetting"}, "CButton_FavoriteOk_PS", kPending, kControlContext},
      // D019
      {{"BTN_D019_DeleteSetting"}, "CButton_DeleteSetting", kPending, kControlContext},
      {{"CMB_D019_LoadSettingName"}, "CComboBox_Favorite_PS", kPending, kControlContext},
      // D022
      {{"CMB_D022_RGBColorCorrection", "CMB_D022_CMYKColorCorrection"}, "CComboBox_RGBColorCorrection", kPending},
      // D023
      {{"BMP_D023_INDICATOR"}, "CBitmapCtrl_Indicator", kPending},
      {{"SPN_D023_LowDensity", "SPN_D023_MiddleDensity", "SPN_D023_HighDensity"}, "CSpinEditBox_Density", kPending},
      // D024
      {{"SPN_D024_LeftRightShift", "SPN_D024_UpDownShift"}, "CSpinEditBox_Decimal", Decimal(1, 10, true)},
      {{"TXT_D024_LeftRightShift", "TXT_D024_UpDownShift"}, "CStaticText_PrintPositionUnits", Exactly<CStaticText_PrintPositionUnits>()},
      {{"RBN_D024_Units"}, "CRadioButtons_PrintPositionUnits", Exactly<CRadioButtons_PrintPositionUnits>()},
      {{"BTN_D024_Defaults"}, "CButton_PrintPosition_Default", Exactly<CButton_PrintPosition_Default>()},
      // D025
      {{"EDT_D025_SheetsPerSubsets"}, "CEditBox_SheetsPerSubsets", Exactly<CEditBox_SheetsPerSubsets>()},
      {{"RBN_D025_Units"}, "CRadioButtons_BookletFinishingUnits", Exactly<CRadioButtons_BookletFinishingUnits>()},
      {{"TXT_D025_CenterMarginsUnit"}, "CStaticText_BookletFinishingUnits", Exactly<CStaticText_BookletFinishingUnits>()},
      {{"RBN_D025_Divide"}, "CRadioButtons_Divide", Exactly<CRadioButtons_Divide>()},
      {{"RBN_D025_BookletFinishing"}, "CRadioButtons_BookletFinishing", Exactly<CRadioButtons_BookletFinishing>()},
      {{"BMP_D025_BookletFinishingBitmap"}, "CBitmapCtrl_NupBooklet", Exactly<CBitmapCtrl_NupBooklet>()},
      {{"SPN_D025_CenterMarginWidth"}, "CSpinEditBox_CenterMarginWidth", Exactly<CSpinEditBox_CenterMarginWidth>()},
      // D026
      {{"BTN_D026_wmOpenStampColor"}, "CButton_OpenStampColor", kPending},
      {{"BTN_D026_wmOpenStampFont"}, "CButton_OpenStampFont", kPending},
      {{"BTN_D026_wmOpenSelectBitmap"}, "CButton_OpenSelectBitmap", kPending},
      {{"BMP_D026_wmPreviewBitmap"}, "CBitmapCtrl_WatermarkPreview", kPending},
      {{"SPN_D026_wmHorizontal", "SPN_D026_wmVertical"}, "CSpinEditBox_Decimal", Decimal(0, 10, true)},
      {{"RBN_D026_wmPosition"}, "CRadioButtons_WmPosition", kPending},
      {{"EDT_D026_wmName", "EDT_D026_wmText"}, "CEditBox_WmName", kPending},
      {{"BTN_D026_Defaults"}, "CButton_DefaultWatermark", kPending},
      {{"RBN_D026_wmUnits"}, "CRadioButtons_Units", Titled<CRadioButtons_Units>(3)},
      // D027
      {{"EDT_D027_EMailAddress"}, "CEditBox_EmailAddress", Exactly<CEditBox_EmailAddress>()},
      {{"BTN_D027_OK"}, "CButton_EmailAddressOk", Exactly<CButton_EmailAddressOk>()},
      // D028
      {{"SPN_D028_MarginShiftSide1", "SPN_D028_MarginShiftSide2"}, "CSpinEditBox_Decimal", Decimal(0, 10, true)},
      {{"TXT_D028_MarginShiftSide1_Units", "TXT_D028_MarginShiftSide2_Units"},
       "CStaticText_Units",
       Titled<CStaticText_Units>(0)},
      {{"RBN_D028_Units"}, "CRadioButtons_Units", Titled<CRadioButtons_Units>(3)},
      // D029
      {{"TXT_D029_AboutModelName", "TXT_D029_VersionInfo", "TXT_D029_CommentInfo", "TXT_D029_CopyRightInfo"},
       "CStaticText_VersionInfo",
       kPending},
      {{"BTN_D029_ExecuteWebSite"}, "CButton_ExecuteWebSite", kPending},
      {{"BMP_D029_CORPORATELOGO2"}, "CActionBitmap_Corporation", kPending},
      {{"BMP_D029_CORPORATELOGO"}, "CBitmapCtrl_CorporationLogo", kPending},
      // D030
      {{"EDT_D030_JobOwnerNamePassword_Popup"}, "CEditBox_JobOwnerNamePassword", Exactly<CEditBox_JobOwnerNamePassword>()},
      {{"EDT_D030_BillingIDPassword_Popup"}, "CEditBox_BillingIDPassword", Exactly<CEditBox_BillingIDPassword>()},
      {{"EDT_D030_JobOwnerName_Popup"}, "CEditBox_JobOwnerName_Popup", Exactly<CEditBox_JobOwnerName_Popup>()},
      {{"EDT_D030_AccountID_Popup"}, "CEditBox_AccountID_Popup", Exactly<CEditBox_AccountID_Popup>()},
      {{"EDT_D030_BillingID_Popup"}, "CEditBox_BillingID_Popup", Exactly<CEditBox_BillingID_Popup>()},
      {{"BTN_D030_OK"}, "CButton_EnterUserDetailsOk", Exactly<CButton_EnterUserDetailsOk>()},
      // D032
      {{"LST_D032_InstallableOptionList"}, "CListBox_OptionList", kPending},
      {{"ST_D032_ProductName"}, "CStaticText_ProductName", kPending},
      {{"CMB_D032_SettingsToChange"}, "CComboBox_SettingsToChange", kPending},
      {{"BTN_D032_OptionsDefault"}, "CButton_DefaultOptions", kPending},
      // D034
      {{"SPN_D034_CustomPageWidth", "SPN_D034_CustomPageLength"}, "CSpinEditBox_Decimal", Decimal(1, 10, true)},
      {{"TXT_D034_UNITCUSTOMPAGEWIDTH", "TXT_D034_UNITCUSTOMPAGELENGTH"},
       "CStaticText_Units",
       Titled<CStaticText_Units>(0)},
      {{"RBN_D034_CustomPageUnits"}, "CRadioButtons_Units", Titled<CRadioButtons_Units>(3)},
      // D035
      {{"EDT_D035_CoverPaperSummary", "EDT_D035_JobSettingReferenceSummary", "EDT_D035_BackCoverPaperSummary"},
       "CEditBox_SPPaperSummary",
       Exactly<CEditBox_SPPaperSummary>()},
      {{"BTN_D035_CoverSelectPaper"}, "CButton_SPSelectPaper", Opens<CButton_SPSelectPaper>("DLG_D035_AddCovers")},
      {{"BTN_D035_BackCoverSelectPaper"}, "CButton_SPSelectPaper", Opens<CButton_SPSelectPaper>("DLG_D035_AddCovers")},
      {{"BTN_D035_Defaults"}, "CButton_DefaultSPPaper", Exactly<CButton_DefaultSPPaper>()},
      {{"CMB_D035_CoverOptions"}, "CComboBox_CoverOptions", Exactly<CComboBox_CoverOptions>()},
      // D036
      {{"EDT_D036_InsertPaperSummary", "EDT_D036_JobSettingReferenceSummary"}, "CEditBox_SPPaperSummary", Exactly<CEditBox_SPPaperSummary>()},
      {{"CMB_D036_InsertOptions"}, "CComboBox_InsertOptions", Exactly<CComboBox_InsertOptions>()},
      {{"EDT_D036_InsertPages"}, "CEditBox_Pages", Exactly<CEditBox_Pages>()},
      {{"BTN_D036_InsertSelectPaper"}, "CButton_SPSelectPaper", Opens<CButton_SPSelectPaper>(kHost)},
      {{"BTN_D036_OK"}, "CButton_AddSPPages", kPending},
      {{"BTN_D036_Defaults"}, "CButton_DefaultSPPaper", Exactly<CButton_DefaultSPPaper>()},
      // D037
      {{"EDT_D037_ExceptionPaperSummary", "EDT_D037_JobSettingReferenceSummary"}, "CEditBox_SPPaperSummary", Exactly<CEditBox_SPPaperSummary>()},
      {{"EDT_D037_ExceptionPages"}, "CEditBox_Pages", Exactly<CEditBox_Pages>()},
      {{"BTN_D037_ExceptionSelectPaper"},
       "CButton_SPSelectPaper",
       Opens<CButton_SPSelectPaper>("DLG_D037_AddExceptions")},
      {{"BMP_D037_ExceptionDuplex"}, "CSelectOptionBitmap_NoChange", Exactly<CSelectOptionBitmap_NoChange>()},
      {{"CMB_D037_ExceptionDuplex"}, "CComboBox_NoChange", Exactly<CComboBox_NoChange>()},
      {{"BTN_D037_OK"}, "CButton_AddSPPages", kPending},
      {{"BTN_D037_Defaults"}, "CButton_DefaultSPPaper", Exactly<CButton_DefaultSPPaper>()},
      // D038
      {{"BTN_D038_GetPrinterInfomation"}, "CButton_GetprinterInfomation", kPending},
      {{"RBN_D038_BiDirectionalCommunication"}, "CRadioButtons_BiDirectionalCommunication", kPending},
      {{"EDT_D038_ADCResult"}, "CEdit_ADCResult", kPending},
      // D039
      {{"CMB_D039_SPPaperSize", "CMB_D039_SPPaperSize2nd", "CMB_D039_SPPaperColor", "CMB_D039_SPPaperColor2nd",
        "CMB_D039_SPPaperType", "CMB_D039_SPPaperType2nd"},
       "CComboBox_NoChange",
       Exactly<CComboBox_NoChange>()},
      {{"EDT_D039_SPPaperSummary", "EDT_D039_SPPaperSummary2nd"}, "CEditBox_SPPaperSummary", Exactly<CEditBox_SPPaperSummary>()},
      {{"BTN_D039_Defaults", "BTN_D039_Defaults2nd"}, "CButton_DefaultSPPaper", Exactly<CButton_DefaultSPPaper>()},
      // D040
      {{"SPN_D040_CustomPageWidth", "SPN_D040_CustomPageWidth2nd", "SPN_D040_CustomPageLength",
        "SPN_D040_CustomPageLength2nd"},
       "CSpinEditBox_Decimal",
       Decimal(1, 10, true)},
      {{"TXT_D040_CustomPageWidth_Unit", "TXT_D040_CustomPageWidth_Unit2nd", "TXT_D040_CustomPageLength_Unit",
        "TXT_D040_CustomPageLength_Unit2nd"},
       "CStaticText_Units",
       Titled<CStaticText_Units>(0)},
      {{"RBN_D040_CustomPageUnits", "RBN_D040_CustomPageUnits2nd"},
       "CRadioButtons_Units",
       Titled<CRadioButtons_Units>(3)},
      // D045
      {{"LST_D045_SpecialPagesSummary"}, "CListView_SP_Summary", Exactly<CListView_SP_Summary>()},
      {{"BTN_D045_SpecialPagesEdit"}, "CButton_SP_Edit", Exactly<CButton_SP_Edit>()},
      {{"BTN_D045_SpecialPagesDelete"}, "CButton_SP_Delete", Exactly<CButton_SP_Delete>()},
      {{"BTN_D045_SpecialPagesDeleteAll"}, "CButton_SP_DeleteAll", Exactly<CButton_SP_DeleteAll>()},
      {{"BTN_D045_IncreasePageOrder"}, "CButton_SP_Move", Exactly<CButton_SP_Move>()},
      {{"BTN_D045_DecreasePageOrder"}, "CButton_SP_Move", Exactly<CButton_SP_Move>()},
      {{"BTN_D045_SpecialPagesUndo"}, "CButton_SP_Undo", Exactly<CButton_SP_Undo>()},
      {{"BTN_D045_AddCovers"}, "CButton_SP_AddCovers", Exactly<CButton_SP_AddCovers>()},
      {{"BTN_D045_AddInserts"}, "CButton_SP_AddInserts", Exactly<CButton_SP_AddInserts>()},
      {{"BTN_D045_AddExceptions"}, "CButton_SP_AddExceptions", Exactly<CButton_SP_AddExceptions>()},
      {{"BMP_D045_AddCovers"}, "CActionBitmap_Covers", Exactly<CActionBitmap_Covers>()},
      {{"BMP_D045_AddInserts"}, "CActionBitmap_Inserts", Exactly<CActionBitmap_Inserts>()},
      {{"BMP_D045_AddExceptions"}, "CActionBitmap_Exceptions", Exactly<CActionBitmap_Exceptions>()},
      {{"BTN_D045_SpecialPagesHelp"}, "CButton_SP_Help", Exactly<CButton_SP_Help>()},
      // D046
      {{"SPN_D046_TabMarginShiftValue"}, "CSpinEditBox_TabMarginShiftValue", kPending},
      {{"RBN_D046_Units"}, "CRadioButtons_TabMarginShiftUnits", kPending},
      {{"CMB_D046_TabMarginShift"}, "CComboBox_TabMarginShift", kPending},
      {{"TXT_D046_TabMarginShiftUnit"}, "CStaticText_TabMarginShiftUnitsText", kPending},
      // D047
      {{"BTN_D047_Browse"}, "CButton_BrowseForm", kPending},
      {{"EDT_D047_FormName"}, "CEditBox_FormName", kPending},
      {{"EDT_D047_Folder"}, "CEditBox_FormFolder", kPending},
      // D048
      {{"BTN_D048_FavoriteFileRead"}, "CButton_FavoriteFileRead", kPending},
      {{"BTN_D048_FavoriteFileSave"}, "CButton_OpenFavoriteFileSave", kPending},
      {{"LST_D048_FavoriteList"}, "CListBox_FavoriteList", kPending},
      {{"EDT_D048_FavoriteNameEdit"}, "CEditBox_SettingName", kPending},
      {{"EDT_D048_FavoriteCommentEdit"}, "CEditBox_CommentEdit", kPending},
      {{"BTN_D048_FavoriteUp"}, "CButton_FavoriteUp", kPending},
      {{"BTN_D048_FavoriteDown"}, "CButton_FavoriteDown", kPending},
      {{"BTN_D048_FavoriteDelete"}, "CButton_FavoriteDelete", kPending},
      {{"TV_D048_FavoriteTreeView"}, "CTreeView_Favorite", kPending},
      // D049
      {{"BMP_D049_ImageSettingsPreview"}, "CBitmapCtrl_ImageSettingsPreview", kPending},
      {{"SPN_D049_Lightness", "SPN_D049_Contrast", "SPN_D049_Saturation"}, "CSpinEditBox_Density", kPending},
      {{"BMP_D049_Lightness", "BMP_D049_Contrast", "BMP_D049_Saturation"}, "CBitmapCtrl_Lightness", kPending},
      // D052
      {{"SPN_D052_CustomFormWidth", "SPN_D052_CustomFormLength"}, "CSpinEditBox_Decimal_CustomForm", kPending},
      {{"TXT_D052_UNITCUSTOMFORMWIDTH", "TXT_D052_UNITCUSTOMFORMLENGTH"},
       "CStaticText_Units",
       Titled<CStaticText_Units>(0)},
      {{"TXT_D052_CustomFormSizeInfo"}, "CStaticText_FormSizeInfo", kPending},
      {{"RBN_D052_CustomFormUnits"}, "CRadioButtons_Units", Titled<CRadioButtons_Units>(3)},
      {{"LST_D052_CustomFormListView"}, "CListView_FormList", kPending},
      {{"BTN_D052_SaveCustomForm"}, "CButton_SaveCustomForm", kPending},
      {{"BTN_D052_DeleteCustomForm"}, "CButton_DeleteCustomForm", kPending},
      {{"TXT_D052_CustomFormInfo"}, "CStaticText_FormInfo", kPending},
      {{"BTN_D052_OK"}, "CButton_CustomFormOK", kPending},
      {{"BTN_D052_Cancel"}, "CButton_CustomFormCancel", kPending},
      {{"CHK_D052_AddCustomForm"}, "CCheckBox_AddCustomForm", kPending},
      {{"CHK_D052_ShareCustomForm"}, "CCheckBox_ShareCustomForm", kPending},
      {{"EDT_D052_CustomFormName"}, "CEditBox_CustomFormName", kPending},
      {{"BMP_D052_CustomFormPreview"}, "CBitmapCtrl_CustomFormPreview", kPending},
      // D053
      {{"BTN_D053_Browse"}, "CButton_BrowseForm", kPending},
      {{"EDT_D053_FormOverlayName"}, "CEditBox_FormOverlayName", kPending},
      {{"EDT_D053_Folder"}, "CEditBox_FormFolder", kPending},
      // D054
      {{"CMB_D054_FontSetupNotAppFontSize"}, "CEditComboBox_FontSize", kPending},
      // D056
      {{"LST_D056_HFPrintedItems"}, "CListBox_HFPrintedItems", kPending},
      {{"CMB_D056_HFFont"}, "CComboBox_HFFont", kPending},
      {{"CMB_D056_HFFontSize"}, "CEditComboBox_HFFontSize", kPending},
      {{"CMB_D056_HFFontColor"}, "CComboBox_HFFontColor", kPending},
      // D058
      {{"CMB_D058_SaveSettingName"}, "CEditComboBox_Favoriate_PCLDQZ", kPending},
      {{"EDT_D058_FavoriteCommentSave"}, "CEditBox_CommentSave", kPending},
      // D059
      {{"CHK_D059_BookletTrim"}, "CCheckBox_TrimWidth", Exactly<CCheckBox_TrimWidth>()},
      {{"SPN_D059_TrimWidth"}, "CSpinEditBox_TrimWidth", Exactly<CSpinEditBox_TrimWidth>()},
      {{"TXT_D059_DisplayTrimWidth"}, "CStaticText_DisplayTrimWidth", Exactly<CStaticText_DisplayTrimWidth>()},
      {{"TXT_D059_UnitTrimWidth"}, "CStaticText_Units", Titled<CStaticText_Units>(0)},
      {{"RBN_D059_Units"}, "CRadioButtons_Units", Titled<CRadioButtons_Units>(3)},
      // D060
      {{"TXT_D060_PaperSizeZoomInfo"}, "CStaticText_ZoomInfo_AdvancePaperSelection", Exactly<CStaticText_ZoomInfo_AdvancePaperSelection>()},
      {{"BMP_D060_FinishingBitmap"}, "CFinishingBitmap", Exactly<CFinishingBitmap>()},
      {{"CMB_D060_OHPPaperTray"}, "CComboBox_InputBinAndPaperInfo", Trays(false)},
      // D061
      {{"TXT_D061_PaperSizeZoomInfo"}, "CStaticText_ZoomInfo_AdvancePaperSelection", Exactly<CStaticText_ZoomInfo_AdvancePaperSelection>()},
      {{"TXT_D061_CenterMarginInfo"}, "CStaticText_CenterMarginInfo", Exactly<CStaticText_CenterMarginInfo>()},
      {{"SPN_D061_CenterMarginWidth"}, "CSpinEditBox_Decimal", Decimal(0, 10, true)},
      {{"SPN_D061_TrimWidth"}, "CSpinEditBox_TrimWidth", Exactly<CSpinEditBox_TrimWidth>()},
      {{"TXT_D061_TrimmingSize"}, "CStaticText_TrimmingSize", Exactly<CStaticText_TrimmingSize>()},
      {{"TXT_D061_UnitTrimWidth", "TXT_D061_CenterMarginsUnit"}, "CStaticText_Units", Titled<CStaticText_Units>(0)},
      {{"RBN_D061_Units"}, "CRadioButtons_Units", Titled<CRadioButtons_Units>(3)},
      {{"BMP_D061_FinishingBitmap"}, "CFinishingBitmap", Exactly<CFinishingBitmap>()},
      {{"RBN_D061_PageLayout"}, "CRadioButtons_PageLayoutDQZ", Exactly<CRadioButtons_PageLayoutDQZ>()},
      {{"CMB_D061_PosterMode"}, "CIconicComboBox_PosterMode", Exactly<CIconicComboBox_PosterMode>()},
      {{"RBN_D061_Divide"}, "CRadioButtons_Divide", Exactly<CRadioButtons_Divide>()},
      {{"SPN_D061_SheetsPerSubsets"}, "CSpinEditBox_SheetsPerSubsets", Exactly<CSpinEditBox_SheetsPerSubsets>()},
      {{"CMB_D061_CreepPaperType"}, "CComboBox_CreepPaperType", kPending},
      {{"SPN_D061_CreepSize"}, "CSpinEditBox_Decimal", Decimal(2, 100, true)},
      {{"SPN_D061_CreepMarginSize"}, "CSpinEditBox_CreepMarginSize", kPending},
      // D066
      {{"CMB_D066_InputBin"}, "CComboBox_InputBinAndPaperInfo", Trays(true)},
      // D071
      {{"SPN_D071_MarginsEntry_Left"}, "CSpinEditBox_MarginLeft", Exactly<CSpinEditBox_MarginLeft>()},
      {{"SPN_D071_MarginsEntry_Right"}, "CSpinEditBox_MarginRight", Exactly<CSpinEditBox_MarginRight>()},
      {{"SPN_D071_MarginsEntry_Top"}, "CSpinEditBox_MarginTop", Exactly<CSpinEditBox_MarginTop>()},
      {{"SPN_D071_MarginsEntry_Bottom"}, "CSpinEditBox_MarginBottom", Exactly<CSpinEditBox_MarginBottom>()},
      {{"TXT_D071_UnitMargins_Left", "TXT_D071_UnitMargins_Right", "TXT_D071_UnitMargins_Top",
        "TXT_D071_UnitMargins_Bottom"},
       "CStaticText_Units",
       Titled<CStaticText_Units>(0)},
      {{"RBN_D071_Units"}, "CRadioButtons_Units", Titled<CRadioButtons_Units>(3)},
      {{"LST_D071_MarginsEntryList"}, "CListBox_MarginsEntry", Exactly<CListBox_MarginsEntry>()},
      {{"CMB_D071_MarginsPaperSize"}, "CComboBox_MarginsPaperSize", Exactly<CComboBox_MarginsPaperSize>()},
      // D074
      {{"SPN_D074_ScaleVertical", "SPN_D074_ScaleHorizontal"}, "CSpinEditBox_Decimal", Decimal(2, 100, false)},
      // D075
      {{"EDT_D075_SpecifyURL"}, "CEditBox_URL", kPending},
      {{"BTN_D075_OK"}, "CButton_URLOk", kPending},
      // D078
      {{"RBN_D078_Units"}, "CRadioButtons_CreepSettingUnits", kPending},
      {{"CMB_D078_CreepPaperType"}, "CComboBox_CreepPaperType", kPending},
      {{"SPN_D078_CreepSize"}, "CSpinEditBox_Decimal", Decimal(2, 100, true)},
      {{"SPN_D078_CreepMarginSize"}, "CSpinEditBox_CreepMarginSize", kPending},
      // D091
      {{"BTN_D091_BACK"}, "CButton_FeedmapBack", kPending},
      {{"BTN_D091_NEXT"}, "CButton_FeedmapNext", kPending},
      {{"BTN_D091_FINISH"}, "CButton_FeedmapOk", kPending},
      {{"RBN_D091_FeedmapObjectType"}, "CRadioButtons_ObjectType", kPending},
      {{"BMP_D091_FeedmapObjectTypeBitmap"}, "CBitmapCtrl_ObjectType", kPending},
      {{"BMP_D091_FeedmapStatus_Step1", "BMP_D091_FeedmapStatus_Step2", "BMP_D091_FeedmapStatus_Step3"},
       "CBitmapCtrl_StatusStep",
       kPending},
      {{"TXT_D091_FeedmapStatus_Step1", "TXT_D091_FeedmapStatus_Step2", "TXT_D091_FeedmapStatus_Step3"},
       "CStaticText_StatusStep",
       kPending},
      {{"TXT_D091_FeedmapStatus_InfoFrame", "TXT_D091_FeedmapStatus_Info"}, "CStaticText_StatusText", kPending},
      {{"BMP_D091_FeedmapGuidanceBitmap"}, "CBitmapCtrl_GuidanceBitmap", kPending},
      {{"TXT_D091_FeedmapGuidance_InfoFrame", "TXT_D091_FeedmapGuidance_Info"}, "CStaticText_GuidanceText", kPending},
      // D092
      {{"EDT_D092_SecurePrintUserID"}, "CEditBox_PrivateMailboxUserID", Exactly<CEditBox_PrivateMailboxUserID>()},
      {{"EDT_D092_SecurePrintPasscode"}, "CEditBox_SecurePrintPasscode", Exactly<CEditBox_SecurePrintPasscode>()},
      {{"EDT_D092_RetrieveDocName"}, "CEditBoxMBCS_DocName", Exactly<CEditBoxMBCS_DocName>()},
      // D093
      {{"EDT_D093_SecurePrintUserID"}, "CEditBox_SecurePrintUserID", Exactly<CEditBox_SecurePrintUserID>()},
      {{"EDT_D093_RetrieveDocName"}, "CEditBoxMBCS_DocName", Exactly<CEditBoxMBCS_DocName>()},
  };
  return rows;
}

// Adds to the sample dialog fixture the registrations, a layout that declares the table's names,
// and a view of which row decides. The tests build their own CCtrCreator on the fixture's sheet_,
// data_ and dialog_, after Declare has opened the layout.
class CtrCreatorTableTest : public testing::SampleDialogTest {
 protected:
  // The base comes first, so the sample is in place before anything is registered. This runs once
  // per test, while RegisterControl and RegisterMenuEntry keep their makers in lists that live as
  // long as the process. Setting a known name there replaces its maker, so repeated registration
  // through them adds no second entry.
  void SetUp() override {
    SampleDialogTest::SetUp();
    // The feature controls' rows come with the registration the plug-in makes,
    // the dialogs' controls with the tab classes'.
    RegisterFeatureControls();
    RegisterTabClasses();
    RegisterSeparatorsClasses();
    RegisterSpecialPagesClasses();
    RegisterAccountingClasses();
  }
  // Every name of the table declared as a static text (the sample's own
  // items keep their declaration): a row not built yet leaves its item to
  // its layout type.
  void Declare(const std::string& menus) {
    // Writes one tab named kHost with an item per name, for example "*StaticText:
    // BTN_T005_Defaults" and an empty body. Items must be declared because CreateControl raises an
    // exception for one the layout does not hold. Names are not filtered for repeats:
    // BMP_D010_MixBitmap stands in three rows and is written three times.
    std::string layout = "*Tab: " + std::string(kHost) + "\n{\n";
    for (const Expected& row : ExpectedControls())
      for (std::string_view name : row.names) layout += "    *StaticText: " + std::string(name) + "\n    {\n    }\n";
    // The first brace closes the tab, so menus has to be complete top-level text with its own
    // closing brace. The control test passes an empty string; the menu test passes a whole popup.
    Open(layout + "}\n" + menus, {});
  }
  // The settings of a condition; false when the sample cannot take them.
  bool Apply(When when) {
    // Takes S_OK alone as success. Any other code, even another success code, makes Apply return
    // false, and the caller then leaves the row's run-time checks out.
    const auto set = [&](const char* feature, const char* option) { return data_->SetOption(feature, option) == S_OK; };
    // Settings stay in force after the call, as nothing here puts them back. Rows are run in table
    // order: EDT_T012_SenderName is checked under "Selvor", its next row sets "Standard", and the
    // rows after that run under "Standard". A new setting used by one row needs a counterpart that
    // sets it back in the same way.
    switch (when) {
      case kSelvor:
        return set("pfsst_DevicePF", "Selvor");
      case kOtherPlatform:
        return set("pfsst_DevicePF", "Standard");
      case kSecondMixPattern:
        return set("pfsst_MixSizeSettingPattern", "Second");
      case kFirstMixPattern:
        return set("pfsst_MixSizeSettingPattern", "First");
      // The sample has no language of that name.
      case kDqzLanguage:
        // False makes the test skip this row's lookup and creation. Its names, its class name and
        // the presence of its condition are still compared, since that loop runs without Apply.
        return false;
      default:
        // Covers kAlways, which needs nothing, and kControlContext, which depends on a pointer
        // passed to the lookup and not on a setting. The test supplies that pointer itself.
        return true;
    }
  }
  // The class of the first row of the name that applies.
  std::string_view Deciding(const std::string& name, void* controlContext) {
    // Follows the same rule as CreateNamedControl, name first and then condition, but reports the
    // class name instead of making the control. That shows which row was reached even when the row
    // has no maker, where CreateNamedControl gives the same null as for an unknown name. The
    // conditions read the data manager, so the answer changes with the settings Apply has left.
    for (const auto& row : CCtrCreator::NamedControlRows())
      if (std::find(row.names.begin(), row.names.end(), name) != row.names.end() &&
          (!row.applies || row.applies(data_.get(), controlContext)))
        return row.className;
    // The empty view means that no row applies; the tests compare it with "".
    return {};
  }
};

// Works in two passes. The first compares the factory's table with the expected one as plain data,
// without making anything. The second opens a layout and, row by row, sets the row's state, asks
// which row decides, makes the control and checks it. A last part covers names and states for
// which no named row, or only the plain row, may apply.
TEST_F(CtrCreatorTableTest, EveryRowMakesItsClassAndPendingRowsTheirLayoutType) {
  const std::vector<Expected>& expected = ExpectedControls();
  const auto rows = CCtrCreator::NamedControlRows();
  // Has to stop the test on a mismatch, because the loop below uses one index for both tables and
  // would read past the end of a shorter expected list.
  ASSERT_EQ(rows.size(), expected.size());
  // Counts names with their repeats. EDT_T012_SenderName stands in two rows and BMP_D010_MixBitmap
  // in three, which gives the 1 and the 2 added to the 422 distinct names below, 425 in all. The
  // total has to be changed along with both tables when a name is added.
  size_t names = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].names, expected[i].names) << expected[i].className;
    EXPECT_EQ(rows[i].className, expected[i].className);
    // The last row of a name with rows by settings is its choice otherwise.
    const When when = expected[i].when;
    // A condition is expected for kSelvor, kSecondMixPattern, kDqzLanguage and kControlContext.
    // The kOtherPlatform and kFirstMixPattern rows must have none: they catch whatever the
    // conditional rows before them let through, so a condition there could leave the name without
    // any row.
    EXPECT_EQ(rows[i].applies != nullptr, when != kAlways && when != kOtherPlatform && when != kFirstMixPattern)
        << expected[i].className;
    names += rows[i].names.size();
  }
  // Two names have rows by settings.
  EXPECT_EQ(names, 422u + 1 + 2);

  Declare("");
  // The creator keeps both pointers without owning them, so the fixture's objects have to live at
  // least as long as it does. It is made after Declare, when the layout with the test's items has
  // been opened.
  CCtrCreator creator(&sheet_, data_.get());
  // Lends its address as a control context that is not null; its value has no meaning.
  int holder = 0;
  for (const Expected& row : expected) {
    // Must come before the lookups, since conditions are evaluated afresh on each call. A false
    // result skips the row, as happens for the kDqzLanguage one.
    if (!Apply(row.when)) continue;
    // Only rows that need a context get one. The others are looked up with null, which shows that
    // they do not depend on it.
    void* controlContext = row.when == kControlContext ? &holder : nullptr;
    for (std::string_view view : row.names) {
      const std::string name(view);
      // Checked before the control is made, so a failure tells a wrong choice of row from a wrong
      // maker. For EDT_T012_SenderName it expects CEditBox_SenderName under "Selvor" and
      // CEditBoxSBCS under "Standard", the same name both times.
      EXPECT_EQ(Deciding(name, controlContext), row.className) << name;
      // Asks for the named control directly, without CreateControl's fall back to the layout type.
      // A null here thus means that the row has no maker of its own and none is registered under
      // the item's name or the row's class name.
      auto made = creator.CreateNamedControl(name, dialog_, kHost, controlContext);
      if (row.made) {
        // The pointer may be null here; the predicates go through IsExactly, which answers false
        // for it, so a missing control is reported as a failure and does not crash the run.
        EXPECT_TRUE(row.made(made.get(), data_.get())) << name << " is not a " << row.className << " as made";
        // Needed because EXPECT_TRUE lets the test go on after a failure, and a null control has
        // no name to ask for.
        if (made) {
          EXPECT_EQ(made->GetName(), name);
        }
      } else {
        // This fails as soon as somebody registers or adds a maker for a pending class. That is
        // the sign to replace kPending in the expected row with a real predicate.
        EXPECT_EQ(made, nullptr) << name << ": " << row.className << " is not built";
        // The same item is made by the full path and by the layout type alone, to show that the
        // null from the named lookup does not end the search and that the generic control takes
        // over.
        auto generic = creator.CreateControl(name, dialog_, kHost, controlContext);
        auto byType = creator.CreateControlByType(name, dialog_, kHost);
        // The two results are compared with each other and not with a fixed class, because items
        // the sample declares itself can have a type other than the static text written by
        // Declare. The && guards typeid against null pointers.
        EXPECT_TRUE(generic && byType && typeid(*generic) == typeid(*byType)) << name << " by its layout type";
      }
    }
  }
  // Without the favourites' view the save and load dialogs' items are not
  // named ones; without either setting the mixed-size picture is the plain
  // one.
  for (const char* name : {"CMB_D018_SaveSettingName", "BTN_D018_DeleteSetting", "BTN_D018_SaveSetting",
                           "BTN_D019_DeleteSetting", "CMB_D019_LoadSettingName"})
    EXPECT_EQ(Deciding(name, nullptr), "") << name;
  // Sets the pattern again although the last BMP_D010_MixBitmap row has just set it, so the next
  // check does not hang on the order of the loop. It stops the test if the option is refused, as
  // the expectation would then be read under an unknown pattern.
  ASSERT_TRUE(Apply(kFirstMixPattern));
  // Under "First" the two conditional rows of the name are passed over and the third, which has no
  // condition, decides.
  EXPECT_EQ(Deciding("BMP_D010_MixBitmap", nullptr), "CBitmapCtrl_MixBitmap");

  // Names are compared whole and exactly; the page code is not the host's.
  for (const char* other : {"BTN_T005_defaults", "BTN_GeneralDefaults ", "BTN_T099_SelectPaper", "SPN_D099_CreepSize"})
    EXPECT_EQ(Deciding(other, &holder), "") << other;
  // Two separate rows, one per page code, are expected to lead to the same class,
  // CButton_PrintPosition_Default. Equal answers alone would also come from two unknown names; the
  // row loop above has already checked each name against that class.
  EXPECT_EQ(Deciding("BTN_D024_Defaults", nullptr), Deciding("BTN_C006_Defaults", nullptr));
}

// How an entry's class is made: by the table's own maker, by the maker
// the plug-in's entry registers for the name, or not yet.
enum class EntryMaker { kTable, kRegistered, kPending };

// The expected twin of one MenuRow, with the maker's origin in place of its address. The
// distinction matters because the table alone cannot show it: kRegistered and kPending rows both
// have a null maker there and differ only in what CreateNamedMenuEntry returns.
struct ExpectedEntry {
  int type;
  std::vector<std::string_view> names;
  std::string_view className;
  EntryMaker maker;
};

// Goes the same way as the control test: first the table as data, then one entry per name from a
// layout made for the purpose. It checks the class of named entries without building them, since
// CreateNamedMenuEntry leaves Build to CreateMenuEntry.
TEST_F(CtrCreatorTableTest, NamedMenuEntriesFirstThenTheirTypesEntry) {
  // The rows marked kRegistered can only yield an entry if their makers are in place before the
  // first lookup. SetUp runs this registration too; for names passed to RegisterMenuEntry, a
  // second run just sets the maker anew.
  RegisterSpecialPagesClasses();
  // In the order of NamedMenuRows, because rows are paired by index. A class that moves from
  // registration into the table, or the other way, changes its last field here and nothing else.
  const std::vector<ExpectedEntry> expected = {
      {26,
       {"MN_CoverSelectPaper", "MN_BackCoverSelectPaper", "MN_InsertSelectPaper", "MN_ExceptionSelectPaper"},
       "CMenu_SPSelectPaper",
       EntryMaker::kRegistered},
      {27, {"MI_PaperSize"}, "CMenuItems_PaperSize", EntryMaker::kTable},
      {27, {"MI_InputBin"}, "CMenuItems_InputBin", EntryMaker::kTable},
      {27, {"MI_TransparencySeparators"}, "CMenuAction_TransparencySeparators", EntryMaker::kTable},
      {27, {"MI_MixedSizeSettings"}, "CMenuAction_MixedSizeSettings", EntryMaker::kTable},
      {27, {"MI_SeparatorsCovers"}, "CMenuAction_SeparatorsCovers", EntryMaker::kTable},
      {27, {"MI_PaperInDevice"}, "CMenuItems_PaperInDevice", EntryMaker::kTable},
      {27, {"MI_SPPaperInDevice", "MI_SPPaperInDevice2nd"}, "CMenuItems_SPPaperInDevice", EntryMaker::kRegistered},
      {27, {"MI_SPNoChange"}, "CMenuAction_SPNoChange", EntryMaker::kRegistered},
      {27, {"MI_SPTray8Inserter", "MI_SPTray8Inserter2nd"}, "CMenuAction_SPTray8Inserter", EntryMaker::kRegistered},
      {27,
       {"MI_CoverPaperSize", "MI_CoverPaperColor", "MI_CoverPaperType", "MI_BackCoverPaperSize",
        "MI_BackCoverPaperColor", "MI_BackCoverPaperType", "MI_InsertPaperSize", "MI_InsertPaperColor",
        "MI_InsertPaperType", "MI_ExceptionPaperSize", "MI_ExceptionPaperColor", "MI_ExceptionPaperType"},
       "CMenuItems_SPPaper",
       EntryMaker::kRegistered},
      {27, {"MI_Watermark"}, "CMenuItems_Watermark", EntryMaker::kTable},
      {27, {"MI_NewWatermark"}, "CMenuAction_NewWM", EntryMaker::kTable},
      {27, {"MI_EditWatermark"}, "CMenuAction_EditWM", EntryMaker::kTable},
      {27, {"MI_DeleteWatermark"}, "CMenuAction_DelWM", EntryMaker::kTable},
  };
  const auto rows = CCtrCreator::NamedMenuRows();
  // Stops on a mismatch, as the loop below indexes both lists with the same i.
  ASSERT_EQ(rows.size(), expected.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].type, expected[i].type) << expected[i].className;
    EXPECT_EQ(rows[i].names, expected[i].names) << expected[i].className;
    EXPECT_EQ(rows[i].className, expected[i].className);
    // Compares two yes-or-no answers: the table must hold a maker exactly where kTable is
    // expected. A maker that appears in a kRegistered row fails here even if it makes the right
    // class, since it would take precedence over the registered one.
    EXPECT_EQ(rows[i].make != nullptr, expected[i].maker == EntryMaker::kTable) << expected[i].className;
  }

  // Every entry bound to an option feature, under one popup.
  std::string menus = "*Menu: MN_T099_Entries\n{\n";
  // Writes "*Menu:" for type 26 and "*MenuItem:" for type 27, so each declaration agrees with the
  // type later passed to the factory. The feature line is needed because type-27 entries are
  // looked up by their feature first: were Duplex hidden by the constraints, each of them would
  // come back null and the test would stop.
  for (const ExpectedEntry& row : expected)
    for (std::string_view name : row.names)
      menus += std::string(row.type == 26 ? "    *Menu: " : "    *MenuItem: ") + std::string(name) +
               "\n    {\n        *Feature: Duplex\n    }\n";
  // The added brace closes the MN_T099_Entries popup, which Declare then puts after the closed
  // tab.
  Declare(menus + "}\n");
  CCtrCreator creator(&sheet_, data_.get());
  for (const ExpectedEntry& row : expected)
    for (std::string_view view : row.names) {
      const std::string name(view);
      // Passes the row's own type, since a name counts only together with it. The last argument is
      // the first command id; the checks below do not depend on its value.
      auto named = creator.CreateNamedMenuEntry(dialog_, row.type, name, 1);
      // Table and registered rows are treated alike from here on: both have to give an entry of
      // the class the row names, whoever supplied the maker.
      if (row.maker != EntryMaker::kPending) {
        // The class the row names, demangled names aside.
        ASSERT_TRUE(named) << name;
        // Looks for the class name inside the type's name, because the text of type_info::name()
        // is up to the compiler and usually carries the namespace or other decoration. This way
        // the test needs no declaration of the registered classes. The ASSERT before it ensures
        // that there is an object to take the type of.
        EXPECT_NE(std::string(typeid(*named).name()).find(std::string(row.className)), std::string::npos) << name;
        continue;
      }
      // For a row marked kPending, null is the right answer at this stage; the entry then has to
      // come from the by-type step, which the lines below check through CreateMenuEntry, building
      // included.
      EXPECT_EQ(named, nullptr) << name << ": " << row.className << " is not built";
      auto generic = creator.CreateMenuEntry(dialog_, row.type, name, 1);
      // A type-27 entry becomes a CMenuItems only if its feature has no "*Action:" attribute,
      // otherwise a CMenuAction. The expectation therefore relies on Duplex being a feature of
      // options. Binding the reference is fine, as type_info objects last until the program ends.
      const std::type_info& type = row.type == 26 ? typeid(CMenu) : typeid(CMenuItems);
      EXPECT_TRUE(generic && typeid(*generic) == type) << name << " by its layout type";
    }
  // A known name of the other type is not a named entry.
  EXPECT_EQ(creator.CreateNamedMenuEntry(dialog_, 27, "MN_CoverSelectPaper", 1), nullptr);
  // MI_PaperInDevice is in the table under type 27, so asking with 26 matches its name but not its
  // type. The line before tries the reverse, a popup's name asked for as an entry. Without the
  // type comparison in the lookup, both would get an object of the wrong kind.
  EXPECT_EQ(creator.CreateNamedMenuEntry(dialog_, 26, "MI_PaperInDevice", 1), nullptr);
}

}  // namespace
}  // namespace Qvpf::named_table_test
