// The MIB-II extension agent over the machine's own tables (the IP helper's
// view of them), and the SNMP utility allocator.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "velwin/iphlpapi.h"
#include "velwin/snmp_extension.h"

namespace {

using Oid = std::vector<UINT>;

// One object instance the agent serves: its name and its value.
struct Instance {
  Oid name;
  BYTE type = ASN_NULL;
  AsnInteger32 number = 0;
  std::vector<BYTE> bytes;  // octet strings and IP addresses
};

const Oid kMib2 = {1, 3, 6, 1, 2, 1};

Oid Under(std::initializer_list<UINT> column, std::initializer_list<UINT> index = {}) {
  Oid name = kMib2;
  name.insert(name.end(), column);
  name.insert(name.end(), index);
  return name;
}

// The four bytes of a network-order address, as arcs and as the value.
std::vector<BYTE> AddressBytes(DWORD network) {
  std::vector<BYTE> b(4);
  std::memcpy(b.data(), &network, 4);
  return b;
}
Oid WithAddress(std::initializer_list<UINT> column, DWORD network) {
  Oid name = Under(column);
  for (BYTE b : AddressBytes(network)) name.push_back(b);
  return name;
}

template <typename Table, typename Call>
bool Read(Call call, std::vector<BYTE>* block) {
  ULONG size = 0;
  if (call(nullptr, &size, TRUE) != ERROR_INSUFFICIENT_BUFFER) return false;
  block->assign(size, 0);
  return call(reinterpret_cast<Table*>(block->data()), &size, TRUE) == 0;
}

Instance Integer(Oid name, AsnInteger32 value) {
  Instance i;
  i.name = std::move(name);
  i.type = ASN_INTEGER;
  i.number = value;
  return i;
}
Instance Bytes(Oid name, BYTE type, std::vector<BYTE> bytes) {
  Instance i;
  i.name = std::move(name);
  i.type = type;
  i.bytes = std::move(bytes);
  return i;
}

// Every instance the agent serves, in name order; empty when a table could
// not be read.
bool Snapshot(std::vector<Instance>* view) {
  view->clear();
  DWORD count = 0;
  if (GetNumberOfInterfaces(&count) != 0) return false;
  view->push_back(Integer(Under({2, 1, 0}), static_cast<AsnInteger32>(count)));

  std::vector<BYTE> block;
  if (!Read<MIB_IFTABLE>(GetIfTable, &block)) return false;
  const auto* ifs = reinterpret_cast<const MIB_IFTABLE*>(block.data());
  for (DWORD i = 0; i < ifs->dwNumEntries; ++i) {
    const MIB_IFROW& r = ifs->table[i];
    const DWORD length = std::min<DWORD>(r.dwDescrLen, MAXLEN_IFDESCR);
    view->push_back(Integer(Under({2, 2, 1, 1}, {r.dwIndex}), static_cast<AsnInteger32>(r.dwIndex)));
    view->push_back(Bytes(Under({2, 2, 1, 2}, {r.dwIndex}), ASN_OCTETSTRING,
                          std::vector<BYTE>(r.bDescr, r.bDescr + length)));
    view->push_back(Integer(Under({2, 2, 1, 3}, {r.dwIndex}), static_cast<AsnInteger32>(r.dwType)));
  }

  if (!Read<MIB_IPADDRTABLE>(GetIpAddrTable, &block)) return false;
  const auto* addresses = reinterpret_cast<const MIB_IPADDRTABLE*>(block.data());
  for (DWORD i = 0; i < addresses->dwNumEntries; ++i) {
    const MIB_IPADDRROW& r = addresses->table[i];
    view->push_back(Bytes(WithAddress({4, 20, 1, 1}, r.dwAddr), ASN_IPADDRESS, AddressBytes(r.dwAddr)));
    view->push_back(Integer(WithAddress({4, 20, 1, 2}, r.dwAddr), static_cast<AsnInteger32>(r.dwIndex)));
    view->push_back(Bytes(WithAddress({4, 20, 1, 3}, r.dwAddr), ASN_IPADDRESS, AddressBytes(r.dwMask)));
    view->push_back(Integer(WithAddress({4, 20, 1, 4}, r.dwAddr), static_cast<AsnInteger32>(r.dwBCastAddr)));
  }

  if (!Read<MIB_IPFORWARDTABLE>(GetIpForwardTable, &block)) return false;
  const auto* routes = reinterpret_cast<const MIB_IPFORWARDTABLE*>(block.data());
  for (DWORD i = 0; i < routes->dwNumEntries; ++i) {
    const MIB_IPFORWARDROW& r = routes->table[i];
    view->push_back(Bytes(WithAddress({4, 21, 1, 1}, r.dwForwardDest), ASN_IPADDRESS, AddressBytes(r.dwForwardDest)));
    view->push_back(Integer(WithAddress({4, 21, 1, 2}, r.dwForwardDest), static_cast<AsnInteger32>(r.dwForwardIfIndex)));
    view->push_back(
        Bytes(WithAddress({4, 21, 1, 7}, r.dwForwardDest), ASN_IPADDRESS, AddressBytes(r.dwForwardNextHop)));
    view->push_back(Integer(WithAddress({4, 21, 1, 8}, r.dwForwardDest), static_cast<AsnInteger32>(r.dwForwardType)));
    view->push_back(Bytes(WithAddress({4, 21, 1, 11}, r.dwForwardDest), ASN_IPADDRESS, AddressBytes(r.dwForwardMask)));
  }
  // Name order; the route table is indexed by destination alone, so of two
  // routes to one destination the first (the table's order) is served.
  std::stable_sort(view->begin(), view->end(), [](const Instance& a, const Instance& b) { return a.name < b.name; });
  view->erase(std::unique(view->begin(), view->end(),
                          [](const Instance& a, const Instance& b) { return a.name == b.name; }),
              view->end());
  return true;
}

Oid NameOf(const AsnObjectIdentifier& oid) {
  if (!oid.ids) return {};
  return Oid(oid.ids, oid.ids + oid.idLength);
}

void FreeValue(AsnAny* value) {
  switch (value->asnType) {
    case ASN_OCTETSTRING: case ASN_IPADDRESS: case ASN_OPAQUE: case ASN_SEQUENCE:
      if (value->asnValue.string.dynamic) SnmpUtilMemFree(value->asnValue.string.stream);
      break;
    case ASN_OBJECTIDENTIFIER:
      SnmpUtilMemFree(value->asnValue.object.ids);
      break;
    default:
      break;
  }
  std::memset(value, 0, sizeof *value);
}

// Puts the instance into the varbind: a fresh name and value.
bool Answer(const Instance& instance, SnmpVarBind* bind) {
  auto* ids = static_cast<UINT*>(SnmpUtilMemAlloc(static_cast<UINT>(instance.name.size() * sizeof(UINT))));
  if (!ids) return false;
  BYTE* stream = nullptr;
  if (instance.type != ASN_INTEGER) {
    stream = static_cast<BYTE*>(SnmpUtilMemAlloc(static_cast<UINT>(std::max<size_t>(instance.bytes.size(), 1))));
    if (!stream) {
      SnmpUtilMemFree(ids);
      return false;
    }
    if (!instance.bytes.empty()) std::memcpy(stream, instance.bytes.data(), instance.bytes.size());
  }
  std::copy(instance.name.begin(), instance.name.end(), ids);
  SnmpUtilMemFree(bind->name.ids);
  bind->name.ids = ids;
  bind->name.idLength = static_cast<UINT>(instance.name.size());
  FreeValue(&bind->value);
  bind->value.asnType = instance.type;
  if (instance.type == ASN_INTEGER) {
    bind->value.asnValue.number = instance.number;
  } else {
    bind->value.asnValue.string.stream = stream;
    bind->value.asnValue.string.length = static_cast<UINT>(instance.bytes.size());
    bind->value.asnValue.string.dynamic = TRUE;
  }
  return true;
}

}  // namespace

