// Round trips through the encoder and the decoder over the parameter space:
// exact where the coding is lossless, within the stated loss where sampling
// or luma/chroma conversion is on.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>

#include "alla/testing/harness.h"

namespace alla::testing {
namespace {

struct Images {
  std::vector<Bytes> images;
  int32_t line_bytes;
};

void fill_lines(std::mt19937& rng, const Info& info, Bytes& image, int32_t lines);

Bytes make_image(std::mt19937& rng, const Info& info, int32_t lines) {
  const int32_t lb = info.compute_pixel_bytes_per_line();
  const int32_t pb = info.compute_pixel_bytes();
  Bytes image(static_cast<size_t>(lb) * lines);
  // Now and then an image that codes to no bit until its end: the
  // background, all zero (what the work lines hold after a reset with a
  // zero first byte), or one colour throughout.
  switch (rng() % 8) {
    case 0:
      std::fill(image.begin(), image.end(), info.init_colour);
      if (info.tag_bit) {
        const int32_t t = info.tag_first ? 0 : pb - 1;
        for (size_t i = static_cast<size_t>(t); i < image.size(); i += static_cast<size_t>(pb)) image[i] = info.init_tag;
      }
      break;
    case 1:
      break;
    case 2: {
      Bytes colour(static_cast<size_t>(pb));
      for (auto& b : colour) b = static_cast<uint8_t>(rng());
      for (size_t i = 0; i < image.size(); ++i) image[i] = colour[i % colour.size()];
      break;
    }
    default:
      fill_lines(rng, info, image, lines);
      break;
  }
  if (info.tag_bit) {
    const uint8_t mask = static_cast<uint8_t>((1 << info.tag_bit) - 1);
    const int32_t t = info.tag_first ? 0 : pb - 1;
    for (size_t i = static_cast<size_t>(t); i < image.size(); i += static_cast<size_t>(pb)) image[i] &= mask;
  }
  return image;
}

// Lines that give every token kind work: flat runs from a small palette,
// copies of the line above, periodic patterns and noise.
void fill_lines(std::mt19937& rng, const Info& info, Bytes& image, int32_t lines) {
  const int32_t lb = info.compute_pixel_bytes_per_line();
  const int32_t pb = info.compute_pixel_bytes();
  Bytes palette[4];
  for (auto& p : palette) {
    p.resize(static_cast<size_t>(pb));
    for (auto& b : p) b = static_cast<uint8_t>(rng() % 3 == 0 ? info.init_colour : rng());
  }
  for (int32_t y = 0; y < lines && lb > 0; ++y) {
    uint8_t* line = image.data() + static_cast<size_t>(y) * lb;
    const int kind = static_cast<int>(rng() % 5);
    if (kind == 0 && y > 0) {
      std::memcpy(line, line - lb, static_cast<size_t>(lb));
      if (lb && rng() % 2) line[rng() % lb] ^= static_cast<uint8_t>(1u << (rng() % 8));
    } else if (kind == 1) {
      for (int32_t i = 0; i < lb; ++i) line[i] = static_cast<uint8_t>(rng());
    } else {
      int32_t x = 0;
      while (x * pb < lb) {
        const Bytes& colour = palette[rng() % (kind == 2 ? 2 : 4)];
        const int32_t run = 1 + static_cast<int32_t>(rng() % 9);
        for (int32_t r = 0; r < run && (x + 1) * pb <= lb; ++r, ++x)
          std::memcpy(line + x * pb, colour.data(), static_cast<size_t>(pb));
        if ((x + 1) * pb > lb) {
          for (int32_t i = x * pb; i < lb; ++i) line[i] = static_cast<uint8_t>(rng());
          break;
        }
      }
    }
  }
}

std::string describe(const Info& i, int32_t lines) {
  std::ostringstream s;
  s << "width " << i.width << " lines " << lines << " bits " << i.image_bit << " tag " << i.tag_bit << "/"
    << i.tag_first << " referers";
  for (int32_t r : i.referers) s << " " << r;
  s << " differer " << i.differer << " types " << i.differ_type << "/" << i.tag_differ_type << " tables "
    << i.run_table << "/" << i.error_table << "/" << i.marker_table << " max_run " << i.max_run << " init "
    << int{i.init_colour} << "/" << int{i.init_tag} << " sampling " << i.h_sampling << "x" << i.v_sampling
    << " pattern " << i.sample_pattern << " conversion " << i.colour_conversion << " five " << int{i.five_streams};
  return s.str();
}

const int32_t kReferers[][5] = {
    {1, 129, 128, 130, 131}, {240, 1, 129, 128, 130}, {1, 129, 255, 255, 255}, {2, 129, 240, 131, 3},
    {129, 32, 1, 128, 255},  {1, 130, 8, 240, 131},   {131, 255, 255, 255, 255}, {5, 4, 3, 2, 1},
};

Info random_coding(std::mt19937& rng) {
  Info info;
  const auto& refs = kReferers[rng() % std::size(kReferers)];
  info.set_referers(refs);
  info.differer = static_cast<int32_t>(rng() % static_cast<uint32_t>(info.referer_count()));
  info.set_differ_types(1 + static_cast<int32_t>(rng() % 3), 1 + static_cast<int32_t>(rng() % 3));
  info.set_coding(1 + static_cast<int32_t>(rng() % 2), 1 + static_cast<int32_t>(rng() % 4),
                  5 + static_cast<int32_t>(rng() % 2));
  static const int32_t kMaxRuns[] = {0, 0, 1, 2, 3, 7, 255, 256};
  info.max_run = kMaxRuns[rng() % std::size(kMaxRuns)];
  info.set_init_values(static_cast<uint8_t>(rng() % 2 ? 255 : rng()), static_cast<uint8_t>(rng() % 4));
  if (rng() % 2) info.set_five_streams();
  return info;
}

struct RoundTrip {
  std::vector<Bytes> decoded;
  int32_t silent = 0;  // images that coded to no bit before terminate
};

// Encodes the images one after another on one encoder (reset between) and
// decodes every one of them likewise on one decoder.
RoundTrip round_trip(const Info& info, const std::vector<Bytes>& images, int32_t lines, int chunk,
                     ErrorRecord* failure) {
  RoundTrip result;
  const int32_t lb = info.compute_pixel_bytes_per_line();
  Info enc_info = info;
  ErrorRecord enc_error;
  LineSource source{nullptr, lb, 0};
  void* in_data[5] = {&source, &source, &source, &source, &source};
  Collector sinks[5];
  void* out_data[5] = {&sinks[0], &sinks[1], &sinks[2], &sinks[3], &sinks[4]};
  enc_info.set_stream_callbacks(LineSource::read, in_data, Collector::write, out_data);
  enc_info.set_error_record(&enc_error);
  CoreEnc enc(enc_info);
  std::vector<std::array<Bytes, 5>> coded;
  for (size_t n = 0; n < images.size(); ++n) {
    if (n) {
      enc.reset();
      for (auto& s : sinks) s.bytes.clear();
      enc.set_callback_out(Collector::write, out_data);
    }
    source = LineSource{&images[n], lb, 0};
    int32_t last = 0;
    for (int32_t y = 0; y < lines; ++y) {
      const int32_t total = enc.encode_line(-1, nullptr);
      EXPECT_GE(total, last);
      last = total;
    }
    if (last == 0) ++result.silent;
    const int32_t total = enc.terminate(kMarkerEoi, false);
    EXPECT_GT(total, 0);
    size_t sum = 0;
    std::array<Bytes, 5> streams;
    for (int k = 0; k < 5; ++k) {
      streams[k] = sinks[k].bytes;
      sum += streams[k].size();
    }
    EXPECT_EQ(static_cast<size_t>(total), sum);
    if (!info.five_streams) {
      for (int k = 1; k < 5; ++k) EXPECT_TRUE(streams[k].empty());
    }
    coded.push_back(streams);
  }
  if (enc_error.failed()) {
    *failure = enc_error;
    return result;
  }

  Info dec_info = info;
  ErrorRecord dec_error;
  ByteSource bytes[5];
  void* bytes_data[5] = {&bytes[0], &bytes[1], &bytes[2], &bytes[3], &bytes[4]};
  Collector image_sink;
  void* image_data[5] = {&image_sink, &image_sink, &image_sink, &image_sink, &image_sink};
  dec_info.set_stream_callbacks(ByteSource::read, bytes_data, Collector::write, image_data);
  dec_info.set_error_record(&dec_error);
  CoreDec dec(dec_info);
  for (size_t n = 0; n < images.size(); ++n) {
    if (n) {
      dec.reset();
      dec.set_callback_in(ByteSource::read, bytes_data);
    }
    for (int k = 0; k < 5; ++k) bytes[k] = ByteSource{coded[n][k], 0, chunk};
    image_sink.bytes.clear();
    for (int32_t y = 0; y < lines; ++y) EXPECT_GE(dec.decode_line(), 0) << dec_error.code;
    EXPECT_EQ(dec.terminate(), 0) << (dec_error.message ? dec_error.message : "");
    result.decoded.push_back(image_sink.bytes);
  }
  if (dec_error.failed()) *failure = dec_error;
  return result;
}

// Two images per coder pair, with a reset between, over random parameter
// sets; every image is decoded, also those that code to nothing but their
// pending run and EOI.
TEST(AllaRoundTrip, LosslessOverTheParameterSpace) {
  std::mt19937 rng(20261216);
  int silent = 0;
  static const int32_t kBits[] = {1, 2, 4, 8, 16, 24, 32};
  for (int n = 0; n < 3000; ++n) {
    Info info = random_coding(rng);
    const int32_t bits = kBits[rng() % std::size(kBits)];
    const int32_t width = rng() % 8 == 0 ? 1 : static_cast<int32_t>(rng() % 40);
    const int32_t lines = rng() % 16 == 0 ? 0 : 1 + static_cast<int32_t>(rng() % 9);
    info.set_image(width, lines, bits);
    if (bits >= 8 && rng() % 2) info.set_tag_format(1 + static_cast<int32_t>(rng() % 3), static_cast<int32_t>(rng() % 2));
    SCOPED_TRACE(describe(info, lines));
    std::vector<Bytes> images = {make_image(rng, info, lines), make_image(rng, info, lines)};
    ErrorRecord failure;
    const RoundTrip r = round_trip(info, images, lines, 1 + static_cast<int>(rng() % 64), &failure);
    ASSERT_FALSE(failure.failed()) << failure.code << " " << (failure.message ? failure.message : "");
    ASSERT_EQ(r.decoded.size(), images.size());
    for (size_t i = 0; i < images.size(); ++i) EXPECT_EQ(r.decoded[i], images[i]) << "image " << i;
    silent += r.silent;
    if (HasFailure()) return;
  }
  // The cases that once lost their image are well represented.
  EXPECT_GT(silent, 600);
}

// Images that code to no bit before terminate: their pending run alone
// stands for the picture.
TEST(AllaRoundTrip, SilentImagesComeBack) {
  struct Case {
    const char* name;
    int32_t referers[5];
    uint8_t init_colour;
    uint8_t init_tag;
    int32_t tag_bit;
    int32_t tag_first;
    int32_t bits;
    uint8_t value;   // every byte of the image
    int32_t silent;  // of the two images, one before and one after reset
  };
  const Case cases[] = {
      // The two-colour reference's recent colours start at 0, so it runs
      // over a zero line that differs from the background 169.
      {"two-colour zero line", {240, 1, 129, 255, 255}, 169, 0, 0, 0, 8, 0, 2},
      // After reset the work lines hold the background's first byte, the
      // tag 0: an all-zero image is a copy of the line above.
      {"zero image after reset", {129, 1, 255, 255, 255}, 255, 0, 2, 1, 24, 0, 1},
      {"background", {1, 129, 128, 130, 131}, 0, 0, 0, 0, 8, 0, 2},
      {"background 255 of 32 bits", {1, 129, 128, 130, 131}, 255, 255, 0, 0, 32, 255, 2},
  };
  for (const Case& c : cases) {
    for (bool five : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (five ? ", five streams" : ""));
      Info info;
      info.set_image(9, 4, c.bits);
      info.set_referers(c.referers);
      info.set_init_values(c.init_colour, c.init_tag);
      if (c.tag_bit) info.set_tag_format(c.tag_bit, c.tag_first);
      if (five) info.set_five_streams();
      const Bytes image(static_cast<size_t>(info.compute_pixel_bytes_per_line()) * 4, c.value);
      ErrorRecord failure;
      const RoundTrip r = round_trip(info, {image, image}, 4, 1024, &failure);
      ASSERT_FALSE(failure.failed()) << failure.code;
      EXPECT_EQ(r.silent, c.silent);
      ASSERT_EQ(r.decoded.size(), 2u);
      EXPECT_EQ(r.decoded[0], image);
      EXPECT_EQ(r.decoded[1], image);
    }
  }
}

// Lines of one value (blank paper) among lines that break it: the decoder
// leaves out runs that would write the value a line holds throughout
// already, and writes runs by chunks away from the line end. Each letter is
// a line: the background (0) or another value (a, b) over the whole line,
// the background with a unit changed at the start, in the middle or at the
// end (s, m, e), a ramp (z), or a pattern of 32 bytes then the ramp (p).
TEST(AllaRoundTrip, FlatLinesAmongOthers) {
  struct Case {
    const char* lines;
    int32_t referers[5];
    uint8_t background;
  };
  const Case cases[] = {
      {"aaaaaaaaaaaa", {1, 129, 128, 130, 131}, 0},
      {"aaaaaaaaaaaa", {1, 129, 128, 130, 131}, 7},
      {"aaaabaaaacaaad", {1, 129, 128, 130, 131}, 0},
      {"aaaazaaaazzaaa", {129, 1, 128, 130, 131}, 7},
      {"aaabbbaaa000aaa", {129, 128, 1, 255, 255}, 0},
      {"aaaasaaaaeaaaam", {1, 129, 255, 255, 255}, 7},
      {"0000a0000s0000", {1, 129, 128, 130, 131}, 0},
      {"0000s0000m0000e0000z000", {1, 129, 128, 130, 131}, 7},
      {"000s000m000e000", {129, 1, 128, 130, 131}, 0},
      // Copies from 16 and 32 units to the left: 64 bytes and more away for
      // four-byte units.
      {"zzazzmz0zzpzzpzap", {32, 16, 129, 1, 255}, 0},
  };
  for (const Case& c : cases) {
    for (int32_t bits : {8, 32}) {
      for (int32_t width : {5, 37, 300, 5000}) {
        SCOPED_TRACE(std::string(c.lines) + ", " + std::to_string(bits) + " bits, width " + std::to_string(width));
        Info info;
        const int32_t lines = static_cast<int32_t>(std::strlen(c.lines));
        info.set_image(width, lines, bits);
        info.set_referers(c.referers);
        info.set_init_value(c.background);
        const int32_t pb = bits / 8;
        const int32_t lb = width * pb;
        Bytes image(static_cast<size_t>(lb) * lines);
        for (int32_t y = 0; y < lines; ++y) {
          uint8_t* line = image.data() + static_cast<size_t>(y) * lb;
          const char k = c.lines[y];
          const uint8_t flat = k == 'a' ? 0xA5 : k == 'b' ? 0x3C : c.background;
          std::memset(line, flat, static_cast<size_t>(lb));
          if (k == 's') line[0] ^= 1;
          if (k == 'm') line[(width / 2) * pb] ^= 1;
          if (k == 'e') line[lb - 1] ^= 1;
          if (k == 'z')
            for (int32_t i = 0; i < lb; ++i) line[i] = static_cast<uint8_t>(i / 3 % 37);
          if (k == 'p')
            for (int32_t i = 0; i < lb; ++i) line[i] = static_cast<uint8_t>(i < lb / 2 ? i % 32 * 5 + 1 : i / 3 % 37);
        }
        const Encoded e = encode(info, image, lines, lb);
        ASSERT_FALSE(e.error.failed()) << e.error.code;
        const Decoded d = decode(info, e.streams, lines);
        ASSERT_FALSE(d.error.failed()) << d.error.code;
        EXPECT_EQ(d.image, image);
      }
    }
  }
}

// Pixel replication (sample pattern 0): units are means of the pixels of a
// sampling block, each pixel of the block decodes to its unit.
TEST(AllaRoundTrip, ReplicationSamplingDecodesToBlockMeans) {
  std::mt19937 rng(7);
  static const int32_t kBits[] = {8, 16, 24, 32};
  for (int n = 0; n < 200; ++n) {
    Info info = random_coding(rng);
    const int32_t bits = kBits[rng() % std::size(kBits)];
    const int32_t width = 1 + static_cast<int32_t>(rng() % 21);
    const int32_t lines = 1 + static_cast<int32_t>(rng() % 9);
    info.set_image(width, lines, bits);
    if (rng() % 2) info.set_tag_format(1 + static_cast<int32_t>(rng() % 3), static_cast<int32_t>(rng() % 2));
    const int32_t h = 1 + static_cast<int32_t>(rng() % 2);
    const int32_t v = h == 1 ? 2 : 1 + static_cast<int32_t>(rng() % 2);
    info.set_sampling(h, v);
    SCOPED_TRACE(describe(info, lines));
    const Bytes image = make_image(rng, info, lines);
    ErrorRecord failure;
    const std::vector<Bytes> decoded = round_trip(info, {image}, lines, 1024, &failure).decoded;
    ASSERT_FALSE(failure.failed()) << failure.code << " " << (failure.message ? failure.message : "");
    ASSERT_EQ(decoded.size(), 1u);

    const int32_t pb = info.compute_pixel_bytes();
    const int32_t lb = info.compute_pixel_bytes_per_line();
    const int32_t t = info.tag_bit ? (info.tag_first ? 0 : pb - 1) : -1;
    auto px = [&](int32_t x, int32_t y) {
      x = std::min(x, width - 1);
      y = std::min(y, lines - 1);
      return image.data() + static_cast<size_t>(y) * lb + x * pb;
    };
    Bytes expected(image.size());
    for (int32_t y = 0; y < lines; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        const int32_t x0 = x / h * h;
        const int32_t y0 = y / v * v;
        for (int32_t j = 0; j < pb; ++j) {
          int32_t value;
          if (j == t) {
            value = px(x0, y0)[j];
          } else if (h == 2 && v == 1) {
            value = (px(x0, y0)[j] + px(x0 + 1, y0)[j]) >> 1;
          } else if (h == 1) {
            value = (px(x0, y0)[j] >> 1) + (px(x0, y0 + 1)[j] >> 1);
          } else {
            value = ((px(x0, y0)[j] + px(x0 + 1, y0)[j]) >> 2) + ((px(x0, y0 + 1)[j] + px(x0 + 1, y0 + 1)[j]) >> 2);
          }
          expected[static_cast<size_t>(y) * lb + x * pb + j] = static_cast<uint8_t>(value);
        }
      }
    }
    EXPECT_EQ(decoded[0], expected);
    if (HasFailure()) return;
  }
}

