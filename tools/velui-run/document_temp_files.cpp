#include "document_temp_files.h"

#include <filesystem>
#include <system_error>

#include "velwin/files.h"
#include "velwin/paths.h"

namespace velui_run {

std::set<std::string> DocumentTempFiles::List() {
  std::set<std::string> names;
  WCHAR folder[MAX_PATH] = {};
  const DWORD n = GetTempPathW(MAX_PATH, folder);
  if (n == 0 || n >= MAX_PATH) return names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(velwin::HostPath(std::u16string(folder, n)), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 6 && (name[0] == 'q' || name[0] == 'Q') && (name[1] == 'v' || name[1] == 'V') &&
        name.ends_with(".tmp") && entry.is_regular_file(ec))
      names.insert(entry.path().string());
  }
  return names;
}

DocumentTempFiles::~DocumentTempFiles() {
  std::error_code ec;
  for (const std::string& path : List())
    if (!before_.count(path)) std::filesystem::remove(path, ec);
}

}  // namespace velui_run
