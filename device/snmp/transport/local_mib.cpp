#include "transport/local_mib.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "common/pmc_result.h"

namespace {

using Oid = std::vector<UINT>;

// The MIB-II objects the walks ask for.
const Oid kIfNumber = {1, 3, 6, 1, 2, 1, 2, 1};
const Oid kIfIndex = {1, 3, 6, 1, 2, 1, 2, 2, 1, 1};
const Oid kIfDescr = {1, 3, 6, 1, 2, 1, 2, 2, 1, 2};
const Oid kIfType = {1, 3, 6, 1, 2, 1, 2, 2, 1, 3};
const Oid kIpAdEntAddr = {1, 3, 6, 1, 2, 1, 4, 20, 1, 1};
const Oid kIpAdEntIfIndex = {1, 3, 6, 1, 2, 1, 4, 20, 1, 2};
const Oid kIpAdEntNetMask = {1, 3, 6, 1, 2, 1, 4, 20, 1, 3};
const Oid kIpAdEntBcastAddr = {1, 3, 6, 1, 2, 1, 4, 20, 1, 4};
const Oid kIpRouteDest = {1, 3, 6, 1, 2, 1, 4, 21, 1, 1};
const Oid kIpRouteIfIndex = {1, 3, 6, 1, 2, 1, 4, 21, 1, 2};
const Oid kIpRouteNextHop = {1, 3, 6, 1, 2, 1, 4, 21, 1, 7};
const Oid kIpRouteType = {1, 3, 6, 1, 2, 1, 4, 21, 1, 8};
const Oid kIpRouteMask = {1, 3, 6, 1, 2, 1, 4, 21, 1, 11};

// A varbind list the agent may rewrite; everything in it is the SNMP
// allocator's, freed here whatever the agent left in it.
class VarBinds {
 public:
  VarBinds() = default;
  VarBinds(const VarBinds&) = delete;
  VarBinds& operator=(const VarBinds&) = delete;
  ~VarBinds() {
    if (!list_.list) return;
    for (UINT i = 0; i < list_.len; ++i) {
      SnmpUtilMemFree(list_.list[i].name.ids);
      AsnAny& v = list_.list[i].value;
      switch (v.asnType) {
        case ASN_OCTETSTRING: case ASN_SEQUENCE: case ASN_IPADDRESS: case ASN_OPAQUE:
          if (v.asnValue.string.dynamic) SnmpUtilMemFree(v.asnValue.string.stream);
          break;
        case ASN_OBJECTIDENTIFIER:
          SnmpUtilMemFree(v.asnValue.object.ids);
          break;
        default:
          break;
      }
    }
    SnmpUtilMemFree(list_.list);
  }

  // The columns' names with NULL values: false when memory runs out.
  bool Make(std::initializer_list<const Oid*> columns) {
    list_.list = static_cast<SnmpVarBind*>(SnmpUtilMemAlloc(static_cast<UINT>(columns.size() * sizeof(SnmpVarBind))));
    if (!list_.list) return false;
    for (const Oid* column : columns) {
      SnmpVarBind& bind = list_.list[list_.len];
      bind.name.ids = static_cast<UINT*>(SnmpUtilMemAlloc(static_cast<UINT>(column->size() * sizeof(UINT))));
      if (!bind.name.ids) return false;
      std::copy(column->begin(), column->end(), bind.name.ids);
      bind.name.idLength = static_cast<UINT>(column->size());
      bind.value.asnType = ASN_NULL;
      ++list_.len;
    }
    return true;
  }

  SnmpVarBindList* List() { return &list_; }
  const SnmpVarBind& operator[](size_t i) const { return list_.list[i]; }

