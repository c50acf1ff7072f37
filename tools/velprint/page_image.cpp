/*
 * Picks the reader for a page image by its first eight bytes and checks page sizes for the
 * readers. LooksLikePageImage and Open both look through Peek, which puts the stream back, so a
 * caller can ask first and open afterwards. The chosen reader then starts at the signature again.
 */
#include "page_image.h"

#include <array>
#include <cstring>

#include "page_image_formats.h"

namespace velprint {
namespace {

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The first bytes, put back.
std::array<char, 8> Peek(std::istream& in, std::streamsize* got) {
  std::array<char, 8> head{};
  const auto start = in.tellg();
  in.read(head.data(), head.size());
  *got = in.gcount();
  // A file shorter than eight bytes leaves the fail bit set, and seekg does nothing on a failed
  // stream, so the state is cleared first.
  in.clear();
  in.seekg(start);
  return head;
}

bool IsPng(const std::array<char, 8>& head, std::streamsize got) {
  return got == 8 && std::memcmp(head.data(), kPngSignature.data(), 8) == 0;
}

bool IsPnm(const std::array<char, 8>& head, std::streamsize got) {
  return got >= 2 && head[0] == 'P' && (head[1] == '4' || head[1] == '5' || head[1] == '6');
}

}  // namespace

void PageImageReader::SetSize(int64_t width, int64_t height) {
  if (width < 1 || height < 1) Fail("the image has no pixels (" + std::to_string(width) + " x " + std::to_string(height) + ")");
  if (width > kMaxPageImageSide || height > kMaxPageImageSide)
    Fail("the image is " + std::to_string(width) + " x " + std::to_string(height) + " pixels; a page image has at most " +
         std::to_string(kMaxPageImageSide) + " on either side");
  // Both sides are at most 30000 by now, so the product cannot overflow. 30000 x 30000 passes the
  // side check and is refused here with 900000000 pixels.
  if (width * height > kMaxPageImagePixels)
    Fail("the image has " + std::to_string(width * height) + " pixels; a page image has at most " +
         std::to_string(kMaxPageImagePixels));
  width_ = static_cast<int32_t>(width);
  height_ = static_cast<int32_t>(height);
}

bool LooksLikePageImage(std::istream& in) {
  std::streamsize got = 0;
  const auto head = Peek(in, &got);
  return IsPng(head, got) || IsPnm(head, got);
}

std::unique_ptr<PageImageReader> PageImageReader::Open(std::istream& in, const std::string& name) {
  std::streamsize got = 0;
  const auto head = Peek(in, &got);
  if (IsPng(head, got)) return OpenPngPage(in, name);
  if (IsPnm(head, got)) return OpenPnmPage(in, name);
  throw InputError(name, 0, "not a page image: PNG or binary PNM (P4, P5, P6) are read");
}

}  // namespace velprint
