#include "jobheader/maker/pjl_maker.h"

#include <algorithm>

#include "jobheader/items/job/account_items.h"
#include "jobheader/items/output/booklet_items.h"
#include "jobheader/items/image/colour_mode_items.h"
#include "jobheader/items/image/cpr_ucr_items.h"
#include "jobheader/items/job/fax_items.h"
#include "jobheader/items/output/finishing_items.h"
#include "jobheader/items/image/image_quality_items.h"
#include "jobheader/items/job/job_hold_items.h"
#include "jobheader/items/job/job_identification_items.h"
#include "jobheader/items/output/output_items.h"
#include "jobheader/items/output/perfect_binding_item.h"
#include "jobheader/items/job/print_job_info_item.h"
#include "jobheader/items/image/rendering_mode_item.h"
#include "jobheader/items/image/screen_tone_item.h"
#include "jobheader/items/output/tray_paper_items.h"
#include "jobheader/maker/structural_items.h"
#include "model/manager/device_model_mgr.h"

namespace Qvpf {

namespace {

constexpr bool kWithExtra = true;

// The printer and job conditions an item's gate reads.
struct ItemConditions {
  LONG pdl;
  bool selvor;     // "pfsst_DevicePF" is "Selvor"
  bool tintpath3;  // "SwitchTintpath" is "Tintpath3"
};

}  // namespace

// One step of the header: the item (run with or without the extra data),
// its languages and its gate.
struct CPjlMaker::ItemStep {
  // Which languages an item of the header is for.
  enum class Languages { kAllLanguages, kPostScript, kOtherLanguages };

  // When an item runs, beside its languages.
  enum class Gate {
    kAlways,
    kSelvor,
    kTintpath3,
    kDateTimeFirst,   // the date comes early: PCL, RQTM, or PostScript on Selvor
    kCommentFirst,    // the comment comes early: PCL, RQTM, or PostScript elsewhere
    kPclOrDqz,
    kPcl,
    kDqz,
    kNotPclOnSelvor,
  };

  bool (CPjlMaker::*run)(std::string& out, bool withExtra);
  Languages languages;
  Gate gate;
  bool withExtra = false;

