#pragma once
// The meaning of a PCL XL session's operators: nesting of pages, graphics
// states, images, raster patterns, fonts, characters and streams, image
// bookkeeping, and the drawing of each page with cairo.
#include <cairo.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pclxl/testing/reader/pxl_reader.h"

namespace pxl_testing {

// A raster of an image or pattern: cairo ARGB32 (premultiplied).
struct Raster {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;
};

struct Glyph {
  bool bitmap = false;
  int glyph_id = -1;  // of a TrueType character
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<uint8_t> bits;  // rows of (width + 7) / 8 bytes, first pixel in the high bit
};

// A TrueType glyph as downloaded: its outline data and, from class 1 and
// 2 characters, its horizontal metrics.
struct TrueTypeGlyph {
  std::vector<uint8_t> data;
  bool has_metrics = false;
  int left_side_bearing = 0, advance_width = 0;
};

struct Font {
  bool complete = false;
  int technology = 0;      // 254 bitmap, 1 TrueType
  double resolution = 300; // of a bitmap font's glyphs
  std::vector<uint8_t> header;
  std::map<uint32_t, Glyph> glyphs;                 // by character code
  std::map<uint16_t, TrueTypeGlyph> outlines;       // by glyph identifier, components included
  std::shared_ptr<struct RebuiltFace> face;         // made for drawing on first use
  bool header_metrics = false;                      // the header's tables hold "hhea" and "hmtx"
};

// The raster itself, or, when a side exceeds what cairo draws from without
// fault (32,767 pixels; beyond it cairo 1.16 loses patterns), a copy sampled
// down to that side by nearest neighbour.
Raster CairoSized(const Raster& raster);

class Session {
 public:
  Session(const Options& options, bool little_endian, Result* result);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Carries out one operation; false with the result's error set.
  bool Run(const Operation& op);
  // At the end of the stream: everything opened was closed.
  bool Finish(size_t at);
  bool Ended() const { return ended_; }
  // Strict rules for the operations of executed streams (the reader's own
  // check of the operations it reads directly).
  void SetCheck(std::function<std::string(const Operation&)> check) { check_ = std::move(check); }
  // For a stream without a session (a form file): its drawing is read as
  // if a page were open, without being drawn.
  void AssumeOpenPage() { in_session_ = source_open_ = in_page_ = ended_form_ = true; }
  // Pages go to the receiver as they end instead of into the result.
  void SetPageReceiver(const PageReceiver* receiver) { receiver_ = receiver; }

 private:
  struct Source {
    int kind = 1;  // 0 null, 1 colour, 2 raster pattern
    double r = 0, g = 0, b = 0;
    std::shared_ptr<const Raster> pattern;
    double origin_x = 0, origin_y = 0, width = 0, height = 0;  // pattern placement in user units
  };
  struct State {
    Source brush, pen;
    int colour_space = 1;  // 1 gray, 2 RGB, 6 sRGB
    std::vector<uint8_t> palette;
    double pen_width = 1;
    int rop = 252, source_tx = 0, paint_tx = 0, fill_mode = 0, clip_mode = 0;
    std::string font;
    double char_size = 0, char_scale_x = 1, char_scale_y = 1, char_angle = 0, char_shear_x = 0, char_shear_y = 0;
  };
  struct ImageInProgress {
    bool pattern = false;
    int mapping = 0, depth = 2, width = 0, height = 0;
    double dest_w = 0, dest_h = 0;
    int pattern_id = 0;
    uint32_t next_line = 0;
    size_t row_bytes = 0;
    std::vector<uint8_t> rows;  // unpadded rows decoded so far
    std::vector<uint8_t> seed;  // the delta-row seed
    std::vector<uint8_t> palette;
    int colour_space = 1;
  };

  bool Fail(const std::string& why, size_t at);
  bool Expect(bool condition, const std::string& why, const Operation& op);
  bool Draws() const { return options_.draw && cr_ != nullptr; }

  bool Framing(const Operation& op);
  bool ExecStream(const Operation& op, std::vector<uint8_t> bytes);
  bool BeginPage(const Operation& op);
  bool EndPage(const Operation& op);
  bool ImageOperation(const Operation& op);
  bool ReadImageBlock(const Operation& op);
  bool FontOperation(const Operation& op);
  bool StateOperation(const Operation& op);
  bool PathOperation(const Operation& op);
  bool TextOperation(const Operation& op);
  // Text in a font that was not downloaded: drawn in a similar installed face.
  bool ResidentTextOperation(const Operation& op, const Value& text);

  bool SetSource(const Operation& op, Source* source);
  bool AddPoints(const Operation& op, bool relative, bool curves);
  void AddArc(const Value& box, const Value* start, const Value* end, int kind, const Operation& op);
  void AddRoundRectangle(const Value& box, const Value& ellipse);
  void PaintCurrentPath();
  void PaintWith(const Source& source, bool fill);
  void ApplySource(const Source& source);
  void ApplyDefaultCtm();
  std::shared_ptr<Raster> MakeRaster(const ImageInProgress& image) const;
  void DrawImage(const Raster& raster, double dest_w, double dest_h);
  bool DrawGlyph(Font& font, uint32_t code);
  bool DrawOutline(Font& font, const Glyph& glyph);
  void KeepFont(const std::string& name, const Font& font);
  void KeepRemainingFonts();
  bool RopIsCopy(bool image) const;
  // `brush` (null: the brush colour) holds the brush's pixels over the
  // image for P.
  void ApplyRop(cairo_pattern_t* group, bool image, cairo_pattern_t* brush = nullptr);

  const Options& options_;
  bool little_;
  Result* result_;
  const PageReceiver* receiver_ = nullptr;
  State state_;
  std::vector<State> saved_;

  bool ended_form_ = false;
  bool in_session_ = false, source_open_ = false, in_page_ = false, ended_ = false;
  double units_x_ = 300, units_y_ = 300, measure_inches_ = 1;
  int orientation_ = 0;

  std::unique_ptr<ImageInProgress> image_;
  std::map<int, std::shared_ptr<const Raster>> patterns_;
  std::map<int, std::pair<double, double>> pattern_sizes_;  // destination sizes
  std::map<std::string, Font> fonts_;
  std::string font_header_name_;  // of a font header being read
  std::string char_font_;         // of BeginChar ... EndChar
  bool in_font_header_ = false, in_char_ = false, in_stream_ = false, in_scan_ = false;
  bool in_line_cap_ = false;
  std::map<std::string, std::vector<uint8_t>> streams_;
  std::string stream_name_;
  static constexpr size_t kMaxStreamBytes = size_t{64} << 20;
  static constexpr int kMaxExecDepth = 4;
  int exec_depth_ = 0;
  std::function<std::string(const Operation&)> check_;

  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  double scale_x_ = 1, scale_y_ = 1;  // device pixels per user unit, from the session
  std::vector<uint32_t> kept_pixels_;  // of the pattern last set as cairo's source
  double cursor_x_ = 0, cursor_y_ = 0;
  bool have_cursor_ = false;
};

}  // namespace pxl_testing
