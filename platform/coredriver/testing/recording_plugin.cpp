// A rendering plug-in for tests: it answers the core as a Unidrv plug-in
// does and appends one line per call it gets, with what it was given, to
// the file named by VEL_TEST_RECORDING. VEL_TEST_PLUGIN holds words that
// change its answers:
//   nodms           DriverDMS hooks nothing
//   fail=NAME       the call NAME (EnablePDEV, ResetPDEV, DrvStartDoc,
//                   DrvEndDoc, DrvStartPage) fails
//   adjust          GetPDEVAdjustment moves the imageable area in by 100
//                   pixels on each side
//   badres          EnablePDEV answers a horizontal resolution of 0
//   fillonly        DriverDMS hooks DrvFillPath and DrvBitBlt only
//   blend           DriverDMS also hooks DrvTransparentBlt and DrvAlphaBlend
// Its drawing hooks record the path records, clip rectangles, brush
// colours or realisations, line attributes and blit rectangles they get.
// Its document hooks write "START <job>\n", "PAGE\n", "END\n" through
// DrvWriteSpoolBuf; PASSTHROUGH writes the escape's data.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "velwin/export.h"
#include "velwin/gdi.h"
#include "velwin/last_error.h"
#include "velwin/printoem.h"
#include "velwin/utf.h"
#include "velwin/testing/recording_env.h"

namespace {

constexpr DWORD kSignature = 0x50434552;  // "RECP"
// Marks an OemPdev as ours; Device checks it before trusting a pdevOEM pointer it finds behind a
// surface.
constexpr ULONG kPdevMagic = 0x5645444F;

// The header has to come first, because that is where Unidrv looks for the size and signature of a
// plug-in's private part.
struct PrivatePart {
  OEM_DMEXTRAHEADER header;
  DWORD copies;  // a value of our own, to see the part carried
};

// Made in EnablePDEV, reached by the hooks through DEVOBJ::pdevOEM and deleted in DisablePDEV.
// ResetPDEV carries the job over to the new object.
struct OemPdev {
  ULONG magic = kPdevMagic;
  DWORD job = 0;
};

// The hooks are plain functions with no plug-in object at hand, so the interface they write
// through is kept here. It holds the reference that QueryInterface gave in PublishDriverInterface,
// until the plug-in's last Release.
IPrintOemDriverUni* g_driver = nullptr;

bool Has(const std::string& word) { return velwin::testing::HasOption("VEL_TEST_PLUGIN", word); }
bool Fails(const char* call) { return velwin::testing::OptionFails("VEL_TEST_PLUGIN", call); }
void Record(const std::string& line) { velwin::testing::AppendRecording(line); }

// What a hook's surface says of the device: the core's DEVOBJ behind
// dhpdev, and our object in it.
std::string Device(SURFOBJ* pso) {
  // The order of the tests matters: the DEVOBJ's size is compared before the private object behind
  // it is read, and that object must exist before its magic is.
  if (!pso || !pso->dhpdev) return "no-device";
  auto* devobj = reinterpret_cast<DEVOBJ*>(pso->dhpdev);
  auto* own = static_cast<OemPdev*>(devobj->pdevOEM);
  if (devobj->dwSize != sizeof(DEVOBJ) || !own || own->magic != kPdevMagic) return "foreign-device";
  return "device";
}

bool Write(SURFOBJ* pso, const std::string& bytes) {
  if (!g_driver || !pso || !pso->dhpdev) return false;
  DWORD written = 0;
  // The spooler call takes a mutable pointer, hence the cast; the text itself is const here.
  const HRESULT hr = g_driver->DrvWriteSpoolBuf(reinterpret_cast<DEVOBJ*>(pso->dhpdev),
                                                const_cast<char*>(bytes.data()), static_cast<DWORD>(bytes.size()),
                                                &written);
  // A short write counts as a failure even when the call reports S_OK.
  return hr == S_OK && written == bytes.size();
}

// Records first and fails afterwards, as the other hooks do, so a call that is told to fail still
// shows up in the recording. Job 7 writes "START 7" and a line feed.
BOOL APIENTRY HookStartDoc(SURFOBJ* pso, LPWSTR name, DWORD job) {
  Record("DrvStartDoc " + Device(pso) + " doc=" + velwin::ToUtf8(name ? name : u"") + " job=" + std::to_string(job));
  // This hook sets a last error along with its failure, unlike the page and end hooks, which just
  // return FALSE.
  if (Fails("DrvStartDoc")) return velwin::Fail(ERROR_INVALID_DATA, FALSE);
  return Write(pso, "START " + std::to_string(job) + "\n");
}

// Nothing goes to the spooler at the start of a page; the page's bytes are written when it is
// sent.
BOOL APIENTRY HookStartPage(SURFOBJ* pso) {
  Record("DrvStartPage " + Device(pso));
  if (Fails("DrvStartPage")) return FALSE;
  return TRUE;
}

BOOL APIENTRY HookSendPage(SURFOBJ* pso) {
  Record("DrvSendPage " + Device(pso));
  return Write(pso, "PAGE\n");
}

BOOL APIENTRY HookEndDoc(SURFOBJ* pso, FLONG flags) {
  Record("DrvEndDoc " + Device(pso) + " flags=" + std::to_string(flags));
  if (Fails("DrvEndDoc")) return FALSE;
  // An aborted document succeeds without its "END" line, so the output shows whether the job ran
  // to its end.
  return (flags & ED_ABORTDOC) ? TRUE : Write(pso, "END\n");
}

// 'ZRWj', 'ZRWl', 'ZRWm', 'ZRWn', 'ZRWo' and 'QVPV', the four characters
// read as a big-endian number.
bool IsPrivateEscape(ULONG escape) {
  // The range runs over the last letters 'j' to 'o', and 0x5A52576B, the one ending in 'k', is
  // taken out of it.
  return (escape >= 0x5A52576A && escape <= 0x5A52576F && escape != 0x5A52576B) || escape == 0x51565056;
}

// The results differ by escape: a support query answers 1 or 0, SETCOPYCOUNT 1 or -1, PASSTHROUGH
// the number of bytes written or -1.
ULONG APIENTRY HookEscape(SURFOBJ* pso, ULONG escape, ULONG inSize, PVOID in, ULONG outSize, PVOID out) {
  std::ostringstream line;
  line << "DrvEscape " << Device(pso) << " escape=" << escape << " in=" << inSize << " out=" << outSize;
  Record(line.str());
  switch (escape) {
    case QUERYESCSUPPORT: {
      if (inSize < sizeof(DWORD) || !in) return 0;
      DWORD asked;
      // Copied out and not read through a cast, since the caller's buffer need not be aligned for
      // a DWORD.
      std::memcpy(&asked, in, sizeof asked);
      // This list has to match the cases of the switch: an escape added below is not reported as
      // supported until it is named here.
      return asked == QUERYESCSUPPORT || asked == SETCOPYCOUNT || asked == PASSTHROUGH || IsPrivateEscape(asked) ? 1
                                                                                                              : 0;
    }
    case SETCOPYCOUNT: {
      if (inSize < sizeof(DWORD) || !in) return static_cast<ULONG>(-1);
      // The count granted is the count asked for. The output buffer is optional; without it the
      // call succeeds all the same.
      if (outSize >= sizeof(DWORD) && out) std::memcpy(out, in, sizeof(DWORD));
      return 1;
    }
    case PASSTHROUGH: {
      // A 16-bit count, then the bytes.
      if (inSize < 2 || !in) return static_cast<ULONG>(-1);
      WORD count;
      std::memcpy(&count, in, sizeof count);
      // inSize is at least 2 at this point, so the subtraction cannot wrap. A count of 5 needs an
      // input of 7 bytes or more; bytes beyond the count are ignored.
      if (count > inSize - 2) return static_cast<ULONG>(-1);
      // The answer is the payload's length without the two bytes of the count.
      return Write(pso, std::string(static_cast<const char*>(in) + 2, count)) ? count : static_cast<ULONG>(-1);
    }
    default:
      // The rendering plug-in's private escapes carry job data from the UI
      // side; the recording takes them (their size is in the line above) so
      // that a document using them plays whole.
      return IsPrivateEscape(escape) ? 1 : 0;
  }
}

// ---- The drawing hooks record the objects they get ----

std::string Hex(ULONG v) {
  char text[16];
  // Six digits at least, so colours line up and 0xCCCC becomes "00CCCC". A value above 0xFFFFFF
  // takes up to eight, which the buffer holds.
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(v));
  return text;
}

