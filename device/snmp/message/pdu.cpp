#include "message/pdu.h"

#include <new>

#include "message/snmp_target.h"

namespace {

// Releases what a failed operation was given to take over.
void Drop(IPmsOid* oid, IPmsValue* value) {
  PmcDisposer()(oid);
  PmcDisposer()(value);
}

// Clones an optional value or OID; false when memory runs out.
template <typename T>
bool CloneOptional(const T* from, PmcOwned<T>* to);

template <>
bool CloneOptional(const IPmsValue* from, PmcOwned<IPmsValue>* to) {
  if (!from) {
    to->reset();
    return true;
  }
  IPmsValue* copy = from->Clone(nullptr);
  to->reset(copy);
  return copy != nullptr;
}

template <>
bool CloneOptional(const IPmsOid* from, PmcOwned<IPmsOid>* to) {
  if (!from) {
    to->reset();
    return true;
  }
  IPmsOid* copy = from->CloneOid(nullptr);
  to->reset(copy);
  return copy != nullptr;
}

bool SameValue(const IPmsValue* a, const IPmsValue* b) { return a ? a->Equals(b) : !b; }
bool SameOid(const IPmsOid* a, const IPmsOid* b) { return a ? (b && a->Text() == b->Text()) : !b; }

}  // namespace

// ---- varbind ----

PmcVarBind* PmcVarBind::Clone(int* out) const {
  auto* copy = new (std::nothrow) PmcVarBind();
  if (!copy || !CloneOptional<IPmsOid>(oid_.get(), &copy->oid_) ||
      !CloneOptional<IPmsValue>(value_.get(), &copy->value_)) {
    if (copy) copy->Destroy();
    PmcSetResult(out, kPmcNoMemory);
    return nullptr;
  }
  copy->status_ = status_;
  PmcSetResult(out, 0);
  return copy;
}

bool PmcVarBind::Equals(const PmcVarBind* other) const {
  return other && SameValue(value_.get(), other->value_.get()) && SameOid(oid_.get(), other->oid_.get()) &&
         status_ == other->status_;
}

int PmcVarBind::Set(IPmsOid* oid, IPmsValue* value) {
  if (!value) {
    int result = 0;
    value = PmcCreateValue(kPmsNull, &result);
    if (!value) {
      Drop(oid, nullptr);
      return result;
    }
  }
  oid_.reset(oid);
  value_.reset(value);
  return 0;
}

void PmcVarBind::Take(IPmsOid** oid, IPmsValue** value) {
  if (oid)
    *oid = oid_.release();
  else
    oid_.reset();
  if (value)
    *value = value_.release();
  else
    value_.reset();
}

PmcVarBind* PmcCreateVarBind(int* out) {
  auto* varbind = new (std::nothrow) PmcVarBind();
  PmcSetResult(out, varbind ? 0 : kPmcNoMemory);
  return varbind;
}

// ---- varbind list ----

PmcVarBindList* PmcVarBindList::Clone(int* out) const {
  auto* copy = new (std::nothrow) PmcVarBindList();
  if (!copy) {
    PmcSetResult(out, kPmcNoMemory);
    return nullptr;
  }
  for (const auto& item : items_) {
    int result = 0;
    PmcVarBind* varbind = item->Clone(&result);
    if (!varbind || copy->InsertVarBind(copy->items_.size(), varbind) != 0) {
      copy->Destroy();
      PmcSetResult(out, kPmcNoMemory);
      return nullptr;
    }
  }
  PmcSetResult(out, 0);
  return copy;
}

bool PmcVarBindList::Equals(const PmcVarBindList* other) const {
  if (!other || other->items_.size() != items_.size()) return false;
  for (size_t i = 0; i < items_.size(); ++i)
    if (!items_[i]->Equals(other->items_[i].get())) return false;
  return true;
}

int PmcVarBindList::InsertVarBind(size_t at, PmcVarBind* varbind) {
  try {
    items_.emplace(items_.begin() + static_cast<std::ptrdiff_t>(at), varbind);
  } catch (const std::bad_alloc&) {
    varbind->Destroy();
    return kPmcNoMemory;
  }
  return 0;
}

int PmcVarBindList::Insert(size_t at, IPmsOid* oid, IPmsValue* value) {
  if (!oid) {
    Drop(nullptr, value);
    return kPmcBadArgument;
  }
  auto* varbind = new (std::nothrow) PmcVarBind();
  if (!varbind) {
    Drop(oid, value);
    return kPmcNoMemory;
  }
  if (int r = varbind->Set(oid, value)) {
    varbind->Destroy();
    return r;
  }
  return InsertVarBind(at, varbind);
}

