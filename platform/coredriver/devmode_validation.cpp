// The application's DEVMODE is outside input: the core takes from it only
// what holds together and what is in range.
#include <cstddef>
#include <cstring>

#include "coredriver/rendering/unidrv_core.h"

namespace velwin::coredriver {
namespace {

// Largest dots an inch the core accepts; beyond it no page fits the engine.
constexpr long kMaxDpi = 4800;

struct FieldRule {
  DWORD bit;
  size_t offset;
  size_t width;
  long low, high;  // accepted values, both ends included
  bool negative_quality = false;  // DMRES_DRAFT .. DMRES_HIGH accepted as well
};

#define VEL_FIELD(bit, member, low, high) \
  FieldRule { bit, offsetof(DEVMODEW, member), sizeof(DEVMODEW::member), low, high }

const FieldRule kRules[] = {
    VEL_FIELD(DM_ORIENTATION, dmOrientation, 1, 2),
    VEL_FIELD(DM_PAPERSIZE, dmPaperSize, 1, 0x7FFF),
    VEL_FIELD(DM_PAPERLENGTH, dmPaperLength, 1, 0x7FFF),
    VEL_FIELD(DM_PAPERWIDTH, dmPaperWidth, 1, 0x7FFF),
    VEL_FIELD(DM_SCALE, dmScale, 1, 1000),
    VEL_FIELD(DM_COPIES, dmCopies, 1, 9999),
    VEL_FIELD(DM_DEFAULTSOURCE, dmDefaultSource, 1, 0x7FFF),
    FieldRule{DM_PRINTQUALITY, offsetof(DEVMODEW, dmPrintQuality), sizeof(short), 1, kMaxDpi, true},
    VEL_FIELD(DM_COLOR, dmColor, 1, 2),
    VEL_FIELD(DM_DUPLEX, dmDuplex, 1, 3),
    VEL_FIELD(DM_YRESOLUTION, dmYResolution, 1, kMaxDpi),
    VEL_FIELD(DM_TTOPTION, dmTTOption, 1, 4),
    VEL_FIELD(DM_COLLATE, dmCollate, 0, 1),
    VEL_FIELD(DM_NUP, dmNup, 1, 2),
    // Taken as they are: the core does not read them.
    VEL_FIELD(DM_ICMMETHOD, dmICMMethod, 0, 0x7FFFFFFF),
    VEL_FIELD(DM_ICMINTENT, dmICMIntent, 0, 0x7FFFFFFF),
    VEL_FIELD(DM_MEDIATYPE, dmMediaType, 0, 0x7FFFFFFF),
    VEL_FIELD(DM_DITHERTYPE, dmDitherType, 0, 0x7FFFFFFF),
};

#undef VEL_FIELD

long ValueAt(const BYTE* base, const FieldRule& rule) {
  if (rule.width == sizeof(short)) {
    short v;
    std::memcpy(&v, base + rule.offset, sizeof v);
    return v;
  }
  DWORD v;
  std::memcpy(&v, base + rule.offset, sizeof v);
  return v > 0x7FFFFFFF ? -1 : static_cast<long>(v);
}

bool InRange(const FieldRule& rule, long v) {
  if (rule.negative_quality && v >= DMRES_HIGH && v <= DMRES_DRAFT) return true;
  return v >= rule.low && v <= rule.high;
}

}  // namespace

bool SanitizePublicDevmode(const DEVMODEW* input, DWORD size, const DEVMODEW& defaults, std::vector<BYTE>* out) {
  constexpr DWORD kFieldsEnd = offsetof(DEVMODEW, dmFields) + sizeof(DWORD);
  if (!input || !out || size < kFieldsEnd || input->dmSize < kFieldsEnd ||
      DWORD{input->dmSize} + input->dmDriverExtra > size)
    return false;
  const auto* in = reinterpret_cast<const BYTE*>(input);
  out->assign(sizeof(DEVMODEW) + input->dmDriverExtra, 0);
  auto* dm = reinterpret_cast<DEVMODEW*>(out->data());
  std::memcpy(dm, &defaults, sizeof(DEVMODEW));
  dm->dmSize = sizeof(DEVMODEW);
  dm->dmDriverExtra = input->dmDriverExtra;
  for (const FieldRule& rule : kRules) {
    // A field beyond the input's public part is not there, whatever its bit says.
    if (!(input->dmFields & rule.bit) || rule.offset + rule.width > input->dmSize) continue;
    if (!InRange(rule, ValueAt(in, rule))) continue;
    std::memcpy(out->data() + rule.offset, in + rule.offset, rule.width);
    dm->dmFields |= rule.bit;
  }
  // A form name is taken only when it ends inside its field.
  constexpr size_t kFormEnd = offsetof(DEVMODEW, dmFormName) + sizeof(DEVMODEW::dmFormName);
  if ((input->dmFields & DM_FORMNAME) && kFormEnd <= input->dmSize) {
    const auto* name = reinterpret_cast<const WCHAR*>(in + offsetof(DEVMODEW, dmFormName));
    bool ended = false;
    for (size_t i = 0; i < CCHFORMNAME && !ended; ++i) ended = name[i] == 0;
    if (ended) {
      std::memcpy(dm->dmFormName, name, sizeof dm->dmFormName);
      dm->dmFields |= DM_FORMNAME;
    }
  }
  std::memcpy(out->data() + sizeof(DEVMODEW), in + input->dmSize, input->dmDriverExtra);
  return true;
}

}  // namespace velwin::coredriver
