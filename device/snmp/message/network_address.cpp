#include "message/network_address.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

// Stored texts have 'A'-'F' in lower case; nothing else changes.
std::string LowerHex(const char* text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

int32_t PmcProtocolOfFamily(int family) {
  switch (family) {
    case kPmcAfInet: return IPmcNetworkAddress::kIpv4;
    case kPmcAfIpx: return IPmcNetworkAddress::kIpx;
    case kPmcAfInet6: return IPmcNetworkAddress::kIpv6;
    default: return IPmcNetworkAddress::kUnknown;
  }
}

int PmcFamilyOfProtocol(int32_t protocol) {
  switch (protocol) {
    case IPmcNetworkAddress::kIpv4: return kPmcAfInet;
    case IPmcNetworkAddress::kIpx: return kPmcAfIpx;
    case IPmcNetworkAddress::kIpv6: return kPmcAfInet6;
    default: return kPmcAfUnspec;
  }
}

bool PmcIsIpv4Text(const char* text) {
  if (!text) return false;
  // Four decimal numbers, each below 256, nothing after the fourth.
  const char* p = text;
  for (int part = 0; part < 4; ++part) {
    if (part && *p++ != '.') return false;
    if (*p < '0' || *p > '9') return false;
    unsigned n = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
      n = n * 10 + static_cast<unsigned>(*p - '0');
      if (n > 255) return false;
    }
  }
  return *p == 0;
}

bool PmcIsIpxText(const char* text) {
  if (!text || std::strlen(text) != 21) return false;
  unsigned v[10];
  return std::sscanf(text, "%2x%2x%2x%2x:%2x%2x%2x%2x%2x%2x", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7],
                     &v[8], &v[9]) == 10;
}

bool PmcIsLinkLocalIpv6Text(const char* text) {
  if (!text || std::strlen(text) <= 4 || text[4] != ':') return false;
  unsigned group = 0;
  for (int i = 0; i < 4; ++i) {
    const char c = text[i];
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    group = group * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10));
  }
  return (group >> 8) == 0xFE && ((group >> 6) & 3) == 2;
}

int CPmcNetworkAddress::SetText(const char* text) {
  if (!text) return kPmcBadArgument;
  const std::string lowered = LowerHex(text);
  int32_t protocol = 0;
  if (int r = lookup_->GetAddressProtocol(lowered.c_str(), &protocol)) return r;
  if (protocol_ != kUnknown && protocol != protocol_) return kPmcBadArgument;
  if (int r = text_.AssignText(lowered.c_str())) return r;
  protocol_ = protocol;
  return 0;
}

int CPmcNetworkAddress::Set(const char* text, int32_t protocol, uint16_t port) {
  if (!text) return kPmcBadArgument;
  if (int r = text_.AssignText(LowerHex(text).c_str())) return r;
  if (protocol != 0) protocol_ = protocol;
  if (port != 0) port_ = port;
  return 0;
}

int CPmcNetworkAddress::Get(PmcOctets** text, int32_t* protocol, uint16_t* port) const {
  if (!text) return kPmcBadArgument;
  int result = 0;
  *text = text_.Clone(&result);
  if (!*text) return result;
  if (protocol) *protocol = protocol_;
  if (port) *port = port_;
  return 0;
}

bool CPmcNetworkAddress::Equals(const CPmcNetworkAddress* other) const {
  if (!other) return false;
  bool same = false;
  if (lookup_->SameAddress(TextData(), other->TextData(), &same) != 0 || !same) return false;
  return protocol_ == other->protocol_ && (other->port_ == 0 || other->port_ == port_);
}

int CPmcNetworkAddress::Clone(CPmcNetworkAddress** out) const {
  if (!out) return kPmcBadArgument;
  auto* copy = new (std::nothrow) CPmcNetworkAddress(*lookup_);
  if (!copy || copy->text_.Assign(text_.Data(), text_.Length()) != 0) {
    if (copy) copy->Destroy();
    *out = nullptr;
    return kPmcBadArgument;
  }
  copy->protocol_ = protocol_;
  copy->port_ = port_;
  *out = copy;
  return 0;
}

bool CPmcNetworkAddress::IsNumeric() const {
  bool numeric = false;
  return lookup_->IsNumericAddress(TextData(), &numeric) == 0 && numeric;
}

int CPmcNetworkAddress::Normalise() {
  PmcOctets* normal = nullptr;
  if (int r = lookup_->NormalizeAddress(TextData(), &normal)) return r;
  const int result = text_.Assign(normal->Data(), normal->Length());
  normal->Destroy();
  return result;
}

CPmcNetworkAddress* PmcCreateNetworkAddress(PmcAddressLookup& lookup, int* out) {
  auto* address = new (std::nothrow) CPmcNetworkAddress(lookup);
  PmcSetResult(out, address ? 0 : kPmcNoMemory);
  return address;
}

CPmcNetworkAddress* PmcCreateNetworkAddressFromText(PmcAddressLookup& lookup, const char* text, uint16_t port,
                                                    int* out) {
  int32_t protocol = 0;
  if (!text) {
    PmcSetResult(out, kPmcBadArgument);
    return nullptr;
  }
  if (int r = lookup.GetAddressProtocol(LowerHex(text).c_str(), &protocol)) {
    PmcSetResult(out, r);
    return nullptr;
  }
  CPmcNetworkAddress* address = PmcCreateNetworkAddress(lookup, out);
  if (address) address->Set(text, protocol, port);
  return address;
}
