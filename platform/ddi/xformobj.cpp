// Transforms handed to drivers: the matrix as FLOATL and point mapping.
#include <cmath>
#include <limits>

#include "ddi/engine.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

using velwin::Fail;

namespace velwin::ddi {
namespace {

constexpr ULONG kDdiError = 0xFFFFFFFFu;

// Nearest integer, or false when it does not fit a LONG.
bool RoundToLong(double v, LONG* out) {
  // Halves go up, towards positive infinity: 3.5 becomes 4 and -3.5 becomes -3.
  const double r = std::floor(v + 0.5);
  // Written as a negated range test so that NaN, which fails both comparisons, is refused too. It
  // must precede the cast, since converting an out-of-range double to an integer is undefined.
  if (!(r >= std::numeric_limits<LONG>::min() && r <= std::numeric_limits<LONG>::max())) return false;
  *out = static_cast<LONG>(r);
  return true;
}

}  // namespace

XformObject* XformFromObj(XFORMOBJ* pxo) {
  return LiveRecord::Find<XformObject>(pxo, kXformMagic);
}

}  // namespace velwin::ddi

using namespace velwin::ddi;

ULONG APIENTRY XFORMOBJ_iGetXform(XFORMOBJ* pxo, XFORML* pxform) {
  const XformObject* x = XformFromObj(pxo);
  if (!x) return Fail(ERROR_INVALID_PARAMETER, kDdiError);
  if (pxform) {
    pxform->eM11 = static_cast<FLOATL>(x->m11);
    pxform->eM12 = static_cast<FLOATL>(x->m12);
    pxform->eM21 = static_cast<FLOATL>(x->m21);
    pxform->eM22 = static_cast<FLOATL>(x->m22);
    pxform->eDx = static_cast<FLOATL>(x->dx);
    pxform->eDy = static_cast<FLOATL>(x->dy);
  }
  // Tested from the most general kind down, so the first match covers the rest: a scale with an
  // offset is GX_SCALE, and GX_OFFSET implies unit scale.
  if (x->m12 != 0 || x->m21 != 0) return GX_GENERAL;
  if (x->m11 != 1 || x->m22 != 1) return GX_SCALE;
  if (x->dx != 0 || x->dy != 0) return GX_OFFSET;
  return GX_IDENTITY;
}

BOOL APIENTRY XFORMOBJ_bApplyXform(XFORMOBJ* pxo, ULONG iMode, ULONG cPoints, PVOID pvIn, PVOID pvOut) {
  const XformObject* x = XformFromObj(pxo);
  if (!x || !pvIn || !pvOut || iMode > XF_INV_FXTOL) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  const bool inverse = iMode == XF_INV_LTOL || iMode == XF_INV_FXTOL;
  double a = x->m11, b = x->m12, c = x->m21, d = x->m22, e = x->dx, f = x->dy;
  if (inverse) {
    // For m = (0, 1, -1, 0) with offset (10, 20), det is 1 and the inverse is (0, -1, 1, 0) with
    // offset (-20, 10), which takes (6, 23) back to (3, 4).
    const double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    const double ie = -(e * ia + f * ic), iff = -(e * ib + f * id);
    a = ia;
    b = ib;
    c = ic;
    d = id;
    e = ie;
    f = iff;
  }
  const double in_scale = iMode == XF_INV_FXTOL ? 1.0 / 16 : 1.0;
  // Applied before rounding, so XF_LTOFX keeps sixteenths of a unit.
  const double out_scale = iMode == XF_LTOFX ? 16.0 : 1.0;
  // POINTL and POINTFIX are both two LONGs, so in place works point by point.
  const auto* in = static_cast<const POINTL*>(pvIn);
  auto* out = static_cast<POINTL*>(pvOut);
  for (ULONG i = 0; i < cPoints; ++i) {
    const double px = in[i].x * in_scale, py = in[i].y * in_scale;
    // Both coordinates are computed before the store, because out[i] may be in[i]. After an
    // overflow, the points before the failing one have already been written.
    POINTL p;
    if (!RoundToLong((a * px + c * py + e) * out_scale, &p.x) || !RoundToLong((b * px + d * py + f) * out_scale, &p.y))
      return Fail(ERROR_ARITHMETIC_OVERFLOW, FALSE);
    out[i] = p;
  }
  return TRUE;
}
