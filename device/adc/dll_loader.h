#pragma once
// Run-time binding of the two libraries veladc works with: the device-query
// library (PSW* entry points) and the address-resolution library outside the
// package. Neither is linked; each entry point is looked up by name once.
#include <cstdint>
#include <string>

#include "adc_library.h"
#include "api/psw_types.h"
#include "velwin/win_types.h"

struct PSWLibrary;

namespace adc {

class CDllLoader : public HeapObject {
 public:
  explicit CDllLoader(const char* name);
  virtual ~CDllLoader();
  CDllLoader(const CDllLoader&) = delete;
  CDllLoader& operator=(const CDllLoader&) = delete;

  // Loads the path with the library's own folder searched for its
  // dependencies; whether the library is loaded.
  virtual bool Load();
  virtual void Unload();
  virtual void ResetEntryPoints() {}

  const std::string& Path() const { return path_; }
  bool Loaded() const { return module_ != nullptr; }

 protected:
  // The entry point by name, looked up once and kept; null when the library
  // cannot be loaded or lacks it (looked up again next time).
  void* Entry(void*& slot, const char* name);

 private:
  HMODULE module_ = nullptr;
  std::string path_;  // empty when the name cannot make a usable path
};

// The PSW* binder: loads velsnmp on first use and keeps the last result.
class CTarvelDll : public CDllLoader {
 public:
  using CDllLoader::CDllLoader;
  ~CTarvelDll() override;
  void ResetEntryPoints() override;

  int LastResult() const { return last_; }

  int Init(PSWLibrary** handle);
  void UnInit(PSWLibrary* handle);
  int FindDeviceSNMPGeneric(PSWLibrary* h, const char* address, int protocol, int version, PSWUsmParam usm,
                            uint32_t timeout, uint32_t retries, int* count, int target);
  int FindAddFilter(PSWLibrary* h, const char* prefix);
  void FindClearFilter(PSWLibrary* h);
  int FindExcludeFilter(PSWLibrary* h, const char* text);
  void FindClearExcludeFilter(PSWLibrary* h);
  bool GetDeviceNext(PSWLibrary* h, char* address, char* sys_name, uint8_t* flag, char* sys_object_id);
  int InitDeviceGeneric(PSWLibrary* h, const char* address, int protocol, int version, const PSWUsmParam* records,
                        uint32_t count, uint32_t timeout, uint32_t retries);
  int RefreshOptions(PSWLibrary* h);
  int GetOptionValueBoolean(PSWLibrary* h, const char* name, uint16_t index, int16_t* out);
  int GetOptionValueInteger(PSWLibrary* h, const char* name, uint16_t index, int32_t* out);
  int GetOptionValueUInteger(PSWLibrary* h, const char* name, uint16_t index, uint32_t* out);
  int GetOptionValueString(PSWLibrary* h, const char* name, uint16_t index, char* out);
  bool TransportAvailable(int protocol);
  // velsnmp's command takes three arguments; no fourth is passed.
  int CommandString(PSWLibrary* h, const char* command, const char* value);
  int GetNumberOfInputTrayInfo(PSWLibrary* h, int* count);
  int GetInputTrayInfo(PSWLibrary* h, uint32_t index, PSWInputTrayInfo* out);
  int GetNumberOfInputTrayInfoEx(PSWLibrary* h, int* count);
  int GetInputTrayInfoEx(PSWLibrary* h, uint32_t index, PSWInputTrayInfoEx* out);
  int GetCharSet(PSWLibrary* h, uint32_t which, int* out);

 private:
  // Runs one entry point: fail when it cannot be bound; keep the result
  // when asked to.
  template <typename Fn, typename... Args>
  int Kept(void*& slot, const char* name, Args... args);

  int last_ = 0;
  void* init_ = nullptr;
  void* uninit_ = nullptr;
  void* find_generic_ = nullptr;
  void* find_add_filter_ = nullptr;
  void* find_clear_filter_ = nullptr;
  void* find_exclude_ = nullptr;
  void* find_clear_exclude_ = nullptr;
  void* get_device_next_ = nullptr;
  void* init_device_generic_ = nullptr;
  void* refresh_ = nullptr;
  void* get_boolean_ = nullptr;
  void* get_integer_ = nullptr;
  void* get_uinteger_ = nullptr;
  void* get_string_ = nullptr;
  void* transport_ = nullptr;
  void* command_string_ = nullptr;
  void* tray_count_ = nullptr;
  void* tray_info_ = nullptr;
  void* tray_count_ex_ = nullptr;
  void* tray_info_ex_ = nullptr;
  void* char_set_ = nullptr;
};

// Protocol numbers of the address-resolution library's answers.
int ProtocolFromResolver(int answer);

// The address-resolution binder: loaded at once; its calls are serialised
// across the process.
class CAddResoDll : public CDllLoader {
 public:
  explicit CAddResoDll(const char* name);
  ~CAddResoDll() override;
  void ResetEntryPoints() override;
  void Unload() override;

  // The protocol number of the port's address written into the buffer, or 0.
  int GetAddressFromPort(const char* port, char* buffer);
  int GetIPAddressFromPort(const char* port, char* buffer);

 private:
  int Resolve(void*& slot, const char* name, const char* port, char* buffer);
  void* from_port_ = nullptr;
  void* ip_from_port_ = nullptr;
  void* wait_threads_ = nullptr;
};

}  // namespace adc
