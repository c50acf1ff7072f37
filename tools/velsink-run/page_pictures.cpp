/*
 * Parses a command stream, decodes its pages one by one, expands each decoded page to RGB and
 * saves it as a numbered PNG. WriteStreamPages is the entry: a bi-level set-up hands the whole job
 * to WriteJbigPages, any other is decoded in place as ALLA2 planes. Both stop at the first failure
 * and return its reason, and the PNGs written before it stay on disk. EveryPageNamesItsColour
 * makes the same production-shape check without decoding, to tell whether the set-up's kind would
 * be needed.
 */
#include "page_pictures.h"

extern "C" {
#include <jbig.h>
}

#include <algorithm>
#include <cstring>
#include <vector>

#include "EdgeSink2/testing/alla2_decoder.h"
#include "cli/png_file.h"
#include "sif/validate/sif_cmd_validator.h"

namespace {

// Each page's records joined back into the JBIG image and decoded by
// jbigkit; set bits are black.
std::string WriteJbigPages(const std::string& prefix, std::span<const uint8_t> stream, int32_t* pages) {
  const sif_validate::Job job = sif_validate::Parse(stream, sif_validate::Shape::kRecords);
  if (!job.ok()) return "the command stream does not check: " + job.error;
  int32_t n = 0;
  for (const sif_validate::Page& page : job.pages) {
    ++n;
    std::vector<uint8_t> bie;
    for (const sif_validate::Record& r : page.records) bie.insert(bie.end(), r.data.begin(), r.data.end());
    jbg_dec_state d;
    jbg_dec_init(&d);
    size_t used = 0;
    // Data that ends early gives JBG_EAGAIN instead of JBG_EOK, so an image cut short is refused
    // here as well.
    const int result = jbg_dec_in(&d, bie.data(), bie.size(), &used);
    if (result != JBG_EOK) {
      const std::string why = jbg_strerror(result);
      jbg_dec_free(&d);
      return "page " + std::to_string(n) + " does not decode: " + why;
    }
    const auto w = int32_t(jbg_dec_getwidth(&d)), h = int32_t(jbg_dec_getheight(&d));
    const unsigned char* bits = jbg_dec_getimage(&d, 0);
    // Rows are padded to whole bytes: a width of 10 takes 2 bytes.
    const size_t stride = (size_t(w) + 7) / 8;
    std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        // The leftmost pixel is the top bit of its byte: x = 10 reads byte 1 of the row, shifted
        // right by 5.
        const bool black = (bits[size_t(y) * stride + size_t(x) / 8] >> (7 - x % 8)) & 1;
        std::memset(&rgb[3 * (size_t(y) * size_t(w) + size_t(x))], black ? 0 : 255, 3);
      }
    // The bits pointer leads into the decoder's own memory, so the decoder may be freed only after
    // the last pixel is read.
    jbg_dec_free(&d);
    if (!velcli::WriteRgbPng(prefix + std::to_string(n) + ".png", w, h, rgb))
      return "cannot write " + prefix + std::to_string(n) + ".png";
    if (pages) *pages = n;
  }
  return {};
}

}  // namespace

