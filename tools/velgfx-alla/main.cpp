// velgfx-alla: reads the pages of an ALLA file (the ALLA formatter's page
// headers and line code) or of a DQZ printer-language file back through
// the edge sink's ALLA decoder and writes each page as a PNG picture, so
// that an encoded page can be looked at and compared with the page
// rendered directly.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <algorithm>
#include <vector>

#include "cli/command_line.h"
#include "cli/png_file.h"
#include "cli/text_fields.h"
#include "cli/tool_main.h"
#include "EdgeSink/src/es_internal.h"
#include "Imager/sif_memory.h"

namespace {

// Pixels lie row by row with no padding, three bytes each, so pixel (x, y) starts at (y * width +
// x) * 3.
struct Page {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgb;
};

// One decoder serves all pages of a file, while each Read builds and destroys its own pool, input
// and stage. The library heap lives inside block, so the destructor ends the heap first and the
// vector frees its memory afterwards.
struct Decoder {
  SIF_MemoryContext* heap;
  std::vector<uint8_t> block;
  Decoder() : block(size_t(64) << 20) { heap = SIF_Memory_Create(block.data(), uint32_t(block.size()), 1, "C:\\Temp\\"); }
  ~Decoder() { SIF_Memory_Destroy(heap); }

  // One page of code at the descriptor's position; afterwards the position
  // stands after the page's last byte. rgb: byte offsets of red, green and
  // blue in a decoded pixel (gray pages: all 0).
  bool Read(int fd, int32_t width, int32_t height, const ES_PlaneFormat& format, int32_t extra, const int rgb[3],
            Page* page) {
    const ES_Descriptor d{0, 0, 4, 0, 32, 3, 1, 1};
    ES_LinePool* pool = ES_LinePool_Create(heap, width, height, 4, &d);
    ES_Buffer* input = ES_Buffer_Create(ES_BUFFER_FILE_READER, 1 << 16, 0, nullptr, heap);
    // Created only when both the pool and the input exist; a null decoder skips the page work and
    // makes Read return false.
    ES_Stage* decoder =
        pool && input ? ES_ALLADecoder_Create(8, extra, &format, 8, extra, &format, pool, input, nullptr, heap) : nullptr;
    bool ok = decoder != nullptr;
    page->width = width;
    page->height = height;
    page->rgb.assign(size_t(width) * size_t(height) * 3, 0);
    // Chosen by the colour mode and not by format.bytesPerPixel: an expanded colour line is
    // stepped four bytes per pixel, even for a format of three bytes.
    const int32_t bpp = format.colorMode <= 1 ? 1 : 4;
    if (ok) {
      input->ops.Open(input, nullptr, 0, ES_WINDOW_READ, fd);
      decoder->ops.SelectPlaneSet(decoder, 1);
      ok = decoder->ops.StartPage(decoder, width, height, &format) == 0;
      for (int32_t y = 0; ok && y < height; ++y) {
        ES_RunLine* line = decoder->ops.GetLine(decoder);
        if (!line) {
          ok = false;
          break;
        }
        // The line must be expanded before its data can be indexed by pixel.
        ES_RunLine_Expand(line, bpp);
        for (int32_t x = 0; x < width; ++x) {
          const uint8_t* p = line->data + bpp * x;
          uint8_t* out = page->rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3;
          for (int c = 0; c < 3; ++c) out[c] = p[rgb[c]];
        }
        // Handed back only after its pixels are copied, since the line belongs to the decoder.
        decoder->ops.PutLine(decoder, line);
      }
      // EndPage runs only when every line arrived; a page that failed at any step, EndPage
      // included, is aborted instead.
      ok = ok && decoder->ops.EndPage(decoder) == 0;
      if (!ok) ES_ALLADecoder_AbortPage(decoder);
    }
    // The pool is released directly only when no decoder was made to take it. The input goes last
    // because the decoder reads from it.
    if (decoder) decoder->ops.Destroy(decoder);
    else if (pool) ES_LinePool_Release(pool);
    if (input) input->ops.Destroy(input);
    return ok;
  }
};

// What is wrong with the page after the last one read; exit code 1.
int Fail(int pagesRead, const std::string& what) {
  std::fprintf(stderr, "velgfx-alla: page %d: %s\n", pagesRead + 1, what.c_str());
  return 1;
}

bool WritePage(const std::string& prefix, int number, const Page& page) {
  const std::string path = prefix + std::to_string(number) + ".png";
  if (velcli::WriteRgbPng(path, page.width, page.height, page.rgb)) return true;
  std::fprintf(stderr, "velgfx-alla: cannot write %s: %s\n", velcli::Escaped(path).c_str(),
               errno ? std::strerror(errno) : "the picture could not be written");
  return false;
}

// Big-endian: bytes 00 00 03 52 give 850. The casts keep a high first byte from being shifted into
// the sign bit of an int.
uint32_t BE32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

bool ReadAll(int fd, void* to, size_t n) { return ::read(fd, to, n) == ssize_t(n); }

// Pages with the ALLA formatter's 16- or 32-byte headers.
int AllaPages(int fd, const std::string& prefix) {
  Decoder decoder;
  int pages = 0;
  for (;;) {
    uint8_t h[32];
    // Zero bytes at a page boundary is the normal end of the file, while 1 to 15 bytes is a broken
    // header. This relies on Read leaving the position just after the page's code.
    const ssize_t got = ::read(fd, h, 16);
    if (got == 0) break;
    if (got != 16 || h[0] != 0xC2 || h[1] != 0xC0 || h[2] != 0xCF || (h[3] != 0xBA && h[3] != 0xBB)) {
      std::fprintf(stderr, "velgfx-alla: page %d: no ALLA page header\n", pages + 1);
      return 1;
    }
    // A field of 0x80000000 or more turns negative here and is refused by the size check below,
    // before the picture is allocated.
    const int32_t width = int32_t(BE32(h + 4)), height = int32_t(BE32(h + 8));
    ES_PlaneFormat format{2, 4, 2, 0};
    int32_t extra = 0;
    if (h[3] == 0xBB) {
      // The longer header's second half must be consumed before decoding, or the decoder would
      // start inside the header.
      if (!ReadAll(fd, h + 16, 16)) return Fail(pages, "the page header is cut short");
      format = ES_PlaneFormat{int32_t(BE32(h + 12)), int32_t(BE32(h + 16)), int32_t(BE32(h + 20)),
                              int32_t(BE32(h + 24))};
      extra = 255;
    } else {
      // The short header gives only a bit count: 8 is gray without extra data, 16 is gray with 8
      // extra bits, 32 is colour with 8, and other counts keep the colour format with none.
      const int32_t bits = h[14] << 8 | h[15];
      if (bits == 8 || bits == 16) format = ES_PlaneFormat{0, 1, 0, 0};
      extra = bits == 16 || bits == 32 ? 8 : 0;
    }
    if (width <= 0 || height <= 0 || width > 32767 || height > 65535)
      return Fail(pages, "the page size " + std::to_string(width) + " x " + std::to_string(height) +
                             " is outside 1 x 1 to 32767 x 65535");
    const bool gray = format.colorMode <= 1;
    // With the extra byte in front, red, green and blue are bytes 1, 2 and 3 of a pixel; otherwise
    // they are bytes 0, 1 and 2.
    const int first = format.extraPosition == 1 ? 1 : 0;
    const int rgb[3] = {gray ? 0 : first, gray ? 0 : first + 1, gray ? 0 : first + 2};
    Page page;
    if (!decoder.Read(fd, width, height, format, extra, rgb, &page))
      return Fail(pages, "the code cannot be read (cut short or damaged)");
    // Counted only after a successful read, so Fail names the page being read and WritePage gets a
    // number that starts at 1.
    ++pages;
    if (!WritePage(prefix, pages, page)) return 1;
  }
  std::printf("%d page(s)\n", pages);
  return pages > 0 ? 0 : 1;
}

// A DQZ job: each page's image command and its data.
int DqzPages(int fd, const std::string& prefix) {
  std::vector<uint8_t> job;
  uint8_t buffer[1 << 16];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) job.insert(job.end(), buffer, buffer + n);
  Decoder decoder;
  int pages = 0;
  const uint8_t image[2] = {0x43, 0x71};
  // Where the next search starts; it moves past each page's data so that image bytes are not taken
  // for a command.
  size_t at = 0;
  for (;;) {
    const auto it = std::search(job.begin() + long(at), job.end(), image, image + 2);
    if (it == job.end()) break;
    const size_t c = size_t(it - job.begin());
    // The 48 bytes are the 2 searched for, 32 skipped and 14 of fields, so this check covers every
    // p index below, up to p[13].
    if (c + 48 > job.size()) return Fail(pages, "the image command is cut short");
    const uint8_t* p = job.data() + c + 2 + 32;
    const int32_t width = p[0] << 8 | p[1], height = p[2] << 8 | p[3];
    const uint8_t colour = p[6], compression = p[9];
    const uint32_t length = BE32(p + 10);
    const size_t data = c + 48;
    // Both the temporary file and the raw copy take their bytes from this range, and the next
    // search starts at its end.
    if (data + length > job.size()) return Fail(pages, "the image data is cut short");
    if (width <= 0 || height <= 0) return Fail(pages, "the image has no pixels");
    ES_PlaneFormat format;
    int rgb[3];
    if (colour == 4) {
      format = ES_PlaneFormat{2, 3, 0, 1};  // three bytes, reversed
      rgb[0] = 2;
      rgb[1] = 1;
      rgb[2] = 0;
    } else if (colour == 3) {
      format = ES_PlaneFormat{0, 1, 0, 0};
      rgb[0] = rgb[1] = rgb[2] = 0;
    } else {
      std::fprintf(stderr, "velgfx-alla: page %d: colour code %d is not shown\n", pages + 1, colour);
      return 1;
    }
    Page page;
    if (compression == 8) {
      // The decoder reads from a descriptor, so the code goes through a temporary file. It is
      // unlinked at once and disappears when closed, whatever the outcome.
      char name[] = "/tmp/velgfx-alla-XXXXXX";
      const int tmp = mkstemp(name);
      if (tmp < 0) return Fail(pages, std::string("no temporary file: ") + std::strerror(errno));
      ::unlink(name);
      // Writing leaves the position at the end, hence the rewind before the decoder reads.
      const bool written = ::write(tmp, job.data() + data, length) == ssize_t(length);
      ::lseek(tmp, 0, SEEK_SET);
      const bool ok = written && decoder.Read(tmp, width, height, format, 0, rgb, &page);
      ::close(tmp);
      if (!ok) return Fail(pages, "the code cannot be read (cut short or damaged)");
    } else {
      // Raw pixels are packed as the format says, 3 bytes or 1, unlike the four-byte step of
      // decoded colour lines.
      const int32_t bpp = format.bytesPerPixel;
      if (length < uint32_t(width) * uint32_t(height) * uint32_t(bpp)) return Fail(pages, "the image data is cut short");
      page.width = width;
      page.height = height;
      page.rgb.resize(size_t(width) * size_t(height) * 3);
      // For colour pixel 2, red comes from data + 6 + 2 and goes to byte 6 of the picture.
      for (size_t i = 0; i < size_t(width) * size_t(height); ++i)
        for (int k = 0; k < 3; ++k) page.rgb[3 * i + size_t(k)] = job[data + i * size_t(bpp) + size_t(rgb[k])];
    }
    ++pages;
    if (!WritePage(prefix, pages, page)) return 1;
    at = data + length;
  }
  if (pages == 0) return Fail(0, "the job holds no image command");
  std::printf("%d page(s)\n", pages);
  return 0;
}

