// The value kinds other than the OID: numbers, NULL and the exceptions,
// Counter64, and the octet kinds with the four address kinds.
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "common/pmc_octets.h"
#include "common/pmc_result.h"
#include "values/value.h"
#include "values/value_internal.h"

// ---- defaults of IPmsValue: what a kind does not support ----

void* IPmsValue::Interface(uint32_t iid, int* out) {
  if (iid == kPmsIidValue || iid == kPmsIidObject || AnswersIid(iid)) {
    PmcSetResult(out, 0);
    return this;
  }
  PmcSetResult(out, kPmcNoInterface);
  return nullptr;
}

int32_t IPmsValue::GetSigned(int* out) const {
  PmcSetResult(out, kPmcNotSupported);
  return 0;
}

uint32_t IPmsValue::GetUnsigned(int* out) const {
  PmcSetResult(out, kPmcNotSupported);
  return 0;
}

PmcOctets* IPmsValue::TextAsOctets(int* out) const {
  auto* text = new (std::nothrow) PmcOctets();
  if (!text) {
    PmcSetResult(out, kPmcNoMemory);
    return nullptr;
  }
  PmcSetResult(out, WriteText(text));
  return text;
}

int IPmsValue::WriteText(PmcOctets* text) const { return text ? kPmcNotSupported : kPmcBadArgument; }

const uint8_t* IPmsValue::GetBytes(uint64_t* length, int* out) const {
  PmcSetResult(out, length ? kPmcNotSupported : kPmcBadArgument);
  return nullptr;
}

PmcOctets* IPmsValue::BytesAsOctets(int* out) const {
  auto* bytes = new (std::nothrow) PmcOctets();
  if (!bytes) {
    PmcSetResult(out, kPmcNoMemory);
    return nullptr;
  }
  PmcSetResult(out, WriteBytes(bytes));
  return bytes;
}

int IPmsValue::WriteBytes(PmcOctets* bytes) const {
  if (!bytes) return kPmcBadArgument;
  uint64_t length = 0;
  int result = 0;
  const uint8_t* data = GetBytes(&length, &result);
  if (result != 0) return result;
  return bytes->Assign(data, length);
}

uint16_t IPmsValue::GetPort(int* out) const {
  PmcSetResult(out, kPmcNotSupported);
  return 0xFFFF;
}

uint32_t IPmsValue::GetHigh(int* out) const {
  PmcSetResult(out, kPmcNotSupported);
  return 0;
}

uint32_t IPmsValue::GetLow(int* out) const {
  PmcSetResult(out, kPmcNotSupported);
  return 0;
}

int IPmsValue::SetSigned(int32_t) { return kPmcNotSupported; }
int IPmsValue::SetUnsigned(uint32_t) { return kPmcNotSupported; }
int IPmsValue::SetFromText(const char* text) { return text ? kPmcNotSupported : kPmcBadArgument; }

int IPmsValue::SetFromOctetsText(const PmcOctets* text) {
  if (!text) return kPmcBadArgument;
  return SetFromText(text->Text());
}

int IPmsValue::SetBytes(const void*, uint64_t) { return kPmcNotSupported; }

int IPmsValue::SetBytesFromOctets(const PmcOctets* bytes) {
  if (!bytes) return kPmcBadArgument;
  return SetBytes(bytes->Data(), bytes->Length());
}

int IPmsValue::SetPort(uint16_t) { return kPmcNotSupported; }
int IPmsValue::SetHigh(uint32_t) { return kPmcNotSupported; }
int IPmsValue::SetLow(uint32_t) { return kPmcNotSupported; }

uint32_t IPmsValue::IndexArcCount(bool implied) const { return IndexElementCount() + (implied ? 0 : 1); }

uint32_t IPmsValue::Element(uint32_t, int* out) const {
  PmcSetResult(out, kPmcNotSupported);
  return kPmsAll;
}

int IPmsValue::AppendIndexTo(IPmsOid* oid, bool) const { return oid ? 0 : kPmcBadArgument; }

int IPmsValue::MakeIndexForm(IPmsOid* oid, bool implied) const {
  if (!oid) return kPmcBadArgument;
  oid->SetText("");
  return AppendIndexTo(oid, implied);
}

int IPmsValue::ReadFromIndex(const IPmsOid* oid, bool, uint32_t) { return oid ? kPmcNotSupported : kPmcBadArgument; }

