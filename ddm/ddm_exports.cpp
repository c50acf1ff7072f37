// The exports: each finds the back end of its session and hands the call
// over. A handle whose first word is the escape mark is an escape session;
// any other handle but null is a DM-access session.
#include "ddm_api.h"
#include "ansi_text.h"
#include "dma/dma_calls.h"
#include "dma/dma_session.h"
#include "escapes/escape_calls.h"
#include "escapes/escape_session.h"
#include "postscript_check.h"

using Qvps::ddm::DmaSession;
using Qvps::ddm::EscapeSession;
namespace ddm = Qvps::ddm;
namespace esc = Qvps::ddm::escape;
namespace dma = Qvps::ddm::dma;

namespace {

// Exports served by both back ends; a null handle fails.
template <typename Escape, typename Dma>
LONG Dispatch(DdmSession session, Escape escape, Dma dm) {
  // The escape test has to come first: it looks for the mark, while the DM-access side takes
  // whatever else is not null. In the other order an escape session would be handed to the
  // module's calls. Only one of the two callables runs, and its answer is returned unchanged.
  if (EscapeSession* s = EscapeSession::From(session)) return escape(*s);
  if (DmaSession* s = DmaSession::From(session)) return dm(*s);
  return ddm::kFailed;
}

// Exports only escape sessions serve: any other handle is not supported.
template <typename Call>
LONG EscapeOnly(DdmSession session, Call call) {
  // From answers null both for a DM-access handle and for a null one, so a null handle gives
  // kNotSupported here, where Dispatch gives kFailed.
  EscapeSession* s = EscapeSession::From(session);
  return s ? call(*s) : ddm::kNotSupported;
}

// An optional entry point of the module: not there, not supported.
template <typename Fn, typename... Args>
LONG Optional(Fn fn, Args... args) {
  // The arguments are evaluated before the pointer is tested, so they must be valid even when the
  // entry is null. An entry that may be null has to be called through here; the typed get and set
  // entries are called directly.
  return fn ? fn(args...) : ddm::kNotSupported;
}

// Callers fill one of the two names and leave the other null. Only the shared and user modes try
// DM-access; any other mode goes straight to the escape session. When DM-access gives no session,
// the same name and mode are tried again with the escape.
DdmSession Open(LPCSTR name, LPCWSTR wideName, WORD mode) {
  // The driver's own DM-access module first, then this package's escape.
  if (mode == ddm::kModeShared || mode == ddm::kModeUser)
    if (DmaSession* s = DmaSession::Open(name, wideName, mode)) return s->Handle();
  // EscapeSession::Open needs somewhere to put its code, but these initialisers have no way to
  // pass it on: their caller sees only a handle or null.
  LONG result = ddm::kFailed;
  EscapeSession* s = EscapeSession::Open(name, wideName, mode, EscapeSession::MutexFlavour::kPlain, &result);
  return s ? s->Handle() : nullptr;
}

// Unlike Open, this never tries DM-access, whatever the mode, and it reports the reason of a
// failure through result. Without a place for that reason it gives up before looking at the
// printer.
DdmSession OpenPostScript(LPCSTR name, LPCWSTR wideName, WORD mode, LONG* result) {
  if (!result) return nullptr;
  // The printer check takes UTF-16 only, so an ANSI name is converted first. The wide name wins if
  // both are given, and with neither the check gets an empty name.
  const std::u16string wide = wideName ? std::u16string(wideName) : name ? ddm::Wide(name) : std::u16string();
  if (!ddm::IsPostScriptPrinter(wide)) {
    *result = ddm::kNotSupported;
    return nullptr;
  }
  // The session is opened with the caller's own pointers; the converted copy served only the
  // check. From here on Open fills result, and the PostScript flavour of the mutex sets this path
  // apart from the plain one in Open.
  EscapeSession* s = EscapeSession::Open(name, wideName, mode, EscapeSession::MutexFlavour::kPostScript, result);
  return s ? s->Handle() : nullptr;
}

}  // namespace

