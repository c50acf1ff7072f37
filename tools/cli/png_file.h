#pragma once
// An RGB picture written as a PNG file, for tools whose output a person or
// an outside tool looks at.
#include <cstdint>
#include <span>
#include <string>

namespace velcli {

// rgb: width x height pixels of three bytes, row by row. False when the
// file cannot be written whole.
bool WriteRgbPng(const std::string& path, int32_t width, int32_t height, std::span<const uint8_t> rgb);

}  // namespace velcli