// ---- helpers ----

uint32_t PmsParseDecimal32(const char* text) {
  const char* p = text;
  while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  uint32_t n = 0;
  for (; *p >= '0' && *p <= '9'; ++p) n = n * 10u + static_cast<uint32_t>(*p - '0');
  return negative ? 0u - n : n;
}

namespace {

// The text of a value goes into the caller's buffer.
int PutText(PmcOctets* out, const char* text, size_t length) {
  if (!out) return kPmcBadArgument;
  return out->Assign(text, length);
}

// ---- INTEGER, Counter32, Gauge32, TimeTicks ----

class NumberValue final : public IPmsValue {
 public:
  explicit NumberValue(int tag) : tag_(tag) {}
  int Accept(IPmsValueVisitor* v) override {
    if (!v) return kPmcBadArgument;
    switch (tag_) {
      case kPmsInteger: return v->VisitInteger(this);
      case kPmsCounter32: return v->VisitCounter(this);
      case kPmsTimeTicks: return v->VisitTimeTicks(this);
      default: return v->VisitUnsigned(this);
    }
  }
  void Release() override { delete this; }
  IPmsValue* Clone(int* out) const override {
    auto* copy = new (std::nothrow) NumberValue(tag_);
    if (copy) copy->n_ = n_;
    PmcSetResult(out, copy ? 0 : kPmcNoMemory);
    return copy;
  }
  int Assign(const IPmsValue* other) override {
    if (!other || other->Tag() != tag_) return kPmcBadArgument;
    n_ = static_cast<const NumberValue*>(other)->n_;
    return 0;
  }
  void Clear() override { n_ = 0; }
  int Tag() const override { return tag_; }
  bool Equals(const IPmsValue* other) const override {
    return other && other->Tag() == tag_ && static_cast<const NumberValue*>(other)->n_ == n_;
  }
  int32_t GetSigned(int* out) const override {
    if (tag_ != kPmsInteger) return IPmsValue::GetSigned(out);
    PmcSetResult(out, 0);
    return static_cast<int32_t>(n_);
  }
  uint32_t GetUnsigned(int* out) const override {
    if (tag_ == kPmsInteger) return IPmsValue::GetUnsigned(out);
    PmcSetResult(out, 0);
    return n_;
  }
  int WriteText(PmcOctets* out) const override {
    char text[16];
    const int n = tag_ == kPmsInteger ? std::snprintf(text, sizeof text, "%d", static_cast<int32_t>(n_))
                                      : std::snprintf(text, sizeof text, "%u", n_);
    return PutText(out, text, static_cast<size_t>(n));
  }
  int SetSigned(int32_t n) override {
    if (tag_ != kPmsInteger) return kPmcNotSupported;
    n_ = static_cast<uint32_t>(n);
    return 0;
  }
  int SetUnsigned(uint32_t n) override {
    if (tag_ == kPmsInteger) return kPmcNotSupported;
    n_ = n;
    return 0;
  }
  int SetFromText(const char* text) override {
    if (!text) return kPmcBadArgument;
    n_ = PmsParseDecimal32(text);
    return 0;
  }
  uint32_t IndexElementCount() const override { return 1; }
  uint32_t IndexArcCount(bool) const override { return 1; }
  int AppendIndexTo(IPmsOid* oid, bool) const override { return oid ? oid->AppendArc(n_) : kPmcBadArgument; }
  int ReadFromIndex(const IPmsOid* oid, bool, uint32_t) override {
    if (!oid) return kPmcBadArgument;
    int result = 0;
    const uint32_t arc = oid->Arc(0, &result);
    if (result != 0) return result;
    n_ = arc;
    return 0;
  }

 protected:
  bool AnswersIid(uint32_t iid) const override {
    return iid == PmsKindIid(tag_) ||
           ((tag_ == kPmsCounter32 || tag_ == kPmsTimeTicks) && iid == PmsKindIid(kPmsGauge32));
  }

