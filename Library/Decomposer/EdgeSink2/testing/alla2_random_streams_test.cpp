// Random images written as ALLA2 streams by a plain writer of the stream's
// items (every run taken where a predictor reproduces the pixels, the
// longest or a shorter one at random, table switches anywhere), in every
// arrangement, with and without tags: the decoder must give the images back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "alla2_decoder.h"
#include "stream_bits.h"

namespace es2_testing {
namespace {

// Both vectors go line after line, one entry per pixel; tags stays empty when the format has no
// tag bits. One-byte formats code only the low byte of a slot.
struct Image {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;  // slots
  std::vector<uint8_t> tags;     // tag values under the mask
};

// Turns one image into its stream set. A run is held back in pending_ until something other than
// its continuation follows, because the code of the next run depends on whether a run came just
// before. Streams, table and place list are not reset, so one writer serves one Write call.
class Alla2StreamWriter {
 public:
  Alla2StreamWriter(const Alla2Format& f, const Image& image, std::mt19937& random)
      : f_(f), image_(image), random_(random), background_(uint32_t(Alla2Background(f)) * 0x01010101u) {
    const bool three = f.colour_model == 2 || f.colour_model == 3;
    bytes_ = f.colour_model == 4 ? std::vector<int>{0, 1, 2, 3}
             : three             ? (f.layout_code == 1 ? std::vector<int>{1, 2, 3} : std::vector<int>{0, 1, 2})
                                 : std::vector<int>{0};
    // Three tag bits give 255 >> 5 = 7. Without tag bits the mask is 0, which makes the background
    // tag 0 too, so tags cannot end a run.
    mask_ = f.tag_bits ? uint8_t(255u >> (8 - f.tag_bits)) : 0;
    background_tag_ = uint8_t(f.tag_values[f.value_tags[background_ & 255] & 3] & mask_);
    streams_.resize(size_t(Alla2ActiveStreams(f)));
    const int n = int(bytes_.size());
    // With four planes each stream repeats all the symbols; otherwise stream 0 alone carries them.
    if (f.stream_count == 4 && n == 4) symbol_streams_ = {0, 1, 2, 3};
    else symbol_streams_ = {0};
    // With five streams the differences start at stream 1, which leaves stream 0 to symbols and
    // tags.
    for (int k = 0; k < n; ++k) component_streams_.push_back(f.stream_count == 1 ? 0 : f.stream_count == 4 ? k : k + 1);
  }

  std::vector<std::vector<uint8_t>> Write() {
    const int64_t total = int64_t(image_.width) * image_.height;
    int64_t at = 0;
    while (at < total) {
      // A switch made while a run is pending lands before that run in the stream. This works
      // because Run looks at table_ when the run is written, not when it was found.
      if (random_() % 16 == 0) Switch();
      int32_t best = 0;
      int best_place = -1;
      for (int place = 0; place < 5; ++place) {
        const int32_t m = Match(places_[size_t(place)], at, total);
        if (m > best) best = m, best_place = place;
      }
      if (best == 0) {
        // The pending run covers the pixels before this literal, so it must go out first.
        Flush();
        Literal(at);
        ++at;
        continue;
      }
      // Sometimes a shorter run, or another predictor that matches.
      if (random_() % 4 == 0) {
        const int place = int(random_() % 5);
        if (const int32_t m = Match(places_[size_t(place)], at, total); m > 0) best = m, best_place = place;
      }
      // The length stays in 1 .. best, so every pass advances; the pixels cut off are matched
      // again in the next pass.
      if (random_() % 3 == 0) best = 1 + int32_t(random_() % uint32_t(best));
      if (best_place == 0 && pending_ > 0) {
        pending_ += best;  // the pending run goes on
      } else {
        // Place 0 right after a pending run was merged above, so the other places move down by
        // one: place 2 is coded 1 after a run, but 2 after a literal. Code 4 therefore needs
        // nothing pending.
        const int e = pending_ > 0 ? 1 : 0;
        Flush();
        pending_code_ = best_place - e;
        pending_ = best;
        // Moves the used predictor to the front and keeps the order of the rest: place 2 of 0 1 2
        // 3 4 gives 2 0 1 3 4.
        std::rotate(places_.begin(), places_.begin() + best_place, places_.begin() + best_place + 1);
      }
      // A pending 20000 with code 2 becomes a run of 17057 with code 2, leaving 2943 with code 0,
      // the same predictor now in front. Exactly 17057 leaves nothing pending, so the next code is
      // the plain place.
      while (pending_ >= 17057) {
        Run(pending_code_, 17057);
        pending_code_ = 0;
        pending_ -= 17057;
      }
      at += best;
    }
    Flush();
    // Also tries a switch after the last pixel. An image of height 0 has only this and the end
    // code.
    if (random_() % 2) Switch();
    Symbols("11111 111");
    std::vector<std::vector<uint8_t>> out;
    for (const std::string& s : streams_) out.push_back(Bits(s));
    return out;
  }