  bool Serves(LONG pdl) const;
  bool Opens(const ItemConditions& c) const;
};

bool CPjlMaker::ItemStep::Serves(LONG pdl) const {
  switch (languages) {
    case Languages::kPostScript: return pdl == kPdlPostScript;
    case Languages::kOtherLanguages: return pdl != kPdlPostScript;
    case Languages::kAllLanguages: break;
  }
  return true;
}

bool CPjlMaker::ItemStep::Opens(const ItemConditions& c) const {
  const bool pclOrRqtm = c.pdl == kPdlPcl || c.pdl == kPdlRqtm;
  switch (gate) {
    case Gate::kAlways: return true;
    case Gate::kSelvor: return c.selvor;
    case Gate::kTintpath3: return c.tintpath3;
    case Gate::kDateTimeFirst: return pclOrRqtm || (c.pdl == kPdlPostScript && c.selvor);
    case Gate::kCommentFirst: return pclOrRqtm || (c.pdl == kPdlPostScript && !c.selvor);
    case Gate::kPclOrDqz: return c.pdl == kPdlPcl || c.pdl == kPdlDqz;
    case Gate::kPcl: return c.pdl == kPdlPcl;
    case Gate::kDqz: return c.pdl == kPdlDqz;
    case Gate::kNotPclOnSelvor: return !(c.pdl == kPdlPcl && c.selvor);
  }
  return false;
}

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
  const ItemConditions conditions{
      .pdl = pdl_,
      .selvor = manager_ && manager_->GetOption("pfsst_DevicePF", &platform) == S_OK && platform == "Selvor",
      .tintpath3 = manager_ && manager_->GetOption("SwitchTintpath", &platform) == S_OK && platform == "Tintpath3",
  };
  // The header's items in their order: for every language, then the
  // PostScript ones or those of the other languages, then for every
  // language again.
  using Languages = ItemStep::Languages;
  using Gate = ItemStep::Gate;
  static constexpr ItemStep kSteps[] = {
      {&CPjlMaker::RunItem<CPjlItem_Uel>, Languages::kAllLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_StringCodeSet>, Languages::kAllLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_DateTime>, Languages::kAllLanguages, Gate::kDateTimeFirst},
      {&CPjlMaker::RunItem<CPjlItem_DocumentComment>, Languages::kAllLanguages, Gate::kCommentFirst},
      {&CPjlMaker::RunItem<CPjlItem_JobMode>, Languages::kAllLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_ClientId>, Languages::kPostScript, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_HelperJobAttr>, Languages::kPostScript, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_HostName>, Languages::kPostScript, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_PagesPerSheet>, Languages::kPostScript, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_JobOwnerUser>, Languages::kPostScript, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_JobOwnerPassword>, Languages::kPostScript, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_DepartmentId>, Languages::kPostScript, Gate::kTintpath3},
      {&CPjlMaker::RunItem<CPjlItem_ChargeAccount>, Languages::kPostScript, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_DocumentName>, Languages::kPostScript, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_JobHold>, Languages::kPostScript, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_SecurePrintUser>, Languages::kPostScript, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_JobName>, Languages::kPostScript, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_RenderMode>, Languages::kPostScript, Gate::kSelvor},
      {&CPjlMaker::RunItem<CPjlItem_TonerSave>, Languages::kPostScript, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_ImageEnhancement>, Languages::kPostScript, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_AdjustColorBalance>, Languages::kPostScript, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_RgbGamma>, Languages::kPostScript, Gate::kSelvor},
      {&CPjlMaker::RunItem<CPjlItem_Brightness>, Languages::kPostScript, Gate::kSelvor},
      {&CPjlMaker::RunItem<CPjlItem_InvalidateColorProfile>, Languages::kPostScript, Gate::kSelvor},
      {&CPjlMaker::RunItem<CPjlItem_Trapping>, Languages::kPostScript, Gate::kSelvor},
      {&CPjlMaker::RunItem<CPjlItem_SkipBlankPages>, Languages::kPostScript, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_BANR>, Languages::kPostScript, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_MailAddress>, Languages::kPostScript, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_TABS>, Languages::kPostScript, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_Fax>, Languages::kPostScript, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_UserName>, Languages::kPostScript, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_Copies>, Languages::kPostScript, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_OCSN>, Languages::kPostScript, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_MDOC>, Languages::kPostScript, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_BookletTrim>, Languages::kPostScript, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_SquareFold>, Languages::kPostScript, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_ScreenAndToneCurve>, Languages::kPostScript, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_CprAndUcr>, Languages::kPostScript, Gate::kSelvor},
      {&CPjlMaker::RunItem<CPjlItem_GrayGuaranteed>, Languages::kPostScript, Gate::kSelvor},
      {&CPjlMaker::RunItem<CPjlItem_LetterheadDuplex>, Languages::kPostScript, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_MixedSizeRotation>, Languages::kPostScript, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_FACE>, Languages::kPostScript, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_ComplementaryColor>, Languages::kPostScript, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_RenderingMode>, Languages::kPostScript, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_DocumentComment>, Languages::kPostScript, Gate::kSelvor},
      {&CPjlMaker::RunItem<CPjlItem_DateTime>, Languages::kPostScript, Gate::kSelvor},
      {&CPjlMaker::RunItem<CPjlItem_PrintJobInfo>, Languages::kPostScript, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_UserName>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_TRCH>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_Duplex>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_ManualDuplex>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_ManualDuplexSide2>, Languages::kOtherLanguages, Gate::kAlways, kWithExtra},
      {&CPjlMaker::RunItem<CPjlItem_SPSE>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_MSIP>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_APSP>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_JobHold>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_SecurePrintUser>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_JobName>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_RenderMode>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_TonerSave>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_ImageEnhancement>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_AdjustColorBalance>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_BitmapSmoothing>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_Trapping>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_IEXT>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_ClientId>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_JobOwnerPassword>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_DepartmentId>, Languages::kOtherLanguages, Gate::kTintpath3},
      {&CPjlMaker::RunItem<CPjlItem_ChargeAccount>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_DocumentName>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_MTFCorrection>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_TextSmoothing>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_LineSmoothing>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_SkipBlankPages>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_FaxEcm>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_BANR>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_MailAddress>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_BookletPages>, Languages::kOtherLanguages, Gate::kAlways, kWithExtra},
      {&CPjlMaker::RunItem<CPjlItem_PagesPerSheet>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_HelperJobAttr>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_Fax>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_JobOwnerUser>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_HostName>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_SPRT>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_BarcodeMode>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_PODR>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_Finisher>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_Staple>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_Punch>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_PunchHoles>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_Fold>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_Copies>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_BookletBindEdge>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_Booklet>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_BookletDivide>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_BookletTrim>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_SquareFold>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_OCSN>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_INPT>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_SlipSheet>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_PaperDirection>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_ComplementaryColor>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_RenderingMode>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_PrintAsGray>, Languages::kOtherLanguages, Gate::kPclOrDqz},
      {&CPjlMaker::RunItem<CPjlItem_EcoPrint>, Languages::kOtherLanguages, Gate::kDqz},
      {&CPjlMaker::RunItem<CPjlItem_ScreenAndToneCurve>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_CprAndUcr>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_GrayGuaranteed>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_TABS>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_MDOC>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_TransparentProcessing>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_LineWidth>, Languages::kOtherLanguages, Gate::kPcl},
      {&CPjlMaker::RunItem<CPjlItem_GradationCorrection>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_MonochromeDocumentFaster>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_LetterheadDuplex>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_SharpnessAdjustment>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_JamRecovery>, Languages::kOtherLanguages, Gate::kAlways, kWithExtra},
      {&CPjlMaker::RunItem<CPjlItem_MediumColour>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_MixedSizeRotation>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_FACE>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_TABD>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_Sharpness>, Languages::kOtherLanguages, Gate::kNotPclOnSelvor},
      {&CPjlMaker::RunItem<CPjlItem_MscfFlag>, Languages::kOtherLanguages, Gate::kDqz},
      {&CPjlMaker::RunItem<CPjlItem_SfnaName>, Languages::kOtherLanguages, Gate::kDqz},
      {&CPjlMaker::RunItem<CPjlItem_SsnaName>, Languages::kOtherLanguages, Gate::kDqz},
      {&CPjlMaker::RunItem<CPjlItem_PeelingPrevention>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_PSMD>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_FDRT>, Languages::kOtherLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_PerfectBinding>, Languages::kAllLanguages, Gate::kAlways},
      {&CPjlMaker::RunItem<CPjlItem_EnterLanguage>, Languages::kAllLanguages, Gate::kAlways},
  };
  // Each item runs only while no item has failed the header.
  for (const ItemStep& step : kSteps) {
    if (!step.Serves(pdl_) || !step.Opens(conditions)) continue;
    if (!(this->*step.run)(out, step.withExtra)) return false;
  }
  return true;
}

bool CPjlMaker::MakeFooter(std::string& out) {
  if (style_ == kPjlStyleNone) return true;
  return RunItem<CPjlItem_Uel>(out) && RunItem<CPjlItem_EndOfJob>(out);
}

}  // namespace Qvpf
