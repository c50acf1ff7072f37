// The bi-level A4 pages of the JBIG benchmarks and jbigkit as their peer
// and checker: its T.85 encoder fed a line at a time (the way the JBIG
// encoder stage is fed) and its decoder.
#pragma once

extern "C" {
#include <jbig.h>
#include <jbig85.h>
}

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "bench_timing.h"
#include "jbig/test_images.h"

namespace vel_bench {

using Bytes = std::vector<uint8_t>;
using jbig_testing::BiLevel;

struct BiLevelPage {
  const char* name;
  BiLevel image;
};

// Text, a mostly blank page (each benchmark brings its own) and a dithered
// photo, A4 at 600 dpi.
inline std::vector<BiLevelPage> bilevel_pages(BiLevel mostly_blank) {
  std::vector<BiLevelPage> all;
  all.push_back({"text", jbig_testing::TextLike(kA4Width, kA4Height, 1, 4)});
  all.push_back({"mostly blank", std::move(mostly_blank)});
  all.push_back({"dithered photo", jbig_testing::Halftone(kA4Width, kA4Height, 2)});
  return all;
}

// jbigkit's output callback: appends to the Bytes at user.
inline void collect_bytes(unsigned char* start, size_t len, void* user) {
  auto* out = static_cast<Bytes*>(user);
  out->insert(out->end(), start, start + len);
}

// T.85, a line at a time, with the two lines above (white above the page);
// l0 0 is the page height.
inline void jbg85_encode(const BiLevel& page, int options, uint32_t l0, Bytes& out, const Bytes& white) {
  out.clear();
  jbg85_enc_state s;
  jbg85_enc_init(&s, page.width, page.height, collect_bytes, &out);
  jbg85_enc_options(&s, options, l0 ? l0 : page.height, 0);
  auto row = [&](uint32_t y) { return const_cast<unsigned char*>(page.Row(y)); };
  auto* blank = const_cast<unsigned char*>(white.data());
  for (uint32_t y = 0; y < page.height; ++y)
    jbg85_enc_lineout(&s, row(y), y >= 1 ? row(y - 1) : blank, y >= 2 ? row(y - 2) : blank);
}

// Whether jbigkit decodes the BIE to the page.
inline bool jbig_decodes_to(const Bytes& bie, const BiLevel& page) {
  jbg_dec_state s;
  jbg_dec_init(&s);
  size_t used = 0;
  const int r = jbg_dec_in(&s, const_cast<unsigned char*>(bie.data()), bie.size(), &used);
  const bool same = r == JBG_EOK && jbg_dec_getwidth(&s) == page.width && jbg_dec_getheight(&s) == page.height &&
                    std::memcmp(jbg_dec_getimage(&s, 0), page.bits.data(), page.bits.size()) == 0;
  jbg_dec_free(&s);
  return same;
}

}  // namespace vel_bench
