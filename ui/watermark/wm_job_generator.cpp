// The print-time watermark texts of the PostScript path.
#include "wm_job_generator.h"

#include <cmath>
#include <cstdlib>

#include "description/driver/printer_data.h"
#include "description/finishing/finishing_positions.h"
#include "description/query/feature_queries.h"
#include "model/datamgr/cdata_mgr.h"
#include "model/services/paper_info.h"
#include "velwin/spooler.h"
#include "watermark/watermark_info.h"
#include "watermark_painter.h"
#include "xdriver_ps.h"

namespace Qvpf {

namespace {

// Text and time stamp marks share the painter's DrawTextMark and may be emitted as the
// DrawWatermark procedure; bitmap marks never take that route.
bool IsText(int32_t type) { return type == kWmText || type == kWmTimeStamp; }

// Reads the live option. A null manager and any result other than S_OK both give false, so callers
// must not use *out unless this returned true.
bool Current(IDeviceModelMgr* manager, const char* feature, std::string* out) {
  return manager && manager->GetOption(feature, out) == S_OK;
}

// Points of a length in 0.1 mm, rounded half up.
int Points(int tenthsMm) { return int(float(tenthsMm) / 10 / 25.4f * 72 + 0.5f); }

}  // namespace

// The live option wins; only when it can't be read does the value stored in the devmode count. A
// feature found in neither place gives false for every option, so a test for "On" and a test for
// "Off" can both fail. Callers that need a definite "Off" ask for it by name instead of negating
// "On".
template <class Manager>
bool CWMJobGenerator<Manager>::IsOption(const WatermarkJobContext& c, const char* feature, const char* option) {
  std::string current;
  if (!Current(c.deviceModelMgr, feature, &current)) {
    const char* stored = nullptr;
    // The size spans the public devmode and the driver's private data behind it, and is 0 without
    // a devmode.
    const DWORD size = c.devmode ? DWORD(c.devmode->dmSize) + c.devmode->dmDriverExtra : 0;
    if (!c.deviceModelMgr || c.deviceModelMgr->GetDevmodeOptionRaw(c.devmode, size, feature, &stored) != S_OK ||
        !stored)
      return false;
    current = stored;
  }
  // An empty value matches nothing, not even an empty option.
  return !current.empty() && current == option;
}

// Values outside the list, such as "8Up", count as one page per sheet, and so does an unreadable
// option. The devmode is not consulted here, unlike in IsOption.
template <class Manager>
uint16_t CWMJobGenerator<Manager>::GetNupCount(IDeviceModelMgr* manager) {
  std::string nup;
  if (!Current(manager, "MultipleUp", &nup)) return 1;
  if (nup == "2Up") return 2;
  if (nup == "4Up") return 4;
  if (nup == "6Up") return 6;
  if (nup == "9Up") return 9;
  if (nup == "16Up") return 16;
  return 1;
}

template <class Manager>
bool CWMJobGenerator<Manager>::Selected(const WatermarkJobContext& c) {
  if (!c.deviceModelMgr) return false;
  CDataMgr data(c.deviceModelMgr);
  return IsWatermarkSelected(&data);
}

// On failure *type is left untouched, which is why callers start it at -1, a value their type
// tests don't accept.
template <class Manager>
bool CWMJobGenerator<Manager>::LoadType(const WatermarkJobContext& c, int32_t* type) {
  if (!c.deviceModelMgr) return false;
  WatermarkSettings settings{};
  if (!CWatermarkInfo(c.deviceModelMgr).GetSettings(&settings)) return false;
  *type = settings.type;
  return true;
}

// Two swaps cancel out. Landscape swaps the axes, and so does a mark over the whole sheet at 2-up
// or 6-up, where the sheet lies crosswise to its pages. Portrait 2-up with repeat on is swapped;
// landscape 2-up with repeat on is not. The square layouts (4, 9, 16) depend on landscape alone.
template <class Manager>
bool CWMJobGenerator<Manager>::Swapped(const WatermarkJobContext& c) {
  const bool s = IsOption(c, "wmRepeatOnWholePage", "On") &&
                 (IsOption(c, "MultipleUp", "2Up") || IsOption(c, "MultipleUp", "6Up"));
  return s != c.landscape;
}

template <class Manager>
int32_t CWMJobGenerator<Manager>::Pixels(const WatermarkJobContext& c, int32_t micrometres) const {
  // In 64 bits: a large paper at a high resolution passes 32.
  const int64_t product = int64_t(micrometres) * int64_t(c.resolution);
  // Adding 0.5 before the cast rounds to the nearest pixel: 297000 micrometres at 600 dpi give
  // 7015.7, hence 7016.
  return int32_t(float(product) / 1000 / 25.4f + 0.5f);
}

// The context holds 0.1 mm, the result is in micrometres: 2100 becomes 210000. The swap must
// follow the same rule as GetImageableArea, or paper and printable area would describe different
// orientations.
template <class Manager>
SIZE CWMJobGenerator<Manager>::GetPaperSize(const WatermarkJobContext& c) {
  SIZE size{LONG(c.paperWidth) * 100, LONG(c.paperLength) * 100};
  if (Swapped(c)) std::swap(size.cx, size.cy);
  return size;
}

template <class Manager>
SIZE CWMJobGenerator<Manager>::GetPaperSizePixels(const WatermarkJobContext& c) {
  const SIZE s = GetPaperSize(c);
  return SIZE{Pixels(c, s.cx), Pixels(c, s.cy)};
}

// Swapping exchanges left with top and right with bottom: {4000, 5000, 206000, 292000} becomes
// {5000, 4000, 292000, 206000}.
template <class Manager>
RECT CWMJobGenerator<Manager>::GetImageableArea(const WatermarkJobContext& c) {
  const int32_t* a = c.imageableArea;
  if (Swapped(c)) return RECT{a[1], a[0], a[3], a[2]};
  return RECT{a[0], a[1], a[2], a[3]};
}

template <class Manager>
RECT CWMJobGenerator<Manager>::GetImageableAreaPixels(const WatermarkJobContext& c) {
  const RECT r = GetImageableArea(c);
  return RECT{Pixels(c, r.left), Pixels(c, r.top), Pixels(c, r.right), Pixels(c, r.bottom)};
}

// Takes the paper from the devmode, not from the live options. A non-empty result also proves that
// both devmode and manager are present, and the output paper methods rely on that before they
// dereference either.
template <class Manager>
std::string CWMJobGenerator<Manager>::JobPaper(const WatermarkJobContext& c) {
  if (!c.devmode || !c.deviceModelMgr) return {};
  const char* stored = nullptr;
  const DWORD size = DWORD(c.devmode->dmSize) + c.devmode->dmDriverExtra;
  if (c.deviceModelMgr->GetDevmodeOptionRaw(c.devmode, size, "PaperSize", &stored) != S_OK || !stored) return {};
  return stored;
}

// Applies to one page per sheet only. The booklet option's value is not used here, only the fact
// that it can be read; AdjustSignaturePaperSize works out the paper.
template <class Manager>
bool CWMJobGenerator<Manager>::GetBookletOutputPaper(const WatermarkJobContext& c, std::string* option) {
  std::string booklet;
  if (c.nupCount != 1 || !Current(c.deviceModelMgr, "BookletOutputPaperSize", &booklet) || JobPaper(c).empty())
    return false;
  return AdjustSignaturePaperSize(c.deviceModelMgr, "PaperSize", "BookletOutputPaperSize", option);
}

// Finds the name of the paper the job ends up on. With fromDevmode the answer comes from the
// devmode, and OutputPaperSize counts only when FitToNewPage is on; without it the live
// OutputPaperSize is read. A booklet takes its own route and ignores the flag.
template <class Manager>
bool CWMJobGenerator<Manager>::OutputOption(const WatermarkJobContext& c, bool fromDevmode, std::string* option) {
  if (IsOption(c, "BookletLayout", "On")) return GetBookletOutputPaper(c, option);
  std::string feature = "PaperSize";
  if (fromDevmode) {
    feature = IsOption(c, "FitToNewPage", "On") ? "OutputPaperSize" : "PaperSize";
  } else {
    feature = "OutputPaperSize";
  }
  std::string platform, output;
  // On this platform an output paper of "SameAsPaperSize" is replaced by the job's PaperSize, so
  // the result names a real paper and not the placeholder.
  const bool selvor = Current(c.deviceModelMgr, "pfsst_DevicePF", &platform) && platform == "Selvor";
  if (selvor && Current(c.deviceModelMgr, "OutputPaperSize", &output) && output == "SameAsPaperSize")
    feature = "PaperSize";
  if (!fromDevmode) return Current(c.deviceModelMgr, feature.c_str(), option);
  const char* stored = nullptr;
  // The devmode is dereferenced unchecked. Callers passing fromDevmode = true must first have got
  // a non-empty JobPaper.
  const DWORD size = DWORD(c.devmode->dmSize) + c.devmode->dmDriverExtra;
  if (c.deviceModelMgr->GetDevmodeOptionRaw(c.devmode, size, feature.c_str(), &stored) != S_OK || !stored) return false;
  *option = stored;
  return true;
}

// Decides between the output paper text and the ordinary ones. With several pages per sheet it is
// false before any paper is read, and an unknown paper also counts as not different.
template <class Manager>
bool CWMJobGenerator<Manager>::IsOutputPaperDifferent(const WatermarkJobContext& c) {
  if (c.nupCount != 1) return false;
  const std::string paper = JobPaper(c);
  if (paper.empty()) return false;
  std::string output;
  if (!OutputOption(c, true, &output)) return false;
  return paper != output;
}

// Returns 0 when either paper is unknown; MakeOutputPaperWatermark then draws no mark.
template <class Manager>
int CWMJobGenerator<Manager>::GetOutputZoomPercent(const WatermarkJobContext& c) {
  const std::string paper = JobPaper(c);
  std::string output;
  if (paper.empty() || !OutputOption(c, true, &output)) return 0;
  return CPaperInfo::GetFitZoomPercent(c.deviceModelMgr, paper, output);
}

// The option lookup runs only after IsOutputPaperDifferent said yes, which guarantees a manager
// for the attribute call. The order of these tests therefore matters.
template <class Manager>
RECT CWMJobGenerator<Manager>::GetOutputImageableArea(const WatermarkJobContext& c) {
  std::string option;
  std::vector<std::string> v;
  // Without the output paper's area the job's own stands in.
  if (!IsOutputPaperDifferent(c) || !OutputOption(c, false, &option) ||
      c.deviceModelMgr->GetOptionAttribute("PaperSize", option, "ImageableArea", &v) != S_OK || v.size() < 4)
    return GetImageableArea(c);
  // The attribute lists bottom, top, right, left, so portrait reads indices 3, 1, 2, 0. Landscape
  // exchanges the axes in the same way as GetImageableArea.
  auto n = [&](size_t i) { return LONG(std::atol(v[i].c_str())); };
  if (c.landscape) return RECT{n(1), n(3), n(0), n(2)};
  return RECT{n(3), n(1), n(2), n(0)};
}

template <class Manager>
RECT CWMJobGenerator<Manager>::GetOutputImageableAreaPixels(const WatermarkJobContext& c) {
  const RECT r = GetOutputImageableArea(c);
  return RECT{Pixels(c, r.left), Pixels(c, r.top), Pixels(c, r.right), Pixels(c, r.bottom)};
}

// Falls back to the job's paper under the same kind of conditions as GetOutputImageableArea.
// Landscape alone decides the swap, because a different output paper implies one page per sheet.
template <class Manager>
SIZE CWMJobGenerator<Manager>::GetOutputPaperSize(const WatermarkJobContext& c) {
  std::string option;
  std::vector<std::string> v;
  if (!IsOutputPaperDifferent(c) || !OutputOption(c, false, &option) ||
      c.deviceModelMgr->GetOptionAttribute("OutputPaperSize", option, "PaperDimension", &v) != S_OK || v.size() < 2)
    return GetPaperSize(c);
  SIZE size{LONG(std::atol(v[0].c_str())), LONG(std::atol(v[1].c_str()))};
  if (c.landscape) std::swap(size.cx, size.cy);
  return size;
}

// Nothing is printed here: the painter draws on a memory DC whose CPrintDC writes into a private
// spooler, and the text collected there is returned. Any failure on the way gives an empty string,
// so callers can append the result unchecked.
template <class Manager>
std::string CWMJobGenerator<Manager>::PaintWatermark(const WatermarkJobContext& c, SIZE paper, RECT imageable) {
  if (!dynamic_cast<Manager*>(c.deviceModelMgr) || !c.printer) return {};
  // Here the geometry is converted at the screen's dpi, not the job's resolution: at 96 dpi,
  // 210000 micrometres become 794 pixels.
  auto px = [](LONG um, int dpi) { return LONG(float(um) * float(dpi) / 1000 / 25.4f + 0.5f); };
  const int dx = screen_->logPixelsX, dy = screen_->logPixelsY;
  const SIZE page{px(paper.cx, dx), px(paper.cy, dy)};
  const RECT area{px(imageable.left, dx), px(imageable.top, dy), px(imageable.right, dx), px(imageable.bottom, dy)};
  PrinterInfoHolder info{nullptr, c.printer, 2};
  if (!LoadPrinterInfo(info)) return {};
  // p2 points into info.buffer, so the printer's name and devmode must be used before
  // FreePrinterInfo.
  const auto* p2 = reinterpret_cast<const PRINTER_INFO_2W*>(info.buffer.get());
  HDC printerDc = CreateDCW(u"WINSPOOL", p2->pPrinterName, nullptr, p2->pDevMode);
  FreePrinterInfo(info);
  if (!printerDc) return {};
  HDC memory = CreateCompatibleDC(printerDc);
  std::string text;
  if (memory) {
    CXSpooler spooler;
    if (CXSpooler::Open(spooler.buffer)) {
      CPrintDC dc(memory, c.deviceModelMgr, c.devmode);
      dc.spooler = &spooler;
      {
        // Painter and graphics live in an inner scope, so both are gone before the buffer is
        // copied. The painter, declared last, goes first, as it holds a pointer to the graphics.
        CGraphics graphics(&dc);
        CWatermarkPainter painter(&graphics, memory, page, area, RECT{0, 0, 0, 0});
        std::string option;
        if (Current(c.deviceModelMgr, "WatermarkOptions", &option) && option == "Transparency") painter.transparent = 1;
        if (CWatermarkInfo(c.deviceModelMgr).GetSettings(&painter.settings))
          IsText(painter.settings.type) ? painter.DrawTextMark() : painter.DrawBitmapMark();
      }
      // The text is copied by its length, because the spooler ends with this block.
      text.assign(spooler.buffer->Text(), spooler.buffer->length);
    }
    // The DCs are released in reverse order of creation, and only after the CPrintDC that used the
    // memory DC has gone.
    DeleteDC(memory);
  }
  DeleteDC(printerDc);
  return text;
}

template <class Manager>
void CWMJobGenerator<Manager>::TextBody(const WatermarkJobContext& c, std::string* out) {
  // This condition must agree with MakeProcedureDefinition: a page may call DrawWatermark only if
  // page 0 defined it. In all other cases the painter's text goes inline behind a
  // "%%DrawWatermark" line, which PostScript reads as a comment.
  if (!IsOption(c, "EnableMixSizePrint", "True") && IsOption(c, "wmRepeatOnWholePage", "Off")) {
    *out += "DrawWatermark\r\n";
    return;
  }
  *out += "%%DrawWatermark\r\n";
  *out += PaintWatermark(c, GetPaperSize(c), GetImageableArea(c));
  *out += "\r\n";
}

template <class Manager>
void CWMJobGenerator<Manager>::BitmapBody(const WatermarkJobContext& c, std::string* out) {
  *out += PaintWatermark(c, GetPaperSize(c), GetImageableArea(c));
  *out += "\r\n";
}

template <class Manager>
void CWMJobGenerator<Manager>::Body(const WatermarkJobContext& c, std::string* out) {
  int32_t type = -1;
  if (!LoadType(c, &type)) return;
  if (IsText(type)) TextBody(c, out);
  else if (type == kWmBitmap) BitmapBody(c, out);
}

// Appends the half turn and the mirroring. It must run after the caller has set origin and scale,
// since its offsets are in pixels of the job's resolution. The tests on ImageRotation "Off" and
// MirroringImage "False" are negated, so a missing option counts as switched on.
template <class Manager>
void CWMJobGenerator<Manager>::ImageRotationAndMirror(const WatermarkJobContext& c, std::string* out) {
  const bool mixed = IsOption(c, "EnableMixSizePrint", "True");
  const bool background = IsOption(c, "WatermarkOptions", "Background");
  const SIZE wh = GetPaperSizePixels(c);
  if (!mixed && !IsOption(c, "ImageRotation", "Off") &&
      !(background && (c.nupCount == 1 || !IsOption(c, "wmRepeatOnWholePage", "On"))) &&
      !(c.landscape && IsOption(c, "ImageRotation", "Portrait")) &&
      !(!c.landscape && IsOption(c, "ImageRotation", "Landscape"))) {
    // Turning about the origin would throw the page off the sheet, so the origin first moves to
    // the opposite corner. On a 7016 x 4961 page, the point (0, 0) lands on (7016, 4961).
    XPsAppendPiece(out, "%d %d %s", int(wh.cx), int(wh.cy), "translate");
    *out += "\r\n180 rotate\r\n";
  }
  if (!mixed && !IsOption(c, "MirroringImage", "False") && !background) {
    // Portrait flips x and landscape flips y. The translation by the full extent brings the
    // flipped page back: with a width of 4961, x = 94 ends at 4867.
    if (c.landscape) {
      XPsAppendPiece(out, "0 %d %s", int(wh.cy), "translate");
      *out += "\r\n";
      XPsAppendPiece(out, "1 -1 %s", "scale");
    } else {
      XPsAppendPiece(out, "%d 0 %s", int(wh.cx), "translate");
      *out += "\r\n";
      XPsAppendPiece(out, "-1 1 %s", "scale");
    }
    *out += "\r\n";
  }
}

// Serves n-up layouts, mixed page sizes and backgrounds on the job's own paper. The order of the
// emitted lines is significant, because each PostScript transformation acts in the coordinates
// left by the one before.
template <class Manager>
void CWMJobGenerator<Manager>::MakeCellWatermark(const WatermarkJobContext& c, std::string* out) {
  int32_t type = -1;
  if (!Selected(c) || !LoadType(c, &type)) return;
  const bool none = IsOption(c, "MultipleUp", "None");
  const bool repeatOn = IsOption(c, "wmRepeatOnWholePage", "On");
  const bool repeatOff = IsOption(c, "wmRepeatOnWholePage", "Off");
  const bool background = IsOption(c, "WatermarkOptions", "Background");
  const bool mixed = IsOption(c, "EnableMixSizePrint", "True");
  const bool nup2or6 = IsOption(c, "MultipleUp", "2Up") || IsOption(c, "MultipleUp", "6Up");
  const bool nupSquare =
      IsOption(c, "MultipleUp", "4Up") || IsOption(c, "MultipleUp", "9Up") || IsOption(c, "MultipleUp", "16Up");
  // p: the coordinates have to be set up here. That holds for n-up, except for a background drawn
  // per cell, which only gets the shift below.
  const bool p = !none && (!background || repeatOn);
  // r: the mark's x axis runs up the sheet. Square layouts need this for landscape, 2-up and 6-up
  // for portrait over the whole sheet or landscape per cell.
  const bool r = (nupSquare && c.landscape) || (nup2or6 && !c.landscape && repeatOn) ||
                 (nup2or6 && c.landscape && !repeatOn);
  const bool s = repeatOn && nup2or6;
  const RECT a = GetImageableAreaPixels(c);
  *out += "gsave\r\n";
  // One page per sheet always shifts. N-up with repeat "Off" shifts only a background, and any
  // other n-up only with mixed sizes.
  const bool shift = !none && repeatOff ? background : (none || mixed);
  if (shift) {
    // The offsets as signed numbers: "-%d" of a negative value is no number.
    XPsAppendPiece(out, "%d %d %s", int(-a.left), int(-a.top), "translate");
    *out += "\r\n";
  }
  // A mark over the whole sheet must leave the cell's clip and matrix. The enclosing gsave and
  // grestore bring both back for the page content.
  if (!none && repeatOn) *out += "initclip\r\ninitmatrix\r\n";
  if (p && !r && !(mixed && c.landscape)) {
    // Lifts the origin to the top edge, since PostScript counts y upwards from the bottom: 2970
    // (0.1 mm) gives 842 points. When s is set only landscape gets here, as portrait then has r
    // set.
    const int d = s ? (c.landscape ? c.paperLength : c.paperWidth) : (c.landscape ? c.paperWidth : c.paperLength);
    XPsAppendPiece(out, "0 %d %s ", Points(d), "translate");
    *out += "\r\n";
  }
  // No translation is needed: after the quarter turn and the negative y scale below, x runs up the
  // sheet and y to the right, both from the bottom left corner.
  if (p && r) {
    XPsAppendPiece(out, "90 %s ", "rotate");
    *out += "\r\n";
  }
  if (p) {
    // Turns pixels into points, 72 / 600 = 0.12. A resolution of 0 is taken as 72, giving 1.00
    // instead of a division by zero.
    const float f = 72.0f / float(c.resolution ? c.resolution : 72);
    XPsAppendPiece(out, "%.2f -%.2f %s", double(f), double(f), "scale");
    *out += "\r\n";
  }
  // N-up without repeat keeps the clip already in force. rectclip takes width and height, not the
  // right and bottom edges.
  if (none || repeatOn) {
    XPsAppendPiece(out, "%d %d %d %d rectclip", int(a.left), int(a.top), int(a.right - a.left), int(a.bottom - a.top));
    *out += "\r\n";
  }
  // Comes after the clip, so the clip rectangle itself is neither turned nor mirrored.
  ImageRotationAndMirror(c, out);
  if (IsText(type)) TextBody(c, out);
  else if (type == kWmBitmap) BitmapBody(c, out);
  *out += "grestore\r\n";
}

// Handles a foreground mark with one page per sheet. It resets clip and matrix, so the result does
// not depend on what the page content left behind.
template <class Manager>
void CWMJobGenerator<Manager>::MakeSinglePageWatermark(const WatermarkJobContext& c, std::string* out) {
  int32_t type = -1;
  if (!Selected(c) || !LoadType(c, &type) || !IsOption(c, "MultipleUp", "None") ||
      IsOption(c, "WatermarkOptions", "Background"))
    return;
  *out += "gsave\r\ninitclip\r\ninitmatrix\r\n";
  if (c.landscape) {
    *out += "90 rotate";
  } else {
    // GetPaperSize is in micrometres, hence the extra 1000: 297000 gives 842 points. Landscape
    // needs no lift, since the quarter turn already puts the origin in the right corner.
    XPsAppendPiece(out, "0 %d %s", int(float(GetPaperSize(c).cy) * 72 / 25.4f / 1000 + 0.5f), "translate");
  }
  *out += "\r\n";
  const float f = 72.0f / float(c.resolution ? c.resolution : 72);
  XPsAppendPiece(out, "%.2f -%.2f %s", double(f), double(f), "scale");
  *out += "\r\n";
  const RECT a = GetImageableAreaPixels(c);
  XPsAppendPiece(out, "%d %d %d %d rectclip", int(a.left), int(a.top), int(a.right - a.left), int(a.bottom - a.top));
  *out += "\r\n";
  ImageRotationAndMirror(c, out);
  if (IsText(type)) TextBody(c, out);
  else if (type == kWmBitmap) BitmapBody(c, out);
  *out += "grestore\r\n";
}

// Draws in the job's coordinates for a page that is fitted to another paper by the zoom z. Lengths
// of the output paper are therefore divided by z.
template <class Manager>
void CWMJobGenerator<Manager>::MakeOutputPaperWatermark(const WatermarkJobContext& c, std::string* out) {
  int32_t type = -1;
  if (!LoadType(c, &type)) return;
  *out += "gsave\r\n";
  // With a zoom of 0 the text still holds a matched gsave and grestore, so it is never empty once
  // the type was loaded.
  const double z = GetOutputZoomPercent(c) / 100.0;
  // Without a zoom the page cannot be fitted: the watermark is left out.
  if (z > 0) {
    const RECT a = GetOutputImageableAreaPixels(c), b = GetImageableAreaPixels(c);
    const double aw = a.right - a.left, ah = a.bottom - a.top;
    // Half the difference between the output area, taken back through the zoom, and the job's
    // area. With z = 0.5, an output width of 2400 and a job width of 4772, it is int(2400 - 2386 +
    // 0.5) = 14, so the clip starts at -14 and is 4800 wide.
    const int dx = int(aw * 0.5 / z - (b.right - b.left) * 0.5 + 0.5);
    const int dy = int(ah * 0.5 / z - (b.bottom - b.top) * 0.5 + 0.5);
    const int x0 = -std::abs(dx), y0 = -std::abs(dy);
    XPsAppendPiece(out, "%d %d %d %d rectclip", x0, y0, int(aw / z + 0.5), int(ah / z + 0.5));
    *out += "\r\n";
    if (IsOption(c, "wmRepeatOnWholePage", "On")) {
      // The origin moves to the output paper's corner and the scale of 1 / z cancels the zoom,
      // 2.00 for z = 0.5. The painter can then work with the output paper's own size.
      XPsAppendPiece(out, "%.0f %.0f %s", x0 - a.left / z, y0 - a.top / z, "translate");
      *out += "\r\n";
      XPsAppendPiece(out, "%.2f %.2f %s", 1 / z, 1 / z, "scale");
      *out += "\r\n";
      *out += PaintWatermark(c, GetOutputPaperSize(c), GetOutputImageableArea(c));
    } else {
      XPsAppendPiece(out, "%d %d %s", int(-a.left), int(-a.top), "translate");
      *out += "\r\n";
      if (c.landscape) XPsAppendPiece(out, "%d %d %s ", 0, 0, "translate");
      else XPsAppendPiece(out, "%d 0 %s ", 0, "translate");
      *out += "\r\n";
      // The procedure exists only where page 0 defined it; otherwise the
      // painter's text itself.
      const bool defined = !IsOption(c, "EnableMixSizePrint", "True") && IsOption(c, "wmRepeatOnWholePage", "Off");
      if (IsText(type) && defined) *out += "DrawWatermark\r\n";
      else *out += PaintWatermark(c, GetPaperSize(c), GetImageableArea(c));
    }
  }
  *out += "\r\ngrestore\r\n";
}

template <class Manager>
void CWMJobGenerator<Manager>::MakeBackgroundText(const WatermarkJobContext& c, std::string* out) {
  if (!Selected(c) || !IsOption(c, "WatermarkOptions", "Background")) return;
  if (IsOption(c, "WatermarkFirstPageOnly", "On") && c.pageIndex != 0) return;
  // Keeps the modulo below from dividing by zero.
  const uint16_t nup = c.nupCount ? c.nupCount : 1;
  // A mark over the whole sheet is drawn once, under the sheet's first page: at 4-up on pages 0, 4
  // and 8.
  if (IsOption(c, "wmRepeatOnWholePage", "On") && c.pageIndex % nup != 0) return;
  if (IsOutputPaperDifferent(c)) MakeOutputPaperWatermark(c, out);
  else MakeCellWatermark(c, out);
}

template <class Manager>
void CWMJobGenerator<Manager>::MakeForegroundText(const WatermarkJobContext& c, std::string* out) {
  if (!Selected(c) || IsOption(c, "WatermarkOptions", "Background")) return;
  // "First page" means the first sheet when the mark covers the whole sheet, so at 4-up pages 0 to
  // 3 pass. With one page per sheet or repeat "Off" only page 0 does.
  if (IsOption(c, "WatermarkFirstPageOnly", "On") && c.pageIndex != 0) {
    if (c.nupCount == 1) return;
    if (IsOption(c, "wmRepeatOnWholePage", "On") && c.pageIndex >= c.nupCount) return;
    if (IsOption(c, "wmRepeatOnWholePage", "Off")) return;
  }
  // The output paper is asked first, because it replaces both other layouts. Mixed sizes take the
  // cell text even with one page per sheet.
  if (IsOutputPaperDifferent(c)) MakeOutputPaperWatermark(c, out);
  else if (c.nupCount != 1 || IsOption(c, "EnableMixSizePrint", "True")) MakeCellWatermark(c, out);
  else MakeSinglePageWatermark(c, out);
}

// Stores the painter's text once as a procedure, which later pages call by name. Global allocation
// keeps it alive across the save and restore around pages, and the closing setglobal puts back the
// mode that currentglobal left on the stack. If the painter yields nothing, the procedure is still
// defined, so the calls remain valid.
template <class Manager>
void CWMJobGenerator<Manager>::MakeProcedureDefinition(const WatermarkJobContext& c, std::string* out) {
  int32_t type = -1;
  if (c.pageIndex != 0 || !Selected(c) || !LoadType(c, &type) || IsOption(c, "EnableMixSizePrint", "True") ||
      !IsText(type) || !IsOption(c, "wmRepeatOnWholePage", "Off"))
    return;
  *out += "\r\ncurrentglobal true setglobal globaldict /DrawWatermark {\r\ngsave\r\n";
  *out += PaintWatermark(c, GetPaperSize(c), GetImageableArea(c));
  *out += "grestore} put setglobal\r\n";
}

// The member templates are defined in this source file, so a further manager type needs its own
// instantiation here.
template class CWMJobGenerator<CDeviceModelMgr>;

}  // namespace Qvpf
