// The OBJECT IDENTIFIER value: the OID kept as dotted text with a cached
// arc count, and its IPmsOid interface.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "common/pmc_octets.h"
#include "common/pmc_result.h"
#include "values/value.h"
#include "values/value_internal.h"

bool PmcIsWellFormedOid(const char* text) {
  if (!text || !*text) return true;
  const char* p = text;
  for (;;) {
    if (*p < '0' || *p > '9') return false;
    if (*p == '0' && p[1] >= '0' && p[1] <= '9') return false;
    while (*p >= '0' && *p <= '9') ++p;
    if (*p == 0) return true;
    if (*p != '.') return false;
    ++p;
  }
}

namespace {

class OidValue final : public IPmsValue, public IPmsOid {
 public:
  OidValue() = default;

  // ---- IPmsValue ----
  int Accept(IPmsValueVisitor* v) override { return v ? v->VisitOid(this) : kPmcBadArgument; }
  void Release() override { delete this; }
  IPmsValue* Clone(int* out) const override {
    auto* copy = new (std::nothrow) OidValue();
    if (!copy) {
      PmcSetResult(out, kPmcNoMemory);
      return nullptr;
    }
    copy->text_ = text_;
    copy->count_ = count_;
    PmcSetResult(out, 0);
    return copy;
  }
  int Assign(const IPmsValue* other) override {
    if (!other || other->Tag() != kPmsOid) return kPmcBadArgument;
    const auto* o = static_cast<const OidValue*>(other);
    text_ = o->text_;
    count_ = o->count_;
    return 0;
  }
  void Clear() override {
    text_.clear();
    count_ = 0;
  }
  int Tag() const override { return kPmsOid; }
  bool Equals(const IPmsValue* other) const override {
    return other && other->Tag() == kPmsOid && static_cast<const OidValue*>(other)->text_ == text_;
  }
  IPmsOid* AsOid() override { return this; }
  void* Interface(uint32_t iid, int* out) override {
    if (iid == static_cast<uint32_t>(kPmsOid)) {
      PmcSetResult(out, 0);
      return static_cast<IPmsOid*>(this);
    }
    return IPmsValue::Interface(iid, out);
  }
  bool IsValid() const override { return PmcIsWellFormedOid(text_.c_str()); }
  uint32_t GetUnsigned(int* out) const override { return Arc(0, out); }
  int WriteText(PmcOctets* out) const override {
    return out ? out->Assign(text_.data(), text_.size()) : kPmcBadArgument;
  }
  const uint8_t* GetBytes(uint64_t* length, int* out) const override {
    if (!length) {
      PmcSetResult(out, kPmcBadArgument);
      return nullptr;
    }
    *length = text_.size();
    PmcSetResult(out, 0);
    return reinterpret_cast<const uint8_t*>(text_.c_str());
  }
  int SetUnsigned(uint32_t n) override {
    text_ = std::to_string(n);
    count_ = 1;
    return 0;
  }
  int SetFromText(const char* text) override { return SetText(text); }
  int SetBytes(const void* data, uint64_t length) override {
    if (!data) return kPmcBadArgument;
    text_.assign(static_cast<const char*>(data), length);
    count_ = -1;
    return 0;
  }
  uint32_t IndexElementCount() const override { return ArcCount(); }
  uint32_t Element(uint32_t i, int* out) const override { return Arc(i, out); }
  int AppendIndexTo(IPmsOid* oid, bool implied) const override {
    if (!oid) return kPmcBadArgument;
    if (!implied) {
      if (int r = oid->AppendArc(ArcCount())) return r;
    }
    return oid->AppendOid(this);
  }
  int ReadFromIndex(const IPmsOid* oid, bool implied, uint32_t count) override {
    if (!oid) return kPmcBadArgument;
    int result = 0;
    uint32_t first = 0;
    uint32_t n = 0;
    if (implied) {
      n = count == kPmsAll ? oid->ArcCount() : count;
    } else {
      n = oid->Arc(0, &result);
      if (result != 0) return result;
      if (oid->ArcCount() < n) return kPmcBadIndexForm;
      first = 1;
    }
    std::string read;
    for (uint32_t i = 0; i < n; ++i) {
      const uint32_t arc = oid->Arc(first + i, &result);
      if (result != 0) return result;
      if (i) read += '.';
      read += std::to_string(arc);
    }
    text_ = std::move(read);
    count_ = n;
    return 0;
  }

