#include "v3/snmp_library.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "log/log_manager.h"
#include "velwin/sysroot.h"

namespace {

std::recursive_mutex& Lock() {
  static std::recursive_mutex lock;
  return lock;
}

int g_users = 0;
bool g_initialised = false;
int g_init_result = 0;

// The library's own messages go to our "snmp" logger at debug level.
int LogFromLibrary(int, int, void* server_arg, void*) {
  const auto* message = static_cast<const snmp_log_message*>(server_arg);
  if (!message || !message->msg) return 0;
  std::string text = message->msg;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  PmcModuleLogger("snmp")->Output(kPmcLogDebug, "%s", text.c_str());
  return 0;
}

int Initialise() {
  // Nothing of the host's configuration (snmp.conf would change sessions),
  // no MIB files, nothing loaded or saved.
  netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
  netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
  netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
  netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_PERSIST_STATE, 1);
  std::error_code ec;
  const std::filesystem::path state = velwin::SystemRoot() / "snmp";
  std::filesystem::create_directories(state, ec);
  netsnmp_ds_set_string(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_PERSISTENT_DIR, state.c_str());
  netsnmp_ds_set_string(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_CONFIGURATION_DIR, state.c_str());
  netsnmp_set_mib_directory(state.c_str());
  netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_MIB_ERRORS, 0);
  netsnmp_ds_set_int(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_MIB_WARNINGS, 0);
  netsnmp_register_callback(SNMP_CALLBACK_LIBRARY, SNMP_CALLBACK_LOGGING, LogFromLibrary, nullptr,
                            NETSNMP_CALLBACK_DEFAULT_PRIORITY);
  snmp_enable_calllog();
  // An empty application name, so that no application configuration is
  // looked for either.
  init_snmp("");
  return 0;
}

}  // namespace

PmcSnmpLibraryUse::PmcSnmpLibraryUse() : hold_(Lock()) {
  ++g_users;
  if (!g_initialised) {
    g_init_result = Initialise();
    g_initialised = true;
  }
  result_ = g_init_result;
}

PmcSnmpLibraryUse::~PmcSnmpLibraryUse() { --g_users; }

int PmcSnmpLibraryUsers() {
  std::lock_guard<std::recursive_mutex> hold(Lock());
  return g_users;
}
