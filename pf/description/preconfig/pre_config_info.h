#pragma once
// The driver's pre-configuration file (".cfg"): an INI section of lines
// "name.kind=value" (kind "display", "default" or "enforced") and presets
// ("SECURE_PRINT=on"), read into three maps and turned into description
// text with constraints, which the description set merges last.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "velwin/win_types.h"

namespace Qvpf {

class IDataMgr;

class CPreConfigInfo {
 public:
  using ValueMap = std::map<std::string, std::string>;

  // Reads the file at path, else the printer driver's ".cfg" dependent
  // file. Never fails: a missing, empty or unusable file leaves the maps
  // empty.
  CPreConfigInfo(HANDLE printer, LPCWSTR path);
  CPreConfigInfo(const CPreConfigInfo&) = delete;
  CPreConfigInfo& operator=(const CPreConfigInfo&) = delete;
  virtual ~CPreConfigInfo();

  // Writes the description text into a new temporary file ("DXD" prefix)
  // and gives its path; false when there is nothing to write or the file
  // cannot be written. The caller merges and deletes it.
  virtual bool WriteDxdFile(std::u16string* path);
  virtual bool GetEnforcedValue(std::string_view feature, std::string* value) const;
  virtual bool GetDefaultValue(std::string_view feature, std::string* value) const;
  // The file says "display" SHOW for the feature.
  bool IsDisplayShow(std::string_view feature) const;

  // The description text of the three maps; empty when they are.
  std::string MakeDxdText() const;

  const ValueMap& DisplayMap() const { return display_; }
  const ValueMap& DefaultMap() const { return default_; }
  const ValueMap& EnforcedMap() const { return enforced_; }

  // Reading steps.
  void ReadConfigFile(LPCWSTR path);
  // The driver name with every blank, "/" and "-" written as "_".
  std::string GetConfigSection() const;
  // Preset lines replaced by their entries, which come before all others.
  static std::vector<std::string> ExpandPresets(const std::vector<std::string>& entries);
  void ParseEntries(const std::vector<std::string>& entries);
  // (internal feature name, kind, mapped value), or false for a line that
  // names no known feature, kind or value.
  static bool SplitEntry(std::string_view entry, std::string* feature, std::string* kind, std::string* value);

  struct Pair {
    std::string_view key;
    std::string_view value;
  };
  // Replaces text by the value of the first key equal to it without regard
  // to ASCII case; false and text unchanged when none is.
  static bool MapValue(std::string& text, const Pair* table, size_t count);

 private:
  HANDLE printer_;
  ValueMap display_;
  ValueMap default_;
  ValueMap enforced_;
};

// Whether the option is the feature's current option and the value the
// file gives it as its default / enforces on it.
bool IsPreConfigDefaultCurrent(const CPreConfigInfo& info, const std::string& feature, const std::string& option,
                               IDataMgr* data);
bool IsPreConfigEnforcedCurrent(const CPreConfigInfo& info, const std::string& feature, const std::string& option,
                                IDataMgr* data);

}  // namespace Qvpf