std::string Fix(FIX v) {
  // FIX counts sixteenths of a pixel: 32 prints as "2" and 40 as "2.5". Whole pixels take the
  // integer route, so they never appear in exponent form.
  if (v % 16 == 0) return std::to_string(v / 16);
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", v / 16.0);
  return text;
}

std::string Rect(const RECTL* r) {
  if (!r) return "none";
  return "(" + std::to_string(r->left) + "," + std::to_string(r->top) + "," + std::to_string(r->right) + "," +
         std::to_string(r->bottom) + ")";
}

// Every record: its flags, then its points in pixels.
std::string Path(PATHOBJ* ppo) {
  if (!ppo) return "path=none";
  std::string text = "path=";
  // The enumeration is restarted, so the path is recorded from its first record even if it was
  // walked before.
  PATHOBJ_vEnumStart(ppo);
  PATHDATA pd{};
  BOOL more = TRUE;
  // PATHOBJ_bEnum says whether more records follow, and the record of the last call counts too, so
  // each is added before `more` is tested again. The guard stops an enumeration that never ends
  // after 1000 records.
  for (int guard = 0; more && guard < 1000; ++guard) {
    more = PATHOBJ_bEnum(ppo, &pd);
    // A record with flags 1 and two points reads "[1:10,20 30,40]".
    text += "[" + std::to_string(pd.flags) + ":";
    for (ULONG i = 0; i < pd.count; ++i)
      text += (i ? " " : "") + Fix(pd.pptfx[i].x) + "," + Fix(pd.pptfx[i].y);
    text += "]";
    // An empty record ends the walk but remains visible as its flags with nothing after the colon.
    if (pd.count == 0) break;
  }
  return text;
}

