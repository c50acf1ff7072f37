#pragma once
// A strict reader of job headers and footers for the tests, written apart
// from the writers: it accepts only the line forms a header may hold, and
// reports the first thing that is out of place.
#include <map>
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
// A render module's trailer: the universal exit, optionally the job
// summary block ("@PJL COMMENT PRINTJOBINFO " lines: VERSION, BEGIN, the
// keys in their published order, the page block, END), then the end-of-job
// line; the values are checked against their published forms and the
// physical page count against the page lines.
struct PjlTrailerCheck : PjlCheck {
  std::map<std::string, std::string> info;  // key -> value of the summary lines
  std::vector<std::string> pages;            // the PAGEINFO values in order
  bool hasBlock = false;
};
PjlTrailerCheck CheckPjlTrailer(std::string_view text, int style, int pdl);
// Lines alone (what one writer or item adds): every line of the style's
// forms, none of them the language switch.
PjlCheck CheckPjlLines(std::string_view text, int style, std::string_view lineEnd);
// Splits text into result.lines, all ending in lineEnd; false (with the
// error) on a stray piece or a line holding the other line end.
bool SplitPjlLines(std::string_view text, std::string_view lineEnd, PjlCheck& result);
// The lines of a header or trailer after its universal exit, ending as the
// language wants (CR LF for language 0). False with the result final: style
// 0, which writes nothing (ok when the text is empty), a text that does not
// start with the exit, or lines that do not split.
bool SplitPjlText(std::string_view text, int style, int pdl, PjlCheck& result);

}  // namespace Qvpf::testing
