// The trailer's job summary block, read from the published comment syntax:
// every line "@PJL COMMENT PRINTJOBINFO " and a body; VERSION, then BEGIN,
// the keys in their published order (each at most once), the page block
// between PAGEINFOBEGIN and PAGEINFOEND, and END last.
#include <array>
#include <regex>

#include "jobheader/testing/pjl_checker.h"

namespace Qvpf::testing {
namespace {

constexpr std::string_view kInfo = "@PJL COMMENT PRINTJOBINFO ";

struct KeyForm {
  const char* key;
  const char* value;  // regular expression of the whole value
};

// In the order the keys may appear.
constexpr std::array<KeyForm, 20> kKeys = {{
    {"PDLTYPE", R"(PDL\[(UNKNOWN|VOLMA|POSTSCRIPT|PCLXL|RQTM)\]:VERSION\[[0-9]+(\.[0-9]+)*\])"},
    {"PASSTHROUGH", "ON|OFF"},  // PCL XL jobs only
    {"JOBTYPE", "PRINT|SENDOVA|INTERNETFAX|FORMREGISTRATION"},
    {"STOREDJOBTYPE", "IMMEDIATE|SECURITY|PROOF|DELAY|QUICKCOPY|PERSONALBOX|PRIVATEMAILBOX|PUBLICMAILBOX"},
    {"JOBCOPIES", "[1-9][0-9]*"},
    {"PAGECOPIES", "[1-9][0-9]*"},
    {"DUPLEXTYPE", "SIMPLEX|DUPLEX|TUMBLE"},
    {"COLORMODE", "GRAYSCALE|COLOR|UNICOLOR|BICOLOR"},
    {"NUP", "[1-9][0-9]*"},
    {"POSTER", "[1-9][0-9]*"},
    {"BOOKLETTYPE", R"(TYPE\[(NOBOOKLET|NONEDIVIDE)\]|TYPE\[(AUTODIVIDE|MANUALDIVIDE)\](:THRESHOLD\[[1-9][0-9]*\])?)"},
    {"PAGEORDER", "1TON|NTO1"},
    {"STAPLE", "ON|OFF"},
    {"PUNCH", "ON|OFF"},
    {"SLIPSHEET", "NOSLIPSHEET|EMPTY|COPY"},
    {"TONERSAVE", "OFF|ON"},
    {"PHYSICALPAGES", "0|[1-9][0-9]*"},
    {"LOGICALPAGES", "0|[1-9][0-9]*"},
    {"ESTIMATEDSHEETS", "0|[1-9][0-9]*"},
    {"PAGEINFOBEGIN", ""},
}};

// One page: its fields in order, COLORS only after a colour mode.
const std::regex kPage(
    R"((SIZE\[\*?[0-9]+\.[0-9]X[0-9]+\.[0-9]\])?)"
    R"((:?MODE\[(UNKNOWN|MONOCHROME|EMPTY|COLOR(\]:COLORS\[[0-9]+)?)\])?)"
    R"((:?INTRAY\[[0-9]+\])?)"
    R"((:?DUPLEX\[(SIMPLEX|DUPLEX|TUMBLE)\])?)");

std::string Fail(size_t line, const std::string& why) { return "line " + std::to_string(line) + ": " + why; }

}  // namespace

PjlTrailerCheck CheckPjlTrailer(std::string_view text, int style, int pdl) {
  PjlTrailerCheck result;
  if (!SplitPjlText(text, style, pdl, result)) return result;
  const std::vector<std::string>& lines = result.lines;
  const std::string eoj = style == 1 ? "@EOJO" : "@PJL EOJ";
  if (lines.empty() || lines.back() != eoj) {
    result.error = "last line is not " + eoj;
    return result;
  }
  const size_t blockLines = lines.size() - 1;
  if (blockLines == 0) {
    result.ok = true;
    return result;
  }
  result.hasBlock = true;
  // VERSION, BEGIN ... END.
  if (lines[0] != std::string(kInfo) + "VERSION=1.3.0") {
    result.error = Fail(1, "the block does not open with the version");
    return result;
  }
  if (blockLines < 3 || lines[1] != std::string(kInfo) + "BEGIN" || lines[blockLines - 1] != std::string(kInfo) + "END") {
    result.error = "the block is not framed by BEGIN and END";
    return result;
  }
  size_t nextKey = 0;
  bool inPages = false, pagesClosed = false;
  size_t physical = 0;
  for (size_t i = 2; i + 1 < blockLines; ++i) {
    const std::string& line = lines[i];
    if (!line.starts_with(kInfo)) {
      result.error = Fail(i + 1, "not a job summary line");
      return result;
    }
    const std::string body = line.substr(kInfo.size());
    if (inPages) {
      if (body == "PAGEINFOEND") {
        inPages = false;
        pagesClosed = true;
        continue;
      }
      if (!body.starts_with("PAGEINFO=")) {
        result.error = Fail(i + 1, "not a page line inside the page block");
        return result;
      }
      const std::string page = body.substr(9);
      if (page.empty() || page.front() == ':' || !std::regex_match(page, kPage)) {
        result.error = Fail(i + 1, "malformed page fields");
        return result;
      }
      if (page.find("MODE[EMPTY]") == std::string::npos) ++physical;
      result.pages.push_back(page);
      continue;
    }
    if (pagesClosed) {
      result.error = Fail(i + 1, "a line after the page block");
      return result;
    }
    const size_t eq = body.find('=');
    const std::string key = body.substr(0, eq);
    const std::string value = eq == std::string::npos ? std::string() : body.substr(eq + 1);
    size_t k = nextKey;
    while (k < kKeys.size() && key != kKeys[k].key) ++k;
    if (k == kKeys.size()) {
      result.error = Fail(i + 1, "unknown, repeated or misplaced key " + key);
      return result;
    }
    nextKey = k + 1;
    if (key == "PAGEINFOBEGIN") {
      if (eq != std::string::npos) {
        result.error = Fail(i + 1, "PAGEINFOBEGIN carries a value");
        return result;
      }
      inPages = true;
      continue;
    }
    if (eq == std::string::npos || !std::regex_match(value, std::regex(kKeys[k].value))) {
      result.error = Fail(i + 1, "malformed value of " + key);
      return result;
    }
    result.info[key] = value;
  }
  if (inPages) {
    result.error = "the page block is not closed";
    return result;
  }
  const bool print = result.info.count("JOBTYPE") == 0 || result.info["JOBTYPE"] == "PRINT";
  if (!print && (result.info.count("STAPLE") || result.info.count("PUNCH"))) {
    result.error = "finishing keys in a job that is not a print job";
    return result;
  }
  if (pagesClosed != (result.info.count("PHYSICALPAGES") > 0)) {
    result.error = "the physical page count and the page block come together";
    return result;
  }
  if (pagesClosed && result.info["PHYSICALPAGES"] != std::to_string(physical)) {
    result.error = "PHYSICALPAGES differs from the pages listed";
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace Qvpf::testing
