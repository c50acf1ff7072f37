/*
 * Keeps the latest debug strings in memory and can echo them to stderr. Both OutputDebugString
 * forms end in Keep, the ANSI one after conversion to UTF-16; Output and ClearOutput work on the
 * same queue under the same mutex.
 */
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string_view>

#include "velwin/debug.h"
#include "velwin/text.h"
#include "velwin/utf.h"

namespace {

constexpr size_t kMaxPieces = 1000;

std::mutex g_mutex;
std::deque<std::u16string>& Pieces() {
  static auto* pieces = new std::deque<std::u16string>;  // lives until exit
  return *pieces;
}

// Read at each call, so a change of the variable takes effect at once; unset, empty and 0 mean
// off.
bool ToStderr() {
  const char* env = std::getenv("VEL_DEBUG_STDERR");
  return env && *env && std::string_view(env) != "0";
}

void Keep(std::u16string text) {
  if (ToStderr()) std::fprintf(stderr, "%s", velwin::ToUtf8(text).c_str());
  std::lock_guard lock(g_mutex);
  auto& pieces = Pieces();
  // At 1000 pieces the oldest goes, so the queue never grows past the limit.
  if (pieces.size() == kMaxPieces) pieces.pop_front();
  pieces.push_back(std::move(text));
}

}  // namespace

void WINAPI OutputDebugStringW(LPCWSTR lpOutputString) {
  if (lpOutputString) Keep(lpOutputString);
}

void WINAPI OutputDebugStringA(LPCSTR lpOutputString) {
  if (!lpOutputString) return;
  // The length -1 makes the count include the terminator. A failed conversion leaves one
  // character, which is cut below to an empty piece.
  const int length = MultiByteToWideChar(CP_ACP, 0, lpOutputString, -1, nullptr, 0);
  std::u16string wide(size_t(length > 0 ? length : 1), u'\0');
  if (length > 0) MultiByteToWideChar(CP_ACP, 0, lpOutputString, -1, wide.data(), length);
  wide.resize(wide.size() - 1);  // the terminator
  Keep(std::move(wide));
}

namespace velwin::debug {

std::vector<std::u16string> Output() {
  std::lock_guard lock(g_mutex);
  return {Pieces().begin(), Pieces().end()};
}

void ClearOutput() {
  std::lock_guard lock(g_mutex);
  Pieces().clear();
}

}  // namespace velwin::debug
