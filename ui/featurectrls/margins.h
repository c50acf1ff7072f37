#pragma once
// The print margins a user keeps for up to six paper sizes (entries 1-6,
// "NotDefined" when unused) and for any other paper (entry 7, paper
// "dummy"), in tenths of a millimetre, as read when the object was made.
#include <map>
#include <string>

#include "model/datamgr/data_mgr.h"

namespace Qvpf {

class CMargins {
 public:
  static constexpr int kOtherPaper = 7;

  explicit CMargins(IDataMgr* data);
  virtual ~CMargins() = default;

  // {left, top, right, bottom} of entry n; zeros for a number outside 1-7.
  void GetMargins(int n, RECT* out) const;
  // Empty for a number outside 1-7.
  std::string GetPaperSize(int n) const;
  // The four sides of entry n back to their defaults in the settings (a
  // side without a readable default stays); this snapshot keeps its values.
  void ResetToDefaults(int n);

 private:
  struct Entry {
    std::string paper;
    RECT margins{};
  };

  IDataMgr* data_;  // not owned
  std::map<int, Entry> entries_;
};

}  // namespace Qvpf
