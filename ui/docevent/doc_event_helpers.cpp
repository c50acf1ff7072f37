// The programs a job starts beside itself: the manual-duplex and fax
// helpers from the driver's folder, and the web page of the job's user.
// None is waited for and none can fail the job.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "description/text/string_convert.h"
#include "description/text/text_helpers.h"
#include "description/textcheck/check_string_code.h"
#include "doc_event.h"
#include "print_time_data.h"
#include "velwin/handle.h"
#include "velwin/process_start.h"
#include "velwin/spooler.h"
#include "velwin/utf.h"
#include "velwin/window_pos.h"

namespace {

constexpr UINT kLocaleTextId = 8308;

std::u16string LocaleText(PrintTimeData& data) {
  std::u16string text;
  data.Data().LoadString(data.StringModule(), kLocaleTextId, &text);
  return text;
}

// Every argument is quoted by the command-line rules, so that a name with
// blanks or quotes stays one argument; the program path always is, so that
// a folder with blanks cannot name another program.
class CommandLine {
 public:
  CommandLine(const std::string& program, UINT codePage) : codePage_(codePage) {
    line_ = u"\"" + Wide(program) + u"\"";
  }
  void Add(const std::string& arg) { line_ += u' ' + velwin::QuoteArgument(Wide(arg)); }
  void AddWide(std::u16string_view arg) { line_ += u' ' + velwin::QuoteArgument(arg); }
  std::u16string& Text() { return line_; }

 private:
  std::u16string Wide(const std::string& text) const { return Qvpf::MultiByteToWString(text, codePage_); }
  UINT codePage_;
  std::u16string line_;
};

void StartProgram(std::u16string& line) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) return;
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
}

// Only a web page is opened: the shell would run whatever another scheme
// (file:, javascript:, a program's own) is bound to. Schemes match in
// either case.
bool IsWebAddress(std::string_view address) {
  const auto startsWith = [address](std::u16string_view scheme) {
    const std::u16string head(address.begin(), address.begin() + std::min(address.size(), scheme.size()));
    return velwin::EqualNoCase(head, scheme);
  };
  return startsWith(u"http://") || startsWith(u"https://");
}

}  // namespace

std::string CDocEvent::HelperDirectory() {
  DWORD needed = 0;
  GetPrinterDriverA(printer_, nullptr, 3, nullptr, 0, &needed);
  if (needed == 0) return {};
  std::vector<BYTE> buffer(needed);
  if (!GetPrinterDriverA(printer_, nullptr, 3, buffer.data(), needed, &needed)) return {};
  const auto* info = reinterpret_cast<const DRIVER_INFO_3A*>(buffer.data());
  if (!info->pDependentFiles) return {};
  // Drive and folder of the first dependent file, the folder ending in its
  // backslash, as the run time's splitter gives them.
  const std::string file = info->pDependentFiles;
  const size_t drive = file.size() >= 2 && file[1] == ':' ? 2 : 0;
  const size_t slash = file.find_last_of("\\/");
  const std::string folder = slash == std::string::npos || slash < drive ? "" : file.substr(drive, slash + 1 - drive);
  if (folder.size() > 255) return {};
  return file.substr(0, drive) + folder;
}

std::string CDocEvent::PrinterNameA() {
  DWORD needed = 0;
  GetPrinterW(printer_, 2, nullptr, 0, &needed);
  if (needed == 0) return {};
  std::vector<BYTE> buffer(needed);
  if (!GetPrinterA(printer_, 2, buffer.data(), needed, &needed)) return {};
  const auto* info = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
  return info->pPrinterName ? info->pPrinterName : "";
}

std::string CDocEvent::HelperProgramPath(const char* keyword) {
  const std::string folder = HelperDirectory();
  if (folder.empty()) return {};
  std::string name;
  if (manager_->GetDescriptionString(keyword, &name) != S_OK) name.clear();
  return folder + name;
}

int CDocEvent::LaunchManualDuplexHelper() {
  PrintTimeData data(*manager_);
  const std::string path = HelperProgramPath("*MDupPopupEXE:");
  if (path.empty()) return -1;
  CommandLine line(path, Qvpf::GetDeviceCodePage(manager_.get()));
  line.Add("/ID:" + std::to_string(jobId_));
  line.Add("/LOCALE:" + Qvpf::WStringToAnsi(LocaleText(data)));
  line.Add(OptionIs("InputBin", "Tray2") ? "/TRAY:3" : OptionIs("InputBin", "Bypass") ? "/TRAY:4" : "/TRAY:1");
  if (const std::string name = PrinterNameA(); !name.empty()) line.Add("/PNAME:" + name);
  line.Add(OptionIs("PrivateDuplex", "DuplexLongEdgeManual")    ? "/DUPLEX:2"
           : OptionIs("PrivateDuplex", "DuplexShortEdgeManual") ? "/DUPLEX:3"
                                                                 : "/DUPLEX:1");
  line.Add(OptionIs("TrayComposition", "2Tray") ? "/TRAYOPTION:1" : "/TRAYOPTION:0");
  StartProgram(line.Text());
  return 1;
}

int CDocEvent::LaunchSvFaxPopupHelper() {
  PrintTimeData data(*manager_);
  const std::string path = HelperProgramPath("*SvFaxPopupEXE:");
  if (path.empty()) return -1;
  CommandLine line(path, Qvpf::GetDeviceCodePage(manager_.get()));
  line.Add(Qvpf::WStringToAnsi(LocaleText(data)));
  StartProgram(line.Text());
  return 1;
}

bool CDocEvent::LaunchWebPage() {
  if (startDocPostDone_) return false;
  std::string option;
  if (FAILED(manager_->GetOption("AccountingSystem", &option)) || option == "None") return false;
  if (FAILED(manager_->GetOption("AccountIDSelection", &option)) || option == "BillingID") return false;
  std::string address;
  if (FAILED(manager_->GetOption("SpecifyURL", &address)) || !IsWebAddress(address)) return false;
  address += "?qvid=";

  std::vector<BYTE> block(Qvpf::kAccountBlockSize);
  record_.GetAccountBlock(block.data());
  LONG flags = 0;
  std::memcpy(&flags, block.data() + Qvpf::kAccountFlagsOffset, sizeof flags);
  auto part = [&block](const Qvpf::AccountBlockPart& p) {
    std::u16string text(p.units, u'\0');
    std::memcpy(text.data(), block.data() + p.offset, p.units * sizeof(char16_t));
    return text.substr(0, text.find(u'\0'));
  };
  std::u16string user;
  if (flags & Qvpf::kAccountFlagPopup)
    user = part(Qvpf::kAccountPromptJobOwnerName);
  else if (flags < 0 || (flags & Qvpf::kAccountFlagEnterName))
    user = part(Qvpf::kAccountJobOwnerName);
  else
    user = Qvpf::Utf8ToWString(record_.GetStringA(Qvpf::kUserName));
  if (user.empty() || user == u"UnknownUser") return false;

  address += Qvpf::UrlEncode(Qvpf::WStringToUtf8(user));
  const std::u16string wide = Qvpf::Utf8ToWString(address);
  const auto answer = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, u"open", wide.c_str(), u"", u"", SW_SHOW));
  return answer > 32;
}
