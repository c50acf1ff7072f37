// Filling the header and footer record of a job.
#include "header_footer_block.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "description/text/string_convert.h"
#include "velwin/locale.h"
#include "velwin/registry.h"
#include "velwin/last_error.h"
#include "velwin/sysinfo.h"
#include "velwin/win_error.h"

namespace Qvpf {
namespace {

// In the position codes the high byte runs from 1 at the left to 3 at the right, and the low byte
// is 1 for top and 3 for bottom. Keywords of several features share the table, so a code has
// meaning only together with the feature asked for: "UseLoginName" and "Administrator" are both 0.
constexpr std::pair<std::string_view, int16_t> kCodes[] = {
    {"LeftTop", 0x0101}, {"Top", 0x0201}, {"RightTop", 0x0301}, {"LeftBottom", 0x0103}, {"Bottom", 0x0203},
    {"RightBottom", 0x0303}, {"UseLoginName", 0}, {"EnterOwnerName", 1}, {"NotUse", 2},
    {"UseLoginNameANDIPAddress", 3}, {"OwnerNameANDIPAddressForAdministrator", 4}, {"OwnerNameForUser", 5},
    {"OwnerNameAndIPAddressForUser", 6}, {"OwnerNameForAllUser", 7}, {"Administrator", 0}, {"User", 1}};

// Joins an item's on/off feature, its position feature and the block's field that takes the
// position code.
struct Item {
  const char* toPrint;
  const char* position;
  int16_t HeaderFooterBlock::*code;
};
// The order is fixed: FillForJobAt uses the indexes 0 to 5 for user name, user ID, document name,
// page number, date and time.
constexpr Item kItems[] = {
    {"HFUserNameToPrint", "HFUserNamePosition", &HeaderFooterBlock::userNamePosition},
    {"HFUserIDToPrint", "HFUserIDPosition", &HeaderFooterBlock::userIdPosition},
    {"HFDocNameToPrint", "HFDocNamePosition", &HeaderFooterBlock::docNamePosition},
    {"HFPageNumberToPrint", "HFPageNumberPosition", &HeaderFooterBlock::pageNumberPosition},
    {"HFDateToPrint", "HFDatePosition", &HeaderFooterBlock::datePosition},
    {"HFTimeToPrint", "HFTimePosition", &HeaderFooterBlock::timePosition}};

template <size_t N>
void Clear(WCHAR (&field)[N]) {
  std::fill(std::begin(field), std::end(field), u'\0');
}

template <size_t N>
void Copy(std::u16string_view text, WCHAR (&field)[N]) {
  // Clearing the whole field first removes any longer earlier text and supplies the closing NUL,
  // as at most N - 1 units are copied over it.
  Clear(field);
  std::copy_n(text.data(), std::min(text.size(), N - 1), field);
}

std::u16string TwoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return Utf8ToWString(text);
}

}  // namespace

// Leaves *code untouched when it returns false, so callers set their fallback beforehand. A null
// manager, an unreadable option and a keyword missing from the table all fail.
bool LookupHeaderFooterCode(IDeviceModelMgr* manager, const char* feature, int16_t* code) {
  std::string option;
  if (!manager || manager->GetOption(feature, &option) != S_OK) return false;
  for (const auto& [keyword, value] : kCodes) {
    if (keyword == option) {
      *code = value;
      return true;
    }
  }
  return false;
}

// Takes the account's name, or Winlogon's default user when that fails or the process runs as
// SYSTEM. The result says whether a real name was found; the name is filled in either case.
bool GetLoginUserName(std::u16string* name) {
  name->clear();
  WCHAR buffer[257] = {};
  DWORD count = std::size(buffer);
  bool found = GetUserNameW(buffer, &count) != FALSE;
  if (found) *name = buffer;
  if (!found || *name == u"SYSTEM") {
    HKEY key = nullptr;
    // From here only a registry value counts as found. If there is none, the name "SYSTEM" stays
    // but the function returns false.
    found = false;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon", 0, KEY_READ,
                      &key) == ERROR_SUCCESS) {
      WCHAR value[512] = {};
      DWORD size = sizeof value - sizeof(WCHAR);  // at most 1024 bytes, always ended
      DWORD type = 0;
      if (RegQueryValueExW(key, u"DefaultUserName", nullptr, &type, reinterpret_cast<BYTE*>(value), &size) ==
              ERROR_SUCCESS &&
          type == REG_SZ) {
        *name = value;
        found = true;
      }
      RegCloseKey(key);
    }
  }
  // all_of is true for an empty range, so an empty name is replaced just like one made of ordinary
  // or ideographic spaces.
  if (std::all_of(name->begin(), name->end(), [](char16_t c) { return c == u' ' || c == u'\u3000'; }))
    *name = u"UnknownUser";
  return found;
}

