// Random images written as LRLE2 streams by a plain writer of the stream's
// operations (runs, pairs and both patterns wherever they fit, chosen at
// random), in every layout: the decoder must give the images back.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "lrle2_decoder.h"

namespace es2_testing {
namespace {

// A stretch of one kind within a line. For kind 5 the values are as many as the count; for the
// copying kinds they stay empty.
struct Symbol {
  int kind;
  int32_t count;
  std::vector<uint32_t> values;  // kind 5
};

// The decoder's counterpart: Symbols describes a line by kinds, Operations packs the symbols into
// operation bytes, and Op and Value spread the bytes over the streams. It holds references to the
// format, the pixels and the generator, which must outlive it, and it appends to its streams, so
// one writer is for one image.
class Lrle2StreamWriter {
 public:
  // The format must be one the decoder serves, because the background and the number of streams
  // are asked from it.
  Lrle2StreamWriter(const Lrle2Format& f, const std::vector<uint32_t>& pixels, std::mt19937& random)
      : f_(f), pixels_(pixels), random_(random), background_(uint32_t(Lrle2Background(f)) * 0x01010101u) {
    const bool three = f.colour_model == 2 || f.colour_model == 3;
    bytes_ = f.colour_model == 4 ? std::vector<int>{0, 1, 2, 3}
             : three             ? (f.layout_code == 1 ? std::vector<int>{1, 2, 3} : std::vector<int>{0, 1, 2})
                                 : std::vector<int>{0};
    streams_.resize(size_t(Lrle2ActiveStreams(f)));
    // A one-byte model with four streams fills just one, so its operation bytes must not be
    // repeated.
    plane_ = f.stream_count == 4 && bytes_.size() == 4;
  }

  std::vector<std::vector<uint8_t>> Write() {
    for (int32_t y = 0; y < f_.height; ++y) Operations(Symbols(y));
    return streams_;
  }

