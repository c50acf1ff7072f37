#include "form_file.h"

#include <cstring>
#include <string_view>

#include "velwin/files.h"

namespace Qvpf {
namespace {

constexpr DWORD kLineLimit = 1024;
constexpr DWORD kTailLimit = 1024;
constexpr BYTE kEsc = 27;
constexpr std::string_view kPlMarker = "@PL>";
constexpr std::string_view kEnterLanguage = "@PJL ENTER LANGUAGE=";
constexpr std::string_view kOwnEnd = "@PJL COMMENT PRINTJOBINFO  END";
constexpr std::string_view kUel = "%-12345X";

// The start of the body behind the first marker line.
bool FindStart(const FormReadAt& read, DWORD fileSize, FormPdlBody* body) {
  DWORD at = 0;
  std::string line;
  while (true) {
    line.clear();
    bool ended = false;
    while (!ended) {
      BYTE b;
      if (at >= fileSize || read(at, &b, 1) != 1) return false;
      ++at;
      if (b == '\n') {
        ended = true;
      } else if (line.size() == kLineLimit) {
        // A full line must end here, with LF or CR LF.
        if (b != '\r' || at >= fileSize || read(at, &b, 1) != 1 || b != '\n') return false;
        ++at;
        ended = true;
      } else {
        line.push_back(static_cast<char>(b));
      }
    }
    if (line.starts_with(kPlMarker)) body->kind = kFormPdlPl;
    else if (line.starts_with(kEnterLanguage)) body->kind = kFormPdlEnterLanguage;
    else continue;
    body->start = at;
    return true;
  }
}

// The last UEL within the file's last 1,024 bytes; a line with the job's
// own end behind it makes the body run to the end of the file.
bool FindEnd(const FormReadAt& read, DWORD fileSize, FormPdlBody* body) {
  std::string tail;  // the bytes read so far, in file order
  for (DWORD back = 1; back <= kTailLimit; ++back) {
    if (back > fileSize) return false;
    const DWORD at = fileSize - back;
    BYTE b;
    if (read(at, &b, 1) != 1 || b == 0) return false;
    tail.insert(tail.begin(), static_cast<char>(b));
    const std::string_view after = std::string_view(tail).substr(1);
    if (b == '\n' && after.starts_with(kOwnEnd)) body->kind = kFormPdlOwnEnd;
    if (b == kEsc && after.starts_with(kUel)) {
      body->end = at;
      return true;
    }
  }
  return false;
}

}  // namespace

bool FindPdlBody(const FormReadAt& read, DWORD fileSize, FormPdlBody* body) {
  FormPdlBody found;
  found.fileSize = fileSize;
  if (!FindStart(read, fileSize, &found) || !FindEnd(read, fileSize, &found)) return false;
  // A marker line inside the file's tail would send bytes from behind the
  // end: refused.
  if (found.start > found.end) return false;
  *body = found;
  return true;
}

bool CQvFormFile::OpenForm(LPCWSTR path, int mode, const std::u16string& extension) {
  path_ = path ? path : u"";
  const bool open = Open(path, mode);
  if (open) extension_ = extension;
  return open;
}

std::u16string CQvFormFile::GetFormName() const {
  if (path_.empty()) return {};
  std::u16string name = path_.substr(path_.find_last_of(u'\\') + 1);
  const size_t at = extension_.empty() ? std::u16string::npos : name.rfind(extension_);
  if (extension_.size() == 4 && at != std::u16string::npos && at + extension_.size() == name.size())
    name.resize(at);
  return name;
}

bool CQvFormFile::FindPdlBody() {
  if (!IsOpen()) return false;
  const DWORD size = GetSize();
  auto read = [this](DWORD offset, void* buffer, DWORD count) -> DWORD {
    if (SetFilePointer(Handle(), static_cast<LONG>(offset), nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
      return 0;
    return Read(buffer, count);
  };
  FormPdlBody body;
  if (!Qvpf::FindPdlBody(read, size, &body)) return false;
  body_ = body;
  return true;
}

bool CQvFormFile::Seek(DWORD offset) {
  return IsOpen() && SetFilePointer(Handle(), static_cast<LONG>(offset), nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER;
}

}  // namespace Qvpf
