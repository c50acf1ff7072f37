// File searches: FindFirstFileW / FindNextFileW / FindClose and the wildcard
// rules of Windows.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "base/handle_table.h"
#include "fs/fs_common.h"
#include "velwin/files.h"
#include "velwin/last_error.h"
#include "velwin/paths.h"
#include "velwin/sysroot.h"
#include "velwin/utf.h"
#include "velwin/win_error.h"

namespace velwin {

namespace {

// Wildcards after the DOS rewriting that Windows applies to a search mask.
enum class Token { kLiteral, kStar, kDosStar, kDosQm, kDosDot };
struct MaskChar {
  Token token;
  char16_t c;
};

// '?' matches nothing before a dot or at the end; '*' before a dot stops at
// the name's last dot; a dot before a wildcard or at the end may match the
// end of the name.
std::vector<MaskChar> CompileMask(std::u16string_view mask) {
  std::vector<MaskChar> out;
  out.reserve(mask.size());
  for (size_t i = 0; i < mask.size(); ++i) {
    const char16_t c = mask[i];
    const char16_t next = i + 1 < mask.size() ? mask[i + 1] : u'\0';
    if (c == u'?') {
      out.push_back({Token::kDosQm, 0});
    } else if (c == u'*') {
      out.push_back({next == u'.' ? Token::kDosStar : Token::kStar, 0});
    } else if (c == u'.' && (next == u'?' || next == u'*' || next == u'\0')) {
      out.push_back({Token::kDosDot, 0});
    } else {
      out.push_back({Token::kLiteral, FoldChar(c)});
    }
  }
  return out;
}

}  // namespace

bool MatchFileName(std::u16string_view pattern, std::u16string_view name) {
  const auto mask = CompileMask(pattern);
  const size_t p_count = mask.size(), n_count = name.size();
  std::u16string folded = FoldCase(name);
  const size_t last_dot = folded.rfind(u'.');
  // match[p][n]: does mask[p..] match name[n..]? Filled from the end, so
  // no recursion however long the names are.
  std::vector<char> match((p_count + 1) * (n_count + 1), 0);
  const auto at = [&](size_t p, size_t n) -> char& { return match[p * (n_count + 1) + n]; };
  for (size_t p = p_count + 1; p-- > 0;) {
    for (size_t n = n_count + 1; n-- > 0;) {
      if (p == p_count) {
        at(p, n) = n == n_count;
        continue;
      }
      const bool more = n < n_count;
      bool ok = false;
      switch (mask[p].token) {
        case Token::kLiteral: ok = more && folded[n] == mask[p].c && at(p + 1, n + 1); break;
        case Token::kStar: ok = at(p + 1, n) || (more && at(p, n + 1)); break;
        case Token::kDosStar:
          ok = at(p + 1, n) || (more && (folded[n] != u'.' || n != last_dot) && at(p, n + 1));
          break;
        case Token::kDosQm:
          if (!more || folded[n] == u'.') {
            size_t end = p;
            while (end < p_count && mask[end].token == Token::kDosQm) ++end;
            ok = at(end, n);
          } else {
            ok = at(p + 1, n + 1);
          }
          break;
        case Token::kDosDot: ok = (more && folded[n] == u'.' && at(p + 1, n + 1)) || (!more && at(p + 1, n)); break;
      }
      at(p, n) = ok;
    }
  }
  return at(0, 0);
}

namespace fs {
namespace {

struct Search {
  std::mutex mutex;
  std::vector<WIN32_FIND_DATAW> entries;
  size_t next = 0;
};

HandleTable<Search>& Searches() {
  static auto* table = new HandleTable<Search>;  // lives until exit
  return *table;
}

bool HasWildcard(std::u16string_view text) { return text.find_first_of(u"*?") != std::u16string_view::npos; }

bool MakeEntry(int dirfd, const char* host_name, std::u16string_view name, WIN32_FIND_DATAW* out) {
  if (name.size() >= MAX_PATH) return false;  // no room in cFileName
  struct stat st;
  if (fstatat(dirfd, host_name, &st, 0) != 0) return false;  // e.g. a dangling link
  const int fd = openat(dirfd, host_name, O_PATH | O_CLOEXEC);
  const auto times = TimesOf(fd >= 0 ? fd : dirfd, fd >= 0 ? "" : host_name, st);
  if (fd >= 0) close(fd);
  std::memset(out, 0, sizeof(*out));
  out->dwFileAttributes = AttributesOf(st);
  out->ftCreationTime = times.creation;
  out->ftLastAccessTime = times.access;
  out->ftLastWriteTime = times.write;
  if (!S_ISDIR(st.st_mode)) {
    out->nFileSizeHigh = static_cast<DWORD>(static_cast<uint64_t>(st.st_size) >> 32);
    out->nFileSizeLow = static_cast<DWORD>(st.st_size);
  }
  std::copy(name.begin(), name.end(), out->cFileName);
  return true;
}

// A drive's top folder lists no "." and ".." entries, as on Windows.
bool IsDriveTop(const std::filesystem::path& folder) {
  std::error_code ec;
  const auto canonical = std::filesystem::weakly_canonical(folder, ec);
  return canonical == std::filesystem::path("/") ||
         canonical == std::filesystem::weakly_canonical(SystemRoot() / "c", ec);
}

DWORD ListFolder(const std::filesystem::path& folder, std::u16string_view mask, std::vector<WIN32_FIND_DATAW>* out) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno);
  const int dirfd = ::dirfd(dir);
  std::vector<WIN32_FIND_DATAW> found;
  WIN32_FIND_DATAW entry;
  if (!IsDriveTop(folder)) {
    for (const char* dots : {".", ".."}) {
      const std::u16string name = ToUtf16(dots);
      if (MatchFileName(mask, name) && MakeEntry(dirfd, dots, name, &entry)) out->push_back(entry);
    }
  }
  while (const dirent* d = readdir(dir)) {
    if (!std::strcmp(d->d_name, ".") || !std::strcmp(d->d_name, "..")) continue;
    const std::u16string name = ToUtf16(d->d_name);
    if (MatchFileName(mask, name) && MakeEntry(dirfd, d->d_name, name, &entry)) found.push_back(entry);
  }
  closedir(dir);
  // NTFS hands names out in upper-case order; callers see the same here.
  std::stable_sort(found.begin(), found.end(), [](const WIN32_FIND_DATAW& a, const WIN32_FIND_DATAW& b) {
    return FoldCase(WideView(a.cFileName)) < FoldCase(WideView(b.cFileName));
  });
  out->insert(out->end(), found.begin(), found.end());
  return out->empty() ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS;
}

}  // namespace
}  // namespace fs
}  // namespace velwin

