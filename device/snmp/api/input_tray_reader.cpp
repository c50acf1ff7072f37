#include "api/input_tray_reader.h"

#include <cstring>

#include "api/psw_log.h"
#include "log/log_manager.h"
#include "log/logger.h"

namespace {

constexpr int kTrayIndexOutOfRange = -11;
constexpr int kUtf8 = 106;

constexpr const char* kColumns[] = {
    "1.3.6.1.2.1.43.8.2.1.2",  "1.3.6.1.2.1.43.8.2.1.3",  "1.3.6.1.2.1.43.8.2.1.4",  "1.3.6.1.2.1.43.8.2.1.5",
    "1.3.6.1.2.1.43.8.2.1.6",  "1.3.6.1.2.1.43.8.2.1.7",  "1.3.6.1.2.1.43.8.2.1.8",  "1.3.6.1.2.1.43.8.2.1.9",
    "1.3.6.1.2.1.43.8.2.1.10", "1.3.6.1.2.1.43.8.2.1.11", "1.3.6.1.2.1.43.8.2.1.12", "1.3.6.1.2.1.43.8.2.1.13",
    "1.3.6.1.2.1.43.8.2.1.18", "1.3.6.1.2.1.43.8.2.1.21", "1.3.6.1.2.1.43.8.2.1.22"};
constexpr const char* kLabels[] = {"type",
                                   "dimUnit",
                                   "mediaDimFeedDirDeclared",
                                   "mediaDimXFeedDirDeclared",
                                   "mediaDimFeedDirChosen",
                                   "mediaDimXFeedDirChosen",
                                   "capacityUnit",
                                   "maxCapacity",
                                   "currentLevel",
                                   "status"};
constexpr char kPropColumn[] = "1.3.6.1.4.1.297.1.111.1.121.43.8.2.1.2";

// The value of a row under its column, or null.
const IPmsValue* ValueUnder(const PmcVarBind* vb, const char* column) {
  if (!vb || !vb->GetOid() || !PmcIsDataValue(vb->GetValue())) return nullptr;
  const std::string& text = vb->GetOid()->Text();
  const size_t n = std::strlen(column);
  return text.size() > n + 1 && text.compare(0, n, column) == 0 && text[n] == '.' ? vb->GetValue() : nullptr;
}

}  // namespace

PSWInputTrayReader::PSWInputTrayReader() { PmcCopyField(write_community_, sizeof write_community_, "private"); }

int PSWInputTrayReader::Init(int32_t protocol, const char* address, IPSWPluginUSM* usm, uint32_t timeout,
                             uint32_t retries, uint32_t max_size) {
  if (!address || !usm || std::strlen(address) >= sizeof address_) return kPmcBadArgument;
  PmcCopyField(address_, sizeof address_, address);
  protocol_ = protocol;
  if (protocol == IPmcNetworkAddress::kIpv4 || protocol == IPmcNetworkAddress::kIpv6)
    port_ = 161;
  else if (protocol == IPmcNetworkAddress::kIpx)
    port_ = 36879;
  else
    return kPmcBadArgument;
  timeout_ = timeout;
  retries_ = retries;
  max_size_ = max_size;
  user_.Take(usm);
  return 0;
}

int PSWInputTrayReader::SetReadCommunity(const char* text) {
  if (!text || std::strlen(text) > kPmcCommunityMax) return kPmcBadArgument;
  PmcCopyField(read_community_, sizeof read_community_, text);
  read_community_set_ = true;
  return 0;
}

int PSWInputTrayReader::SetWriteCommunity(const char* text) {
  if (!text || std::strlen(text) > kPmcCommunityMax) return kPmcBadArgument;
  PmcCopyField(write_community_, sizeof write_community_, text);
  return 0;
}

int PSWInputTrayReader::InitRequest(PmcGetData* request) {
  if (read_community_set_) request->set_community(read_community_);
  if (int r = user_.CheckSecrets()) return r;
  if (int r = request->init(address_, protocol_, port_, user_.version(), user_.Fields(), timeout_, retries_,
                            max_size_)) {
    PSWLog(kPSWLogModule, kPmcLogError, "pGetData->init()");
    return r;
  }
  return 0;
}

int PSWInputTrayReader::ReadRows(PmcOwned<PmcGetData>* request, std::vector<PSWInputTrayInfo>* rows) {
  int result = 0;
  request->reset(pmc_create_get_data(&result));
  if (!*request) {
    PSWLog(kPSWLogModule, kPmcLogError, "pmc_create_get_data()");
    return result;
  }
  if (int r = InitRequest(request->get())) return r;
  for (const char* column : kColumns) {
    if (int r = (*request)->add_oid_string(column, 0)) {
      PSWLog(kPSWLogModule, kPmcLogError, "pGetData->add_oid_string()");
      return r;
    }
  }
  PmcOwned<PmcPduList> pdus(PmcCreatePduList(&result));
  if (!pdus) return result;
  const int r = (*request)->walk(pdus.get(), kColumns[0]);
  if (r != 0 && r != kPmcWalkCutOff) {
    PSWLog(kPSWLogModule, kPmcLogError, "pGetData->get_data()");
    return r;
  }
  // A cut-off table keeps the rows read and answers the cut.
  RecordsOf(pdus.get(), rows);
  return r;
}

