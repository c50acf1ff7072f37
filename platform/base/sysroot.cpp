#include "velwin/sysroot.h"

#include <atomic>
#include <cstdlib>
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

store::Db& SettingsDb() {
  auto& db = store::Db::ForThread();
  db.EnsureSchema("machine_settings", kSettingsSchema);
  return db;
}

}  // namespace

std::filesystem::path SystemRoot() {
  std::lock_guard lock(g_root_mutex);
  if (g_root.empty()) g_root = DefaultRoot();
  std::error_code ec;
  std::filesystem::create_directories(g_root, ec);
  return g_root;
}

void SetSystemRoot(const std::filesystem::path& root) {
  std::lock_guard lock(g_root_mutex);
  g_root = root;
  g_generation.fetch_add(1);
}

unsigned RootGeneration() { return g_generation.load(); }

std::optional<std::string> GetMachineSetting(std::string_view name) {
  try {
    store::Statement query(SettingsDb(), "SELECT value FROM machine_settings WHERE name = ?");
    query.Bind(1, name);
    if (query.Step()) return query.Text(0);
  } catch (const store::Error&) {
  }
  return std::nullopt;
}

std::string GetMachineSetting(std::string_view name, std::string_view fallback) {
  auto value = GetMachineSetting(name);
  return value ? *value : std::string(fallback);
}

bool SetMachineSetting(std::string_view name, std::string_view value) {
  try {
    store::Statement upsert(SettingsDb(),
                            "INSERT INTO machine_settings(name, value) VALUES(?, ?) "
                            "ON CONFLICT(name) DO UPDATE SET value = excluded.value");
    upsert.Bind(1, name).Bind(2, value).Run();
    return true;
  } catch (const store::Error&) {
    return false;
  }
}

bool DeleteMachineSetting(std::string_view name) {
  try {
    store::Statement erase(SettingsDb(), "DELETE FROM machine_settings WHERE name = ?");
    erase.Bind(1, name).Run();
    return true;
  } catch (const store::Error&) {
    return false;
  }
}

std::string EmulatedUserName() { return GetMachineSetting("user.name", "user"); }

bool EmulatedUserIsAdmin() { return GetMachineSetting("user.admin", "1") != "0"; }

std::string EmulatedComputerName() { return GetMachineSetting("machine.name", "VELHOST"); }

}  // namespace velwin
