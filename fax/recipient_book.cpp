/*
 * Prepares the job record for the recipient dialog and moves recipients between it and the address
 * books. Importing loads the interface library, lets the user pick entries, decodes them and hands
 * the usable ones to the dialog, which adds them to its list and the record. Adding to a book goes
 * the other way: selected record entries are encoded into one block, put into a data object and
 * written to the record's address_book_file. That path is set from the registry when the dialog
 * opens or by browsing. Problems are reported in message boxes, not by return values.
 */
#include "recipient_book.h"

#include <ctime>
#include <string>

#include "book_interface.h"
#include "book_library.h"
#include "book_records.h"
#include "fax_registry.h"
#include "fax_state.h"
#include "fax_ui.h"
#include "velwin/commdlg.h"
#include "velwin/files.h"
#include "velwin/module.h"
#include "velwin/utf.h"

namespace fax {
namespace {

constexpr size_t kLocationChars = 360;
constexpr size_t kLastFileChars = 260;

void BookBox(HWND owner, std::u16string_view text, std::u16string_view caption, UINT type) {
  const std::u16string t(text), c(caption);
  MessageBoxW(owner, t.c_str(), c.c_str(), type);
}

}  // namespace

void OpenRecipientRecord(FaxJobRecord* record) {
  if (!(record->device_options & 1)) record->mode_list_1[2] = -1;
  // A maximum that is already set is kept. Otherwise it is 500, raised when capabilities has bit 2
  // and device_options bit 2: to 2000 with kFaxJobOptionDateTime, to 999 without it.
  if (record->speed_dial_maximum == 0) {
    record->speed_dial_maximum = 500;
    if (record->capabilities & 2) {
      if ((record->job_options & kFaxJobOptionDateTime) && (record->device_options & 2))
        record->speed_dial_maximum = 2000;
      else if (record->device_options & 2)
        record->speed_dial_maximum = 999;
    }
  }
  record->recipient_limit = 30;
  record->station_limit = 600;
  // The dialog starts with an empty list, so the counts must start at zero with it.
  record->station_count = record->recipient_count = record->page_recipient_count = 0;
  record->delayed_send = record->delay_hour = record->delay_minute = 0;
}

void ReadLastAddressBookFile(FaxJobRecord* record) {
  const auto location = ReadStringValue(HKEY_LOCAL_MACHINE, std::u16string(FieldText(record->registry_key)),
                                        u"GADLOCATION", kLocationChars);
  // A missing value at either step leaves address_book_file as it was.
  if (!location) return;
  const auto last = ReadStringValue(HKEY_CURRENT_USER, *location, u"LastFileName", kLastFileChars);
  if (last) CopyToField(record->address_book_file, *last);
}

void BrowseAddressBookFile(HWND dialog, FaxJobRecord* record) {
  // The file dialog wants its filter parts separated by zeros and the list ended by two. The bars
  // become zeros, and the one pushed here joins the string's own terminator to make the end.
  std::u16string filter = FaxString(1040);
  for (char16_t& c : filter)
    if (c == u'|') c = 0;
  filter.push_back(0);
  char16_t file[261] = {};
  // The folder of the current file, when it still exists.
  std::u16string current(FieldText(record->address_book_file));
  std::u16string folder;
  const size_t cut = current.rfind(u'\\');
  if (cut != std::u16string::npos) {
    folder = current.substr(0, cut);
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) folder.clear();
  }
  const std::u16string title = FaxString(kTextOpen);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = dialog;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = 261;
  ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  ofn.lpstrTitle = title.c_str();
  // Only the folder must exist, so a file name that does not exist yet can be chosen.
  ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
  if (!GetOpenFileNameW(&ofn)) return;
  // Choosing the current file again, even in other letter case, leaves the record and the combo
  // box untouched.
  if (velwin::EqualNoCase(velwin::WideView(file), current)) return;
  CopyToField(record->address_book_file, velwin::WideView(file));
  HWND book = GetDlgItem(dialog, 1034);
  SendMessageW(book, CB_RESETCONTENT, 0, 0);
  SendMessageW(book, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(record->address_book_file));
  SendMessageW(book, CB_SETCURSEL, 0, 0);
}

