#pragma once
// Model files ("velyp*.xml"): the model names each serves.
#include <string>
#include <vector>

namespace devinfo {

// The texts of every "PiI/MDL/mdl_data" element, in document order; none
// when the file does not load.
std::vector<std::u16string> ModelNamesOf(const std::string& path);

}  // namespace devinfo
