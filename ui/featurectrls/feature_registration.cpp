/*
 * Ties layout item names to the functions that make their controls. The creator is given a name
 * and a factory for each special control, and nothing is built at this point. Several names may
 * share one class, and items that look alike on different tabs or dialogs may need different ones,
 * so the full name decides. The whole table is filled once per process, however often registration
 * is asked for.
 */
#include "feature_registration.h"

#include <mutex>

#include "ctr_creator.h"
#include "app_zoom.h"
#include "basic_tab_controls.h"
#include "basic_tab_display.h"
#include "booklet_controls.h"
#include "feature_buttons.h"
#include "finishing_bitmap.h"
#include "paper_size_combo.h"
#include "poster_controls.h"
#include "secure_print_boxes.h"
#include "unit_controls.h"
#include "zoom_info.h"

namespace Qvpf {

// May be called repeatedly and from several threads: later callers wait for the first to finish
// and then do nothing. If a registration throws, the flag stays unset and the next call runs the
// list again from its start.
void RegisterFeatureControls() {
  static std::once_flag once;
  std::call_once(once, [] {
    // MakeControl is a template, so its address stands for one class. The classes share one
    // constructor shape, with context, data, dialog, name and page, which is why many take a last
    // string they ignore.
    CCtrCreator::RegisterControl("BTN_T012_FaxExeTool", &CCtrCreator::MakeControl<CButton_FaxExeTool>);
    CCtrCreator::RegisterControl("BTN_T013_JobTypeSetup", &CCtrCreator::MakeControl<CButton_JobType>);
    for (const char* name : {"CMB_T013_PaperSize", "CMB_T013_OutputPaperSize"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CComboBox_PaperSizeDQZ>);
    // This dialog's paper size has a class of its own, apart from the two boxes of the basic tab
    // above.
    CCtrCreator::RegisterControl("CMB_D007_PaperSize", &CCtrCreator::MakeControl<CComboBox_PaperSize>);
    CCtrCreator::RegisterControl("CMB_D061_PosterMode", &CCtrCreator::MakeControl<CIconicComboBox_PosterMode>);
    CCtrCreator::RegisterControl("RBN_D061_PageLayout", &CCtrCreator::MakeControl<CRadioButtons_PageLayoutDQZ>);
    for (const char* name : {"TXT_D007_ZoomInfo", "TXT_T013_PaperSizeZoomInfo", "TXT_T016_PaperSizeZoomInfo",
                             "TXT_D060_PaperSizeZoomInfo", "TXT_D061_PaperSizeZoomInfo"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CStaticText_ZoomInfo_AdvancePaperSelection>);
    // The check box looks up EDT_T013_SpecifyZoomValue by name to move the focus, so this pair
    // belongs together. The T020 pair further down is tied in the same way to its own value box.
    CCtrCreator::RegisterControl("CHK_T013_ApplicationZoom", &CCtrCreator::MakeControl<CCheckBox_ApplicationZoom>);
    CCtrCreator::RegisterControl("EDT_T013_SpecifyZoomValue", &CCtrCreator::MakeControl<CEditBox_ApplicationZoom>);
    CCtrCreator::RegisterControl("CMB_T013_JobType", &CCtrCreator::MakeControl<CComboBox_JobType>);
    CCtrCreator::RegisterControl("SPN_T013_Copies", &CCtrCreator::MakeControl<CSpinEditBox_Copies>);
    // Derived from the class above: the sample print rule is the same, and the text's vertical
    // placement is added.
    CCtrCreator::RegisterControl("SPN_T013_Copies_Marlo", &CCtrCreator::MakeControl<CSpinEditBox_Copies_Marlo>);
    CCtrCreator::RegisterControl("CMB_T013_Booklet", &CCtrCreator::MakeControl<CComboBox_Booklet>);
    // The clickable icons and the combo box above are different controls, but both install the
    // same booklet handler when initialised.
    for (const char* name : {"CLI_T013_BOOKLET", "CLI_T016_BOOKLET"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CClickIconCtrl_Booklet>);
    CCtrCreator::RegisterControl("CMB_T013_DualColorHue", &CCtrCreator::MakeControl<CIconicComboBox_DualColorHue>);
    CCtrCreator::RegisterControl("TXT_T016_OutputBin", &CCtrCreator::MakeControl<CStaticText_OutputBin>);
    CCtrCreator::RegisterControl("RBN_T019_OutputColor", &CCtrCreator::MakeControl<CRadioButtons_OutputColor>);
    // Not the T013 classes: this check box also writes 100 into its value box directly, and the
    // value box can compute a fit zoom.
    CCtrCreator::RegisterControl("CHK_T020_ApplicationZoom", &CCtrCreator::MakeControl<CCheckBox_AppZoom>);
    CCtrCreator::RegisterControl("EDT_T020_SpecifyZoomValue", &CCtrCreator::MakeControl<CEditBox_AppZoom>);
    CCtrCreator::RegisterControl("RBN_D024_Units", &CCtrCreator::MakeControl<CRadioButtons_PrintPositionUnits>);
    for (const char* name : {"TXT_D024_LeftRightShift", "TXT_D024_UpDownShift"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CStaticText_PrintPositionUnits>);
    // Units are registered per dialog: print position, booklet finishing and booklet creation each
    // use their own classes.
    CCtrCreator::RegisterControl("RBN_D025_Units", &CCtrCreator::MakeControl<CRadioButtons_BookletFinishingUnits>);
    CCtrCreator::RegisterControl("TXT_D025_CenterMarginsUnit",
                                 &CCtrCreator::MakeControl<CStaticText_BookletFinishingUnits>);
    CCtrCreator::RegisterControl("TXT_D016_CenterMarginsUnit",
                                 &CCtrCreator::MakeControl<CStaticText_BookletCreationUnits>);
    for (const char* name : {"BTN_C006_Defaults", "BTN_D024_Defaults", "BTN_T005_Defaults"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CButton_PrintPosition_Default>);
    CCtrCreator::RegisterControl("EDT_D005_MailboxNumber", &CCtrCreator::MakeControl<CEditBox_MailBoxNumber>);
    CCtrCreator::RegisterControl("EDT_D027_EMailAddress", &CCtrCreator::MakeControl<CEditBox_EmailAddress>);
    CCtrCreator::RegisterControl("BTN_D027_OK", &CCtrCreator::MakeControl<CButton_EmailAddressOk>);
    // An edit box, unlike the static TXT_D007_ZoomInfo registered above, so the prefix matters in
    // the lookup.
    CCtrCreator::RegisterControl("EDT_D007_ZoomInfo",
                                 &CCtrCreator::MakeControl<CEditBox_D007_ZoomInfo_AdvancePaperSelection>);
    // Called inside the guarded block, so these controls too are registered under the same once
    // rule.
    RegisterPrintMarginsControls();
    for (const char* name : {"BMP_T013_FinishingBitmap", "BMP_T016_FinishingBitmap", "BMP_T018_FinishingBitmap",
                             "BMP_D060_FinishingBitmap", "BMP_D061_FinishingBitmap"})
      CCtrCreator::RegisterControl(name, [](CSystemUIInfo* context, IDataMgr* data, HWND dialog,
                                            const std::string& item, const std::string&) -> std::unique_ptr<CCtrlBase> {
        return std::make_unique<CFinishingBitmap>(context, data, dialog, item);
      });
    // The boxes of the held and stored jobs.
    for (const char* name : {"EDT_D002_SecurePrintUserID", "EDT_D003_SecurePrintUserID", "EDT_D093_SecurePrintUserID"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CEditBox_SecurePrintUserID>);
    // D092 is kept out of the list above because its user ID box is of another class, though its
    // passcode box below shares one with D002.
    CCtrCreator::RegisterControl("EDT_D092_SecurePrintUserID", &CCtrCreator::MakeControl<CEditBox_PrivateMailboxUserID>);
    for (const char* name : {"EDT_D002_SecurePrintPasscode", "EDT_D092_SecurePrintPasscode"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CEditBox_SecurePrintPasscode>);
    // The document name box is the same class in all six dialogs, including those with no user ID
    // or passcode entry here.
    for (const char* name : {"EDT_D002_RetrieveDocName", "EDT_D003_RetrieveDocName", "EDT_D004_RetrieveDocName",
                             "EDT_D005_RetrieveDocName", "EDT_D092_RetrieveDocName", "EDT_D093_RetrieveDocName"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CEditBoxMBCS_DocName>);
  });
}

}  // namespace Qvpf