 private:
  int tag_;
  uint32_t n_ = 0;
};

// ---- Counter64 ----

class Counter64Value final : public IPmsValue {
 public:
  int Accept(IPmsValueVisitor* v) override { return v ? v->VisitCounter64(this) : kPmcBadArgument; }
  void Release() override { delete this; }
  IPmsValue* Clone(int* out) const override {
    auto* copy = new (std::nothrow) Counter64Value();
    if (copy) copy->n_ = n_;
    PmcSetResult(out, copy ? 0 : kPmcNoMemory);
    return copy;
  }
  int Assign(const IPmsValue* other) override {
    if (!other || other->Tag() != kPmsCounter64) return kPmcBadArgument;
    n_ = static_cast<const Counter64Value*>(other)->n_;
    return 0;
  }
  void Clear() override { n_ = 0; }
  int Tag() const override { return kPmsCounter64; }
  bool Equals(const IPmsValue* other) const override {
    return other && other->Tag() == kPmsCounter64 && static_cast<const Counter64Value*>(other)->n_ == n_;
  }
  uint32_t GetUnsigned(int* out) const override { return GetLow(out); }
  uint32_t GetHigh(int* out) const override {
    PmcSetResult(out, 0);
    return static_cast<uint32_t>(n_ >> 32);
  }
  uint32_t GetLow(int* out) const override {
    PmcSetResult(out, 0);
    return static_cast<uint32_t>(n_);
  }
  // The 64-bit number as one decimal text.
  int WriteText(PmcOctets* out) const override {
    char text[24];
    const int n = std::snprintf(text, sizeof text, "%" PRIu64, n_);
    return PutText(out, text, static_cast<size_t>(n));
  }
  int SetUnsigned(uint32_t n) override {
    n_ = n;
    return 0;
  }
  int SetFromText(const char* text) override {
    if (!text) return kPmcBadArgument;
    uint64_t n = 0;
    for (const char* p = text; *p; ++p) {
      if (*p < '0' || *p > '9') return kPmcBadArgument;
      n = n * 10u + static_cast<uint64_t>(*p - '0');
    }
    n_ = n;
    return 0;
  }
  int SetHigh(uint32_t n) override {
    n_ = (static_cast<uint64_t>(n) << 32) | (n_ & 0xFFFFFFFFu);
    return 0;
  }
  int SetLow(uint32_t n) override {
    n_ = (n_ & 0xFFFFFFFF00000000u) | n;
    return 0;
  }
  uint32_t IndexElementCount() const override { return 1; }
  uint32_t IndexArcCount(bool) const override { return 1; }
  int AppendIndexTo(IPmsOid* oid, bool) const override { return oid ? kPmcNotSupported : kPmcBadArgument; }

 private:
  uint64_t n_ = 0;
};

// ---- NULL and the three exceptions: the tag is all they hold ----

class TagOnlyValue final : public IPmsValue {
 public:
  explicit TagOnlyValue(int tag) : tag_(tag) {}
  int Accept(IPmsValueVisitor* v) override {
    if (!v) return kPmcBadArgument;
    return tag_ == kPmsNull ? v->VisitNull(this) : v->VisitException(this);
  }
  void Release() override { delete this; }
  IPmsValue* Clone(int* out) const override {
    auto* copy = new (std::nothrow) TagOnlyValue(tag_);
    PmcSetResult(out, copy ? 0 : kPmcNoMemory);
    return copy;
  }
  int Assign(const IPmsValue* other) override { return other && other->Tag() == tag_ ? 0 : kPmcBadArgument; }
  void Clear() override {}
  int Tag() const override { return tag_; }
  bool Equals(const IPmsValue* other) const override { return other && other->Tag() == tag_; }

 protected:
  bool AnswersIid(uint32_t iid) const override {
    return tag_ == kPmsNull ? iid == PmsKindIid(kPmsNull) : iid == kPmsIidException;
  }

 private:
  int tag_;
};

// ---- octet kinds: OCTET STRING, Opaque and the four address kinds ----

size_t FixedLength(int tag) {
  switch (tag) {
    case kPmsIpAddress: return 4;
    case kPmsAddress16: return 16;
    case kPmsUdpAddress: return 6;
    case kPmsIpxAddress: return 12;
    default: return 0;
  }
}

// Transport domains in index arcs.
constexpr uint32_t kDomainUdp = 1;
constexpr uint32_t kDomainIpx = 5;

class OctetValue final : public IPmsValue {
 public:
  explicit OctetValue(int tag) : tag_(tag), bytes_(FixedLength(tag), 0) {}

