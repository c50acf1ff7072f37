// The cairo peer of the page benchmarks: reads a page script of
// graphics-library calls (the subset page_objects.cpp writes), draws it with
// cairo into an RGB24 image surface with antialiasing off (shapes and text),
// and writes the page as a 24-bit BMP file, as velgfx-run's BMP formatter
// does for the same script.
//   page_cairo SCRIPT OUTPUT.bmp
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Order is kept among the numbers and among the texts, but not between the two, so main looks up
// an argument by its index within its own kind.
struct Call {
  std::string name;
  std::vector<double> numbers;
  std::vector<std::string> texts;
  std::vector<std::pair<std::string, std::string>> settings;
  // The first setting with the key wins. The fallback covers a missing key only; a value strtod
  // cannot read gives 0.
  double Setting(const std::string& key, double fallback) const {
    for (const auto& [k, v] : settings)
      if (k == key) return std::strtod(v.c_str(), nullptr);
    return fallback;
  }
};

// One line: a name, then numbers, quoted texts and key=value settings.
Call Parse(const std::string& line) {
  Call call;
  std::istringstream in(line);
  in >> call.name;
  // Blanks are skipped before the end is tested, so trailing ones end the loop instead of yielding
  // an empty word.
  while (in >> std::ws && in.peek() != EOF) {
    if (in.peek() == '"') {
      in.get();
      std::string text;
      std::getline(in, text, '"');
      call.texts.push_back(text);
      continue;
    }
    std::string word;
    in >> word;
    const size_t eq = word.find('=');
    if (eq != std::string::npos) {
      std::string value = word.substr(eq + 1);
      // A quoted value may hold blanks, at which the word has already stopped: k="a b" arrives as
      // "a and the text up to the closing quote is appended, giving a b. In seta="2,4,2,0" the
      // word is complete and just loses its quotes.
      if (!value.empty() && value[0] == '"') {
        value.erase(0, 1);
        if (value.empty() || value.back() != '"') {
          std::string rest;
          std::getline(in, rest, '"');
          value += rest;
        } else {
          value.pop_back();
        }
      }
      call.settings.emplace_back(word.substr(0, eq), value);
    } else {
      char* end = nullptr;
      const double value = std::strtod(word.c_str(), &end);
      // A word counts as a number only if strtod consumes all of it: 12 does, 12pt becomes a text.
      if (end && *end == 0) call.numbers.push_back(value);
      else call.texts.push_back(word);  // a bare word such as "plain"
    }
  }
  return call;
}

