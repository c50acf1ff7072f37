#pragma once
// Engine records that a driver's pointer leads back to (the public object is
// their first member) register their address and kind while they live, so a
// pointer the engine did not hand out -- a driver's own object, a record
// already freed -- is refused without reading anything behind it.
#include "velwin/export.h"
#include "velwin/win_types.h"

namespace velwin::ddi {

class VELWIN_EXPORT LiveRecord {
 public:
  // `record` is the address of the record holding this member.
  LiveRecord(const void* record, ULONG kind);
  ~LiveRecord();
  LiveRecord(const LiveRecord&) = delete;
  LiveRecord& operator=(const LiveRecord&) = delete;

  static bool IsLive(const void* record, ULONG kind);

  // The record of the given kind at the driver's pointer, or null.
  template <class Record, class Object>
  static Record* Find(Object* object, ULONG kind) {
    return object && IsLive(object, kind) ? reinterpret_cast<Record*>(object) : nullptr;
  }

 private:
  const void* record_;
};

}  // namespace velwin::ddi