int PmcVarBindList::Add(IPmsOid* oid, IPmsValue* value) { return Insert(items_.size(), oid, value); }
int PmcVarBindList::AddFront(IPmsOid* oid, IPmsValue* value) { return Insert(0, oid, value); }
int PmcVarBindList::AddVarBind(PmcVarBind* varbind) {
  return varbind ? InsertVarBind(items_.size(), varbind) : kPmcBadArgument;
}
int PmcVarBindList::AddVarBindFront(PmcVarBind* varbind) { return varbind ? InsertVarBind(0, varbind) : kPmcBadArgument; }

int PmcVarBindList::RemoveAt(uint32_t index, PmcVarBind** out) {
  if (index >= items_.size()) return kPmcBadArgument;
  PmcVarBind* varbind = items_[index].release();
  items_.erase(items_.begin() + index);
  if (out)
    *out = varbind;
  else
    varbind->Destroy();
  return 0;
}

int PmcVarBindList::TakeFirst(IPmsOid** oid, IPmsValue** value) {
  PmcVarBind* first = TakeFirstVarBind();
  if (!first) return kPmcNoValue;
  first->Take(oid, value);
  first->Destroy();
  return 0;
}

PmcVarBind* PmcVarBindList::TakeFirstVarBind() {
  PmcVarBind* first = nullptr;
  return RemoveAt(0, &first) == 0 ? first : nullptr;
}

PmcVarBindList* PmcVarBindList::CopyRange(uint32_t start, uint32_t count, int* out) const {
  if (start >= items_.size()) {
    PmcSetResult(out, kPmcBadArgument);
    return nullptr;
  }
  auto* copy = new (std::nothrow) PmcVarBindList();
  if (!copy) {
    PmcSetResult(out, kPmcNoMemory);
    return nullptr;
  }
  for (size_t i = start; i < items_.size() && i - start < count; ++i) {
    PmcVarBind* varbind = items_[i]->Clone(nullptr);
    if (!varbind || copy->InsertVarBind(copy->items_.size(), varbind) != 0) {
      copy->Destroy();
      PmcSetResult(out, kPmcNoMemory);
      return nullptr;
    }
  }
  PmcSetResult(out, 0);
  return copy;
}

PmcVarBindList* PmcVarBindList::MoveFirst(uint32_t n, int* out) {
  auto* moved = new (std::nothrow) PmcVarBindList();
  if (!moved) {
    PmcSetResult(out, kPmcNoMemory);
    return nullptr;
  }
  const size_t take = std::min<size_t>(n, items_.size());
  try {
    moved->items_.reserve(take);
  } catch (const std::bad_alloc&) {
    moved->Destroy();
    PmcSetResult(out, kPmcNoMemory);
    return nullptr;
  }
  for (size_t i = 0; i < take; ++i) moved->items_.push_back(std::move(items_[i]));
  items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(take));
  PmcSetResult(out, 0);
  return moved;
}

void PmcVarBindList::MarkOne(int status, int64_t position) {
  for (size_t i = 0; i < items_.size(); ++i)
    items_[i]->SetStatus(static_cast<int64_t>(i) + 1 == position ? status : 100);
}

void PmcVarBindList::MarkAll(int status) {
  for (auto& item : items_) item->SetStatus(status);
}

PmcVarBindList* PmcCreateVarBindList(int* out) {
  auto* list = new (std::nothrow) PmcVarBindList();
  PmcSetResult(out, list ? 0 : kPmcNoMemory);
  return list;
}

// ---- PDU ----

void PmcPdu::Clear() {
  list_.reset();
  time_stamp_.reset();
  enterprise_.reset();
  type_ = -1;
  error_status_ = -1;
  error_index_ = 0;
}

PmcPdu* PmcPdu::Clone(int* out) const {
  auto* copy = new (std::nothrow) PmcPdu();
  if (!copy) {
    PmcSetResult(out, kPmcNoMemory);
    return nullptr;
  }
  const int result = copy->CopyFrom(this);
  if (result != 0) {
    copy->Destroy();
    PmcSetResult(out, result);
    return nullptr;
  }
  PmcSetResult(out, 0);
  return copy;
}

int PmcPdu::CopyHeader(const PmcPdu* other) {
  if (!other) return kPmcBadArgument;
  type_ = other->type_;
  request_id_ = other->request_id_;
  error_status_ = other->error_status_;
  error_index_ = other->error_index_;
  if (!CloneOptional<IPmsValue>(other->time_stamp_.get(), &time_stamp_) ||
      !CloneOptional<IPmsOid>(other->enterprise_.get(), &enterprise_))
    return kPmcNoMemory;
  return 0;
}

int PmcPdu::CopyFrom(const PmcPdu* other) {
  if (!other) return kPmcBadArgument;
  if (int r = CopyHeader(other)) return r;
  if (!other->list_) {
    list_.reset();
    return 0;
  }
  int result = 0;
  PmcVarBindList* copy = other->list_->Clone(&result);
  if (!copy) return result;
  list_.reset(copy);
  return 0;
}

