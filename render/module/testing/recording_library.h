#pragma once
// A graphics library that only writes down each call with its arguments
// (data blocks as their bytes), so that two ways of reaching the library
// can be compared call by call.
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "module/graphics/graphics_session.h"

namespace recording_library {

inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

inline std::string Hex(const void* data, size_t length) {
  if (data == nullptr) return "null";
  if (length > 64) {
    // Long blocks by their length and an FNV-1a hash.
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < length; ++i) hash = (hash ^ static_cast<const uint8_t*>(data)[i]) * 1099511628211ull;
    return std::to_string(length) + "#" + std::to_string(hash);
  }
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < length; ++i) {
    const uint8_t b = static_cast<const uint8_t*>(data)[i];
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

inline void Put(std::ostringstream& out, float v) { out << ' ' << v; }
inline void Put(std::ostringstream& out, int v) { out << ' ' << v; }
inline void Put(std::ostringstream& out, const std::string& v) { out << ' ' << v; }

template <typename... Args>
int Note(const char* name, Args... args) {
  std::ostringstream out;
  out.precision(9);
  out << name;
  (Put(out, args), ...);
  Log().push_back(out.str());
  return 0;
}

using F = float;

inline RQFunctionTable Table() {
  RQFunctionTable t;
  t.SetAxis = [](RQ_Handle*, F a, F b, F c, F d, F e, F f) { return Note("SetAxis", a, b, c, d, e, f); };
  t.InitClip = [](RQ_Handle*) { return Note("InitClip"); };
  t.SetRectangleClip = [](RQ_Handle*, int16_t m, const int* p, const int* q) {
    return Note("SetRectangleClip", int{m}, p[0], p[1], q[0], q[1]);
  };
  t.ClipPath = [](RQ_Handle*, int16_t m) { return Note("ClipPath", int{m}); };
  t.SetLineWidth = [](RQ_Handle*, F w) { return Note("SetLineWidth", w); };
  t.SetLineCap = [](RQ_Handle*, int16_t v) { return Note("SetLineCap", int{v}); };
  t.SetLineJoin = [](RQ_Handle*, int16_t v) { return Note("SetLineJoin", int{v}); };
  t.SetMiterLimit = [](RQ_Handle*, F v) { return Note("SetMiterLimit", v); };
  t.SetLineType = [](RQ_Handle*, int16_t style, F offset, int n, const float* v) {
    return Note("SetLineType", int{style}, offset, n, Hex(v, v ? sizeof(float) * static_cast<size_t>(n) : 0));
  };
  t.AdjustStroke = [](RQ_Handle*, int v) { return Note("AdjustStroke", v); };
  t.SetFillMode = [](RQ_Handle*, int16_t v) { return Note("SetFillMode", int{v}); };
  t.SetDrawMode = [](RQ_Handle*, int16_t v) { return Note("SetDrawMode", int{v}); };
  t.SetRopMode = [](RQ_Handle*, int k, int v) { return Note("SetRopMode", k, v); };
  t.SetSolidColor = [](RQ_Handle*, int16_t target, int16_t space, const uint8_t* c) {
    return Note("SetSolidColor", int{target}, int{space}, Hex(c, space == 3 ? 1 : 3));
  };
  t.SetHatchPattern = [](RQ_Handle*, const int* s, int16_t target, int16_t fs, int16_t bs, int pol, const uint8_t* fg,
                         const uint8_t* bg, int16_t tr, uint8_t hatch) {
    return Note("SetHatchPattern", s[0], s[1], int{target}, int{fs}, int{bs}, pol, Hex(fg, fs == 3 ? 1 : 3),
                Hex(bg, bs == 3 ? 1 : 3), int{tr}, int{hatch});
  };
  t.SetMaskPattern = [](RQ_Handle*, const int* s, int16_t target, int16_t fs, int16_t bs, int pol, const uint8_t* fg,
                        const uint8_t* bg, int16_t tr, uint16_t w, uint16_t h, const uint8_t* rows) {
    return Note("SetMaskPattern", s[0], s[1], int{target}, int{fs}, int{bs}, pol, Hex(fg, fs == 3 ? 1 : 3),
                Hex(bg, bs == 3 ? 1 : 3), int{tr}, int{w}, int{h}, Hex(rows, (w + 7u) / 8 * h));
  };
  t.SetRasterPattern = [](RQ_Handle*, const int* s, int16_t target, int16_t space, int16_t depth, int16_t w,
                          int16_t h, int16_t order, int size, const uint8_t* bytes) {
    return Note("SetRasterPattern", s[0], s[1], int{target}, int{space}, int{depth}, int{w}, int{h}, int{order}, size,
                Hex(bytes, static_cast<size_t>(size)));
  };
  t.SetGraphicsMode = [](RQ_Handle*, int16_t fill, int16_t line) { return Note("SetGraphicsMode", int{fill}, int{line}); };
  t.InitPath = [](RQ_Handle*) { return Note("InitPath"); };
  t.ClosePath = [](RQ_Handle*) { return Note("ClosePath"); };
  t.DrawPath = [](RQ_Handle*) { return Note("DrawPath"); };
  t.AddLinePath = [](RQ_Handle*, uint16_t n, const void* p) {
    return Note("AddLinePath", int{n}, Hex(p, 8u * n));
  };
  t.AddRectanglePath = [](RQ_Handle*, F x, F y) { return Note("AddRectanglePath", x, y); };
  t.DrawLine = [](RQ_Handle*, uint16_t n, const int16_t* p) { return Note("DrawLine", int{n}, Hex(p, 4u * (n + 1u))); };
  t.DrawRectangle = [](RQ_Handle*, F a, F b, F c, F d, int16_t fill) {
    return Note("DrawRectangle", a, b, c, d, int{fill});
  };
  t.DrawImageMask = [](RQ_Handle*, F x, F y, F a, F b, F c, F d, F e, F f, int16_t w, int16_t h, int pol, int n,
                       const uint8_t* rows) {
    return Note("DrawImageMask", x, y, a, b, c, d, e, f, int{w}, int{h}, pol, n, Hex(rows, static_cast<size_t>(n)));
  };
  t.DrawImage = [](RQ_Handle*, F x, F y, F a, F b, F c, F d, F e, F f, int16_t w, int16_t h, int mask, int pol,
                   int maskLength, int image, int16_t space, int16_t bits, uint16_t entries, uint16_t paletteLength,
                   const uint8_t* palette, int16_t order, int16_t depth, int16_t compression, uint32_t length,
                   const uint8_t* maskData, const uint8_t* data, const char* file) {
    Note("DrawImage", x, y, a, b, c, d, e, f, int{w}, int{h}, mask, pol, maskLength, image, int{space}, int{bits});
    return Note("  image", int{entries}, int{paletteLength}, Hex(palette, paletteLength), int{order}, int{depth},
                int{compression}, static_cast<int>(length), Hex(maskData, static_cast<size_t>(maskLength)),
                Hex(data, length), std::string(file ? file : "nofile"));
  };
  t.StartJob = [](RQ_Handle*, uint16_t mode) { return Note("StartJob", int{mode}); };
  t.EndJob = [](RQ_Handle*) { return Note("EndJob"); };
  t.StartPage = [](RQ_Handle*, RQ_PageInfo* info, const RQ_OutputParam* out, const RQ_PageSetup* setup) {
    return Note("StartPage", Hex(info, sizeof *info), Hex(out, sizeof *out), Hex(setup, sizeof *setup));
  };
  t.EndPage = [](RQ_Handle*, int v) { return Note("EndPage", v); };
  t.ShowPage = [](RQ_Handle*) { return Note("ShowPage"); };
  t.SetPatternResolution = [](RQ_Handle*, int v) { return Note("SetPatternResolution", v); };
  t.SetColorParameter = [](RQ_Handle*, const RQ_ColorParam* c) { return Note("SetColorParameter", Hex(c, sizeof *c)); };
  t.MovePoint = [](RQ_Handle*, F x, F y) { return Note("MovePoint", x, y); };
  t.Finalize = [](RQ_Handle*) { return 0; };
  t.AddEllipseArcPath = [](RQ_Handle*, F a, F b, F c, F d, F e, F f) { return Note("AddEllipseArcPath", a, b, c, d, e, f); };
  t.AddEllipseChordPath = [](RQ_Handle*, F a, F b, F c, F d, F e, F f) {
    return Note("AddEllipseChordPath", a, b, c, d, e, f);
  };
  t.AddEllipsePiePath = [](RQ_Handle*, F a, F b, F c, F d, F e, F f) { return Note("AddEllipsePiePath", a, b, c, d, e, f); };
  t.AddBezierPath = [](RQ_Handle*, uint16_t n, const void* p) { return Note("AddBezierPath", int{n}, Hex(p, 24u * n)); };
  t.AddRoundRectanglePath = [](RQ_Handle*, F a, F b, F c, F d, F e, F f) {
    return Note("AddRoundRectanglePath", a, b, c, d, e, f);
  };
  t.DrawCircleArc = [](RQ_Handle*, F a, F b, F c, F d, F e) { return Note("DrawCircleArc", a, b, c, d, e); };
  t.DrawEllipseArc = [](RQ_Handle*, F a, F b, F c, F d, F e, F f) { return Note("DrawEllipseArc", a, b, c, d, e, f); };
  t.DrawEllipseChord = [](RQ_Handle*, F a, F b, F c, F d, F e, F f) { return Note("DrawEllipseChord", a, b, c, d, e, f); };
  t.DrawCirclePie = [](RQ_Handle*, F a, F b, F c, F d, F e) { return Note("DrawCirclePie", a, b, c, d, e); };
  t.DrawEllipsePie = [](RQ_Handle*, F a, F b, F c, F d, F e, F f) { return Note("DrawEllipsePie", a, b, c, d, e, f); };
  t.DrawBezier = [](RQ_Handle*, uint16_t n, F x, F y, const void* p) {
    return Note("DrawBezier", int{n}, x, y, Hex(p, 24u * n));
  };
  t.DrawRoundRectangle = [](RQ_Handle*, F a, F b, F c, F d, F e, F f) { return Note("DrawRoundRectangle", a, b, c, d, e, f); };
  t.DrawDataFont = [](RQ_Handle*, F x, F y, int code, const void* glyph) {
    uint32_t length = 0;
    std::memcpy(&length, static_cast<const uint8_t*>(glyph) + 4, 4);
    return Note("DrawDataFont", x, y, code, Hex(glyph, length));
  };
  t.SetLogFont = [](RQ_Handle*, int height, int width, int, int, int weight, uint8_t, uint8_t, uint8_t, uint8_t charSet,
                    uint8_t, uint8_t, uint8_t, uint8_t, uint8_t faceSize, const char* face, uint8_t, uint8_t,
                    uint8_t*) {
    return Note("SetLogFont", height, width, weight, int{charSet}, std::string(face, faceSize));
  };
  // The text last, so a test can take it from the end of the line.
  t.DrawCodeFont = [](RQ_Handle*, F x, F y, uint8_t pitchMode, uint16_t count, const float* pitches, uint16_t size,
                      const void* codes, uint8_t codeType, uint16_t alignment, int16_t, int16_t, const uint8_t*,
                      uint16_t, F, F, F, F) {
    return Note("DrawCodeFont", x, y, int{pitchMode}, int{count}, Hex(pitches, 4u * count), int{codeType},
                int{alignment}, std::string(static_cast<const char*>(codes), size));
  };
  t.SendJobHeader = [](RQ_Handle*, const RQ_DataBlob*) { return Note("SendJobHeader"); };
  t.SendJobTrailer = [](RQ_Handle*, const RQ_DataBlob*) { return Note("SendJobTrailer"); };
  t.SetRasterSmoothingMode = [](RQ_Handle*, int16_t mode, uint8_t v) {
    return Note("SetRasterSmoothingMode", int{mode}, int{v});
  };
  return t;
}

// A graphics session on this library, with the blocks a page start needs.
inline GraphicsSessionBlock* NewSession() {
  auto* session = new GraphicsSessionBlock();
  session->output = std::make_unique<RQ_OutputParam>();
  std::memset(session->output.get(), 0, sizeof(RQ_OutputParam));
  session->output->size = sizeof(RQ_OutputParam);
  session->colour = std::make_unique<RQ_ColorParam>();
  std::memset(session->colour.get(), 0, sizeof(RQ_ColorParam));
  session->functions = std::make_unique<RQFunctionTable>(Table());
  static int handle;
  session->handle = reinterpret_cast<RQ_Handle*>(&handle);
  return session;
}

}  // namespace recording_library
