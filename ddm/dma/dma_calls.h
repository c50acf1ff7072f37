#pragma once
// The exports on a DM-access session: the module's entry points, the
// session's own copies of the DEVMODE, blocks and lists.
#include "dma/dma_session.h"

namespace Qvps::ddm::dma {

LONG SupportIdList(DmaSession& s, LONG kind, LONG* size, WORD* count, WORD* ids);

LONG ExtractDevmode(DmaSession& s, LONG* size, void* buffer);
LONG ExtractDevmodeEx(DmaSession& s, LONG* size, void* buffer, DWORD flags);
LONG ReplaceDevmode(DmaSession& s, LONG size, const void* devmode, DWORD flags, bool ex);
LONG ExtractRecord(DmaSession& s, LONG* size, void* buffer);
LONG ReplaceRecord(DmaSession& s, LONG size, const void* record);

LONG GetTmbData(DmaSession& s, LONG* size, void* buffer);
LONG SetTmbData(DmaSession& s, LONG size, const void* data);
LONG GetFontTable(DmaSession& s, LONG* size, void* buffer);
LONG SetFontTable(DmaSession& s, LONG size, const void* data);

LONG GetSupportNameList(DmaSession& s, LONG kind, LONG* size, void* buffer);
LONG ApplyData(DmaSession& s, LONG kind, LPCSTR name);
LONG DeleteAllData(DmaSession& s, LONG kind);

LONG GetSettingsImage(DmaSession& s, LONG* size, void* buffer);
LONG SetSettingsImage(DmaSession& s, LONG size, const void* data);

LONG UpdateDeviceOptions(DmaSession& s, LPCSTR first, LPCSTR second);
LONG SaveForUser(DmaSession& s);

// The present records' names, as the module gives them; false when one
// cannot be had.
bool ListNames(DmaSession& s, LONG kind, std::vector<std::string>* names);

}  // namespace Qvps::ddm::dma
