/*
 * Replays script commands or a page image through GDI on one printer context. StartDocument opens
 * the context and the spooler job and reads the device's resolution, by which coordinates are
 * scaled; pages follow, then EndDocument or AbortDocument, and the destructor aborts a job left
 * running. Pens, brushes and fonts stay selected from one command to the next, while a path is
 * built anew for each command that uses it. BeginCall clears the last error and the driver's debug
 * output ahead of GDI work, so that Failed can put the right reason into words for Why().
 */
#include "gdi_print_target.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "cli/system_errors.h"
#include "velwin/debug.h"
#include "velwin/last_error.h"
#include "velwin/utf.h"

namespace velprint {
namespace {

// What a driver leaves as the last error when a key it needs does not exist
// (the system's NTE_NO_KEY): the job header's device key.
constexpr DWORD kNoKeyError = 0x8009000D;

COLORREF Rgb(const Colour& c) { return RGB(c.red, c.green, c.blue); }

// A DIB's header and colour table for the bitmap, rows top-down.
std::vector<BYTE> DibHeader(int32_t width, int32_t height, int32_t bitsPerPixel, const std::vector<Colour>& palette) {
  // Above 8 bits a pixel the colours are in the pixels themselves, so the palette is left out.
  // Room for one table entry stays even then, because BITMAPINFO is declared with one.
  const size_t colours = bitsPerPixel <= 8 ? palette.size() : 0;
  std::vector<BYTE> header(sizeof(BITMAPINFOHEADER) + std::max<size_t>(colours, 1) * sizeof(RGBQUAD));
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = width;
  // A negative height is how a DIB says that its first row is the top one.
  h.biHeight = -height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bitsPerPixel);
  h.biCompression = BI_RGB;
  h.biClrUsed = static_cast<DWORD>(colours);
  std::memcpy(header.data(), &h, sizeof h);
  for (size_t i = 0; i < colours; ++i) {
    // A DIB's table runs blue, green, red, the reverse of COLORREF's byte order.
    const RGBQUAD q{palette[i].blue, palette[i].green, palette[i].red, 0};
    std::memcpy(header.data() + sizeof h + i * sizeof q, &q, sizeof q);
  }
  return header;
}

// Bytes in a DIB row, rounded up to whole 32-bit words: 10 pixels at 24 bits are 240 bits, (240 +
// 31) / 32 = 8 words, so 32 bytes for 30 of pixels.
size_t DibStride(int32_t width, int32_t bitsPerPixel) {
  return (static_cast<size_t>(width) * static_cast<size_t>(bitsPerPixel) + 31) / 32 * 4;
}

// Rows without padding to a DIB's rows, each padded to four bytes.
std::vector<BYTE> DibRows(const uint8_t* rows, size_t rowBytes, int32_t count, size_t stride) {
  // The vector starts zeroed, so the padding is zero. `stride` must be at least `rowBytes`, or a
  // row would run into the next one and the last past the end.
  std::vector<BYTE> bits(stride * static_cast<size_t>(count));
  for (int32_t y = 0; y < count; ++y) std::memcpy(bits.data() + stride * y, rows + rowBytes * y, rowBytes);
  return bits;
}

// The bitmap at 24 bits a pixel: GDI's device-independent bitmaps here
// (CreateDIBSection) hold 1, 24 or 32 bits a pixel, so the other depths are
// expanded through their palette (and 32 bits lose their fourth byte
// unless a blend needs it); what is drawn stays the same.
Bitmap To24Bits(const Bitmap& bitmap) {
  Bitmap out;
  out.name = bitmap.name;
  out.width = bitmap.width;
  out.height = bitmap.height;
  out.bitsPerPixel = 24;
  out.bits.reserve(static_cast<size_t>(bitmap.width) * 3 * static_cast<size_t>(bitmap.height));
  const size_t rowBytes = bitmap.RowBytes();
  for (int32_t y = 0; y < bitmap.height; ++y) {
    const uint8_t* row = bitmap.bits.data() + rowBytes * static_cast<size_t>(y);
    for (int32_t x = 0; x < bitmap.width; ++x) {
      // The first three bytes are already in the order a 24-bit row wants; the fourth is dropped.
      if (bitmap.bitsPerPixel == 32) {
        out.bits.insert(out.bits.end(), row + 4 * x, row + 4 * x + 3);
        continue;
      }
      const int bpp = bitmap.bitsPerPixel;
      const size_t bit = static_cast<size_t>(x) * static_cast<size_t>(bpp);
      // Pixels are packed from the high bits down. At 4 bits, pixel 3 starts at bit 12: byte 1,
      // shift 8 - 4 - 4 = 0, the low half. This holds for depths whose pixels each lie within one
      // byte.
      const unsigned index = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
      // An index past the palette's end takes the default colour instead of reading outside the
      // vector.
      const Colour c = index < bitmap.palette.size() ? bitmap.palette[index] : Colour{};
      out.bits.insert(out.bits.end(), {c.blue, c.green, c.red});
    }
  }
  return out;
}

// A DIB section holding the bitmap; null on failure. A 32-bit bitmap keeps
// its fourth byte only when asked (its alpha, for blending).
HBITMAP MakeSection(const Bitmap& original, bool keep32 = false) {
  const bool direct =
      original.bitsPerPixel == 1 || original.bitsPerPixel == 24 || (keep32 && original.bitsPerPixel == 32);
  // Bitmaps of a depth the section can hold are used in place; `expanded` stays empty for them and
  // `bitmap` refers to the caller's own.
  const Bitmap expanded = direct ? Bitmap{} : To24Bits(original);
  const Bitmap& bitmap = direct ? original : expanded;
  const std::vector<BYTE> header = DibHeader(bitmap.width, bitmap.height, bitmap.bitsPerPixel, bitmap.palette);
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(header.data()), DIB_RGB_COLORS,
                                     &bits, nullptr, 0);
  if (!section || !bits) return section;
  // GDI lays out a section's rows with the same four-byte padding, so the padded rows go over in
  // one copy. The caller owns the section and deletes it.
  const size_t stride = DibStride(bitmap.width, bitmap.bitsPerPixel);
  const std::vector<BYTE> rows = DibRows(bitmap.bits.data(), bitmap.RowBytes(), bitmap.height, stride);
  std::memcpy(bits, rows.data(), rows.size());
  return section;
}

