/*
 * Translates between Windows paths and host paths. HostPath picks a starting folder from the drive
 * or leading separator, then adds one component at a time, each matched against the entries on
 * disk without regard to case. WindowsPath goes the other way by comparing path text, giving C:
 * for what lies under the root's "c" folder and Z: for the rest. The only shared state is a marker
 * of which root already had its C folder made.
 */
#include "velwin/paths.h"

#include <atomic>
#include <system_error>

#include "velwin/sysroot.h"
#include "velwin/utf.h"

namespace velwin {

namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// Appends one component, reusing an existing entry whose name differs only
// in case.
void AppendComponent(std::filesystem::path& path, std::u16string_view component) {
  if (component.empty() || component == u".") return;
  if (component == u"..") {
    if (path.has_relative_path() || path.has_root_path()) path = path.parent_path();
    return;
  }
  const std::string name = ToUtf8(component);
  std::error_code ec;
  // An exact match wins and spares the scan; it also settles the choice when two entries differ
  // only in case.
  if (std::filesystem::exists(path / name, ec)) {
    path /= name;
    return;
  }
  // An empty path means the current folder, which the iterator has to be given by name.
  const auto folder = path.empty() ? std::filesystem::path(".") : path;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const auto entry_name = it->path().filename().string();
    if (EqualNoCase(ToUtf16(entry_name), component)) {
      path /= entry_name;
      return;
    }
  }
  // No entry matched or the folder could not be read; the name is kept as spelled, so a new file
  // gets the caller's case.
  path /= name;
}

// The drive folder of the root: C:\ exists on every machine, so it is made
// once per root.
std::filesystem::path DriveFolder(char16_t drive) {
  static std::atomic<unsigned> made_for{0};
  // Drive folders have lower-case names: 'C' (0x43) with bit 0x20 set is 'c' (0x63).
  const auto folder = SystemRoot() / std::string(1, static_cast<char>(drive | 0x20));
  const unsigned generation = RootGeneration();
  if (drive == u'C' && made_for.load() != generation) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    made_for.store(generation);
  }
  return folder;
}

}  // namespace

std::filesystem::path HostPath(std::u16string_view p) {
  // The prefix is dropped before the drive check, which expects the colon at index 1.
  if (p.substr(0, 4) == u"\\\\?\\" || p.substr(0, 4) == u"//?/") p.remove_prefix(4);
  std::filesystem::path path;
  if (p.size() >= 2 && p[1] == u':') {
    const char16_t drive = FoldChar(p[0]);
    path = drive == u'Z' ? std::filesystem::path("/") : DriveFolder(drive);
    p.remove_prefix(2);
  } else if (!p.empty() && p[0] == u'/') {
    path = "/";
  } else if (!p.empty() && IsSeparator(p[0])) {
    path = DriveFolder(u'C');  // rooted on the current drive
  }
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = start;
    while (end < p.size() && !IsSeparator(p[end])) ++end;
    // A doubled or closing separator yields an empty component, which AppendComponent skips.
    AppendComponent(path, p.substr(start, end - start));
    if (end >= p.size()) break;
    start = end + 1;
  }
  return path;
}

std::u16string WindowsPath(const std::filesystem::path& host_path) {
  std::error_code ec;
  auto absolute = std::filesystem::absolute(host_path, ec).lexically_normal();
  const auto drive = (SystemRoot() / "c").lexically_normal();
  auto rel = absolute.lexically_relative(drive);
  std::u16string out;
  // For the drive folder itself the relative path is ".", which the loop skips; a first part of
  // ".." means the path lies outside.
  if (!rel.empty() && *rel.begin() != "..") {
    out = u"C:";
  } else {
    out = u"Z:";
    rel = absolute.relative_path();
  }
  for (const auto& part : rel) {
    if (part == ".") continue;
    out += u'\\';
    out += ToUtf16(part.string());
  }
  // Only a drive root has no components, and it needs its backslash: "C:\", not "C:".
  if (out.size() == 2) out += u'\\';
  return out;
}

// The system and temporary folder constants in machine_folders.cpp spell out this same prefix, so
// a change here has to be made there too.
std::u16string WindowsDirectory() { return u"C:\\Windows"; }

}  // namespace velwin
