#pragma once
// The driver's private part of a DEVMODE: where it lies behind the core
// driver's part, its 32-byte header, the packed layout version, and the one
// checked way to reach its bytes. A DEVMODE may come from any application or
// file: every read and write of a private part goes through PrivatePart, so
// that no value is touched outside the DEVMODE that holds it.
#include <cstddef>

#include "velwin/devmode.h"
#include "velwin/win_types.h"

namespace Qvpf {

struct PrivateDevmodeHeader {
  DWORD size;
  DWORD signature;
  DWORD version;
  DWORD sizeCopy;
  DWORD signatureCopy;
  DWORD versionCopy;
  DWORD modelId;
  BYTE defaultsPending;
  BYTE usMeasurement;
  WORD reserved;
};
static_assert(sizeof(PrivateDevmodeHeader) == 32);
static_assert(offsetof(PrivateDevmodeHeader, modelId) == 24);
static_assert(offsetof(PrivateDevmodeHeader, defaultsPending) == 28);

inline constexpr DWORD kPrivateSignature = 0x51565046;   // "QVPF"
inline constexpr DWORD kPrivateVersion = 0x6D000000;     // "6.13.0.4" packed
inline constexpr DWORD kPrivateVersion65 = 0x65000000;   // "6.5.0.0"
inline constexpr DWORD kPrivateVersion60 = 0x60000000;   // "6.0.0.0"
inline constexpr DWORD kForeignVersion = 0x50000000;
// Core kinds: the Unidrv and the PostScript core driver.
inline constexpr DWORD kCoreUnidrv = 0;
inline constexpr DWORD kCorePostScript = 1;

// A private part and the bytes of it that may be read and written: the
// smaller of its own size and what the DEVMODE holds behind the core's part.
struct PrivatePart {
  BYTE* part = nullptr;
  DWORD usable = 0;
  explicit operator bool() const { return part != nullptr; }
  PrivateDevmodeHeader* Header() const { return reinterpret_cast<PrivateDevmodeHeader*>(part); }
  // The feature-value area and its usable size.
  BYTE* Values() const { return part + sizeof(PrivateDevmodeHeader); }
  DWORD ValueBytes() const { return usable - static_cast<DWORD>(sizeof(PrivateDevmodeHeader)); }
};

// The core driver's part size that a DEVMODE records (0 when too short).
DWORD CoreDevmodeSize(const DEVMODEW* devmode, DWORD coreKind);
// The private part of a DEVMODE, or null: room for the header behind the
// core's part and the signature. Copies, version and size are not tested.
void* FindPrivateDevmode(DEVMODEW* devmode, DWORD coreKind);
// The checked accessor: the part found as above with its usable bytes; none
// when the part's size is below the header.
PrivatePart GetPrivatePart(DEVMODEW* devmode, DWORD coreKind);
// A part handed over by pointer (as the core driver does): bounded by the
// DEVMODE that holds it when it lies inside one, else by `limit`; none when
// fewer than the header's bytes remain.
PrivatePart BoundPrivatePart(void* part, const DEVMODEW* holder, DWORD limit);
// A part inside a buffer of `size` bytes (a held copy of a DEVMODE),
// bounded by what the buffer holds behind it; none when it lies outside.
PrivatePart PrivatePartIn(void* part, const BYTE* buffer, size_t size);

DWORD PackVersionString(const char* text);
// versionCopy when the signature copies agree, else the foreign version.
DWORD EffectiveVersion(const PrivateDevmodeHeader& header);
// A stored default part (printer data or file) of `read` bytes is usable.
bool IsUsableStoredDefault(const BYTE* data, DWORD read);
// The current user's locale measures in the U.S. system.
bool IsUsMeasurement();

}  // namespace Qvpf
