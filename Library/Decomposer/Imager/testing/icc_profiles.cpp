/*
 * Builds small RGB profiles in memory with lcms2 and converts pixels through a profile to sRGB.
 * Display profiles are made from primaries and tone curves, input profiles from a sampled colour
 * table, and both end in Save, which turns the handle into bytes. LcmsToSrgb takes such bytes and
 * keeps two transforms to the same destination, one giving bytes for Convert and one giving
 * doubles for the range test in Inside. The destination is either lcms2's own sRGB or one derived
 * from a caller's adaptation matrix.
 */
#include "icc_profiles.h"

#include <lcms2.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace velgfx::testing {
namespace {

// The input profiles' colours: linear RGB kept away from the ends (0.08 to
// 0.92) through sRGB's primaries adapted to D50, so that every grid point of
// their tables lies inside sRGB and no conversion clips.
void LinearToXyzD50(const double rgb[3], double xyz[3]) {
  static const double m[3][3] = {
      {0.4360747, 0.3850649, 0.1430804}, {0.2225045, 0.7168786, 0.0606169}, {0.0139322, 0.0971045, 0.7141733}};
  double v[3];
  // Black becomes 0.08 and white 0.92 in each channel. The middle row of the matrix adds up to 1,
  // so white comes out with Y = 0.92.
  for (int k = 0; k < 3; ++k) v[k] = 0.08 + 0.84 * rgb[k];
  for (int k = 0; k < 3; ++k) xyz[k] = m[k][0] * v[0] + m[k][1] * v[1] + m[k][2] * v[2];
}

struct Cargo {
  bool lab;
};

// CLUT sampler: the input already went through the input curves (gamma 1.8).
cmsInt32Number Sample(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) {
  const double rgb[3] = {in[0] / 65535.0, in[1] / 65535.0, in[2] / 65535.0};
  cmsCIEXYZ xyz;
  double v[3];
  LinearToXyzD50(rgb, v);
  xyz.X = v[0], xyz.Y = v[1], xyz.Z = v[2];
  if (static_cast<Cargo*>(cargo)->lab) {
    cmsCIELab lab;
    cmsXYZ2Lab(cmsD50_XYZ(), &lab, &xyz);
    // The version 2 encoding of Lab, in which L* 100 is 0xFF00, to agree with the profile version
    // 2.1 that Input sets.
    cmsFloat2LabEncodedV2(out, &lab);
  } else {
    cmsFloat2XYZEncoded(out, &xyz);
  }
  // A zero here would make lcms2 stop sampling and leave the rest of the table unfilled.
  return 1;
}

// The first call, without a buffer, only asks for the size; the second writes the bytes. On
// success the handle is closed here, so the caller must not use it again.
std::vector<uint8_t> Save(cmsHPROFILE h) {
  cmsUInt32Number size = 0;
  if (!cmsSaveProfileToMem(h, nullptr, &size)) throw std::runtime_error("lcms size");
  std::vector<uint8_t> bytes(size);
  if (!cmsSaveProfileToMem(h, bytes.data(), &size)) throw std::runtime_error("lcms save");
  cmsCloseProfile(h);
  return bytes;
}

std::vector<uint8_t> Display(bool tabulated) {
  const cmsCIExyY d65{0.3127, 0.3290, 1.0};
  const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
  cmsToneCurve* curve[3];
  if (tabulated) {
    std::vector<cmsUInt16Number> t(1024);
    // A plain power curve of 2.4 over 1024 entries: entry 0 is 0, entry 512 about 0.19 of full
    // scale, entry 1023 is 65535.
    for (size_t i = 0; i < t.size(); ++i) t[i] = cmsUInt16Number(std::lround(65535 * std::pow(i / 1023.0, 2.4)));
    for (auto& c : curve) c = cmsBuildTabulatedToneCurve16(nullptr, cmsUInt32Number(t.size()), t.data());
  } else {
    // Red, green and blue each get a different gamma, so exchanging two channels changes the
    // result.
    const double gammas[3] = {2.2, 1.8, 2.0};
    for (int k = 0; k < 3; ++k) curve[k] = cmsBuildGamma(nullptr, gammas[k]);
  }
  cmsHPROFILE h = cmsCreateRGBProfile(&d65, &primaries, curve);
  for (auto& c : curve) cmsFreeToneCurve(c);
  // cmsCreateRGBProfile makes a version 4 profile; the version has to be lowered before Save
  // writes the bytes.
  cmsSetProfileVersion(h, 2.1);
  return Save(h);
}

std::vector<uint8_t> Input(bool lab, bool eightBit) {
  cmsHPROFILE h = cmsCreateProfilePlaceholder(nullptr);
  cmsSetProfileVersion(h, 2.1);
  cmsSetDeviceClass(h, cmsSigInputClass);
  cmsSetColorSpace(h, cmsSigRgbData);
  cmsSetPCS(h, lab ? cmsSigLabData : cmsSigXYZData);
  cmsWriteTag(h, cmsSigMediaWhitePointTag, cmsD50_XYZ());
  cmsPipeline* lut = cmsPipelineAlloc(nullptr, 3, 3);
  // The 8-bit table type holds 256-entry curves.
  std::vector<cmsUInt16Number> gamma(256);
  for (size_t i = 0; i < gamma.size(); ++i) gamma[i] = cmsUInt16Number(std::lround(65535 * std::pow(i / 255.0, 1.8)));
  cmsToneCurve* in[3];
  for (auto& c : in) c = cmsBuildTabulatedToneCurve16(nullptr, 256, gamma.data());
  // The stage keeps copies of the curves, which is why they can be freed at once. The pipeline
  // owns the stages inserted into it and frees them with itself.
  cmsPipelineInsertStage(lut, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, in));
  for (auto& c : in) cmsFreeToneCurve(c);
  // Nine grid points for each of three inputs, 729 nodes with three outputs each. The null table
  // is filled by the sampling call below, which is also the only user of the local cargo.
  cmsStage* clut = cmsStageAllocCLut16bit(nullptr, 9, 3, 3, nullptr);
  Cargo cargo{lab};
  cmsStageSampleCLut16bit(clut, Sample, &cargo, 0);
  cmsPipelineInsertStage(lut, cmsAT_END, clut);
  // Null curves stand for identity, so the table's values leave the pipeline unchanged. Curves,
  // table, curves is the order in which the lut tag types store their parts.
  cmsPipelineInsertStage(lut, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
  if (eightBit) cmsPipelineSetSaveAs8bitsFlag(lut, TRUE);
  cmsWriteTag(h, cmsSigAToB0Tag, lut);
  cmsPipelineFree(lut);
  return Save(h);
}

}  // namespace

