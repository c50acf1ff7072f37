#pragma once
// The favourites of one printer as the current user's registry holds them:
// the decoded names in the registry's enumeration order.
#include <string>
#include <vector>

#include "velwin/win_types.h"

namespace Qvpf {

class CFavoriteRegInfo {
 public:
  explicit CFavoriteRegInfo(HANDLE printer);
  virtual ~CFavoriteRegInfo() = default;

  // The name at a position, or an empty text past the end.
  virtual std::u16string GetName(DWORD index) const;
  // First name equal to the given one (exact).
  virtual bool FindIndex(const std::u16string& name, DWORD* index) const;
  virtual DWORD GetCount() const { return static_cast<DWORD>(names_.size()); }
  // Deletes one favourite's key and lists the names again.
  virtual bool Delete(const std::u16string& name);

  const std::u16string& KeyPath() const { return keyPath_; }
  std::vector<std::u16string>& Names() { return names_; }

 private:
  std::vector<std::u16string> names_;
  std::u16string keyPath_;
};

}  // namespace Qvpf