std::string Clip(CLIPOBJ* pco) {
  if (!pco) return "clip=none";
  switch (pco->iDComplexity) {
    case DC_TRIVIAL: return "clip=trivial";
    case DC_RECT: return "clip=rect" + Rect(&pco->rclBounds);
    default: break;
  }
  std::string text = "clip=complex";
  // The direction is fixed at right and down, so a region made of the same rectangles gives the
  // same text each time.
  CLIPOBJ_cEnumStart(pco, FALSE, CT_RECTANGLES, CD_RIGHTDOWN, 0);
  // Laid out like the DDI's ENUMRECTS, a count and then the rectangles, with room for eight per
  // call. A larger region arrives over several calls.
  struct {
    ULONG c;
    RECTL arcl[8];
  } rects;
  BOOL more = TRUE;
  for (int guard = 0; more && guard < 1000; ++guard) {
    more = CLIPOBJ_bEnum(pco, sizeof rects, reinterpret_cast<ULONG*>(&rects));
    // The count comes from the engine, so it is also held to the size of the array.
    for (ULONG i = 0; i < rects.c && i < 8; ++i) text += Rect(&rects.arcl[i]);
  }
  return text;
}

// What HookRealizeBrush leaves in the brush and Brush reads back. The memory belongs to the brush
// object, so neither of them frees it.
struct Realized {
  ULONG hatch;
  LONG cx, cy;
  ULONG format;
};

std::string Brush(const char* name, BRUSHOBJ* pbo) {
  std::string text = std::string(name) + "=";
  if (!pbo) return text + "none";
  // 0xFFFFFFFF in iSolidColor means that the brush is not one colour and has to be realised.
  if (pbo->iSolidColor != 0xFFFFFFFF) return text + Hex(pbo->iSolidColor);
  // Under the DDI this call has the driver realise the brush if that has not happened yet. The
  // caller's line is still being put together then, so a DrvRealizeBrush line comes before the
  // line of the drawing call.
  const auto* r = static_cast<const Realized*>(BRUSHOBJ_pvGetRbrush(pbo));
  if (!r) return text + "unrealized";
  // An index below HS_DDI_MAX is one of the standard hatches; anything else is a bitmap pattern.
  // An 8 x 8 hatch 2 in format 1 reads "brush=hatch2/8x8/1".
  return text + (r->hatch < HS_DDI_MAX ? "hatch" + std::to_string(r->hatch) : std::string("pattern")) + "/" +
         std::to_string(r->cx) + "x" + std::to_string(r->cy) + "/" + std::to_string(r->format);
}

std::string Line(LINEATTRS* la) {
  if (!la) return "line=none";
  std::string text = "line=";
  // LINEATTRS keeps widths and styles in a union of float and long. LA_GEOMETRIC selects the
  // float, here for the width and below for the dashes, and reading the other member would give
  // meaningless numbers. Fractions are cut off.
  if (la->fl & LA_GEOMETRIC) {
    text += "geometric/" + std::to_string(static_cast<int>(la->elWidth.e)) + "/join" + std::to_string(la->iJoin) +
            "/cap" + std::to_string(la->iEndCap);
  } else {
    text += "cosmetic";
  }
  if ((la->fl & LA_STYLED) && la->pstyle) {
    text += "/style";
    // At most 16 dash lengths are recorded.
    for (ULONG i = 0; i < la->cstyle && i < 16; ++i)
      text += (la->fl & LA_GEOMETRIC) ? ":" + std::to_string(static_cast<int>(la->pstyle[i].e))
                                      : ":" + std::to_string(la->pstyle[i].l);
  }
  return text;
}

std::string Source(SURFOBJ* pso, XLATEOBJ* pxlo) {
  if (!pso) return "src=none";
  std::string text = "src=" + std::to_string(pso->sizlBitmap.cx) + "x" + std::to_string(pso->sizlBitmap.cy) + "/" +
                     std::to_string(pso->iBitmapFormat);
  // The device colours of the source's first two colours.
  if (pxlo) text += "/xlate:" + Hex(XLATEOBJ_iXlate(pxlo, 0)) + "," + Hex(XLATEOBJ_iXlate(pxlo, 1));
  return text;
}

BOOL APIENTRY HookRealizeBrush(BRUSHOBJ* pbo, SURFOBJ* psoTarget, SURFOBJ* psoPattern, SURFOBJ*, XLATEOBJ*,
                               ULONG iHatch) {
  Record("DrvRealizeBrush " + Device(psoTarget) + " hatch=" + std::to_string(iHatch) + " pattern=" +
         (psoPattern ? std::to_string(psoPattern->sizlBitmap.cx) + "x" + std::to_string(psoPattern->sizlBitmap.cy)
                     : std::string("none")));
  // The engine allocates this block for the brush and hands it back through BRUSHOBJ_pvGetRbrush,
  // so no cleanup is needed here. Only the sizes and the format are kept, not the pattern's bits.
  auto* r = static_cast<Realized*>(BRUSHOBJ_pvAllocRbrush(pbo, sizeof(Realized)));
  if (!r) return FALSE;
  *r = Realized{iHatch, psoPattern ? psoPattern->sizlBitmap.cx : 0, psoPattern ? psoPattern->sizlBitmap.cy : 0,
                psoPattern ? psoPattern->iBitmapFormat : 0};
  return TRUE;
}

// Like the drawing hooks after it, this one draws nothing and returns TRUE, which reports the call
// as done. The recording is its entire effect.
BOOL APIENTRY HookFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL*, MIX mix, FLONG options) {
  Record("DrvFillPath " + Device(pso) + " " + Path(ppo) + " " + Clip(pco) + " " + Brush("brush", pbo) + " mix=" +
         Hex(mix) + " options=" + std::to_string(options));
  return TRUE;
}

