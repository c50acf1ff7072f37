#pragma once
// One favourite as the favourites dialogs and the file import hold it
// before it is stored: its names, comment and values by feature.
#include <map>
#include <string>

namespace Qvpf {

struct FavoriteEntry {
  std::u16string storedName;   // under which it is stored, or as read from a file
  std::u16string currentName;  // as the user has typed it
  std::u16string comment;
  std::map<std::string, std::u16string> features;  // feature keyword -> value text
};

}  // namespace Qvpf
