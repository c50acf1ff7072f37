#pragma once
// The emulated machine lives in one folder, the system root: VEL_SYSROOT,
// else ~/.local/share/vel. Its persistent state (registry, printers, forms,
// jobs, machine settings) is one SQLite database there; Windows paths map
// into it (see the file functions).
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "velwin/export.h"

namespace velwin {

// The current system root (its folder is made when the machine is first used).
VELWIN_EXPORT std::filesystem::path SystemRoot();

// Switches this process to another root (hosts, tests). Open stores are
// reopened on their next use.
VELWIN_EXPORT void SetSystemRoot(const std::filesystem::path& root);

// Whether the current root holds a machine yet. Using the machine makes
// one; tools that only administer it check first.
VELWIN_EXPORT bool MachineExists();

// Counts switches of the root, so that caches can tell they are stale.
VELWIN_EXPORT unsigned RootGeneration();

// Settings of the emulated machine (code page, locale, user name, version
// answers, ...), kept in the machine database. Names are ASCII.
VELWIN_EXPORT std::optional<std::string> GetMachineSetting(std::string_view name);
VELWIN_EXPORT std::string GetMachineSetting(std::string_view name, std::string_view fallback);
VELWIN_EXPORT bool SetMachineSetting(std::string_view name, std::string_view value);
VELWIN_EXPORT bool DeleteMachineSetting(std::string_view name);
// A setting that holds `size` bytes written in hexadecimal (keys, blobs);
// none when it is missing or anything else.
VELWIN_EXPORT std::optional<std::vector<unsigned char>> GetMachineSettingBytes(std::string_view name, size_t size);

// The settings the machine reads, with what each means; administration
// tools refuse other names.
struct MachineSettingInfo {
  std::string_view name;
  std::string_view meaning;
};
VELWIN_EXPORT std::span<const MachineSettingInfo> KnownMachineSettings();

// The last failure of the machine database on this thread: its file and
// the cause ("/root/machine.db: file is not a database"), empty when none.
// The Windows entry points report such a failure as an error code only
// (ERROR_CAN_NOT_COMPLETE); tools show this text beside it.
VELWIN_EXPORT std::string MachineDatabaseFailure();
VELWIN_EXPORT void ClearMachineDatabaseFailure();

// Who and where the emulated user is: settings "user.name" (default "user"),
// "user.admin" (default "1": an administrator) and "machine.name" (default
// "VELHOST"). One answer for every concern that asks.
VELWIN_EXPORT std::string EmulatedUserName();
VELWIN_EXPORT bool EmulatedUserIsAdmin();
VELWIN_EXPORT std::string EmulatedComputerName();

}  // namespace velwin
