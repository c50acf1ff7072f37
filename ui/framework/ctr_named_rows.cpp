// The named-control table: the layout items that get a control class of
// their own, or a generic class made with arguments of their own, whatever
// their layout type. Rows of classes not built yet have no maker: their
// items get the control of their layout type meanwhile.
#include <memory>
#include <string>

#include "bitmap_nup_booklet.h"
#include "button.h"
#include "combo_box_tray.h"
#include "ctr_creator.h"
#include "edit_box_text.h"
#include "icon_ctrl.h"
#include "iconic_list_box.h"
#include "radio_buttons.h"
#include "spin_edit_box.h"
#include "static_text.h"
#include "static_text_info.h"

namespace Qvpf {
namespace {

using Made = std::unique_ptr<CCtrlBase>;
// This null stands in the maker column, so code that reads a row has to test the maker before
// calling through it. The row still carries its item names, class name and condition, and a class
// that gets built later needs just this one entry replaced by the address of a maker. The constant
// has the type of the column, so it fits wherever a real maker would.
constexpr CCtrCreator::ControlMaker kNotBuilt = nullptr;

// Maker for classes whose constructor needs nothing beyond context, data, dialog and item name,
// such as CEditBoxSBCS and CBitmapCtrl_NupBooklet. The fifth parameter is unnamed and ignored, but
// it has to stay: a row stores a plain function pointer, so each maker must have the same
// signature whatever its class really uses. Dropping the parameter would stop &Plain<C> from
// converting to the maker type.
template <class C>
Made Plain(CSystemUIInfo* context, IDataMgr* data, HWND dialog, const std::string& name, const std::string&) {
  // The unique_ptr<C> made here turns into a unique_ptr<CCtrlBase> on return, which compiles only
  // if C derives accessibly from CCtrlBase. Ownership passes to the caller, who later destroys the
  // control through the base pointer, so CCtrlBase has to have a virtual destructor. A failed
  // allocation throws and does not come back as null. The same holds for the other makers below.
  return std::make_unique<C>(context, data, dialog, name);
}
// Differs from Plain in handing on the fifth argument as well, for button classes that must know
// the page they lie on. Both rows that use it, BTN_T003_JobTypeSetup and
// BTN_T016_OpenStapleOrPunch, make a CButton_DOT, so one instantiation serves the two and the page
// string is what tells them where they are.
template <class C>
Made Button(CSystemUIInfo* context, IDataMgr* data, HWND dialog, const std::string& name, const std::string& page) {
  // Name and page are both strings and stand side by side, so swapping them would still compile
  // and give a control that looks for the wrong item. Both are forwarded as references to the
  // caller's strings, and no copy is made at this point.
  return std::make_unique<C>(context, data, dialog, name, page);
}
// The title id is a template argument because a table row holds just a function address and has no
// room for extra values. Each pair of class and id therefore becomes a function of its own with
// the id fixed at compile time. The rows pass 0 for both classes used here, CStaticText_Info and
// CStaticText_Units; a text with another id needs only another argument in its row, not a new
// maker.
template <class C, UINT titleStringId>
Made Text(CSystemUIInfo* context, IDataMgr* data, HWND dialog, const std::string& name, const std::string& page) {
  // The id follows the page and comes last. As it is declared UINT, make_unique forwards a UINT
  // even where the row writes a bare 0, so the constructor is matched on that type and not on int.
  return std::make_unique<C>(context, data, dialog, name, page, titleStringId);
}
// Like Text it fixes a title id per row, but these radio classes take no page, so the fifth
// parameter is dropped. The rows that use it make CRadioButtons_Units with 3, so they share a
// single instantiation, and changing the number in one row affects the items of that row alone.
template <class C, UINT titleStringId>
Made Radio(CSystemUIInfo* context, IDataMgr* data, HWND dialog, const std::string& name, const std::string&) {
  // The id takes the fifth place here, where Text passes the page. A class can therefore be moved
  // between the two makers only if its constructor has the matching form; otherwise the
  // instantiation fails to compile at the row that names it.
  return std::make_unique<C>(context, data, dialog, name, titleStringId);
}
// Length fields: shown digits, display scale and whether the value follows
// the unit chosen.
template <int digits, int scale, bool unitsConvert>
Made Decimal(CSystemUIInfo* context, IDataMgr* data, HWND dialog, const std::string& name, const std::string&) {
  // Digits and scale are passed separately because neither follows from the other. Rows with <1,
  // 10, true> and <2, 100, true> look like a power of ten per digit, but SPN_D026_wmHorizontal
  // uses <0, 10, true>: no digits shown, yet the scale stays 10. Both are int, so writing them in
  // the wrong order in a row compiles without complaint. The last argument is false only for the
  // two SPN_D074 scale fields, whose value must not change with a unit.
  return std::make_unique<CSpinEditBox_Decimal>(context, data, dialog, name, digits, scale, unitsConvert);
}
// The class is fixed to CClickIconCtrl, so the template takes only the two numbers. The derived
// class CClickIconCtrl_Booklet named in neighbouring rows cannot be made through this template; it
// needs a maker of its own.
template <int x, int y>
Made ClickIcon(CSystemUIInfo* context, IDataMgr* data, HWND dialog, const std::string& name, const std::string&) {
  // Both rows that come here, CLI_T013_COLORMODE and CLI_T016_COLORMODE, pass 9 and 9, so they
  // would not show it if x and y were exchanged. Keep the order of the template arguments and of
  // the constructor arguments the same when adding a row with two different values.
  return std::make_unique<CClickIconCtrl>(context, data, dialog, name, x, y);
}
// Tray lists with the trays' paper; the Auto entry shows the current paper
// type and colour in all but the transparency trays.
template <bool autoInformation>
Made Trays(CSystemUIInfo* context, IDataMgr* data, HWND dialog, const std::string& name, const std::string&) {
  // The flag is fixed per row, not worked out from the item name. Rows such as CMB_T016_InputBin,
  // CMB_D066_InputBin and the three CMB_D008 trays pass true, while CMB_D009_OHPPaperTray and
  // CMB_D060_OHPPaperTray pass false. A new transparency tray list therefore has to be given false
  // by hand, as nothing here recognises one by its name.
  return std::make_unique<CComboBox_InputBinAndPaperInfo>(context, data, dialog, name, autoInformation);
}

// Summary buttons: the page or dialog whose menu they open (empty: the host
// the button lies on) and the field below which the menu opens.
constexpr char kHostPage[] = "";
// These names are arrays at namespace scope because Summary takes them as const char* template
// arguments. A string literal may not be used there directly, and neither may an array without
// static storage, so they cannot be moved into a function as ordinary locals or written inline in
// the rows. This page is shared by the two cover buttons of D035, which differ only in their
// anchor.
constexpr char kDlgD035AddCovers[] = "DLG_D035_AddCovers";
// Used by BTN_D037_ExceptionSelectPaper alone. It names the dialog outright, so the host passed in
// at run time is ignored for that button.
constexpr char kDlgD037AddExceptions[] = "DLG_D037_AddExceptions";
// The anchors from here on repeat item names that also occur in kRows, this one in the D035
// summary row. The compiler cannot tell that the two spellings belong together, so renaming an
// item means changing both the row and the constant.
constexpr char kEdtD035BackCoverPaperSummary[] = "EDT_D035_BackCoverPaperSummary";
// Anchor of the front cover's button. It is what keeps BTN_D035_CoverSelectPaper apart from
// BTN_D035_BackCoverSelectPaper: class and page are the same for both, so exchanging the two
// anchors would open each menu below the other's field.
constexpr char kEdtD035CoverPaperSummary[] = "EDT_D035_CoverPaperSummary";
// Goes together with kHostPage in the row of BTN_D036_InsertSelectPaper, the one summary button
// whose row names no dialog of its own.
constexpr char kEdtD036InsertPaperSummary[] = "EDT_D036_InsertPaperSummary";
// Goes together with kDlgD037AddExceptions. Page and anchor are separate template arguments and
// nothing checks that they belong to the same dialog, so they have to be kept in step by hand in
// the row.
constexpr char kEdtD037ExceptionPaperSummary[] = "EDT_D037_ExceptionPaperSummary";
// Anchor for BTN_T003_SelectFinishing, which is made as a CButtonSummary. The field itself is in
// the table as CEditBox_FinishingSummary.
constexpr char kEdtT003FinishingSummary[] = "EDT_T003_FinishingSummary";
// Anchor for BTN_T003_SelectPaper. That button shares its page with the finishing button but is a
// CButton_SelectPaper, so here both the class and the anchor differ between the two rows.
constexpr char kEdtT003PaperSummary[] = "EDT_T003_PaperSummary";
// The field and its button have the same name after the prefix, EDT_T006_Watermark and
// BTN_T006_Watermark. The anchor has to be the EDT_ name, because the menu opens below the field
// and not below the button.
constexpr char kEdtT006Watermark[] = "EDT_T006_Watermark";
// Shared by the paper and the finishing button of T003. Changing this text moves both of them to
// another page.
constexpr char kTabT003PaperOutput[] = "TAB_T003_PaperOutput";
// The page for BTN_T006_Watermark. Pages and dialogs go through the same template parameter, so
// nothing but the text tells a TAB_ name from a DLG_ name.
constexpr char kTabT006LayoutWatermark[] = "TAB_T006_LayoutWatermark";

// Page and anchor are compile-time pointers, so each combination of class, page and anchor used in
// the table gives a function of its own. Two arrays with equal text would still count as different
// arguments, since it is the address that identifies them. The fifth parameter is called host here
// because it is only the fallback: it is the same argument that Button and Text receive as the
// page.
template <class C, const char* page, const char* anchor>
Made Summary(CSystemUIInfo* context, IDataMgr* data, HWND dialog, const std::string& name, const std::string& host) {
  // Testing the first character tells an empty page from a named one. For
  // BTN_D035_CoverSelectPaper it is 'D', so the constructor gets "DLG_D035_AddCovers" whatever the
  // host is; with an empty page it gets the text of host. Either way the argument is a temporary
  // string that ends with this statement, so a class made here must not keep a reference to it.
  // The anchor is different: it points at a static array and stays valid after the call. The page
  // must not be null, as it is read without a check.
  return std::make_unique<C>(context, data, dialog, name, *page ? std::string(page) : host, anchor);
}

// Common test behind the row conditions that depend on a setting. It answers false both for a
// different value and for a failed read, so a conditional row drops out when the setting is
// unknown and the unconditional row for the same item is left. For example, if pfsst_DevicePF
// cannot be read, EDT_T012_SenderName is matched by its second row, CEditBoxSBCS. The data manager
// is used without a check and must not be null.
bool OptionIs(IDataMgr* data, const char* feature, const char* option) {
  // A setting that cannot be read equals no option.
  std::string value;
  // The order matters: value is looked at only after the read has succeeded, so whatever a failed
  // call may have left in it is never compared. The test is for S_OK exactly, so other success
  // codes such as S_FALSE count as not read. The comparison is by content and is case-sensitive:
  // "second" would not match "Second".
  return data->GetOption(feature, &value) == S_OK && value == option;
}
// The multi-byte sender name belongs to the Selvor platform only.
bool IsSelvorPlatform(IDataMgr* data, void*) { return OptionIs(data, "pfsst_DevicePF", "Selvor"); }
// First of the two conditions on BMP_D010_MixBitmap. It does not exclude the second one: with the
// pattern "Second" and the page language "DQZ" both are true, and only the order of the rows gives
// the pattern precedence. The unused second parameter is there because all conditions share one
// signature, and HasControlContext needs it.
bool IsSecondMixPattern(IDataMgr* data, void*) { return OptionIs(data, "pfsst_MixSizeSettingPattern", "Second"); }
// Looked at for BMP_D010_MixBitmap, where it picks CBitmapCtrl_MixBitmap_DQZ ahead of the row
// without a condition. Other rows whose class names contain DQZ, such as CComboBox_PaperSizeDQZ
// for CMB_T013_PaperSize, carry no condition, so they apply whatever the page language is.
bool IsDqzLanguage(IDataMgr* data, void*) { return OptionIs(data, "PDLKind", "DQZ"); }
// The favourites save and load dialogs of one driver hand their controls
// the favourites' view; without it these items are ordinary ones.
bool HasControlContext(IDataMgr*, void* controlContext) { return controlContext != nullptr; }

// The feature controls' rows (CButton_SP_Edit, CButton_FaxExeTool,
// CButton_JobType and those to come) get their makers from the plug-in's
// registration by item name.
const CCtrCreator::NamedRow kRows[] = {
    // T001
    {{"TXT_T001_BiDiSetupInfo", "TXT_T001_InstallableOptionsInfo", "TXT_T001_AccountingInfo"},
     "CStaticText_Info",
     &Text<CStaticText_Info, 0>},
    // T003
    {{"EDT_T003_PaperSummary"}, "CEditBox_PaperSummary", kNotBuilt},
    {{"EDT_T003_FinishingSummary"}, "CEditBox_FinishingSummary", kNotBuilt},
    {{"BTN_T003_InvokeEWS"}, "CButton_PrinterStatus", kNotBuilt},
    {{"BTN_T003_LoadSetting"}, "CButton_OpenLoadSetting", kNotBuilt},
    {{"BTN_T003_SelectPaper"},
     "CButton_SelectPaper",
     &Summary<CButton_SelectPaper, kTabT003PaperOutput, kEdtT003PaperSummary>},
    {{"BMP_T003_Corporation"}, "CActionBitmap_Corporation", kNotBuilt},
    {{"BMP_T003_BidiLink"}, "CActionBitmap_BidiLink", kNotBuilt},
    {{"CMB_T003_OutputMethod"}, "CComboBox_OutputMethod", kNotBuilt},
    {{"CMB_T003_OutputColor"}, "CComboBox_OutputColor", kNotBuilt},
    {{"BMP_T003_OutputColor"}, "CBitmapCtrl_OutputColor", kNotBuilt},
    {{"BMP_T003_Favorites"}, "CBitmapCtrl_Favorites", kNotBuilt},
    {{"TXT_T003_Favorites"}, "CStaticText_Favorites", kNotBuilt},
    {{"CMB_T003_SelectFavoriteName"}, "CComboBox_SelectFavoriteName", kNotBuilt},
    {{"BTN_T003_SaveSetting"}, "CButton_OpenSaveSetting", kNotBuilt},
    {{"BTN_T003_EditSetting"}, "CButton_OpenEditSetting", kNotBuilt},
    {{"BMP_T003_SelectFinishingA"}, "CBitmapCtrl_FinisherSummaryA", kNotBuilt},
    {{"BMP_T003_SelectFinishingB"}, "CBitmapCtrl_FinisherSummaryB", kNotBuilt},
    {{"BTN_T003_SelectFinishing"},
     "CButtonSummary",
     &Summary<CButtonSummary, kTabT003PaperOutput, kEdtT003FinishingSummary>},
    {{"BTN_T003_JobTypeSetup"}, "CButton_DOT", &Button<CButton_DOT>},
    // T005
    {{"BTN_T005_Defaults"}, "CButton_PrintPosition_Default", kNotBuilt},
    {{"EDT_T005_ImageShiftSummary"}, "CEditBox_ImageShiftSummary", kNotBuilt},
    {{"SPN_T005_Brightness"}, "CSpinEditBox_Density", kNotBuilt},
    {{"EDT_T005_AppZoomValue"}, "CEditBox_AppZoomValue", kNotBuilt},
    {{"SLD_T005_AppZoomValue"}, "CSliderCtrl_AppZoomValue", kNotBuilt},
    {{"CHK_T005_TonerSave"}, "CCheckBox_TonerSave", kNotBuilt},
    {{"CMB_T005_TonerSave"}, "CComboBox_TonerSave", kNotBuilt},
    // T006
    {{"CMB_T006_ImageOrder"}, "CComboBox_ImageOrder", kNotBuilt},
    {{"BMP_T006_BookletFinishingBitmap"}, "CBitmapCtrl_NupBooklet", &Plain<CBitmapCtrl_NupBooklet>},
    {{"EDT_T006_Watermark"}, "CEditBox_WatermarkSummary", kNotBuilt},
    {{"BTN_T006_Watermark"}, "CButtonSummary", &Summary<CButtonSummary, kTabT006LayoutWatermark, kEdtT006Watermark>},
    {{"RBN_T006_PageLayout"}, "CRadioButtons_PageLayout", kNotBuilt},
    {{"BTN_T006_Defaults"}, "CButton_DefaultLayoutWatermark", kNotBuilt},
    {{"BTN_T006_OpenBookletFinishing"}, "CButton_OpenBookletFinishing", kNotBuilt},
    // T009
    {{"BMP_T009_ImageTypePreview"}, "CBitmapCtrl_ImageTypePreview", kNotBuilt},
    {{"LST_T009_RGBColorCorrection", "LST_T009_CMYKColorCorrection"}, "CListBox_GraphicsMode", kNotBuilt},
    {{"BMP_T009_Brightness"}, "CBitmapCtrl_Lightness", kNotBuilt},
    // T010
    {{"LST_T010_SpecialPagesSummary"}, "CListView_SP_Summary", kNotBuilt},
    {{"BTN_T010_SpecialPagesEdit"}, "CButton_SP_Edit", kNotBuilt},
    {{"BTN_T010_SpecialPagesDelete"}, "CButton_SP_Delete", kNotBuilt},
    {{"BTN_T010_SpecialPagesDeleteAll"}, "CButton_SP_DeleteAll", kNotBuilt},
    {{"BTN_T010_IncreasePageOrder"}, "CButton_SP_Move", kNotBuilt},
    {{"BTN_T010_DecreasePageOrder"}, "CButton_SP_Move", kNotBuilt},
    {{"BTN_T010_SpecialPagesUndo"}, "CButton_SP_Undo", kNotBuilt},
    {{"BTN_T010_AddCovers"}, "CButton_SP_AddCovers", kNotBuilt},
    {{"BTN_T010_AddInserts"}, "CButton_SP_AddInserts", kNotBuilt},
    {{"BTN_T010_AddExceptions"}, "CButton_SP_AddExceptions", kNotBuilt},
    {{"BMP_T010_AddCovers"}, "CActionBitmap_Covers", kNotBuilt},
    {{"BMP_T010_AddInserts"}, "CActionBitmap_Inserts", kNotBuilt},
    {{"BMP_T010_AddExceptions"}, "CActionBitmap_Exceptions", kNotBuilt},
    {{"BTN_T010_SpecialPagesHelp"}, "CButton_SP_Help", kNotBuilt},
    // T011
    {{"BMP_T011_ImageTypePreview"}, "CBitmapCtrl_ImageTypePreview", kNotBuilt},
    {{"BTN_T011_Defaults"}, "CButton_DefaultColor", kNotBuilt},
    // T012
    {{"BTN_T012_FaxExeTool"}, "CButton_FaxExeTool", kNotBuilt},
    // By the device platform.
    {{"EDT_T012_SenderName"}, "CEditBox_SenderName", kNotBuilt, &IsSelvorPlatform},
    {{"EDT_T012_SenderName"}, "CEditBoxSBCS", &Plain<CEditBoxSBCS>},
    // T013
    {{"CMB_T013_SelectFavoriteName"}, "CComboBox_SelectFavoriteName", kNotBuilt},
    {{"CMB_T013_SelectFavoriteName_Marlo"}, "CComboBox_SelectFavoriteName_Marlo", kNotBuilt},
    {{"CMB_T013_ImageOrder"}, "CIconicComboBox_ImageOrder", kNotBuilt},
    {{"BTN_T013_InvokeEWS"}, "CButton_PrinterStatus", kNotBuilt},
    {{"TXT_T013_PaperSizeZoomInfo"}, "CStaticText_ZoomInfo_AdvancePaperSelection", kNotBuilt},
    {{"BTN_T013_Defaults"}, "CButton_DefaultPaperOutput", kNotBuilt},
    {{"BMP_T013_FinishingBitmap"}, "CFinishingBitmap", kNotBuilt},
    {{"CHK_T013_ApplicationZoom"}, "CCheckBox_ApplicationZoom", kNotBuilt},
    {{"CMB_T013_PaperSize", "CMB_T013_OutputPaperSize"}, "CComboBox_PaperSizeDQZ", kNotBuilt},
    {{"EDT_T013_SpecifyZoomValue"}, "CEditBox_ApplicationZoom", kNotBuilt},
    {{"BTN_T013_JobTypeSetup"}, "CButton_JobType", kNotBuilt},
    {{"CMB_T013_JobType"}, "CComboBox_JobType", kNotBuilt},
    {{"SPN_T013_Copies"}, "CSpinEditBox_Copies", kNotBuilt},
    {{"SPN_T013_Copies_Marlo"}, "CSpinEditBox_Copies_Marlo", kNotBuilt},
    {{"CMB_T013_Booklet"}, "CComboBox_Booklet", kNotBuilt},
    {{"CLI_T013_BOOKLET"}, "CClickIconCtrl_Booklet", kNotBuilt},
    {{"CLI_T013_COLORMODE"}, "CClickIconCtrl", &ClickIcon<9, 9>},
    {{"CMB_T013_DualColorHue"}, "CIconicComboBox_DualColorHue", kNotBuilt},
    // T014
    {{"BTN_T014_Browse"}, "CButton_BrowseForm", kNotBuilt},
    {{"BTN_T014_NewWatermark"}, "CButton_NewWM", kNotBuilt},
    {{"BTN_T014_EditWatermark"}, "CButton_EditWM", kNotBuilt},
    {{"BTN_T014_DeleteWatermark"}, "CButton_DelWM", kNotBuilt},
    {{"BTN_T014_Defaults"}, "CButton_DefaultT014", kNotBuilt},
    {{"LST_T014_Watermark"}, "CListBox_WaterMark", kNotBuilt},
    {{"BMP_T014_wmPreviewBitmap"}, "CBitmapCtrl_WatermarkPreview", kNotBuilt},
    {{"EDT_T014_FormOverlayName"}, "CEditBox_FormOverlayName", kNotBuilt},
    {{"BTN_T014_RegisterForm"}, "CButton_OpenRegisterForm", kNotBuilt},
    {{"BTN_T014_OpenSealvanSettings"}, "CButton_OpenSealvanSettings", kNotBuilt},
    // T016
    {{"CMB_T016_SelectFavoriteName_Marlo"}, "CComboBox_SelectFavoriteName_Marlo", kNotBuilt},
    {{"BTN_T016_InvokeEWS"}, "CButton_PrinterStatus", kNotBuilt},
    {{"TXT_T016_PaperSizeZoomInfo"}, "CStaticText_ZoomInfo_AdvancePaperSelection", kNotBuilt},
    {{"CMB_T016_InputBin"}, "CComboBox_InputBinAndPaperInfo", &Trays<true>},
    {{"BMP_T016_FinishingBitmap"}, "CFinishingBitmap", kNotBuilt},
    {{"TXT_T016_OutputBin"}, "CStaticText_OutputBin", kNotBuilt},
    {{"BTN_T016_OpenStapleOrPunch"}, "CButton_DOT", &Button<CButton_DOT>},
    {{"CLI_T016_BOOKLET"}, "CClickIconCtrl_Booklet", kNotBuilt},
    {{"CLI_T016_COLORMODE"}, "CClickIconCtrl", &ClickIcon<9, 9>},
    // T017
    {{"LST_T017_DualColorHue"}, "CListBox_DualColorHue", &CCtrCreator::MakeControl<CListBox_DualColorHue>},
    {{"BMP_T017_Lightness", "BMP_T017_Contrast"}, "CBitmapCtrl_Lightness", kNotBuilt},
    {{"BMP_T017_ImageSettingsPreview"}, "CBitmapCtrl_ImageSettingsPreview", kNotBuilt},
    {{"SPN_T017_Lightness", "SPN_T017_Contrast", "SPN_T017_Saturation"}, "CSpinEditBox_Density", kNotBuilt},
    {{"LST_T017_ImageType"}, "CListBox_ImageType", &CCtrCreator::MakeControl<CListBox_ImageType>},
    // T018
    {{"BMP_T018_FinishingBitmap"}, "CFinishingBitmap", kNotBuilt},
    {{"BMP_T018_BookletFinishingBitmap"}, "CBitmapCtrl_NupBooklet", &Plain<CBitmapCtrl_NupBooklet>},
    // T019
    {{"RBN_T019_OutputColor"}, "CRadioButtons_OutputColor", kNotBuilt},
    // T020
    {{"CHK_T020_ApplicationZoom"}, "CCheckBox_AppZoom", kNotBuilt},
    {{"EDT_T020_SpecifyZoomValue"}, "CEditBox_AppZoom", kNotBuilt},
    // C002
    {{"BTN_C002_Pro_BrowseMonitor", "BTN_C002_InputImage"}, "CButton_BrowseProFile", kNotBuilt},
    {{"CMB_C002_PRO_MONITOR", "CMB_C002_PRO_INPUTIMAGE"}, "CComboBox_ProFile", kNotBuilt},
    {{"RBN_C002_ProFileSettings"}, "CRadioButtons_ProFileSettings", kNotBuilt},
    {{"BTN_C002_Defaults"}, "CButton_DefaultProFile", kNotBuilt},
    // C006
    {{"BTN_C006_Defaults"}, "CButton_PrintPosition_Default", kNotBuilt},
    // C008
    {{"SPN_C008_FinishingSizeLength"}, "CSpinEditBox_FinishingSizeLength", kNotBuilt},
    {{"SPN_C008_FinishingSizeWidth"}, "CSpinEditBox_FinishingSizeWidth", kNotBuilt},
    {{"BMP_C008_CutMethodBitmap"}, "CBitmapCtrl_CutMethod", kNotBuilt},
    {{"CMB_C008_BodyPaperSize", "CMB_C008_FinishingSize"}, "CComboBox_PerfectBindingPaperSize", kNotBuilt},
    {{"RBN_C008_Units"}, "CRadioButtons_Units", &Radio<CRadioButtons_Units, 3>},
    {{"CMB_C008_CutMethod"}, "CComboBox_CutMethod", kNotBuilt},
    // C010
    {{"LST_C010_PerfectBindingSettingSummary"}, "CListBox_PB_Summary", kNotBuilt},
    // C011
    {{"SPN_C011_FinishingSizeShift_HeadTail", "SPN_C011_FinishingSizeShift_Fore"},
     "CSpinEditBox_PerfectBinding",
     kNotBuilt},
    {{"BMP_C011_FinishingSizeShiftBitmap"}, "CBitmapCtrl_FinishingSizeShift", kNotBuilt},
    // C012
    {{"SPN_C012_ImagePositionShift_Height", "SPN_C012_ImagePositionShift_Width"},
     "CSpinEditBox_PerfectBinding",
     kNotBuilt},
    // C013
    {{"SPN_C013_TrimAngleShift_Head", "SPN_C013_TrimAngleShift_Tail", "SPN_C013_TrimAngleShift_Fore",
      "SPN_C013_TrimAngleShift_Head_TopBind", "SPN_C013_TrimAngleShift_Tail_TopBind"},
     "CSpinEditBox_PerfectBinding",
     kNotBuilt},
    // C014
    {{"SPN_C014_TrimPositionShift_HeadTail"}, "CSpinEditBox_PerfectBinding", kNotBuilt},
    // C015
    {{"SPN_C015_CoverPositionShift_Vertical", "SPN_C015_CoverPositionShift_Horizontal"},
     "CSpinEditBox_PerfectBinding",
     kNotBuilt},
    // Names without a page code.
    {{"BTN_PaperOutputDefaults", "BTN_GeneralDefaults"}, "CButton_DefaultPaperOutput", kNotBuilt},
    // D001
    {{"CMB_D001_AccountingSystem"}, "CComboBox_AccountingSystem", kNotBuilt},
    {{"CMB_D001_SpecifyJobOwnerName"}, "CComboBox_SpecifyJobOwnerName", kNotBuilt},
    {{"EDT_D001_JobOwnerName"}, "CEditBox_JobOwnerName_Init", kNotBuilt},
    {{"EDT_D001_JobOwnerNamePassword"}, "CEditBox_JobOwnerNamePassword", kNotBuilt},
    {{"EDT_D001_AccountID"}, "CEditBoxSBCS", &Plain<CEditBoxSBCS>},
    {{"EDT_D001_BillingID"}, "CEditBox_BillingID", kNotBuilt},
    {{"EDT_D001_BillingIDPassword"}, "CEditBox_BillingIDPassword", kNotBuilt},
    {{"BTN_D001_Defaults"}, "CButton_DefaultAccounting", kNotBuilt},
    // D002
    {{"EDT_D002_SecurePrintUserID"}, "CEditBox_SecurePrintUserID", kNotBuilt},
    {{"EDT_D002_SecurePrintPasscode"}, "CEditBox_SecurePrintPasscode", kNotBuilt},
    {{"EDT_D002_RetrieveDocName"}, "CEditBoxMBCS_DocName", kNotBuilt},
    // D003
    {{"EDT_D003_SecurePrintUserID"}, "CEditBox_SecurePrintUserID", kNotBuilt},
    {{"EDT_D003_RetrieveDocName"}, "CEditBoxMBCS_DocName", kNotBuilt},
    // D004
    {{"EDT_D004_RetrieveDocName"}, "CEditBoxMBCS_DocName", kNotBuilt},
    // D005
    {{"EDT_D005_RetrieveDocName"}, "CEditBoxMBCS_DocName", kNotBuilt},
    {{"EDT_D005_MailboxNumber"}, "CEditBox_MailBoxNumber", kNotBuilt},
    {{"EDT_D005_MailboxPassword"}, "CEditBoxSBCS", &Plain<CEditBoxSBCS>},
    // D007
    {{"EDT_D007_PaperSummary"}, "CEditBox_PaperSummary", kNotBuilt},
    {{"CMB_D007_PaperSize"}, "CComboBox_PaperSize", kNotBuilt},
    {{"TXT_D007_ZoomInfo"}, "CStaticText_ZoomInfo_AdvancePaperSelection", kNotBuilt},
    {{"EDT_D007_ZoomInfo"}, "CEditBox_D007_ZoomInfo_AdvancePaperSelection", kNotBuilt},
    // D008
    {{"EDT_D008_SeparatorLocations"}, "CEditBox_SeparatorLocations", kNotBuilt},
    {{"CMB_D008_FrontCoverTray", "CMB_D008_BackCoverTray", "CMB_D008_SeparatorTray"},
     "CComboBox_InputBinAndPaperInfo",
     &Trays<true>},
    // D009
    {{"EDT_D009_PaperSummary"}, "CEditBox_PaperSummary", kNotBuilt},
    {{"CMB_D009_OHPPaperTray"}, "CComboBox_InputBinAndPaperInfo", &Trays<false>},
    // D010
    {{"TXT_D010_MixPageSize"}, "CStaticText_MixPageSize", kNotBuilt},
    {{"TXT_D010_MixSizeInfo"}, "CStaticText_MixPageInfo", kNotBuilt},
    // One picture by the mix pattern, else by the page language.
    {{"BMP_D010_MixBitmap"}, "CBitmapCtrl_MixBitmap_Second", kNotBuilt, &IsSecondMixPattern},
    {{"BMP_D010_MixBitmap"}, "CBitmapCtrl_MixBitmap_DQZ", kNotBuilt, &IsDqzLanguage},
    {{"BMP_D010_MixBitmap"}, "CBitmapCtrl_MixBitmap", kNotBuilt},
    // D014
    {{"SPN_D014_TrimWidth"}, "CSpinEditBox_TrimWidth", kNotBuilt},
    {{"TXT_D014_TrimmingSize"}, "CStaticText_TrimmingSize", kNotBuilt},
    {{"TXT_D014_UnitTrimWidth"}, "CStaticText_Units", &Text<CStaticText_Units, 0>},
    {{"RBN_D014_Units"}, "CRadioButtons_Units", &Radio<CRadioButtons_Units, 3>},
    {{"RBN_D014_FoldingType"}, "CRadioButtons_FoldingType", kNotBuilt},
    {{"TXT_D014_BIFOLDSINGLETITLE", "TXT_D014_BIFOLDMULTIPLETITLE", "TXT_D014_CTRIFOLDSINGLETITLE",
      "TXT_D014_ZTRIFOLDSINGLETITLE"},
     "CStaticTextTitle_FoldingType",
     kNotBuilt},
    // D016
    {{"EDT_D016_SheetsPerSubsets"}, "CEditBox_SheetsPerSubsets", kNotBuilt},
    {{"RBN_D016_Units"}, "CRadioButtons_BookletCreationUnits", kNotBuilt},
    {{"RBN_D016_Divide"}, "CRadioButtons_Divide", kNotBuilt},
    {{"RBN_D016_BookletFinishing"}, "CRadioButtons_BookletFinishing", kNotBuilt},
    {{"TXT_D016_CenterMarginsUnit"}, "CStaticText_BookletCreationUnits", kNotBuilt},
    {{"BMP_D016_BookletFinishingBitmap"}, "CBitmapCtrl_NupBooklet", &Plain<CBitmapCtrl_NupBooklet>},
    {{"SPN_D016_CenterMarginWidth"}, "CSpinEditBox_CenterMarginWidth", kNotBuilt},
    // D018
    {{"CMB_D018_SaveSettingName"}, "CEditComboBox_Favorite_PS", kNotBuilt, &HasControlContext},
    {{"BTN_D018_DeleteSetting"}, "CButton_DeleteSetting", kNotBuilt, &HasControlContext},
    {{"BTN_D018_SaveSetting"}, "CButton_FavoriteOk_PS", kNotBuilt, &HasControlContext},
    // D019
    {{"BTN_D019_DeleteSetting"}, "CButton_DeleteSetting", kNotBuilt, &HasControlContext},
    {{"CMB_D019_LoadSettingName"}, "CComboBox_Favorite_PS", kNotBuilt, &HasControlContext},
    // D022
    {{"CMB_D022_RGBColorCorrection", "CMB_D022_CMYKColorCorrection"}, "CComboBox_RGBColorCorrection", kNotBuilt},
    // D023
    {{"BMP_D023_INDICATOR"}, "CBitmapCtrl_Indicator", kNotBuilt},
    {{"SPN_D023_LowDensity", "SPN_D023_MiddleDensity", "SPN_D023_HighDensity"}, "CSpinEditBox_Density", kNotBuilt},
    // D024
    {{"SPN_D024_LeftRightShift", "SPN_D024_UpDownShift"}, "CSpinEditBox_Decimal", &Decimal<1, 10, true>},
    {{"TXT_D024_LeftRightShift", "TXT_D024_UpDownShift"}, "CStaticText_PrintPositionUnits", kNotBuilt},
    {{"RBN_D024_Units"}, "CRadioButtons_PrintPositionUnits", kNotBuilt},
    {{"BTN_D024_Defaults"}, "CButton_PrintPosition_Default", kNotBuilt},
    // D025
    {{"EDT_D025_SheetsPerSubsets"}, "CEditBox_SheetsPerSubsets", kNotBuilt},
    {{"RBN_D025_Units"}, "CRadioButtons_BookletFinishingUnits", kNotBuilt},
    {{"TXT_D025_CenterMarginsUnit"}, "CStaticText_BookletFinishingUnits", kNotBuilt},
    {{"RBN_D025_Divide"}, "CRadioButtons_Divide", kNotBuilt},
    {{"RBN_D025_BookletFinishing"}, "CRadioButtons_BookletFinishing", kNotBuilt},
    {{"BMP_D025_BookletFinishingBitmap"}, "CBitmapCtrl_NupBooklet", &Plain<CBitmapCtrl_NupBooklet>},
    {{"SPN_D025_CenterMarginWidth"}, "CSpinEditBox_CenterMarginWidth", kNotBuilt},
    // D026
    {{"BTN_D026_wmOpenStampColor"}, "CButton_OpenStampColor", kNotBuilt},
    {{"BTN_D026_wmOpenStampFont"}, "CButton_OpenStampFont", kNotBuilt},
    {{"BTN_D026_wmOpenSelectBitmap"}, "CButton_OpenSelectBitmap", kNotBuilt},
    {{"BMP_D026_wmPreviewBitmap"}, "CBitmapCtrl_WatermarkPreview", kNotBuilt},
    {{"SPN_D026_wmHorizontal", "SPN_D026_wmVertical"}, "CSpinEditBox_Decimal", &Decimal<0, 10, true>},
    {{"RBN_D026_wmPosition"}, "CRadioButtons_WmPosition", kNotBuilt},
    {{"EDT_D026_wmName", "EDT_D026_wmText"}, "CEditBox_WmName", kNotBuilt},
    {{"BTN_D026_Defaults"}, "CButton_DefaultWatermark", kNotBuilt},
    {{"RBN_D026_wmUnits"}, "CRadioButtons_Units", &Radio<CRadioButtons_Units, 3>},
    // D027
    {{"EDT_D027_EMailAddress"}, "CEditBox_EmailAddress", kNotBuilt},
    {{"BTN_D027_OK"}, "CButton_EmailAddressOk", kNotBuilt},
    // D028
    {{"SPN_D028_MarginShiftSide1", "SPN_D028_MarginShiftSide2"}, "CSpinEditBox_Decimal", &Decimal<0, 10, true>},
    {{"TXT_D028_MarginShiftSide1_Units", "TXT_D028_MarginShiftSide2_Units"},
     "CStaticText_Units",
     &Text<CStaticText_Units, 0>},
    {{"RBN_D028_Units"}, "CRadioButtons_Units", &Radio<CRadioButtons_Units, 3>},
    // D029
    {{"TXT_D029_AboutModelName", "TXT_D029_VersionInfo", "TXT_D029_CommentInfo", "TXT_D029_CopyRightInfo"},
     "CStaticText_VersionInfo",
     kNotBuilt},
    {{"BTN_D029_ExecuteWebSite"}, "CButton_ExecuteWebSite", kNotBuilt},
    {{"BMP_D029_CORPORATELOGO2"}, "CActionBitmap_Corporation", kNotBuilt},
    {{"BMP_D029_CORPORATELOGO"}, "CBitmapCtrl_CorporationLogo", kNotBuilt},
    // D030
    {{"EDT_D030_JobOwnerNamePassword_Popup"}, "CEditBox_JobOwnerNamePassword", kNotBuilt},
    {{"EDT_D030_BillingIDPassword_Popup"}, "CEditBox_BillingIDPassword", kNotBuilt},
    {{"EDT_D030_JobOwnerName_Popup"}, "CEditBox_JobOwnerName_Popup", kNotBuilt},
    {{"EDT_D030_AccountID_Popup"}, "CEditBox_AccountID_Popup", kNotBuilt},
    {{"EDT_D030_BillingID_Popup"}, "CEditBox_BillingID_Popup", kNotBuilt},
    {{"BTN_D030_OK"}, "CButton_EnterUserDetailsOk", kNotBuilt},
    // D032
    {{"LST_D032_InstallableOptionList"}, "CListBox_OptionList", kNotBuilt},
    {{"ST_D032_ProductName"}, "CStaticText_ProductName", kNotBuilt},
    {{"CMB_D032_SettingsToChange"}, "CComboBox_SettingsToChange", kNotBuilt},
    {{"BTN_D032_OptionsDefault"}, "CButton_DefaultOptions", kNotBuilt},
    // D034
    {{"SPN_D034_CustomPageWidth", "SPN_D034_CustomPageLength"}, "CSpinEditBox_Decimal", &Decimal<1, 10, true>},
    {{"TXT_D034_UNITCUSTOMPAGEWIDTH", "TXT_D034_UNITCUSTOMPAGELENGTH"},
     "CStaticText_Units",
     &Text<CStaticText_Units, 0>},
    {{"RBN_D034_CustomPageUnits"}, "CRadioButtons_Units", &Radio<CRadioButtons_Units, 3>},
    // D035
    {{"EDT_D035_CoverPaperSummary", "EDT_D035_JobSettingReferenceSummary", "EDT_D035_BackCoverPaperSummary"},
     "CEditBox_SPPaperSummary",
     kNotBuilt},
    {{"BTN_D035_CoverSelectPaper"},
     "CButton_SPSelectPaper",
     &Summary<CButton_SPSelectPaper, kDlgD035AddCovers, kEdtD035CoverPaperSummary>},
    {{"BTN_D035_BackCoverSelectPaper"},
     "CButton_SPSelectPaper",
     &Summary<CButton_SPSelectPaper, kDlgD035AddCovers, kEdtD035BackCoverPaperSummary>},
    {{"BTN_D035_Defaults"}, "CButton_DefaultSPPaper", kNotBuilt},
    {{"CMB_D035_CoverOptions"}, "CComboBox_CoverOptions", kNotBuilt},
    // D036
    {{"EDT_D036_InsertPaperSummary", "EDT_D036_JobSettingReferenceSummary"}, "CEditBox_SPPaperSummary", kNotBuilt},
    {{"CMB_D036_InsertOptions"}, "CComboBox_InsertOptions", kNotBuilt},
    {{"EDT_D036_InsertPages"}, "CEditBox_Pages", kNotBuilt},
    {{"BTN_D036_InsertSelectPaper"},
     "CButton_SPSelectPaper",
     &Summary<CButton_SPSelectPaper, kHostPage, kEdtD036InsertPaperSummary>},
    {{"BTN_D036_OK"}, "CButton_AddSPPages", kNotBuilt},
    {{"BTN_D036_Defaults"}, "CButton_DefaultSPPaper", kNotBuilt},
    // D037
    {{"EDT_D037_ExceptionPaperSummary", "EDT_D037_JobSettingReferenceSummary"}, "CEditBox_SPPaperSummary", kNotBuilt},
    {{"EDT_D037_ExceptionPages"}, "CEditBox_Pages", kNotBuilt},
    {{"BTN_D037_ExceptionSelectPaper"},
     "CButton_SPSelectPaper",
     &Summary<CButton_SPSelectPaper, kDlgD037AddExceptions, kEdtD037ExceptionPaperSummary>},
    {{"BMP_D037_ExceptionDuplex"}, "CSelectOptionBitmap_NoChange", kNotBuilt},
    {{"CMB_D037_ExceptionDuplex"}, "CComboBox_NoChange", kNotBuilt},
    {{"BTN_D037_OK"}, "CButton_AddSPPages", kNotBuilt},
    {{"BTN_D037_Defaults"}, "CButton_DefaultSPPaper", kNotBuilt},
    // D038
    {{"BTN_D038_GetPrinterInfomation"}, "CButton_GetprinterInfomation", kNotBuilt},
    {{"RBN_D038_BiDirectionalCommunication"}, "CRadioButtons_BiDirectionalCommunication", kNotBuilt},
    {{"EDT_D038_ADCResult"}, "CEdit_ADCResult", kNotBuilt},
    // D039
    {{"CMB_D039_SPPaperSize", "CMB_D039_SPPaperSize2nd", "CMB_D039_SPPaperColor", "CMB_D039_SPPaperColor2nd",
      "CMB_D039_SPPaperType", "CMB_D039_SPPaperType2nd"},
     "CComboBox_NoChange",
     kNotBuilt},
    {{"EDT_D039_SPPaperSummary", "EDT_D039_SPPaperSummary2nd"}, "CEditBox_SPPaperSummary", kNotBuilt},
    {{"BTN_D039_Defaults", "BTN_D039_Defaults2nd"}, "CButton_DefaultSPPaper", kNotBuilt},
    // D040
    {{"SPN_D040_CustomPageWidth", "SPN_D040_CustomPageWidth2nd", "SPN_D040_CustomPageLength",
      "SPN_D040_CustomPageLength2nd"},
     "CSpinEditBox_Decimal",
     &Decimal<1, 10, true>},
    {{"TXT_D040_CustomPageWidth_Unit", "TXT_D040_CustomPageWidth_Unit2nd", "TXT_D040_CustomPageLength_Unit",
      "TXT_D040_CustomPageLength_Unit2nd"},
     "CStaticText_Units",
     &Text<CStaticText_Units, 0>},
    {{"RBN_D040_CustomPageUnits", "RBN_D040_CustomPageUnits2nd"},
     "CRadioButtons_Units",
     &Radio<CRadioButtons_Units, 3>},
    // D045
    {{"LST_D045_SpecialPagesSummary"}, "CListView_SP_Summary", kNotBuilt},
    {{"BTN_D045_SpecialPagesEdit"}, "CButton_SP_Edit", kNotBuilt},
    {{"BTN_D045_SpecialPagesDelete"}, "CButton_SP_Delete", kNotBuilt},
    {{"BTN_D045_SpecialPagesDeleteAll"}, "CButton_SP_DeleteAll", kNotBuilt},
    {{"BTN_D045_IncreasePageOrder"}, "CButton_SP_Move", kNotBuilt},
    {{"BTN_D045_DecreasePageOrder"}, "CButton_SP_Move", kNotBuilt},
    {{"BTN_D045_SpecialPagesUndo"}, "CButton_SP_Undo", kNotBuilt},
    {{"BTN_D045_AddCovers"}, "CButton_SP_AddCovers", kNotBuilt},
    {{"BTN_D045_AddInserts"}, "CButton_SP_AddInserts", kNotBuilt},
    {{"BTN_D045_AddExceptions"}, "CButton_SP_AddExceptions", kNotBuilt},
    {{"BMP_D045_AddCovers"}, "CActionBitmap_Covers", kNotBuilt},
    {{"BMP_D045_AddInserts"}, "CActionBitmap_Inserts", kNotBuilt},
    {{"BMP_D045_AddExceptions"}, "CActionBitmap_Exceptions", kNotBuilt},
    {{"BTN_D045_SpecialPagesHelp"}, "CButton_SP_Help", kNotBuilt},
    // D046
    {{"SPN_D046_TabMarginShiftValue"}, "CSpinEditBox_TabMarginShiftValue", kNotBuilt},
    {{"RBN_D046_Units"}, "CRadioButtons_TabMarginShiftUnits", kNotBuilt},
    {{"CMB_D046_TabMarginShift"}, "CComboBox_TabMarginShift", kNotBuilt},
    {{"TXT_D046_TabMarginShiftUnit"}, "CStaticText_TabMarginShiftUnitsText", kNotBuilt},
    // D047
    {{"BTN_D047_Browse"}, "CButton_BrowseForm", kNotBuilt},
    {{"EDT_D047_FormName"}, "CEditBox_FormName", kNotBuilt},
    {{"EDT_D047_Folder"}, "CEditBox_FormFolder", kNotBuilt},
    // D048
    {{"BTN_D048_FavoriteFileRead"}, "CButton_FavoriteFileRead", kNotBuilt},
    {{"BTN_D048_FavoriteFileSave"}, "CButton_OpenFavoriteFileSave", kNotBuilt},
    {{"LST_D048_FavoriteList"}, "CListBox_FavoriteList", kNotBuilt},
    {{"EDT_D048_FavoriteNameEdit"}, "CEditBox_SettingName", kNotBuilt},
    {{"EDT_D048_FavoriteCommentEdit"}, "CEditBox_CommentEdit", kNotBuilt},
    {{"BTN_D048_FavoriteUp"}, "CButton_FavoriteUp", kNotBuilt},
    {{"BTN_D048_FavoriteDown"}, "CButton_FavoriteDown", kNotBuilt},
    {{"BTN_D048_FavoriteDelete"}, "CButton_FavoriteDelete", kNotBuilt},
    {{"TV_D048_FavoriteTreeView"}, "CTreeView_Favorite", kNotBuilt},
    // D049
    {{"BMP_D049_ImageSettingsPreview"}, "CBitmapCtrl_ImageSettingsPreview", kNotBuilt},
    {{"SPN_D049_Lightness", "SPN_D049_Contrast", "SPN_D049_Saturation"}, "CSpinEditBox_Density", kNotBuilt},
    {{"BMP_D049_Lightness", "BMP_D049_Contrast", "BMP_D049_Saturation"}, "CBitmapCtrl_Lightness", kNotBuilt},
    // D052
    {{"SPN_D052_CustomFormWidth", "SPN_D052_CustomFormLength"}, "CSpinEditBox_Decimal_CustomForm", kNotBuilt},
    {{"TXT_D052_UNITCUSTOMFORMWIDTH", "TXT_D052_UNITCUSTOMFORMLENGTH"},
     "CStaticText_Units",
     &Text<CStaticText_Units, 0>},
    {{"TXT_D052_CustomFormSizeInfo"}, "CStaticText_FormSizeInfo", kNotBuilt},
    {{"RBN_D052_CustomFormUnits"}, "CRadioButtons_Units", &Radio<CRadioButtons_Units, 3>},
    {{"LST_D052_CustomFormListView"}, "CListView_FormList", kNotBuilt},
    {{"BTN_D052_SaveCustomForm"}, "CButton_SaveCustomForm", kNotBuilt},
    {{"BTN_D052_DeleteCustomForm"}, "CButton_DeleteCustomForm", kNotBuilt},
    {{"TXT_D052_CustomFormInfo"}, "CStaticText_FormInfo", kNotBuilt},
    {{"BTN_D052_OK"}, "CButton_CustomFormOK", kNotBuilt},
    {{"BTN_D052_Cancel"}, "CButton_CustomFormCancel", kNotBuilt},
    {{"CHK_D052_AddCustomForm"}, "CCheckBox_AddCustomForm", kNotBuilt},
    {{"CHK_D052_ShareCustomForm"}, "CCheckBox_ShareCustomForm", kNotBuilt},
    {{"EDT_D052_CustomFormName"}, "CEditBox_CustomFormName", kNotBuilt},
    {{"BMP_D052_CustomFormPreview"}, "CBitmapCtrl_CustomFormPreview", kNotBuilt},
    // D053
    {{"BTN_D053_Browse"}, "CButton_BrowseForm", kNotBuilt},
    {{"EDT_D053_FormOverlayName"}, "CEditBox_FormOverlayName", kNotBuilt},
    {{"EDT_D053_Folder"}, "CEditBox_FormFolder", kNotBuilt},
    // D054
    {{"CMB_D054_FontSetupNotAppFontSize"}, "CEditComboBox_FontSize", kNotBuilt},
    // D056
    {{"LST_D056_HFPrintedItems"}, "CListBox_HFPrintedItems", kNotBuilt},
    {{"CMB_D056_HFFont"}, "CComboBox_HFFont", kNotBuilt},
    {{"CMB_D056_HFFontSize"}, "CEditComboBox_HFFontSize", kNotBuilt},
    {{"CMB_D056_HFFontColor"}, "CComboBox_HFFontColor", kNotBuilt},
    // D058
    {{"CMB_D058_SaveSettingName"}, "CEditComboBox_Favoriate_PCLDQZ", kNotBuilt},
    {{"EDT_D058_FavoriteCommentSave"}, "CEditBox_CommentSave", kNotBuilt},
    // D059
    {{"CHK_D059_BookletTrim"}, "CCheckBox_TrimWidth", kNotBuilt},
    {{"SPN_D059_TrimWidth"}, "CSpinEditBox_TrimWidth", kNotBuilt},
    {{"TXT_D059_DisplayTrimWidth"}, "CStaticText_DisplayTrimWidth", kNotBuilt},
    {{"TXT_D059_UnitTrimWidth"}, "CStaticText_Units", &Text<CStaticText_Units, 0>},
    {{"RBN_D059_Units"}, "CRadioButtons_Units", &Radio<CRadioButtons_Units, 3>},
    // D060
    {{"TXT_D060_PaperSizeZoomInfo"}, "CStaticText_ZoomInfo_AdvancePaperSelection", kNotBuilt},
    {{"BMP_D060_FinishingBitmap"}, "CFinishingBitmap", kNotBuilt},
    {{"CMB_D060_OHPPaperTray"}, "CComboBox_InputBinAndPaperInfo", &Trays<false>},
    // D061
    {{"TXT_D061_PaperSizeZoomInfo"}, "CStaticText_ZoomInfo_AdvancePaperSelection", kNotBuilt},
    {{"TXT_D061_CenterMarginInfo"}, "CStaticText_CenterMarginInfo", kNotBuilt},
    {{"SPN_D061_CenterMarginWidth"}, "CSpinEditBox_Decimal", &Decimal<0, 10, true>},
    {{"SPN_D061_TrimWidth"}, "CSpinEditBox_TrimWidth", kNotBuilt},
    {{"TXT_D061_TrimmingSize"}, "CStaticText_TrimmingSize", kNotBuilt},
    {{"TXT_D061_UnitTrimWidth", "TXT_D061_CenterMarginsUnit"}, "CStaticText_Units", &Text<CStaticText_Units, 0>},
    {{"RBN_D061_Units"}, "CRadioButtons_Units", &Radio<CRadioButtons_Units, 3>},
    {{"BMP_D061_FinishingBitmap"}, "CFinishingBitmap", kNotBuilt},
    {{"RBN_D061_PageLayout"}, "CRadioButtons_PageLayoutDQZ", kNotBuilt},
    {{"CMB_D061_PosterMode"}, "CIconicComboBox_PosterMode", kNotBuilt},
    {{"RBN_D061_Divide"}, "CRadioButtons_Divide", kNotBuilt},
    {{"SPN_D061_SheetsPerSubsets"}, "CSpinEditBox_SheetsPerSubsets", kNotBuilt},
    {{"CMB_D061_CreepPaperType"}, "CComboBox_CreepPaperType", kNotBuilt},
    {{"SPN_D061_CreepSize"}, "CSpinEditBox_Decimal", &Decimal<2, 100, true>},
    {{"SPN_D061_CreepMarginSize"}, "CSpinEditBox_CreepMarginSize", kNotBuilt},
    // D066
    {{"CMB_D066_InputBin"}, "CComboBox_InputBinAndPaperInfo", &Trays<true>},
    // D071
    {{"SPN_D071_MarginsEntry_Left"}, "CSpinEditBox_MarginLeft", kNotBuilt},
    {{"SPN_D071_MarginsEntry_Right"}, "CSpinEditBox_MarginRight", kNotBuilt},
    {{"SPN_D071_MarginsEntry_Top"}, "CSpinEditBox_MarginTop", kNotBuilt},
    {{"SPN_D071_MarginsEntry_Bottom"}, "CSpinEditBox_MarginBottom", kNotBuilt},
    {{"TXT_D071_UnitMargins_Left", "TXT_D071_UnitMargins_Right", "TXT_D071_UnitMargins_Top",
      "TXT_D071_UnitMargins_Bottom"},
     "CStaticText_Units",
     &Text<CStaticText_Units, 0>},
    {{"RBN_D071_Units"}, "CRadioButtons_Units", &Radio<CRadioButtons_Units, 3>},
    {{"LST_D071_MarginsEntryList"}, "CListBox_MarginsEntry", kNotBuilt},
    {{"CMB_D071_MarginsPaperSize"}, "CComboBox_MarginsPaperSize", kNotBuilt},
    // D074
    {{"SPN_D074_ScaleVertical", "SPN_D074_ScaleHorizontal"}, "CSpinEditBox_Decimal", &Decimal<2, 100, false>},
    // D075
    {{"EDT_D075_SpecifyURL"}, "CEditBox_URL", kNotBuilt},
    {{"BTN_D075_OK"}, "CButton_URLOk", kNotBuilt},
    // D078
    {{"RBN_D078_Units"}, "CRadioButtons_CreepSettingUnits", kNotBuilt},
    {{"CMB_D078_CreepPaperType"}, "CComboBox_CreepPaperType", kNotBuilt},
    {{"SPN_D078_CreepSize"}, "CSpinEditBox_Decimal", &Decimal<2, 100, true>},
    {{"SPN_D078_CreepMarginSize"}, "CSpinEditBox_CreepMarginSize", kNotBuilt},
    // D091
    {{"BTN_D091_BACK"}, "CButton_FeedmapBack", kNotBuilt},
    {{"BTN_D091_NEXT"}, "CButton_FeedmapNext", kNotBuilt},
    {{"BTN_D091_FINISH"}, "CButton_FeedmapOk", kNotBuilt},
    {{"RBN_D091_FeedmapObjectType"}, "CRadioButtons_ObjectType", kNotBuilt},
    {{"BMP_D091_FeedmapObjectTypeBitmap"}, "CBitmapCtrl_ObjectType", kNotBuilt},
    {{"BMP_D091_FeedmapStatus_Step1", "BMP_D091_FeedmapStatus_Step2", "BMP_D091_FeedmapStatus_Step3"},
     "CBitmapCtrl_StatusStep",
     kNotBuilt},
    {{"TXT_D091_FeedmapStatus_Step1", "TXT_D091_FeedmapStatus_Step2", "TXT_D091_FeedmapStatus_Step3"},
     "CStaticText_StatusStep",
     kNotBuilt},
    {{"TXT_D091_FeedmapStatus_InfoFrame", "TXT_D091_FeedmapStatus_Info"}, "CStaticText_StatusText", kNotBuilt},
    {{"BMP_D091_FeedmapGuidanceBitmap"}, "CBitmapCtrl_GuidanceBitmap", kNotBuilt},
    {{"TXT_D091_FeedmapGuidance_InfoFrame", "TXT_D091_FeedmapGuidance_Info"}, "CStaticText_GuidanceText", kNotBuilt},
    // D092
    {{"EDT_D092_SecurePrintUserID"}, "CEditBox_PrivateMailboxUserID", kNotBuilt},
    {{"EDT_D092_SecurePrintPasscode"}, "CEditBox_SecurePrintPasscode", kNotBuilt},
    {{"EDT_D092_RetrieveDocName"}, "CEditBoxMBCS_DocName", kNotBuilt},
    // D093
    {{"EDT_D093_SecurePrintUserID"}, "CEditBox_SecurePrintUserID", kNotBuilt},
    {{"EDT_D093_RetrieveDocName"}, "CEditBoxMBCS_DocName", kNotBuilt},
};

}  // namespace

// Gives access to the table, which is otherwise visible only inside this source file. The span is
// a pointer and a count over the static array: nothing is copied, the count follows the array when
// rows are added, and the caller must not free anything. Rows come in table order, and a reader
// has to respect it: EDT_T012_SenderName appears twice and BMP_D010_MixBitmap three times, with
// the conditional rows before the one without a condition. Taking the last match, or sorting the
// rows, would let the general row hide the special ones.
std::span<const CCtrCreator::NamedRow> CCtrCreator::NamedControlRows() { return kRows; }

}  // namespace Qvpf
