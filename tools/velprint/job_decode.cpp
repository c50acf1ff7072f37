#include "job_decode.h"

#include "page_pictures.h"
#include "sink_setup.h"

namespace velprint {

int32_t DecodeJob(std::span<const uint8_t> job, const std::string& name, const std::string& folder,
                  std::optional<bool> mode) {
  const JobParts parts = SplitJob(job, name);
  if (parts.language == "PCLXL") throw InputError(name, 0, "cannot decode PCL XL yet");
  if (parts.language != "RQTM") throw InputError(name, 0, "cannot decode a job in " + parts.language);
  const std::optional<bool> colour = parts.colour ? parts.colour : mode;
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
