// Finding and starting the status program and keeping its settings.
#include "bidi_exe.h"

#include <stdexcept>
#include <vector>

#include "bare_file_name.h"
#include "description/driver/driver_files.h"
#include "description/dxdset/dxd_singleton.h"
#include "printer_record.h"
#include "storage/userreg/printer_user_keys.h"
#include "velwin/process_start.h"
#include "velwin/spooler.h"
#include "velwin/utf.h"
#include "velwin/window_pos.h"

namespace Qvpf {
namespace {

// Prepare gathers the printer's name and the program's path, and Run turns the two into a shell
// launch. Call Prepare first: with an empty path, Run starts nothing and still reports success.
// The settings side shares none of that state. StoreMonitorSettings and the two counter methods
// work only on the printer handle and section they are given, and report a failed write as false.
constexpr const char16_t* kCounter = u"ReferenceCounter";
constexpr const char16_t* kHelpContext = u"11250";

std::u16string PrinterNameOf(HANDLE printer) {
  std::vector<BYTE> bytes;
  if (!ReadPrinterRecord<PRINTER_INFO_4W>(printer, 4, &bytes)) return {};
  const auto* info = reinterpret_cast<const PRINTER_INFO_4W*>(bytes.data());
  // The name pointer leads into the record's buffer, so the text is copied out before that buffer
  // is freed on return.
  return info->pPrinterName ? std::u16string(info->pPrinterName) : std::u16string();
}

}  // namespace

bool BidiSettingsSection::IncrementReferenceCounter() {
  DWORD count = 0;
  // A failed read puts the count back to 0, so the first increment writes 1.
  if (!ReadPrinterUserDword(printer, section, kCounter, &count)) count = 0;
  return WritePrinterUserDword(printer, section, kCounter, count + 1);
}

bool BidiSettingsSection::DecrementReferenceCounter() {
  DWORD count = 0;
  if (!ReadPrinterUserDword(printer, section, kCounter, &count) || count == 0) return false;
  return WritePrinterUserDword(printer, section, kCounter, count - 1);
}

std::u16string CBidiExe::DescriptionFolder(HANDLE printer) {
  // An invalid_argument from the lookup ends here as an empty folder, which Prepare reports as
  // false.
  try {
    const CDeviceDescription_PlugIn* description = CDXDSingleton::GetInstance()->GetDescription(printer);
    return description ? description->GetFolder() : std::u16string();
  } catch (const std::invalid_argument&) {
    return {};
  }
}

bool CBidiExe::Prepare(IDataMgr* data) {
  printer_ = data ? data->GetPrinter() : nullptr;
  if (!printer_) return false;
  printerName_ = PrinterNameOf(printer_);
  if (printerName_.empty()) return false;
  const std::u16string folder = DescriptionFolder(printer_);
  std::string program;
  if (folder.empty() || data->GetDescriptionString("*BidiEXE:", &program) != S_OK) return false;
  // The program is one of the description's folder, not a path elsewhere.
  if (!IsBareFileName(program)) return false;
  // The folder already ends in a backslash, so the two parts are simply joined.
  programPath_ = folder + velwin::ToUtf16(program);
  return true;
}

bool CBidiExe::Run(bool unattended) {
  // The name is one argument to the program, whatever it holds.
  std::u16string parameters = velwin::QuoteArgument(printerName_);
  if (unattended) parameters += u" -u";
  if (programPath_.empty()) return true;
  // The returned HINSTANCE is only a status number: above 32 the program was started, while 2
  // (file not found), for example, gives false. The call does not wait for the program to end.
  const HINSTANCE answer = ShellExecuteW(nullptr, nullptr, programPath_.c_str(), parameters.c_str(), nullptr, SW_SHOW);
  return reinterpret_cast<INT_PTR>(answer) > 32;
}

bool CBidiExe::StoreMonitorSettings(const BidiSettingsSection& section, IDataMgr* data, DWORD interval) {
  if (!data) return false;
  const auto write = [&](const char16_t* name, const std::string& utf8) {
    return WritePrinterUserString(section.printer, section.section, name, velwin::ToUtf16(utf8));
  };
  struct Source {
    const char16_t* name;
    const char* from;
    bool option;  // a feature's current option, else a description keyword
  };
  constexpr Source kSources[] = {{u"DeviceAddress", "NetworkAddress", true},
                                 {u"SNMPCNString", "CommunityName", true},
                                 {u"DataFileName", "*BidiDAT:", false},
                                 {u"TarvelFileName", "*DeviceDLL:", false}};
  for (const Source& source : kSources) {
    std::string text;
    const HRESULT read =
        source.option ? data->GetOption(source.from, &text) : data->GetDescriptionString(source.from, &text);
    // A result other than S_OK stops here too, even another success code.
    if (read != S_OK || !write(source.name, text)) return false;
  }
  const std::u16string help = FindDependentFile(section.printer, u".chm");
  const size_t slash = help.rfind(u'\\');
  // An empty path, when no help file is found, has no backslash and ends the call with the four
  // strings above already written.
  if (slash == std::u16string::npos) return false;
  // Only the file name is stored: a path ending in "\guide.chm" becomes "guide.chm,11250".
  const std::u16string helpId = help.substr(slash + 1) + u"," + kHelpContext;
  return WritePrinterUserString(section.printer, section.section, u"HelpFileID", helpId) &&
         WritePrinterUserDword(section.printer, section.section, u"PollingInterval", interval);
}

}  // namespace Qvpf
