#include "api/find_session.h"

#include "api/dev_comm_option.h"

#include <cstring>
#include <new>

#include "api/psw_log.h"
#include "common/pmc_octets.h"
#include "log/log_manager.h"
#include "log/logger.h"

const PSWPrefixRow kPSWAcceptedPrefixes[] = {{"1.3.6.1.4.1.18334.1.1", ""}, {nullptr, nullptr}};

int PSWFindSession::AddFilter(const char* prefix) {
  if (!prefix || std::strlen(prefix) >= kPSWFoundTextSize) return kPmcBadArgument;
  for (auto& slot : filters_)
    if (!slot[0]) {
      PmcCopyField(slot, sizeof slot, prefix);
      break;
    }
  return 0;
}

void PSWFindSession::ClearFilter() {
  for (auto& slot : filters_) slot[0] = '\0';
}

int PSWFindSession::SetCommunity(const char* text) {
  if (!text || std::strlen(text) > kPmcCommunityMax) return kPmcBadArgument;
  PmcCopyField(community_, sizeof community_, text);
  return 0;
}

int PSWFindSession::Create(int32_t protocol, const char* address, IPSWPluginUSM* usm, uint32_t timeout,
                           uint32_t retries, uint32_t max_size) {
  finder_.reset();
  found_.clear();
  has_list_ = false;
  cursor_ = 0;
  if (!address || !usm) return kPmcBadArgument;
  int result = 0;
  finder_.reset(pmc_create_find_device_snmp(&result));
  if (!finder_) {
    PSWLogFailure("pmc_create_find_device_snmp()");
    return result;
  }
  int32_t found = 0;
  if (int r = finder_->resolve_protocol(address, &found)) return r;
  if (found != protocol) return kPmcBadArgument;
  user_.Take(usm);
  protocol_ = protocol;
  port_ = protocol == IPmcNetworkAddress::kIpv4 || protocol == IPmcNetworkAddress::kIpv6 ? 161 : 36879;
  timeout_ = timeout;
  retries_ = retries;
  max_size_ = max_size;
  if (community_[0]) finder_->set_community(community_);
  if (int r = user_.CheckSecrets()) return r;
  if (int r = finder_->init(address, protocol_, port_, user_.version(), user_.Fields(), timeout_, retries_,
                            max_size_)) {
    PSWLogFailure("m_pFindDeviceSnmp->init()");
    return r;
  }
  has_list_ = true;
  return 0;
}

bool PSWFindSession::Accepted(const PSWPrefixRow* table, const char* sys_object_id) {
  for (const PSWPrefixRow* row = table; row && row->label; ++row) {
    const size_t n = std::strlen(row->prefix);
    if (std::strncmp(sys_object_id, row->prefix, n) == 0 && (sys_object_id[n] == '\0' || sys_object_id[n] == '.'))
      return true;
  }
  return PSWPassesEnterpriseRule(sys_object_id);
}

bool PSWFindSession::PassesFilters(const char* sys_object_id) const {
  if (!filters_[0][0]) return true;
  for (const auto& slot : filters_)
    if (slot[0] && std::strncmp(sys_object_id, slot, std::strlen(slot)) == 0) return true;
  return false;
}

int PSWFindSession::Discover(const PSWPrefixRow* table, int* count) {
  if (!count) return kPmcBadArgument;
  *count = 0;
  if (!finder_ || !has_list_) return kPmcNothing;
  if (int r = finder_->add_oid_string("1.3.6.1.2.1.1.2")) {
    PSWLogFailure("m_pFindDeviceSnmp->add_oid_string()");
    return r;
  }
  IPmsSnmpPacketList* raw = nullptr;
  if (int r = finder_->send_broad_cast(&raw)) {
    PSWLogFailure("m_pFindDeviceSnmp->send_broad_cast()");
    return r;
  }
  PmcOwned<IPmsSnmpPacketList> packets(raw);
  int result = 0;
  IPmsSnmpPacketList::Iterator* it = packets->CreateIterator(&result);
  if (!it) return result;
  for (PmcSnmpPacket* packet = packets->ElementAt(it); packet; packets->Advance(it), packet = packets->ElementAt(it)) {
    char address[kPmcDataBufferSize] = {};
    char oid[kPmcDataBufferSize] = {};
    const IPmsSnmpTarget* target = packet->GetTarget();
    if (target && target->GetAddress()) PmcCopyField(address, sizeof address, target->GetAddress()->TextData());
    const PmcVarBindList* list = packet->GetPdu() ? packet->GetPdu()->GetVarBindList() : nullptr;
    const PmcVarBind* first = list ? list->At(0) : nullptr;
    if (!first || PmcValueText(first->GetValue(), oid, sizeof oid) != 0) oid[0] = '\0';
    if (!Accepted(table, oid) || !PassesFilters(oid)) continue;
    Entry entry;
    PmcCopyField(entry.address, sizeof entry.address, address);
    PmcCopyField(entry.sys_object_id, sizeof entry.sys_object_id, oid);
    ReadSysName(address, entry.sys_name);
    found_.insert(found_.begin(), entry);
  }
  IPmsSnmpPacketList::ReleaseIterator(it);
  *count = static_cast<int>(found_.size());
  return 0;
}

void PSWFindSession::ReadSysName(const char* address, char* sys_name) {
  sys_name[0] = '\0';
  int result = 0;
  PmcOwned<PmcGetData> request(pmc_create_get_data(&result));
  if (!request) {
    PSWLogFailure("pmc_create_get_data()");
    return;
  }
  if (community_[0]) request->set_community(community_);
  if (request->init(address, protocol_, port_, user_.version(), user_.Fields(), timeout_, retries_, max_size_)) {
    PSWLogFailure("pGetData->init()");
    return;
  }
  if (request->add_oid_string("1.3.6.1.2.1.1.5", 1)) {
    PSWLogFailure("pGetData->add_oid_string()");
    return;
  }
  char buffer[kPmcDataBufferSize] = {};
  if (request->get_data(buffer, sizeof buffer) == 0) PmcCopyField(sys_name, kPSWFoundTextSize, buffer);
}

bool PSWFindSession::GetNext(char* address, char* sys_name, uint8_t* flag, char* sys_object_id) {
  if (!has_list_ || cursor_ >= found_.size()) return false;
  const Entry& entry = found_[cursor_];
  std::memcpy(address, entry.address, std::strlen(entry.address) + 1);
  std::memcpy(sys_name, entry.sys_name, std::strlen(entry.sys_name) + 1);
  std::memcpy(sys_object_id, entry.sys_object_id, std::strlen(entry.sys_object_id) + 1);
  *flag = 0;
  ++cursor_;
  return true;
}
