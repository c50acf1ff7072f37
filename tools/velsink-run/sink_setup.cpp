// The set-up file of velsink-run.
#include "sink_setup.h"

#include <sstream>

#include "cli/text_fields.h"

namespace {

// Base 0 lets the prefix choose the radix, so 0x10 is 16. The whole word must be used up, which
// refuses "12x", and the value must fit 32 bits. A word that is no number, or too large even for
// long long, makes stoll throw and ends in false. The output is written only on success.
bool Number(const std::string& word, int32_t* out) {
  try {
    size_t used = 0;
    const long long v = std::stoll(word, &used, 0);
    if (used != word.size() || v < INT32_MIN || v > INT32_MAX) return false;
    *out = int32_t(v);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

// Entries are applied to the caller's set-up as they are read: keys not named keep the value they
// had, a repeated key overwrites the earlier one, and each filter line appends. After an error the
// lines before it remain applied.
std::string ParseSinkSetup(const std::string& text, SinkSetup* s) {
  std::istringstream lines(text);
  std::string line;
  int number = 0, entries = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string key;
    if (!(words >> key)) continue;
    std::vector<int32_t> values;
    std::string word;
    while (words >> word) {
      int32_t v;
      // Escaping keeps control characters of the file out of the message: byte 7 is shown as \x07.
      if (!Number(word, &v))
        return "line " + std::to_string(number) + ": \"" + velcli::Escaped(word) + "\" is not a number";
      values.push_back(v);
    }
    auto want = [&](size_t n) { return values.size() == n; };
    const std::string bad = "line " + std::to_string(number) + ": wrong number of values for " + velcli::Escaped(key);
    if (key == "formatter") {
      if (!want(1)) return bad;
      s->formatter = values[0];
    } else if (key == "encoder") {
      if (!want(1)) return bad;
      s->encoder = values[0];
    } else if (key == "streams") {
      if (!want(1)) return bad;
      s->streams = values[0];
    } else if (key == "filter") {
      if (!want(2)) return bad;
      // Tested before the append, so the 16th filter is taken and the 17th refused.
      if (s->filters.size() == 16) return "line " + std::to_string(number) + ": more than 16 filters";
      s->filters.push_back({values[0], values[1]});
    } else if (key == "setA" || key == "setB") {
      // The count of six is also what keeps the copy within the fixed arrays.
      if (!want(6)) return bad;
      std::copy(values.begin(), values.end(), key == "setA" ? s->setA : s->setB);
    } else if (key == "kind") {
      if (!want(1)) return bad;
      s->kind = values[0];
    } else if (key == "budget") {
      if (!want(1) || values[0] < 0) return bad;
      s->budget = values[0];
    } else if (key == "resolution") {
      if (!want(2)) return bad;
      // The device's resolution fields hold 1 to 65535 dots an inch.
      if (values[0] < 1 || values[0] > 0xFFFF || values[1] < 1 || values[1] > 0xFFFF)
        return "line " + std::to_string(number) + ": resolution takes two numbers from 1 to 65535";
      s->resolutionX = values[0];
      s->resolutionY = values[1];
    } else if (key == "fax") {
      if (!want(1) || values[0] < 0 || values[0] > 0xFFFF) return bad;
      s->faxPaper = values[0];
    } else {
      return "line " + std::to_string(number) + ": unknown keyword \"" + velcli::Escaped(key) + "\"";
    }
    // Blank and comment lines never get here, so a text of nothing else is refused below.
    ++entries;
  }
  if (entries == 0) return "the set-up holds no entries";
  // Checked after the last line because kind may come before or after the sets; the set not chosen
  // is left unchecked.
  const int32_t bpp = s->Set()[3];
  if (bpp != 1 && bpp != 4) return "the page's plane set must have 1 or 4 bytes a pixel";
  return {};
}
