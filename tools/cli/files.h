#pragma once
// Whole files read and written by the tools, with the reason when that fails.
#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace velcli {

inline constexpr size_t kNoSizeLimit = static_cast<size_t>(-1);

// Throws Failure ("cannot read PATH: Is a directory"), also when the file
// holds more than limit bytes (nothing past the limit is kept in memory).
std::vector<char> ReadWholeFile(const std::string& path, size_t limit = kNoSizeLimit);

// Writes and closes the file; a failure at any step, the close included,
// throws Failure ("cannot write PATH: No space left on device").
void WriteWholeFile(const std::string& path, std::span<const char> bytes);

}  // namespace velcli
