/*
 * Moves an opaque block of bytes and its length between memory and one of three stores: printer
 * data, the user's registry key or an ini file named by a model option. Load tries the requested
 * store and falls back from file to user key to printer data, while Save writes to the requested
 * store alone. A block is accepted from the registry or printer data only if its stored length
 * equals the number of bytes read.
 */
#include "model/tmb/tmb_info.h"

#include "description/driver/printer_data.h"
#include "description/file/qv_file.h"
#include "description/text/string_convert.h"
#include "model/manager/device_model_mgr.h"
#include "storage/userreg/printer_user_keys.h"
#include "velwin/ini.h"
#include "velwin/registry.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

// The printer's key in the current user's registry, subkey "TMBInfo".
bool OpenUserKey(HANDLE printer, const std::u16string& subkey, bool create, HKEY* key) {
  // Reading opens the key with KEY_READ and so never creates it; only a write creates a missing
  // path. On true the caller owns the key and must close it.
  std::u16string path;
  if (!GetPrinterUserKeyPath(printer, &path)) return false;
  path += u"\\" + subkey;
  const LONG rc = create ? RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                           key, nullptr)
                         : RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key);
  return rc == ERROR_SUCCESS;
}

bool ReadUserValue(HANDLE printer, const std::u16string& subkey, const std::u16string& name, DWORD type,
                   std::vector<BYTE>* out) {
  out->clear();
  HKEY key = nullptr;
  if (!OpenUserKey(printer, subkey, false, &key)) return false;
  DWORD actual = 0, size = 0;
  // The first query fetches type and size alone, so a value of another type or with no bytes is
  // never read into the buffer. The second may return fewer bytes, hence the second resize.
  LONG rc = RegQueryValueExW(key, name.c_str(), nullptr, &actual, nullptr, &size);
  if (rc == ERROR_SUCCESS && actual == type && size != 0) {
    out->resize(size);
    rc = RegQueryValueExW(key, name.c_str(), nullptr, &actual, out->data(), &size);
    out->resize(size);
  }
  RegCloseKey(key);
  return rc == ERROR_SUCCESS && actual == type && !out->empty();
}

bool WriteUserValue(HANDLE printer, const std::u16string& subkey, const std::u16string& name, DWORD type,
                    const BYTE* data, DWORD size) {
  HKEY key = nullptr;
  if (!OpenUserKey(printer, subkey, true, &key)) return false;
  const LONG rc = RegSetValueExW(key, name.c_str(), 0, type, data, size);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}

}  // namespace

CTmbInfo::CTmbInfo(IDeviceModelMgr& manager) : manager_(manager) {}

// Raises valid_, without which Save writes nothing, and takes the length from the block so that
// the two agree.
void CTmbInfo::SetData(const std::vector<BYTE>& data) {
  data_ = data;
  size_ = static_cast<DWORD>(data_.size());
  valid_ = 1;
}

bool CTmbInfo::Load(HANDLE store, int kind) {
  // The handle is kept because the fallbacks need it too: even a load that starts at the file may
  // end in the registry or printer data.
  store_ = store;
  data_.clear();
  switch (kind) {
    case kPrinterData:
      return LoadPrinterData();
    case kUserKey:
      return LoadUserKey();
    case kDocPropFile:
    case kDocPropFileReadOnly:
      return LoadDocPropFile() || LoadUserKey();
    default:
      // An unknown kind succeeds with an empty block.
      return true;
  }
}

// A stored length that disagrees with the bytes is a damaged store: the
// block goes on with its length, and readers would trust it.
bool CTmbInfo::LoadPrinterData() {
  DWORD size = 0;
  // The length is read first; without it the data is not looked at.
  if (!GetPrinterDataDword(store_, section_, sizeName_, &size)) return false;
  size_ = size;
  if (!GetPrinterDataBinary(store_, section_, dataName_, &data_) || data_.empty()) return false;
  if (data_.size() != size_) {
    data_.clear();
    return false;
  }
  return true;
}

