#include "velwin/sysroot.h"

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>

#include "store/store.h"

namespace velwin {

namespace {

std::mutex g_root_mutex;
std::filesystem::path g_root;  // empty until first use or a switch
std::atomic<unsigned> g_generation{1};

std::filesystem::path DefaultRoot() {
  if (const char* env = std::getenv("VEL_SYSROOT"); env && *env) return env;
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : "/tmp") / ".local/share/vel";
}

const char kSettingsSchema[] =
    "CREATE TABLE IF NOT EXISTS machine_settings (name TEXT PRIMARY KEY, value TEXT NOT NULL);";

// Settings are read once per process and root, as a machine reads its
// configuration at start; changes made in this process are seen at once,
// changes made by another process from its next start.
std::mutex g_settings_mutex;
std::map<std::string, std::optional<std::string>, std::less<>> g_settings;
unsigned g_settings_generation = 0;  // root generation the cache belongs to
unsigned g_settings_version = 0;     // bumped by every change in this process

void ForgetSettings() {
  std::lock_guard lock(g_settings_mutex);
  g_settings.clear();
  ++g_settings_version;
}

store::Db& SettingsDb() {
  auto& db = store::Db::ForThread();
  db.EnsureSchema("machine_settings", kSettingsSchema);
  return db;
}

}  // namespace

std::filesystem::path SystemRoot() {
  std::lock_guard lock(g_root_mutex);
  if (g_root.empty()) g_root = DefaultRoot();
  return g_root;
}

void SetSystemRoot(const std::filesystem::path& root) {
  std::lock_guard lock(g_root_mutex);
  g_root = root;
  g_generation.fetch_add(1);
  ForgetSettings();
}

unsigned RootGeneration() { return g_generation.load(); }

bool MachineExists() { return store::Db::Exists(SystemRoot()); }

std::optional<std::string> GetMachineSetting(std::string_view name) {
  const unsigned generation = RootGeneration();
  unsigned version = 0;
  {
    std::lock_guard lock(g_settings_mutex);
    if (g_settings_generation != generation) {
      g_settings.clear();
      g_settings_generation = generation;
    }
    if (auto it = g_settings.find(name); it != g_settings.end()) return it->second;
    version = g_settings_version;
  }
  std::optional<std::string> value;
  try {
    store::Statement query(SettingsDb(), "SELECT value FROM machine_settings WHERE name = ?");
    query.Bind(1, name);
    if (query.Step()) value = query.Text(0);
  } catch (const store::Error&) {
    return std::nullopt;  // not cached: the next call tries again
  }
  std::lock_guard lock(g_settings_mutex);
  // A change made while we read must not be hidden by what we read before it.
  if (g_settings_generation == generation && g_settings_version == version) g_settings.emplace(std::string(name), value);
  return value;
}

std::string GetMachineSetting(std::string_view name, std::string_view fallback) {
  auto value = GetMachineSetting(name);
  return value ? *value : std::string(fallback);
}

std::optional<std::vector<unsigned char>> GetMachineSettingBytes(std::string_view name, size_t size) {
  const std::optional<std::string> hex = GetMachineSetting(name);
  if (!hex || hex->size() != 2 * size) return std::nullopt;
  const auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::vector<unsigned char> bytes(size);
  for (size_t i = 0; i < size; ++i) {
    const int high = digit((*hex)[2 * i]), low = digit((*hex)[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[i] = static_cast<unsigned char>(high << 4 | low);
  }
  return bytes;
}

bool SetMachineSetting(std::string_view name, std::string_view value) {
  try {
    store::Statement upsert(SettingsDb(),
                            "INSERT INTO machine_settings(name, value) VALUES(?, ?) "
                            "ON CONFLICT(name) DO UPDATE SET value = excluded.value");
    upsert.Bind(1, name).Bind(2, value).Run();
    ForgetSettings();
    return true;
  } catch (const store::Error&) {
    return false;
  }
}

bool DeleteMachineSetting(std::string_view name) {
  try {
    store::Statement erase(SettingsDb(), "DELETE FROM machine_settings WHERE name = ?");
    erase.Bind(1, name).Run();
    ForgetSettings();
    return true;
  } catch (const store::Error&) {
    return false;
  }
}

std::span<const MachineSettingInfo> KnownMachineSettings() {
  static constexpr MachineSettingInfo kSettings[] = {
      {"clock.utc", "pins the clock to a UTC time (YYYY-MM-DDTHH:MM:SS[.mmm]Z); unset: the real clock"},
      {"crypt.device.public_key",
       "hexadecimal RSA public key blob of the devices, for the job key of job headers and the sealed fax passwords "
       "(566 digits)"},
      {"crypt.pin.value", "hexadecimal PIN value of the string encryption (64 digits)"},
      {"crypt.string.key", "hexadecimal key of the string encryption (64 digits)"},
      {"crypt.string.nonce", "hexadecimal nonce of the string encryption (24 digits)"},
      {"display.dpi", "resolution of the screen in dots per inch (default 96)"},
      {"locale.lcid", "locale of the user: an LCID (0x0411, 1041) or a name (ja-JP)"},
      {"locale.uilanguage", "language of the user interface, as locale.lcid"},
      {"machine.created", "set when the machine was made (veladmin init)"},
      {"machine.name", "computer name (default VELHOST)"},
      {"net.addresses", "addresses of the machine, comma-separated IPv4 and IPv6 literals"},
      {"net.print_servers", "print servers the machine reaches: NAME=root folder of that machine;NAME2=..."},
      {"net.udp_ports", "UDP ports of other hosts as this machine reaches them: 161=16161,... sends to 16161 for 161"},
      {"snmp.v3.auth_passphrase", "authentication pass phrase of the built-in SNMPv3 user of velsnmp (a secret)"},
      {"snmp.v3.priv_passphrase", "privacy pass phrase of the built-in SNMPv3 user of velsnmp (a secret)"},
      {"text.acp", "ANSI code page (default 1252)"},
      {"text.oemcp", "OEM code page (default 437)"},
      {"usb.dev_root", "folder of the Linux device nodes of USB printers (usb/lpN below it; default /dev)"},
      {"usb.sysfs_root", "root of the Linux sysfs tree read for USB printers (class/usbmisc/lpN; default /sys)"},
      {"user.admin", "1 when the user is an administrator, 0 when not (default 1)"},
      {"user.name", "name of the user (default user)"},
      {"version.build", "Windows build number (default 19045)"},
      {"version.csd", "service-pack text"},
      {"version.major", "Windows major version (default 10)"},
      {"version.minor", "Windows minor version (default 0)"},
      {"version.platform", "platform id (default 2)"},
      {"version.product_type", "product type (default 1, workstation)"},
      {"version.sp.major", "service-pack major version (default 0)"},
      {"version.sp.minor", "service-pack minor version (default 0)"},
      {"version.suite_mask", "suite mask (default 0x100)"},
  };
  return kSettings;
}

std::string MachineDatabaseFailure() { return store::LastFailure(); }

void ClearMachineDatabaseFailure() { store::ClearLastFailure(); }

std::string EmulatedUserName() { return GetMachineSetting("user.name", "user"); }

bool EmulatedUserIsAdmin() { return GetMachineSetting("user.admin", "1") != "0"; }

std::string EmulatedComputerName() { return GetMachineSetting("machine.name", "VELHOST"); }

}  // namespace velwin