LPVOID WINAPI SnmpUtilMemAlloc(UINT nBytes) { return std::calloc(1, nBytes ? nBytes : 1); }

LPVOID WINAPI SnmpUtilMemReAlloc(LPVOID pMem, UINT nBytes) { return std::realloc(pMem, nBytes ? nBytes : 1); }

VOID WINAPI SnmpUtilMemFree(LPVOID pMem) { std::free(pMem); }

BOOL WINAPI SnmpExtensionInit(DWORD, HANDLE* phSubagentTrapEvent, AsnObjectIdentifier* pFirstSupportedRegion) {
  if (!phSubagentTrapEvent || !pFirstSupportedRegion) return FALSE;
  auto* ids = static_cast<UINT*>(SnmpUtilMemAlloc(static_cast<UINT>(kMib2.size() * sizeof(UINT))));
  if (!ids) return FALSE;
  std::copy(kMib2.begin(), kMib2.end(), ids);
  *phSubagentTrapEvent = nullptr;
  pFirstSupportedRegion->ids = ids;
  pFirstSupportedRegion->idLength = static_cast<UINT>(kMib2.size());
  return TRUE;
}

BOOL WINAPI SnmpExtensionInitEx(AsnObjectIdentifier*) { return FALSE; }

BOOL WINAPI SnmpExtensionQuery(BYTE bPduType, SnmpVarBindList* pVarBindList, AsnInteger32* pErrorStatus,
                               AsnInteger32* pErrorIndex) {
  if (!pVarBindList || !pErrorStatus || !pErrorIndex || (pVarBindList->len && !pVarBindList->list)) return FALSE;
  *pErrorStatus = SNMP_ERRORSTATUS_NOERROR;
  *pErrorIndex = 0;
  if (bPduType == SNMP_PDU_SET) {
    *pErrorStatus = SNMP_ERRORSTATUS_READONLY;
    *pErrorIndex = pVarBindList->len ? 1 : 0;
    return TRUE;
  }
  if (bPduType != SNMP_PDU_GET && bPduType != SNMP_PDU_GETNEXT) return FALSE;
  std::vector<Instance> view;
  if (!Snapshot(&view)) {
    *pErrorStatus = SNMP_ERRORSTATUS_GENERR;
    return TRUE;
  }
  for (UINT i = 0; i < pVarBindList->len; ++i) {
    SnmpVarBind& bind = pVarBindList->list[i];
    const Oid name = NameOf(bind.name);
    auto at = bPduType == SNMP_PDU_GET
                  ? std::find_if(view.begin(), view.end(), [&](const Instance& x) { return x.name == name; })
                  : std::upper_bound(view.begin(), view.end(), name,
                                     [](const Oid& n, const Instance& x) { return n < x.name; });
    if (at == view.end()) {
      *pErrorStatus = SNMP_ERRORSTATUS_NOSUCHNAME;
      *pErrorIndex = static_cast<AsnInteger32>(i + 1);
      return TRUE;
    }
    if (!Answer(*at, &bind)) {
      *pErrorStatus = SNMP_ERRORSTATUS_GENERR;
      *pErrorIndex = static_cast<AsnInteger32>(i + 1);
      return TRUE;
    }
  }
  return TRUE;
}

BOOL WINAPI SnmpExtensionTrap(AsnObjectIdentifier*, AsnInteger32*, AsnInteger32*, DWORD*, SnmpVarBindList*) {
  return FALSE;
}