// The ANSI and the wide form differ only in which name they fill.
DdmSession WINAPI DdmDLL_InitializeExSpecialOne(LPCSTR printer, WORD mode, LONG* result) {
  return OpenPostScript(printer, nullptr, mode, result);
}
DdmSession WINAPI DdmDLL_InitializeExWSpecialOne(LPCWSTR printer, WORD mode, LONG* result) {
  return OpenPostScript(nullptr, printer, mode, result);
}

// Fixed to the shared mode, so this one tries DM-access first. The two Ex forms do so only if the
// caller's mode is shared or user.
DdmSession WINAPI DdmDLL_Initialize(LPCSTR printer) { return Open(printer, nullptr, ddm::kModeShared); }
DdmSession WINAPI DdmDLL_InitializeEx(LPCSTR printer, WORD mode) { return Open(printer, nullptr, mode); }
DdmSession WINAPI DdmDLL_InitializeExW(LPCWSTR printer, WORD mode) { return Open(nullptr, printer, mode); }

// Closing ends the life of the session record, so the handle must not be used afterwards. The
// answer is kOk for either kind of session, as Close reports nothing here; a null handle gives
// kFailed.
LONG WINAPI DdmDLL_Termination(DdmSession session) {
  return Dispatch(
      session,
      [](EscapeSession& s) {
        EscapeSession::Close(&s);
        return ddm::kOk;
      },
      [](DmaSession& s) {
        DmaSession::Close(&s);
        return ddm::kOk;
      });
}

// The argument is what separates this from the save for the user on the escape side: Save(1) here,
// Save(0) there. On the DM-access side the user's save is a function of its own, not Save(false).
LONG WINAPI DdmDLL_SaveData(DdmSession session) {
  return Dispatch(session, [](EscapeSession& s) { return s.Save(1); }, [](DmaSession& s) { return s.Save(true); });
}
LONG WINAPI DdmDLL_SaveDataForUser(DdmSession session) {
  return Dispatch(session, [](EscapeSession& s) { return s.Save(0); }, [](DmaSession& s) { return dma::SaveForUser(s); });
}

