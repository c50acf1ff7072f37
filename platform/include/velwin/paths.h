#pragma once
// Windows paths on the emulated machine.
//   C:\...            -> <system root>/c/...   (the Windows drive)
//   Z:\...            -> /...                  (the host's own files, as Wine does)
//   \\?\C:\...        -> as C:\...
//   relative paths    -> relative to the current folder
//   /host/path        -> unchanged (host tools may pass host paths)
// Separators may be '\' or '/'. Existing components are matched without
// regard to case, as Windows matches them; new components keep their case.
#include <filesystem>
#include <string>
#include <string_view>

#include "velwin/export.h"

namespace velwin {

VELWIN_EXPORT std::filesystem::path HostPath(std::u16string_view windows_path);

// The Windows form of a host path: under the system root's drive folder it
// is a C:\ path, anything else a Z:\ path.
VELWIN_EXPORT std::u16string WindowsPath(const std::filesystem::path& host_path);

// The Windows folder (C:\Windows) and its host folder.
VELWIN_EXPORT std::u16string WindowsDirectory();

}  // namespace velwin