BOOL APIENTRY HookStrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo, POINTL*,
                             LINEATTRS* la, MIX mix) {
  XFORML xf{};
  // 99 is none of the kinds XFORMOBJ_iGetXform returns; it marks a call without a transform.
  const ULONG kind = pxo ? XFORMOBJ_iGetXform(pxo, &xf) : 99;
  Record("DrvStrokePath " + Device(pso) + " " + Path(ppo) + " " + Clip(pco) + " " + Brush("pen", pbo) + " " +
         Line(la) + " xform=" + std::to_string(kind) + " mix=" + Hex(mix));
  return TRUE;
}

BOOL APIENTRY HookStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ*, BRUSHOBJ* pboStroke,
                                    LINEATTRS* la, BRUSHOBJ* pboFill, POINTL*, MIX mix, FLONG options) {
  // The two brushes carry different names, "pen" for the outline and "brush" for the inside, so
  // they can be told apart in one line.
  Record("DrvStrokeAndFillPath " + Device(pso) + " " + Path(ppo) + " " + Clip(pco) + " " + Brush("pen", pboStroke) +
         " " + Line(la) + " " + Brush("brush", pboFill) + " mix=" + Hex(mix) + " options=" + std::to_string(options));
  return TRUE;
}

BOOL APIENTRY HookBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                         RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL*, ROP4 rop4) {
  std::string mask;
  // The mask's text stays empty without a mask, so ordinary blits have no mask entry in their
  // line.
  if (psoMask)
    mask = " mask=" + std::to_string(psoMask->sizlBitmap.cx) + "x" + std::to_string(psoMask->sizlBitmap.cy) + "/" +
           std::to_string(psoMask->iBitmapFormat) +
           (pptlMask ? " at=" + std::to_string(pptlMask->x) + "," + std::to_string(pptlMask->y) : std::string());
  // The raster operation prints in hex, so a plain source copy, 0xCCCC, reads "rop=00CCCC".
  Record("DrvBitBlt " + Device(psoTrg) + " " + Rect(prclTrg) + " " + Source(psoSrc, pxlo) +
         (pptlSrc ? " from=" + std::to_string(pptlSrc->x) + "," + std::to_string(pptlSrc->y) : std::string()) + mask +
         " " + Clip(pco) + " " + Brush("brush", pbo) + " rop=" + Hex(rop4));
  return TRUE;
}

BOOL APIENTRY HookCopyBits(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest,
                           POINTL* pptlSrc) {
  // The source point shows up only when one was given; the call has no brush and no raster
  // operation to record.
  Record("DrvCopyBits " + Device(psoDest) + " " + Rect(prclDest) + " " + Source(psoSrc, pxlo) +
         (pptlSrc ? " from=" + std::to_string(pptlSrc->x) + "," + std::to_string(pptlSrc->y) : std::string()) + " " +
         Clip(pco));
  return TRUE;
}

BOOL APIENTRY HookStretchBlt(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ*, CLIPOBJ* pco, XLATEOBJ* pxlo,
                             COLORADJUSTMENT*, POINTL*, RECTL* prclDest, RECTL* prclSrc, POINTL*, ULONG iMode) {
  // The mask, colour adjustment and halftone origin are left unnamed in the signature and do not
  // reach the recording, so a test cannot check them here.
  Record("DrvStretchBlt " + Device(psoDest) + " " + Rect(prclDest) + " " + Source(psoSrc, pxlo) + " " +
         Rect(prclSrc) + " " + Clip(pco) + " mode=" + std::to_string(iMode));
  return TRUE;
}

BOOL APIENTRY HookStretchBltROP(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ*, CLIPOBJ* pco, XLATEOBJ* pxlo,
                                COLORADJUSTMENT*, POINTL*, RECTL* prclDest, RECTL* prclSrc, POINTL*, ULONG iMode,
                                BRUSHOBJ* pbo, DWORD rop4) {
  Record("DrvStretchBltROP " + Device(psoDest) + " " + Rect(prclDest) + " " + Source(psoSrc, pxlo) + " " +
         Rect(prclSrc) + " " + Clip(pco) + " mode=" + std::to_string(iMode) + " " + Brush("brush", pbo) + " rop=" +
         Hex(rop4));
  return TRUE;
}

BOOL APIENTRY HookTransparentBlt(SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDst,
                                 RECTL* prclSrc, ULONG iTransColor, ULONG) {
  // The transparent colour is written as it was passed, without going through the colour
  // translation.
  Record("DrvTransparentBlt " + Device(psoDst) + " " + Rect(prclDst) + " " + Source(psoSrc, pxlo) + " " +
         Rect(prclSrc) + " " + Clip(pco) + " transparent=" + Hex(iTransColor));
  return TRUE;
}

BOOL APIENTRY HookAlphaBlend(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest,
                             RECTL* prclSrc, BLENDOBJ* pBlendObj) {
  // Without a blend object the function is all zeros, and the line then reads "alpha=0".
  const BLENDFUNCTION f = pBlendObj ? pBlendObj->BlendFunction : BLENDFUNCTION{};
  Record("DrvAlphaBlend " + Device(psoDest) + " " + Rect(prclDest) + " " + Source(psoSrc, pxlo) + " " +
         Rect(prclSrc) + " " + Clip(pco) + " alpha=" + std::to_string(f.SourceConstantAlpha) +
         (f.AlphaFormat & AC_SRC_ALPHA ? "/own" : ""));
  return TRUE;
}

