#pragma once
// The pages of a device command stream decoded into PNG pictures: ALLA2
// pages of the production sink by the test decoder with the set-up's plane
// sets, the JBIG pages of the bi-level sink (0x6201) by jbigkit, black where
// a bit is set. Shared by velsink-run and the print host's job decoder.
#include <cstdint>
#include <span>
#include <string>

#include "sink_setup.h"

// Writes PREFIX1.png, PREFIX2.png, ... one a page; `pages` gets the number
// written. Empty when every page was written, else what failed.
std::string WriteStreamPages(const std::string& prefix, std::span<const uint8_t> stream, const SinkSetup& setup,
                             int32_t* pages = nullptr);

// Whether the stream checks and each of its ALLA2 pages names its colour
// format (attribute 0x9D), so that no page falls back on a set-up's kind.
bool EveryPageNamesItsColour(std::span<const uint8_t> stream);
