#pragma once
// A spooled job taken apart: the XML job ticket that may stand first, the
// PJL header up to its language switch, the command stream, and the trailer
// (UEL, end of job, UEL) at the end.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "input_error.h"

namespace velprint {

struct JobParts {
  size_t ticketBytes = 0;            // the XML ticket before the header
  std::vector<std::string> header;   // the header's lines after the UEL, without line ends
  std::string language;              // of the language switch: "RQTM", "PCLXL", ...
  std::optional<bool> colour;        // RENDERMODE=COLOR (true) or GRAYSCALE (false)
  std::span<const uint8_t> stream;   // between the header and the trailer
  size_t trailerBytes = 0;
};

// Throws InputError (naming `name`) for a job that has not these parts.
JobParts SplitJob(std::span<const uint8_t> job, const std::string& name);

}  // namespace velprint