std::string WriteStreamPages(const std::string& prefix, std::span<const uint8_t> stream, const SinkSetup& setup,
                             int32_t* pages) {
  if (pages) *pages = 0;
  if (setup.Bilevel()) return WriteJbigPages(prefix, stream, pages);
  const sif_validate::Job job = sif_validate::Parse(stream, sif_validate::Shape::kProduction);
  if (!job.ok()) return "the command stream does not check: " + job.error;
  int32_t n = 0;
  std::vector<uint8_t> rgb;  // one page's picture, its room kept for the next
  for (const sif_validate::Page& page : job.pages) {
    ++n;
    // The page number has already advanced, so a skipped page leaves a gap in the file names and
    // later pictures keep their place in the job.
    if (!page.alla2) continue;
    // A job of automatic colour holds grey pages beside colour ones: the
    // page's colour format (grey 1 or 9, colour otherwise) names its set.
    SinkSetup pageSetup = setup;
    const uint32_t format = page.Number(0x9D, 0, 0x100);
    // 0x100 is the fallback asked for when the page lacks the attribute; the set-up's own kind
    // then stands.
    if (format != 0x100) pageSetup.kind = format == 1 || format == 9 ? 1 : 0;
    const int32_t* set = pageSetup.Set();
    es2_testing::Alla2Format f;
    f.width = int32_t(page.Number(0x9A, 0));
    f.height = int32_t(page.Number(0x9A, 1));
    f.colour_model = set[2];
    f.layout_code = set[4];
    // The set's second value packs two bytes: 0x0102 gives tag_bits 2 and tag_flags 1.
    f.tag_bits = set[1] & 0xFF;
    f.tag_flags = (set[1] >> 8) & 0xFF;
    f.stream_count = setup.streams;
    f.same_line_distance = pageSetup.kind != 0 ? 8 : 1;
    const int32_t active = es2_testing::Alla2ActiveStreams(f);
    // This must come before the spans are built, since begin() + active would run past the end of
    // a shorter list.
    if (active < 1 || size_t(active) > page.streams.size())
      return "page " + std::to_string(n) + " has fewer plane streams than its set-up codes";
    std::vector<std::span<const uint8_t>> spans(page.streams.begin(), page.streams.begin() + active);
    const es2_testing::Decoded d = es2_testing::DecodeAlla2Page(spans, f);
    if (!d.ok()) return "page " + std::to_string(n) + " does not decode: " + d.error;
    const size_t pixels = size_t(f.width) * size_t(f.height);
    // The pixel size is taken from what was decoded, and an empty page gives 0 rather than a
    // division by zero.
    const size_t bpp = pixels ? d.image.pixels.size() / pixels : 0;
    rgb.resize(pixels * 3);
    const uint8_t* in = d.image.pixels.data();
    uint8_t* out = rgb.data();
    if (bpp >= 4) {
      // CMYK to RGB, naively: what the ink leaves of white. The component
      // order names where C, M, Y and K lie in the pixel.
      static constexpr int kPlace[4][4] = {{0, 1, 2, 3}, {2, 1, 0, 3}, {3, 2, 1, 0}, {1, 2, 3, 0}};
      // The mask keeps the index inside the table. Order 3 finds C, M and Y in bytes 1, 2 and 3
      // and K in byte 0.
      const int* at = kPlace[set[5] & 3];
      for (size_t i = 0; i < pixels; ++i, in += bpp, out += 3) {
        const int k = in[at[3]];
        // The ink sum is capped at 255 so that the byte cannot wrap: C 50 with K 30 gives red 175,
        // C 100 with K 200 gives 0.
        out[0] = uint8_t(255 - std::min(255, in[at[0]] + k));
        out[1] = uint8_t(255 - std::min(255, in[at[1]] + k));
        out[2] = uint8_t(255 - std::min(255, in[at[2]] + k));
      }
    } else {
      // Black (model 0) and gray (model 1) planes hold amounts of black:
      // 0 is paper, the value of an empty page.
      for (size_t i = 0; i < pixels; ++i, in += bpp, out += 3) out[0] = out[1] = out[2] = uint8_t(255 - in[0]);
    }
    if (!velcli::WriteRgbPng(prefix + std::to_string(n) + ".png", f.width, f.height, rgb))
      return "cannot write " + prefix + std::to_string(n) + ".png";
    if (pages) *pages = n;
  }
  return {};
}

// A stream that fails the check or has no pages gives false, while pages without ALLA2 data are
// passed over.
bool EveryPageNamesItsColour(std::span<const uint8_t> stream) {
  const sif_validate::Job job = sif_validate::Parse(stream, sif_validate::Shape::kProduction);
  if (!job.ok() || job.pages.empty()) return false;
  for (const sif_validate::Page& page : job.pages)
    if (page.alla2 && page.Number(0x9D, 0, 0x100) == 0x100) return false;
  return true;
}
