// The fixed code tables of the ALLA stream and the table selection that the
// Huffman encoder and decoder share.
#pragma once

#include <cstdint>

#include "alla/common/info.h"

namespace alla {

// One group of a code table: values lowest..highest share the prefix; a value
// is the prefix, a sign bit when signed, then |v| - base in extra bits.
struct Group {
  int32_t lowest;
  int32_t highest;
  int32_t base;
  int32_t prefix_length;
  int32_t sign;
  int32_t extra;
  int32_t prefix;
};

constexpr int kOrderGroups = 7;
constexpr int kRunGroups = 16;
constexpr int kErrorGroups = 10;
constexpr int kTagGroups = 6;
constexpr int kMarkerGroups = 4;

extern const Group kOrderTable1[kOrderGroups];
extern const Group kOrderTable2[kOrderGroups];
extern const Group kRunTable1[kRunGroups];
extern const Group kRunTable2[kRunGroups];
extern const Group kErrorTable1[kErrorGroups];
extern const Group kErrorTable2[kErrorGroups];
extern const Group kErrorTable3[kErrorGroups];
extern const Group kErrorTable4[kErrorGroups];
extern const Group kTagTable1[kTagGroups];
extern const Group kTagTable2[kTagGroups];
extern const Group kTagTable3[kTagGroups];
extern const Group kMarkerTable5[kMarkerGroups];
extern const Group kMarkerTable6[kMarkerGroups];

// Order symbols.
constexpr int32_t kOrderLiteral = 5;
constexpr int32_t kOrderMarker = 6;

// Markers.
enum Marker : int32_t {
  kMarkerSwitch = 0,
  kMarkerBreak = 1,
  kMarkerEoi = 2,
  kMarkerRaw = 3,
  kMarkerCpy = 4,
  kMarkerFil = 5,
  kMarkerUser = 6,
  kMarkerEob = 7,
};

// Reference kinds with a meaning of their own.
constexpr int32_t kKindRuc = 240;
constexpr int32_t kKindExtraLine = 241;
constexpr int32_t kKindUnused = 255;

// Table selection by the parameter record.
// With five code streams, colour byte j of a unit of c colour bytes goes to
// this stream (with one stream, everything goes to stream 0).
inline uint8_t stream_of_byte(int32_t j, int32_t c) {
  if (j == 0) return 2;
  if (c >= 5) return 0;
  static constexpr uint8_t kNext[] = {2, 3, 4, 1};
  return kNext[j];
}

class Huffman {
 public:
  void set_order(int32_t table, ErrorRecord* error);
  void set_run(const Info& info, ErrorRecord* error);
  void set_error(const Info& info, ErrorRecord* error);
  void set_marker(const Info& info, ErrorRecord* error);
  void set_tag(const Info& info, ErrorRecord* error);

  int32_t order_table() const { return order_table_; }

 protected:
  const Group* order_rows_ = nullptr;
  const Group* run_rows_ = nullptr;
  const Group* error_rows_ = nullptr;
  const Group* marker_rows_ = nullptr;
  const Group* tag_rows_ = nullptr;
  int32_t order_table_ = 0;
};

}  // namespace alla
