#include "device_id.h"

#include <cwctype>

namespace devinfo {

namespace {

bool Space(char16_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; }

int Sextet(char16_t c) {
  if (c >= u'A' && c <= u'Z') return c - u'A';
  if (c >= u'a' && c <= u'z') return c - u'a' + 26;
  if (c >= u'0' && c <= u'9') return c - u'0' + 52;
  if (c == u'+') return 62;
  if (c == u'/') return 63;
  return -1;
}

}  // namespace

std::optional<std::vector<uint8_t>> DecodeBase64(std::u16string_view text) {
  size_t padding = 0;
  while (!text.empty() && text.back() == u'=' && padding < 2) {
    text.remove_suffix(1);
    ++padding;
  }
  if ((text.size() + padding) % 4 != 0 || (padding && text.size() % 4 == 0)) return std::nullopt;
  std::vector<uint8_t> out;
  out.reserve(text.size() * 3 / 4);
  uint32_t bits = 0;
  int count = 0;
  for (char16_t c : text) {
    const int v = Sextet(c);
    if (v < 0) return std::nullopt;
    bits = bits << 6 | static_cast<uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<uint8_t>(bits >> count));
    }
  }
  return out;
}

int CParseDeviceID::Parse() {
  pairs_.clear();
  size_t position = 0;
  for (;;) {
    const size_t end = text_.find(u';', position);
    if (end == std::u16string::npos) break;
    size_t first = position, last = end;
    while (first < last && Space(text_[first])) ++first;
    while (last > first && Space(text_[last - 1])) --last;
    const std::u16string_view piece(text_.data() + first, last - first);
    const size_t colon = piece.find(u':');
    if (colon != std::u16string_view::npos)
      pairs_[std::u16string(piece.substr(0, colon))] = std::u16string(piece.substr(colon + 1));
    position = end + 1;
  }
  return static_cast<int>(pairs_.size());
}

int CParseDeviceID::DecodeStatus() {
  auto sts = Value(u"STS");
  if (!sts) return 0;
  block_.clear();
  auto decoded = DecodeBase64(*sts);
  if (!decoded) return 0;
  block_ = std::move(*decoded);
  return 1;
}

std::optional<std::u16string> CParseDeviceID::Value(const std::u16string& key) const {
  auto found = pairs_.find(key);
  if (found == pairs_.end()) return std::nullopt;
  return found->second;
}

}  // namespace devinfo
