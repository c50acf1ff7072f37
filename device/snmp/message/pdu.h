#pragma once
// The framework's request data: varbinds, the varbind list, the PDU and the
// packet (a PDU with its target). Setters that store an object take it over
// and release what they held; take operations hand a part to the caller.
#include <cstdint>
#include <vector>

#include "common/pmc_pointer_list.h"
#include "common/pmc_result.h"
#include "values/value.h"

class IPmsSnmpTarget;

// PDU types (the PDU tag number).
inline constexpr int kPmsPduGet = 0;
inline constexpr int kPmsPduGetNext = 1;
inline constexpr int kPmsPduResponse = 2;
inline constexpr int kPmsPduSet = 3;
inline constexpr int kPmsPduTrap = 4;
inline constexpr int kPmsPduGetBulk = 5;
inline constexpr int kPmsPduInform = 6;
inline constexpr int kPmsPduReport = 8;

class PmcVarBind {
 public:
  PmcVarBind() = default;
  PmcVarBind(const PmcVarBind&) = delete;
  PmcVarBind& operator=(const PmcVarBind&) = delete;

  void Destroy() { delete this; }
  PmcVarBind* Clone(int* out) const;
  bool Equals(const PmcVarBind* other) const;
  int Set(IPmsOid* oid, IPmsValue* value);
  int Set2(IPmsOid* oid, IPmsValue* value) { return Set(oid, value); }
  void Take(IPmsOid** oid, IPmsValue** value);
  void SetOid(IPmsOid* oid) { oid_.reset(oid); }
  void SetValue(IPmsValue* value) { value_.reset(value); }
  IPmsOid* GetOid() const { return oid_.get(); }
  IPmsValue* GetValue() const { return value_.get(); }
  int GetStatus() const { return status_; }
  void SetStatus(int status) { status_ = status; }

 private:
  ~PmcVarBind() = default;

  PmcOwned<IPmsOid> oid_;
  PmcOwned<IPmsValue> value_;
  int status_ = 0;
};

class PmcVarBindList {
 public:
  PmcVarBindList() = default;
  PmcVarBindList(const PmcVarBindList&) = delete;
  PmcVarBindList& operator=(const PmcVarBindList&) = delete;

  void Destroy() { delete this; }
  PmcVarBindList* Clone(int* out) const;
  bool Equals(const PmcVarBindList* other) const;
  uint32_t Count() const { return static_cast<uint32_t>(items_.size()); }
  int Add(IPmsOid* oid, IPmsValue* value);
  int AddVarBind(PmcVarBind* varbind);
  int AddFront(IPmsOid* oid, IPmsValue* value);
  int AddVarBindFront(PmcVarBind* varbind);
  int RemoveAt(uint32_t index, PmcVarBind** out);
  int TakeFirst(IPmsOid** oid, IPmsValue** value);
  PmcVarBind* TakeFirstVarBind();
  PmcVarBind* At(uint32_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }
  PmcVarBindList* CopyRange(uint32_t start, uint32_t count, int* out) const;
  PmcVarBindList* MoveFirst(uint32_t n, int* out);
  void MarkOne(int status, int64_t position);
  void MarkAll(int status);

 private:
  ~PmcVarBindList() = default;
  int Insert(size_t at, IPmsOid* oid, IPmsValue* value);
  int InsertVarBind(size_t at, PmcVarBind* varbind);

  std::vector<PmcOwned<PmcVarBind>> items_;
};

class PmcPdu {
 public:
  PmcPdu() = default;
  PmcPdu(const PmcPdu&) = delete;
  PmcPdu& operator=(const PmcPdu&) = delete;

  void Destroy() { delete this; }
  void Clear();
  PmcPdu* Clone(int* out) const;
  int CopyFrom(const PmcPdu* other);
  int CopyHeader(const PmcPdu* other);
  bool Equals(const PmcPdu* other) const;
  int GetType() const { return type_; }
  void SetType(int type) { type_ = type; }
  PmcVarBindList* GetVarBindList() const { return list_.get(); }
  void SetVarBindList(PmcVarBindList* list) { list_.reset(list); }
  PmcVarBindList* TakeVarBindList() { return list_.release(); }
  int Add(IPmsOid* oid, IPmsValue* value);
  int AddVarBind(PmcVarBind* varbind);
  int AddFront(IPmsOid* oid, IPmsValue* value);
  int AddVarBindFront(PmcVarBind* varbind);
  int TakeFirst(IPmsOid** oid, IPmsValue** value);
  PmcVarBind* TakeFirstVarBind();
  int32_t GetRequestId() const { return request_id_; }
  int32_t GetErrorStatus() const { return error_status_; }
  int64_t GetErrorIndex() const { return error_index_; }
  void SetRequestId(int32_t id) { request_id_ = id; }
  void SetErrorStatus(int32_t status) { error_status_ = status; }
  void SetErrorIndex(int64_t index) { error_index_ = index; }
  IPmsValue* GetTimeStamp() const { return time_stamp_.get(); }
  IPmsOid* GetEnterprise() const { return enterprise_.get(); }
  IPmsValue* TakeTimeStamp() { return time_stamp_.release(); }
  IPmsOid* TakeEnterprise() { return enterprise_.release(); }
  int SetTimeStamp(IPmsValue* value);
  int SetEnterprise(IPmsOid* oid);

 private:
  ~PmcPdu() = default;
  PmcVarBindList* EnsureList(int* result);

  int type_ = -1;
  PmcOwned<PmcVarBindList> list_;
  int32_t request_id_ = 0;
  int32_t error_status_ = 0;
  int64_t error_index_ = 0;
  PmcOwned<IPmsValue> time_stamp_;
  PmcOwned<IPmsOid> enterprise_;
};

class PmcSnmpPacket {
 public:
  PmcSnmpPacket();
  PmcSnmpPacket(const PmcSnmpPacket&) = delete;
  PmcSnmpPacket& operator=(const PmcSnmpPacket&) = delete;

  void Destroy() { delete this; }
  PmcSnmpPacket* Clone(int* out) const;
  bool Equals(const PmcSnmpPacket* other) const;
  void SetTarget(IPmsSnmpTarget* target);
  void SetPdu(PmcPdu* pdu) { pdu_.reset(pdu); }
  IPmsSnmpTarget* TakeTarget();
  PmcPdu* TakePdu() { return pdu_.release(); }
  IPmsSnmpTarget* GetTarget() const { return target_.get(); }
  PmcPdu* GetPdu() const { return pdu_.get(); }

 private:
  ~PmcSnmpPacket();

  PmcOwned<PmcPdu> pdu_;
  PmcOwned<IPmsSnmpTarget> target_;
};

PmcVarBind* PmcCreateVarBind(int* out);
PmcVarBindList* PmcCreateVarBindList(int* out);
PmcPdu* PmcCreatePdu(int* out);
PmcSnmpPacket* PmcCreateSnmpPacket(int* out);

// The names the sessions and request objects use for the PDU and packet.
using IPmsPdu = PmcPdu;
using IPmsSnmpPacket = PmcSnmpPacket;

// The answers of a broadcast (packets) and of a walk (PDUs); destroying a
// list releases its elements.
using IPmsSnmpPacketList = PmcPointerList<PmcSnmpPacket>;
using PmcPduList = PmcPointerList<PmcPdu>;
IPmsSnmpPacketList* PmcCreateSnmpPacketList(int* out);
PmcPduList* PmcCreatePduList(int* out);
