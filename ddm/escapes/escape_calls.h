#pragma once
// The exports of an escape session that become requests to the driver.
#include "escapes/escape_session.h"

namespace Qvps::ddm::escape {

LONG GetSupportOptionInfo(EscapeSession& s, WORD id, LONG* size, void* info, void* data);
LONG QuerySWSupportInfo(EscapeSession& s, WORD id);
LONG GetIndividual(EscapeSession& s, WORD id, void* buffer, LONG* size, SHORT type);
LONG SetIndividual(EscapeSession& s, WORD id, const void* data, LONG size, SHORT type);

LONG ExtractDevmode(EscapeSession& s, LONG* size, void* buffer);
LONG ExtractDevmodeEx(EscapeSession& s, LONG* size, void* buffer, DWORD flags);
LONG ReplaceDevmode(EscapeSession& s, LONG size, const void* devmode);
LONG ReplaceDevmodeEx(EscapeSession& s, LONG size, const void* devmode, DWORD flags);

LONG GetTmbData(EscapeSession& s, LONG* size, void* buffer);
LONG SetTmbData(EscapeSession& s, LONG size, const void* data);
LONG GetFontTable(EscapeSession& s, LONG* size, void* buffer);
LONG SetFontTable(EscapeSession& s, LONG size, const void* data);

LONG GetSupportNameList(EscapeSession& s, LONG kind, LONG* size, void* buffer);
LONG AccessibleData(EscapeSession& s, LONG kind, LPCSTR name);
LONG ApplyData(EscapeSession& s, LONG kind, LPCSTR name);
LONG DeleteData(EscapeSession& s, LONG kind, LPCSTR name);

LONG UpdateDeviceOptions(EscapeSession& s, LPCSTR first, LPCSTR second);
LONG SetCustomizeFile(EscapeSession& s, LPCWSTR file);
LONG GetFeatureMayExistDdmProblem(EscapeSession& s, LONG* size, void* buffer);

}  // namespace Qvps::ddm::escape