// A ternary raster operation as GDI's calls take it.
DWORD RopCode(uint8_t rop) { return rop == 0xCC ? SRCCOPY : rop == 0xF0 ? PATCOPY : DWORD{rop} << 16; }

}  // namespace

// The order matters: the job is aborted while its context exists, and the context goes before the
// pen, brush and font, because GDI does not delete a pen or brush that is still selected into a
// context.
GdiPrintTarget::~GdiPrintTarget() {
  if (dc_) {
    if (running_) AbortDoc(dc_);
    DeleteDC(dc_);
  }
  ReleaseObjects();
}

void GdiPrintTarget::ReleaseObjects() {
  for (HGDIOBJ* object : {&pen_, &brush_, &font_}) {
    if (*object) DeleteObject(*object);
    *object = nullptr;
  }
}

// GDI functions do not set the last error on every failure. Without the reset, Failed could report
// the error or the driver message of an earlier call.
void GdiPrintTarget::BeginCall() {
  SetLastError(0);
  velwin::debug::ClearOutput();
}

// Always answers false, so callers can write `call || Failed(...)`. It must run before any other
// system call that could replace the last error, cleanup included.
bool GdiPrintTarget::Failed(const std::string& call) {
  const DWORD error = GetLastError();
  why_ = call + ": " + (error ? velcli::DescribeError(error) : std::string("it failed without a reason"));
  if (error == kNoKeyError)
    why_ += "; the job header needs the devices' public key: set the machine setting crypt.device.public_key "
            "(veladmin setting set crypt.device.public_key HEX)";
  // The driver's own words on why (a prompt it could not answer, a limit a
  // drawing passed) go to the debug output; the last thing it said names it.
  const std::vector<std::u16string> said = velwin::debug::Output();
  if (!said.empty()) {
    // Trailing line ends are cut so that the text fits inside the parentheses; a message of
    // nothing but line ends adds nothing.
    std::string last = velwin::ToUtf8(said.back());
    while (!last.empty() && (last.back() == '\n' || last.back() == '\r')) last.pop_back();
    if (!last.empty()) why_ += " (" + last + ")";
  }
  return false;
}