// The trip through the ANSI code page leaves only what that code page can carry. The field must
// hold n + 1 units: the call with 63 needs room for 64.
void FitAnsi(std::u16string_view text, WCHAR* field, size_t n) {
  std::u16string fitted = AnsiToWString(WStringToAnsi(text));
  if (fitted.size() > n) {
    fitted.resize(n);
    // Never half a surrogate pair.
    if (!fitted.empty() && fitted.back() >= 0xD800 && fitted.back() <= 0xDBFF) fitted.pop_back();
  }
  std::memset(field, 0, (n + 1) * sizeof(WCHAR));
  std::copy(fitted.begin(), fitted.end(), field);
}

// Knows "%%", "%s" and "%d", the last two also with a digit from 1 to 9 that picks the argument.
// The arguments are ready-made texts, so "s" and "d" act alike. The result stays shorter than
// limit.
std::u16string FormatPositional(std::u16string_view pattern, const std::u16string* args, size_t count, size_t limit) {
  std::u16string out;
  size_t next = 0, placeholders = 0;
  auto add = [&](std::u16string_view piece) {
    // A piece that does not fit is left out whole, and a shorter one after it may still go in.
    if (out.size() + piece.size() < limit) out += piece;
  };
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char16_t c = pattern[i];
    // A "%" at the very end has nothing to introduce and is kept as text.
    if (c != u'%' || i + 1 >= pattern.size()) {
      add(std::u16string_view(&pattern[i], 1));
      continue;
    }
    if (pattern[i + 1] == u'%') {
      add(u"%");
      ++i;
      continue;
    }
    size_t at = i + 1;
    size_t index = next;
    // Digits count from 1 and the array from 0, so "%3s" reads args[2].
    if (pattern[at] >= u'1' && pattern[at] <= u'9') index = static_cast<size_t>(pattern[at++] - u'1');
    const char16_t kind = at < pattern.size() ? pattern[at] : u'\0';
    if (kind != u's' && kind != u'S' && kind != u'd' && kind != u'D') {
      // Only the "%" is added here; the characters after it take their own turns in the loop, so
      // "%x" comes out unchanged.
      add(std::u16string_view(&pattern[i], 1));
      continue;
    }
    i = at;
    // From the twentieth placeholder on, nothing is inserted.
    if (++placeholders > 19) continue;
    // The running position advances only when the argument it points to was used. In "%1s %s" the
    // second placeholder takes args[1], but in "%2s %s" it takes args[0].
    if (index == next) ++next;
    // The placeholder is consumed even when it inserts nothing, as for an index past the arguments
    // or a capital letter.
    if (index >= count || kind == u'S' || kind == u'D') continue;
    add(args[index]);
  }
  return out;
}

// The order is the locale's date order. For 7 May 2024, 0 gives "05/07/2024", 1 gives "07/05/2024"
// and 2 gives "2024/05/07"; any other value counts as 2.
std::u16string FormatHeaderFooterDate(const SYSTEMTIME& time, int order) {
  static constexpr std::u16string_view kPatterns[] = {u"%2s/%3s/%1d", u"%3s/%2s/%1d", u"%1d/%2s/%3s"};
  const std::u16string args[] = {Utf8ToWString(std::to_string(time.wYear)), TwoDigits(time.wMonth),
                                 TwoDigits(time.wDay)};
  const size_t choice = order >= 0 && order <= 2 ? static_cast<size_t>(order) : 2;
  // The limit of 11 leaves room for the ten units of a date with a four-digit year.
  return FormatPositional(kPatterns[choice], args, std::size(args), 11);
}

std::u16string FormatHeaderFooterTime(const SYSTEMTIME& time) {
  return TwoDigits(time.wHour) + u":" + TwoDigits(time.wMinute);
}

// Falls back to 2, the year first, when the locale cannot be read or its answer does not start
// with a digit; digits above 2 are brought down to 2.
int LocaleDateOrder() {
  WCHAR order[8] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IDATE, order, 8) > 0 && order[0] >= u'0' && order[0] <= u'9')
    return std::min(order[0] - u'0', 2);
  return 2;
}

HeaderFooterPrinter::HeaderFooterPrinter(IDeviceModelMgr* manager, std::u16string_view docName)
    : manager_(manager), docName_(docName.substr(0, 260)) {}

// An option that cannot be read counts as off. Needs a manager, which is not checked here.
bool HeaderFooterPrinter::IsOn(const char* feature) {
  std::string option;
  return manager_->GetOption(feature, &option) == S_OK && option == "On";
}

