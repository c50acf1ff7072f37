// Any bytes as a job information stream. A stream that is read must leave
// every text field terminated inside its slot, and the record's own stream
// must read back into a fresh record as the same bytes. Read from a
// job-information file, its passcode either opens or is emptied.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "jobheader/jobinfo/job_info_record.h"
#include "jobheader/jobinfo/passcode_seal.h"

namespace {

std::filesystem::path g_root;

void Check(bool condition) {
  if (!condition) std::abort();
}

std::vector<BYTE> StreamOf(const Qvpf::JobInfoRecord& record) {
  std::vector<BYTE> out(record.GetSerializedSize());
  Check(record.Serialize(out.data(), static_cast<DWORD>(out.size())) == out.size());
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string folder = (std::filesystem::temp_directory_path() / "vel-jobinfo-fuzz-XXXXXX").string();
  if (!mkdtemp(folder.data())) std::abort();
  g_root = folder;
  setenv("VEL_SYSROOT", folder.c_str(), 1);
  std::atexit([] { std::filesystem::remove_all(g_root); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 18) return 0;
  static Qvpf::JobInfoRecord record;
  record.Init();
  const auto before = StreamOf(record);
  const bool read = Qvpf::ReadJobInfoBlob(record, std::span<const BYTE>(data, size));
  const auto after = StreamOf(record);
  if (!read) {
    Check(after == before);
    return 0;
  }
  for (const auto& row : Qvpf::JobInfoFieldTable()) {
    const DWORD n = record.GetFieldSize(row.number);
    Check(n <= row.capacity);
    if (row.type == Qvpf::kJobInfoString && n) Check(std::strlen(record.GetStringA(row.number)) + 1 == n);
  }
  static Qvpf::JobInfoRecord copy;
  copy.Init();
  Check(Qvpf::ReadJobInfoBlob(copy, after));
  Check(StreamOf(copy) == after);
  const std::string passcode = copy.GetStringA(Qvpf::kSecurePrintPasscode);
  if (!Qvpf::UnsealPasscode(copy)) Check(std::strlen(copy.GetStringA(Qvpf::kSecurePrintPasscode)) == 0);
  else if (passcode.empty()) Check(StreamOf(copy) == after);
  return 0;
}
