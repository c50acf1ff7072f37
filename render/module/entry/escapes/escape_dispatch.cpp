#include "module/entry/escapes/escape_dispatch.h"

#include <array>

#include "module/entry/common_exports.h"
#include "module/entry/escapes/escape_handlers.h"
#include "module/settings/setting_helpers.h"
#include "module/settings/setting_numbers.h"
#include "module/trace/trace_log.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace {

constexpr uint16_t kQueryEscSupport = 8;
constexpr uint16_t kSetCopyCount = 0x11;
constexpr uint16_t kPassThrough = 0x13;
constexpr uint16_t kGetTechnology = 0x14;
constexpr uint16_t kPrivateGate = 0x1071;

enum class Kind { kStandard, kGate, kPrivate, kJobData };

struct EscapeRow {
  uint16_t code;
  const char* name;
  Kind kind;
  EscapeHandler handler;
};

constexpr std::array<EscapeRow, 31> kEscapes = {{
    {0x14, "GETTECHNOLOGY", Kind::kStandard, EscapeGetTechnology},
    {0x1071, "PESC_PRIVATEGATE", Kind::kGate, EscapePrivateGate},
    {0x1072, "PESC_DIRECT_BLT", Kind::kPrivate, EscapeDirectBlt},
    {0x1073, "PESC_SET_PAGE_COLORMODE", Kind::kPrivate, EscapeSetPageColourMode},
    {0x1074, "PESC_LAYOUT", Kind::kPrivate, EscapeLayout},
    {0x1078, "PESC_TMB_INTERACTION", Kind::kPrivate, EscapeTmbInteraction},
    {0x1080, "PESC_JOBOWNER", Kind::kPrivate, EscapeJobOwner},
    {0x1081, "PESC_ACCOUNTID", Kind::kPrivate, EscapeAccountId},
    {0x1082, "PESC_JOBOWNERPASSWORD", Kind::kPrivate, EscapeJobOwnerPassword},
    {0x1083, "PESC_BILLINGID", Kind::kPrivate, EscapeBillingId},
    {0x1084, "PESC_BILLINGIDPASSWORD", Kind::kPrivate, EscapeBillingIdPassword},
    {0x1085, "PESC_LOGINNAME", Kind::kPrivate, EscapeLoginName},
    {0x1086, "PESC_DOCNAME", Kind::kPrivate, EscapeDocName},
    {0x11, "SETCOPYCOUNT", Kind::kStandard, EscapeSetCopyCount},
    {0x5001, "DQZESC_GETPAGEINFO", Kind::kJobData, EscapeGetPageInfo},
    {0x5003, "DQZESC_GETSETSTAMPMODE", Kind::kJobData, EscapeStampMode},
    {0x5004, "DQZESC_SETPAPEROFFSET", Kind::kJobData, EscapeSetPaperOffset},
    {0x5006, "DQZESC_GETHEADERFOOTER", Kind::kJobData, EscapeGetHeaderFooter},
    {0x5007, "DQZESC_SETHEADERFOOTER", Kind::kJobData, EscapeSetHeaderFooter},
    {0x5008, "DQZESC_GETSETHEADERMODE", Kind::kJobData, EscapeHeaderMode},
    {0x500D, "DQZESC_GETHEADERFOOTERPAGENUM", Kind::kJobData, EscapeGetHeaderFooterPageNumber},
    {0x5028, "DQZESC_GETPESC_STATUS", Kind::kJobData, EscapeGetPrivateStatus},
    {0x5029, "DQZESC_SETPESC_STATUS", Kind::kJobData, EscapeSetPrivateStatus},
    {0x502B, "DQZESC_DISABLEFORMFILE", Kind::kJobData, EscapeDisableFormFile},
    {0x502E, "DQZESC_GET_TMBDATA", Kind::kJobData, EscapeGetTmbData},
    {0x5033, "DQZESC_SET_JOBOWNERINFO", Kind::kJobData, EscapeSetJobOwnerInfo},
    {0x5034, "DQZESC_GET_JOBOWNERINFO", Kind::kJobData, EscapeGetJobOwnerInfo},
    {0x5044, "DQZESC_GETSETCALLSTARTPAGE", Kind::kJobData, EscapeCallStartPage},
    {0x5043, "DQZESC_GET_JOBID", Kind::kJobData, EscapeGetJobId},
    {0x5045, "DQZESC_SET_FAXDATA", Kind::kJobData, EscapeSetFaxData},
    {0x13, "PASSTHROUGH", Kind::kStandard, EscapePassThrough},
}};

