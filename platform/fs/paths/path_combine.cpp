// PathCombineW.
#include <string>
#include <vector>

#include "velwin/shlwapi.h"

namespace {

// Only the colon is looked at, so the character before it may be anything.
bool HasDrive(const std::u16string& p) { return p.size() >= 2 && p[1] == u':'; }
bool IsUnc(const std::u16string& p) { return p.rfind(u"\\\\", 0) == 0; }

// The root a path keeps ("C:\", "C:", "\\server\share\", "\") and the rest.
size_t RootLength(const std::u16string& p) {
  // In "\\server\share\dir" the backslashes after server and share stand at 8 and 14, so the root
  // is 15 characters long and ".." cannot remove the share. If either is missing, the whole path
  // is root.
  if (IsUnc(p)) {
    size_t at = p.find(u'\\', 2);
    if (at == std::u16string::npos) return p.size();
    at = p.find(u'\\', at + 1);
    return at == std::u16string::npos ? p.size() : at + 1;
  }
  if (HasDrive(p)) return p.size() >= 3 && p[2] == u'\\' ? 3 : 2;
  return !p.empty() && p[0] == u'\\' ? 1 : 0;
}

std::u16string Canonical(const std::u16string& p) {
  const size_t root = RootLength(p);
  std::vector<std::u16string> parts;
  size_t at = root;
  while (at <= p.size()) {
    size_t end = p.find(u'\\', at);
    if (end == std::u16string::npos) end = p.size();
    const std::u16string part = p.substr(at, end - at);
    if (part == u"..") {
      // With nothing left to drop, ".." is ignored: "C:\..\..\a" becomes "C:\a".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != u".") {
      parts.push_back(part);
    }
    at = end + 1;
  }
  std::u16string out = p.substr(0, root);
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? u"\\" : u"") + parts[i];
  // A folder given with its closing backslash keeps it.
  if (!parts.empty() && !p.empty() && p.back() == u'\\') out += u'\\';
  return out;
}

}  // namespace

LPWSTR WINAPI PathCombineW(LPWSTR lpszDest, LPCWSTR lpszDir, LPCWSTR lpszFile) {
  if (!lpszDest) return nullptr;
  if (!lpszDir && !lpszFile) {
    lpszDest[0] = 0;
    return nullptr;
  }
  // Both inputs are copied before the result is written, so lpszDest may be the same buffer as
  // lpszDir.
  const std::u16string dir = lpszDir ? lpszDir : u"", file = lpszFile ? lpszFile : u"";
  std::u16string joined;
  if (file.empty()) {
    joined = dir;
  } else if (dir.empty() || HasDrive(file) || IsUnc(file)) {
    joined = file;
  } else if (file[0] == u'\\') {
    const size_t root = RootLength(dir);
    // A rooted file keeps only the drive or share of the folder: "C:\Forms" with "\Top" gives
    // "C:\Top". The share's closing backslash is cut off, as the file brings its own.
    joined = (HasDrive(dir) ? dir.substr(0, 2) : IsUnc(dir) ? dir.substr(0, root - (dir[root - 1] == u'\\')) : u"") + file;
  } else {
    joined = dir + (dir.back() == u'\\' ? u"" : u"\\") + file;
  }
  const std::u16string out = Canonical(joined);
  // Checked after resolving, so a long input that shrinks below the limit is still accepted.
  if (out.size() >= MAX_PATH) {
    lpszDest[0] = 0;
    return nullptr;
  }
  std::copy(out.begin(), out.end(), lpszDest);
  lpszDest[out.size()] = 0;
  return lpszDest;
}
