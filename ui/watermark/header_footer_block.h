#pragma once
// The header and footer items of a job (user name, user ID, document name,
// page number, date, time) as the one 768-byte record that the plug-in and
// the render module exchange, filled from the settings at the start of a
// job.
#include <cstddef>
#include <functional>
#include <string>

#include "model/manager/device_model_mgr.h"
#include "pcl_watermark.h"
#include "velwin/spooler.h"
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
// Hour and minute as two digits each, joined by a colon.
std::u16string FormatHeaderFooterTime(const SYSTEMTIME& time);
// The user's locale's date order; 2 when it cannot be read or is above 2.
int LocaleDateOrder();
// The positional formatter of the date patterns: "%Nd"/"%Ns" name argument
// N, "%d"/"%s" the next; upper-case forms take their argument and write
// nothing; "%%" is a percent sign. Pieces that would make the result reach
// `limit` units are left out.
std::u16string FormatPositional(std::u16string_view pattern, const std::u16string* args, size_t count, size_t limit);

// A string of the model's string resources by number; false when it cannot
// be had.
using ResourceString = std::function<bool(UINT id, std::u16string* text)>;

class HeaderFooterPrinter {
 public:
  // The manager is not owned; the document name is the one the document
  // started with.
  HeaderFooterPrinter(IDeviceModelMgr* manager, std::u16string_view docName);

  // What the page drawing needs beside the model: the job's DEVMODE (not
  // owned), its printer, the model's strings and the escape sender.
  void SetJob(const DEVMODEW* devmode, HANDLE printer, ResourceString strings = nullptr,
              PageEscape escape = SendPageEscape);

  // At page time, when the render module has no record: the own record when
  // it is enabled (its page number refreshed), else one filled from the
  // spooler's job; 1, or 0 without output or job.
  int FillFromSpoolerJob(HDC hdc, HeaderFooterBlock* out);
  // Draws the items of the render module's record on the page: 1 done, 0 a
  // drawing step failed, -1 no record or no header mode.
  int DrawHeaderFooter(HDC hdc, PageInfoAnswer* info, int32_t endOfDocument);
  bool GetHeaderFooterFont(LOGFONTW* out);

  // Fills the block from the settings, the logged-on user and the local
  // time; -1 when the account rule for the user ID found no name at all.
  int FillForJob();
  int FillForJobAt(const SYSTEMTIME& now);

  const HeaderFooterBlock& Block() const { return block_; }

 private:
  bool IsOn(const char* feature);
  std::u16string UserIdByAccount(const std::u16string& fallback);
  bool RefreshPageNumber(HDC hdc, HeaderFooterBlock* block);
  bool FillFromJob(HDC hdc, const JOB_INFO_1W& job);
  std::u16string ItemText(const HeaderFooterBlock& block, int item, const std::u16string& pagePattern);

  IDeviceModelMgr* manager_;
  std::u16string docName_;
  HeaderFooterBlock block_{};
  const DEVMODEW* devmode_ = nullptr;
  HANDLE printer_ = nullptr;
  ResourceString strings_;
  PageEscape escape_ = SendPageEscape;
  // The last face looked up among the installed fonts, and what was found.
  std::u16string enumeratedFace_;
  bool enumeratedMatch_ = false;
  LOGFONTW enumerated_{};
};

// The COLORREF of an "HFFontColor" keyword; false for one outside the table.
bool GetHeaderFooterColour(IDeviceModelMgr* manager, const char* feature, COLORREF* out);

}  // namespace Qvpf
