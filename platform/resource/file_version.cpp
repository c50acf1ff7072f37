// Version resources of module files and the values in them. The blocks
// come from files: every length is checked against its parent before a
// key or value is read.
#include "resource/version_blocks.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "velwin/file_version.h"
#include "velwin/last_error.h"
#include "velwin/module.h"

namespace velwin::resource {
namespace {

// Low byte first, put together from single bytes, so p may have any alignment.
uint16_t Word16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Only A to Z are folded. Other characters must match exactly, whatever the locale.
char16_t Folded(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }

bool SameKey(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Folded(a[i]) != Folded(b[i])) return false;
  return true;
}

}  // namespace

// Offsets count from base, the start of the root, so alignment is relative to the resource and not
// to memory. limit is the end of the parent. When this returns false, out may be partly filled and
// must not be used.
bool ReadVersionBlock(const uint8_t* base, size_t at, size_t limit, VersionBlock* out) {
  // Testing at > limit first keeps the unsigned subtraction from wrapping.
  if (at % 4 || at > limit || limit - at < 6) return false;
  const uint8_t* p = base + at;
  const uint16_t length = Word16(p);
  // The minimum of 6 also makes a walk over siblings end: a child of length 0 would leave the
  // offset where it was.
  if (length < 6 || length > limit - at) return false;
  out->at = at;
  out->end = at + length;
  out->value_length = Word16(p + 2);
  out->type = Word16(p + 4);
  if (out->type > 1) return false;
  out->key.clear();
  size_t k = at + 6;
  for (;; k += 2) {
    if (k + 2 > out->end) return false;  // no terminator inside the block
    const char16_t c = char16_t(Word16(base + k));
    if (c == 0) break;
    out->key.push_back(c);
  }
  k += 2;
  // Text counts UTF-16 units and binary counts bytes: a value length of 4 takes 8 bytes as type 1
  // but 4 as type 0.
  const size_t value_bytes = out->type == 1 ? size_t(out->value_length) * 2 : out->value_length;
  out->value = (k + 3) / 4 * 4;
  // A block without a value may end right after its key, before any padding. With the key ending
  // at 10, the value would round up to 12, past the end, so it is pulled back to 10.
  if (value_bytes == 0) out->value = std::min(out->value, out->end);
  if (out->value > out->end || value_bytes > out->end - out->value) return false;
  out->value_bytes = value_bytes;
  out->children = std::min((out->value + value_bytes + 3) / 4 * 4, out->end);
  return true;
}

// False means either that no child is left or that the next one is malformed. Callers first test
// the rounded offset against the parent's end, so inside their loops false means malformed. The
// offset moves only on success.
bool NextChild(const uint8_t* base, const VersionBlock& parent, size_t* at, VersionBlock* child) {
  // The offset is the unpadded end of the previous child, so 21 becomes 24 here.
  const size_t start = (*at + 3) / 4 * 4;
  if (start >= parent.end) return false;
  if (!ReadVersionBlock(base, start, parent.end, child)) return false;
  *at = child->end;
  return true;
}

// Holds every descendant within its own parent. The root is depth 0, and the cap bounds the
// recursion however deeply a file nests its blocks.
bool VersionTreeValid(const uint8_t* base, const VersionBlock& block, int depth) {
  if (depth > 16) return false;
  size_t at = block.children;
  while ((at + 3) / 4 * 4 < block.end) {
    VersionBlock child;
    if (!NextChild(base, block, &at, &child) || !VersionTreeValid(base, child, depth + 1)) return false;
  }
  return true;
}

bool VersionResourceValid(std::span<const uint8_t> data) {
  VersionBlock root;
  if (!ReadVersionBlock(data.data(), 0, data.size(), &root) || !VersionTreeValid(data.data(), root, 0)) return false;
  // The root holds the fixed part.
  if (root.value_bytes != sizeof(VS_FIXEDFILEINFO)) return false;
  uint32_t signature;
  std::memcpy(&signature, data.data() + root.value, 4);
  return signature == VS_FFI_SIGNATURE;
}

