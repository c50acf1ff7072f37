#pragma once
// The one interface through which the device query talks to a printer: on
// the network through the automatic-configuration library, on a local port
// through the printer-information library. Results: 0 success (8 is taken
// as success too), 1 general failure, the library's other codes as given.
// Texts are 8-bit; an index is 16-bit.
#include <cstddef>
#include <cstdint>

#include "velwin/win_types.h"

namespace Qvpf {

inline constexpr uint32_t kADCFailed = 1;

// The device answered: success, or the code taken as success.
inline bool ADCAnswered(uint32_t result) { return result == 0 || result == 8; }

// The device's answer for one input tray (little-endian, as the library
// fills it from the printer MIB's input table).
struct ADCInputTrayInfo {
  int32_t type;
  int32_t dimensionUnit;
  int32_t feedDimensionDeclared;
  int32_t acrossFeedDimensionDeclared;
  int32_t feedDimensionChosen;
  int32_t acrossFeedDimensionChosen;
  int32_t capacityUnit;
  int32_t maxCapacity;
  int32_t currentLevel;
  int32_t status;
  char mediaName[64];
  char trayName[64];
  char description[256];
  char mediaType[64];
  char mediaColor[64];
};
static_assert(sizeof(ADCInputTrayInfo) == 552 && offsetof(ADCInputTrayInfo, mediaType) == 424 &&
              offsetof(ADCInputTrayInfo, mediaColor) == 488);

// The same with the device's media-size code.
struct ADCInputTrayInfoEx {
  ADCInputTrayInfo info;
  int32_t mediaSizeCode;
  BYTE reserved[8];
};
static_assert(sizeof(ADCInputTrayInfoEx) == 564 && offsetof(ADCInputTrayInfoEx, mediaSizeCode) == 552);

class CADCInterface {
 public:
  virtual ~CADCInterface() = default;
  // Nonzero when the library at the path is usable.
  virtual int SetDllPath(const char* path) = 0;
  // The device handle, null on failure.
  virtual void* OpenDevice(const char* addressLibrary, const char* queryLibrary) = 0;
  virtual uint32_t CloseDevice(void* device) = 0;
  virtual uint32_t SelectDevice(void* device, HWND owner, const char* port, const char* driver,
                                const char* objectPrefix) = 0;
  virtual uint32_t SetAttribute(void* device, const char* name, const void* value) = 0;
  virtual uint32_t GetValueBoolean(void* device, const char* name, uint16_t index, int16_t* out) = 0;
  virtual uint32_t GetValueInteger(void* device, const char* name, uint16_t index, int32_t* out) = 0;
  virtual uint32_t GetValueUInteger(void* device, const char* name, uint16_t index, uint32_t* out) = 0;
  virtual uint32_t GetValueString(void* device, const char* name, uint16_t index, char* text, uint32_t capacity) = 0;
  virtual uint32_t GetNumberOfInputTrayInfo(void* device, int32_t* count) = 0;
  virtual uint32_t GetNumberOfInputTrayInfoEx(void* device, int32_t* count) = 0;
  virtual uint32_t GetInputTrayInfo(void* device, uint16_t index, ADCInputTrayInfo* out) = 0;
  virtual uint32_t GetInputTrayInfoEx(void* device, uint16_t index, ADCInputTrayInfoEx* out) = 0;
};

}  // namespace Qvpf
