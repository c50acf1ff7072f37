#pragma once
// The class that the COM tests create: served by the module velwin_testcom
// and, for the in-process registration, by the test itself.
#include "velwin/com.h"

// {5E1D6A0B-3C2F-4E8A-9B71-0D4C2A6F8E13}
inline constexpr CLSID CLSID_TestThing = {0x5E1D6A0B, 0x3C2F, 0x4E8A, {0x9B, 0x71, 0x0D, 0x4C, 0x2A, 0x6F, 0x8E, 0x13}};
// {A0C3F3D1-77B2-4C59-8E0A-6B5D1F2E9C47}
inline constexpr IID IID_ITestThing = {0xA0C3F3D1, 0x77B2, 0x4C59, {0x8E, 0x0A, 0x6B, 0x5D, 0x1F, 0x2E, 0x9C, 0x47}};

struct ITestThing : public IUnknown {
  STDMETHOD_(int, Answer)() PURE;
};
