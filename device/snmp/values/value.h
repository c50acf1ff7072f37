#pragma once
// SNMP values, one class per ASN.1 tag behind IPmsValue, and the OID's
// second interface IPmsOid for comparing, cutting and extending OIDs and
// for the table-index forms of values.
#include <cstdint>
#include <string>

class PmcOctets;
class IPmsOid;
class IPmsValue;

// Tags of the value kinds.
inline constexpr int kPmsInteger = 0x02;
inline constexpr int kPmsOctetString = 0x04;
inline constexpr int kPmsNull = 0x05;
inline constexpr int kPmsOid = 0x06;
inline constexpr int kPmsIpAddress = 0x40;
inline constexpr int kPmsCounter32 = 0x41;
inline constexpr int kPmsGauge32 = 0x42;
inline constexpr int kPmsTimeTicks = 0x43;
inline constexpr int kPmsOpaque = 0x44;
inline constexpr int kPmsCounter64 = 0x46;
inline constexpr int kPmsAddress16 = 0x48;
inline constexpr int kPmsNoSuchObject = 0x80;
inline constexpr int kPmsNoSuchInstance = 0x81;
inline constexpr int kPmsEndOfMibView = 0x82;
inline constexpr int kPmsUdpAddress = 0xFF02;
inline constexpr int kPmsIpxAddress = 0xFF03;

// Interface numbers every value answers.
inline constexpr uint32_t kPmsIidValue = 0xFF00;
inline constexpr uint32_t kPmsIidObject = 0xF000FF00;
inline constexpr uint32_t kPmsIidException = 0xF000FF01;
constexpr uint32_t PmsKindIid(int tag) { return 0xF0000000u + static_cast<uint32_t>(tag); }

// "All ones": a count that means everything, an arc that could not be read.
inline constexpr uint32_t kPmsAll = 0xFFFFFFFFu;

// One operation per family of values; a value's Accept calls its own.
class IPmsValueVisitor {
 public:
  virtual int VisitOid(IPmsValue* value) = 0;
  virtual int VisitOctets(IPmsValue* value) = 0;
  virtual int VisitInteger(IPmsValue* value) = 0;
  virtual int VisitNull(IPmsValue* value) = 0;
  virtual int VisitCounter(IPmsValue* value) = 0;
  virtual int VisitUnsigned(IPmsValue* value) = 0;
  virtual int VisitTimeTicks(IPmsValue* value) = 0;
  virtual int VisitCounter64(IPmsValue* value) = 0;
  virtual int VisitIpAddress(IPmsValue* value) = 0;
  virtual int VisitAddress16(IPmsValue* value) = 0;
  virtual int VisitUdpAddress(IPmsValue* value) = 0;
  virtual int VisitIpxAddress(IPmsValue* value) = 0;
  virtual int VisitException(IPmsValue* value) = 0;

 protected:
  ~IPmsValueVisitor() = default;
};

class IPmsValue {
 public:
  virtual int Accept(IPmsValueVisitor* visitor) = 0;
  virtual void Release() = 0;
  virtual IPmsValue* Clone(int* out) const = 0;
  virtual int Assign(const IPmsValue* other) = 0;
  virtual void Clear() = 0;
  virtual int Tag() const = 0;
  virtual bool Equals(const IPmsValue* other) const = 0;
  virtual IPmsOid* AsOid() { return nullptr; }
  virtual void* Interface(uint32_t iid, int* out);
  virtual bool IsValid() const { return true; }
  virtual int32_t GetSigned(int* out) const;
  virtual uint32_t GetUnsigned(int* out) const;
  PmcOctets* TextAsOctets(int* out) const;
  virtual int WriteText(PmcOctets* text) const;
  virtual const uint8_t* GetBytes(uint64_t* length, int* out) const;
  PmcOctets* BytesAsOctets(int* out) const;
  int WriteBytes(PmcOctets* bytes) const;
  virtual uint16_t GetPort(int* out) const;
  virtual uint32_t GetHigh(int* out) const;
  virtual uint32_t GetLow(int* out) const;
  virtual int SetSigned(int32_t n);
  virtual int SetUnsigned(uint32_t n);
  virtual int SetFromText(const char* text);
  int SetFromOctetsText(const PmcOctets* text);
  virtual int SetBytes(const void* data, uint64_t length);
  int SetBytesFromOctets(const PmcOctets* bytes);
  virtual int SetPort(uint16_t port);
  virtual int SetHigh(uint32_t n);
  virtual int SetLow(uint32_t n);
  virtual uint32_t IndexElementCount() const { return 0; }
  virtual uint32_t IndexArcCount(bool implied) const;
  virtual uint32_t Element(uint32_t i, int* out) const;
  virtual int AppendIndexTo(IPmsOid* oid, bool implied) const;
  int MakeIndexForm(IPmsOid* oid, bool implied) const;
  virtual int ReadFromIndex(const IPmsOid* oid, bool implied, uint32_t count);