// Luma/chroma: pictures whose colour is constant over every sampling block
// come back within the rounding of the 12-bit conversion.
TEST(AllaRoundTrip, LumaChromaWithinConversionLoss) {
  std::mt19937 rng(99);
  int worst = 0;
  for (int n = 0; n < 240; ++n) {
    Info info = random_coding(rng);
    const int32_t width = 1 + static_cast<int32_t>(rng() % 21);
    const int32_t lines = 1 + static_cast<int32_t>(rng() % 9);
    info.set_image(width, lines, 24);
    if (rng() % 2) info.set_tag_format(1 + static_cast<int32_t>(rng() % 3), static_cast<int32_t>(rng() % 2));
    const int32_t h = 1 + static_cast<int32_t>(rng() % 2);
    const int32_t v = 1 + static_cast<int32_t>(rng() % 2);
    info.set_sampling(h, v);
    info.set_sample_pattern(1 + static_cast<int32_t>(rng() % 2));
    info.set_colour_conversion(1 + static_cast<int32_t>(rng() % 2));
    SCOPED_TRACE(describe(info, lines));
    const int32_t pb = info.compute_pixel_bytes();
    const int32_t lb = info.compute_pixel_bytes_per_line();
    Bytes image = make_image(rng, info, lines);
    // Every pixel of a block takes the block's first pixel.
    for (int32_t y = 0; y < lines; ++y)
      for (int32_t x = 0; x < width; ++x)
        std::memcpy(image.data() + static_cast<size_t>(y) * lb + x * pb,
                    image.data() + static_cast<size_t>(y / v * v) * lb + (x / h * h) * pb, static_cast<size_t>(pb));
    ErrorRecord failure;
    const std::vector<Bytes> decoded = round_trip(info, {image}, lines, 1024, &failure).decoded;
    ASSERT_FALSE(failure.failed()) << failure.code << " " << (failure.message ? failure.message : "");
    ASSERT_EQ(decoded.size(), 1u);
    ASSERT_EQ(decoded[0].size(), image.size());
    const int32_t t = info.tag_bit ? (info.tag_first ? 0 : pb - 1) : -1;
    for (size_t i = 0; i < image.size(); ++i) {
      if (static_cast<int32_t>(i % pb) == t) {
        ASSERT_EQ(decoded[0][i], image[i]) << "tag at " << i;
      } else {
        worst = std::max(worst, std::abs(decoded[0][i] - image[i]));
      }
    }
  }
  EXPECT_LE(worst, 3);
}

}  // namespace
}  // namespace alla::testing