 private:
  uint32_t Pixel(int64_t x, int64_t y) const {
    // A position past the right edge is background, not the first pixel of the next line.
    if (y < 0 || x < 0 || x >= image_.width) return background_;
    return image_.pixels[size_t(y * image_.width + x)];
  }
  uint8_t Tag(int64_t x, int64_t y) const {
    if (y < 0 || x < 0 || x >= image_.width) return background_tag_;
    return image_.tags.empty() ? 0 : image_.tags[size_t(y * image_.width + x)];
  }
  // How many pixels from `at` on the predictor reproduces, across lines.
  int32_t Match(int predictor, int64_t at, int64_t total) const {
    int32_t m = 0;
    // The cap lies above two longest runs (34114), so one match can still need splitting.
    for (int64_t i = at; i < total && m < 40000; ++i, ++m) {
      const int64_t x = i % image_.width, y = i / image_.width;
      int64_t px = x, py = y - 1;
      switch (predictor) {
        case 0: px = x - 1, py = y; break;
        case 1: break;
        case 2: px = x - 1; break;
        case 3: px = x + 1; break;
        default:
          // At distance 1 the pixel on the left is already predictor 0, so this one looks two to
          // the right in the line above.
          if (f_.same_line_distance == 1) px = x + 2;
          else px = x - f_.same_line_distance, py = y;
      }
      // Whole slots are compared, so a change in a byte the format does not code also ends the
      // run. That only shortens runs.
      if (Pixel(px, py) != Pixel(x, y) || Tag(px, py) != Tag(x, y)) break;
    }
    return m;
  }
  void Symbols(const std::string& bits) {
    for (int s : symbol_streams_) streams_[size_t(s)] += bits;
  }
  void Switch() {
    table_ ^= 1;
    Symbols("11111 0");
  }
  void Run(int code, int32_t length) {
    static const char* kTable1[] = {"0", "110", "11100", "11101", "11110"};
    // The second table swaps the codes of a literal and run code 0; the others stay.
    Symbols(std::string(code == 0 && table_ ? "10" : kTable1[code]) + RunLengthBits(length));
  }
  void Flush() {
    if (pending_ > 0) Run(pending_code_, pending_);
    pending_ = 0;
  }
  void Literal(int64_t at) {
    const int64_t x = at % image_.width, y = at / image_.width;
    Symbols(table_ ? "0" : "10");
    const uint32_t cur = Pixel(x, y), left = Pixel(x - 1, y);
    const std::string tag = f_.tag_bits ? TagBits(uint8_t((Tag(x, y) - Tag(x - 1, y)) & mask_)) : "";
    const bool three = f_.colour_model == 2 || f_.colour_model == 3;
    if (three && f_.tag_flags) streams_[0] += tag;
    for (size_t k = 0; k < bytes_.size(); ++k) {
      const int shift = 8 * bytes_[k];
      // The difference wraps to a signed byte: from 250 to 3 is -247, coded as +9.
      streams_[size_t(component_streams_[k])] += DifferenceBits(int8_t(uint8_t((cur >> shift) - (left >> shift))));
    }
    if (!three || !f_.tag_flags)
      for (int s : symbol_streams_) streams_[size_t(s)] += tag;
  }
  std::string TagBits(uint8_t t) const {
    // The masked difference is read as a signed byte: -1 is coded as +15 with four tag bits, but
    // as -1 with eight.
    if (f_.colour_model == 2 || f_.colour_model == 3) return DifferenceBits(int8_t(t));
    static const char* kTwo[] = {"0", "10", "110", "111"};
    static const char* kThree[] = {"0", "100", "1010", "1011", "1100", "1101", "1110", "1111"};
    return f_.tag_bits == 2 ? kTwo[t] : kThree[t];
  }

