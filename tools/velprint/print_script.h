#pragma once
// The print host's drawing script, read a page at a time so that memory
// stays bounded by one page and the bitmaps, whatever the document's length.
//
// A line-based text in UTF-8; a line whose first non-blank character is "#"
// is a comment. Words are separated by blanks; a quoted word ("...") may hold
// blanks, \" and \\. Numbers are decimal whole numbers, colours #RRGGBB,
// ROP codes 0xHH. Coordinates are in dots of the script's resolution, y down.
//
//   vel-print 1                   the first line: format and version
//   resolution DPI                before the first page, 72 to 2400 (600)
//   image NAME W H BPP            a bitmap (1, 4, 8, 24 or 32 bits), then
//     palette #RRGGBB ...           1 to 2^BPP colours for 1, 4 and 8 bits
//     row HEX                       H rows top to bottom, DIB pixel order
//   end
//   page                          starts the next page
//   page resetdc                  resets the device context with the job's
//                                 DEVMODE (ResetDC) first, between pages
//   pen WIDTH STYLE #RRGGBB       STYLE solid dash dot dashdot dashdotdot null
//   brush solid #RRGGBB | brush hatch KIND #RRGGBB | brush pattern NAME
//   brush null                    KIND horizontal vertical fdiagonal bdiagonal
//                                 cross diagcross
//   fillmode alternate|winding
//   clip rect X0 Y0 X1 Y1 | clip path PATH | clip none
//   fill PATH [mix=N] | stroke PATH [mix=N] | strokefill PATH [mix=N]
//   rect X0 Y0 X1 Y1 [rop=0xHH]   with the brush (PATCOPY, 0xF0)
//   font "FACE" POINTS [angle=DEGREES] [bold] [italic]    (one decimal)
//   textcolor #RRGGBB
//   text X Y "TEXT"
//   draw NAME X Y [rop=0xHH]      the bitmap at its size (SRCCOPY, 0xCC)
//   stretch NAME X Y W H [rop=0xHH]
//   plg NAME X0 Y0 X1 Y1 X2 Y2    onto the parallelogram of its upper-left,
//                                 upper-right and lower-left corners
//   escape setcopycount N | escape passthrough HEX | escape CODE [HEX] [out N]
//
// PATH is a list of "M X Y", "L X Y", "C X1 Y1 X2 Y2 X3 Y3" and "Z"; it
// starts with M. mix is a binary raster operation, 1 to 16 (R2_COPYPEN 13).
// Escapes may stand before the first page; everything else that draws
// belongs to a page. Bitmaps are known from their definition to the end.
#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "input_error.h"
#include "print_document.h"

namespace velprint {

// The limits of a script; beyond them it is refused.
inline constexpr size_t kMaxScriptLineBytes = size_t{1} << 20;
inline constexpr size_t kMaxPageCommands = 100000;
inline constexpr size_t kMaxPathElements = 65536;
inline constexpr size_t kMaxTextUnits = 4096;       // UTF-16 units of a text run
inline constexpr size_t kMaxFaceBytes = 63;         // a face name (LOGFONT holds 31 units and a nul)
inline constexpr int32_t kMaxBitmapSide = 16384;
inline constexpr size_t kMaxBitmapBytes = size_t{16} << 20;
inline constexpr size_t kMaxAllBitmapBytes = size_t{64} << 20;
inline constexpr size_t kMaxBitmaps = 1024;
inline constexpr size_t kMaxEscapeBytes = 65536;
inline constexpr int32_t kMaxCoordinate = 1000000;  // in absolute value
inline constexpr int32_t kMinResolution = 72;
inline constexpr int32_t kMaxResolution = 2400;

class ScriptReader {
 public:
  // Reads the script's start: the format line and what stands before the
  // first page. `name` names the script in errors. Throws InputError.
  ScriptReader(std::istream& in, std::string name);

  int32_t Resolution() const { return resolution_; }
  // The escapes before the first page.
  const std::vector<Command>& Prologue() const { return prologue_; }
  // The next page; false after the last. Throws InputError.
  bool NextPage(Page* page);

 private:
  bool ReadLine();
  void ReadStatement(std::vector<Command>* commands, bool inPage);
  void ReadBitmap(const std::vector<std::string>& head, bool quotedName);
  [[noreturn]] void Fail(const std::string& what) const;

  std::istream& in_;
  std::string name_;
  std::string line_;
  int64_t lineNumber_ = 0;
  bool pending_ = false;  // line_ holds a "page" line not yet taken
  bool ended_ = false;
  int32_t resolution_ = 600;
  int32_t pages_ = 0;
  std::vector<Command> prologue_;
  std::map<std::string, std::shared_ptr<const Bitmap>> bitmaps_;
  bool headerRead_ = false;  // the "vel-print 1" line was read
  size_t bitmapBytes_ = 0;
};

}  // namespace velprint
