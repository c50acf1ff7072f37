// Any bytes as the summary of covers, inserted sheets and exception pages
// behind a job ticket: the parse gives whole lists only, and a ticket, when
// one is made, is whole.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "jobticket/jtkf_document.h"
#include "specialpages/summary_parser.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 14) return 0;
  auto bytes = std::make_unique<BYTE[]>(size ? size : 1);
  if (size) std::memcpy(bytes.get(), data, size);
  Qvpf::SummaryEntryList records;
  const DWORD count = Qvpf::ParseSpecialPagesSummary(&records, bytes.get(), static_cast<DWORD>(size));
  // A refused summary leaves the list empty; an empty one holds its end entry.
  Check(count == 0 ? records.entries.size() <= 1 : records.entries.size() == count + 1);
  std::string ticket;
  if (Qvpf::BuildJobTicket(nullptr, &ticket, static_cast<DWORD>(size), bytes.get()))
    Check(ticket.rfind("<?xml", 0) == 0 && ticket.size() >= 9 && ticket.substr(ticket.size() - 9) == "</ZZZTKF>");
  return 0;
}