const EscapeRow* FindEscape(uint16_t code) {
  for (const EscapeRow& row : kEscapes)
    if (row.code == code) return &row;
  return nullptr;
}

// The device context behind the surface for a query: not guarded, so a
// query never changes the last error; null when none is valid.
DEVDATA* QueryDevData(SURFOBJ* surface) {
  auto getDevData = CommonExport<PFN_Get_DEVDATA>(kGetDevData);
  if (getDevData == nullptr || surface->dhpdev == nullptr) return nullptr;
  auto* devdata = static_cast<DEVDATA*>(getDevData(surface->dhpdev));
  return IsValidDevData(devdata) ? devdata : nullptr;
}

int AnswerQuery(DEVDATA* devdata, const EscapeRow* row, const EscapeCall& call) {
  if (row == nullptr) return 0;
  switch (row->code) {
    case kGetTechnology: return kPrivateGate;
    case kSetCopyCount:
      return devdata != nullptr && GetEffectiveSettingValue(devdata, SettingId::kPlainGraphicsCaps, 1, 4) == 0 ? 999 : 0;
    case kPassThrough: return devdata != nullptr && ReadSettingNumber(devdata, SettingId::kPassThrough) != 0 ? 1 : 0;
    default: break;
  }
  if (row->kind == Kind::kPrivate) return row->handler(call);
  return 1;
}

}  // namespace

const char* EscapeName(uint16_t code) {
  const EscapeRow* row = FindEscape(code);
  return row != nullptr ? row->name : nullptr;
}

ULONG DispatchDrvEscape(SURFOBJ* surface, ULONG escape, ULONG inSize, PVOID in, ULONG outSize, PVOID out) {
  if (surface == nullptr) return static_cast<ULONG>(-1);
  EscapeCall call{nullptr, inSize, static_cast<const BYTE*>(in), outSize, static_cast<BYTE*>(out), false};
  if (escape == kQueryEscSupport) {
    TraceWrite("Escape = QUERYESCSUPPORT\n");
    // The code asked about is read only when the input holds it.
    if (in == nullptr || inSize < sizeof(uint32_t)) return static_cast<ULONG>(-1);
    const auto asked = static_cast<uint16_t>(ReadEscapeField<uint32_t>(call.in, 0) & 0xFFFF);
    call.devdata = QueryDevData(surface);
    call.query = true;
    return static_cast<ULONG>(AnswerQuery(call.devdata, FindEscape(asked), call));
  }
  TraceWrite("Escape != QUERYESCSUPPORT\n");
  call.devdata = ValidateDevData(surface->dhpdev);
  if (call.devdata == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return static_cast<ULONG>(RunEscape(call.devdata, escape, inSize, call.in, outSize, call.out));
}

int RunEscape(DEVDATA* devdata, ULONG escape, ULONG inSize, const BYTE* in, ULONG outSize, BYTE* out) {
  const EscapeRow* row = FindEscape(static_cast<uint16_t>(escape & 0xFFFF));
  if (row == nullptr) {
    TraceWrite("DrvEscape 0x%x not supported.\n", static_cast<unsigned>(escape));
    return 0;
  }
  TraceWrite("Escape = %s\n", row->name);
  return row->handler(EscapeCall{devdata, inSize, in, outSize, out, false});
}