  int Accept(IPmsValueVisitor* v) override {
    if (!v) return kPmcBadArgument;
    switch (tag_) {
      case kPmsIpAddress: return v->VisitIpAddress(this);
      case kPmsAddress16: return v->VisitAddress16(this);
      case kPmsUdpAddress: return v->VisitUdpAddress(this);
      case kPmsIpxAddress: return v->VisitIpxAddress(this);
      default: return v->VisitOctets(this);
    }
  }
  void Release() override { delete this; }
  IPmsValue* Clone(int* out) const override {
    auto* copy = new (std::nothrow) OctetValue(tag_);
    if (!copy) {
      PmcSetResult(out, kPmcNoMemory);
      return nullptr;
    }
    const int result = copy->Assign(this);
    if (result != 0) {
      copy->Release();
      PmcSetResult(out, result);
      return nullptr;
    }
    PmcSetResult(out, 0);
    return copy;
  }
  int Assign(const IPmsValue* other) override {
    if (!other || other->Tag() != tag_) return kPmcBadArgument;
    return Store(static_cast<const OctetValue*>(other)->bytes_.data(), static_cast<const OctetValue*>(other)->bytes_.size());
  }
  void Clear() override { bytes_.assign(FixedLength(tag_), 0); }
  int Tag() const override { return tag_; }
  bool Equals(const IPmsValue* other) const override {
    return other && other->Tag() == tag_ && static_cast<const OctetValue*>(other)->bytes_ == bytes_;
  }

  uint32_t GetUnsigned(int* out) const override {
    if (tag_ != kPmsIpAddress && tag_ != kPmsUdpAddress) return IPmsValue::GetUnsigned(out);
    PmcSetResult(out, 0);
    return (uint32_t{bytes_[0]} << 24) | (uint32_t{bytes_[1]} << 16) | (uint32_t{bytes_[2]} << 8) | bytes_[3];
  }
  int SetUnsigned(uint32_t n) override {
    if (tag_ != kPmsIpAddress && tag_ != kPmsUdpAddress) return kPmcNotSupported;
    bytes_[0] = static_cast<uint8_t>(n >> 24);
    bytes_[1] = static_cast<uint8_t>(n >> 16);
    bytes_[2] = static_cast<uint8_t>(n >> 8);
    bytes_[3] = static_cast<uint8_t>(n);
    return 0;
  }

  const uint8_t* GetBytes(uint64_t* length, int* out) const override {
    if (!length) {
      PmcSetResult(out, kPmcBadArgument);
      return nullptr;
    }
    *length = bytes_.size();
    PmcSetResult(out, 0);
    return bytes_.data();
  }
  int SetBytes(const void* data, uint64_t length) override {
    const size_t fixed = FixedLength(tag_);
    if (fixed && length != fixed) return kPmcBadArgument;
    if (length && !data) return kPmcBadArgument;
    return Store(static_cast<const uint8_t*>(data), length);
  }

  uint16_t GetPort(int* out) const override {
    const size_t at = PortOffset();
    if (!at) return IPmsValue::GetPort(out);
    PmcSetResult(out, 0);
    return static_cast<uint16_t>((bytes_[at] << 8) | bytes_[at + 1]);
  }
  int SetPort(uint16_t port) override {
    const size_t at = PortOffset();
    if (!at) return kPmcNotSupported;
    bytes_[at] = static_cast<uint8_t>(port >> 8);
    bytes_[at + 1] = static_cast<uint8_t>(port);
    return 0;
  }

  int WriteText(PmcOctets* out) const override;
  int SetFromText(const char* text) override;

  uint32_t IndexElementCount() const override { return static_cast<uint32_t>(bytes_.size()); }
  uint32_t IndexArcCount(bool implied) const override {
    return IndexElementCount() + (implied ? 0 : 1) + (Domain() ? 1 : 0);
  }
  uint32_t Element(uint32_t i, int* out) const override {
    if (i >= bytes_.size()) {
      PmcSetResult(out, kPmcBadArgument);
      return kPmsAll;
    }
    PmcSetResult(out, 0);
    return bytes_[i];
  }
  int AppendIndexTo(IPmsOid* oid, bool implied) const override {
    if (!oid) return kPmcBadArgument;
    if (const uint32_t domain = Domain()) {
      if (int r = oid->AppendArc(domain)) return r;
    }
    if (!implied) {
      if (int r = oid->AppendArc(static_cast<uint32_t>(bytes_.size()))) return r;
    }
    for (uint8_t b : bytes_)
      if (int r = oid->AppendArc(b)) return r;
    return 0;
  }
  int ReadFromIndex(const IPmsOid* oid, bool implied, uint32_t count) override;

