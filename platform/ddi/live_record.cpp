// The table of live engine records by address.
#include "ddi/live_record.h"

#include <mutex>
#include <unordered_map>

namespace velwin::ddi {
namespace {

struct LiveTable {
  std::mutex lock;
  std::unordered_map<const void*, ULONG> kinds;
};

LiveTable& Live() {
  static LiveTable table;
  return table;
}

}  // namespace

LiveRecord::LiveRecord(const void* record, ULONG kind) : record_(record) {
  std::lock_guard<std::mutex> hold(Live().lock);
  // The key is the address of the whole record, which equals the driver's pointer because the
  // public object is its first member.
  Live().kinds[record] = kind;
}

LiveRecord::~LiveRecord() {
  std::lock_guard<std::mutex> hold(Live().lock);
  Live().kinds.erase(record_);
}

bool LiveRecord::IsLive(const void* record, ULONG kind) {
  std::lock_guard<std::mutex> hold(Live().lock);
  const auto found = Live().kinds.find(record);
  // The kind must match too, so a live transform passed as a colour translation is refused.
  return found != Live().kinds.end() && found->second == kind;
}

}  // namespace velwin::ddi