 protected:
  virtual ~IPmsValue() = default;
  // The interface numbers of the kind and the kinds it is built on.
  virtual bool AnswersIid(uint32_t iid) const { return iid == PmsKindIid(Tag()); }
};

class IPmsOid {
 public:
  virtual IPmsOid* CloneOid(int* out) const = 0;
  virtual int CompareText(const char* text, int* out) const = 0;
  virtual int CompareOid(const IPmsOid* other, int* out) const = 0;
  virtual int RemovePrefixText(const char* text) = 0;
  virtual int RemovePrefix(const IPmsOid* prefix) = 0;
  virtual int AppendText(const char* text) = 0;
  virtual int AppendArc(uint32_t n) = 0;
  virtual int AppendOid(const IPmsOid* other) = 0;
  virtual int AppendTextValue(const char* text, int tag, bool implied) = 0;
  virtual int AppendValue(const IPmsValue* value, bool implied) = 0;
  virtual IPmsOid* TakeFrontAsOid(uint32_t n, int* out) = 0;
  virtual int TakeFrontInto(IPmsOid* target, uint32_t n) = 0;
  virtual uint32_t TakeFirstArc(int* out) = 0;
  virtual PmcOctets* TakeFrontAsOctets(uint32_t n, int* out) = 0;
  virtual int TakeFrontIntoOctets(PmcOctets* text, uint32_t n) = 0;
  virtual IPmsValue* TakeValue(int tag, int* out, bool implied, uint32_t count) = 0;
  virtual int TakeValueInto(IPmsValue* value, bool implied, uint32_t count) = 0;
  virtual int RemoveArcs(uint32_t start, uint32_t count) = 0;
  virtual IPmsValue* ReadValue(int tag, int* out, bool implied) const = 0;
  virtual int ReadIntoValue(IPmsValue* value, bool implied) const = 0;
  virtual int BecomeIndexFormOf(const IPmsValue* value, bool implied) = 0;

  // The dotted text, the number of arcs, one arc (-8 empty, -7 past the end).
  virtual const std::string& Text() const = 0;
  virtual uint32_t ArcCount() const = 0;
  virtual uint32_t Arc(uint32_t i, int* out) const = 0;
  virtual int SetText(const char* text) = 0;
  virtual IPmsValue* AsValue() = 0;
  virtual void Release() = 0;

 protected:
  ~IPmsOid() = default;
};

// Creation by tag: -2 for a tag of no kind, -3 on memory.
IPmsValue* PmcCreateValue(int tag, int* out);
// Only an INTEGER takes a signed number.
IPmsValue* PmcCreateValueWithNumber(int32_t number, int tag, int* out);
// -2 for no text or a text that does not make a valid value.
IPmsValue* PmcCreateValueFromText(const char* text, int tag, int* out);
IPmsValue* PmcCreateEmptyOid(int* out);
// -2 for a text that is not a well-formed OID; no text is the empty OID.
IPmsOid* PmcCreateOid(const char* text, int* out);

// Whether a text is a well-formed dotted OID (the empty text is).
bool PmcIsWellFormedOid(const char* text);