const velcli::Command kCommand[] = {
    {.synopsis = "FILE PREFIX",
     .summary = "writes each page of FILE (ALLA pages or a DQZ job) as PREFIX<N>.png",
     .min_args = 2,
     .max_args = 2,
     .run =
         [](const velcli::Invocation& in) {
           const std::string& path = in.Arg(0);
           const int fd = ::open(path.c_str(), O_RDONLY);
           if (fd < 0) throw velcli::Failure("cannot read " + velcli::Escaped(path) + ": " + std::strerror(errno));
           uint8_t first = 0;
           // pread leaves the file position at 0, so the page readers still see the first byte.
           const ssize_t got = ::pread(fd, &first, 1, 0);
           if (got == 0) {
             ::close(fd);
             throw velcli::Failure(velcli::Escaped(path) + " is empty");
           }
           // An ALLA page starts with 0xC2, so a first byte of 0x1B is enough to tell a DQZ job
           // from it.
           const bool dqz = got == 1 && first == 0x1B;
           const int rc = dqz ? DqzPages(fd, in.Arg(1)) : AllaPages(fd, in.Arg(1));
           ::close(fd);
           return rc;
         },
     .host_path_arg = 0},
};

const velcli::Tool kTool{.name = "velgfx-alla", .commands = kCommand,
                         .notes = "Exit codes: 0 every page written, 1 a page could not be read or written, 2 a wrong "
                                  "command line."};

}  // namespace

int main(int argc, char** argv) {
  return velcli::RunMain("velgfx-alla", argc, argv,
                         [](const std::vector<std::string>& words) { return velcli::Dispatch(kTool, words); });
}
