#pragma once
// The private-escape state of a device context: the gate, the interface
// version it was opened for, the layout and colour overrides the escapes
// ask for (written into the settings when the first page opens), the
// direct-transfer counters and the 850-byte job-owner block. It survives
// documents and is carried by ResetPDEV.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "velwin/win_types.h"

struct DEVDATA;

// The layout settings the escapes override and read.

// Offsets of the job-owner block's fields.
namespace JobOwnerField {
inline constexpr std::size_t kFlags = 0;
inline constexpr std::size_t kOwner = 2;
inline constexpr std::size_t kOwnerPassword = 67;
inline constexpr std::size_t kBillingId = 132;
inline constexpr std::size_t kBillingPassword = 197;
inline constexpr std::size_t kAccountId = 262;
inline constexpr std::size_t kLoginName = 327;
inline constexpr std::size_t kDocumentName = 588;
inline constexpr std::size_t kSize = 850;
}  // namespace JobOwnerField

using JobOwnerInfo = std::array<BYTE, JobOwnerField::kSize>;

inline constexpr uint32_t kEscapeVersionLowest = 0x03000000;
inline constexpr uint32_t kEscapeVersionHighest = 0x03010000;

struct EscapeState {
  uint32_t gate = 0;
  uint32_t interfaceVersion = 0;
  uint32_t layoutFlags = 0;
  uint32_t colourDevice = 0;
  int16_t transferCounter = 0;
  int16_t currentTransfer = 0;
  uint32_t transferSize = 0;
  uint32_t transferReceived = 0;
  // -1: no override. A state never initialised overrides nothing either.
  int16_t nupOverride = -1;
  int16_t imageOrderOverride = -1;
  int16_t orientationOverride = -1;
  int16_t layoutKindOverride = -1;   // setting 321: poster or booklet
  int16_t posterTilesOverride = -1;  // setting 296
  int16_t duplexOverride = -1;
  uint16_t pageColourMode = 0xFFFF;
  uint32_t pageColourActive = 0;
  uint32_t overridesApplied = 0;
  std::array<uint16_t, 7> savedValues{};  // 295, 264, 294, 321, 296, 16, 270
  JobOwnerInfo jobOwner{};
};

// One row of the private-function table.
struct PrivateEscapeFunction {
  uint16_t function;
  uint16_t escape;
  uint32_t minimumVersion;
  uint32_t flags;
  uint32_t valueA;
  uint32_t valueB;
};

// The private functions a render module offers behind the gate: its
// table's lookup, and the PDL version and interface versions it answers.
// A device context without one has the core's.
struct PrivateEscapeTable {
  int (*lookup)(DEVDATA* devdata, uint16_t function, PrivateEscapeFunction* row);
  uint32_t (*pdlVersion)(DEVDATA* devdata);
  uint32_t versionLowest;
  uint32_t versionHighest;
};

// Private function IDs.
inline constexpr uint16_t kFunctionGate = 0x1101;
inline constexpr uint16_t kFunctionDirectBlt = 0x1102;
inline constexpr uint16_t kFunctionPageColourMode = 0x1103;
inline constexpr uint16_t kFunctionLayout = 0x1104;
inline constexpr uint16_t kFunctionJobOwner = 0x1110;

// At EnablePDEV: the gate closed, the version, layout flags and colour
// device read, no overrides; without version, flags or colour device for
// a device whose colour kind is unknown.
void InitPrivateEscapeState(DEVDATA* devdata);

// 0 when the function is allowed (its row copied into `row` when given),
// else -1; by the device context's own table when it has one.
int LookupPrivateEscapeEntry(DEVDATA* devdata, uint16_t function, PrivateEscapeFunction* row);

// The feature's "*CustomizeFlag:" is "NotChange".
bool CustomizeFlagIsNotChange(DEVDATA* devdata, const char* feature);

// Whether the escapes may change the feature: not while the gate is open
// and its "*CustomizeFlag:" reads "NotChange".
bool EscapeMayChangeFeature(DEVDATA* devdata, const char* feature);

// At the first page: the overrides written into the settings, the old
// values saved.
void ApplyEscapeOverrides(DEVDATA* devdata);

// The page colour mode while PESC_SET_PAGE_COLORMODE is in force: 0 none
// (automatic), 1 monochrome, 2 colour.
int EscapeColourMode(const DEVDATA* devdata);
