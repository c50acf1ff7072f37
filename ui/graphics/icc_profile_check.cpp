#include "icc_profile_check.h"

#include <cstring>
#include <vector>

#include "description/file/qv_file.h"
#include "interface/device_model_interface.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

// The 128-byte header and the tag count after it.
constexpr size_t kHeaderBytes = 132;

bool SignatureIs(const uint8_t* bytes, size_t offset, const char* signature) {
  return std::memcmp(bytes + offset, signature, 4) == 0;
}

// The setting's "*MaxLength:" as a decimal number; -1 without one.
long MaxLength(IDeviceModelMgr* manager, const char* feature) {
  std::vector<std::string> values;
  if (!manager || !feature || manager->GetFeatureAttribute(feature, "*MaxLength:", &values) != S_OK ||
      values.empty())
    return -1;
  char* end = nullptr;
  const long value = std::strtol(values.front().c_str(), &end, 10);
  return end && *end == '\0' && end != values.front().c_str() ? value : -1;
}

}  // namespace

int CheckIccHeader(const uint8_t* bytes, size_t size) {
  if (!bytes || size < kHeaderBytes) return kIccTooShort;
  int valid = 0;
  if (SignatureIs(bytes, 36, "acsp"))
    valid = kIccValidAcsp;
  else if (SignatureIs(bytes, 36, "nicc"))
    valid = kIccValidNicc;
  else
    return kIccBadSignature;
  if (!SignatureIs(bytes, 16, "RGB ")) return kIccNotRgbDevice;
  if (!SignatureIs(bytes, 20, "XYZ ") && !SignatureIs(bytes, 20, "Lab ")) return kIccBadConnectionSpace;
  if (!SignatureIs(bytes, 12, "mntr") && !SignatureIs(bytes, 12, "scnr")) return kIccNotRgbDevice;
  return valid;
}

bool CCommCheckICCProFile::Check() {
  // A setting without a length bound accepts no path: the check cannot
  // tell whether the path fits where it is stored.
  const long max = MaxLength(manager_, feature_);
  const size_t length = path_ ? velwin::ToUtf8(path_).size() : 0;
  if (max < 0 || length < 1 || length > size_t(max)) {
    result_ = kIccBadPathLength;
    return false;
  }
  // Only a regular file opens: a FIFO or a device picked or stored is
  // refused at once instead of waiting for a writer.
  CQvFile file;
  if (!file.Open(path_, CQvFile::kRead)) {
    result_ = kIccCannotOpen;
    return false;
  }
  uint8_t header[kHeaderBytes] = {};
  const DWORD read = file.Read(header, DWORD(sizeof header));
  file.Close();
  result_ = CheckIccHeader(header, read);
  return result_ > 0;
}

}  // namespace Qvpf