 private:
  // Positions outside the line, and the line above the first, give the background, as the
  // decoder's margins do. Without this the writer would choose references that decode differently.
  uint32_t Pixel(int32_t x, int32_t y) const {
    if (y < 0 || x < 0 || x >= f_.width) return background_;
    return pixels_[size_t(y) * size_t(f_.width) + size_t(x)];
  }
  // Length of the longest run of this kind from x, or 0 if the first pixel already differs.
  // Comparing with the source pixels is enough: the decoder has rebuilt the same ones by the time
  // it refers to them.
  int32_t Match(int kind, int32_t x, int32_t y) const {
    int32_t m = 0;
    for (; x + m < f_.width; ++m) {
      const int32_t at = x + m;
      const int32_t d = f_.far_distance;
      const uint32_t ref = kind == 0   ? Pixel(at - 1, y)
                           : kind == 1 ? Pixel(at, y - 1)
                           : kind == 2 ? Pixel(at - 1, y - 1)
                           : kind == 3 ? Pixel(at + 1, y - 1)
                           : d == 1    ? Pixel(at + 2, y - 1)
                                       : Pixel(at - d, y);
      if (ref != Pixel(at, y)) break;
    }
    return m;
  }
  // One line as symbols: runs of the kinds that match (any of them, any
  // length up to the match), literal pixels where none does.
  std::vector<Symbol> Symbols(int32_t y) {
    std::vector<Symbol> out;
    for (int32_t x = 0; x < f_.width;) {
      int kind = -1;
      int32_t best = 0;
      // A longer match wins, and a shorter one replaces it one time in four, so that kinds other
      // than the best also get used. Once above 0, best cannot return to 0.
      for (int k = 0; k < 5; ++k)
        if (const int32_t m = Match(k, x, y); m > best || (m > 0 && random_() % 4 == 0)) best = m, kind = k;
      if (best == 0) {
        out.push_back({5, 1, {Pixel(x, y)}});
        ++x;
        continue;
      }
      // Cutting a match short is harmless, since the rest is matched anew from the next position.
      if (random_() % 3 == 0) best = 1 + int32_t(random_() % uint32_t(best));
      out.push_back({kind, best, {}});
      x += best;
    }
    return out;
  }
  // With planes the two bytes go to all four streams, which the decoder compares.
  void Op(uint8_t b0, uint8_t b1) {
    const size_t n = plane_ ? 4 : 1;
    for (size_t s = 0; s < n; ++s) streams_[s].push_back(b0), streams_[s].push_back(b1);
  }
  void Value(uint32_t v) {
    for (size_t k = 0; k < bytes_.size(); ++k) {
      // One stream takes all bytes in turn, planes take byte k in stream k, and separated symbols
      // shift by one because stream 0 holds the operations.
      const size_t s = f_.stream_count == 1 ? 0 : f_.stream_count == 4 ? k : k + 1;
      streams_[s].push_back(uint8_t(v >> (8 * bytes_[k])));
    }
  }
  void Run(int kind, int32_t count, const uint32_t* values) {
    // The count less one has eleven bits, three of them in the first byte. 300 literals: 299 is
    // 0x12B, so the bytes are B9 2B. Counts above 2048 would spill into the kind bits.
    Op(uint8_t(kind * 32 + 0x18 + ((count - 1) >> 8)), uint8_t((count - 1) & 0xFF));
    if (kind == 5)
      for (int32_t i = 0; i < count; ++i) Value(values[i]);
  }
  void Operations(std::vector<Symbol> symbols) {
    // Neighbouring literals merge, in pieces of at most 2048.
    std::vector<Symbol> merged;
    for (Symbol& s : symbols) {
      // Literals arrive one at a time, so the first value is the whole symbol. One time in four
      // the neighbour is kept apart, which leaves single literals for patterns and pairs.
      if (s.kind == 5 && !merged.empty() && merged.back().kind == 5 && merged.back().count < 2048 && random_() % 4) {
        merged.back().count += 1;
        merged.back().values.push_back(s.values[0]);
      } else {
        merged.push_back(std::move(s));
      }
    }
    for (size_t i = 0; i < merged.size();) {
      const Symbol& s = merged[i];
      const Symbol* next = i + 1 < merged.size() ? &merged[i + 1] : nullptr;
      // Patterns: (repeat c, literal) groups or (literal, repeat d) groups.
      if (next && random_() % 2) {
        // A pattern needs a repeat of 1 to 3 beside a single literal, in either order.
        const bool repeat_first = s.kind == 0 && s.count <= 3 && next->kind == 5 && next->count == 1;
        const bool value_first = s.kind == 5 && s.count == 1 && next->kind == 0 && next->count <= 3;
        if (repeat_first || value_first) {
          const int32_t group = repeat_first ? s.count : next->count;
          std::vector<uint32_t> values;
          size_t j = i;
          // Stops before the total passes 255: groups of 4 end at 63 of them, 252 pixels.
          while (j + 1 < merged.size() && int32_t(values.size() + 1) * (group + 1) <= 255) {
            const Symbol& a = merged[j];
            const Symbol& b = merged[j + 1];
            const Symbol& rep = repeat_first ? a : b;
            const Symbol& lit = repeat_first ? b : a;
            // The first pass meets these conditions, as they are what selected the pattern, so at
            // least one value is collected.
            if (rep.kind != 0 || rep.count != group || lit.kind != 5 || lit.count != 1) break;
            values.push_back(lit.values[0]);
            j += 2;
          }
          const int32_t total = int32_t(values.size()) * (group + 1);
          // The group is 1 to 3, so the first byte is C0 to C2 or C4 to C6.
          Op(uint8_t((repeat_first ? 0xBF : 0xC3) + group), uint8_t(total - 1));
          for (uint32_t v : values) Value(v);
          i = j;
          continue;
        }
      }
      // Half of a pair holds at most 32 pixels.
      if (next && s.count <= 32 && next->count <= 32 && random_() % 2) {
        // Three repeats and one literal: 0 + 5 * 4 + 0 is 14, and (2 & 7) * 32 + 0 is 40, both in
        // hex. The second kind is at most 5, so the run mark 0x18 cannot arise by accident.
        Op(uint8_t(s.kind * 32 + next->kind * 4 + ((s.count - 1) >> 3)), uint8_t(((s.count - 1) & 7) * 32 + (next->count - 1)));
        if (s.kind == 5)
          for (uint32_t v : s.values) Value(v);
        if (next->kind == 5)
          for (uint32_t v : next->values) Value(v);
        i += 2;
        continue;
      }
      // A copied stretch can be as long as the line, so it is cut into runs of at most 2048.
      // Literals were already limited while merging.
      for (int32_t done = 0; done < s.count;) {
        const int32_t n = std::min<int32_t>(2048, s.count - done);
        Run(s.kind, n, s.kind == 5 ? s.values.data() + done : nullptr);
        done += n;
      }
      ++i;
    }
  }