namespace alla::testing {
namespace {

// After a reset the margins hold the background's first byte; the two-colour
// reference must compare the unit left of line start the same way on both
// sides, whatever storage padding the encoder keeps.
TEST(AllaRoundTrip, ResetKeepsTwoColourRunsInStep) {
  Info info;
  info.set_image(3, 1, 24);
  const int32_t refs[5] = {240, 255, 255, 255, 255};
  info.set_referers(refs);
  info.set_init_value(255);
  const Bytes first = {0x12, 0x34, 0x56, 0xFF, 0xFF, 0xFF, 0xAB, 0xCD, 0xEF};
  const Bytes second(9, 0xFF);
  ErrorRecord failure;
  const std::vector<Bytes> decoded = round_trip(info, {first, second}, 1, 1024, &failure).decoded;
  ASSERT_FALSE(failure.failed()) << failure.code;
  EXPECT_EQ(decoded[0], first);
  EXPECT_EQ(decoded[1], second);
}

// After a reset with a tag-first background 03 FF FF FF the work lines hold
// 03 everywhere; references that read the right margin must see the same.
TEST(AllaRoundTrip, ResetWithTagFirstBackground) {
  Info info;
  info.set_image(4, 3, 24);
  info.set_tag_format(2, 1);
  info.set_init_values(255, 3);
  const int32_t refs[5] = {131, 130, 1, 255, 255};
  info.set_referers(refs);
  Bytes image(4 * 4 * 3);
  for (size_t i = 0; i < image.size(); i += 4) {
    image[i] = 3;
    image[i + 1] = image[i + 2] = image[i + 3] = 0xFF;
  }
  image[0] = 1;  // one unit that is not background starts the code
  ErrorRecord failure;
  const std::vector<Bytes> decoded = round_trip(info, {image, image}, 3, 1024, &failure).decoded;
  ASSERT_FALSE(failure.failed()) << failure.code;
  EXPECT_EQ(decoded[0], image);
  EXPECT_EQ(decoded[1], image);
}

}  // namespace
}  // namespace alla::testing