// A name from the popup comes first, then one entered in the settings, then the fallback. Any mode
// but "Administrator", even an unreadable one, reads the user's features.
std::u16string HeaderFooterPrinter::UserIdByAccount(const std::u16string& fallback) {
  std::string mode;
  manager_->GetOption("AccountMode", &mode);
  const bool admin = mode == "Administrator";
  auto value = [&](const char* feature) {
    std::u16string text;
    manager_->GetOptionW(feature, &text);
    return text;
  };
  std::string specify;
  std::u16string name;
  if (IsOn(admin ? "AccountPopup_Admin" : "AccountPopup_User")) {
    name = value("JobOwnerName_Popup");
  } else if (manager_->GetOption(admin ? "SpecifyJobOwnerName_Admin" : "SpecifyJobOwnerName_User", &specify) == S_OK &&
             specify == "EnterName") {
    name = value(admin ? "JobOwnerName_Admin" : "JobOwnerName_User");
  }
  return name.empty() ? fallback : name;
}

int HeaderFooterPrinter::FillForJob() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return FillForJobAt(now);
}

// Fills block_ from the settings and the given time. A result of -1 means the user ID came out
// empty; the ID field is then left alone, but the items after it are still filled.
int HeaderFooterPrinter::FillForJobAt(const SYSTEMTIME& now) {
  int result = 1;
  bool on[std::size(kItems)] = {};
  for (size_t i = 0; i < std::size(kItems); ++i) {
    on[i] = IsOn(kItems[i].toPrint);
    // Each item is placed by its own position feature; an item that is off
    // or has no readable position is not printed.
    int16_t code = kHfNotPrinted;
    if (!on[i] || !LookupHeaderFooterCode(manager_, kItems[i].position, &code)) code = kHfNotPrinted;
    block_.*kItems[i].code = code;
  }
  std::u16string login;
  GetLoginUserName(&login);
  if (on[0]) FitAnsi(login, block_.userName, 63);
  else Clear(block_.userName);

  if (on[1]) {
    std::string capability;
    std::u16string id;
    if (manager_->GetDescriptionString("*CapSupport_TQA:", &capability) == S_OK && capability == "True") {
      id = UserIdByAccount(login);
      if (id.empty()) result = -1;
    } else {
      WCHAR host[64] = {};
      DWORD size = std::size(host);
      // Without the capability the ID is the login name and the computer's name, joined by a
      // backslash.
      id = login + u"\\" + (GetComputerNameW(host, &size) ? std::u16string(host) : std::u16string(u"UnknownHost"));
    }
    if (result == 1) FitAnsi(id, block_.userId, 32);
  } else {
    Clear(block_.userId);
  }

  bool docCopied = false;
  if (on[2] && !docName_.empty()) {
    Copy(docName_, block_.docName);
    docCopied = true;
  } else if (!on[2]) {
    Clear(block_.docName);
  }

  if (on[4] || on[5]) {
    if (on[4]) Copy(FormatHeaderFooterDate(now, LocaleDateOrder()), block_.date);
    else Clear(block_.date);
    if (on[5]) Copy(FormatHeaderFooterTime(now), block_.time);
    else Clear(block_.time);
    // Date or time alone is enough to switch the block on.
    block_.enabled = 1;
  } else {
    Clear(block_.date);
    Clear(block_.time);
    // A document name that is on but empty was not copied, so it does not switch the block on by
    // itself.
    block_.enabled = on[3] || on[0] || on[1] || docCopied ? 1 : 0;
  }
  return result;
}

}  // namespace Qvpf