// No buffer size is passed, so the root's own length word is the limit. Each name in the path goes
// down one level, and siblings after the match are not read.
bool FindVersionValue(const uint8_t* base, std::u16string_view path, VersionBlock* out) {
  VersionBlock block;
  if (!ReadVersionBlock(base, 0, Word16(base), &block)) return Fail(ERROR_INVALID_DATA, false);
  size_t i = 0;
  while (i < path.size()) {
    // Leading, doubled and trailing separators are skipped, so a path of backslashes alone ends at
    // the root.
    if (path[i] == u'\\') {
      ++i;
      continue;
    }
    size_t stop = path.find(u'\\', i);
    if (stop == std::u16string_view::npos) stop = path.size();
    const std::u16string_view name = path.substr(i, stop - i);
    i = stop;
    size_t at = block.children;
    VersionBlock child;
    bool found = false;
    while ((at + 3) / 4 * 4 < block.end) {
      if (!NextChild(base, block, &at, &child)) return Fail(ERROR_INVALID_DATA, false);
      // Among children with equal keys the first one wins.
      if (SameKey(child.key, name)) {
        found = true;
        break;
      }
    }
    if (!found) return Fail(ERROR_RESOURCE_TYPE_NOT_FOUND, false);
    block = child;
  }
  *out = block;
  return true;
}

}  // namespace velwin::resource

namespace {

// The version resource of a module file, checked whole.
bool ReadVersionResource(LPCWSTR file, std::vector<uint8_t>* out) {
  if (!file) return velwin::Fail(ERROR_INVALID_PARAMETER, false);
  // As data: the module's entry point does not run.
  HMODULE module = LoadLibraryExW(file, nullptr, DONT_RESOLVE_DLL_REFERENCES);
  if (!module) return false;
  bool ok = false;
  if (HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(VS_VERSION_INFO), RT_VERSION)) {
    const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(module, info)));
    const DWORD size = SizeofResource(module, info);
    if (data && velwin::resource::VersionResourceValid(std::span(data, size))) {
      // The root's own length, which may be shorter than the resource.
      out->assign(data, data + (data[0] | data[1] << 8));
      ok = true;
    } else {
      SetLastError(ERROR_INVALID_DATA);
    }
  }
  // Saved because FreeLibrary may change the last error. If there is no version resource, this is
  // the error FindResourceW left.
  const DWORD error = GetLastError();
  // The bytes were copied to out above, as they stay mapped only as long as the module does.
  FreeLibrary(module);
  if (!ok) SetLastError(error);
  return ok;
}

}  // namespace

DWORD WINAPI GetFileVersionInfoSizeW(LPCWSTR lptstrFilename, LPDWORD lpdwHandle) {
  if (lpdwHandle) *lpdwHandle = 0;
  std::vector<uint8_t> data;
  if (!ReadVersionResource(lptstrFilename, &data)) return 0;
  return DWORD(data.size());
}

BOOL WINAPI GetFileVersionInfoW(LPCWSTR lptstrFilename, DWORD, DWORD dwLen, LPVOID lpData) {
  if (!lpData) return velwin::Fail(ERROR_INVALID_PARAMETER, FALSE);
  std::vector<uint8_t> data;
  if (!ReadVersionResource(lptstrFilename, &data)) return FALSE;
  // A short buffer takes what fits, and its root's length says so, so
  // that VerQueryValueW never reads past it.
  const size_t copied = std::min<size_t>(dwLen, data.size());
  std::memcpy(lpData, data.data(), copied);
  // Rewriting the length takes two bytes, and a full copy already has the right one. For 120 bytes
  // copied, the first two become 120 and 0.
  if (copied >= 2 && copied < data.size()) {
    auto* out = static_cast<uint8_t*>(lpData);
    out[0] = uint8_t(copied);
    out[1] = uint8_t(copied >> 8);
  }
  return TRUE;
}

// The pointer given back lies inside the caller's buffer and lasts only as long as it. Both
// outputs are left alone on failure.
BOOL WINAPI VerQueryValueW(LPCVOID pBlock, LPCWSTR lpSubBlock, LPVOID* lplpBuffer, PUINT puLen) {
  if (!pBlock || !lpSubBlock || !lplpBuffer) return velwin::Fail(ERROR_INVALID_PARAMETER, FALSE);
  const auto* base = static_cast<const uint8_t*>(pBlock);
  const std::u16string_view path(lpSubBlock);
  velwin::resource::VersionBlock block;
  if (!velwin::resource::FindVersionValue(base, path, &block)) return FALSE;
  // Children start after their parent's header, so only the root is at offset 0.
  const bool root = block.at == 0;
  // The buffer need not come from GetFileVersionInfoW, so the fixed part is checked here too.
  if (root && (block.value_bytes != sizeof(VS_FIXEDFILEINFO) || std::memcmp(base + block.value, "\xBD\x04\xEF\xFE", 4)))
    return velwin::Fail(ERROR_INVALID_DATA, FALSE);
  *lplpBuffer = const_cast<uint8_t*>(base + block.value);
  // The length as the block states it: UTF-16 units for text, bytes for binary.
  if (puLen) *puLen = block.value_length;
  return TRUE;
}
