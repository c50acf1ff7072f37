#include "job_decode.h"

#include <fstream>

#include "page_pictures.h"
#include "pclxl/testing/reader/pxl_reader.h"
#include "sink_setup.h"

namespace velprint {
namespace {

// Each downloaded TrueType font the reader rebuilt, as DIR/font-N.ttf, and
// beside it DIR/font-N.glyphs: the identifiers of the glyphs the job sent,
// one line, so that its outlines can be checked against the source font.
void WriteRebuiltFonts(const pxl_testing::Result& r, const std::string& name, const std::string& folder) {
  int n = 0;
  for (const pxl_testing::DownloadedFontRecord& font : r.fonts) {
    if (font.sfnt.empty()) continue;
    const std::string stem = folder + "/font-" + std::to_string(++n);
    std::ofstream ttf(stem + ".ttf", std::ios::binary);
    ttf.write(reinterpret_cast<const char*>(font.sfnt.data()), std::streamsize(font.sfnt.size()));
    std::ofstream glyphs(stem + ".glyphs");
    for (size_t i = 0; i < font.glyph_ids.size(); ++i) glyphs << (i ? " " : "") << font.glyph_ids[i];
    glyphs << "\n";
    if (!ttf || !glyphs) throw InputError(name, 0, "cannot write " + stem + ".ttf");
  }
}

// A PCL XL job read by the tests' independent reader in format mode (so
// that jobs of other writers decode too), drawn at the session's
// resolution. Each page is written as it ends and dropped, so a job of many
// pages holds one page's picture at a time.
int32_t DecodePclXl(std::span<const uint8_t> job, const std::string& name, const std::string& folder) {
  std::string failed;
  pxl_testing::PageReceiver receiver;
  receiver.page = [&](const pxl_testing::Page& page, size_t number) {
    const std::string path = folder + "/page-" + std::to_string(number) + ".png";
    if (pxl_testing::WritePagePng(page, path)) return true;
    failed = "cannot write " + path;
    return false;
  };
  const pxl_testing::Result r = pxl_testing::ReadPclXl(job, pxl_testing::Options{}, receiver);
  if (!failed.empty()) throw InputError(name, 0, failed);
  if (!r.ok()) throw InputError(name, 0, "PCL XL at byte " + std::to_string(r.error_offset) + ": " + r.error);
  if (r.page_count == 0) throw InputError(name, 0, "the job holds no page to decode");
  WriteRebuiltFonts(r, name, folder);
  return int32_t(r.page_count);
}

}  // namespace

int32_t DecodeJob(std::span<const uint8_t> job, const std::string& name, const std::string& folder,
                  std::optional<bool> mode) {
  const JobParts parts = SplitJob(job, name);
  if (parts.language == "PCLXL") return DecodePclXl(job.subspan(parts.ticketBytes), name, folder);
  if (parts.language != "RQTM") throw InputError(name, 0, "cannot decode a job in " + parts.language);
  std::optional<bool> colour = parts.colour ? parts.colour : mode;
  // A job whose pages each name their colour format needs no mode: a
  // colour job's header has no RENDERMODE line, its pages say it.
  if (!colour && EveryPageNamesItsColour(parts.stream)) colour = true;
  if (!colour)
    throw InputError(name, 0, "the job header names no colour mode (RENDERMODE): give --mode colour or --mode gray");
  // The production sink as the RQTM render module sets it up: ALLA2 in five
  // plane streams, CMYK pages in colour, one byte a pixel in grey.
  SinkSetup setup;
  setup.kind = *colour ? 0 : 1;
  int32_t pages = 0;
  const std::string error = WriteStreamPages(folder + "/page-", parts.stream, setup, &pages);
  if (!error.empty()) throw InputError(name, 0, error);
  if (pages == 0) throw InputError(name, 0, "the job holds no page to decode");
  return pages;
}

}  // namespace velprint
