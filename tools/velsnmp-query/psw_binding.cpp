/*
 * Loads the library, looks up each function the tool calls and stores it in a typed pointer, and
 * puts the library's result codes into words. Load must succeed before any of the pointers is
 * called, and they are good only while the object lives, since its destructor unloads the module.
 */
#include "psw_binding.h"

#include "velwin/last_error.h"
#include "velwin/utf.h"

PswBinding::~PswBinding() {
  // Also covers a load that found the module but not all its functions: module_ is set by then.
  if (module_) FreeLibrary(module_);
}

bool PswBinding::Load(const std::u16string& name, std::string* why) {
  module_ = LoadLibraryW(reinterpret_cast<const WCHAR*>(name.c_str()));
  if (!module_) {
    *why = "cannot load " + velwin::ToUtf8(name) + " (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  bool complete = true;
  // A missing function does not end the search, so the reason names all of them at once, as in
  // "velsnmp.dll lacks PSWInit, PSWUnInit". The commas depend on why being empty when Load is
  // called.
  const auto bind = [&](auto& function, const char* export_name) {
    // The step through void (*)() is there because GCC accepts that type as a neutral one between
    // unlike function types, without a cast warning.
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
        reinterpret_cast<void (*)()>(GetProcAddress(module_, export_name)));
    if (!function) {
      *why += std::string(why->empty() ? "" : ", ") + export_name;
      complete = false;
    }
  };
  bind(Init, "PSWInit");
  bind(UnInit, "PSWUnInit");
  bind(CommandString, "PSWCommandString");
  bind(FindAddFilter, "PSWFindAddFilter");
  bind(FindClearFilter, "PSWFindClearFilter");
  bind(FindDeviceSNMPGeneric, "PSWFindDeviceSNMPGeneric");
  bind(FindResetPosition, "PSWFindResetPosition");
  bind(GetDeviceNext, "PSWGetDeviceNext");
  bind(InitDeviceGeneric, "PSWInitDeviceGeneric");
  bind(RefreshOptions, "PSWRefreshOptions");
  bind(GetOptionValueBoolean, "PSWGetOptionValueBoolean");
  bind(GetOptionValueInteger, "PSWGetOptionValueInteger");
  bind(GetOptionValueString, "PSWGetOptionValueString");
  bind(TransportAvailable, "PSWTransportAvailable");
  bind(GetNumberOfInputTrayInfo, "PSWGetNumberOfInputTrayInfo");
  bind(GetNumberOfInputTrayInfoEx, "PSWGetNumberOfInputTrayInfoEx");
  bind(GetInputTrayInfo, "PSWGetInputTrayInfo");
  bind(GetInputTrayInfoEx, "PSWGetInputTrayInfoEx");
  if (!complete) *why = velwin::ToUtf8(name) + " lacks " + *why;
  return complete;
}

// Codes without a text of their own come out as "failure", so callers print the number beside it.
std::string PswResultText(int result) {
  switch (result) {
    case 0: return "done";
    case -1: return "no input tray";
    case -2: return "bad argument, an address of another protocol, or an unsupported printer";
    case -3: return "out of memory";
    case -5: return "not supported";
    case -7: return "no value in the answer";
    case -8: return "no printer bound";
    case -10: return "a system call failed";
    case -11: return "index out of range";
    case -201: return "socket creation failed";
    case -202: return "socket bind failed";
    case -203: return "no answer (time-out)";
    case -204: return "receive failed";
    case -205: return "send failed";
    case -207: return "port unreachable";
    case -210: return "the answer is too big";
    case -216: return "a table was longer than the library reads (1000 rows): its later rows are missing";
    case -214: return "SNMPv3 security failure (user, pass phrases, or the machine settings snmp.v3.*)";
    case -250: return "malformed answer";
    case -251: return "answer of another request";
    default: return "failure";
  }
}
