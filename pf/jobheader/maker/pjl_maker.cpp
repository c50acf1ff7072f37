#include "jobheader/maker/pjl_maker.h"

#include <algorithm>

#include "jobheader/items/account_items.h"
#include "jobheader/items/booklet_items.h"
#include "jobheader/items/colour_mode_items.h"
#include "jobheader/items/cpr_ucr_items.h"
#include "jobheader/items/fax_items.h"
#include "jobheader/items/finishing_items.h"
#include "jobheader/items/image_quality_items.h"
#include "jobheader/items/job_hold_items.h"
#include "jobheader/items/job_identification_items.h"
#include "jobheader/items/output_items.h"
#include "jobheader/items/perfect_binding_item.h"
#include "jobheader/items/print_job_info_item.h"
#include "jobheader/items/rendering_mode_item.h"
#include "jobheader/items/screen_tone_item.h"
#include "jobheader/items/tray_paper_items.h"
#include "jobheader/maker/structural_items.h"
#include "model/manager/device_model_mgr.h"

namespace Qvpf {

CPjlMaker::CPjlMaker(CDeviceModelMgr* manager, JobInfoRecord* job, const PjlExtraData* extra)
    : manager_(manager), job_(job), extra_(extra) {
  ReadPdlKind();
}

void CPjlMaker::ReadPdlKind() {
  static constexpr const char* kKinds[] = {"PS", "PCL", "DQZ", "RQTM"};
  std::string option;
  if (!manager_ || manager_->GetOption("PDLKind", &option) != S_OK) return;
  for (LONG i = 0; i < static_cast<LONG>(std::size(kKinds)); ++i) {
    if (option == kKinds[i]) pdl_ = i;
  }
}

// One item exists at a time: made, run, appended, destroyed.
template <typename Item>
bool CPjlMaker::RunItem(std::string& out, bool withExtra) {
  Item item(manager_, job_);
  std::string text = item.Run(style_, pdl_, withExtra ? extra_ : nullptr);
  out += text;
  std::fill(text.begin(), text.end(), '\0');
  return !item.Failed();
}

// A header that fails leaves the caller's text as it was: no part of it,
// and none of its key lines, is kept.
bool CPjlMaker::MakeHeader(std::string& out) {
  if (style_ == kPjlStyleNone) return true;
  const size_t kept = out.size();
  if (MakeItems(out)) return true;
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(kept), out.end(), '\0');
  out.resize(kept);
  return false;
}