  // ---- IPmsOid ----
  IPmsOid* CloneOid(int* out) const override {
    IPmsValue* copy = Clone(out);
    return copy ? copy->AsOid() : nullptr;
  }
  int CompareText(const char* text, int* out) const override {
    if (!text) {
      PmcSetResult(out, kPmcBadArgument);
      return -1;
    }
    PmcSetResult(out, 0);
    const size_t n = std::strlen(text);
    if (text_ == text) return 0;
    if (text_.size() < n && std::strncmp(text, text_.c_str(), text_.size()) == 0 && text[text_.size()] == '.')
      return 1;
    if (n < text_.size() && text_.compare(0, n, text) == 0 && text_[n] == '.') return 2;
    return std::strcmp(text_.c_str(), text) < 0 ? 3 : 4;
  }
  int CompareOid(const IPmsOid* other, int* out) const override {
    if (!other) {
      PmcSetResult(out, kPmcBadArgument);
      return -1;
    }
    return CompareText(other->Text().c_str(), out);
  }
  int RemovePrefixText(const char* text) override {
    if (!text) return kPmcBadArgument;
    int result = 0;
    const int relation = CompareText(text, &result);
    if (relation == 0) {
      Clear();
      return 0;
    }
    if (relation != 2) return kPmcBadArgument;
    const size_t cut = std::strlen(text) + 1;
    const uint32_t removed = *text ? CountArcs(text) : 0;
    text_.erase(0, cut);
    if (count_ >= 0) count_ -= removed;
    return 0;
  }
  int RemovePrefix(const IPmsOid* prefix) override {
    return prefix ? RemovePrefixText(prefix->Text().c_str()) : kPmcBadArgument;
  }
  int AppendText(const char* text) override {
    if (!text || !*text) return 0;
    if (!text_.empty()) text_ += '.';
    text_ += text;
    count_ = -1;
    return 0;
  }
  int AppendArc(uint32_t n) override {
    if (!text_.empty()) text_ += '.';
    text_ += std::to_string(n);
    if (count_ >= 0) ++count_;
    return 0;
  }
  int AppendOid(const IPmsOid* other) override {
    if (!other) return kPmcBadArgument;
    if (other->Text().empty()) return 0;
    const uint32_t added = other->ArcCount();
    if (!text_.empty()) text_ += '.';
    text_ += other->Text();
    if (count_ >= 0) count_ += added;
    return 0;
  }
  int AppendTextValue(const char* text, int tag, bool implied) override {
    if (!text) return kPmcBadArgument;
    int result = 0;
    IPmsValue* value = PmcCreateValueFromText(text, tag, &result);
    if (!value) return result;
    result = AppendValue(value, implied);
    value->Release();
    return result;
  }
  int AppendValue(const IPmsValue* value, bool implied) override {
    return value ? value->AppendIndexTo(this, implied) : kPmcBadArgument;
  }
  IPmsOid* TakeFrontAsOid(uint32_t n, int* out) override {
    auto* front = new (std::nothrow) OidValue();
    if (!front) {
      PmcSetResult(out, kPmcNoMemory);
      return nullptr;
    }
    PmcSetResult(out, TakeFrontInto(front, n));
    return front;
  }
  int TakeFrontInto(IPmsOid* target, uint32_t n) override {
    if (!target) return kPmcBadArgument;
    const std::string front = Front(n);
    target->SetText(front.c_str());
    return RemoveArcs(0, n == 0 ? 0 : n);
  }
  uint32_t TakeFirstArc(int* out) override {
    int result = 0;
    const uint32_t arc = Arc(0, &result);
    PmcSetResult(out, result);
    if (result != 0) return kPmsAll;
    RemoveArcs(0, 1);
    return arc;
  }
  PmcOctets* TakeFrontAsOctets(uint32_t n, int* out) override {
    auto* text = new (std::nothrow) PmcOctets();
    if (!text) {
      PmcSetResult(out, kPmcNoMemory);
      return nullptr;
    }
    PmcSetResult(out, TakeFrontIntoOctets(text, n));
    return text;
  }
  int TakeFrontIntoOctets(PmcOctets* text, uint32_t n) override {
    if (!text) return kPmcBadArgument;
    const std::string front = Front(n);
    if (int r = text->Assign(front.data(), front.size())) return r;
    return RemoveArcs(0, n);
  }
  IPmsValue* TakeValue(int tag, int* out, bool implied, uint32_t count) override {
    int result = 0;
    IPmsValue* value = PmcCreateValue(tag, &result);
    if (!value) {
      PmcSetResult(out, result);
      return nullptr;
    }
    PmcSetResult(out, TakeValueInto(value, implied, count));
    return value;
  }
  int TakeValueInto(IPmsValue* value, bool implied, uint32_t count) override {
    if (!value) return kPmcBadArgument;
    if (int r = value->ReadFromIndex(this, implied, count)) return r;
    const uint32_t used = implied && count != kPmsAll ? count : value->IndexArcCount(implied);
    return RemoveArcs(0, used);
  }
  int RemoveArcs(uint32_t start, uint32_t count) override {
    if (count == 0) return 0;
    const uint32_t arcs = ArcCount();
    if (start >= arcs) return kPmcBadArgument;
    const uint32_t end = (count == kPmsAll || count > arcs - start) ? arcs : start + count;
    std::string kept = start == 0 ? std::string() : text_.substr(0, ArcOffset(start) - 1);
    if (end < arcs) {
      if (!kept.empty()) kept += '.';
      kept += text_.substr(ArcOffset(end));
    }
    text_ = std::move(kept);
    count_ = static_cast<int64_t>(arcs - (end - start));
    return 0;
  }
  IPmsValue* ReadValue(int tag, int* out, bool implied) const override {
    int result = 0;
    IPmsValue* value = PmcCreateValue(tag, &result);
    if (!value) {
      PmcSetResult(out, result);
      return nullptr;
    }
    PmcSetResult(out, ReadIntoValue(value, implied));
    return value;
  }
  int ReadIntoValue(IPmsValue* value, bool implied) const override {
    return value ? value->ReadFromIndex(this, implied, kPmsAll) : kPmcBadArgument;
  }
  int BecomeIndexFormOf(const IPmsValue* value, bool implied) override {
    return value ? value->MakeIndexForm(this, implied) : kPmcBadArgument;
  }