// For faults found by the code's own checks or told by a plain answer, where the last error has
// nothing to say.
bool GdiPrintTarget::Refuse(const std::string& why) {
  why_ = why;
  return false;
}

// With 600 in the script and 1200 on the device, 100 becomes 200. A script without a resolution is
// taken as device pixels. The product is 64-bit since 10,000,000 * 600 already passes 32 bits; the
// division cuts towards zero.
int GdiPrintTarget::Scale(int32_t v) const {
  if (resolution_ <= 0 || resolution_ == deviceDpi_) return v;
  return static_cast<int>(static_cast<int64_t>(v) * deviceDpi_ / resolution_);
}

bool GdiPrintTarget::StartDocument(const DocumentStart& start) {
  if (dc_) return Refuse("a document is running already");
  // Data too short for a DEVMODEW counts as none, and the context then opens with the printer's
  // defaults.
  const auto* devmode = start.devmode.size() >= sizeof(DEVMODEW) ? reinterpret_cast<const DEVMODEW*>(start.devmode.data())
                                                                  : nullptr;
  // The driver's private data follows the public part, dmSize bytes in, and is read by the lengths
  // in the header, so both lengths together must lie within the buffer.
  if (devmode && size_t{devmode->dmSize} + devmode->dmDriverExtra > start.devmode.size())
    return Refuse("the job's DEVMODE is shorter than its header says");
  BeginCall();
  dc_ = CreateDCW(nullptr, start.printerName.c_str(), nullptr, devmode);
  if (!dc_) return Failed("the printer's device context (CreateDCW)");
  if (devmode) devmode_.assign(start.devmode.begin(), start.devmode.end());
  resolution_ = start.resolution;
  // Scale and the font height depend on this value, so it is read before any drawing can start.
  deviceDpi_ = GetDeviceCaps(dc_, LOGPIXELSX);
  if (deviceDpi_ <= 0) return Refuse("the driver gives the device no resolution");
  DOCINFOW info{sizeof(DOCINFOW), start.documentName.c_str(), nullptr, nullptr, 0};
  BeginCall();
  const int job = StartDocW(dc_, &info);
  if (job <= 0) return Failed("StartDocW");
  // A positive answer from StartDocW is the spooler's job identifier. From here on the destructor
  // has a job to abort.
  job_ = static_cast<DWORD>(job);
  running_ = true;
  return true;
}

// The `::` is needed: inside the class the plain name means this method. The page number is not
// used, as GDI counts pages by itself.
bool GdiPrintTarget::StartPage(int32_t) {
  BeginCall();
  return ::StartPage(dc_) > 0 || Failed("StartPage");
}

// Applies the DEVMODE kept by StartDocument again. GDI accepts a reset only between pages, not
// between StartPage and EndPage.
bool GdiPrintTarget::ResetDevice() {
  if (!dc_) return Refuse("no document is running");
  if (devmode_.empty()) return Refuse("the job has no DEVMODE to reset the device context with");
  BeginCall();
  return ResetDCW(dc_, reinterpret_cast<const DEVMODEW*>(devmode_.data())) != nullptr || Failed("ResetDCW");
}

bool GdiPrintTarget::EndPage() {
  BeginCall();
  return ::EndPage(dc_) > 0 || Failed("EndPage");
}

// On failure `running_` stays true, so AbortDocument or the destructor can still abort the job.
bool GdiPrintTarget::EndDocument() {
  BeginCall();
  if (EndDoc(dc_) <= 0) return Failed("EndDoc");
  // The job is the spooler's now; nothing is left to abort.
  running_ = false;
  return true;
}

// Does nothing when no job is running, so it may be called twice. The context itself stays until
// the destructor.
void GdiPrintTarget::AbortDocument() {
  if (dc_ && running_) AbortDoc(dc_);
  running_ = false;
}

