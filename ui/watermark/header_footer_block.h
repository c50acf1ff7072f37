#pragma once
// The header and footer items of a job (user name, user ID, document name,
// page number, date, time) as the one 768-byte record that the plug-in and
// the render module exchange, filled from the settings at the start of a
// job.
#include <cstddef>
#include <string>

#include "model/manager/device_model_mgr.h"
#include "velwin/win_time.h"
#include "velwin/win_types.h"

namespace Qvpf {

// Position codes: column in the high byte (1 left, 2 centre, 3 right), row
// in the low byte (1 top, 3 bottom); -1 not printed.
inline constexpr int16_t kHfNotPrinted = -1;

struct HeaderFooterBlock {
  int32_t enabled;
  int16_t userNamePosition;
  int16_t userIdPosition;
  int16_t docNamePosition;
  int16_t pageNumberPosition;
  int16_t datePosition;
  int16_t timePosition;
  WCHAR userName[64];
  WCHAR userId[33];
  WCHAR docName[261];
  uint16_t pageNumber;
  WCHAR date[11];
  WCHAR time[6];
};
// The render module keeps its own copy of this exact layout.
static_assert(sizeof(HeaderFooterBlock) == 768);
static_assert(offsetof(HeaderFooterBlock, userId) == 144);
static_assert(offsetof(HeaderFooterBlock, docName) == 210);
static_assert(offsetof(HeaderFooterBlock, pageNumber) == 732);
static_assert(offsetof(HeaderFooterBlock, date) == 734);
static_assert(offsetof(HeaderFooterBlock, time) == 756);

// The code of the feature's option by the shared keyword table (positions,
// account and owner keywords); false when it cannot be read or has none.
bool LookupHeaderFooterCode(IDeviceModelMgr* manager, const char* feature, int16_t* code);
// The logged-on user's name, or the Winlogon default user when running as
// SYSTEM; a blank name becomes "UnknownUser". False when neither gave one.
bool GetLoginUserName(std::u16string* name);
// The text through the system ANSI code page into the field, at most n
// characters and the NUL; the rest of the field is cleared.
void FitAnsi(std::u16string_view text, WCHAR* field, size_t n);
// The date in the locale's order (0 month/day/year, 1 day/month/year, any
// other year/month/day), at most 10 characters.
std::u16string FormatHeaderFooterDate(const SYSTEMTIME& time, int order);
// The positional formatter of the date patterns: "%Nd"/"%Ns" name argument
// N, "%d"/"%s" the next; upper-case forms take their argument and write
// nothing; "%%" is a percent sign. Pieces that would make the result reach
// `limit` units are left out.
std::u16string FormatPositional(std::u16string_view pattern, const std::u16string* args, size_t count, size_t limit);

class HeaderFooterPrinter {
 public:
  // The manager is not owned; the document name is the one the document
  // started with.
  HeaderFooterPrinter(IDeviceModelMgr* manager, std::u16string_view docName);

  // Fills the block from the settings, the logged-on user and the local
  // time; -1 when the account rule for the user ID found no name at all.
  int FillForJob();
  int FillForJobAt(const SYSTEMTIME& now);

  const HeaderFooterBlock& Block() const { return block_; }

 private:
  bool IsOn(const char* feature);
  std::u16string UserIdByAccount(const std::u16string& fallback);

  IDeviceModelMgr* manager_;
  std::u16string docName_;
  HeaderFooterBlock block_{};
};

}  // namespace Qvpf