 protected:
  bool AnswersIid(uint32_t iid) const override {
    if (iid == PmsKindIid(tag_)) return true;
    if (tag_ == kPmsUdpAddress && iid == PmsKindIid(kPmsIpAddress)) return true;
    return tag_ != kPmsOctetString && iid == PmsKindIid(kPmsOctetString);
  }

 private:
  int Store(const uint8_t* data, size_t length) {
    try {
      std::vector<uint8_t> fresh;
      fresh.reserve((length / 128 + 1) * 128);
      fresh.assign(data, data + length);
      bytes_.swap(fresh);
    } catch (const std::bad_alloc&) {
      return kPmcNoMemory;
    }
    return 0;
  }
  size_t PortOffset() const { return tag_ == kPmsUdpAddress ? 4 : (tag_ == kPmsIpxAddress ? 10 : 0); }
  uint32_t Domain() const { return tag_ == kPmsUdpAddress ? kDomainUdp : (tag_ == kPmsIpxAddress ? kDomainIpx : 0); }

  int tag_;
  std::vector<uint8_t> bytes_;
};

int OctetValue::WriteText(PmcOctets* out) const {
  if (!out) return kPmcBadArgument;
  char text[64];
  int n = 0;
  const uint8_t* b = bytes_.data();
  switch (tag_) {
    case kPmsIpAddress:
      n = std::snprintf(text, sizeof text, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
      break;
    case kPmsAddress16:
      n = std::snprintf(text, sizeof text, "%x:%x:%x:%x:%x:%x:%x:%x", (b[0] << 8) | b[1], (b[2] << 8) | b[3],
                        (b[4] << 8) | b[5], (b[6] << 8) | b[7], (b[8] << 8) | b[9], (b[10] << 8) | b[11],
                        (b[12] << 8) | b[13], (b[14] << 8) | b[15]);
      break;
    case kPmsUdpAddress:
      n = std::snprintf(text, sizeof text, "%d.%d.%d.%d/%d", b[0], b[1], b[2], b[3], (b[4] << 8) | b[5]);
      break;
    case kPmsIpxAddress:
      n = std::snprintf(text, sizeof text, "%02x%02x%02x%02x:%02x%02x%02x%02x%02x%02x/%x", b[0], b[1], b[2], b[3], b[4],
                        b[5], b[6], b[7], b[8], b[9], (b[10] << 8) | b[11]);
      if (n <= 0) return kPmcBadArgument;
      // This text's length counts its terminating zero.
      return out->Assign(text, static_cast<size_t>(n) + 1);
    default:
      return out->Assign(bytes_.data(), bytes_.size());
  }
  return out->Assign(text, static_cast<size_t>(n));
}

int OctetValue::SetFromText(const char* text) {
  if (!text) return kPmcBadArgument;
  switch (tag_) {
    case kPmsIpAddress: {
      int a[4];
      if (std::sscanf(text, "%d.%d.%d.%d", &a[0], &a[1], &a[2], &a[3]) != 4) return kPmcBadArgument;
      for (int i = 0; i < 4; ++i) {
        if (a[i] < 0 || a[i] > 255) return kPmcBadArgument;
      }
      for (int i = 0; i < 4; ++i) bytes_[i] = static_cast<uint8_t>(a[i]);
      return 0;
    }
    case kPmsAddress16: {
      unsigned g[8];
      if (std::sscanf(text, "%x:%x:%x:%x:%x:%x:%x:%x", &g[0], &g[1], &g[2], &g[3], &g[4], &g[5], &g[6], &g[7]) != 8)
        return kPmcBadArgument;
      for (int i = 0; i < 8; ++i) {
        bytes_[2 * i] = static_cast<uint8_t>(g[i] >> 8);
        bytes_[2 * i + 1] = static_cast<uint8_t>(g[i]);
      }
      return 0;
    }
    case kPmsUdpAddress: {
      int a[5];
      if (std::sscanf(text, "%d.%d.%d.%d/%d", &a[0], &a[1], &a[2], &a[3], &a[4]) != 5) return kPmcBadArgument;
      for (int i = 0; i < 4; ++i) {
        if (a[i] < 0 || a[i] > 255) return kPmcBadArgument;
      }
      if (a[4] < 0 || a[4] > 65535) return kPmcBadArgument;
      for (int i = 0; i < 4; ++i) bytes_[i] = static_cast<uint8_t>(a[i]);
      bytes_[4] = static_cast<uint8_t>(a[4] >> 8);
      bytes_[5] = static_cast<uint8_t>(a[4]);
      return 0;
    }
    case kPmsIpxAddress: {
      unsigned v[11];
      if (std::sscanf(text, "%2x%2x%2x%2x:%2x%2x%2x%2x%2x%2x/%x", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
                      &v[7], &v[8], &v[9], &v[10]) != 11 ||
          v[10] > 0xFFFF)
        return kPmcBadArgument;
      for (int i = 0; i < 10; ++i) bytes_[i] = static_cast<uint8_t>(v[i]);
      bytes_[10] = static_cast<uint8_t>(v[10] >> 8);
      bytes_[11] = static_cast<uint8_t>(v[10]);
      return 0;
    }
    default:
      return Store(reinterpret_cast<const uint8_t*>(text), std::strlen(text));
  }
}

int OctetValue::ReadFromIndex(const IPmsOid* oid, bool implied, uint32_t count) {
  if (!oid) return kPmcBadArgument;
  int result = 0;
  const size_t fixed = FixedLength(tag_);
  if (fixed) {
    // Address kinds: an optional domain arc, a length arc unless implied,
    // then exactly the kind's bytes.
    uint32_t at = 0;
    if (const uint32_t domain = Domain()) {
      const uint32_t arc = oid->Arc(at++, &result);
      if (result != 0) return result;
      if (arc != domain) return kPmcBadIndexForm;
    }
    if (!implied) {
      const uint32_t arc = oid->Arc(at++, &result);
      if (result != 0) return result;
      if (arc != fixed) return kPmcBadIndexForm;
    }
    std::vector<uint8_t> read(fixed);
    for (size_t i = 0; i < fixed; ++i) {
      const uint32_t arc = oid->Arc(at++, &result);
      if (result != 0) return result;
      if (arc > 255) return kPmcBadIndexForm;
      read[i] = static_cast<uint8_t>(arc);
    }
    bytes_ = std::move(read);
    return 0;
  }

  bytes_.clear();
  const uint32_t arcs = oid->ArcCount();
  uint32_t first = 0;
  uint32_t n = 0;
  if (implied) {
    n = count == kPmsAll ? arcs : std::min(count, arcs);
  } else {
    n = oid->Arc(0, &result);
    if (result != 0) return result;
    if (arcs < n) return kPmcBadIndexForm;
    first = 1;
  }
  std::vector<uint8_t> read;
  read.reserve(n);
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t arc = oid->Arc(first + i, &result);
    if (result != 0) return result;
    if (arc > 255) return kPmcBadIndexForm;
    read.push_back(static_cast<uint8_t>(arc));
  }
  return Store(read.data(), read.size());
}

}  // namespace

