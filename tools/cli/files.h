#pragma once
// Whole files read and written by the tools, with the reason when that fails.
#include <span>
#include <string>
#include <vector>

namespace velcli {

// Throws Failure ("cannot read PATH: Is a directory").
std::vector<char> ReadWholeFile(const std::string& path);

// Writes and closes the file; a failure at any step, the close included,
// throws Failure ("cannot write PATH: No space left on device").
void WriteWholeFile(const std::string& path, std::span<const char> bytes);

}  // namespace velcli