// The hook table: document calls, escapes and the drawing calls.
// The font by its realisation and face.
std::string Font(FONTOBJ* pfo) {
  if (!pfo) return "font=none";
  std::string face = "?";
  // dpwszFaceName is an offset in bytes from the start of the metrics, hence the step through BYTE
  // in the next line. Without metrics or an offset the face stays "?".
  if (IFIMETRICS* pifi = FONTOBJ_pifi(pfo); pifi && pifi->dpwszFaceName)
    face = velwin::ToUtf8(reinterpret_cast<const char16_t*>(reinterpret_cast<const BYTE*>(pifi) + pifi->dpwszFaceName));
  return "font=" + std::to_string(pfo->iUniq) + "/" + face;
}

// The glyph count, then every position STROBJ_bEnum gives.
BOOL APIENTRY HookTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL*, RECTL* prclOpaque,
                          BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL*, MIX mix) {
  // The count is the string's own; the positions come from the enumeration below, so the two can
  // be compared in the recording.
  std::string text = "DrvTextOut " + Device(pso) + " glyphs=" + std::to_string(pstro ? pstro->cGlyphs : 0) + " at=";
  if (pstro) {
    // The glyphs come in batches. The enumeration is restarted for the sake of a full list, and
    // bounded like the path's in case it never reports its end.
    STROBJ_vEnumStart(pstro);
    BOOL more = TRUE;
    for (int guard = 0; more && guard < 1000; ++guard) {
      ULONG count = 0;
      GLYPHPOS* pos = nullptr;
      more = STROBJ_bEnum(pstro, &count, &pos);
      // A batch without positions adds nothing instead of being read through null.
      for (ULONG i = 0; pos && i < count; ++i)
        text += std::to_string(pos[i].ptl.x) + "," + std::to_string(pos[i].ptl.y) + " ";
    }
  }
  // Each position left a space behind it, so the font follows without a separator.
  text += Font(pfo) + " " + Clip(pco) + " " + Brush("fore", pboFore) + " opaque=" + Rect(prclOpaque) + "/" +
          Brush("brush", pboOpaque) + " mix=" + Hex(mix);
  Record(text);
  return TRUE;
}

// The call brings no surface, so the line cannot say which device it came from. FO_GLYPHBITS asks
// for glyphs as bitmaps.
ULONG APIENTRY HookGetGlyphMode(DHPDEV, FONTOBJ* pfo) {
  Record("DrvGetGlyphMode " + Font(pfo));
  return FO_GLYPHBITS;
}

// The core releases a device's fonts before it calls DisablePDEV, so during a teardown these lines
// come ahead of the "DisablePDEV" line.
VOID APIENTRY HookDestroyFont(FONTOBJ* pfo) { Record("DrvDestroyFont " + Font(pfo)); }

// Each entry carries its own index, so their order is free. The casts erase the signatures: the
// compiler does not notice a function placed under the wrong index. The transparent and alpha
// hooks are always listed, but DriverDMS sets their flags only for "blend".
DRVFN g_hooks[] = {
    {INDEX_DrvRealizeBrush, reinterpret_cast<PFN>(&HookRealizeBrush)},
    {INDEX_DrvFillPath, reinterpret_cast<PFN>(&HookFillPath)},
    {INDEX_DrvStrokePath, reinterpret_cast<PFN>(&HookStrokePath)},
    {INDEX_DrvStrokeAndFillPath, reinterpret_cast<PFN>(&HookStrokeAndFillPath)},
    {INDEX_DrvBitBlt, reinterpret_cast<PFN>(&HookBitBlt)},
    {INDEX_DrvCopyBits, reinterpret_cast<PFN>(&HookCopyBits)},
    {INDEX_DrvStretchBlt, reinterpret_cast<PFN>(&HookStretchBlt)},
    {INDEX_DrvStretchBltROP, reinterpret_cast<PFN>(&HookStretchBltROP)},
    {INDEX_DrvTransparentBlt, reinterpret_cast<PFN>(&HookTransparentBlt)},
    {INDEX_DrvAlphaBlend, reinterpret_cast<PFN>(&HookAlphaBlend)},
    {INDEX_DrvTextOut, reinterpret_cast<PFN>(&HookTextOut)},
    {INDEX_DrvGetGlyphMode, reinterpret_cast<PFN>(&HookGetGlyphMode)},
    {INDEX_DrvDestroyFont, reinterpret_cast<PFN>(&HookDestroyFont)},
    {INDEX_DrvStartDoc, reinterpret_cast<PFN>(&HookStartDoc)},
    {INDEX_DrvStartPage, reinterpret_cast<PFN>(&HookStartPage)},
    {INDEX_DrvSendPage, reinterpret_cast<PFN>(&HookSendPage)},
    {INDEX_DrvEndDoc, reinterpret_cast<PFN>(&HookEndDoc)},
    {INDEX_DrvEscape, reinterpret_cast<PFN>(&HookEscape)},
};