IPmsValue* PmsCreateNonOidValue(int tag) {
  switch (tag) {
    case kPmsInteger:
    case kPmsCounter32:
    case kPmsGauge32:
    case kPmsTimeTicks: return new (std::nothrow) NumberValue(tag);
    case kPmsCounter64: return new (std::nothrow) Counter64Value();
    case kPmsNull:
    case kPmsNoSuchObject:
    case kPmsNoSuchInstance:
    case kPmsEndOfMibView: return new (std::nothrow) TagOnlyValue(tag);
    case kPmsOctetString:
    case kPmsOpaque:
    case kPmsIpAddress:
    case kPmsAddress16:
    case kPmsUdpAddress:
    case kPmsIpxAddress: return new (std::nothrow) OctetValue(tag);
    default: return nullptr;
  }
}

bool PmsIsKnownTag(int tag) {
  switch (tag) {
    case kPmsInteger: case kPmsOctetString: case kPmsNull: case kPmsOid: case kPmsIpAddress: case kPmsCounter32:
    case kPmsGauge32: case kPmsTimeTicks: case kPmsOpaque: case kPmsCounter64: case kPmsAddress16:
    case kPmsNoSuchObject: case kPmsNoSuchInstance: case kPmsEndOfMibView: case kPmsUdpAddress: case kPmsIpxAddress:
      return true;
    default: return false;
  }
}