bool CPjlMaker::MakeItems(std::string& out) {
  // Items see resolved options.
  if (manager_) manager_->CheckAllConstraints();
  std::string platform;
  const bool selvor = manager_ && manager_->GetOption("pfsst_DevicePF", &platform) == S_OK && platform == "Selvor";
  const bool tintpath3 = manager_ && manager_->GetOption("SwitchTintpath", &platform) == S_OK && platform == "Tintpath3";
  const bool pclOrRqtm = pdl_ == kPdlPcl || pdl_ == kPdlRqtm;
  // Each step runs only while no item has failed the header.
  bool ok = true;

  ok = ok && RunItem<CPjlItem_Uel>(out);
  ok = ok && RunItem<CPjlItem_StringCodeSet>(out);
  ok = ok && (!(pclOrRqtm || (pdl_ == kPdlPostScript && selvor)) || RunItem<CPjlItem_DateTime>(out));
  ok = ok && (!(pclOrRqtm || (pdl_ == kPdlPostScript && !selvor)) || RunItem<CPjlItem_DocumentComment>(out));
  ok = ok && RunItem<CPjlItem_JobMode>(out);
  if (pdl_ == kPdlPostScript) {
    ok = ok && RunItem<CPjlItem_ClientId>(out);
    ok = ok && RunItem<CPjlItem_HelperJobAttr>(out);
    ok = ok && RunItem<CPjlItem_HostName>(out);
    ok = ok && RunItem<CPjlItem_PagesPerSheet>(out);
    ok = ok && RunItem<CPjlItem_JobOwnerUser>(out);
    ok = ok && RunItem<CPjlItem_JobOwnerPassword>(out);
    ok = ok && (!tintpath3 || RunItem<CPjlItem_DepartmentId>(out));
    ok = ok && RunItem<CPjlItem_ChargeAccount>(out);
    ok = ok && RunItem<CPjlItem_DocumentName>(out);
    ok = ok && RunItem<CPjlItem_JobHold>(out);
    ok = ok && RunItem<CPjlItem_SecurePrintUser>(out);
    ok = ok && RunItem<CPjlItem_JobName>(out);
    ok = ok && (!selvor || RunItem<CPjlItem_RenderMode>(out));
    ok = ok && RunItem<CPjlItem_TonerSave>(out);
    ok = ok && RunItem<CPjlItem_ImageEnhancement>(out);
    ok = ok && RunItem<CPjlItem_AdjustColorBalance>(out);
    ok = ok && (!selvor || RunItem<CPjlItem_RgbGamma>(out));
    ok = ok && (!selvor || RunItem<CPjlItem_Brightness>(out));
    ok = ok && (!selvor || RunItem<CPjlItem_InvalidateColorProfile>(out));
    ok = ok && (!selvor || RunItem<CPjlItem_Trapping>(out));
    ok = ok && RunItem<CPjlItem_SkipBlankPages>(out);
    ok = ok && RunItem<CPjlItem_BANR>(out);
    ok = ok && RunItem<CPjlItem_MailAddress>(out);
    ok = ok && RunItem<CPjlItem_TABS>(out);
    ok = ok && RunItem<CPjlItem_Fax>(out);
    ok = ok && RunItem<CPjlItem_UserName>(out);
    ok = ok && RunItem<CPjlItem_Copies>(out);
    ok = ok && RunItem<CPjlItem_OCSN>(out);
    ok = ok && RunItem<CPjlItem_MDOC>(out);
    ok = ok && RunItem<CPjlItem_BookletTrim>(out);
    ok = ok && RunItem<CPjlItem_SquareFold>(out);
    ok = ok && RunItem<CPjlItem_ScreenAndToneCurve>(out);
    ok = ok && (!selvor || RunItem<CPjlItem_CprAndUcr>(out));
    ok = ok && (!selvor || RunItem<CPjlItem_GrayGuaranteed>(out));
    ok = ok && RunItem<CPjlItem_LetterheadDuplex>(out);
    ok = ok && RunItem<CPjlItem_MixedSizeRotation>(out);
    ok = ok && RunItem<CPjlItem_FACE>(out);
    ok = ok && RunItem<CPjlItem_ComplementaryColor>(out);
    ok = ok && RunItem<CPjlItem_RenderingMode>(out);
    ok = ok && (!selvor || RunItem<CPjlItem_DocumentComment>(out));
    ok = ok && (!selvor || RunItem<CPjlItem_DateTime>(out));
    ok = ok && RunItem<CPjlItem_PrintJobInfo>(out);
  } else {
    ok = ok && RunItem<CPjlItem_UserName>(out);
    ok = ok && RunItem<CPjlItem_TRCH>(out);
    ok = ok && RunItem<CPjlItem_Duplex>(out);
    ok = ok && RunItem<CPjlItem_ManualDuplex>(out);
    ok = ok && RunItem<CPjlItem_ManualDuplexSide2>(out, true);
    ok = ok && RunItem<CPjlItem_SPSE>(out);
    ok = ok && RunItem<CPjlItem_MSIP>(out);
    ok = ok && RunItem<CPjlItem_APSP>(out);
    ok = ok && RunItem<CPjlItem_JobHold>(out);
    ok = ok && RunItem<CPjlItem_SecurePrintUser>(out);
    ok = ok && RunItem<CPjlItem_JobName>(out);
    ok = ok && RunItem<CPjlItem_RenderMode>(out);
    ok = ok && RunItem<CPjlItem_TonerSave>(out);
    ok = ok && RunItem<CPjlItem_ImageEnhancement>(out);
    ok = ok && RunItem<CPjlItem_AdjustColorBalance>(out);
    ok = ok && RunItem<CPjlItem_BitmapSmoothing>(out);
    ok = ok && RunItem<CPjlItem_Trapping>(out);
    ok = ok && RunItem<CPjlItem_IEXT>(out);
    ok = ok && RunItem<CPjlItem_ClientId>(out);
    ok = ok && RunItem<CPjlItem_JobOwnerPassword>(out);
    ok = ok && (!tintpath3 || RunItem<CPjlItem_DepartmentId>(out));
    ok = ok && RunItem<CPjlItem_ChargeAccount>(out);
    ok = ok && RunItem<CPjlItem_DocumentName>(out);
    ok = ok && RunItem<CPjlItem_MTFCorrection>(out);
    ok = ok && RunItem<CPjlItem_TextSmoothing>(out);
    ok = ok && RunItem<CPjlItem_LineSmoothing>(out);
    ok = ok && RunItem<CPjlItem_SkipBlankPages>(out);
    ok = ok && RunItem<CPjlItem_FaxEcm>(out);
    ok = ok && RunItem<CPjlItem_BANR>(out);
    ok = ok && RunItem<CPjlItem_MailAddress>(out);
    ok = ok && RunItem<CPjlItem_BookletPages>(out, true);
    ok = ok && RunItem<CPjlItem_PagesPerSheet>(out);
    ok = ok && RunItem<CPjlItem_HelperJobAttr>(out);
    ok = ok && RunItem<CPjlItem_Fax>(out);
    ok = ok && RunItem<CPjlItem_JobOwnerUser>(out);
    ok = ok && RunItem<CPjlItem_HostName>(out);
    ok = ok && RunItem<CPjlItem_SPRT>(out);
    ok = ok && RunItem<CPjlItem_BarcodeMode>(out);
    ok = ok && RunItem<CPjlItem_PODR>(out);
    ok = ok && RunItem<CPjlItem_Finisher>(out);
    ok = ok && RunItem<CPjlItem_Staple>(out);
    ok = ok && RunItem<CPjlItem_Punch>(out);
    ok = ok && RunItem<CPjlItem_PunchHoles>(out);
    ok = ok && RunItem<CPjlItem_Fold>(out);
    ok = ok && RunItem<CPjlItem_Copies>(out);
    ok = ok && RunItem<CPjlItem_BookletBindEdge>(out);
    ok = ok && RunItem<CPjlItem_Booklet>(out);
    ok = ok && RunItem<CPjlItem_BookletDivide>(out);
    ok = ok && RunItem<CPjlItem_BookletTrim>(out);
    ok = ok && RunItem<CPjlItem_SquareFold>(out);
    ok = ok && RunItem<CPjlItem_OCSN>(out);
    ok = ok && RunItem<CPjlItem_INPT>(out);
    ok = ok && RunItem<CPjlItem_SlipSheet>(out);
    ok = ok && RunItem<CPjlItem_PaperDirection>(out);
    ok = ok && RunItem<CPjlItem_ComplementaryColor>(out);
    ok = ok && RunItem<CPjlItem_RenderingMode>(out);
    ok = ok && ((pdl_ != kPdlPcl && pdl_ != kPdlDqz) || RunItem<CPjlItem_PrintAsGray>(out));
    ok = ok && (pdl_ != kPdlDqz || RunItem<CPjlItem_EcoPrint>(out));
    ok = ok && RunItem<CPjlItem_ScreenAndToneCurve>(out);
    ok = ok && RunItem<CPjlItem_CprAndUcr>(out);
    ok = ok && RunItem<CPjlItem_GrayGuaranteed>(out);
    ok = ok && RunItem<CPjlItem_TABS>(out);
    ok = ok && RunItem<CPjlItem_MDOC>(out);
    ok = ok && RunItem<CPjlItem_TransparentProcessing>(out);
    ok = ok && (pdl_ != kPdlPcl || RunItem<CPjlItem_LineWidth>(out));
    ok = ok && RunItem<CPjlItem_GradationCorrection>(out);
    ok = ok && RunItem<CPjlItem_MonochromeDocumentFaster>(out);
    ok = ok && RunItem<CPjlItem_LetterheadDuplex>(out);
    ok = ok && RunItem<CPjlItem_SharpnessAdjustment>(out);
    ok = ok && RunItem<CPjlItem_JamRecovery>(out, true);
    ok = ok && RunItem<CPjlItem_MediumColour>(out);
    ok = ok && RunItem<CPjlItem_MixedSizeRotation>(out);
    ok = ok && RunItem<CPjlItem_FACE>(out);
    ok = ok && RunItem<CPjlItem_TABD>(out);
    ok = ok && ((pdl_ == kPdlPcl && selvor) || RunItem<CPjlItem_Sharpness>(out));
    ok = ok && (pdl_ != kPdlDqz || RunItem<CPjlItem_MscfFlag>(out));
    ok = ok && (pdl_ != kPdlDqz || RunItem<CPjlItem_SfnaName>(out));
    ok = ok && (pdl_ != kPdlDqz || RunItem<CPjlItem_SsnaName>(out));
    ok = ok && RunItem<CPjlItem_PeelingPrevention>(out);
    ok = ok && RunItem<CPjlItem_PSMD>(out);
    ok = ok && RunItem<CPjlItem_FDRT>(out);
  }
  ok = ok && RunItem<CPjlItem_PerfectBinding>(out);
  ok = ok && RunItem<CPjlItem_EnterLanguage>(out);
  return ok;
}

bool CPjlMaker::MakeFooter(std::string& out) {
  if (style_ == kPjlStyleNone) return true;
  return RunItem<CPjlItem_Uel>(out) && RunItem<CPjlItem_EndOfJob>(out);
}

}  // namespace Qvpf
