#pragma once
// The two back ends of the device query: the automatic-configuration
// library for printers on the network, the printer-information library and
// the description for printers on a local port.
#include <string>
#include <vector>

#include "adc_interface.h"
#include "model/datamgr/data_mgr.h"

namespace Qvpf {

// Every operation loads the configuration library for the call and frees it
// again; the library keeps itself loaded while a device is open.
class CADCIFNet final : public CADCInterface {
 public:
  int SetDllPath(const char* path) override;
  void* OpenDevice(const char* addressLibrary, const char* queryLibrary) override;
  uint32_t CloseDevice(void* device) override;
  uint32_t SelectDevice(void* device, HWND owner, const char* port, const char* driver,
                        const char* objectPrefix) override;
  uint32_t SetAttribute(void* device, const char* name, const void* value) override;
  uint32_t GetValueBoolean(void* device, const char* name, uint16_t index, int16_t* out) override;
  uint32_t GetValueInteger(void* device, const char* name, uint16_t index, int32_t* out) override;
  uint32_t GetValueUInteger(void* device, const char* name, uint16_t index, uint32_t* out) override;
  uint32_t GetValueString(void* device, const char* name, uint16_t index, char* text, uint32_t capacity) override;
  uint32_t GetNumberOfInputTrayInfo(void* device, int32_t* count) override;
  uint32_t GetNumberOfInputTrayInfoEx(void* device, int32_t* count) override;
  uint32_t GetInputTrayInfo(void* device, uint16_t index, ADCInputTrayInfo* out) override;
  uint32_t GetInputTrayInfoEx(void* device, uint16_t index, ADCInputTrayInfoEx* out) override;
};

// The configuration library's path for this process: the first path given
// stays; a different one is refused (0). Null is refused too.
int SetAdcDllPath(const char* path);

// Answers from the status block of the printer-information library and the
// description's tray tables; the library stays loaded from SetDllPath to
// CloseDevice.
class CADCIFLocal final : public CADCInterface {
 public:
  CADCIFLocal(IDataMgr* data, HANDLE printer) : data_(data), printer_(printer) {}
  ~CADCIFLocal() override;
  int SetDllPath(const char* path) override;
  void* OpenDevice(const char* addressLibrary, const char* queryLibrary) override;
  uint32_t CloseDevice(void* device) override;
  uint32_t SelectDevice(void* device, HWND owner, const char* port, const char* driver,
                        const char* objectPrefix) override;
  uint32_t SetAttribute(void* device, const char* name, const void* value) override;
  uint32_t GetValueBoolean(void* device, const char* name, uint16_t index, int16_t* out) override;
  uint32_t GetValueInteger(void* device, const char* name, uint16_t index, int32_t* out) override;
  uint32_t GetValueUInteger(void* device, const char* name, uint16_t index, uint32_t* out) override;
  uint32_t GetValueString(void* device, const char* name, uint16_t index, char* text, uint32_t capacity) override;
  uint32_t GetNumberOfInputTrayInfo(void* device, int32_t* count) override;
  uint32_t GetNumberOfInputTrayInfoEx(void* device, int32_t* count) override;
  uint32_t GetInputTrayInfo(void* device, uint16_t index, ADCInputTrayInfo* out) override;
  uint32_t GetInputTrayInfoEx(void* device, uint16_t index, ADCInputTrayInfoEx* out) override;

 private:
  struct TrayEntry {
    int32_t type = 0;
    std::string mediaName;
    int32_t scanSize = 0;  // tenths of a millimetre
    int32_t feedSize = 0;
  };
  // Reads a status value; false when the library fails.
  bool StatusValue(const char16_t* group, const char16_t* field, int32_t* out);
  uint32_t StatusNumber(const char* name, int32_t* out);
  bool BuildTrayTable(std::vector<TrayEntry>* trays);
  void ReadTraySize(int32_t paperSize, int32_t mediaType, TrayEntry* entry);
  void Unload();

  using SetXmlDirFn = void (*)(const char16_t*);
  using EnumTargetFn = int32_t (*)(char16_t*, int32_t);
  using SetTargetFn = int32_t (*)(const char16_t*);
  using GetPortNumberFn = int32_t (*)(int32_t*);
  using GetStsDataFn = int32_t (*)(const char16_t*, const char16_t*, int32_t*);
  using GetDataStringFn = int32_t (*)(const char16_t*, char16_t*, int32_t);

  IDataMgr* data_;
  HANDLE printer_;
  HMODULE module_ = nullptr;
  bool eightK_ = false;
  SetXmlDirFn setXmlDir_ = nullptr;
  EnumTargetFn enumFirst_ = nullptr;
  EnumTargetFn enumNext_ = nullptr;
  SetTargetFn setTarget_ = nullptr;
  GetPortNumberFn getPortNumber_ = nullptr;
  GetStsDataFn getStsData_ = nullptr;
  GetDataStringFn getDataString_ = nullptr;
};

}  // namespace Qvpf