// Reads the pixels directly, so the caller must flush the surface first. BMP rows are padded to a
// multiple of four bytes: 5 pixels need 15 bytes and rowBytes is 16. Returns false if opening,
// writing or closing fails.
bool WriteBmp(cairo_surface_t* surface, const char* path) {
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const uint32_t rowBytes = (uint32_t(width) * 3 + 3) / 4 * 4, imageBytes = rowBytes * uint32_t(height);
  uint8_t header[54] = {'B', 'M'};
  // Stores the low byte first whatever the machine's byte order: 23622 is 0x5C46 and becomes 46 5C
  // 00 00. Header fields not put here stay zero, which in the compression field means
  // uncompressed.
  auto put = [&](int at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) header[at + i] = uint8_t(v >> (8 * i));
  };
  put(2, 54 + imageBytes, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, uint32_t(width), 4);
  put(22, uint32_t(height), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  put(34, imageBytes, 4);
  put(38, 23622, 4);  // 600 dpi in pixels a metre
  put(42, 23622, 4);
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  // Written through a buffer of the size velgfx-run's BMP formatter writes
  // its blocks of rows in, so that both sides make as many write calls.
  std::setvbuf(file, nullptr, _IOFBF, size_t(512) << 10);
  bool ok = std::fwrite(header, 1, sizeof header, file) == sizeof header;
  // The pixel loop fills only the first 3 * width bytes, so the padding stays zero in every row.
  std::vector<uint8_t> row(rowBytes, 0);
  for (int y = height - 1; y >= 0 && ok; --y) {  // bottom-up
    const auto* pixels = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
    for (int x = 0; x < width; ++x) {
      // The pixel is a native word 0x00RRGGBB and BMP wants blue first: 0x00102030 is written as
      // 30 20 10.
      row[3 * size_t(x)] = uint8_t(pixels[x]);
      row[3 * size_t(x) + 1] = uint8_t(pixels[x] >> 8);
      row[3 * size_t(x) + 2] = uint8_t(pixels[x] >> 16);
    }
    ok = std::fwrite(row.data(), 1, row.size(), file) == row.size();
  }
  // fclose comes first in the test so that the file is closed even after a failed write, and so
  // that an error in flushing the last buffer counts too.
  return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: page_cairo SCRIPT OUTPUT.bmp\n");
    return 2;
  }
  std::ifstream script(argv[1]);
  if (!script) {
    std::fprintf(stderr, "page_cairo: cannot read %s\n", argv[1]);
    return 1;
  }
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
  // 1 strokes rectangles and paths, any other value fills them; the mode lasts until the script
  // changes it.
  int drawMode = 2;
  bool written = false;
  for (std::string line; std::getline(script, line);) {
    if (line.empty() || line[0] == '#') continue;
    const Call c = Parse(line);
    const std::vector<double>& n = c.numbers;
    if (c.name == "RQ_StartPage") {
      surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(c.Setting("width", 0)), int(c.Setting("height", 0)));
      cr = cairo_create(surface);
      cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
      // Text takes its antialiasing from the font options, not from cairo_set_antialias, so both
      // have to be set.
      cairo_set_font_options(cr, options);
      // The white page written straight into the surface's memory.
      cairo_surface_flush(surface);
      std::memset(cairo_image_surface_get_data(surface), 0xFF,
                  size_t(cairo_image_surface_get_stride(surface)) * size_t(cairo_image_surface_get_height(surface)));
      // Cairo must be told that the pixels changed behind its back, or it may go on using what it
      // remembers of them.
      cairo_surface_mark_dirty(surface);
      cairo_set_source_rgb(cr, 0, 0, 0);
    } else if (!cr) {
      // Calls ahead of the first RQ_StartPage, such as RQ_Initialize, have nothing to draw on and
      // are skipped.
      continue;
    } else if (c.name == "RQ_SetSolidColor" && n.size() == 5) {
      // The first two numbers are not used; 0 to 255 becomes 0 to 1, so 51 gives 0.2. A call with
      // another count of numbers matches no branch and is passed over silently.
      cairo_set_source_rgb(cr, n[2] / 255, n[3] / 255, n[4] / 255);
    } else if (c.name == "RQ_SetDrawMode" && n.size() == 1) {
      drawMode = int(n[0]);
    } else if (c.name == "RQ_SetLineWidth" && n.size() == 1) {
      cairo_set_line_width(cr, n[0]);
    } else if (c.name == "RQ_DrawRectangle" && n.size() == 5) {
      // The script gives two corners, cairo wants a size: 10 20 110 70 is 100 wide and 50 high.
      cairo_rectangle(cr, n[0], n[1], n[2] - n[0], n[3] - n[1]);
      drawMode == 1 ? cairo_stroke(cr) : cairo_fill(cr);
    } else if (c.name == "RQ_InitPath") {
      cairo_new_path(cr);
    } else if (c.name == "RQ_MovePoint" && n.size() == 2) {
      cairo_move_to(cr, n[0], n[1]);
    } else if (c.name == "RQ_AddLinePath") {
      for (size_t i = 0; i + 1 < n.size(); i += 2) cairo_line_to(cr, n[i], n[i + 1]);
    } else if (c.name == "RQ_ClosePath") {
      cairo_close_path(cr);
    } else if (c.name == "RQ_DrawPath") {
      // Both calls also clear the path, so the next shape starts empty.
      drawMode == 1 ? cairo_stroke(cr) : cairo_fill(cr);
    } else if (c.name == "RQ_DrawLine" && n.size() >= 4) {
      // A polyline is stroked whatever the draw mode.
      cairo_move_to(cr, n[0], n[1]);
      for (size_t i = 2; i + 1 < n.size(); i += 2) cairo_line_to(cr, n[i], n[i + 1]);
      cairo_stroke(cr);
    } else if (c.name == "RQ_SetLogFont" && !c.texts.empty()) {
      cairo_select_font_face(cr, c.texts[0].c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
      // The script's heights are negative: height=-50 selects size 50, and a missing height gives
      // 40.
      cairo_set_font_size(cr, -c.Setting("height", -40));
    } else if (c.name == "RQ_DrawCodeFont" && n.size() == 2 && !c.texts.empty()) {
      cairo_move_to(cr, n[0], n[1]);  // the baseline's left end
      cairo_show_text(cr, c.texts[0].c_str());
      // Showing text leaves the current point at the end of the run; dropping it keeps a later
      // line from starting there.
      cairo_new_path(cr);
    } else if (c.name == "RQ_ShowPage") {
      // Pending drawing has to reach the memory before WriteBmp reads it.
      cairo_surface_flush(surface);
      if (!WriteBmp(surface, argv[2])) {
        std::fprintf(stderr, "page_cairo: cannot write %s\n", argv[2]);
        return 1;
      }
      written = true;
    }
  }
  if (cr) cairo_destroy(cr);
  if (surface) cairo_surface_destroy(surface);
  cairo_font_options_destroy(options);
  // A script without RQ_ShowPage leaves no picture, so it must not end with success.
  if (!written) {
    std::fprintf(stderr, "page_cairo: the script shows no page\n");
    return 1;
  }
  return 0;
}
