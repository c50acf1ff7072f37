#pragma once
// An engine bitmap owned by one holder and deleted with it.
#include "ddi/engine.h"

namespace velwin::ddi {

struct OwnedSurface {
  HSURF handle = nullptr;
  SURFOBJ* so = nullptr;
  OwnedSurface() = default;
  OwnedSurface(const OwnedSurface&) = delete;
  OwnedSurface& operator=(const OwnedSurface&) = delete;
  ~OwnedSurface() {
    if (handle) EngDeleteSurface(handle);
  }
};

// A new top-down engine bitmap (zeroed) held by owner; false with the last error set.
inline bool MakeBitmap(OwnedSurface& owner, SIZEL size, ULONG format) {
  HBITMAP hbm = EngCreateBitmap(size, 0, format, BMF_TOPDOWN, nullptr);
  if (!hbm) return false;
  owner.handle = reinterpret_cast<HSURF>(hbm);
  owner.so = EngLockSurface(owner.handle);
  return owner.so != nullptr;
}

}  // namespace velwin::ddi