  const std::string& Text() const override { return text_; }
  uint32_t ArcCount() const override {
    if (count_ < 0) count_ = text_.empty() ? 0 : CountArcs(text_.c_str());
    return static_cast<uint32_t>(count_);
  }
  uint32_t Arc(uint32_t i, int* out) const override {
    if (text_.empty()) {
      PmcSetResult(out, kPmcNothing);
      return kPmsAll;
    }
    if (i >= ArcCount()) {
      PmcSetResult(out, kPmcNoValue);
      return kPmsAll;
    }
    PmcSetResult(out, 0);
    uint32_t n = 0;
    for (const char* p = text_.c_str() + ArcOffset(i); *p >= '0' && *p <= '9'; ++p)
      n = n * 10u + static_cast<uint32_t>(*p - '0');
    return n;
  }
  int SetText(const char* text) override {
    text_ = text ? text : "";
    count_ = -1;
    return 0;
  }
  IPmsValue* AsValue() override { return this; }

 private:
  static uint32_t CountArcs(const char* text) {
    uint32_t n = 1;
    for (const char* p = text; *p; ++p) n += *p == '.';
    return n;
  }
  // Offset of the first character of arc i (i below the arc count).
  size_t ArcOffset(uint32_t i) const {
    size_t at = 0;
    for (uint32_t k = 0; k < i; ++k) at = text_.find('.', at) + 1;
    return at;
  }
  // The text of the first n arcs: none for 0, all when n reaches the count.
  std::string Front(uint32_t n) const {
    if (n == 0) return {};
    if (n >= ArcCount()) return text_;
    return text_.substr(0, ArcOffset(n) - 1);
  }

  std::string text_;
  mutable int64_t count_ = 0;
};

}  // namespace

IPmsValue* PmcCreateValue(int tag, int* out) {
  if (!PmsIsKnownTag(tag)) {
    PmcSetResult(out, kPmcBadArgument);
    return nullptr;
  }
  IPmsValue* value = tag == kPmsOid ? static_cast<IPmsValue*>(new (std::nothrow) OidValue()) : PmsCreateNonOidValue(tag);
  PmcSetResult(out, value ? 0 : kPmcNoMemory);
  return value;
}

IPmsValue* PmcCreateValueWithNumber(int32_t number, int tag, int* out) {
  int result = 0;
  IPmsValue* value = PmcCreateValue(tag, &result);
  if (value && (result = value->SetSigned(number)) != 0) {
    value->Release();
    value = nullptr;
  }
  PmcSetResult(out, result);
  return value;
}

IPmsValue* PmcCreateValueFromText(const char* text, int tag, int* out) {
  if (!text) {
    PmcSetResult(out, kPmcBadArgument);
    return nullptr;
  }
  int result = 0;
  IPmsValue* value = PmcCreateValue(tag, &result);
  if (value) {
    result = value->SetFromText(text);
    if (result == 0 && !value->IsValid()) result = kPmcBadArgument;
    if (result != 0) {
      value->Release();
      value = nullptr;
    }
  }
  PmcSetResult(out, result);
  return value;
}

IPmsValue* PmcCreateEmptyOid(int* out) { return PmcCreateValue(kPmsOid, out); }

IPmsOid* PmcCreateOid(const char* text, int* out) {
  if (!PmcIsWellFormedOid(text)) {
    PmcSetResult(out, kPmcBadArgument);
    return nullptr;
  }
  int result = 0;
  IPmsValue* value = PmcCreateValue(kPmsOid, &result);
  if (!value) {
    PmcSetResult(out, result);
    return nullptr;
  }
  value->SetFromText(text);
  PmcSetResult(out, 0);
  return value->AsOid();
}
