#include "common.h"

#include <charconv>
#include <cstdio>

#include "velwin/utf.h"

namespace veladmin {

namespace {

bool Matches(std::string_view word, std::string_view name, std::string* inline_value) {
  if (word.substr(0, 2) != "--" || word.substr(2, name.size()) != name) return false;
  const auto rest = word.substr(2 + name.size());
  if (rest.empty()) return true;
  if (rest[0] != '=') return false;
  *inline_value = std::string(rest.substr(1));
  return true;
}

}  // namespace

std::optional<std::string> Args::Option(std::string_view name) {
  auto all = Options(name);
  if (all.empty()) return std::nullopt;
  if (all.size() > 1) throw UsageError{"--" + std::string(name) + " given more than once"};
  return all.front();
}

std::vector<std::string> Args::Options(std::string_view name) {
  std::vector<std::string> values;
  for (size_t i = 0; i < words_.size();) {
    std::string inline_value;
    if (!Matches(words_[i], name, &inline_value)) {
      ++i;
      continue;
    }
    if (words_[i].find('=') != std::string::npos) {
      values.push_back(inline_value);
      words_.erase(words_.begin() + static_cast<long>(i));
      continue;
    }
    if (i + 1 >= words_.size()) throw UsageError{"--" + std::string(name) + " needs a value"};
    values.push_back(words_[i + 1]);
    words_.erase(words_.begin() + static_cast<long>(i), words_.begin() + static_cast<long>(i) + 2);
  }
  return values;
}

bool Args::Flag(std::string_view name) {
  for (size_t i = 0; i < words_.size(); ++i) {
    if (words_[i] == "--" + std::string(name)) {
      words_.erase(words_.begin() + static_cast<long>(i));
      return true;
    }
  }
  return false;
}

std::optional<std::string> Args::Unknown() const {
  for (const auto& w : words_)
    if (w.size() > 2 && w.substr(0, 2) == "--") return w;
  return std::nullopt;
}

std::u16string W(std::string_view utf8) { return velwin::ToUtf16(utf8); }
std::string U(std::u16string_view wide) { return velwin::ToUtf8(wide); }
std::string U(const WCHAR* wide) { return velwin::ToUtf8(velwin::WideView(wide)); }

int Fail(std::string_view what, DWORD error) {
  std::fprintf(stderr, "veladmin: %.*s: %s (error %u)\n", static_cast<int>(what.size()), what.data(),
               ErrorText(error).c_str(), error);
  return kFailed;
}

int ParseDword(std::string_view text, const char* what) {
  int value = 0;
  const auto* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < 0) throw UsageError{std::string(what) + " must be a whole number: " + std::string(text)};
  return value;
}

}  // namespace veladmin

#include "velwin/msgbox.h"

namespace veladmin {

std::string ErrorText(DWORD error) {
  WCHAR* text = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, error, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  if (n == 0 || !text) return "unknown error";
  std::string s = U(std::u16string_view(text, n));
  LocalFree(text);
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '.')) s.pop_back();
  return s;
}

}  // namespace veladmin
