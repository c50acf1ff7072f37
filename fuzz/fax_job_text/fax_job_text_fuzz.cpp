// A fax job record from outside (any bytes in its recipients' fields): the
// writer either refuses it or writes lines the job header can carry, never
// past the host's buffer.
//
// Input: the bytes of up to three recipient entries, then the delay hour
// and minute and the job options.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fax_job.h"
#include "fuzz_machine.h"
#include "velwin/sysroot.h"

namespace {

const fax::FaxJobRecord& Template() {
  static const auto record = [] {
    auto r = std::make_unique<fax::FaxJobRecord>();
    fax::InitFaxJobRecord(r.get());
    velfuzz::Check(r->key_material.valid, "no key material");
    return r;
  }();
  return *record;
}

}  // namespace

// Passwords are sealed only for a device key installed on the machine: the
// sample's public half, in a root of the target's own.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  velfuzz::MakeRoot("fax-job-text-fuzz");
  std::ifstream in(velfuzz::SampleFile("device_public_key.hex"));
  std::string hex;
  in >> hex;
  velfuzz::Check(velwin::SetMachineSetting(fax::kFaxDeviceKeySetting, hex), "device key not set");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto record = std::make_unique<fax::FaxJobRecord>(Template());
  constexpr size_t kEntry = offsetof(fax::FaxRecipientEntry, group_data);
  const size_t count = std::min<size_t>(3, size / kEntry);
  if (count == 0) return 0;
  record->recipient_count = static_cast<int32_t>(count);
  for (size_t i = 0; i < count; ++i) std::memcpy(&record->recipients[i], data + i * kEntry, kEntry);
  const uint8_t* tail = data + count * kEntry;
  const size_t rest = size - count * kEntry;
  if (rest >= 3) {
    record->delayed_send = 1;
    record->delay_hour = tail[0];
    record->delay_minute = tail[1];
    record->job_options = tail[2];
  }
  std::vector<char> buffer(2048 + 1, 'z');
  const int n = fax::WriteFaxJobAttributes(*record, buffer.data(), buffer.size() - 1, 0);
  if (buffer.back() != 'z') std::abort();
  if (n < 0) return 0;
  const std::string_view text(buffer.data(), static_cast<size_t>(n));
  // Two summary lines, then attribute lines free of quotes but their frame.
  size_t line_start = 0;
  for (int line = 0; line_start < text.size(); ++line) {
    const size_t end = text.find('\n', line_start);
    if (end == std::string_view::npos) std::abort();
    const std::string_view l = text.substr(line_start, end - line_start);
    for (unsigned char c : l)
      if (c < 0x20 || c == 0x7F) std::abort();
    if (line >= 2) {
      if (!l.starts_with("@PJL SET JOBATTR=\"@") || l.back() != '"') std::abort();
      if (l.substr(18, l.size() - 19).find('"') != std::string_view::npos) std::abort();
    }
    line_start = end + 1;
  }
  return 0;
}