using velwin::Fail;

HANDLE WINAPI FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData) {
  if (velwin::fs::EmptyPath(lpFileName)) return Fail(ERROR_PATH_NOT_FOUND, INVALID_HANDLE_VALUE);
  if (!lpFindFileData) return Fail(ERROR_NOACCESS, INVALID_HANDLE_VALUE);
  const std::u16string_view text = velwin::WideView(lpFileName);
  size_t split = text.find_last_of(u"\\/");
  std::u16string_view folder, mask;
  if (split != std::u16string_view::npos) {
    folder = text.substr(0, split + 1);
    mask = text.substr(split + 1);
  } else if (text.size() >= 2 && text[1] == u':') {
    folder = text.substr(0, 2);
    mask = text.substr(2);
  } else {
    mask = text;
  }
  if (mask.empty()) return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
  if (velwin::fs::HasWildcard(folder)) return Fail(ERROR_INVALID_NAME, INVALID_HANDLE_VALUE);

  const auto host_folder = folder.empty() ? std::filesystem::path(".") : velwin::HostPath(folder);
  struct stat st;
  if (stat(host_folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return Fail(ERROR_PATH_NOT_FOUND, INVALID_HANDLE_VALUE);

  auto search = std::make_shared<velwin::fs::Search>();
  if (!velwin::fs::HasWildcard(mask) && mask != u"." && mask != u"..") {
    // One name: found directly, its case matched as the path mapping does.
    const auto host = velwin::HostPath(text);
    const auto parent = host.has_parent_path() ? host.parent_path() : std::filesystem::path(".");
    const int dirfd = open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    WIN32_FIND_DATAW entry;
    const std::string base = host.filename().string();
    const bool found = dirfd >= 0 && velwin::fs::MakeEntry(dirfd, base.c_str(), velwin::ToUtf16(base), &entry);
    if (dirfd >= 0) close(dirfd);
    if (!found) return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
    search->entries.push_back(entry);
  } else if (const DWORD error = velwin::fs::ListFolder(host_folder, mask, &search->entries); error != ERROR_SUCCESS) {
    return Fail(error, INVALID_HANDLE_VALUE);
  }
  *lpFindFileData = search->entries[0];
  search->next = 1;
  return velwin::fs::Searches().Insert(std::move(search));
}

BOOL WINAPI FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData) {
  auto search = velwin::fs::Searches().Find(hFindFile);
  if (!search) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (!lpFindFileData) return Fail(ERROR_NOACCESS, FALSE);
  std::lock_guard lock(search->mutex);
  if (search->next >= search->entries.size()) return Fail(ERROR_NO_MORE_FILES, FALSE);
  *lpFindFileData = search->entries[search->next++];
  return TRUE;
}

BOOL WINAPI FindClose(HANDLE hFindFile) {
  if (!velwin::fs::Searches().Remove(hFindFile)) return Fail(ERROR_INVALID_HANDLE, FALSE);
  return TRUE;
}