void PSWInputTrayReader::RecordsOf(PmcPduList* pdus, std::vector<PSWInputTrayInfo>* rows) {
  int result = 0;
  PmcPduList::Iterator* it = pdus->CreateIterator(&result);
  if (!it) return;
  for (PmcPdu* pdu = pdus->ElementAt(it); pdu; pdus->Advance(it), pdu = pdus->ElementAt(it)) {
    PSWInputTrayInfo record;
    std::memset(&record, 0, sizeof record);
    int32_t* integers = &record.prtInputType;
    const PmcVarBindList* list = pdu->GetVarBindList();
    for (uint32_t i = 0; i < 10; ++i) {
      const PmcVarBind* vb = list ? list->At(i) : nullptr;
      if (const IPmsValue* value = ValueUnder(vb, kColumns[i])) PmcValueInteger(value, &integers[i]);
      PSWLog(kPSWLogModule, kPmcLogInfo, "OID:[%s] %s:[%d]", vb && vb->GetOid() ? vb->GetOid()->Text().c_str() : "",
             kLabels[i], integers[i]);
    }
    struct Text {
      char* field;
      size_t size;
    };
    const Text texts[] = {{record.prtInputMediaName, sizeof record.prtInputMediaName},
                          {record.prtInputName, sizeof record.prtInputName},
                          {record.prtInputDescription, sizeof record.prtInputDescription},
                          {record.prtInputMediaType, sizeof record.prtInputMediaType},
                          {record.prtInputMediaColor, sizeof record.prtInputMediaColor}};
    for (uint32_t i = 0; i < 5; ++i) {
      const PmcVarBind* vb = list ? list->At(10 + i) : nullptr;
      if (const IPmsValue* value = ValueUnder(vb, kColumns[10 + i]))
        if (PmcValueText(value, texts[i].field, texts[i].size) != 0) texts[i].field[0] = '\0';
      PSWLog(kPSWLogModule, kPmcLogInfo, "OID:[%s] VALUE:[%s]", vb && vb->GetOid() ? vb->GetOid()->Text().c_str() : "",
             texts[i].field);
    }
    rows->push_back(record);
  }
  PmcPduList::ReleaseIterator(it);
}

int PSWInputTrayReader::ReadInputTable() {
  PmcOwned<PmcGetData> request;
  return ReadRows(&request, &records_);
}

int PSWInputTrayReader::ReadInputTableEx() {
  PmcOwned<PmcGetData> request;
  std::vector<PSWInputTrayInfo> rows;
  const int first = ReadRows(&request, &rows);
  for (const PSWInputTrayInfo& row : rows) {
    PSWInputTrayInfoEx record;
    std::memset(&record, 0, sizeof record);
    record.info = row;
    record.propMediaSize = -1;
    records_ex_.push_back(record);
  }
  if (first && first != kPmcWalkCutOff) return first;
  if (int r = InitRequest(request.get())) return r;
  if (int r = request->add_oid_string(kPropColumn, 0)) {
    PSWLog(kPSWLogModule, kPmcLogError, "pGetData->add_oid_string()");
    return r;
  }
  int result = 0;
  PmcOwned<PmcPduList> pdus(PmcCreatePduList(&result));
  if (!pdus) return result;
  // A printer without the column keeps -1 in every record.
  const int sizes = request->walk(pdus.get(), kPropColumn);
  if (sizes == 0 || sizes == kPmcWalkCutOff) MediaSizesOf(pdus.get(), &records_ex_);
  if (records_ex_.empty()) return -1;
  return first == kPmcWalkCutOff || sizes == kPmcWalkCutOff ? kPmcWalkCutOff : 0;
}

void PSWInputTrayReader::MediaSizesOf(PmcPduList* pdus, std::vector<PSWInputTrayInfoEx>* records) {
  int result = 0;
  PmcPduList::Iterator* it = pdus->CreateIterator(&result);
  if (!it) return;
  size_t i = 0;
  for (PmcPdu* pdu = pdus->ElementAt(it); pdu && i < records->size(); pdus->Advance(it), pdu = pdus->ElementAt(it), ++i) {
    const PmcVarBindList* list = pdu->GetVarBindList();
    const PmcVarBind* vb = list ? list->At(0) : nullptr;
    if (const IPmsValue* value = ValueUnder(vb, kPropColumn)) PmcValueInteger(value, &(*records)[i].propMediaSize);
    PSWLog(kPSWLogModule, kPmcLogInfo, "OID:[%s] %s:[%d]", vb && vb->GetOid() ? vb->GetOid()->Text().c_str() : "",
           "propPrtInputMediaSize", (*records)[i].propMediaSize);
  }
  PmcPduList::ReleaseIterator(it);
}

int PSWInputTrayReader::GetNumberOfInputTrayInfo(int* count) {
  if (!count) return kPmcBadArgument;
  records_.clear();
  const int r = ReadInputTable();
  if (r != 0 && r != kPmcWalkCutOff) return r;
  *count = static_cast<int>(records_.size());
  return r;
}

int PSWInputTrayReader::GetNumberOfInputTrayInfoEx(int* count) {
  if (!count) return kPmcBadArgument;
  records_ex_.clear();
  const int r = ReadInputTableEx();
  if (r != 0 && r != kPmcWalkCutOff) return r;
  *count = static_cast<int>(records_ex_.size());
  return r;
}

int PSWInputTrayReader::GetInputTrayInfo(PSWInputTrayInfo* out, uint32_t index) const {
  if (!out) return kPmcBadArgument;
  if (index >= records_.size()) return kTrayIndexOutOfRange;
  *out = records_[index];
  return 0;
}

int PSWInputTrayReader::GetInputTrayInfoEx(PSWInputTrayInfoEx* out, uint32_t index) const {
  if (!out) return kPmcBadArgument;
  if (index >= records_ex_.size()) return kTrayIndexOutOfRange;
  *out = records_ex_[index];
  return 0;
}

int PSWInputTrayReader::GetCharSet(int, int* out) const {
  if (!out) return kPmcBadArgument;
  *out = kUtf8;
  return 0;
}
