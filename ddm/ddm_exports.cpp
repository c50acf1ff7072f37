// The exports: each finds the back end of its session and hands the call
// over. Only escape sessions are opened by this library so far; a handle
// that is not one answers as a DM-access session without a module would.
#include "ddm_api.h"
#include "escape_calls.h"
#include "escape_session.h"

using Qvps::ddm::EscapeSession;
namespace ddm = Qvps::ddm;
namespace esc = Qvps::ddm::escape;

namespace {

// Exports served by both back ends: a handle that is no escape session
// (also a null one) fails.
template <typename Call>
LONG Dispatch(DdmSession session, Call call) {
  EscapeSession* s = EscapeSession::From(session);
  return s ? call(*s) : ddm::kFailed;
}

// Exports only escape sessions serve: any other handle is not supported.
template <typename Call>
LONG EscapeOnly(DdmSession session, Call call) {
  EscapeSession* s = EscapeSession::From(session);
  return s ? call(*s) : ddm::kNotSupported;
}

DdmSession OpenEscape(LPCSTR name, LPCWSTR wideName, WORD mode) {
  LONG result = ddm::kFailed;
  EscapeSession* s = EscapeSession::Open(name, wideName, mode, EscapeSession::MutexFlavour::kPlain, &result);
  return s ? s->Handle() : nullptr;
}

}  // namespace

DdmSession WINAPI DdmDLL_Initialize(LPCSTR printer) { return OpenEscape(printer, nullptr, ddm::kModeShared); }
DdmSession WINAPI DdmDLL_InitializeEx(LPCSTR printer, WORD mode) { return OpenEscape(printer, nullptr, mode); }
DdmSession WINAPI DdmDLL_InitializeExW(LPCWSTR printer, WORD mode) { return OpenEscape(nullptr, printer, mode); }

LONG WINAPI DdmDLL_Termination(DdmSession session) {
  return Dispatch(session, [](EscapeSession& s) {
    EscapeSession::Close(&s);
    return ddm::kOk;
  });
}

LONG WINAPI DdmDLL_SaveData(DdmSession session) {
  return Dispatch(session, [](EscapeSession& s) { return s.Save(1); });
}
LONG WINAPI DdmDLL_SaveDataForUser(DdmSession session) {
  return Dispatch(session, [](EscapeSession& s) { return s.Save(0); });
}

LONG WINAPI DdmDLL_GetValue(DdmSession session, WORD id, LONG* value) {
  if (id == ddm::kVersionId) {
    if (!value) return ddm::kFailed;
    *value = static_cast<LONG>(ddm::kInterfaceVersion);
    return ddm::kOk;
  }
  return Dispatch(session, [&](EscapeSession& s) {
    LONG size = sizeof(LONG);
    return s.FindSetting(id, value, &size, ddm::kTypeValue);
  });
}
LONG WINAPI DdmDLL_SetValue(DdmSession session, WORD id, LONG value) {
  return Dispatch(session, [&](EscapeSession& s) { return s.SetSetting(id, &value, sizeof value, ddm::kTypeValue); });
}
LONG WINAPI DdmDLL_GetStringData(DdmSession session, WORD id, LPVOID buffer, LONG* size) {
  return Dispatch(session, [&](EscapeSession& s) { return s.FindSetting(id, buffer, size, ddm::kTypeString); });
}
LONG WINAPI DdmDLL_SetStringData(DdmSession session, WORD id, LPCVOID data, LONG size) {
  return Dispatch(session, [&](EscapeSession& s) { return s.SetSetting(id, data, size, ddm::kTypeString); });
}
LONG WINAPI DdmDLL_GetLogFontData(DdmSession session, WORD id, LPVOID buffer, LONG* size) {
  return Dispatch(session, [&](EscapeSession& s) { return s.FindSetting(id, buffer, size, ddm::kTypeFont); });
}
LONG WINAPI DdmDLL_SetLogFontData(DdmSession session, WORD id, LPCVOID data, LONG size) {
  return Dispatch(session, [&](EscapeSession& s) { return s.SetSetting(id, data, size, ddm::kTypeFont); });
}
LONG WINAPI DdmDLL_QueryAttributes(DdmSession session, WORD* count, const WORD* ids, LPVOID records) {
  return Dispatch(session, [&](EscapeSession& s) { return s.QueryAttributes(count, ids, records); });
}
LONG WINAPI DdmDLL_GetSupportIDList(DdmSession session, LONG kind, LONG* size, WORD* count, WORD* ids) {
  return Dispatch(session, [&](EscapeSession& s) { return s.SupportIdList(kind, size, count, ids); });
}
LONG WINAPI DdmDLL_GetSupportOptionInfo(DdmSession session, WORD id, LONG* size, LPVOID info, LPVOID data) {
  return EscapeOnly(session, [&](EscapeSession& s) { return esc::GetSupportOptionInfo(s, id, size, info, data); });
}
LONG WINAPI DdmDLL_QuerySWSupportInfo(DdmSession session, WORD id, LPVOID) {
  return Dispatch(session, [&](EscapeSession& s) { return esc::QuerySWSupportInfo(s, id); });
}
LONG WINAPI DdmDLL_EncryptString(DdmSession, WORD, LPVOID, LPVOID) { return ddm::kNotSupported; }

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
  return Dispatch(session, [&](EscapeSession& s) { return esc::ExtractDevmode(s, size, buffer); });
}
LONG WINAPI DdmDLL_ExtractDevmodeEx(DdmSession session, LONG* size, LPVOID buffer, DWORD flags) {
  return Dispatch(session, [&](EscapeSession& s) { return esc::ExtractDevmodeEx(s, size, buffer, flags); });
}
LONG WINAPI DdmDLL_ReplaceDevmode(DdmSession session, LONG size, LPCVOID devmode) {
  return Dispatch(session, [&](EscapeSession& s) { return esc::ReplaceDevmode(s, size, devmode); });
}
LONG WINAPI DdmDLL_ReplaceDevmodeEx(DdmSession session, LONG size, LPCVOID devmode, DWORD flags) {
  return Dispatch(session, [&](EscapeSession& s) { return esc::ReplaceDevmodeEx(s, size, devmode, flags); });
}
LONG WINAPI DdmDLL_ExtractData(DdmSession session, LONG* size, LPVOID buffer) {
  return Dispatch(session, [&](EscapeSession& s) { return s.ExtractRecord(size, buffer); });
}
LONG WINAPI DdmDLL_ReplaceData(DdmSession session, LONG size, LPCVOID record) {
  return Dispatch(session, [&](EscapeSession& s) { return s.ReplaceRecord(size, record); });
}
LONG WINAPI DdmDLL_GetDDMSetting(DdmSession session, LONG* size, LPVOID buffer) {
  return Dispatch(session, [&](EscapeSession& s) { return s.GetSettingsBlock(size, buffer); });
}
LONG WINAPI DdmDLL_SetDDMSetting(DdmSession session, LONG size, LPCVOID data) {
  return Dispatch(session, [&](EscapeSession& s) { return s.SetSettingsBlock(size, data); });
}

