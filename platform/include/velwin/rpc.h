#pragma once
// UUIDs of the RPC runtime: creation and their 36-character text form.
#include "velwin/win_types.h"

using RPC_STATUS = LONG;
using RPC_WSTR = unsigned short*;  // UTF-16 text, as the RPC runtime types it

#define RPC_S_OK 0
#define RPC_S_OUT_OF_MEMORY 14
#define RPC_S_INVALID_ARG 87
#define RPC_S_INVALID_STRING_UUID 1705
#define RPC_S_SERVER_UNAVAILABLE 1722  // also what the spooler gives for a server it cannot reach

// A new random (version 4) UUID.
VELWIN_API RPC_STATUS WINAPI UuidCreate(UUID* Uuid);
// "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" in lower case; free with RpcStringFreeW.
VELWIN_API RPC_STATUS WINAPI UuidToStringW(const UUID* Uuid, RPC_WSTR* StringUuid);
// Reads that form (either case, no braces); a null string gives the nil UUID.
VELWIN_API RPC_STATUS WINAPI UuidFromStringW(RPC_WSTR StringUuid, UUID* Uuid);
VELWIN_API RPC_STATUS WINAPI RpcStringFreeW(RPC_WSTR* String);
