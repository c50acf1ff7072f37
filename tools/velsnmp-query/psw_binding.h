#pragma once
// velsnmp loaded by name and its PSW* functions looked up by name, as the
// automatic-configuration library binds them.
#include <string>

#include "api/psw_api.h"
#include "velwin/module.h"

class PswBinding {
 public:
  PswBinding() = default;
  ~PswBinding();
  PswBinding(const PswBinding&) = delete;
  PswBinding& operator=(const PswBinding&) = delete;

  // Loads the library (a module name such as "velsnmp.dll"); false with a
  // reason when it or one of its functions is missing.
  bool Load(const std::u16string& name, std::string* why);

  decltype(&PSWInit) Init = nullptr;
  decltype(&PSWUnInit) UnInit = nullptr;
  decltype(&PSWCommandString) CommandString = nullptr;
  decltype(&PSWFindAddFilter) FindAddFilter = nullptr;
  decltype(&PSWFindClearFilter) FindClearFilter = nullptr;
  decltype(&PSWFindDeviceSNMPGeneric) FindDeviceSNMPGeneric = nullptr;
  decltype(&PSWFindResetPosition) FindResetPosition = nullptr;
  decltype(&PSWGetDeviceNext) GetDeviceNext = nullptr;
  decltype(&PSWInitDeviceGeneric) InitDeviceGeneric = nullptr;
  decltype(&PSWRefreshOptions) RefreshOptions = nullptr;
  decltype(&PSWGetOptionValueBoolean) GetOptionValueBoolean = nullptr;
  decltype(&PSWGetOptionValueInteger) GetOptionValueInteger = nullptr;
  decltype(&PSWGetOptionValueString) GetOptionValueString = nullptr;
  decltype(&PSWTransportAvailable) TransportAvailable = nullptr;
  decltype(&PSWGetNumberOfInputTrayInfo) GetNumberOfInputTrayInfo = nullptr;
  decltype(&PSWGetNumberOfInputTrayInfoEx) GetNumberOfInputTrayInfoEx = nullptr;
  decltype(&PSWGetInputTrayInfo) GetInputTrayInfo = nullptr;
  decltype(&PSWGetInputTrayInfoEx) GetInputTrayInfoEx = nullptr;

 private:
  HMODULE module_ = nullptr;
};

// What a velsnmp result code means, for messages.
std::string PswResultText(int result);
