/*
 * Runs the search window in which recipients are picked from the phone-book file and from the
 * device's own book. SearchAddressBooks copies the job's recipients to page_recipients, shows the
 * property sheet and, on OK, copies that list back; otherwise the recipients stay as they were.
 * Both pages share this working list through the job record, and each keeps the book it read in
 * its own handle there. A page reads its book as it opens, through the interface library, and
 * fills a list whose item data leads from a row back to a contact or group.
 */
#include "book_pages.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "book_library.h"
#include "book_records.h"
#include "fax_state.h"
#include "recipient_book.h"
#include "recipient_fields.h"
#include "velwin/controls.h"
#include "velwin/focus.h"
#include "velwin/gdi.h"
#include "velwin/memory.h"
#include "velwin/msgbox.h"
#include "velwin/prsht.h"
#include "velwin/sysparams.h"
#include "velwin/resource.h"
#include "velwin/utf.h"
#include "velwin/window.h"

namespace fax::book_pages {

enum : int {
  kSearchField = 606, kBookList = 45100, kPageList = 45110, kAdd = 45040, kDelete = 45050, kProperties = 45060,
  kTemplatePhone = 45000, kTemplateDevice = 48100, kTemplateProperty = 4300,
};
// Item data below this is an index into contacts, from it upwards an index into groups: 2 is
// contacts[2] and 1002 is groups[2]. A book must therefore stay within 1000 contacts, or a
// contact's key would read as a group's.
constexpr uint16_t kGroupKeys = 1000;

// What a page read, kept with the job until the search window closes.
struct BookContents {
  std::vector<BookContact> contacts;
  std::vector<BookGroup> groups;
  int shown = -1;  // the key whose properties are shown
};

// No GlobalUnlock follows, as the block is GMEM_FIXED: its lock returns the address and keeps no
// count.
BookContents* Contents(HGLOBAL handle) { return handle ? static_cast<BookContents*>(GlobalLock(handle)) : nullptr; }

// GlobalAlloc yields raw bytes, so the vectors inside must be constructed in place before use;
// FreeContents does the reverse. Returns null when memory runs out.
HGLOBAL NewContents() {
  HGLOBAL handle = GlobalAlloc(GMEM_FIXED, sizeof(BookContents));
  if (handle) new (GlobalLock(handle)) BookContents();
  return handle;
}

// The destructor releases the vectors' own storage, which GlobalFree knows nothing of. Clearing
// the record's handle through the reference leaves a second call nothing to do.
void FreeContents(HGLOBAL& handle) {
  if (!handle) return;
  Contents(handle)->~BookContents();
  GlobalFree(handle);
  handle = nullptr;
}

bool IsDevicePage(HWND page) { return GetPropW(page, u"VelFaxDevicePage") != nullptr; }

BookContents* PageContents(HWND page) {
  FaxJobRecord* record = DialogRecord(page);
  return Contents(IsDevicePage(page) ? record->device_book_data : record->phone_book_data);
}

// The text also serves to spot duplicates, so it must keep the form FillPageCopy gives its rows:
// Ann with 111 is "Ann <111>" in both.
std::u16string ContactText(const BookContact& c) { return c.name + u" <" + c.number + u">"; }

LRESULT List(HWND page, int id, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
  return SendDlgItemMessageW(page, id, message, wparam, lparam);
}

// The row is taken from the answer to LB_ADDSTRING, since a sorted list may not append. On failure
// the answer is negative and no data is set.
void AddItem(HWND page, int id, const std::u16string& text, LPARAM data) {
  const LRESULT at = List(page, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  if (at >= 0) List(page, id, LB_SETITEMDATA, static_cast<WPARAM>(at), data);
}

std::u16string ItemAt(HWND page, int id, int index) {
  const LRESULT length = List(page, id, LB_GETTEXTLEN, static_cast<WPARAM>(index));
  if (length < 0) return {};
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  List(page, id, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

std::vector<int> Selected(HWND page, int id) {
  const LRESULT count = List(page, id, LB_GETSELCOUNT);
  if (count <= 0) return {};
  std::vector<int> items(static_cast<size_t>(count));
  const LRESULT got = List(page, id, LB_GETSELITEMS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(items.data()));
  items.resize(static_cast<size_t>(got > 0 ? got : 0));
  return items;
}

void EnableIt(HWND page, int id, bool on) { EnableWindow(GetDlgItem(page, id), on ? TRUE : FALSE); }

void Disable(HWND page) {
  for (int id : {kBookList, kSearchField, kAdd, kProperties}) EnableIt(page, id, false);
}

void FillBook(HWND page, const BookContents& book) {
  List(page, kBookList, LB_RESETCONTENT);
  for (size_t i = 0; i < book.contacts.size(); ++i) AddItem(page, kBookList, ContactText(book.contacts[i]), static_cast<LPARAM>(i));
  for (size_t i = 0; i < book.groups.size(); ++i)
    AddItem(page, kBookList, u"[" + book.groups[i].name + u"]", static_cast<LPARAM>(kGroupKeys + i));
  const bool any = List(page, kBookList, LB_GETCOUNT) > 0;
  if (any) List(page, kBookList, LB_SETSEL, TRUE, 0);
  for (int id : {kAdd, kSearchField, kProperties}) EnableIt(page, id, any);
}

void FillPageCopy(HWND page) {
  FaxJobRecord* record = DialogRecord(page);
  List(page, kPageList, LB_RESETCONTENT);
  for (int i = 0; i < record->page_recipient_count; ++i) {
    const FaxRecipientEntry& e = record->page_recipients[i];
    AddItem(page, kPageList, FromAnsi(e.name) + u" <" + FromAnsi(e.number) + u">", i);
  }
  const bool any = record->page_recipient_count > 0;
  if (any) List(page, kPageList, LB_SETSEL, TRUE, 0);
  EnableIt(page, kDelete, any);
}

// The phone book of the record's address-book file; false (warned) when it
// cannot be read.
bool ReadPhoneBook(HWND page, FaxJobRecord* record, BookContents* book) {
  if (TrimSpaces(FieldText(record->address_book_file)).empty()) FaxWarn(page, FaxString(kTextNoBookFile));
  BookLibrary library(*record);
  auto read = library.Get<abif::FileFn>("AbifGADFile_Read");
  auto count = library.Get<abif::GetCountFn>("ABIFData_GetCount_MyFax");
  auto at = library.Get<abif::GetAtFn>("ABIFData_GetAt_MyFax");
  auto groupCount = library.Get<abif::GetCountFn>("ABIFData_GetCount_MyFaxGroup");
  auto groupAt = library.Get<abif::GetAtFn>("ABIFData_GetAt_MyFaxGroup");
  // Get gives null for a missing function and also when the library did not load, so this test
  // covers both.
  if (!read || !count || !at || !groupCount || !groupAt) {
    FaxWarn(page, FaxString(kTextBookDamaged));
    return false;
  }
  // Declared after library, so it is destroyed first: ABIFData_Delete must run while the library
  // is still loaded.
  BookData data(library);
  DWORD result = data.get() ? read(record->address_book_file, data.get(), 0) : abif::kMissing;
  const int contacts = result == 0 ? count(data.get()) : 0;
  // 1 is this function's own code for a count that cannot be taken; it lies below the library's
  // codes and so leads to the not-found warning, as 501 contacts do in the tests.
  if (result == 0 && (contacts < 0 || contacts > kBookEntryLimit)) result = 1;
  std::vector<uint8_t> raw;
  for (int i = 0; result == 0 && i < contacts; ++i) {
    // Zeroed for each record, so nothing of the one before remains where the library writes less.
    // A record that cannot be fetched is passed over and the rest still load.
    raw.assign(kBookContactSize, 0);
    if (at(data.get(), i, raw.data()) != 0) continue;
    auto contact = DecodeBookContact(raw);
    // A name or number the job text cannot take is not offered.
    if (contact && BookEntryUsable(contact->name, contact->number)) book->contacts.push_back(std::move(*contact));
  }
  // Groups hold only ids of contacts, so a book without contacts is not asked for its groups and
  // still counts as read.
  const int groups = result == 0 && contacts > 0 ? groupCount(data.get()) : 0;
  if (groups < 0 || groups > kBookEntryLimit) result = 1;
  for (int i = 0; result == 0 && i < groups; ++i) {
    raw.assign(kBookGroupSize, 0);
    if (groupAt(data.get(), i, raw.data()) != 0) continue;
    if (auto group = DecodeBookGroup(raw)) book->groups.push_back(std::move(*group));
  }
  if (result == 0) return true;
  FaxWarn(page, FaxString(result > 0x1FFFFFFF ? kTextBookDamaged : kTextBookNotFound));
  // An impossible group count is found after the contacts were stored, so both lists are emptied.
  book->contacts.clear();
  book->groups.clear();
  return false;
}

// The device's book; false when it cannot be read (warned where the
// failure is the user's to know).
bool ReadDeviceBook(HWND page, FaxJobRecord* record, BookContents* book) {
  BookLibrary library(*record);
  auto initialize = library.Get<abif::InitializeFn>("Abif_Initialize");
  auto status = library.Get<abif::GetStatusFn>("AbifDevice_GetStatus");
  auto readData = library.Get<abif::ReadDataFn>("AbifDevice_ReadData");
  auto count = library.Get<abif::GetCountFn>("ABIFData_GetCount_Contact");
  auto at = library.Get<abif::GetAtFn>("ABIFData_GetAt_Contact");
  auto groupCount = library.Get<abif::GetCountFn>("ABIFData_GetCount_FaxGroup");
  auto groupAt = library.Get<abif::GetAtFn>("ABIFData_GetAt_FaxGroup");
  if (!initialize || !status || !readData || !count || !at || !groupCount || !groupAt) {
    FaxWarn(page, FaxString(kTextDeviceBookFailed));
    return false;
  }
  if (initialize(abif::kLanguage, record->model_name) != 0) {
    FaxWarn(page, FaxString(kTextDeviceBookFailed));
    return false;
  }
  // One zeroed context serves the whole exchange: it goes to the destination call first, then to
  // the status and read calls.
  std::vector<uint8_t> context(abif::kDeviceContextSize, 0);
  // This function is not among the required ones above; without it the context stays zeroed and
  // the callback is not asked.
  if (auto destination = library.Get<abif::SetDestinationDeviceFn>("AbifDevice_SetDestinationDevice")) {
    const FaxDeviceAddressCallback callback = LibraryState().callback;
    uint16_t kind = 0xFFFF;
    char16_t address[48] = {};
    if (!callback || !callback(&kind, address)) return false;
    // Ends the text even if the callback filled all 48 units; 47 characters can remain.
    address[47] = 0;
    destination(context.data(), kind, address, abif::kInterfaceVersion);
  }
  DWORD result = status(context.data(), 0);
  if (result == abif::kDeviceUsable) result = 0;
  BookData data(library);
  // The book is read only after a good status; a bad one keeps its code and meets the same tests
  // below.
  if (result == 0) result = data.get() ? readData(context.data(), data.get(), abif::kReadWhat, record->auth_password)
                                       : abif::kMissing;
  if (result == abif::kWrongPassword) {
    FaxWarn(page, FaxString(kTextBadPassword));
    return false;
  }
  if (result == abif::kNothing) return false;
  if (result != 0) {
    FaxWarn(page, FaxString(kTextDeviceBookFailed));
    return false;
  }
  const int contacts = count(data.get());
  const int groups = groupCount(data.get());
  if (contacts < 0 || contacts > kDeviceEntryLimit || groups < 0 || groups > kDeviceEntryLimit) return false;
  std::vector<uint8_t> raw;
  for (int i = 0; i < contacts; ++i) {
    raw.assign(kDeviceContactSize, 0);
    if (at(data.get(), i, raw.data()) != 0) continue;
    auto contact = DecodeDeviceContact(raw);
    // Only contacts with a fax number the job text can take.
    if (contact && !contact->number.empty() && BookEntryUsable(contact->name, contact->number))
      book->contacts.push_back(std::move(*contact));
  }
  for (int i = 0; i < groups; ++i) {
    raw.assign(kDeviceGroupSize, 0);
    if (groupAt(data.get(), i, raw.data()) != 0) continue;
    // Members stay plain ids and may name a contact left out above, such as one without a number;
    // FindContact then returns null for it.
    if (auto group = DecodeDeviceGroup(raw)) book->groups.push_back(std::move(*group));
  }
  return true;
}

const BookContact* FindContact(const BookContents& book, uint16_t id) {
  for (const BookContact& c : book.contacts)
    if (c.id == id) return &c;
  return nullptr;
}

bool PageHas(HWND page, const std::u16string& text) {
  for (int i = 0, n = static_cast<int>(List(page, kPageList, LB_GETCOUNT)); i < n; ++i)
    if (ItemAt(page, kPageList, i) == text) return true;
  return false;
}

// Works in two passes, so that a selection too large for the list is refused before anything is
// added.
void AddSelected(HWND page) {
  FaxJobRecord* record = DialogRecord(page);
  BookContents* book = PageContents(page);
  if (!book || !record->hand_over_mark) return;
  const std::vector<int> items = Selected(page, kBookList);
  int stations = 0;
  for (int item : items) {
    const auto key = static_cast<size_t>(List(page, kBookList, LB_GETITEMDATA, static_cast<WPARAM>(item)));
    // A group counts all its member ids, also those whose contacts were not offered, so the sum
    // can be larger than what the second pass adds.
    stations += key >= kGroupKeys ? static_cast<int>(book->groups[key - kGroupKeys].members.size()) : 1;
  }
  // With a limit of 30 and 20 listed, a group of 12 makes 32 and is refused; one of 10 just fits.
  if (record->recipient_limit < stations + record->page_recipient_count) {
    FaxWarn(page, FaxString(kTextListFull));
    return;
  }
  for (int item : items) {
    const auto key = static_cast<size_t>(List(page, kBookList, LB_GETITEMDATA, static_cast<WPARAM>(item)));
    std::vector<const BookContact*> contacts;
    if (key >= kGroupKeys) {
      for (uint16_t member : book->groups[key - kGroupKeys].members)
        if (const BookContact* c = FindContact(*book, member)) contacts.push_back(c);
    } else if (key < book->contacts.size()) {
      contacts.push_back(&book->contacts[key]);
    }
    for (const BookContact* c : contacts) {
      const std::u16string text = ContactText(*c);
      // Rows added in this loop are seen too, so a contact picked both alone and through a group
      // is asked about. Declining skips that one contact and goes on.
      if (PageHas(page, text) && !FaxAskOk(page, FaxFormat(FaxString(kTextDuplicate), {c->number, c->name}))) continue;
      if (record->page_recipient_count >= record->recipient_limit) break;
      FaxRecipientEntry& e = record->page_recipients[record->page_recipient_count];
      e = record->blank_entry;
      CopyAnsi(e.name, sizeof e.name - 1, c->name);
      CopyAnsi(e.number, sizeof e.number - 1, c->number);
      AddItem(page, kPageList, text, record->page_recipient_count);
      ++record->page_recipient_count;
      ++record->station_count;
    }
  }
  if (Selected(page, kPageList).empty() && List(page, kPageList, LB_GETCOUNT) > 0) List(page, kPageList, LB_SETSEL, TRUE, 0);
  EnableIt(page, kDelete, record->page_recipient_count > 0);
}

void DeleteSelected(HWND page) {
  FaxJobRecord* record = DialogRecord(page);
  std::vector<int> items = Selected(page, kPageList);
  // Highest row first, as each removal moves up what follows: of rows 1 and 3, taking 1 first
  // would turn row 3 into row 2.
  std::sort(items.rbegin(), items.rend());
  for (int at : items) {
    if (at < 0 || at >= record->page_recipient_count) continue;
    // Rows serve as indexes into page_recipients, so the list must keep the array's order. The
    // entry's group_data is not freed here, because a cancel still needs it.
    std::move(record->page_recipients + at + 1, record->page_recipients + record->page_recipient_count,
              record->page_recipients + at);
    --record->page_recipient_count;
  }
  FillPageCopy(page);
}

// Typing selects the first item at or after the selection that starts with
// the text.
void SearchTyped(HWND page) {
  const std::u16string typed = velwin::FoldCase(ItemText(page, kSearchField));
  if (typed.empty()) return;
  const int n = static_cast<int>(List(page, kBookList, LB_GETCOUNT));
  const std::vector<int> selected = Selected(page, kBookList);
  // Starts at the lowest selected row and does not wrap, so further typing stays on the match
  // while it still fits.
  const int from = selected.empty() ? 0 : *std::min_element(selected.begin(), selected.end());
  for (int i = from; i < n; ++i)
    if (velwin::FoldCase(ItemAt(page, kBookList, i)).starts_with(typed)) {
      // An index of -1 clears every row, without which the match would join the old selection,
      // this being a list that allows several.
      List(page, kBookList, LB_SETSEL, FALSE, -1);
      List(page, kBookList, LB_SETSEL, TRUE, i);
      List(page, kBookList, LB_SETTOPINDEX, static_cast<WPARAM>(i));
      return;
    }
}

void ShowProperties(HWND page) {
  BookContents* book = PageContents(page);
  const std::vector<int> items = Selected(page, kBookList);
  if (!book || items.empty()) return;
  book->shown = static_cast<int>(List(page, kBookList, LB_GETITEMDATA, static_cast<WPARAM>(items.front())));
  DialogBoxParamW(LibraryState().module, MAKEINTRESOURCEW(kTemplateProperty), page, ABPropertyDlgProc,
                  reinterpret_cast<LPARAM>(DialogRecord(page)));
}

BOOL OpenPage(HWND page, const PROPSHEETPAGEW* sheetPage, bool device) {
  auto* record = reinterpret_cast<FaxJobRecord*>(sheetPage->lParam);
  // Must come first, since the helpers below get the record through DialogRecord.
  SetWindowLongPtrW(page, DWLP_USER, reinterpret_cast<LONG_PTR>(record));
  if (device) SetPropW(page, u"VelFaxDevicePage", reinterpret_cast<HANDLE>(1));
  record->module = LibraryState().module;
  SendDlgItemMessageW(page, kSearchField, EM_LIMITTEXT, 66, 0);
  HGLOBAL& handle = device ? record->device_book_data : record->phone_book_data;
  FreeContents(handle);
  handle = NewContents();
  BookContents* book = Contents(handle);
  const bool read = book && record->hand_over_mark &&
                    (device ? ReadDeviceBook(page, record, book) : ReadPhoneBook(page, record, book));
  if (read) FillBook(page, *book);
  else Disable(page);
  // Filled even when the book could not be read, so that recipients can still be removed.
  FillPageCopy(page);
  return TRUE;
}

INT_PTR PageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam, bool device) {
  switch (message) {
    case WM_INITDIALOG: return OpenPage(page, reinterpret_cast<const PROPSHEETPAGEW*>(lparam), device);
    case WM_COMMAND: {
      if (!DialogRecord(page)) return FALSE;
      const int id = LOWORD(wparam), code = HIWORD(wparam);
      if (id == kSearchField && code == EN_CHANGE) SearchTyped(page);
      else if ((id == kAdd && code == BN_CLICKED) || (id == kBookList && code == LBN_DBLCLK)) AddSelected(page);
      else if (id == kDelete && code == BN_CLICKED) DeleteSelected(page);
      else if (id == kProperties && code == BN_CLICKED) ShowProperties(page);
      return TRUE;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      if (!header || !DialogRecord(page)) return FALSE;
      if (header->code == PSN_SETACTIVE) FillPageCopy(page);
      if (header->code == PSN_HELP) ShowFaxHelp(page, *DialogRecord(page), u"/html/id_help_phonebook1.htm");
      // A dialog procedure's return value only says that the message was handled; the sheet reads
      // its answer here, and 0 lets the page change or close go ahead.
      SetWindowLongPtrW(page, DWLP_MSGRESULT, 0);
      return TRUE;
    }
    case WM_DESTROY:
      RemovePropW(page, u"VelFaxDevicePage");
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace fax::book_pages

// The flag counts only in WM_INITDIALOG; later the window property tells the pages apart.
INT_PTR CALLBACK PhonebookDlgProcEx(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
  return fax::book_pages::PageProc(page, message, wparam, lparam, false);
}

INT_PTR CALLBACK DevicebookDlgProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
  return fax::book_pages::PageProc(page, message, wparam, lparam, true);
}

INT_PTR CALLBACK ABPropertyDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  using namespace fax::book_pages;
  switch (message) {
    case WM_INITDIALOG: {
      auto* record = reinterpret_cast<fax::FaxJobRecord*>(lparam);
      SetWindowLongPtrW(dialog, DWLP_USER, lparam);
      const BookContents* book = Contents(record->phone_book_data);
      if (!book || book->shown < 0) return TRUE;
      const auto key = static_cast<size_t>(book->shown);
      // Key 0 is the first contact and 1000 the first group; a key beyond its vector leaves the
      // view as the template has it.
      if (key < kGroupKeys && key < book->contacts.size()) {
        const fax::BookContact& c = book->contacts[key];
        SetDlgItemTextW(dialog, 4301, c.name.c_str());
        SetDlgItemTextW(dialog, 4302, c.number.c_str());
        SetDlgItemTextW(dialog, 4304, c.company.c_str());
        SetDlgItemTextW(dialog, 4320, c.note.c_str());
        ShowWindow(GetDlgItem(dialog, 4310), SW_HIDE);
      } else if (key >= kGroupKeys && key - kGroupKeys < book->groups.size()) {
        const fax::BookGroup& g = book->groups[key - kGroupKeys];
        SetDlgItemTextW(dialog, 4301, g.name.c_str());
        for (uint16_t member : g.members)
          if (const fax::BookContact* c = FindContact(*book, member)) {
            const std::u16string line = c->name + u"\t" + c->number;
            SendDlgItemMessageW(dialog, 4310, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
          }
        for (int id : {4302, 4303, 4304, 4305, 4320, 4321}) ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
        ShowWindow(GetDlgItem(dialog, 4310), SW_SHOW);
      }
      return TRUE;
    }
    case WM_CTLCOLORLISTBOX:
      // The member list: window text on a transparent background over the
      // button face.
      SetTextColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_WINDOWTEXT));
      SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
      // A system brush, so it is not deleted after use; this message returns its result directly
      // and not through DWLP_MSGRESULT.
      return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_COMMAND:
      if (LOWORD(wparam) == 10920 || LOWORD(wparam) == IDCANCEL) EndDialog(dialog, LOWORD(wparam));
      return TRUE;
    default: return FALSE;
  }
}

namespace fax {

bool SearchAddressBooks(HWND owner, FaxJobRecord* record) {
  using namespace book_pages;
  // AddSelected raises station_count while the window is open; this value undoes that on cancel.
  const int32_t stations = record->station_count;
  record->page_recipient_count = record->recipient_count;
  // The copies share the group_data handles with the originals, so nothing on the pages may free
  // them.
  std::copy(record->recipients, record->recipients + record->recipient_count, record->page_recipients);
  const std::u16string caption = FaxString(4652);
  PROPSHEETPAGEW pages[2] = {};
  const int templates[2] = {kTemplatePhone, kTemplateDevice};
  const DLGPROC procs[2] = {PhonebookDlgProcEx, DevicebookDlgProc};
  for (int i = 0; i < 2; ++i) {
    pages[i].dwSize = sizeof(PROPSHEETPAGEW);
    pages[i].dwFlags = PSP_HASHELP;
    pages[i].hInstance = LibraryState().module;
    pages[i].pszTemplate = MAKEINTRESOURCEW(templates[i]);
    pages[i].pfnDlgProc = procs[i];
    pages[i].lParam = reinterpret_cast<LPARAM>(record);
  }
  PROPSHEETHEADERW header{};
  header.dwSize = sizeof header;
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_HASHELP;
  header.hwndParent = owner;
  header.hInstance = LibraryState().module;
  header.pszCaption = caption.c_str();
  header.nPages = 2;
  header.ppsp = pages;
  const INT_PTR result = PropertySheetW(&header);
  // A failed sheet returns -1 and is treated like a cancel.
  const bool ok = result == 1;
  if (ok) {
    // Entries that left the list take their group data with them.
    for (int i = 0; i < record->recipient_count; ++i) {
      // Must run before the copy below, which overwrites the old handles. An entry counts as kept
      // when its handle turns up anywhere in the page list, so a change of position frees nothing.
      bool kept = false;
      for (int k = 0; k < record->page_recipient_count && !kept; ++k)
        kept = record->page_recipients[k].group_data == record->recipients[i].group_data;
      if (!kept && record->recipients[i].group_data) GlobalFree(record->recipients[i].group_data);
    }
    std::copy(record->page_recipients, record->page_recipients + record->page_recipient_count, record->recipients);
    record->recipient_count = record->page_recipient_count;
  } else {
    record->station_count = stations;
  }
  // The pages are gone by now, so nothing reads the contents any more. A page that was never
  // opened may have none, which FreeContents accepts.
  FreeContents(record->phone_book_data);
  FreeContents(record->device_book_data);
  return ok;
}

}  // namespace fax