  const Lrle2Format& f_;
  const std::vector<uint32_t>& pixels_;
  std::mt19937& random_;
  uint32_t background_;
  std::vector<int> bytes_;
  std::vector<std::vector<uint8_t>> streams_;
  bool plane_ = false;
};

// Lines of pieces: copies of the line above (shifted or not), repeated
// values in groups of two to four, one colour, noise.
std::vector<uint32_t> RandomImage(const Lrle2Format& f, std::mt19937& random) {
  const size_t n = size_t(f.width) * size_t(f.height);
  const uint32_t background = uint32_t(Lrle2Background(f)) * 0x01010101u;
  const bool three = f.colour_model == 2 || f.colour_model == 3;
  // Slots hold the background in the byte a three-byte format leaves out.
  const uint32_t coded = f.colour_model == 4 ? 0xFFFFFFFF : three ? (f.layout_code == 1 ? 0xFFFFFF00 : 0x00FFFFFF) : 0xFF;
  // Forces the byte that is not coded to the background, since Match compares whole slots and the
  // decoder fills that byte in the same way.
  const auto make = [&](uint32_t v) { return (v & coded) | (background & ~coded); };
  std::vector<uint32_t> pixels(n);
  for (size_t i = 0; i < n;) {
    // Pieces of 1 to 40 pixels count through the whole image, so they can cross line ends.
    const size_t piece = 1 + random() % 40;
    const int kind = int(random() % 6);
    // Background is drawn half the time, which lets references into the margins match as well.
    const uint32_t colour = random() % 2 ? background : make(uint32_t(random()));
    const int group = 2 + int(random() % 3);
    uint32_t value = make(uint32_t(random()));
    for (size_t j = 0; j < piece && i < n; ++j, ++i) {
      // Kinds 0 to 3 copy from the line above at an offset of -2 to 1. When that lies before the
      // image, the pixel falls through to the grouped values below.
      const int64_t above = int64_t(i) - f.width + kind - 2;
      if (kind < 4 && above >= 0) pixels[i] = pixels[size_t(above)];
      else if (kind == 4) pixels[i] = colour;
      else {
        // A new value every 2 to 4 pixels leaves repeats of 1 to 3 after it, the lengths that
        // patterns take.
        if (j % size_t(group) == 0) value = make(uint32_t(random()));
        pixels[i] = value;
      }
    }
  }
  return pixels;
}

// Writes and decodes twelve random images for each variant, and finally checks that all four
// operation kinds occurred.
TEST(Lrle2RandomStreams, DecodeToTheirImages) {
  struct Variant {
    int32_t model, stream_count, layout, distance;
  };
  const Variant variants[] = {{1, 1, 1, 1}, {0, 1, 1, 8}, {4, 1, 1, 1}, {2, 1, 1, 8}, {3, 1, 2, 1}, {1, 4, 1, 8},
                              {4, 4, 1, 8}, {4, 4, 1, 1}, {1, 5, 1, 1}, {0, 5, 1, 32}, {4, 5, 1, 8}};
  // A fixed seed, so a failing round can be repeated.
  std::mt19937 random(1217);
  int seen[4] = {};  // operations of each kind, so that the writer is known to use them all
  for (const Variant& v : variants) {
    for (int round = 0; round < 12; ++round) {
      Lrle2Format f;
      f.colour_model = v.model;
      f.stream_count = v.stream_count;
      f.layout_code = v.layout;
      f.far_distance = v.distance;
      // The last two rounds allow widths up to 5000, enough for runs beyond 2048 pixels.
      f.width = 1 + int32_t(random() % (round < 10 ? 50 : 5000));
      // Height 0 can come up: the streams are then empty and must still decode without error.
      f.height = int32_t(random() % (round < 10 ? 12 : 20));
      const std::vector<uint32_t> pixels = RandomImage(f, random);
      const std::vector<std::vector<uint8_t>> streams = Lrle2StreamWriter(f, pixels, random).Write();
      std::vector<Lrle2Op> trace;
      const Decoded d = DecodeLrle2(Spans(streams), f, &trace);
      for (const Lrle2Op& op : trace) ++seen[op.kind];
      ASSERT_TRUE(d.ok()) << "model " << v.model << ", " << v.stream_count << " streams, round " << round << ": " << d.error;
      const bool three = v.model == 2 || v.model == 3;
      const std::vector<int> bytes = v.model == 4 ? std::vector<int>{0, 1, 2, 3}
                                     : three      ? (v.layout == 1 ? std::vector<int>{1, 2, 3} : std::vector<int>{0, 1, 2})
                                                  : std::vector<int>{0};
      std::vector<uint8_t> want;
      // The slots are reduced to their coded bytes, in the order in which the decoder emits them.
      for (uint32_t p : pixels)
        for (int k : bytes) want.push_back(uint8_t(p >> (8 * k)));
      EXPECT_EQ(d.image.pixels, want) << "model " << v.model << ", " << v.stream_count << " streams, round " << round;
    }
  }
  for (int count : seen) EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace es2_testing
