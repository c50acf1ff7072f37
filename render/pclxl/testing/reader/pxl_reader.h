#pragma once
// An independent reader of PCL XL jobs for tests and for looking at jobs:
// it checks a job (a PJL header, the stream header line, the session of
// pages, the trailer) and draws its pages with cairo (antialiasing off).
//
// Format mode accepts what the published format allows (protocol classes
// 1.1 to 3.0, either byte order, any spacing in the PJL language switch).
// Strict mode accepts only the forms our PCL XL module writes: one byte
// order, the data types it sends, canonical sizes, every operator with only
// its own attributes, and exact bookkeeping of images, patterns and fonts.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "pclxl/testing/reader/pxl_scanner.h"

namespace pxl_testing {

enum class Mode { kFormat, kStrict };

struct Options {
  Mode mode = Mode::kFormat;
  // A job begins with a PJL header and ends with a trailer; false for a
  // stream that begins with its stream header (a form file).
  bool framed = true;
  bool draw = true;
  // Pages are drawn at this resolution (dots per inch); 0 draws them at the
  // session's units per inch.
  double dpi = 0;
  // A page of more pixels is refused (the reader also runs on fuzz input).
  size_t max_page_pixels = size_t{64} << 20;
};

struct Page {
  int width = 0, height = 0;           // pixels
  std::vector<uint32_t> pixels;        // cairo's RGB24, rows of `width`
  uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFF; }
};

// What a reader that looks at a job page by page wants kept: each drawn
// page is handed to `page` (with its number from 1) as it ends and then
// dropped, so a job of many pages holds one page at a time; the operations
// are kept only when asked. A false answer stops the reading.
struct PageReceiver {
  std::function<bool(const Page& page, size_t number)> page;
  bool keep_operations = false;
};

// A downloaded font as the job left it: for TrueType fonts an sfnt file
// rebuilt from the header's tables and the downloaded glyphs.
struct DownloadedFontRecord {
  std::string name;
  int technology = 0;                  // 1 TrueType, 254 bitmap
  std::vector<uint8_t> sfnt;           // empty for bitmaps or when it could not be rebuilt
  std::string rebuild_error;
  std::map<uint32_t, int> code_glyphs;  // character code to glyph identifier (TrueType)
  std::vector<uint16_t> glyph_ids;      // every glyph downloaded, components included
  std::map<uint16_t, std::pair<int, int>> metrics;  // glyph: left side bearing, advance (class 1)
};

struct Result {
  std::string error;          // empty when the job was read whole
  size_t error_offset = 0;    // of the byte the error was found at
  std::vector<std::string> pjl;   // the PJL header's lines, without line ends
  std::string stream_header;      // without its line feed
  std::vector<Operation> operations;
  std::vector<std::string> comments;  // CommentData texts in order
  std::vector<Page> pages;             // empty when a receiver took them
  size_t page_count = 0;               // pages drawn, kept or handed on
  std::vector<std::string> notes;     // what was read but could not be drawn
  std::vector<DownloadedFontRecord> fonts;  // in the order they were removed or left at the end

  bool ok() const { return error.empty(); }
  // "offset N: reason", for test messages.
  std::string Describe() const;
};

// Reads (and with options.draw, draws) a whole job. The operations hold
// spans into `job`, which must outlive the result.
Result ReadPclXl(std::span<const uint8_t> job, const Options& options);
// The same, handing each page to the receiver as it ends.
Result ReadPclXl(std::span<const uint8_t> job, const Options& options, const PageReceiver& receiver);

// Writes a drawn page as an 8-bit RGB PNG through cairo; false when the
// file could not be written.
bool WritePagePng(const Page& page, const std::filesystem::path& path);

}  // namespace pxl_testing
