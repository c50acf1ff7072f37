#pragma once
// A strict reader of job headers and footers for the tests, written apart
// from the writers: it accepts only the line forms a header may hold, and
// reports the first thing that is out of place.
#include <string>
#include <string_view>
#include <vector>

namespace Qvpf::testing {

struct PjlCheck {
  bool ok = false;
  std::string error;               // first fault, with the line number
  std::vector<std::string> lines;  // the lines without their line ends
};

// A header: empty in style 0; otherwise the universal exit, then lines of the
// style's forms, each with the PDL's line end, the language switch last.
PjlCheck CheckPjlHeader(std::string_view text, int style, int pdl);
// A footer: empty in style 0; otherwise exactly the universal exit and the
// end-of-job line.
PjlCheck CheckPjlFooter(std::string_view text, int style, int pdl);
// Lines alone (what one writer or item adds): every line of the style's
// forms, none of them the language switch.
PjlCheck CheckPjlLines(std::string_view text, int style, std::string_view lineEnd);

}  // namespace Qvpf::testing
