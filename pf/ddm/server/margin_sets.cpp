// Margin data sets: the entries of "MarginsEntryList", each named by the
// paper-size value of its paper (the entry for all other sizes by "0"),
// moved through the 8-byte exchange value. The entries are read and written
// as the current settings, which the model keeps on the held DEVMODE: the
// paper entries answer their paper option there (through a DEVMODE they
// answer the number they store).
#include <cstdlib>
#include <cstring>

#include "ddm/server/ddm_server.h"
#include "description/paper/paper_helpers.h"

namespace Qvpf {
namespace {

constexpr char kNotDefined[] = "NotDefined";

// The four values in the exchange value's order for the orientation, with
// the order they are read and written in.
struct Side {
  const char* suffix;
  int offset;
};
constexpr Side kPortrait[] = {{"_Left", 0}, {"_Top", 2}, {"_Bottom", 6}, {"_Right", 4}};
constexpr Side kTurned[] = {{"_Bottom", 0}, {"_Left", 2}, {"_Right", 6}, {"_Top", 4}};

}  // namespace

bool CDdmServer::MarginEntry(const std::string& name, std::string* key, std::string* prefix, bool* freeEntry,
                             bool* failed) {
  *failed = false;
  *freeEntry = false;
  if (name.find("_OtherSize") != std::string::npos) {
    *key = "0";
    *prefix = "Margins";
    return true;
  }
  const size_t at = name.find("_PaperSize");
  if (at == std::string::npos) return false;
  const char* option = nullptr;
  if (manager_->GetOptionRaw(name.c_str(), &option) != S_OK || !option) {
    *failed = true;
    return false;
  }
  *prefix = name.substr(0, at);
  if (std::strcmp(option, kNotDefined) == 0) {
    *freeEntry = true;
    key->clear();
    return true;
  }
  if (!PaperSizeToDdmValue(key, manager_.get(), option)) key->assign("0");
  return true;
}

LONG CDdmServer::MarginKeys(std::string* keys) {
  keys->clear();
  for (const std::string& name : marginEntries_) {
    if (name == "MarginsEntry_OtherSize") continue;
    const char* option = nullptr;
    if (manager_->GetOptionRaw(name.c_str(), &option) != S_OK || !option ||
        std::strcmp(option, kNotDefined) == 0)
      continue;
    std::string key;
    if (!PaperSizeToDdmValue(&key, manager_.get(), option)) key = "0";
    keys->append(key).push_back('\0');
  }
  keys->append("0");
  keys->push_back('\0');
  keys->push_back('\0');
  return kDdmOk;
}

LONG CDdmServer::MarginSet(const BYTE* data, LONG size, DWORD flags) {
  const void* end = std::memchr(data, 0, static_cast<size_t>(size));
  if (!end) return kDdmFailed;
  const std::string key(reinterpret_cast<const char*>(data));
  // Bit 0 wins over bit 1, bit 1 over bit 2.
  const int operation = (flags & 1) ? 1 : (flags & 2) ? 2 : (flags & 4) ? 4 : 0;
  if (operation == 0) return kDdmFailed;

  // The entry of the key: the walk stops at an entry that cannot be read.
  std::string prefix;
  std::string foundName;
  for (const std::string& name : marginEntries_) {
    std::string entryKey, entryPrefix;
    bool freeEntry = false, failed = false;
    const bool counts = MarginEntry(name, &entryKey, &entryPrefix, &freeEntry, &failed);
    if (failed) return kDdmFailed;
    if (!counts || freeEntry || entryKey != key) continue;
    if (operation == 4 && name.find("_PaperSize") == std::string::npos) continue;  // the other-size entry stays
    prefix = entryPrefix;
    foundName = name;
    break;
  }

  if (operation == 4) {
    if (foundName.empty()) return kDdmFailed;
    return manager_->SetOption(foundName.c_str(), kNotDefined) == S_OK ? kDdmOk : kDdmFailed;
  }
  if (operation == 2 && foundName.empty()) {
    // A free paper entry takes the new paper.
    for (const std::string& name : marginEntries_) {
      if (name.find("_PaperSize") == std::string::npos || name.find("_OtherSize") != std::string::npos) continue;
      const char* option = nullptr;
      if (manager_->GetOptionRaw(name.c_str(), &option) != S_OK || !option)
        return kDdmFailed;
      if (std::strcmp(option, kNotDefined) != 0) continue;
      std::string paper;
      if (!DdmValueToPaperSize(&paper, manager_.get(), key) || paper == kNotDefined) return kDdmNoPaperForMargin;
      if (manager_->SetOption(name.c_str(), paper.c_str()) != S_OK) return kDdmFailed;
      foundName = name;
      prefix = name.substr(0, name.find("_PaperSize"));
      break;
    }
    if (foundName.empty()) return kDdmFailed;
  }
  if (foundName.empty()) return kDdmFailed;

  const char* orientation = nullptr;
  if (manager_->GetOptionRaw("Orientation", &orientation) != S_OK || !orientation)
    return kDdmFailed;
  const Side* sides = std::strcmp(orientation, "Portrait") == 0 ? kPortrait : kTurned;
  for (int i = 0; i < 4; ++i) {
    const std::string feature = prefix + sides[i].suffix;
    if (operation == 1) {
      const char* text = nullptr;
      if (manager_->GetOptionRaw(feature.c_str(), &text) != S_OK || !text)
        return kDdmFailed;
      const SHORT value = static_cast<SHORT>(std::strtol(text, nullptr, 10));
      std::memcpy(exchange_ + sides[i].offset, &value, 2);
    } else {
      SHORT value = 0;
      std::memcpy(&value, exchange_ + sides[i].offset, 2);
      if (manager_->SetOption(feature, std::to_string(value)) != S_OK)
        return kDdmFailed;
    }
  }
  return kDdmOk;
}

}  // namespace Qvpf