bool CTmbInfo::LoadUserKey() {
  std::vector<BYTE> size;
  // The length must be a REG_DWORD of exactly four bytes, since it is put together by hand below.
  if (ReadUserValue(store_, section_, sizeName_, REG_DWORD, &size) && size.size() == sizeof(DWORD) &&
      ReadUserValue(store_, section_, dataName_, REG_BINARY, &data_)) {
    // Lowest byte first: 08 00 00 00 gives 8. The top byte is widened to DWORD before the shift,
    // as a value of 0x80 or more would not fit a signed int.
    size_ = static_cast<DWORD>(size[0] | (size[1] << 8) | (size[2] << 16) | (static_cast<DWORD>(size[3]) << 24));
    if (data_.size() == size_) return true;
  }
  // Drops bytes whose length did not match before printer data is tried.
  data_.clear();
  return LoadPrinterData();
}

std::u16string CTmbInfo::DocPropFilePath() {
  std::u16string path;
  // Without the option the path is empty, which SaveDocPropFile reports as failure.
  if (manager_.GetOptionW("DocPropFileName", &path) != S_OK) return {};
  return path;
}

bool CTmbInfo::LoadDocPropFile() {
  const std::u16string path = DocPropFilePath();
  if (!IsNonPipePath(path)) return false;
  // The file's size serves twice: as room for the length text and as the upper limit for the
  // length itself.
  const DWORD fileSize = GetFileSizeByName(path.c_str());
  if (fileSize == 0 || fileSize == INVALID_FILE_SIZE) return false;
  std::u16string text(fileSize, u'\0');
  const std::u16string sizeKey = WStringToHex4(sizeName_);
  const DWORD length = GetPrivateProfileStringW(section_.c_str(), sizeKey.c_str(), u"NoData", text.data(), fileSize,
                                                path.c_str());
  text.resize(length);
  // NoData is the default passed above, so reading it back means the key is absent.
  if (text == u"NoData") return false;
  DWORD size = 0;
  // Names and the length are stored as four hex digits per character: 0038 is "8". Text that is
  // not a plain decimal number, such as "12a", is refused.
  if (!ParseUnsignedDecimal(velwin::ToUtf8(Hex4ToWString(text)).c_str(), &size)) return false;
  // The block is written into the same file as hex text: a length beyond
  // the file cannot be true and is not allocated.
  if (size > fileSize) return false;
  std::vector<BYTE> bytes(size);
  const std::u16string dataKey = WStringToHex4(dataName_);
  // The profile call checks the hex text against the expected length and its checksum. The members
  // are set only after it succeeds, so a damaged file leaves nothing behind for the fallback to
  // trip over.
  if (!GetPrivateProfileStructW(section_.c_str(), dataKey.c_str(), bytes.data(), size, path.c_str())) return false;
  size_ = size;
  data_ = std::move(bytes);
  return true;
}

bool CTmbInfo::Save(HANDLE store, int kind) {
  store_ = store;
  // With no block set there is nothing to write, and that counts as success.
  if (!valid_) return true;
  switch (kind) {
    case kPrinterData: {
      std::vector<BYTE> copy = data_;
      // Both writes are attempted even if the first fails; the result is true only when both
      // succeed.
      const bool sizeWritten = SetPrinterDataDword(store_, section_, sizeName_, size_);
      const bool dataWritten = SetPrinterDataVector(store_, section_, dataName_, copy);
      return sizeWritten && dataWritten;
    }
    case kUserKey: {
      const DWORD size = size_;
      const bool sizeWritten =
          WriteUserValue(store_, section_, sizeName_, REG_DWORD, reinterpret_cast<const BYTE*>(&size), sizeof size);
      const bool dataWritten = WriteUserValue(store_, section_, dataName_, REG_BINARY, data_.data(),
                                              static_cast<DWORD>(data_.size()));
      return sizeWritten && dataWritten;
    }
    case kDocPropFile:
      return SaveDocPropFile();
    default:
      // The read-only file kind lands here as well: it reports success and leaves the file alone.
      return true;
  }
}

bool CTmbInfo::SaveDocPropFile() {
  const std::u16string path = DocPropFilePath();
  if (path.empty()) return false;
  const std::u16string sizeText = WStringToHex4(velwin::ToUtf16(std::to_string(size_)));
  // The length goes first, and if it cannot be written the data is not attempted.
  if (!WritePrivateProfileStringW(section_.c_str(), WStringToHex4(sizeName_).c_str(), sizeText.c_str(), path.c_str()))
    return false;
  return WritePrivateProfileStructW(section_.c_str(), WStringToHex4(dataName_).c_str(), data_.data(),
                                    static_cast<UINT>(data_.size()), path.c_str()) != FALSE;
}

}  // namespace Qvpf
