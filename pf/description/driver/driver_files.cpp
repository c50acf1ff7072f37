#include "description/driver/driver_files.h"

#include <stdexcept>

#include "velwin/files.h"
#include "velwin/utf.h"

namespace Qvpf {

namespace {

// Calls f(path) for every dependent file of level 3, in listed order.
template <typename F>
void ForEachDependentFile(const CDriverInfo3& info, F&& f) {
  const DRIVER_INFO_3W* i3 = info.GetInfo();
  if (!i3) return;
  for (const WCHAR* p = i3->pDependentFiles; p && *p; p += velwin::WideLength(p) + 1) f(std::u16string_view(p, velwin::WideLength(p)));
}

constexpr char16_t kFallbackCacheFolder[] = u"C:\\temp\\";
constexpr DWORD kTempPathChars = 8192;

}  // namespace

CDriverInfo::CDriverInfo(HANDLE printer, DWORD level) {
  DWORD needed = 0;
  GetPrinterDriverW(printer, nullptr, level, nullptr, 0, &needed);
  if (needed == 0) return;
  buffer_ = std::make_unique<BYTE[]>(needed);
  if (!GetPrinterDriverW(printer, nullptr, level, buffer_.get(), needed, &needed)) buffer_.reset();
}

CDriverInfo::~CDriverInfo() = default;

std::u16string GetDriverName(HANDLE printer) {
  CDriverInfo1 info(printer);
  const DRIVER_INFO_1W* i1 = info.GetInfo();
  return i1 && i1->pName ? std::u16string(i1->pName) : std::u16string();
}

std::u16string FindDependentFile(HANDLE printer, std::u16string_view extension) {
  CDriverInfo3 info(printer);
  std::u16string found;
  ForEachDependentFile(info, [&](std::u16string_view file) {
    if (found.empty() && HasFileExtension(file, extension)) found = file;
  });
  return found;
}

bool HasFileExtension(std::u16string_view fileName, std::u16string_view extension) {
  const size_t dot = fileName.rfind(u'.');
  if (dot == std::u16string_view::npos) return false;
  const std::u16string_view tail = fileName.substr(dot);
  if (tail.size() != extension.size()) return false;
  auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c; };
  for (size_t i = 0; i < tail.size(); ++i)
    if (fold(tail[i]) != fold(extension[i])) return false;
  return true;
}

CDxdFileInfo::CDxdFileInfo(HANDLE printer) : printer_(printer) {
  try {
    CDriverInfo3 info(printer);
    ForEachDependentFile(info, [&](std::u16string_view f) {
      if (HasFileExtension(f, u".dxdb") || HasFileExtension(f, u".dxd")) files_.emplace_back(f);
    });
    for (const char16_t* extension : {u".dxdt", u".dxds"})
      ForEachDependentFile(info, [&](std::u16string_view f) {
        if (HasFileExtension(f, extension)) files_.emplace_back(f);
      });
  } catch (...) {
    throw std::invalid_argument("CDxdFileInfo");
  }
  if (!files_.empty()) {
    const size_t slash = files_.front().rfind(u'\\');
    if (slash != std::u16string::npos) folder_ = files_.front().substr(0, slash + 1);
  }
}

CDxdFileInfo::~CDxdFileInfo() = default;

unsigned CDxdFileInfo::GetFileCount() const { return static_cast<unsigned>(files_.size()); }

std::u16string CDxdFileInfo::GetFile(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= files_.size()) return {};
  return files_[static_cast<size_t>(index)];
}

unsigned CDxdFileInfo::GetCacheFileCount() const { return 2; }

std::u16string CDxdFileInfo::GetCacheFilePath(int index) const {
  std::u16string path = kFallbackCacheFolder;
  if (index == 0) {
    path = folder_;
  } else if (index == 1) {
    std::u16string buffer(kTempPathChars, u'\0');
    const DWORD length = GetTempPathW(kTempPathChars, buffer.data());
    // A failed call (0) keeps the fallback: an empty folder would put the
    // cache in whatever the current directory is.
    if (length > 0 && length < kTempPathChars) path.assign(buffer.data(), length);
  }
  return path + getCacheFileName();
}

std::u16string CDxdFileInfo::getCacheFileName() const {
  std::u16string name;
  try {
    CDriverInfo3 info(printer_);
    ForEachDependentFile(info, [&](std::u16string_view f) {
      if (!name.empty() || !HasFileExtension(f, u".dxdc")) return;
      const size_t slash = f.rfind(u'\\');
      if (slash != std::u16string_view::npos) name = f.substr(slash + 1);
    });
    if (name.empty()) name = GetDriverName(printer_) + u".dxdc";
  } catch (...) {
    throw std::invalid_argument("getCacheFileName");
  }
  return name;
}

BYTE CMyHash::AddByte(BYTE b) {
  h = h * 137u + b;
  return b;
}

void CMyHash::AddWord(WORD w) {
  AddByte(static_cast<BYTE>(w & 0xFF));
  AddByte(static_cast<BYTE>(w >> 8));
}

void CMyHash::AddDword(DWORD d) {
  for (int shift = 0; shift < 32; shift += 8) AddByte(static_cast<BYTE>((d >> shift) & 0xFF));
}

void CMyHash::AddWideString(std::u16string_view s) {
  for (char16_t unit : s) {
    if (unit == 0) break;
    AddWord(static_cast<WORD>(unit));
  }
}

}  // namespace Qvpf
