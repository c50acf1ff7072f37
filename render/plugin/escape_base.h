#pragma once
// The private escapes the UI plug-in sends the rendering side, answered
// before the render module sees any escape: 1 handled, -1 bad input, 0 to
// pass the escape on to the module.
#include "velwin/winddi.h"

namespace Qvpf {

inline constexpr ULONG ZRWESC_JOBDATA = 0x5A52576A;        // 'ZRWj'
inline constexpr ULONG ZRWESC_DOCEVENTSTART = 0x5A52576C;  // 'ZRWl'
inline constexpr ULONG ZRWESC_QUERY = 0x5A52576D;          // 'ZRWm'
inline constexpr ULONG ZRWESC_JOBINFOFILE = 0x5A52576E;    // 'ZRWn'
inline constexpr ULONG ZRWESC_PAGEDATA = 0x5A52576F;       // 'ZRWo'
inline constexpr ULONG QVPVESC_STORE = 0x51565056;         // 'QVPV'
inline constexpr DWORD kStoreTag = 0x51565053;             // 'QVPS'

class CEscapeBase {
 public:
  CEscapeBase() = default;
  virtual ~CEscapeBase() = default;

  virtual ULONG Dispatch(SURFOBJ* surface, ULONG escape, ULONG inSize, PVOID in, ULONG outSize, PVOID out);
  virtual ULONG QueryEscSupport(ULONG inSize, PVOID in);
  virtual ULONG OnStore(SURFOBJ* surface, ULONG inSize, PVOID in);
  virtual ULONG OnJobData(SURFOBJ* surface, ULONG inSize, PVOID in, ULONG outSize, PVOID out);
  virtual ULONG OnQuery(SURFOBJ* surface, ULONG inSize, PVOID in, ULONG outSize, PVOID out);
  virtual ULONG OnDocEventStart(SURFOBJ* surface, ULONG inSize, PVOID in);
  virtual ULONG OnJobInfoFile(SURFOBJ* surface, ULONG inSize, PVOID in);
  virtual ULONG OnPageData(SURFOBJ* surface, ULONG inSize, PVOID in);
  virtual bool IsInList(ULONG escape, const ULONG* list);
};

}  // namespace Qvpf
