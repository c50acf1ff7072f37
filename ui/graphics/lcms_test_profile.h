#pragma once
// Test profiles: sRGB as Little CMS writes it, with the device class and
// connection space a test asks for.
#include <lcms2.h>

#include <cstdint>
#include <vector>

namespace Qvpf::testing {

inline std::vector<uint8_t> LcmsProfile(cmsProfileClassSignature kind, cmsColorSpaceSignature pcs) {
  cmsHPROFILE profile = cmsCreate_sRGBProfile();
  cmsSetDeviceClass(profile, kind);
  cmsSetPCS(profile, pcs);
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  std::vector<uint8_t> bytes(size);
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  return bytes;
}

}  // namespace Qvpf::testing
