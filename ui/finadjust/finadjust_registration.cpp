/*
 * Ties layout item names to the functions that make their controls. The whole list is entered in
 * one pass, which std::call_once completes a single time however many callers or threads arrive.
 * The strings are the link to the layout, so renaming an item there means changing its string here
 * too.
 */
#include "finadjust_registration.h"

#include <mutex>

#include "creep_controls.h"
#include "ctr_creator.h"
#include "cut_method.h"
#include "pb_pictures.h"
#include "pb_spin_boxes.h"
#include "pb_summary.h"
#include "tab_shift_controls.h"

namespace Qvpf {

void RegisterFinishingAdjustClasses() {
  static std::once_flag once;
  // Callers arriving during the first pass wait until it ends, so each returns with the full list
  // entered. If the pass throws, the flag stays unset and the next call starts again from the
  // first name.
  std::call_once(once, [] {
    CCtrCreator::RegisterControl("CMB_C008_CutMethod", &CCtrCreator::MakeControl<CComboBox_CutMethod>);
    // One class serves both sizes: its commit stores the control's own feature name in
    // "CenterPaperSize", which tells them apart.
    for (const char* name : {"CMB_C008_BodyPaperSize", "CMB_C008_FinishingSize"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CComboBox_PerfectBindingPaperSize>);
    CCtrCreator::RegisterControl("SPN_C008_FinishingSizeLength",
                                 &CCtrCreator::MakeControl<CSpinEditBox_FinishingSizeLength>);
    CCtrCreator::RegisterControl("SPN_C008_FinishingSizeWidth",
                                 &CCtrCreator::MakeControl<CSpinEditBox_FinishingSizeWidth>);
    // These twelve fields share one class, so a change to it reaches all of them, the two
    // "_TopBind" variants included.
    for (const char* name :
         {"SPN_C011_FinishingSizeShift_HeadTail", "SPN_C011_FinishingSizeShift_Fore", "SPN_C012_ImagePositionShift_Height",
          "SPN_C012_ImagePositionShift_Width", "SPN_C013_TrimAngleShift_Head", "SPN_C013_TrimAngleShift_Tail",
          "SPN_C013_TrimAngleShift_Fore", "SPN_C013_TrimAngleShift_Head_TopBind",
          "SPN_C013_TrimAngleShift_Tail_TopBind", "SPN_C014_TrimPositionShift_HeadTail",
          "SPN_C015_CoverPositionShift_Vertical", "SPN_C015_CoverPositionShift_Horizontal"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CSpinEditBox_PerfectBinding>);
    // This picture and the next differ just in the table they look up; both follow the binding
    // position and the cut method.
    CCtrCreator::RegisterControl("BMP_C008_CutMethodBitmap", &CCtrCreator::MakeControl<CBitmapCtrl_CutMethod>);
    CCtrCreator::RegisterControl("BMP_C011_FinishingSizeShiftBitmap",
                                 &CCtrCreator::MakeControl<CBitmapCtrl_FinishingSizeShift>);
    CCtrCreator::RegisterControl("LST_C010_PerfectBindingSettingSummary",
                                 &CCtrCreator::MakeControl<CListBox_PB_Summary>);

    CCtrCreator::RegisterControl("RBN_D078_Units", &CCtrCreator::MakeControl<CRadioButtons_CreepSettingUnits>);
    // The D078 and D061 items get the same classes for paper type and margin, so their behaviour
    // cannot drift apart.
    for (const char* name : {"CMB_D078_CreepPaperType", "CMB_D061_CreepPaperType"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CComboBox_CreepPaperType>);
    for (const char* name : {"SPN_D078_CreepMarginSize", "SPN_D061_CreepMarginSize"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CSpinEditBox_CreepMarginSize>);

    CCtrCreator::RegisterControl("CMB_D046_TabMarginShift", &CCtrCreator::MakeControl<CComboBox_TabMarginShift>);
    CCtrCreator::RegisterControl("RBN_D046_Units", &CCtrCreator::MakeControl<CRadioButtons_TabMarginShiftUnits>);
    CCtrCreator::RegisterControl("SPN_D046_TabMarginShiftValue",
                                 &CCtrCreator::MakeControl<CSpinEditBox_TabMarginShiftValue>);
    CCtrCreator::RegisterControl("TXT_D046_TabMarginShiftUnit",
                                 &CCtrCreator::MakeControl<CStaticText_TabMarginShiftUnitsText>);
  });
}

}  // namespace Qvpf