bool PmcPdu::Equals(const PmcPdu* other) const {
  if (!other || type_ == -1 || other->type_ == -1 || type_ != other->type_) return false;
  if (type_ == kPmsPduTrap) {
    if (!SameValue(time_stamp_.get(), other->time_stamp_.get()) || !SameOid(enterprise_.get(), other->enterprise_.get()))
      return false;
  } else if (request_id_ != other->request_id_ || error_index_ != other->error_index_ ||
             error_status_ != other->error_status_) {
    return false;
  }
  if (!list_ || !other->list_) return !list_ && !other->list_;
  return list_->Equals(other->list_.get());
}

PmcVarBindList* PmcPdu::EnsureList(int* result) {
  if (!list_) list_.reset(PmcCreateVarBindList(result));
  return list_.get();
}

int PmcPdu::Add(IPmsOid* oid, IPmsValue* value) {
  int result = 0;
  if (!EnsureList(&result)) {
    Drop(oid, value);
    return kPmcNoMemory;
  }
  return list_->Add(oid, value);
}

int PmcPdu::AddFront(IPmsOid* oid, IPmsValue* value) {
  int result = 0;
  if (!EnsureList(&result)) {
    Drop(oid, value);
    return kPmcNoMemory;
  }
  return list_->AddFront(oid, value);
}

int PmcPdu::AddVarBind(PmcVarBind* varbind) {
  int result = 0;
  if (!EnsureList(&result)) {
    PmcDisposer()(varbind);
    return kPmcNoMemory;
  }
  return list_->AddVarBind(varbind);
}

int PmcPdu::AddVarBindFront(PmcVarBind* varbind) {
  int result = 0;
  if (!EnsureList(&result)) {
    PmcDisposer()(varbind);
    return kPmcNoMemory;
  }
  return list_->AddVarBindFront(varbind);
}

int PmcPdu::TakeFirst(IPmsOid** oid, IPmsValue** value) { return list_ ? list_->TakeFirst(oid, value) : kPmcNoValue; }

PmcVarBind* PmcPdu::TakeFirstVarBind() { return list_ ? list_->TakeFirstVarBind() : nullptr; }

int PmcPdu::SetTimeStamp(IPmsValue* value) {
  if (!value || value->Tag() != kPmsTimeTicks) return kPmcBadArgument;
  time_stamp_.reset(value);
  return 0;
}

int PmcPdu::SetEnterprise(IPmsOid* oid) {
  if (!oid) return kPmcBadArgument;
  enterprise_.reset(oid);
  return 0;
}

PmcPdu* PmcCreatePdu(int* out) {
  auto* pdu = new (std::nothrow) PmcPdu();
  PmcSetResult(out, pdu ? 0 : kPmcNoMemory);
  return pdu;
}

// ---- packet ----

PmcSnmpPacket::PmcSnmpPacket() = default;
PmcSnmpPacket::~PmcSnmpPacket() = default;

PmcSnmpPacket* PmcSnmpPacket::Clone(int* out) const {
  auto* copy = new (std::nothrow) PmcSnmpPacket();
  if (!copy) {
    PmcSetResult(out, kPmcNoMemory);
    return nullptr;
  }
  int result = 0;
  if (pdu_) copy->pdu_.reset(pdu_->Clone(&result));
  if (pdu_ && !copy->pdu_) {
    copy->Destroy();
    PmcSetResult(out, result);
    return nullptr;
  }
  if (target_) copy->target_.reset(target_->Clone(&result));
  if (target_ && !copy->target_) {
    copy->Destroy();
    PmcSetResult(out, result);
    return nullptr;
  }
  PmcSetResult(out, 0);
  return copy;
}

bool PmcSnmpPacket::Equals(const PmcSnmpPacket* other) const {
  if (!other) return false;
  const bool pdus = pdu_ ? pdu_->Equals(other->pdu_.get()) : !other->pdu_;
  const bool targets = target_ ? target_->Equals(other->target_.get()) : !other->target_;
  return pdus && targets;
}

void PmcSnmpPacket::SetTarget(IPmsSnmpTarget* target) { target_.reset(target); }
IPmsSnmpTarget* PmcSnmpPacket::TakeTarget() { return target_.release(); }

PmcSnmpPacket* PmcCreateSnmpPacket(int* out) {
  auto* packet = new (std::nothrow) PmcSnmpPacket();
  PmcSetResult(out, packet ? 0 : kPmcNoMemory);
  return packet;
}

IPmsSnmpPacketList* PmcCreateSnmpPacketList(int* out) {
  auto* list = new (std::nothrow) IPmsSnmpPacketList();
  PmcSetResult(out, list ? 0 : kPmcNoMemory);
  return list;
}

PmcPduList* PmcCreatePduList(int* out) {
  auto* list = new (std::nothrow) PmcPduList();
  PmcSetResult(out, list ? 0 : kPmcNoMemory);
  return list;
}
