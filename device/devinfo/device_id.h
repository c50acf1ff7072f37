#pragma once
// An IEEE 1284 device ID split into key/value pairs, with the status block
// its "STS" pair carries in Base64.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "status_data.h"

namespace devinfo {

class CParseDeviceID {
 public:
  virtual ~CParseDeviceID() = default;

  void SetText(std::u16string text) { text_ = std::move(text); }
  // Splits the text at ';' into "key:value" pairs; the number of pairs.
  int Parse();
  // 1 when the "STS" pair decoded; without the pair the previous block stays.
  int DecodeStatus();
  int ApplyStatus() { return groups_.ApplyStatus(block_); }

  std::optional<std::u16string> Value(const std::u16string& key) const;
  CParseDataList& groups() { return groups_; }
  const std::vector<uint8_t>& block() const { return block_; }

 private:
  CParseDataList groups_;
  std::map<std::u16string, std::u16string> pairs_;
  std::u16string text_;
  std::vector<uint8_t> block_;
};

// Standard Base64 (no line breaks, '=' padding at the end only); nothing
// when the text is not valid.
std::optional<std::vector<uint8_t>> DecodeBase64(std::u16string_view text);

}  // namespace devinfo