 private:
  SnmpVarBindList list_{nullptr, 0};
};

Oid NameOf(const SnmpVarBind& bind) {
  if (!bind.name.ids) return {};
  return Oid(bind.name.ids, bind.name.ids + bind.name.idLength);
}

// The name's first arcs, up to the shorter length, are the column's.
bool Under(const Oid& name, const Oid& column) {
  const size_t n = std::min(name.size(), column.size());
  return std::equal(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(n), column.begin());
}

uint32_t Number(const SnmpVarBind& bind) { return static_cast<uint32_t>(bind.value.asnValue.number); }

// An IP address value as a host-order number (the first byte highest).
uint32_t Address(const SnmpVarBind& bind) {
  const AsnOctetString& s = bind.value.asnValue.string;
  if (bind.value.asnType != ASN_IPADDRESS && bind.value.asnType != ASN_OCTETSTRING) return 0;
  uint32_t n = 0;
  for (UINT i = 0; i < 4; ++i) n = n << 8 | (s.stream && i < s.length ? s.stream[i] : 0);
  return n;
}

std::string Text(const SnmpVarBind& bind) {
  const AsnOctetString& s = bind.value.asnValue.string;
  if (bind.value.asnType != ASN_OCTETSTRING || !s.stream) return {};
  return std::string(reinterpret_cast<const char*>(s.stream), s.length);
}

// GETNEXT from the columns while the first answer stays in the first
// column; `row` makes one row of each answer.
template <typename Row>
int Walk(PFNSNMPEXTENSIONQUERY query, std::initializer_list<const Oid*> columns, std::vector<Row>* rows,
         Row (*row)(const VarBinds&)) {
  VarBinds binds;
  if (!binds.Make(columns)) return kPmcNoMemory;
  std::vector<Row> made;
  const Oid& first = **columns.begin();
  for (;;) {
    const Oid before = NameOf(binds[0]);
    AsnInteger32 status = 0, index = 0;
    if (!query(SNMP_PDU_GETNEXT, binds.List(), &status, &index)) return kPmcSystemError;
    const Oid after = NameOf(binds[0]);
    // An answer that did not move on would be asked again for ever.
    if (!Under(after, first) || (status != SNMP_ERRORSTATUS_NOERROR && after == before)) break;
    made.push_back(row(binds));
  }
  *rows = std::move(made);
  return 0;
}

}  // namespace

int PmcMibRouteTable(PFNSNMPEXTENSIONQUERY query, std::vector<PmcRouteRow>* rows) {
  return Walk<PmcRouteRow>(query, {&kIpRouteDest, &kIpRouteIfIndex, &kIpRouteNextHop, &kIpRouteType, &kIpRouteMask},
                           rows, [](const VarBinds& b) {
                             return PmcRouteRow{Address(b[0]), Address(b[4]), Address(b[2]), Number(b[3]), Number(b[1])};
                           });
}

int PmcMibInterfaceTable(PFNSNMPEXTENSIONQUERY query, std::vector<PmcInterfaceRow>* rows) {
  return Walk<PmcInterfaceRow>(query, {&kIfIndex, &kIfDescr, &kIfType}, rows, [](const VarBinds& b) {
    return PmcInterfaceRow{Text(b[1]), Number(b[0]), Number(b[2])};
  });
}

int PmcMibAddressTable(PFNSNMPEXTENSIONQUERY query, std::vector<PmcAddressRow>* rows) {
  return Walk<PmcAddressRow>(query, {&kIpAdEntAddr, &kIpAdEntIfIndex, &kIpAdEntNetMask, &kIpAdEntBcastAddr}, rows,
                             [](const VarBinds& b) {
                               return PmcAddressRow{Number(b[1]), Address(b[2]), Number(b[3]), Address(b[0])};
                             });
}

int PmcMibNumberOfInterfaces(PFNSNMPEXTENSIONQUERY query, uint32_t* count) {
  VarBinds binds;
  if (!binds.Make({&kIfNumber})) return kPmcNoMemory;
  AsnInteger32 status = 0, index = 0;
  if (!query(SNMP_PDU_GETNEXT, binds.List(), &status, &index)) return kPmcSystemError;
  *count = Number(binds[0]);
  return 0;
}