void ImportRecipients(HWND dialog, FaxJobRecord* record) {
  BookLibrary library(*record);
  auto initialize = library.Get<abif::InitializeFn>("Abif_Initialize");
  auto import = library.Get<abif::ImportFn>("Abif_Import");
  auto count = library.Get<abif::GetCountFn>("ABIFData_GetCount_MyFax");
  auto at = library.Get<abif::GetAtFn>("ABIFData_GetAt_MyFax");
  // initialize is not tested here: when it is absent, started becomes abif::kMissing below and the
  // user sees the same message.
  if (!library || !import || !count || !at) {
    BookBox(dialog, FaxString(kTextToolMissing), FaxString(kTextImportCaption), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const DWORD started = initialize ? initialize(abif::kLanguage, record->model_name) : abif::kMissing;
  if (started != 0) {
    BookBox(dialog, FaxString(kTextToolMissing), FaxString(kTextImportCaption), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (record->help_path[0])
    if (auto help = library.Get<abif::SetHelpFileNameFn>("Abif_SetHelpFileName")) help(record->help_path);
  // Declared after library, so it is destroyed before it on each way out.
  BookData data(library);
  if (!data.get()) {
    BookBox(dialog, FaxString(kTextToolMissing), FaxString(kTextImportCaption), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const DWORD result = import(nullptr, 0, 1, data.get(), 0);
  if (result == abif::kNothing) return;
  if (result == abif::kOverflow) {
    BookBox(dialog, FaxString(kTextListFull), FaxString(kTextImportCaption), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (result != 0) {
    BookBox(dialog, FaxString(kTextToolMissing), FaxString(kTextImportCaption), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const int n = count(data.get());
  // The count comes from the loaded library, so it is bounded before it drives the loop.
  if (n < 0 || n > kBookEntryLimit) {
    BookBox(dialog, FaxString(kTextToolMissing), FaxString(kTextImportCaption), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // The batch is taken whole or not at all: with 28 listed and a limit of 30, three entries make
  // 31 and none is added. Entries that later prove unusable count here too.
  if (n + record->recipient_count > record->recipient_limit) {
    FaxWarn(dialog, FaxString(kTextListFull));
    return;
  }
  std::vector<BookContact> contacts;
  for (int i = 0; i < n; ++i) {
    std::vector<uint8_t> raw(kBookContactSize, 0);
    // An entry that cannot be fetched is skipped and the rest still imported.
    if (at(data.get(), i, raw.data()) != 0) continue;
    auto contact = DecodeBookContact(raw);
    if (contact && BookEntryUsable(contact->name, contact->number)) contacts.push_back(std::move(*contact));
  }
  if (contacts.empty()) {
    FaxWarn(dialog, FaxString(kTextNoValidData));
    return;
  }
  for (const BookContact& c : contacts) {
    // The list is asked again for each contact, so a repeat within the batch is noticed as well.
    // Refusing drops this contact only.
    if (RecipientListHas(dialog, c.name, c.number) &&
        !FaxAskOk(dialog, FaxFormat(FaxString(kTextDuplicate), {c.number, c.name})))
      continue;
    AddBookRecipient(dialog, c.name, c.number);
  }
}

void AddSelectedToAddressBook(HWND dialog, FaxJobRecord* record, const std::vector<int>& selected) {
  std::vector<uint8_t> records;
  int made = 0;
  int position = 0;
  for (int index : selected) {
    if (index < 0 || index >= record->recipient_count) continue;
    // Positions in the list box are used as positions in the record, so both must keep the same
    // order.
    const FaxRecipientEntry& e = record->recipients[index];
    const std::u16string name = FromAnsi(e.name);
    const std::u16string number = FromAnsi(e.number);
    // The id is taken before the checks below: if the first entry has no name, 100 is skipped and
    // the next entry gets 101.
    const int id = 100 + position++;
    if (name.empty()) {
      FaxWarn(dialog, FaxString(kTextNoName));
      continue;
    }
    if (number.size() >= 51) {
      FaxWarn(dialog, FaxString(kTextNumberTooLong));
      continue;
    }
    const std::vector<uint8_t> one = EncodeBookContact(static_cast<uint16_t>(id), name, number,
                                                       static_cast<uint8_t>(e.mode_index), std::time(nullptr));
    // The records lie end to end in one block, and made tells the library how many there are.
    records.insert(records.end(), one.begin(), one.end());
    ++made;
  }
  BookLibrary library(*record);
  auto add = library.Get<abif::AddMyFaxFn>("ABIFData_Add_MyFax");
  auto file = library.Get<abif::FileFn>("AbifGADFile_Add");
  if (made == 0 || !add || !file) {
    FaxWarn(dialog, FaxString(kTextNotWritten));
    return;
  }
  BookData data(library);
  DWORD result = data.get() ? add(data.get(), made, records.data()) : abif::kMissing;
  // The file is touched only after the data object has taken the records; a failure of either step
  // picks the message below.
  if (result == 0) result = file(record->address_book_file, data.get(), 0);
  if (result == 0)
    BookBox(dialog, FaxString(kTextAdded), FaxString(kTextAddBookCaption), MB_OK | MB_ICONINFORMATION);
  else if (result == abif::kOverflow)
    FaxWarn(dialog, FaxString(kTextCannotAdd));
  else if (result == abif::kRegistered)
    FaxWarn(dialog, FaxString(kTextAlreadyRegistered));
  else
    FaxWarn(dialog, FaxString(kTextNotWritten));
}

}  // namespace fax
