#pragma once
// Whether an enlarged poster page still suits its grid of sheets, checked
// after a change of one of the settings that decide it (DQZ printers only),
// and the warning when it does not. The check never refuses a change.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/datamgr/data_mgr.h"

namespace Qvpf {

class CCstPosterChecker {
 public:
  // Results of Evaluate.
  enum : int { kFits = 1, kUnknown = 2, kTooLarge = 3, kSheetsEmpty = 4 };

  CCstPosterChecker(IDataMgr* data, HWND owner) : data_(data), owner_(owner) {}
  virtual ~CCstPosterChecker() = default;
  CCstPosterChecker(const CCstPosterChecker&) = delete;
  CCstPosterChecker& operator=(const CCstPosterChecker&) = delete;

  // Reads the watched settings, the proposed option standing in for the
  // changed feature's; false when one cannot be read (no check then).
  bool Setup(const std::string& feature, const std::string& option);
  int Evaluate();
  // Evaluates and shows the warning that fits the result.
  void CheckAndNotify(const std::string& feature, const std::string& option);
  // Empty when no watched setting has that name.
  std::string GetWatchedValue(const std::string& name) const;
  bool GetImageableSize(const std::string& paper, int32_t* width, int32_t* height);

 private:
  struct Watched {
    std::string name;
    std::string value;
  };
  bool IsDqz();

  IDataMgr* data_;  // not owned
  bool opening_ = false;
  std::array<Watched, 6> watched_;
  std::vector<Watched*> list_;
  HWND owner_;
};

}  // namespace Qvpf