namespace Qvpf {

// Keeps the devmode pointer and the printer handle without copying what they refer to, so both
// must stay valid while the job is handled. An empty escape is replaced by SendPageEscape.
void HeaderFooterPrinter::SetJob(const DEVMODEW* devmode, HANDLE printer, ResourceString strings,
                                 PageEscape escape) {
  devmode_ = devmode;
  printer_ = printer;
  strings_ = std::move(strings);
  escape_ = escape ? std::move(escape) : PageEscape(SendPageEscape);
}

bool HeaderFooterPrinter::RefreshPageNumber(HDC hdc, HeaderFooterBlock* block) {
  if (!IsOn("HFPageNumberToPrint")) return false;
  DWORD page = 0;
  if (escape_(hdc, kEscHeaderFooterPageNumber, 0, nullptr, sizeof page, &page) <= 0) return false;
  // The block has 16 bits for the number, so page 65537 would be stored as 1.
  block->pageNumber = static_cast<uint16_t>(page & 0xFFFF);
  int16_t code = kHfNotPrinted;
  // If the position cannot be read, the new number is already in the block, but its position and
  // the enabled flag stay as they were.
  if (!LookupHeaderFooterCode(manager_, "HFPageNumberPosition", &code)) return false;
  block->pageNumberPosition = code;
  block->enabled = 1;
  return true;
}

// Rebuilds block_ from the spooler's record of the job, so user, machine, document and time are
// those of its submission and not of this process.
bool HeaderFooterPrinter::FillFromJob(HDC hdc, const JOB_INFO_1W& job) {
  HeaderFooterBlock& b = block_;
  b = HeaderFooterBlock{};
  // Every position starts as not printed, so an item that is off or cannot be placed stays out.
  for (const Item& item : kItems) b.*item.code = kHfNotPrinted;
  const std::u16string user = job.pUserName ? job.pUserName : u"";
  // An item whose position cannot be read keeps its text but is not placed.
  auto place = [&](const char* feature, int16_t* position) {
    int16_t code = kHfNotPrinted;
    if (!LookupHeaderFooterCode(manager_, feature, &code)) return;
    *position = code;
    // Here a readable position is what enables the block; in FillForJobAt the items' switches
    // decide it.
    b.enabled = 1;
  };
  if (IsOn("HFUserNameToPrint")) {
    FitAnsi(user, b.userName, 63);
    place("HFUserNamePosition", &b.userNamePosition);
  }
  if (IsOn("HFUserIDToPrint")) {
    std::u16string id;
    std::string capability;
    if (manager_->GetDescriptionString("*CapSupport_TQA:", &capability) == S_OK && capability == "True") {
      id = UserIdByAccount(user);
    } else {
      int16_t mode = -1, owner = -1;
      // By the code table, mode 0 is "Administrator" and 1 is "User". If the mode cannot be read
      // it stays -1, and the ID becomes user and machine.
      const bool admin = LookupHeaderFooterCode(manager_, "AccountMode", &mode) && mode == 0;
      const bool user1 = mode == 1;
      if ((admin || user1) &&
          LookupHeaderFooterCode(manager_, admin ? "SpecifyJobOwnerName_Admin" : "SpecifyJobOwnerName_User",
                                 &owner) &&
          owner == 7)
        manager_->GetOptionW(admin ? "JobOwnerName_Admin" : "JobOwnerName_User", &id);
      else
        id = user + u"\\" + (job.pMachineName ? std::u16string(job.pMachineName) : std::u16string());
    }
    FitAnsi(id, b.userId, 32);
    place("HFUserIDPosition", &b.userIdPosition);
  }
  if (IsOn("HFDocNameToPrint")) {
    Copy(std::u16string_view(job.pDocument ? job.pDocument : u"").substr(0, 260), b.docName);
    place("HFDocNamePosition", &b.docNamePosition);
  }
  // The result is not needed: without a page number the other items are still filled.
  RefreshPageNumber(hdc, &b);
  const bool date = IsOn("HFDateToPrint"), time = IsOn("HFTimeToPrint");
  if (date || time) {
    FILETIME utc{}, local{};
    SYSTEMTIME at{};
    // The spooler gives the submission time in UTC. It goes through FILETIME to become local time,
    // and if a step fails the UTC time is used as it is.
    if (!SystemTimeToFileTime(&job.Submitted, &utc) || !FileTimeToLocalFileTime(&utc, &local) ||
        !FileTimeToSystemTime(&local, &at))
      at = job.Submitted;
    if (date) {
      Copy(FormatHeaderFooterDate(at, LocaleDateOrder()), b.date);
      place("HFDatePosition", &b.datePosition);
    }
    if (time) {
      Copy(FormatHeaderFooterTime(at), b.time);
      place("HFTimePosition", &b.timePosition);
    }
  }
  return true;
}

int HeaderFooterPrinter::FillFromSpoolerJob(HDC hdc, HeaderFooterBlock* out) {
  if (!out) return 0;
  // A block that is already enabled only needs the current page number; the spooler is not asked
  // again.
  if (block_.enabled) {
    RefreshPageNumber(hdc, &block_);
    *out = block_;
    return 1;
  }
  DWORD jobId = 0;
  if (escape_(hdc, kEscGetJobId, 0, nullptr, sizeof jobId, &jobId) <= 0 || jobId == 0) return 0;
  DWORD needed = 0;
  // This first call only asks for the size, so it is expected to fail with
  // ERROR_INSUFFICIENT_BUFFER. Any other outcome, or a size below the structure's, ends the
  // attempt.
  if (GetJobW(printer_, jobId, 1, nullptr, 0, &needed) || GetLastError() != ERROR_INSUFFICIENT_BUFFER ||
      needed < sizeof(JOB_INFO_1W))
    return 0;
  std::vector<BYTE> memory(needed, 0);
  if (!GetJobW(printer_, jobId, 1, memory.data(), needed, &needed)) return 0;
  JOB_INFO_1W job;
  // Only the structure is copied; its string pointers still lead into memory, which must therefore
  // live until FillFromJob is done.
  std::memcpy(&job, memory.data(), sizeof job);
  FillFromJob(hdc, job);
  *out = block_;
  return 1;
}

}  // namespace Qvpf