// Takes ownership of `object`, which the caller has just created after its own BeginCall. A null
// object is reported before BeginCall here, which would wipe the reason its creation failed.
bool GdiPrintTarget::Select(HGDIOBJ object, HGDIOBJ* owned, const char* call) {
  if (!object) return Failed(call);
  BeginCall();
  if (!SelectObject(dc_, object)) {
    // The reason is recorded before DeleteObject, which might change the last error.
    const bool failed = Failed(std::string("SelectObject of ") + call);
    DeleteObject(object);
    return failed;
  }
  // The old object is deleted only now that the new one has taken its place in the context; on
  // failure it stays selected and owned.
  if (*owned) DeleteObject(*owned);
  *owned = object;
  return true;
}

// A width that scales down to 0 still draws: GDI makes such a pen one pixel wide.
bool GdiPrintTarget::Play(const SetPen& command) {
  BeginCall();
  return Select(CreatePen(static_cast<int>(command.style), Scale(command.width), Rgb(command.colour)), &pen_,
                "CreatePen");
}

bool GdiPrintTarget::Play(const SetBrush& command) {
  BeginCall();
  switch (command.kind) {
    case SetBrush::kSolid: return Select(CreateSolidBrush(Rgb(command.colour)), &brush_, "CreateSolidBrush");
    case SetBrush::kHatch:
      return Select(CreateHatchBrush(static_cast<int>(command.hatch), Rgb(command.colour)), &brush_,
                    "CreateHatchBrush");
    case SetBrush::kPattern: {
      if (!command.pattern) return Refuse("the pattern brush has no bitmap");
      HBITMAP section = MakeSection(*command.pattern);
      if (!section) return Failed("CreateDIBSection of the pattern");
      HBRUSH brush = CreatePatternBrush(section);
      // The brush keeps its own copy of the pattern, so the section is no longer needed.
      DeleteObject(section);
      return Select(brush, &brush_, "CreatePatternBrush");
    }
    case SetBrush::kNull: break;
  }
  // The brush selected before stays in force.
  return Refuse("GDI on a printer's context has no hollow brush to select yet");
}

bool GdiPrintTarget::Play(const SetFillMode& command) {
  BeginCall();
  // SetPolyFillMode answers the previous mode, and 0 only on failure.
  return SetPolyFillMode(dc_, command.mode == FillMode::kWinding ? WINDING : ALTERNATE) != 0 ||
         Failed("SetPolyFillMode");
}

// Tenths of a point become pixels through 720, that is 72 points an inch times ten: 120 tenths at
// 600 dpi give 120 * 600 / 720 = 100 pixels.
bool GdiPrintTarget::Play(const SetFont& command) {
  LOGFONTW font{};
  // Points to device pixels: a negative height asks for the em size.
  font.lfHeight = -static_cast<LONG>(static_cast<int64_t>(command.tenthsOfPoint) * deviceDpi_ / 720);
  // In GDI's compatible graphics mode the escapement and the orientation must be equal, so both
  // take the one angle.
  font.lfEscapement = command.tenthsOfDegree;
  font.lfOrientation = command.tenthsOfDegree;
  font.lfWeight = command.bold ? FW_BOLD : FW_NORMAL;
  font.lfItalic = command.italic ? 1 : 0;
  const std::u16string face = velwin::ToUtf16(command.face);
  // The field holds LF_FACESIZE units with the terminator, so a name of exactly that length is
  // refused too. The terminator comes from the zeroed LOGFONTW.
  if (face.size() >= LF_FACESIZE) return Refuse("the face name is longer than a font's face name field");
  std::copy(face.begin(), face.end(), font.lfFaceName);
  BeginCall();
  return Select(CreateFontIndirectW(&font), &font_, "CreateFontIndirectW");
}

bool GdiPrintTarget::Play(const SetTextColour& command) {
  BeginCall();
  return SetTextColor(dc_, Rgb(command.colour)) != CLR_INVALID || Failed("SetTextColor");
}