  // The format, image and generator are only referenced and must outlive the writer.
  const Alla2Format& f_;
  const Image& image_;
  std::mt19937& random_;
  uint32_t background_;
  uint8_t background_tag_ = 0, mask_ = 0;
  std::vector<int> bytes_, symbol_streams_, component_streams_;
  std::vector<std::string> streams_;
  std::array<int, 5> places_{0, 1, 2, 3, 4};
  int table_ = 0;
  int32_t pending_ = 0;
  // Fixed when the run starts, and meaningful only while pending_ is above 0.
  int pending_code_ = 0;
};

// Lines made of pieces of the line above (shifted or not), runs of one
// colour and noise, so that every predictor finds something.
Image RandomImage(const Alla2Format& f, std::mt19937& random) {
  Image image;
  image.width = f.width;
  image.height = f.height;
  const int64_t n = int64_t(f.width) * f.height;
  const uint32_t background = uint32_t(Alla2Background(f)) * 0x01010101u;
  const uint32_t slot_mask = f.colour_model == 0 || f.colour_model == 1 ? 0xFF : 0xFFFFFFFF;
  const uint8_t mask = f.tag_bits ? uint8_t(255u >> (8 - f.tag_bits)) : 0;
  image.pixels.resize(size_t(n));
  if (mask) image.tags.resize(size_t(n));
  const uint32_t palette[4] = {background, uint32_t(random()) & slot_mask, uint32_t(random()) & slot_mask, 0};
  for (int64_t i = 0; i < n;) {
    const int64_t piece = 1 + random() % 40;
    const int kind = int(random() % 5);
    const uint32_t colour = palette[random() % 4];
    // Tags drawn here are 0 to 3 at most, yet negative differences reach the high codes: 1 after 2
    // gives 7 under three bits.
    const uint8_t tag = uint8_t(random() % 4 & mask);
    for (int64_t j = 0; j < piece && i < n; ++j, ++i) {
      // Kinds 0 to 3 copy from two left of the pixel above to one right of it, by plain index, so
      // they wrap across line ends. At width 1, kind 3 reads the pixel itself, still 0 from the
      // resize.
      const int64_t above = i - f.width + int64_t(kind) - 2;
      uint32_t v = colour;
      uint8_t t = tag;
      // Where nothing lies above, kinds 0 to 3 keep the piece's single colour and tag.
      if (kind < 4 && above >= 0) v = image.pixels[size_t(above)], t = mask ? image.tags[size_t(above)] : 0;
      else if (kind == 4) v = uint32_t(random()) & slot_mask, t = uint8_t(random() % 4 & mask);
      image.pixels[size_t(i)] = v;
      if (mask) image.tags[size_t(i)] = t;
    }
  }
  return image;
}

// The expected decoder output; the choice and order of bytes must match bytes_ in the writer.
std::vector<uint8_t> CodedBytes(const Alla2Format& f, const Image& image) {
  std::vector<uint8_t> out;
  const bool three = f.colour_model == 2 || f.colour_model == 3;
  const std::vector<int> bytes = f.colour_model == 4 ? std::vector<int>{0, 1, 2, 3}
                                 : three             ? (f.layout_code == 1 ? std::vector<int>{1, 2, 3} : std::vector<int>{0, 1, 2})
                                                     : std::vector<int>{0};
  for (uint32_t v : image.pixels)
    for (int k : bytes) out.push_back(uint8_t(v >> (8 * k)));
  return out;
}

TEST(Alla2RandomStreams, DecodeToTheirImages) {
  struct Variant {
    int32_t model, stream_count, tag_bits, tag_flags, layout, distance;
  };
  const Variant variants[] = {
      {1, 1, 0, 0, 1, 1}, {0, 1, 2, 0, 1, 8}, {1, 1, 3, 0, 1, 1},  {4, 1, 0, 0, 1, 8}, {2, 1, 0, 0, 1, 1},
      {3, 1, 4, 1, 2, 1}, {2, 1, 8, 0, 2, 32}, {1, 4, 2, 0, 1, 1}, {4, 4, 0, 0, 1, 1}, {4, 4, 3, 0, 1, 8},
      {1, 5, 0, 0, 1, 8}, {0, 5, 3, 0, 1, 1}, {4, 5, 0, 0, 1, 1},  {4, 5, 2, 0, 1, 8},
  };
  // The fixed seed makes a failure repeatable. One generator feeds images and writer, so an added
  // draw changes everything after it.
  std::mt19937 random(20261217);
  int codes[5] = {}, literals = 0, switches = 0;  // so that the writer is known to use them all
  for (const Variant& v : variants) {
    for (int round = 0; round < 12; ++round) {
      Alla2Format f;
      f.colour_model = v.model;
      f.stream_count = v.stream_count;
      f.tag_bits = v.tag_bits;
      f.tag_flags = v.tag_flags;
      f.layout_code = v.layout;
      f.same_line_distance = v.distance;
      f.width = 1 + int32_t(random() % (round < 10 ? 50 : 3000));
      // Height can be 0, which tests a stream without pixels.
      f.height = int32_t(random() % (round < 10 ? 12 : 30));
      const Image image = RandomImage(f, random);
      const std::vector<std::vector<uint8_t>> streams = Alla2StreamWriter(f, image, random).Write();
      std::vector<Alla2Item> trace;
      const Decoded d = DecodeAlla2(Spans(streams), f, &trace);
      for (const Alla2Item& item : trace) {
        if (item.kind == Alla2Item::kRun) ++codes[item.run_code];
        literals += item.kind == Alla2Item::kLiteral;
        switches += item.kind == Alla2Item::kSwitch;
      }
      ASSERT_TRUE(d.ok()) << "model " << v.model << ", " << v.stream_count << " streams, round " << round << ": " << d.error;
      EXPECT_EQ(d.image.pixels, CodedBytes(f, image)) << "model " << v.model << ", " << v.stream_count << " streams, round " << round;
      EXPECT_EQ(d.image.tags, image.tags) << "model " << v.model << ", " << v.stream_count << " streams, round " << round;
    }
  }
  // Counted from the decoder's trace, so a writer change that stops using some code fails here
  // instead of quietly testing less.
  for (int count : codes) EXPECT_GT(count, 0);
  EXPECT_GT(literals, 0);
  EXPECT_GT(switches, 0);
}

}  // namespace
}  // namespace es2_testing