LONG WINAPI DdmDLL_GetValue(DdmSession session, WORD id, LONG* value) {
  // The version is answered before the session is looked at, so a caller can ask for it even with
  // a null handle. A null value pointer is refused here because this branch writes through it
  // itself.
  if (id == ddm::kVersionId) {
    if (!value) return ddm::kFailed;
    *value = static_cast<LONG>(ddm::kInterfaceVersion);
    return ddm::kOk;
  }
  return Dispatch(
      session,
      [&](EscapeSession& s) {
        // FindSetting takes a size by pointer for settings of any type. A value has a fixed size,
        // so a local stands in for it and whatever comes back in it is dropped.
        LONG size = sizeof(LONG);
        return s.FindSetting(id, value, &size, ddm::kTypeValue);
      },
      [&](DmaSession& s) { return s.Entries().getValue(s.Handle(), id, value); });
}
LONG WINAPI DdmDLL_SetValue(DdmSession session, WORD id, LONG value) {
  // The escape side takes data by address and size, so it gets the address of this call's own
  // parameter, valid only until the call returns. The DM-access entry takes the number itself.
  return Dispatch(
      session, [&](EscapeSession& s) { return s.SetSetting(id, &value, sizeof value, ddm::kTypeValue); },
      [&](DmaSession& s) { return s.Entries().setValue(s.Handle(), id, value); });
}
// On the escape side, values, strings and fonts share FindSetting and SetSetting, and the type tag
// alone tells them apart. A wrong tag here would still compile. The DM-access side has a separate
// entry for each type.
LONG WINAPI DdmDLL_GetStringData(DdmSession session, WORD id, LPVOID buffer, LONG* size) {
  return Dispatch(
      session, [&](EscapeSession& s) { return s.FindSetting(id, buffer, size, ddm::kTypeString); },
      [&](DmaSession& s) { return s.Entries().getString(s.Handle(), id, buffer, size); });
}
LONG WINAPI DdmDLL_SetStringData(DdmSession session, WORD id, LPCVOID data, LONG size) {
  return Dispatch(
      session, [&](EscapeSession& s) { return s.SetSetting(id, data, size, ddm::kTypeString); },
      [&](DmaSession& s) { return s.Entries().setString(s.Handle(), id, data, size); });
}
// Same path as the string calls, with the font tag; buffer and size go through as the caller gave
// them.
LONG WINAPI DdmDLL_GetLogFontData(DdmSession session, WORD id, LPVOID buffer, LONG* size) {
  return Dispatch(
      session, [&](EscapeSession& s) { return s.FindSetting(id, buffer, size, ddm::kTypeFont); },
      [&](DmaSession& s) { return s.Entries().getFont(s.Handle(), id, buffer, size); });
}
LONG WINAPI DdmDLL_SetLogFontData(DdmSession session, WORD id, LPCVOID data, LONG size) {
  return Dispatch(
      session, [&](EscapeSession& s) { return s.SetSetting(id, data, size, ddm::kTypeFont); },
      [&](DmaSession& s) { return s.Entries().setFont(s.Handle(), id, data, size); });
}
// queryAttributes is an optional entry, so a DM-access session may answer kNotSupported where an
// escape session answers the query.
LONG WINAPI DdmDLL_QueryAttributes(DdmSession session, WORD* count, const WORD* ids, LPVOID records) {
  return Dispatch(
      session, [&](EscapeSession& s) { return s.QueryAttributes(count, ids, records); },
      [&](DmaSession& s) { return Optional(s.Entries().queryAttributes, s.Handle(), count, ids, records); });
}
LONG WINAPI DdmDLL_GetSupportIDList(DdmSession session, LONG kind, LONG* size, WORD* count, WORD* ids) {
  return Dispatch(
      session, [&](EscapeSession& s) { return s.SupportIdList(kind, size, count, ids); },
      [&](DmaSession& s) { return dma::SupportIdList(s, kind, size, count, ids); });
}
// Served by the escape alone: a DM-access session gets kNotSupported, and so does a null handle.
LONG WINAPI DdmDLL_GetSupportOptionInfo(DdmSession session, WORD id, LONG* size, LPVOID info, LPVOID data) {
  return EscapeOnly(session, [&](EscapeSession& s) { return esc::GetSupportOptionInfo(s, id, size, info, data); });
}
// The third argument reaches only the module's entry; the escape side answers from the ID alone.
LONG WINAPI DdmDLL_QuerySWSupportInfo(DdmSession session, WORD id, LPVOID third) {
  return Dispatch(
      session, [&](EscapeSession& s) { return esc::QuerySWSupportInfo(s, id); },
      [&](DmaSession& s) { return Optional(s.Entries().querySwSupport, s.Handle(), id, third); });
}
// Gives the same answer for every handle, null included, and reads none of its arguments. The
// export keeps the name resolvable for programs that link to it.
LONG WINAPI DdmDLL_EncryptString(DdmSession, WORD, LPVOID, LPVOID) { return ddm::kNotSupported; }

// Uses the same local size as DdmDLL_GetValue, but has no branch for the version ID: here that ID
// goes to the driver like any other, and a session is needed.
LONG WINAPI DdmDLL_GetIndividualValue(DdmSession session, WORD id, LONG* value) {
  return EscapeOnly(session, [&](EscapeSession& s) {
    LONG size = sizeof(LONG);
    return esc::GetIndividual(s, id, value, &size, ddm::kTypeValue);
  });
}
LONG WINAPI DdmDLL_GetIndividualStringData(DdmSession session, WORD id, LPVOID buffer, LONG* size) {
  return EscapeOnly(session, [&](EscapeSession& s) { return esc::GetIndividual(s, id, buffer, size, ddm::kTypeString); });
}
LONG WINAPI DdmDLL_GetIndividualLogFontData(DdmSession session, WORD id, LPVOID buffer, LONG* size) {
  return EscapeOnly(session, [&](EscapeSession& s) { return esc::GetIndividual(s, id, buffer, size, ddm::kTypeFont); });
}
// As in DdmDLL_SetValue, the driver call gets the address of the parameter, which lives only for
// this call.
LONG WINAPI DdmDLL_SetIndividualValue(DdmSession session, WORD id, LONG value) {
  return EscapeOnly(session,
                    [&](EscapeSession& s) { return esc::SetIndividual(s, id, &value, sizeof value, ddm::kTypeValue); });
}
LONG WINAPI DdmDLL_SetIndividualStringData(DdmSession session, WORD id, LPCVOID data, LONG size) {
  return EscapeOnly(session, [&](EscapeSession& s) { return esc::SetIndividual(s, id, data, size, ddm::kTypeString); });
}
LONG WINAPI DdmDLL_SetIndividualLogFontData(DdmSession session, WORD id, LPCVOID data, LONG size) {
  return EscapeOnly(session, [&](EscapeSession& s) { return esc::SetIndividual(s, id, data, size, ddm::kTypeFont); });
}