// Can only narrow the clip; ClipReset is the way back to a wider one. An empty intersection is no
// failure, as GDI answers NULLREGION for it and not RGN_ERROR.
bool GdiPrintTarget::Play(const ClipRect& command) {
  BeginCall();
  const Rect& r = command.rect;
  return IntersectClipRect(dc_, Scale(r.left), Scale(r.top), Scale(r.right), Scale(r.bottom)) != RGN_ERROR ||
         Failed("IntersectClipRect");
}

bool GdiPrintTarget::Play(const ClipPath& command) {
  // BuildPath has recorded its own reason by now, so it must not be overwritten here.
  if (!BuildPath(command.path)) return false;
  BeginCall();
  // RGN_AND cuts the current clip down to the path, as ClipRect does with a rectangle. The call
  // uses up the context's path.
  return SelectClipPath(dc_, RGN_AND) || Failed("SelectClipPath");
}

bool GdiPrintTarget::Play(const ClipReset&) {
  BeginCall();
  return SelectClipRgn(dc_, nullptr) != RGN_ERROR || Failed("SelectClipRgn");
}

// Leaves a finished path in the context for the caller to draw or clip with. A move or line
// element must hold one point and a curve three.
bool GdiPrintTarget::BuildPath(const Path& path) {
  BeginCall();
  if (!BeginPath(dc_)) return Failed("BeginPath");
  for (const PathElement& e : path) {
    bool ok = true;
    switch (e.kind) {
      case PathElement::kMoveTo: ok = MoveToEx(dc_, Scale(e.points[0].x), Scale(e.points[0].y), nullptr); break;
      case PathElement::kLineTo: ok = LineTo(dc_, Scale(e.points[0].x), Scale(e.points[0].y)); break;
      case PathElement::kBezierTo: {
        // The curve starts at the current position, so three points are enough: two control points
        // and the end.
        const POINT points[3] = {Device(e.points[0]), Device(e.points[1]), Device(e.points[2])};
        ok = PolyBezierTo(dc_, points, 3);
        break;
      }
      case PathElement::kClose: ok = CloseFigure(dc_); break;
    }
    if (!ok) {
      // Recorded before EndPath, which could replace the last error of the figure that failed.
      Failed("the path's figures (BeginPath to EndPath)");
      EndPath(dc_);  // the next BeginPath drops the unfinished path
      return false;
    }
  }
  if (!EndPath(dc_)) return Failed("EndPath");
  return true;
}

// `draw` uses up the path, so the path is rebuilt for each command. The mix is set first and stays
// in the context afterwards; SetROP2 answers 0 for a mode it does not accept.
bool GdiPrintTarget::DrawPath(const Path& path, uint8_t mix, BOOL(WINAPI* draw)(HDC), const char* call) {
  BeginCall();
  if (!SetROP2(dc_, mix)) return Failed("SetROP2");
  if (!BuildPath(path)) return false;
  // Clears whatever building the path left behind, so that a failure here is put down to `draw`
  // alone.
  BeginCall();
  return draw(dc_) || Failed(call);
}

// `::` picks the GDI function, since the plain name is the command's type here.
bool GdiPrintTarget::Play(const FillPath& command) { return DrawPath(command.path, command.mix, ::FillPath, "FillPath"); }

bool GdiPrintTarget::Play(const StrokePath& command) {
  return DrawPath(command.path, command.mix, ::StrokePath, "StrokePath");
}

bool GdiPrintTarget::Play(const StrokeAndFillPath& command) {
  return DrawPath(command.path, command.mix, ::StrokeAndFillPath, "StrokeAndFillPath");
}

bool GdiPrintTarget::Play(const FillRect& command) {
  const Rect& r = command.rect;
  const int left = Scale(r.left), top = Scale(r.top);
  BeginCall();
  // The size is the difference of two scaled edges, so neighbours meet. From 600 to 400 dpi, edges
  // 1 and 3 become 0 and 2, and the next rectangle starts at 2; scaling the width 2 by itself
  // would give 1 and leave a gap.
  return PatBlt(dc_, left, top, Scale(r.right) - left, Scale(r.bottom) - top, RopCode(command.rop)) ||
         Failed("PatBlt");
}

