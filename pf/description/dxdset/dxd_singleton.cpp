#include "description/dxdset/dxd_singleton.h"

#include <cstring>
#include <stdexcept>

#include "description/driver/driver_files.h"
#include "description/driver/printer_data.h"
#include "description/dxd/lookup/dxd_access.h"
#include "description/dxd/reader/dxd_tree.h"
#include "description/file/qv_file.h"
#include "description/globals/module_globals.h"
#include "description/preconfig/pre_config_info.h"
#include "description/text/string_convert.h"
#include "velwin/files.h"
#include "velwin/spooler.h"

namespace Qvpf {

namespace {

constexpr char16_t kCustomizeInfo[] = u"CustomizeInfo";
constexpr size_t kProductIdLength = 36;

// The text after the last backslash; empty when there is none.
std::u16string_view NameOf(std::u16string_view path) {
  const size_t slash = path.rfind(u'\\');
  return slash == std::u16string_view::npos ? std::u16string_view() : path.substr(slash + 1);
}

// A cache file is read back as trusted input and written in place, so only
// a folder that no one else can write may hold it.
bool IsTrustedCachePlace(std::u16string_view path) {
  const size_t slash = path.rfind(u'\\');
  return slash != std::u16string_view::npos && velwin::IsPrivateFolder(path.substr(0, slash + 1));
}

// The generated pre-configuration file goes whatever happens to the merge.
struct TempFile {
  std::u16string path;
  ~TempFile() {
    if (!path.empty()) DeleteFileW(path.c_str());
  }
};

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

CDXDSingleton::CDXDSingleton() = default;

CDXDSingleton::~CDXDSingleton() {
  CCriticalSection2::Guard guard(g_DescriptionSetLock);
  description_.reset();
  replaced_.clear();
}

CDXDSingleton* CDXDSingleton::GetInstance() {
  CCriticalSection2::Guard guard(g_DescriptionSetLock);
  // Made after the lock, so gone before it at process exit.
  static std::unique_ptr<CDXDSingleton> instance;
  if (!instance) instance.reset(new CDXDSingleton());
  return instance.get();
}

CDeviceDescription_PlugIn_bin* CDXDSingleton::GetDescription(HANDLE printer) {
  CCriticalSection2::Guard guard(g_DescriptionSetLock);
  printer_ = printer;
  if (!description_) description_ = Load();
  return description_.get();
}

bool CDXDSingleton::Reload(HANDLE printer) {
  CCriticalSection2::Guard guard(g_DescriptionSetLock);
  printer_ = printer;
  auto loaded = Load();
  if (description_) replaced_.push_back(std::move(description_));
  description_ = std::move(loaded);
  return true;
}

DWORD CDXDSingleton::ComputeKey(const CDxdFileInfo& files, const std::u16string& preconfigPath) {
  std::vector<std::u16string> paths;
  for (unsigned j = 0; j < files.GetFileCount(); ++j) paths.push_back(files.GetFile(static_cast<int>(j)));
  paths.push_back(preconfigPath);

  CMyHash outer;
  outer.h = 0;
  for (const auto& path : paths) {
    CMyHash inner;
    inner.h = 0;
    WIN32_FIND_DATAW data{};
    if (FileExists(path.c_str(), &data)) {
      inner.AddWideString(NameOf(path));
      inner.AddDword(data.dwFileAttributes);
      inner.AddDword(data.ftLastWriteTime.dwLowDateTime);
      inner.AddDword(data.nFileSizeLow);
    }
    outer.AddDword(inner.GetValue());
  }
  DWORD size = 0;
  if (GetPrinterDataBlob(printer_, kCustomizeInfo, &size)) {
    CMyHash inner;
    inner.h = 0;
    inner.AddDword(size);
    outer.AddDword(inner.GetValue());
  }
  return outer.GetValue();
}

std::unique_ptr<CDeviceDescription_PlugIn_bin> CDXDSingleton::Load() {
  const CDxdFileInfo files(printer_);
  const std::u16string preconfigPath = FindDependentFile(printer_, u".cfg");
  const DWORD key = ComputeKey(files, preconfigPath);

  std::unique_ptr<CDeviceDescription_PlugIn_bin> description;
  for (int place = 0; place < 2 && !description; ++place) {
    const std::u16string cache = files.GetCacheFilePath(place);
    if (!IsTrustedCachePlace(cache)) continue;
    DxdImage image = LoadDxdImage(cache.c_str());
    if (!image.IsEmpty() && image.header->key == key)
      description = std::make_unique<CDeviceDescription_PlugIn_bin>(std::move(image));
  }

  if (!description) {
    CDxdTree tree(files.GetFile(0).c_str());
    for (unsigned j = 1; j < files.GetFileCount(); ++j) tree.AddFile(files.GetFile(static_cast<int>(j)).c_str());
    DWORD size = 0;
    if (auto block = GetPrinterDataBlob(printer_, kCustomizeInfo, &size)) tree.AddImageFromMemory(block.get(), size);
    {
      CPreConfigInfo preconfig(printer_, preconfigPath.empty() ? nullptr : preconfigPath.c_str());
      TempFile text;
      if (preconfig.WriteDxdFile(&text.path)) tree.AddFile(text.path.c_str());
    }
    DxdImage image = CompileDxdImage(tree);
    WriteCache(image, key);  // a description that cannot be cached is still served
    description = std::make_unique<CDeviceDescription_PlugIn_bin>(std::move(image));
  }
  description->SetFolder(files.GetFile(0).c_str());
  description->SetKey(key);
  return description;
}

bool CDXDSingleton::WriteCache(DxdImage& image, DWORD key) {
  if (!image.header || image.IsEmpty()) return false;
  const CDxdFileInfo files(printer_);
  for (int place = 0; place < 2; ++place) {
    DxdImageHeader& h = *image.header;
    h.key = key;
    std::memcpy(h.magic, "CDXD", 4);
    const std::u16string path = files.GetCacheFilePath(place);
    if (!IsTrustedCachePlace(path)) continue;

    WIN32_FIND_DATAW before{};
    const bool existed = FileExists(path.c_str(), &before);
    uint64_t written = 0;
    {
      CQvFile file;
      if (!file.Open(path.c_str(), CQvFile::kWrite)) continue;
      written += file.Write(image.header, h.header_size < sizeof h ? h.header_size : sizeof h);
      written += file.Write(image.nodes, h.node_count * static_cast<DWORD>(sizeof(DxdImageNode)));
      written += file.Write(image.index, h.string_count * 4u);
      written += file.Write(image.pool, h.pool_size);
    }
    if (existed) {
      // A rewritten cache must not look like a changed driver file.
      HANDLE handle = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle != INVALID_HANDLE_VALUE) {
        SetFileTime(handle, nullptr, nullptr, &before.ftLastWriteTime);
        CloseHandle(handle);
      }
    }
    if (written == h.total_size) return true;
  }
  return false;
}

int CDXDSingleton::Compile(HANDLE printer, LPCWSTR path, std::map<std::string, std::string>* defaults) {
  if (!printer) return kCompileFailed;
  WIN32_FIND_DATAW data{};
  if (!path || !FileExists(path, &data)) return kCompileFileNotFound;

  std::unique_ptr<CDeviceDescription_PlugIn_bin> description;
  try {
    CDxdTree tree(path);
    description = std::make_unique<CDeviceDescription_PlugIn_bin>(CompileDxdImage(tree));
  } catch (const std::exception&) {
    return kCompileFailed;  // a broken customization file is no customization
  }
  if (!IsValidProductId(description.get())) return kCompileInvalidProductId;
  std::map<std::string, std::string> collected;
  CollectCustomizedDefaults(description.get(), &collected);
  if (defaults) *defaults = std::move(collected);

  DWORD size = 0;
  SerializeDxdImage(description->Image(), nullptr, &size);
  std::vector<BYTE> block(size);
  if (size == 0 || !SerializeDxdImage(description->Image(), block.data(), &size)) return kCompileFailed;

  PrinterInfoHolder info;
  info.printer = printer;
  info.level = 4;
  if (!LoadPrinterInfo(info)) return kCompileFailed;
  const auto* p4 = reinterpret_cast<const PRINTER_INFO_4W*>(info.buffer.get());
  if (!p4->pPrinterName) return kCompileFailed;
  std::u16string name = p4->pPrinterName;
  PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE admin = nullptr;
  if (!OpenPrinterW(name.data(), &admin, &access) || !admin) return kCompileFailed;
  const bool stored = SetPrinterDataBlob(admin, kCustomizeInfo, block.data(), size);
  ClosePrinter(admin);
  return stored ? kCompileStored : kCompileFailed;
}

std::u16string CDXDSingleton::GetUserRegistrySubKey(HANDLE printer) {
  std::u16string key = u"Software";
  try {
    CDXDAccess access(GetDescription(printer));
    std::string value;
    if (access.GetNthText(nullptr, "*RegSubKey:", 0, &value)) return key + u"\\" + Utf8ToWString(value);
  } catch (const std::exception&) {
    // falls back below
  }
  return key + u"\\Undefined\\Print Driver Data";
}

bool CDXDSingleton::CollectCustomizedDefaults(CDeviceDescription_PlugIn_bin* description,
                                              std::map<std::string, std::string>* defaults) {
  if (!description || !defaults) return false;
  CDXDAccess access(description);
  std::vector<DxdNodeRef> features;
  access.FindNodes(nullptr, "*Feature:", &features);
  for (const DxdNodeRef& feature : features) {
    std::string name, option;
    if (access.GetNodeText(feature, &name) && access.GetNthText(&feature, "*CustomizedDefault:", 0, &option))
      (*defaults)[name] = option;
  }
  return true;
}

bool CDXDSingleton::IsValidProductId(CDeviceDescription_PlugIn_bin* description) {
  if (!description) return false;
  CDXDAccess access(description);
  std::string id;
  if (!access.GetNthText(nullptr, "*PDCTID:", 0, &id) || id.size() != kProductIdLength) return false;
  for (size_t i = 0; i < id.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? id[i] != '-' : !IsHexDigit(id[i])) return false;
  }
  return true;
}

}  // namespace Qvpf