std::string Guid(REFIID riid) {
  if (riid == IID_IPrintOemDriverUni) return "IPrintOemDriverUni";
  char text[40];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(riid.Data1));
  return text;
}

// Lives by reference counting: it starts with its creator's reference and deletes itself when the
// last one goes. The core calls it through IPrintOemUni3, and each lifecycle call it takes adds a
// line to the recording.
class RecordingPlugIn final : public IPrintOemUni3 {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IPrintOemUni3) {
      *ppv = static_cast<IPrintOemUni3*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    // The count is kept in a local variable because the member is gone once the object has deleted
    // itself.
    const ULONG n = --refs_;
    if (n == 0) {
      Record("Release");
      // The core gives up its own references to these interfaces only after it has released the
      // plug-in, so both are still alive here.
      if (g_driver) g_driver->Release();
      g_driver = nullptr;
      if (helper_) helper_->Release();
      delete this;
    }
    return n;
  }

  STDMETHODIMP GetInfo(DWORD mode, PVOID buffer, DWORD size, PDWORD needed) override {
    Record("GetInfo " + std::to_string(mode));
    if (!needed) return velwin::Fail(ERROR_INVALID_PARAMETER, E_FAIL);
    *needed = sizeof(DWORD);
    if (!buffer || size < sizeof(DWORD)) return velwin::Fail(ERROR_INSUFFICIENT_BUFFER, E_FAIL);
    DWORD value = 0;
    switch (mode) {
      case OEMGI_GETSIGNATURE: value = kSignature; break;
      case OEMGI_GETVERSION: value = 0x00010002; break;
      // Asking for the core helper makes the core call PublishDriverInterface a second time.
      case OEMGI_GETREQUESTED_HELPER_INTERFACES: value = OEMPUBLISH_IPRINTCOREHELPER; break;
      default: return velwin::Fail(ERROR_NOT_SUPPORTED, E_FAIL);
    }
    std::memcpy(buffer, &value, sizeof value);
    return S_OK;
  }

  STDMETHODIMP DevMode(DWORD mode, POEMDMPARAM param) override {
    // "devobj" requires a DEVOBJ of the expected size behind pdriverobj, which shows whether the
    // core supplied a usable one for this call.
    const bool devobj = param && param->pdriverobj &&
                        static_cast<DEVOBJ*>(param->pdriverobj)->dwSize == sizeof(DEVOBJ);
    Record("DevMode " + std::to_string(mode) + (devobj ? " devobj" : " no-devobj"));
    if (!param) return E_FAIL;
    switch (mode) {
      // The size question comes before any buffer exists, so this mode does not look at the data
      // pointers.
      case OEMDM_SIZE: param->cbBufSize = sizeof(PrivatePart); return S_OK;
      case OEMDM_DEFAULT: {
        if (!param->pOEMDMOut || param->cbBufSize < sizeof(PrivatePart)) return E_FAIL;
        // The header states its own size, signature and version 1; the last 1 is the copies value.
        PrivatePart part{{sizeof(PrivatePart), kSignature, 1}, 1};
        std::memcpy(param->pOEMDMOut, &part, sizeof part);
        return S_OK;
      }
      case OEMDM_CONVERT:
      // Converting and merging come to the same thing here: a part with our size and signature is
      // passed on unchanged.
      case OEMDM_MERGE: {
        if (!param->pOEMDMIn || !param->pOEMDMOut || param->cbBufSize < sizeof(PrivatePart)) return E_FAIL;
        PrivatePart part;
        std::memcpy(&part, param->pOEMDMIn, sizeof part);
        // A foreign or resized part is refused before anything is written to the output.
        if (part.header.dwSize != sizeof(PrivatePart) || part.header.dwSignature != kSignature) return E_FAIL;
        std::memcpy(param->pOEMDMOut, &part, sizeof part);
        return S_OK;
      }
      default: return S_OK;
    }
  }

  STDMETHODIMP EnableDriver(DWORD version, DWORD size, PDRVENABLEDATA pded) override {
    Record("EnableDriver version=" + std::to_string(version) + " size=" + std::to_string(size));
    if (!pded || size < sizeof(DRVENABLEDATA)) return E_FAIL;
    pded->iDriverVersion = 0x00010000;
    pded->c = sizeof g_hooks / sizeof g_hooks[0];
    // The table is static, so the pointer is good for as long as the module is loaded.
    pded->pdrvfn = g_hooks;
    return S_OK;
  }
  STDMETHODIMP DisableDriver() override {
    Record("DisableDriver");
    return S_OK;
  }

  STDMETHODIMP EnablePDEV(PDEVOBJ devobj, PWSTR name, ULONG patterns, HSURF*, ULONG cjGdiInfo, GDIINFO* gdi,
                          ULONG cjDevInfo, DEVINFO* info, DRVENABLEDATA* ded, PDEVOEM* out) override {
    std::ostringstream line;
    line << "EnablePDEV name=" << velwin::ToUtf8(name ? name : u"") << " patterns=" << patterns
         << " gdi=" << cjGdiInfo << " devinfo=" << cjDevInfo << " hooks=" << (ded ? ded->c : 0);
    if (devobj && gdi && devobj->pPublicDM) {
      const DEVMODEW* dm = devobj->pPublicDM;
      // Zeroed first, so without a private part the signature cannot match and the line says
      // "part=other".
      PrivatePart part{};
      if (devobj->pOEMDM) std::memcpy(&part, devobj->pOEMDM, sizeof part);
      line << " res=" << gdi->ulHorzRes << "x" << gdi->ulVertRes << " dpi=" << gdi->ulLogPixelsX
           << " scale=" << dm->dmScale << " copies=" << dm->dmCopies << " orientation=" << dm->dmOrientation
           << " engine=" << (devobj->hEngine ? "set" : "null") << " printer=" << (devobj->hPrinter ? "set" : "null")
           << " part=" << (part.header.dwSignature == kSignature ? "ours" : "other");
    }
    // Written before the failure options are looked at, so a refused EnablePDEV leaves its line as
    // well.
    Record(line.str());
    if (!out) return E_POINTER;
    *out = nullptr;
    if (Fails("EnablePDEV")) return E_FAIL;
    // The call still succeeds with this resolution. It is the core's check in EnableSurface that
    // refuses, and because the PDEV counts as enabled by then, a DisablePDEV line follows.
    if (Has("badres") && gdi) gdi->ulHorzRes = 0;
    if (info) info->cFonts = 0;
    *out = new OemPdev;
    return S_OK;
  }
  STDMETHODIMP DisablePDEV(PDEVOBJ devobj) override {
    Record("DisablePDEV");
    // The counterpart of the new in EnablePDEV; a null pdevOEM does no harm, as deleting null does
    // nothing.
    if (devobj) delete static_cast<OemPdev*>(devobj->pdevOEM);
    return S_OK;
  }
  STDMETHODIMP ResetPDEV(PDEVOBJ oldobj, PDEVOBJ newobj) override {
    // "old-and-new" needs two different DEVOBJs, both with an object of ours in them; anything
    // else is recorded as "bad" and fails.
    const bool both = oldobj && newobj && oldobj->pdevOEM && newobj->pdevOEM && oldobj != newobj;
    Record(std::string("ResetPDEV ") + (both ? "old-and-new" : "bad") + " scale=" +
           std::to_string(newobj && newobj->pPublicDM ? newobj->pPublicDM->dmScale : 0));
    if (Fails("ResetPDEV") || !both) return E_FAIL;
    // Moves the state that must outlive the reset. The old object remains whole and is deleted by
    // its own DisablePDEV.
    static_cast<OemPdev*>(newobj->pdevOEM)->job = static_cast<OemPdev*>(oldobj->pdevOEM)->job;
    return S_OK;
  }

  STDMETHODIMP PublishDriverInterface(IUnknown* unknown) override {
    if (!unknown) return E_FAIL;
    IPrintOemDriverUni* driver = nullptr;
    // The first object that offers IPrintOemDriverUni becomes the writer. Once that is set, later
    // ones are taken as the helper without being asked what they are.
    if (!g_driver && unknown->QueryInterface(IID_IPrintOemDriverUni, reinterpret_cast<void**>(&driver)) == S_OK) {
      g_driver = driver;
      Record("PublishDriverInterface " + Guid(IID_IPrintOemDriverUni));
      return S_OK;
    }
    // The core's helper: kept as it comes.
    Record("PublishDriverInterface helper");
    if (!helper_) {
      helper_ = unknown;
      // The pointer comes in as an argument and not from QueryInterface, so a reference has to be
      // taken to keep it.
      helper_->AddRef();
    }
    return S_OK;
  }
  STDMETHODIMP GetImplementedMethod(PSTR) override { return S_FALSE; }
  STDMETHODIMP DriverDMS(PVOID devobj, PVOID buffer, DWORD size, PDWORD needed) override {
    // "enabled" shows that the core already had our object from EnablePDEV when it asked for the
    // hooks.
    Record(std::string("DriverDMS ") + (devobj && static_cast<DEVOBJ*>(devobj)->pdevOEM ? "enabled" : "bare"));
    if (!buffer || size < sizeof(DWORD)) {
      if (needed) *needed = sizeof(DWORD);
      return E_NOTIMPL;
    }
    // "nodms" wins over "fillonly" when both are given. "blend" is added afterwards to whichever
    // set was chosen, so together with "nodms" it still hooks two calls.
    DWORD hooks = Has("nodms")       ? 0
                  : Has("fillonly") ? HOOK_FILLPATH | HOOK_BITBLT
                                    : HOOK_BITBLT | HOOK_STRETCHBLT | HOOK_TEXTOUT | HOOK_STROKEPATH | HOOK_FILLPATH |
                                          HOOK_STROKEANDFILLPATH | HOOK_COPYBITS | HOOK_STRETCHBLTROP;
    if (Has("blend")) hooks |= HOOK_TRANSPARENTBLT | HOOK_ALPHABLEND;
    std::memcpy(buffer, &hooks, sizeof hooks);
    return S_OK;
  }
  STDMETHODIMP GetPDEVAdjustment(PDEVOBJ devobj, DWORD type, PVOID buffer, DWORD size, BOOL* done) override {
    std::ostringstream line;
    line << "GetPDEVAdjustment " << type;
    if (type == PDEV_ADJUST_IMAGEABLE_ORIGIN_AREA_TYPE && buffer && size >= sizeof(PDEV_ADJUST_IMAGEABLE_ORIGIN_AREA)) {
      auto* area = static_cast<PDEV_ADJUST_IMAGEABLE_ORIGIN_AREA*>(buffer);
      line << " origin=" << area->ptImageOrigin.x << "," << area->ptImageOrigin.y << " area="
           << area->szlImageableArea.cx << "x" << area->szlImageableArea.cy;
      // The area shrinks by 200 and moves by 100, which leaves equal margins: 4960 x 7015 becomes
      // 4760 x 6815 at 100,100.
      if (Has("adjust") && done) {
        area->ptImageOrigin = POINT{100, 100};
        area->szlImageableArea.cx -= 200;
        area->szlImageableArea.cy -= 200;
        *done = TRUE;
      }
    } else if (type == PDEV_ADJUST_PHYSICAL_PAPER_SIZE_TYPE && buffer &&
               size >= sizeof(PDEV_ADJUST_PHYSICAL_PAPER_SIZE)) {
      auto* paper = static_cast<PDEV_ADJUST_PHYSICAL_PAPER_SIZE*>(buffer);
      line << " paper=" << paper->szlPhysicalPaperSize.cx << "x" << paper->szlPhysicalPaperSize.cy;
    }
    // The line is completed and recorded for any type; an unknown one shows just its number, and
    // the call still returns S_OK.
    line << (devobj && devobj->hPrinter ? " printer" : " no-printer");
    Record(line.str());
    return S_OK;
  }

  // This and the following methods must exist for the class to be complete. E_NOTIMPL is a
  // plug-in's way of leaving such a call to the core, and they record nothing.
  STDMETHODIMP CommandCallback(PDEVOBJ, DWORD, DWORD, PDWORD, INT*) override { return E_NOTIMPL; }
  STDMETHODIMP ImageProcessing(PDEVOBJ, PBYTE, BITMAPINFOHEADER*, PBYTE, DWORD, IPPARAMS*, PBYTE*) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP FilterGraphics(PDEVOBJ, PBYTE, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP Compression(PDEVOBJ, PBYTE, PBYTE, DWORD, DWORD, INT*) override { return E_NOTIMPL; }
  STDMETHODIMP HalftonePattern(PDEVOBJ, PBYTE, DWORD, DWORD, DWORD, DWORD, PBYTE, DWORD) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP MemoryUsage(PDEVOBJ, OEMMEMORYUSAGE*) override { return E_NOTIMPL; }
  STDMETHODIMP DownloadFontHeader(PDEVOBJ, UNIFONTOBJ*, DWORD*) override { return E_NOTIMPL; }
  STDMETHODIMP DownloadCharGlyph(PDEVOBJ, UNIFONTOBJ*, HGLYPH, PDWORD, DWORD*) override { return E_NOTIMPL; }
  STDMETHODIMP TTDownloadMethod(PDEVOBJ, UNIFONTOBJ*, DWORD*) override { return E_NOTIMPL; }
  STDMETHODIMP OutputCharStr(PDEVOBJ, UNIFONTOBJ*, DWORD, DWORD, PVOID) override { return E_NOTIMPL; }
  STDMETHODIMP SendFontCmd(PDEVOBJ, UNIFONTOBJ*, FINVOCATION*) override { return E_NOTIMPL; }
  STDMETHODIMP TextOutAsBitmap(SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*, BRUSHOBJ*, POINTL*,
                               MIX) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP TTYGetInfo(PDEVOBJ, DWORD, PVOID, DWORD, DWORD*) override { return E_NOTIMPL; }
  STDMETHODIMP WritePrinter(PDEVOBJ, PVOID, DWORD, PDWORD) override { return E_NOTIMPL; }
  STDMETHODIMP DownloadPattern(PDEVOBJ, SURFOBJ*, LONG) override { return E_NOTIMPL; }
  STDMETHODIMP SetBandSize(PDEVOBJ, INT, DWORD, DWORD, DWORD, PDWORD) override { return E_NOTIMPL; }

 private:
  // Private, so only Release can end the object's life; a local variable or a delete from outside
  // does not compile.
  ~RecordingPlugIn() = default;
  std::atomic<ULONG> refs_{1};
  IUnknown* helper_ = nullptr;
};

class Factory final : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
      *ppv = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    const ULONG n = --refs_;
    if (n == 0) delete this;
    return n;
  }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // Aggregation is refused before anything is created or recorded.
    if (outer) return CLASS_E_NOAGGREGATION;
    Record("CreateInstance");
    auto* object = new RecordingPlugIn;
    const HRESULT hr = object->QueryInterface(riid, ppv);
    // Gives up the creator's reference. After a successful query the caller's reference remains;
    // after a failed one the object dies here, and the recording gets a "Release" line.
    object->Release();
    return hr;
  }
  // No lock is counted, so a caller cannot use this to keep the module loaded.
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }

 private:
  ~Factory() = default;
  std::atomic<ULONG> refs_{1};
};

}  // namespace

VEL_EXPORT_C HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (rclsid != CLSID_OEMRENDER) return CLASS_E_CLASSNOTAVAILABLE;
  auto* factory = new Factory;
  const HRESULT hr = factory->QueryInterface(riid, ppv);
  // Works like CreateInstance: the caller's reference keeps the factory alive, and without one it
  // is deleted on the spot.
  factory->Release();
  return hr;
}