bool GdiPrintTarget::Play(const TextRun& command) {
  BeginCall();
  // The length is counted in UTF-16 units, so a character outside the basic plane counts as two.
  return TextOutW(dc_, Scale(command.origin.x), Scale(command.origin.y), command.text.c_str(),
                  static_cast<int>(command.text.size())) ||
         Failed("TextOutW");
}

// StretchDIBits reads the pixels straight from memory at their own depth, so no section or memory
// context is needed here.
bool GdiPrintTarget::Play(const DrawBitmap& command) {
  const Bitmap& b = *command.bitmap;
  const std::vector<BYTE> header = DibHeader(b.width, b.height, b.bitsPerPixel, b.palette);
  const std::vector<BYTE> bits = DibRows(b.bits.data(), b.RowBytes(), b.height, DibStride(b.width, b.bitsPerPixel));
  const Rect& r = command.target;
  const int left = Scale(r.left), top = Scale(r.top);
  BeginCall();
  return StretchDIBits(dc_, left, top, Scale(r.right) - left, Scale(r.bottom) - top, 0, 0, b.width, b.height,
                       bits.data(), reinterpret_cast<const BITMAPINFO*>(header.data()), DIB_RGB_COLORS,
                       RopCode(command.rop)) != 0 ||
         Failed("StretchDIBits");
}

// `draw` gets a context with the bitmap selected and must record its own failure. Context and
// section are released on every return path after the context exists, and the reason is recorded
// before that.
bool GdiPrintTarget::WithSource(const Bitmap& bitmap, bool keep32, const std::function<bool(HDC)>& draw) {
  BeginCall();
  HDC memory = CreateCompatibleDC(nullptr);
  if (!memory) return Failed("CreateCompatibleDC");
  HBITMAP section = MakeSection(bitmap, keep32);
  bool ok = section != nullptr;
  if (!ok) Failed("CreateDIBSection");
  if (ok && !SelectObject(memory, section)) ok = Failed("SelectObject of the bitmap");
  if (ok) ok = draw(memory);
  // The context goes first, because the bitmap is still selected into it.
  DeleteDC(memory);
  if (section) DeleteObject(section);
  return ok;
}

bool GdiPrintTarget::Play(const PlgBitmap& command) {
  const Bitmap& b = *command.bitmap;
  return WithSource(b, false, [&](HDC memory) {
    // PlgBlt takes the upper left, upper right and lower left corners and works out the fourth
    // itself.
    const POINT corners[3] = {Device(command.corners[0]), Device(command.corners[1]), Device(command.corners[2])};
    BeginCall();
    return PlgBlt(dc_, corners, memory, 0, 0, b.width, b.height, nullptr, 0, 0) || Failed("PlgBlt");
  });
}

bool GdiPrintTarget::Play(const TransparentBitmap& command) {
  const Bitmap& b = *command.bitmap;
  const Rect& r = command.target;
  return WithSource(b, false, [&](HDC memory) {
    const int left = Scale(r.left), top = Scale(r.top);
    BeginCall();
    // Source pixels of the transparent colour leave the page as it is.
    return TransparentBlt(dc_, left, top, Scale(r.right) - left, Scale(r.bottom) - top, memory, 0, 0, b.width,
                          b.height, Rgb(command.transparent)) ||
           Failed("TransparentBlt");
  });
}