LONG WINAPI DdmDLL_ExtractDevmode(DdmSession session, LONG* size, LPVOID buffer) {
  return Dispatch(
      session, [&](EscapeSession& s) { return esc::ExtractDevmode(s, size, buffer); },
      [&](DmaSession& s) { return dma::ExtractDevmode(s, size, buffer); });
}
LONG WINAPI DdmDLL_ExtractDevmodeEx(DdmSession session, LONG* size, LPVOID buffer, DWORD flags) {
  return Dispatch(
      session, [&](EscapeSession& s) { return esc::ExtractDevmodeEx(s, size, buffer, flags); },
      [&](DmaSession& s) { return dma::ExtractDevmodeEx(s, size, buffer, flags); });
}
// One DM-access function serves both forms. The last argument tells them apart, so a plain call
// (0, false) stays distinct from an Ex call whose flags happen to be 0 (0, true).
LONG WINAPI DdmDLL_ReplaceDevmode(DdmSession session, LONG size, LPCVOID devmode) {
  return Dispatch(
      session, [&](EscapeSession& s) { return esc::ReplaceDevmode(s, size, devmode); },
      [&](DmaSession& s) { return dma::ReplaceDevmode(s, size, devmode, 0, false); });
}
LONG WINAPI DdmDLL_ReplaceDevmodeEx(DdmSession session, LONG size, LPCVOID devmode, DWORD flags) {
  return Dispatch(
      session, [&](EscapeSession& s) { return esc::ReplaceDevmodeEx(s, size, devmode, flags); },
      [&](DmaSession& s) { return dma::ReplaceDevmode(s, size, devmode, flags, true); });
}
// The record travels whole in both directions: what is read here has its counterpart in
// DdmDLL_ReplaceData. The escape session does this in its own methods, the DM-access side in free
// functions that take the session.
LONG WINAPI DdmDLL_ExtractData(DdmSession session, LONG* size, LPVOID buffer) {
  return Dispatch(
      session, [&](EscapeSession& s) { return s.ExtractRecord(size, buffer); },
      [&](DmaSession& s) { return dma::ExtractRecord(s, size, buffer); });
}
LONG WINAPI DdmDLL_ReplaceData(DdmSession session, LONG size, LPCVOID record) {
  return Dispatch(
      session, [&](EscapeSession& s) { return s.ReplaceRecord(size, record); },
      [&](DmaSession& s) { return dma::ReplaceRecord(s, size, record); });
}
// The escape side calls this data a block and the DM-access side an image. Each pair of get and
// set must stay on the same back end's functions when one of them is changed.
LONG WINAPI DdmDLL_GetDDMSetting(DdmSession session, LONG* size, LPVOID buffer) {
  return Dispatch(
      session, [&](EscapeSession& s) { return s.GetSettingsBlock(size, buffer); },
      [&](DmaSession& s) { return dma::GetSettingsImage(s, size, buffer); });
}
LONG WINAPI DdmDLL_SetDDMSetting(DdmSession session, LONG size, LPCVOID data) {
  return Dispatch(
      session, [&](EscapeSession& s) { return s.SetSettingsBlock(size, data); },
      [&](DmaSession& s) { return dma::SetSettingsImage(s, size, data); });
}

