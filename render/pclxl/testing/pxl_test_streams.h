#pragma once
// Hand-written PCL XL streams for the reader's tests: bytes given as hex
// text, framed as a job the way the module frames one.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pxl_testing {

// "C0 01 F8 03" -> bytes; spaces and line breaks are ignored.
inline std::vector<uint8_t> Hex(std::string_view text) {
  std::vector<uint8_t> out;
  int high = -1;
  for (char c : text) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    if (v < 0) continue;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(uint8_t(high << 4 | v));
      high = -1;
    }
  }
  return out;
}

inline void Append(std::vector<uint8_t>* to, std::string_view text) { to->insert(to->end(), text.begin(), text.end()); }
inline void Append(std::vector<uint8_t>* to, const std::vector<uint8_t>& bytes) {
  to->insert(to->end(), bytes.begin(), bytes.end());
}

// BeginSession at 300 units per inch, OpenDataSource little-endian.
inline const char* kSessionHex = "D1 2C 01 2C 01 F8 89  C0 00 F8 86  C0 00 F8 8F  41  C0 00 F8 88  C0 01 F8 82  48";
// A page of one inch square (custom size in inches), portrait.
inline const char* kPageHex = "C0 00 F8 28  D5 00 00 80 3F 00 00 80 3F F8 2F  C0 00 F8 30  43";

// A whole job around `pages` (session operators included), with the PJL
// header and trailer; `header` and `stream_header` may be replaced.
inline std::vector<uint8_t> Job(const std::vector<uint8_t>& pages,
                                std::string_view header = "\x1b%-12345X@PJL JOB\n@PJL ENTER LANGUAGE=PCLXL\n",
                                std::string_view stream_header = ") HP-PCL XL;2;1;QVZTL2-1.0.0,WINNT-a.0,ZTL2DRV-6.13.0.4\n") {
  std::vector<uint8_t> job;
  Append(&job, header);
  Append(&job, stream_header);
  Append(&job, Hex(kSessionHex));
  Append(&job, pages);
  Append(&job, Hex("49 42"));
  Append(&job, std::string_view("\x1b%-12345X@PJL EOJ\n\x1b%-12345X"));
  return job;
}

// One page of the given drawing operators.
inline std::vector<uint8_t> OnePage(std::string_view drawing_hex) {
  std::vector<uint8_t> page = Hex(kPageHex);
  Append(&page, Hex(drawing_hex));
  page.push_back(0x44);
  return page;
}

}  // namespace pxl_testing
