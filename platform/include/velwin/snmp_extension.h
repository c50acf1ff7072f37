#pragma once
// The SNMP extension-agent interface of the emulated machine: the MIB-II
// agent library ("inetmib1.dll") that answers queries in-process over the
// machine's interface, address and route tables, and the SNMP utility
// allocator ("snmpapi.dll") whose blocks the agent and its callers exchange.
#include <cstdint>

#include "velwin/export.h"
#include "velwin/win_types.h"

using AsnInteger32 = int32_t;
using AsnUnsigned32 = uint32_t;

struct AsnOctetString {
  BYTE* stream;
  UINT length;
  BOOL dynamic;  // the stream is the agent's allocation and the receiver frees it
};

struct AsnObjectIdentifier {
  UINT idLength;
  UINT* ids;
};

struct AsnAny {
  BYTE asnType;
  union {
    AsnInteger32 number;
    AsnUnsigned32 unsigned32;
    uint64_t counter64;
    AsnOctetString string;
    AsnObjectIdentifier object;
  } asnValue;
};

struct SnmpVarBind {
  AsnObjectIdentifier name;
  AsnAny value;
};

struct SnmpVarBindList {
  SnmpVarBind* list;
  UINT len;
};

// Value types (BER tags).
#define ASN_INTEGER 0x02
#define ASN_OCTETSTRING 0x04
#define ASN_NULL 0x05
#define ASN_OBJECTIDENTIFIER 0x06
#define ASN_SEQUENCE 0x30
#define ASN_IPADDRESS 0x40
#define ASN_COUNTER32 0x41
#define ASN_GAUGE32 0x42
#define ASN_TIMETICKS 0x43
#define ASN_OPAQUE 0x44

// Request types.
#define SNMP_PDU_GET 0xA0
#define SNMP_PDU_GETNEXT 0xA1
#define SNMP_PDU_SET 0xA3

// Error statuses of an answered query.
#define SNMP_ERRORSTATUS_NOERROR 0
#define SNMP_ERRORSTATUS_NOSUCHNAME 2
#define SNMP_ERRORSTATUS_READONLY 4
#define SNMP_ERRORSTATUS_GENERR 5

// The SNMP utility allocator: zero-filled blocks; null when none can be had.
VELWIN_API LPVOID WINAPI SnmpUtilMemAlloc(UINT nBytes);
VELWIN_API LPVOID WINAPI SnmpUtilMemReAlloc(LPVOID pMem, UINT nBytes);
VELWIN_API VOID WINAPI SnmpUtilMemFree(LPVOID pMem);

// The MIB-II agent. Init answers the first region it serves (1.3.6.1.2.1,
// a block the caller frees) and no trap event; InitEx has no further region.
// Query answers GET and GETNEXT over ifNumber, the interface table (index,
// description, type), the address table and the route table (destination,
// interface, next hop, type, mask), read afresh at each query: each name is
// replaced by the next one (GETNEXT) and its value set, both allocated with
// SnmpUtilMemAlloc. A name with nothing after it sets the error status
// NOSUCHNAME and its index (from 1) and leaves that varbind as it was.
VELWIN_API BOOL WINAPI SnmpExtensionInit(DWORD dwUptimeReference, HANDLE* phSubagentTrapEvent,
                                         AsnObjectIdentifier* pFirstSupportedRegion);
VELWIN_API BOOL WINAPI SnmpExtensionInitEx(AsnObjectIdentifier* pNextSupportedRegion);
VELWIN_API BOOL WINAPI SnmpExtensionQuery(BYTE bPduType, SnmpVarBindList* pVarBindList, AsnInteger32* pErrorStatus,
                                          AsnInteger32* pErrorIndex);
// The agent sends no traps: always FALSE.
VELWIN_API BOOL WINAPI SnmpExtensionTrap(AsnObjectIdentifier* pEnterprise, AsnInteger32* pGenericTrap,
                                         AsnInteger32* pSpecificTrap, DWORD* pTimeStamp,
                                         SnmpVarBindList* pVariableBindings);

using PFNSNMPEXTENSIONINIT = BOOL(WINAPI*)(DWORD, HANDLE*, AsnObjectIdentifier*);
using PFNSNMPEXTENSIONINITEX = BOOL(WINAPI*)(AsnObjectIdentifier*);
using PFNSNMPEXTENSIONQUERY = BOOL(WINAPI*)(BYTE, SnmpVarBindList*, AsnInteger32*, AsnInteger32*);
using PFNSNMPEXTENSIONTRAP = BOOL(WINAPI*)(AsnObjectIdentifier*, AsnInteger32*, AsnInteger32*, DWORD*,
                                           SnmpVarBindList*);
