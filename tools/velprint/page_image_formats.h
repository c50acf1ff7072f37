#pragma once
// The readers behind PageImageReader::Open, one a format.
#include <istream>
#include <memory>
#include <string>

#include "page_image.h"

namespace velprint {

std::unique_ptr<PageImageReader> OpenPnmPage(std::istream& in, const std::string& name);
std::unique_ptr<PageImageReader> OpenPngPage(std::istream& in, const std::string& name);

}  // namespace velprint