bool GdiPrintTarget::Play(const MaskedBitmap& command) {
  const Bitmap& b = *command.bitmap;
  const Bitmap& m = *command.mask;
  // CreateBitmap's rows are whole 16-bit words.
  const size_t stride = (static_cast<size_t>(m.width) + 15) / 16 * 2;
  // A mask 20 pixels wide gets (20 + 15) / 16 * 2 = 4 bytes a row, though its pixels fill only 3;
  // the zeroed vector supplies the rest.
  std::vector<BYTE> rows(stride * static_cast<size_t>(m.height), 0);
  for (int32_t y = 0; y < m.height; ++y)
    std::copy_n(m.bits.begin() + static_cast<std::ptrdiff_t>(m.RowBytes() * static_cast<size_t>(y)), m.RowBytes(),
                rows.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<size_t>(y)));
  constexpr DWORD kKeepDestination = 0x00AA0029;
  return WithSource(b, false, [&](HDC memory) {
    BeginCall();
    HBITMAP mask = CreateBitmap(m.width, m.height, 1, 1, rows.data());
    if (!mask) return Failed("CreateBitmap of the mask");
    BeginCall();
    // MaskBlt does not stretch: only the target's upper left corner counts, and the bitmap lands
    // pixel for pixel. The mask must cover the whole bitmap, or the call fails.
    const bool drawn = MaskBlt(dc_, Scale(command.target.left), Scale(command.target.top), b.width, b.height, memory,
                               0, 0, mask, 0, 0, MAKEROP4(kKeepDestination, SRCCOPY)) ||
                       Failed("MaskBlt");
    DeleteObject(mask);
    return drawn;
  });
}

bool GdiPrintTarget::Play(const BlendBitmap& command) {
  const Bitmap& b = *command.bitmap;
  const Rect& r = command.target;
  return WithSource(b, command.perPixel, [&](HDC memory) {
    const int left = Scale(r.left), top = Scale(r.top);
    // With AC_SRC_ALPHA, AlphaBlend needs a 32-bit source whose colours are already multiplied by
    // their alpha, which is why `perPixel` is also passed as `keep32`. The constant alpha applies
    // on top of it.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, command.alpha, static_cast<BYTE>(command.perPixel ? AC_SRC_ALPHA : 0)};
    BeginCall();
    return AlphaBlend(dc_, left, top, Scale(r.right) - left, Scale(r.bottom) - top, memory, 0, 0, b.width, b.height,
                      blend) ||
           Failed("AlphaBlend");
  });
}

bool GdiPrintTarget::Play(const Escape& command) {
  std::vector<uint8_t> in;
  if (command.kind == Escape::kPassThrough) {
    // An application's pass-through data starts with its 16-bit count.
    if (command.data.size() > 0xFFFF) return Refuse("the pass-through data is longer than 65535 bytes");
    // As an application does, the driver is asked first whether it passes
    // data through at all; one that does not (QUERYESCSUPPORT answers 0)
    // prints the document without it, which is said here.
    const DWORD asked = kEscapePassThrough;
    BeginCall();
    const int supported = ExtEscape(dc_, QUERYESCSUPPORT, sizeof asked, reinterpret_cast<LPCSTR>(&asked), 0, nullptr);
    if (supported < 0) return Failed("ExtEscape QUERYESCSUPPORT");
    if (supported == 0) {
      std::printf("escape passthrough: the driver passes no data through; %zu bytes not sent\n", command.data.size());
      return true;
    }
    // The count goes low byte first: 300 bytes are 0x012C, sent as 2C 01. The check against 0xFFFF
    // above keeps the cast from cutting it short.
    const auto count = static_cast<uint16_t>(command.data.size());
    in = {static_cast<uint8_t>(count & 0xFF), static_cast<uint8_t>(count >> 8)};
  }
  in.insert(in.end(), command.data.begin(), command.data.end());
  // The copy count escape gets four bytes to write its answer into, whatever `outSize` says; the
  // others get just what the command asks for.
  std::vector<uint8_t> answer(command.kind == Escape::kSetCopyCount ? 4 : command.outSize);
  BeginCall();
  // A positive result is success, 0 means that the driver does not know the escape, and a negative
  // one is an error.
  const int result = ExtEscape(dc_, static_cast<int>(command.code), static_cast<int>(in.size()),
                               reinterpret_cast<LPCSTR>(in.data()), static_cast<int>(answer.size()),
                               answer.empty() ? nullptr : reinterpret_cast<LPSTR>(answer.data()));
  if (result > 0 && command.outSize != 0) {
    // The driver's answer, for the person or test that asked for it.
    std::string hex;
    char digits[3];
    for (uint8_t b : answer) {
      std::snprintf(digits, sizeof digits, "%02x", b);
      hex += digits;
    }
    std::printf("escape 0x%X answer %d %s\n", command.code, result, hex.c_str());
  }
  if (result > 0) return true;
  // Covers both 0 and negative results: the document goes on and only a line of output tells of
  // it.
  if (command.mayFail) {
    std::printf("escape 0x%X answer %d: going on without it\n", command.code, result);
    return true;
  }
  char code[16];
  std::snprintf(code, sizeof code, "0x%X", command.code);
  // An unknown escape is an answer and not an error, so no last error is looked up for it.
  if (result == 0) return Refuse(std::string("ExtEscape: the driver does not take escape ") + code);
  return Failed(std::string("ExtEscape ") + code);
}

