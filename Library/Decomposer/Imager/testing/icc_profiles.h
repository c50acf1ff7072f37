#pragma once
// Test profiles written by Little CMS, and its transform to sRGB as the
// reference for the library's own profile conversion.
#include <cstdint>
#include <string>
#include <vector>

namespace velgfx::testing {

enum class IccKind {
  kDisplayGamma,     // "mntr", XYZ, colorants and gamma curves (one entry each)
  kDisplayTable,     // "mntr", XYZ, colorants and 1024-entry tabulated curves
  kInputLab16,       // "scnr", Lab, A2B0 of type mft2
  kInputXyz16,       // "scnr", XYZ, A2B0 of type mft2
  kInputLab8,        // "scnr", Lab, A2B0 of type mft1
};

// The profile's bytes.
std::vector<uint8_t> MakeIccProfile(IccKind kind);
// Writes them to path; false on failure.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Little CMS's conversion of pixels (three bytes blue, green, red) from the
// profile to sRGB, relative colorimetric, unoptimised. With an adaptation
// (linear sRGB from the connection space's XYZ) the output profile is sRGB
// whose colorants follow that adaptation instead of Little CMS's own
// (Bradford).
class LcmsToSrgb {
 public:
  explicit LcmsToSrgb(const std::vector<uint8_t>& profile, const float (*adaptation)[3] = nullptr);
  ~LcmsToSrgb();
  LcmsToSrgb(const LcmsToSrgb&) = delete;
  LcmsToSrgb& operator=(const LcmsToSrgb&) = delete;
  void Convert(const uint8_t* in, uint8_t* out, uint32_t count) const;
  // Whether the colour lies inside sRGB, each channel at least margin
  // (of 1.0) away from either end.
  bool Inside(const uint8_t* in, double margin) const;

 private:
  void* transform_;
  void* unbounded_;
};

}  // namespace velgfx::testing
