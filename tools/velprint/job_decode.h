#pragma once
// A spooled job's pages decoded into PNG pictures.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "job_split.h"

namespace velprint {

// The most a job file may hold to be decoded.
inline constexpr size_t kMaxJobBytes = size_t{1} << 30;

// Decodes a job's pages into DIR/page-N.png: RQTM pages with the production
// sink's set-up for the colour mode (the header's, else `mode`; pages that
// name their colour format need neither), PCL XL
// pages by the PCL XL reader of the tests (with each downloaded TrueType
// font it rebuilt as DIR/font-N.ttf and the glyphs sent in
// DIR/font-N.glyphs); the number of pages. Throws
// InputError for a job that cannot be decoded.
int32_t DecodeJob(std::span<const uint8_t> job, const std::string& name, const std::string& folder,
                  std::optional<bool> mode);

}  // namespace velprint