LONG WINAPI DdmDLL_GetTMBData(DdmSession session, LONG* size, LPVOID buffer) {
  return Dispatch(session, [&](EscapeSession& s) { return esc::GetTmbData(s, size, buffer); });
}
LONG WINAPI DdmDLL_SetTMBData(DdmSession session, LONG size, LPCVOID data) {
  return Dispatch(session, [&](EscapeSession& s) { return esc::SetTmbData(s, size, data); });
}
LONG WINAPI DdmDLL_GetFontTable(DdmSession session, LONG* size, LPVOID buffer) {
  return Dispatch(session, [&](EscapeSession& s) { return esc::GetFontTable(s, size, buffer); });
}
LONG WINAPI DdmDLL_SetFontTable(DdmSession session, LONG size, LPCVOID data) {
  return Dispatch(session, [&](EscapeSession& s) { return esc::SetFontTable(s, size, data); });
}

LONG WINAPI DdmDLL_GetSupportNameList(DdmSession session, LONG kind, LONG* size, LPVOID buffer) {
  return Dispatch(session, [&](EscapeSession& s) { return esc::GetSupportNameList(s, kind, size, buffer); });
}
LONG WINAPI DdmDLL_AccessibleData(DdmSession session, LONG kind, LPCSTR name, LPVOID) {
  return Dispatch(session, [&](EscapeSession& s) { return esc::AccessibleData(s, kind, name); });
}
LONG WINAPI DdmDLL_ApplyData(DdmSession session, LONG kind, LPCSTR name, LPVOID) {
  return Dispatch(session, [&](EscapeSession& s) { return esc::ApplyData(s, kind, name); });
}
LONG WINAPI DdmDLL_DeleteData(DdmSession session, LONG kind, LPCSTR name, LPVOID) {
  return Dispatch(session, [&](EscapeSession& s) { return esc::DeleteData(s, kind, name); });
}
LONG WINAPI DdmDLL_DeleteAllData(DdmSession session, LONG) {
  return Dispatch(session, [](EscapeSession&) { return ddm::kNotSupported; });
}

LONG WINAPI DdmDLL_UpdateDeviceOptions(DdmSession session, LPCSTR first, LPCSTR second) {
  return Dispatch(session, [&](EscapeSession& s) { return esc::UpdateDeviceOptions(s, first, second); });
}
LONG WINAPI DdmDLL_SetCustomizeFile(DdmSession session, LPCWSTR file) {
  return EscapeOnly(session, [&](EscapeSession& s) { return esc::SetCustomizeFile(s, file); });
}
LONG WINAPI DdmDLL_GetFeatureMayExistDdmProblem(DdmSession session, LONG* size, LPVOID buffer) {
  return EscapeOnly(session, [&](EscapeSession& s) { return esc::GetFeatureMayExistDdmProblem(s, size, buffer); });
}
