#pragma once
// A favourite as an INI file that another computer can read back: a
// "Header" section naming the printer model, "Sel Comment" with the comment
// lines, and one section per feature with its value under "Keyword".
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "favorite_entry.h"
#include "velwin/devmode.h"
#include "velwin/win_types.h"

namespace Qvpf {

class IDataMgr;

// Reads a favourite file: the name (cut to maxNameBytes in the code page),
// the comment and each feature section's first value, deciphering the
// features isEncrypted names; "Duplex" is "None" when the file has none.
// False when the file has no name or no sections, or a section is empty.
bool ReadFavoriteIni(const std::u16string& path, size_t maxNameBytes, UINT codePage,
                     const std::function<bool(const std::string&)>& isEncrypted, FavoriteEntry* entry);

// A font value as favourites keep it: the bytes of a whole LOGFONTW in
// hexadecimal, its face name ending inside its field; none for anything
// else.
std::optional<LOGFONTW> DecodeFavoriteFont(const std::string& hex);

class CFavoriteINIFileInfo {
 public:
  CFavoriteINIFileInfo(std::u16string path, IDataMgr* dm) : path_(std::move(path)), dm_(dm) {}
  virtual ~CFavoriteINIFileInfo() = default;

  // Writes a new file for the entry. Values of "Encrypt" features are left
  // out: the file is readable by anyone, and their ciphertext would open
  // with the key every installation shares.
  bool WriteFavoriteIniFile(const FavoriteEntry& entry);
  // The file was written for this printer model (and customization).
  bool IsCompatible();
  bool ReadFavoriteIniFile(FavoriteEntry* entry);
  bool GetCustomizeId(std::u16string* id);
  bool WriteCommentLines(const std::u16string& comment);
  // NUL-separated "key=value" lines up to the double NUL.
  static void ParseSection(const std::u16string& buffer, std::vector<std::pair<std::u16string, std::u16string>>* pairs);

  // Drops what this printer must not take from an imported entry: features
  // a favourite does not store, options the feature does not have, and free
  // texts that fail the feature's text rules or "*MaxLength:" (such texts
  // reach PJL lines), numbers outside "*MinValue:" to "*MaxValue:", fonts
  // that are no whole LOGFONTW, and binary values that are no hexadecimal
  // bytes. Returns the features dropped; with why, the reason of each, in
  // the same order.
  std::vector<std::string> CheckImportedValues(FavoriteEntry* entry, std::vector<std::string>* why = nullptr);

 private:
  bool DriverName(std::u16string* name, int* version);
  bool IsCustomized();
  std::string ImportedValueFault(const std::string& feature, const std::u16string& value, bool byteArray);
  static std::string FontValueFault(const std::string& hex);

  std::u16string path_;
  IDataMgr* dm_;
};

}  // namespace Qvpf