// Fills `area` before checking it, so its values count only when the answer is true.
bool GdiPrintTarget::PrintableArea(DeviceArea* area) {
  if (!dc_) return Refuse("no document is running");
  area->width = GetDeviceCaps(dc_, HORZRES);
  area->height = GetDeviceCaps(dc_, VERTRES);
  area->xDpi = GetDeviceCaps(dc_, LOGPIXELSX);
  area->yDpi = GetDeviceCaps(dc_, LOGPIXELSY);
  if (area->width <= 0 || area->height <= 0) return Refuse("the driver gives the page no printable area");
  if (area->xDpi <= 0 || area->yDpi <= 0) return Refuse("the driver gives the device no resolution");
  return true;
}

bool GdiPrintTarget::StartImagePage(const ImagePage& page) {
  if (page.width <= 0 || page.height <= 0) return Refuse("the page image is empty");
  DeviceArea area;
  if (!PrintableArea(&area)) return false;
  const int64_t width = area.width, height = area.height;
  // The largest size of the image's proportions that fits, centred.
  int64_t w = width, h = height;
  // Compares the proportions by cross-multiplying in 64 bits. On an area of 4800 by 6600, a 1000
  // by 1000 image is bound by the width: h = 4800 * 1000 / 1000 = 4800, placed from 900 to 5700.
  // The minimum of 1 keeps a very thin image from vanishing.
  if (width * page.height <= height * page.width) h = std::max<int64_t>(1, width * page.height / page.width);
  else w = std::max<int64_t>(1, height * page.width / page.height);
  image_ = page;
  imageArea_.left = static_cast<LONG>((width - w) / 2);
  imageArea_.top = static_cast<LONG>((height - h) / 2);
  imageArea_.right = static_cast<LONG>(imageArea_.left + w);
  imageArea_.bottom = static_cast<LONG>(imageArea_.top + h);
  return true;
}

// Needs StartImagePage first, which sets both the image's size and its place on the page.
bool GdiPrintTarget::PlayBand(const ImageBand& band) {
  if (image_.width <= 0) return Refuse("a band before the image's start");
  const int64_t h = imageArea_.bottom - imageArea_.top;
  const auto top = static_cast<int>(imageArea_.top + band.top * h / image_.height);
  const auto bottom = static_cast<int>(imageArea_.top + (int64_t{band.top} + band.lines) * h / image_.height);
  // A band that shrinks to less than a device line leaves its place to the next.
  if (bottom <= top) return true;
  // Checked before DibRows, which copies that many bytes without looking at the vector's size.
  if (band.lines <= 0 || band.pixels.size() < static_cast<size_t>(image_.width) * 3 * static_cast<size_t>(band.lines))
    return Refuse("the band holds fewer pixels than its lines");
  const std::vector<BYTE> header = DibHeader(image_.width, band.lines, 24, {});
  const std::vector<BYTE> bits =
      DibRows(band.pixels.data(), static_cast<size_t>(image_.width) * 3, band.lines, DibStride(image_.width, 24));
  BeginCall();
  return StretchDIBits(dc_, imageArea_.left, top, imageArea_.right - imageArea_.left, bottom - top, 0, 0,
                       image_.width, band.lines, bits.data(), reinterpret_cast<const BITMAPINFO*>(header.data()),
                       DIB_RGB_COLORS, SRCCOPY) != 0 ||
         Failed("StretchDIBits");
}

}  // namespace velprint