std::vector<uint8_t> MakeIccProfile(IccKind kind) {
  switch (kind) {
    case IccKind::kDisplayGamma: return Display(false);
    case IccKind::kDisplayTable: return Display(true);
    case IccKind::kInputLab16: return Input(true, false);
    case IccKind::kInputXyz16: return Input(false, false);
    case IccKind::kInputLab8: return Input(true, true);
  }
  // Reached only by a value outside the cases above; the caller then gets an empty vector.
  return {};
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The close comes first in the condition so that it happens even after a short write. Its result
  // counts because buffered bytes may only reach the disk then.
  return std::fclose(f) == 0 && ok;
}

// sRGB's curves with the colorants the adaptation implies: its inverse
// maps linear RGB to the connection space.
cmsHPROFILE AdaptedSrgb(const float (*a)[3]) {
  double m[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = a[i][j];
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  double inv[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // The cyclic indices give the transposed cofactor with its sign already in place. For i = 0,
      // j = 1 they pick rows 2 and 0, columns 1 and 2: m21 * m02 - m22 * m01. The matrix must be
      // invertible, as det divides each term.
      const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
      inv[i][j] = (m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) / det;
    }
  cmsHPROFILE h = cmsCreateProfilePlaceholder(nullptr);
  cmsSetProfileVersion(h, 4.3);
  cmsSetDeviceClass(h, cmsSigDisplayClass);
  cmsSetColorSpace(h, cmsSigRgbData);
  cmsSetPCS(h, cmsSigXYZData);
  cmsWriteTag(h, cmsSigMediaWhitePointTag, cmsD50_XYZ());
  const cmsTagSignature colorants[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
  const cmsTagSignature curves[3] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
  // Gamma, scale, offset, linear slope and threshold of the sRGB curve. Below 0.04045 the value is
  // divided by 12.92, so 0.02 gives about 0.00155; from there on the power part applies.
  const cmsFloat64Number srgb[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
  cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, srgb);
  for (int c = 0; c < 3; ++c) {
    // Column c of the inverse is the XYZ of full linear red, green or blue, which is what a
    // colorant tag holds.
    const cmsCIEXYZ xyz{inv[0][c], inv[1][c], inv[2][c]};
    cmsWriteTag(h, colorants[c], &xyz);
    cmsWriteTag(h, curves[c], curve);
  }
  cmsFreeToneCurve(curve);
  return h;
}

LcmsToSrgb::LcmsToSrgb(const std::vector<uint8_t>& profile, const float (*adaptation)[3]) {
  cmsHPROFILE in = cmsOpenProfileFromMem(profile.data(), cmsUInt32Number(profile.size()));
  cmsHPROFILE srgb = adaptation ? AdaptedSrgb(adaptation) : cmsCreate_sRGBProfile();
  transform_ = cmsCreateTransform(in, TYPE_BGR_8, srgb, TYPE_BGR_8, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
  unbounded_ = cmsCreateTransform(in, TYPE_BGR_8, srgb, TYPE_BGR_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
  // The transforms do not need the profiles once they are created, so both handles can be closed
  // before the result is checked.
  cmsCloseProfile(in);
  cmsCloseProfile(srgb);
  // An object that was constructed therefore holds both transforms, and Inside and Convert use
  // them without a test.
  if (!transform_ || !unbounded_) throw std::runtime_error("lcms transform");
}

LcmsToSrgb::~LcmsToSrgb() {
  cmsDeleteTransform(static_cast<cmsHTRANSFORM>(transform_));
  cmsDeleteTransform(static_cast<cmsHTRANSFORM>(unbounded_));
}

// Takes one pixel of three bytes, blue first. With margin 0.02 each output channel has to lie from
// 0.02 to 0.98, both ends included.
bool LcmsToSrgb::Inside(const uint8_t* in, double margin) const {
  double out[3];
  cmsDoTransform(static_cast<cmsHTRANSFORM>(unbounded_), in, out, 1);
  for (const double v : out)
    if (v < margin || v > 1 - margin) return false;
  return true;
}

// The count is in pixels, not bytes: 10 pixels read 30 bytes and write 30, blue first on both
// sides.
void LcmsToSrgb::Convert(const uint8_t* in, uint8_t* out, uint32_t count) const {
  cmsDoTransform(static_cast<cmsHTRANSFORM>(transform_), in, out, count);
}

}  // namespace velgfx::testing
