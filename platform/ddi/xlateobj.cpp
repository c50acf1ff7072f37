// Colour translation between two palettes.
#include "ddi/engine.h"

namespace velwin::ddi {
namespace {

// Compares only what the mode uses: the colour list for indexed palettes, the three masks for
// bitfields. For other modes an equal mode is enough.
bool SamePalette(const Palette& a, const Palette& b) {
  if (a.mode != b.mode) return false;
  switch (a.mode) {
    case PAL_INDEXED: return a.colors == b.colors;
    case PAL_BITFIELDS: return a.red == b.red && a.green == b.green && a.blue == b.blue;
    default: return true;
  }
}

}  // namespace

std::unique_ptr<XlateObject> CreateXlate(const Palette& source, const Palette& target) {
  auto x = std::make_unique<XlateObject>();
  x->source = source;
  x->target = target;
  x->obj.iSrcType = static_cast<USHORT>(source.mode);
  x->obj.iDstType = static_cast<USHORT>(target.mode);
  if (SamePalette(source, target)) {
    x->obj.flXlate = XO_TRIVIAL;
  } else if (source.mode == PAL_INDEXED) {
    x->table.reserve(source.colors.size());
    // Only the low 24 bits of a source entry take part in the match; the top byte is dropped.
    for (ULONG c : source.colors) x->table.push_back(RgbToPalette(target, c & 0xFFFFFF));
    x->obj.flXlate = XO_TABLE;
    x->obj.cEntries = static_cast<ULONG>(x->table.size());
    // Points into the table's own storage, so the table must not grow or be replaced after this.
    // When neither branch applies, no table is built and XLATEOBJ_iXlate converts each colour as
    // it is asked for.
    x->obj.pulXlate = x->table.data();
  }
  return x;
}

XlateObject* XlateFromObj(XLATEOBJ* pxlo) {
  return LiveRecord::Find<XlateObject>(pxlo, kXlateMagic);
}

}  // namespace velwin::ddi

using namespace velwin::ddi;

ULONG APIENTRY XLATEOBJ_iXlate(XLATEOBJ* pxlo, ULONG iColor) {
  // A null object counts as the identity. This answer and the table lookup need only the public
  // fields; an index past the table gives 0.
  if (!pxlo || (pxlo->flXlate & XO_TRIVIAL)) return iColor;
  if (pxlo->flXlate & XO_TABLE) return iColor < pxlo->cEntries && pxlo->pulXlate ? pxlo->pulXlate[iColor] : 0;
  const XlateObject* x = XlateFromObj(pxlo);
  if (!x) return 0xFFFFFFFFu;
  return RgbToPalette(x->target, PaletteToRgb(x->source, iColor));
}