LONG WINAPI DdmDLL_GetTMBData(DdmSession session, LONG* size, LPVOID buffer) {
  return Dispatch(
      session, [&](EscapeSession& s) { return esc::GetTmbData(s, size, buffer); },
      [&](DmaSession& s) { return dma::GetTmbData(s, size, buffer); });
}
LONG WINAPI DdmDLL_SetTMBData(DdmSession session, LONG size, LPCVOID data) {
  return Dispatch(
      session, [&](EscapeSession& s) { return esc::SetTmbData(s, size, data); },
      [&](DmaSession& s) { return dma::SetTmbData(s, size, data); });
}
LONG WINAPI DdmDLL_GetFontTable(DdmSession session, LONG* size, LPVOID buffer) {
  return Dispatch(
      session, [&](EscapeSession& s) { return esc::GetFontTable(s, size, buffer); },
      [&](DmaSession& s) { return dma::GetFontTable(s, size, buffer); });
}
LONG WINAPI DdmDLL_SetFontTable(DdmSession session, LONG size, LPCVOID data) {
  return Dispatch(
      session, [&](EscapeSession& s) { return esc::SetFontTable(s, size, data); },
      [&](DmaSession& s) { return dma::SetFontTable(s, size, data); });
}

// The kind is not checked here; each back end decides which kinds it knows.
LONG WINAPI DdmDLL_GetSupportNameList(DdmSession session, LONG kind, LONG* size, LPVOID buffer) {
  return Dispatch(
      session, [&](EscapeSession& s) { return esc::GetSupportNameList(s, kind, size, buffer); },
      [&](DmaSession& s) { return dma::GetSupportNameList(s, kind, size, buffer); });
}
// The fourth parameter is unnamed because neither back end receives it; it remains only for the
// signature. DM-access goes directly to the module's entry, if it has one.
LONG WINAPI DdmDLL_AccessibleData(DdmSession session, LONG kind, LPCSTR name, LPVOID) {
  return Dispatch(
      session, [&](EscapeSession& s) { return esc::AccessibleData(s, kind, name); },
      [&](DmaSession& s) { return Optional(s.Entries().accessibleData, s.Handle(), kind, name); });
}
// Unlike the calls before and after it, this one goes through a dma function rather than straight
// to an optional entry.
LONG WINAPI DdmDLL_ApplyData(DdmSession session, LONG kind, LPCSTR name, LPVOID) {
  return Dispatch(
      session, [&](EscapeSession& s) { return esc::ApplyData(s, kind, name); },
      [&](DmaSession& s) { return dma::ApplyData(s, kind, name); });
}
LONG WINAPI DdmDLL_DeleteData(DdmSession session, LONG kind, LPCSTR name, LPVOID) {
  return Dispatch(
      session, [&](EscapeSession& s) { return esc::DeleteData(s, kind, name); },
      [&](DmaSession& s) { return Optional(s.Entries().deleteData, s.Handle(), kind, name); });
}
// The reverse of EscapeOnly: an escape session is refused and a DM-access session served. Going
// through Dispatch keeps kFailed as the answer for a null handle.
LONG WINAPI DdmDLL_DeleteAllData(DdmSession session, LONG kind) {
  return Dispatch(
      session, [](EscapeSession&) { return ddm::kNotSupported; },
      [&](DmaSession& s) { return dma::DeleteAllData(s, kind); });
}

LONG WINAPI DdmDLL_UpdateDeviceOptions(DdmSession session, LPCSTR first, LPCSTR second) {
  return Dispatch(
      session, [&](EscapeSession& s) { return esc::UpdateDeviceOptions(s, first, second); },
      [&](DmaSession& s) { return dma::UpdateDeviceOptions(s, first, second); });
}
// Only an escape session takes a customize file, and its name is passed as UTF-16 without
// conversion, unlike the ANSI names of the data sets.
LONG WINAPI DdmDLL_SetCustomizeFile(DdmSession session, LPCWSTR file) {
  return EscapeOnly(session, [&](EscapeSession& s) { return esc::SetCustomizeFile(s, file); });
}
LONG WINAPI DdmDLL_GetFeatureMayExistDdmProblem(DdmSession session, LONG* size, LPVOID buffer) {
  return EscapeOnly(session, [&](EscapeSession& s) { return esc::GetFeatureMayExistDdmProblem(s, size, buffer); });
}
