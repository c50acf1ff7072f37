/*
 * Runs the recipient dialog: typed or imported recipients are checked, shown in a list box and
 * kept in the job record for the caller. RecipientDlgProc passes WM_INITDIALOG to Open, which
 * stores the record pointer in the dialog's user data, and control messages to Command, which
 * calls the handlers. List box and record are parallel: position i in one is position i in the
 * other, so code that changes one must change the other. State that lasts only while the dialog is
 * open sits in a map by window handle. Ok and Cancel both end in Close.
 */
#include "recipient_dialog.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fax_job.h"
#include "fax_state.h"
#include "fax_ui.h"
#include "book_pages.h"
#include "recipient_book.h"
#include "recipient_fields.h"
#include "velwin/commctrl.h"
#include "velwin/controls.h"
#include "velwin/focus.h"
#include "velwin/gdi.h"
#include "velwin/memory.h"
#include "velwin/message.h"
#include "velwin/msgbox.h"
#include "velwin/resource.h"
#include "velwin/utf.h"
#include "velwin/window.h"

namespace fax {
namespace recipient_dlg {

// These must match the ids in the dialog template. RecipientDlgProc tests kUpDown as the plain
// number 807, so changing it means changing both.
enum : int {
  kName = 1001, kNumber = 1004, kAdd = 1006, kEdit = 1032, kBook = 1034, kBrowse = 1035, kSearch = 1010,
  kImport = 1018, kPassword = 1038, kList = 1008, kTotals = 1031, kDelete = 1024, kAddToBook = 1011,
  kDelayed = 803, kHour = 804, kSeparator = 809, kMinute = 805, kUpDown = 807, kTimeLabel = 810, kTimeFrame = 808,
  kHelp = 1017,
};

// Bits of the record's job_options, tested beside kFaxJobOptionDateTime. The first makes the user
// enter a number again, the second stops a second typed recipient, the third switches the number
// field to speed dials and the fourth disables typing and editing.
constexpr uint32_t kOptionReEntry = 0x10000;
constexpr uint32_t kOptionOneRecipient = 0x20000;
constexpr uint32_t kOptionSpeedDial = 0x40000;
constexpr uint32_t kOptionBookOnly = 0x80000;

// What the dialog keeps beside the record while it is open.
struct RecipientUi {
  bool filtering = false;  // an edit's text is being set back
  // The field the up-down control steps: the one of hour and minute that had the focus last,
  // minute until then.
  int time_field = kMinute;
  CharRanges name_chars, number_chars, number_dbcs, password_chars, password_dbcs;
};

// Map nodes do not move, so a RecipientUi reference stays valid while other dialogs add or remove
// theirs.
std::map<HWND, RecipientUi>& Uis() {
  static std::map<HWND, RecipientUi> uis;
  return uis;
}

// Creates a default entry on first use; WM_DESTROY removes it.
RecipientUi& Ui(HWND dialog) { return Uis()[dialog]; }

// A range text that cannot be parsed gives empty ranges instead of an error.
CharRanges RangesOf(UINT id) { return ParseCharRanges(FaxString(id)).value_or(CharRanges{}); }

void Enable(HWND dialog, int id, bool on) { EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE); }
void Show(HWND dialog, int id, bool on) { ShowWindow(GetDlgItem(dialog, id), on ? SW_SHOW : SW_HIDE); }

void SetText(HWND dialog, int id, std::u16string_view text) {
  // Setting the text sends EN_CHANGE before SetDlgItemTextW returns. Command sees the flag and
  // leaves the change alone; without it a filter that corrects a field would be entered again by
  // its own correction.
  Ui(dialog).filtering = true;
  const std::u16string t(text);
  SetDlgItemTextW(dialog, id, t.c_str());
  Ui(dialog).filtering = false;
}

void FocusItem(HWND dialog, int id) { SetFocus(GetDlgItem(dialog, id)); }

LRESULT ListMessage(HWND dialog, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
  return SendDlgItemMessageW(dialog, kList, message, wparam, lparam);
}

int ListCount(HWND dialog) { return static_cast<int>(ListMessage(dialog, LB_GETCOUNT)); }

std::u16string ListItem(HWND dialog, int index) {
  const LRESULT length = ListMessage(dialog, LB_GETTEXTLEN, static_cast<WPARAM>(index));
  // A bad index gives LB_ERR, which is negative, and so an empty text.
  if (length < 0) return {};
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  ListMessage(dialog, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

std::vector<int> SelectedItems(HWND dialog) {
  const LRESULT count = ListMessage(dialog, LB_GETSELCOUNT);
  if (count <= 0) return {};
  std::vector<int> items(static_cast<size_t>(count));
  const LRESULT got = ListMessage(dialog, LB_GETSELITEMS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(items.data()));
  items.resize(static_cast<size_t>(got > 0 ? got : 0));
  // Ascending order is relied on by the callers, which delete from the back and take front() as
  // the lowest position.
  std::sort(items.begin(), items.end());
  return items;
}

bool ListHas(HWND dialog, std::u16string_view text) {
  // Compares the whole item text, so the same number under another name is no duplicate.
  for (int i = 0, n = ListCount(dialog); i < n; ++i)
    if (ListItem(dialog, i) == text) return true;
  return false;
}

// The list's scroll extent follows its widest item.
void UpdateExtent(HWND dialog) {
  HWND list = GetDlgItem(dialog, kList);
  HDC dc = GetDC(list);
  // A fresh device context carries the system font, so the list's own font is selected for
  // measuring. The old one must go back in before the context is released.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
  int widest = 0;
  for (int i = 0, n = ListCount(dialog); i < n; ++i) {
    const std::u16string text = ListItem(dialog, i);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    widest = std::max(widest, static_cast<int>(size.cx));
  }
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + 3), 0);
}

// Derives the button states from the controls and the record, so it is called after changes to the
// number, the selection, the book path or the list. Delete takes any number of selected items,
// Edit exactly one, and adding to a book also needs a book path that is more than spaces.
void UpdateButtons(HWND dialog) {
  FaxJobRecord* record = DialogRecord(dialog);
  const bool number = !ItemText(dialog, kNumber).empty();
  const bool bookOnly = record->job_options & kOptionBookOnly;
  Enable(dialog, kAdd, number && !bookOnly);
  const size_t selected = SelectedItems(dialog).size();
  Enable(dialog, kDelete, selected > 0);
  Enable(dialog, kEdit, selected == 1 && !bookOnly);
  const std::u16string book = TrimSpaces(FieldText(record->address_book_file));
  Enable(dialog, kAddToBook, !book.empty() && selected > 0);
  if (record->job_options & kFaxJobOptionDateTime) {
    const std::u16string totals = FaxFormat(FaxString(kTextTotals),
                                            {velwin::ToUtf16(std::to_string(record->recipient_count)),
                                             velwin::ToUtf16(std::to_string(record->station_count))});
    SetText(dialog, kTotals, totals);
  }
}

// Gives "Ann <123>", or "Ann <'12'>" for a speed dial. The duplicate search compares this text and
// EditSelected takes it apart again, so a change of form must be made there too.
std::u16string ItemTextOf(std::u16string_view name, std::u16string_view number, bool speedDial) {
  std::u16string text = std::u16string(name) + u" <";
  if (speedDial) text += u"'";
  text += number;
  if (speedDial) text += u"'";
  return text + u">";
}

// The stations the listed recipients reach: a speed-dial wildcard counts
// every number it covers when stations are counted.
int EntryStations(const FaxJobRecord& record, const FaxRecipientEntry& e) {
  if (!(record.job_options & kFaxJobOptionDateTime) || e.speed_dial != 1) return 1;
  // The length is bounded by the field, so a number that fills it without a zero is not read past
  // its end.
  return SpeedDialStations(FromAnsi(std::string_view(e.number, strnlen(e.number, sizeof e.number))),
                           record.speed_dial_maximum);
}

// Counts afresh from the entries instead of adjusting the old total, so it can be called after any
// change to them.
void RecountStations(FaxJobRecord* record) {
  int stations = 0;
  for (int i = 0; i < record->recipient_count; ++i) stations += EntryStations(*record, record->recipients[i]);
  record->station_count = stations;
}

// The recipient appended to the list and the record.
void Append(HWND dialog, std::u16string_view name, std::u16string_view number) {
  FaxJobRecord* record = DialogRecord(dialog);
  const bool speedDial = record->speed_dial_entry != 0;
  const std::u16string item = ItemTextOf(name, number, speedDial);
  ListMessage(dialog, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  // No limit is checked here: AddTyped and ImportRecipients compare with recipient_limit before
  // they get this far.
  FaxRecipientEntry& entry = record->recipients[record->recipient_count++];
  // The blank entry supplies the fields the user did not type, so it must be copied before the
  // name and number are set.
  entry = record->blank_entry;
  CopyAnsi(entry.name, sizeof entry.name - 1, name);
  CopyAnsi(entry.number, sizeof entry.number - 1, number);
  entry.speed_dial = speedDial ? 1 : 0;
  // Needs speed_dial already set, since that decides how the new entry is counted.
  RecountStations(record);
  UpdateExtent(dialog);
}

bool ConfirmAgain(HWND dialog, std::u16string_view number) {
  FaxJobRecord* record = DialogRecord(dialog);
  if (!(record->job_options & kOptionReEntry)) return true;
  // The second dialog gets the number through the record. Only a result of 1 confirms; a cancelled
  // dialog or one that could not be created refuses the recipient.
  CopyToField(record->number_text, number);
  return DialogBoxParamW(LibraryState().module, MAKEINTRESOURCEW(kFaxTemplateReEntry), dialog, FaxReEntryDlgProc,
                         reinterpret_cast<LPARAM>(record)) == 1;
}

void ClearFields(HWND dialog) {
  FaxJobRecord* record = DialogRecord(dialog);
  // Index -1 clears the selection of the whole list.
  ListMessage(dialog, LB_SETSEL, FALSE, -1);
  SetText(dialog, kName, u"");
  SetText(dialog, kNumber, u"");
  // The accepted texts are emptied with the fields; otherwise a later refused entry would bring
  // the previous recipient's text back.
  record->name_text[0] = 0;
  record->number_text[0] = 0;
  UpdateButtons(dialog);
  FocusItem(dialog, kNumber);
}

// With stations counted, the list stops at the station limit; a wildcard
// that would pass it names the total it would make.
bool StationsLeft(HWND dialog, std::u16string_view number) {
  FaxJobRecord* record = DialogRecord(dialog);
  if (!(record->job_options & kFaxJobOptionDateTime)) return true;
  const auto text = [](int value) { return velwin::ToUtf16(std::to_string(value)); };
  if (record->station_count >= record->station_limit) {
    FaxWarn(dialog, FaxFormat(FaxString(kTextStationsFull), {text(record->station_count)}), kTextAddCaption);
    FocusItem(dialog, kNumber);
    return false;
  }
  // With 598 stations counted and a limit of 600, a wildcard worth 10 would make 608 and is
  // refused with both 608 and 600 in the message. Reaching exactly 600 is allowed.
  const int adding = record->speed_dial_entry ? SpeedDialStations(number, record->speed_dial_maximum) : 1;
  if (record->station_count + adding > record->station_limit) {
    FaxWarn(dialog,
            FaxFormat(FaxString(kTextWildcardStations),
                      {text(record->station_count + adding), text(record->station_limit)}),
            kTextAddCaption);
    FocusItem(dialog, kNumber);
    return false;
  }
  return true;
}

// Add: false when nothing was added.
bool AddTyped(HWND dialog) {
  // Plain refusals come before the questions, and the record and list change only once all of them
  // are passed, so a false return leaves the recipients as they were.
  FaxJobRecord* record = DialogRecord(dialog);
  if ((record->job_options & kOptionOneRecipient) && record->recipient_count > 0) {
    FaxWarn(dialog, FaxString(kTextOneRecipient), kTextAddCaption);
    return false;
  }
  std::u16string number = ItemText(dialog, kNumber);
  if (number.empty()) {
    FaxWarn(dialog, FaxString(record->speed_dial_entry ? kTextEnterSpeedDial : kTextEnterNumber), kTextAddCaption);
    FocusItem(dialog, kNumber);
    return false;
  }
  if (record->speed_dial_entry) {
    const bool stations = record->job_options & kFaxJobOptionDateTime;
    const SpeedDial checked = CheckSpeedDial(number, stations, record->speed_dial_maximum);
    if (!checked.number) {
      // A wrong form and a number out of range get different messages, and the form message also
      // depends on whether stations are counted.
      FaxWarn(dialog, FaxString(!checked.form_ok ? (stations ? kTextSpeedDialFormatStations : kTextSpeedDialFormat)
                                                 : kTextSpeedDialRange),
              kTextAddCaption);
      FocusItem(dialog, kNumber);
      return false;
    }
    // From here on the form returned by CheckSpeedDial is used for the station count, the
    // duplicate search and the stored entry.
    number = *checked.number;
  }
  if (record->recipient_count >= record->recipient_limit) {
    FaxWarn(dialog, FaxString(kTextListFull));
    return false;
  }
  if (!StationsLeft(dialog, number)) return false;
  const std::u16string name = TrimSpaces(ItemText(dialog, kName));
  if (ListHas(dialog, ItemTextOf(name, number, record->speed_dial_entry != 0)) &&
      !FaxAskOk(dialog, FaxFormat(FaxString(kTextDuplicate), {number, name})))
    return false;
  // Asked last, so that the number is entered again only for a recipient that has passed
  // everything else.
  if (!ConfirmAgain(dialog, number)) return false;
  Append(dialog, name, number);
  ClearFields(dialog);
  return true;
}

void RemoveEntries(FaxJobRecord* record, const std::vector<int>& items) {
  // Runs from the highest position down so that the remaining positions stay right. Removing 1 and
  // 3 of five entries takes 3 first; the other way round, the old entry 4 would have moved to 3
  // and been removed instead. items must therefore be ascending.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    const int at = *it;
    if (at < 0 || at >= record->recipient_count) continue;
    // The entry owns its group data, so the memory goes with it.
    if (record->recipients[at].group_data) GlobalFree(record->recipients[at].group_data);
    std::move(record->recipients + at + 1, record->recipients + record->recipient_count, record->recipients + at);
    --record->recipient_count;
    // After the shift the last slot still holds a copy of the last entry, including its group_data
    // pointer. Blanking it leaves a single owner.
    record->recipients[record->recipient_count] = FaxRecipientEntry{};
  }
  RecountStations(record);
}

void DeleteSelected(HWND dialog) {
  // Taken once and used for both the list box and the record, because deleting strings changes the
  // selection.
  const std::vector<int> items = SelectedItems(dialog);
  if (items.empty()) return;
  for (auto it = items.rbegin(); it != items.rend(); ++it) ListMessage(dialog, LB_DELETESTRING, static_cast<WPARAM>(*it));
  RemoveEntries(DialogRecord(dialog), items);
  const int count = ListCount(dialog);
  // Selects what now stands at the lowest deleted position, or the last item. Deleting 3 and 4 of
  // five leaves three, so min(3, 2) selects 2.
  if (count > 0) ListMessage(dialog, LB_SETSEL, TRUE, std::min(items.front(), count - 1));
  UpdateExtent(dialog);
  UpdateButtons(dialog);
}

void EditSelected(HWND dialog) {
  const std::vector<int> items = SelectedItems(dialog);
  if (items.size() != 1) return;
  const std::u16string text = ListItem(dialog, items[0]);
  // The last " <" is the separator, so a name may contain one itself.
  const size_t space = text.rfind(u" <");
  if (space == std::u16string::npos || text.back() != u'>') return;
  // For "Ann <123>" the size is 9 and space is 3, so three characters from position 5 are taken:
  // "123".
  std::u16string number = text.substr(space + 2, text.size() - space - 3);
  if (number.size() >= 2 && number.front() == u'\'' && number.back() == u'\'') number = number.substr(1, number.size() - 2);
  SetText(dialog, kName, text.substr(0, space));
  SetText(dialog, kNumber, number);
  FaxJobRecord* record = DialogRecord(dialog);
  // The record's copies are what a refused later edit falls back to, so they follow the fields.
  CopyToField(record->name_text, text.substr(0, space));
  CopyToField(record->number_text, number);
  ListMessage(dialog, LB_DELETESTRING, static_cast<WPARAM>(items[0]));
  // The recipient now exists only in the fields and must be added again to return to the list.
  RemoveEntries(record, items);
  UpdateExtent(dialog);
  UpdateButtons(dialog);
  FocusItem(dialog, kNumber);
}

// The checks made when a field is left; false (the field back at its last
// accepted text) when it is refused.
bool CheckName(HWND dialog) {
  FaxJobRecord* record = DialogRecord(dialog);
  const std::u16string name = ItemText(dialog, kName);
  // Only accepted text enters the record, which makes it the value to restore below. The number
  // and password checks work the same way.
  if (NameAccepted(name, Ui(dialog).name_chars)) {
    CopyToField(record->name_text, name);
    return true;
  }
  FaxWarn(dialog, FaxString(kTextInvalidChars));
  SetText(dialog, kName, FieldText(record->name_text));
  return false;
}

bool CheckNumber(HWND dialog) {
  FaxJobRecord* record = DialogRecord(dialog);
  const std::u16string number = ItemText(dialog, kNumber);
  const RecipientUi& ui = Ui(dialog);
  if (NumberAccepted(number, ui.number_chars, ui.number_dbcs)) {
    CopyToField(record->number_text, number);
    return true;
  }
  FaxWarn(dialog, FaxString(kTextInvalidNumber));
  SetText(dialog, kNumber, FieldText(record->number_text));
  UpdateButtons(dialog);
  return false;
}

bool CheckPassword(HWND dialog) {
  FaxJobRecord* record = DialogRecord(dialog);
  const std::u16string password = ItemText(dialog, kPassword);
  const RecipientUi& ui = Ui(dialog);
  if (password.size() <= 4 && PasswordAccepted(password, ui.password_chars, ui.password_dbcs)) {
    CopyToField(record->auth_password, password);
    return true;
  }
  FaxWarn(dialog, FaxString(kTextBadPassword));
  SetText(dialog, kPassword, FieldText(record->auth_password));
  return false;
}

void CheckBookPath(HWND dialog) {
  FaxJobRecord* record = DialogRecord(dialog);
  const std::u16string path = ItemText(dialog, kBook);
  // 260 characters is also the limit set on the combo box in Open.
  if (AddressBookPathAccepted(path) && path.size() <= 260) {
    CopyToField(record->address_book_file, path);
  } else {
    FaxWarn(dialog, FaxString(kTextInvalidChars));
    SetText(dialog, kBook, FieldText(record->address_book_file));
  }
  UpdateButtons(dialog);
}

void FilterName(HWND dialog) {
  const std::u16string name = ItemText(dialog, kName);
  // The edit control's limit of 64 counts characters, this one UTF-8 bytes. Of 64 Chinese
  // characters at three bytes each, only 21 fit.
  const std::u16string cut = CutToUtf8Bytes(name, 64);
  if (cut == name) return;
  SetText(dialog, kName, cut);
  // Setting the text moves the caret to the start, so it is put back at the end for further
  // typing.
  SendDlgItemMessageW(dialog, kName, EM_SETSEL, cut.size(), static_cast<LPARAM>(cut.size()));
}

void FilterNumber(HWND dialog) {
  const std::u16string number = ItemText(dialog, kNumber);
  bool removed = false;
  std::u16string kept = FilterNumberTyping(number, &removed);
  // A speed-dial number takes digits and "*" only.
  if (DialogRecord(dialog)->speed_dial_entry) {
    std::u16string digits;
    for (char16_t c : kept)
      if ((c >= u'0' && c <= u'9') || c == u'*') digits.push_back(c);
      else removed = true;
    kept = digits;
  }
  if (kept != number) {
    DWORD start = 0;
    // Read before the text is replaced, which would reset the caret.
    SendDlgItemMessageW(dialog, kNumber, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    SetText(dialog, kNumber, kept);
    // Moves the caret back by the number of characters removed. Typing "a" into "123" after the 2
    // gives "12a3" with the caret at 3; one character goes, so it lands at 2. The clamps keep it
    // within the text.
    const size_t caret = std::min<size_t>(start - std::min<size_t>(start, number.size() - kept.size()), kept.size());
    SendDlgItemMessageW(dialog, kNumber, EM_SETSEL, caret, static_cast<LPARAM>(caret));
  }
  if (removed) MessageBeep(0xFFFFFFFF);
  UpdateButtons(dialog);
}

void ShowTime(HWND dialog, bool on) {
  for (int id : {kHour, kSeparator, kMinute, kUpDown, kTimeLabel, kTimeFrame}) {
    Show(dialog, id, on);
    Enable(dialog, id, on);
  }
}

std::u16string TwoDigits(int value) {
  // Meant for 0 to 99: 7 becomes "07".
  return velwin::ToUtf16(std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10));
}

// A typed hour or minute: refused with a beep, the previous value kept.
void FilterTime(HWND dialog, int id) {
  FaxJobRecord* record = DialogRecord(dialog);
  const bool hour = id == kHour;
  const std::optional<int> value = TimeFieldValue(ItemText(dialog, id), hour ? 23 : 59);
  if (value) {
    (hour ? record->delay_hour : record->delay_minute) = *value;
    return;
  }
  MessageBeep(0xFFFFFFFF);
  SetText(dialog, id, TwoDigits(hour ? record->delay_hour : record->delay_minute));
  // Puts the caret behind the two restored digits.
  SendDlgItemMessageW(dialog, id, EM_SETSEL, 2, 2);
}

void StepTime(HWND dialog, int delta) {
  FaxJobRecord* record = DialogRecord(dialog);
  const bool hour = Ui(dialog).time_field == kHour;
  int& value = hour ? record->delay_hour : record->delay_minute;
  const int range = hour ? 24 : 60;
  // The remainder of a negative number is negative in C++, so range is added before the second
  // one: minute 0 stepped by -1 gives -1, then 59, and 59 stepped by 1 gives 0. The hour is not
  // carried along.
  value = ((value + delta) % range + range) % range;
  SetText(dialog, hour ? kHour : kMinute, TwoDigits(value));
}

// The settings that several recipients do not take, named in the question
// asked before they are sent anyway.
bool AskMultiSettings(HWND dialog) {
  const FaxJobRecord* record = DialogRecord(dialog);
  // With a single recipient these settings raise no question.
  if (record->recipient_count <= 1) return true;
  bool secure = false, fcode = false, password = false;
  for (int i = 0; i < record->recipient_count; ++i) {
    const FaxRecipientEntry& e = record->recipients[i];
    secure = secure || e.send_kind == '4';
    fcode = fcode || e.f_code[0];
    password = password || e.f_code_password[0];
  }
  if (!secure && !fcode && !password) return true;
  std::u16string text = FaxString(kTextSettingsLead);
  if (secure) text += FaxString(kTextSettingsLine) + FaxString(kTextSecureSend);
  if (fcode) text += FaxString(kTextSettingsLine) + FaxString(kTextFCode);
  if (password) text += FaxString(kTextSettingsLine) + FaxString(kTextPassword);
  text += FaxString(kTextSettingsDisabled) + FaxString(kTextSettingsAsk);
  return FaxAskOk(dialog, text);
}

void Close(HWND dialog, INT_PTR result) {
  FaxJobRecord* record = DialogRecord(dialog);
  const std::u16string help = FaxHelpFile(*record);
  // Stored before the viewer is told to close, so that CloseFaxHelp resolves the same file from
  // the record.
  CopyToField(record->help_path, help);
  CloseFaxHelp(*record);
  for (int i = 0; i < record->recipient_count; ++i)
    if (record->recipients[i].group_data) {
      GlobalFree(record->recipients[i].group_data);
      // The entries stay in the record after the dialog ends, so the freed pointers are cleared to
      // keep them from being used or freed again.
      record->recipients[i].group_data = nullptr;
    }
  EndDialog(dialog, result);
}

void Ok(HWND dialog) {
  FaxJobRecord* record = DialogRecord(dialog);
  // Enter presses OK without moving the focus, so the field being edited has not had its check on
  // leaving. It is run here for the field that still has the focus.
  HWND focus = GetFocus();
  const int focused = focus && GetParent(focus) == dialog ? GetDlgCtrlID(focus) : 0;
  const bool checked = focused == kName ? CheckName(dialog)
                       : focused == kNumber ? CheckNumber(dialog)
                       : focused == kPassword ? CheckPassword(dialog)
                                              : true;
  if (!checked) {
    FocusItem(dialog, IDOK);
    return;
  }
  const std::u16string number = ItemText(dialog, kNumber);
  // A number still in the field was typed but not added. If the list is full or already has it,
  // agreeing goes on without it; otherwise agreeing adds it, and a refusal in AddTyped keeps the
  // dialog open.
  if (!number.empty()) {
    const std::u16string name = TrimSpaces(ItemText(dialog, kName));
    if (record->recipient_count >= record->recipient_limit) {
      if (!FaxAskOk(dialog, FaxString(kTextAutoFull))) return;
    } else if (ListHas(dialog, ItemTextOf(name, number, record->speed_dial_entry != 0))) {
      if (!FaxAskOk(dialog, FaxString(kTextAutoDuplicate))) return;
    } else {
      if (!FaxAskOk(dialog, FaxString(kTextAutoAdd))) return;
      if (!AddTyped(dialog)) return;
    }
  }
  // Tested after the typed number had its chance to be added, so one recipient left in the fields
  // is enough.
  if (record->recipient_count == 0) {
    FaxWarn(dialog, FaxString(kTextNoRecipient));
    return;
  }
  if (!AskMultiSettings(dialog)) return;
  Close(dialog, 1);
}

BOOL Open(HWND dialog, FaxJobRecord* record) {
  // Comes first, because Command drops messages until the record is set and the helpers below read
  // it from here.
  SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(record));
  ShowWindow(dialog, SW_SHOWNORMAL);
  SetForegroundWindow(dialog);
  RecipientUi& ui = Ui(dialog);
  ui.name_chars = RangesOf(3000);
  ui.number_chars = RangesOf(3002);
  ui.number_dbcs = RangesOf(3003);
  ui.password_chars = RangesOf(3006);
  ui.password_dbcs = RangesOf(3007);
  // Resets the counts, the delay and the speed-dial maximum, so it must run before UpdateButtons
  // shows the totals.
  OpenRecipientRecord(record);

  const bool speedDial = record->job_options & kOptionSpeedDial;
  record->speed_dial_entry = speedDial ? 1 : 0;
  Enable(dialog, kSearch, !speedDial);
  Enable(dialog, kImport, !speedDial);
  if (!speedDial) ReadLastAddressBookFile(record);
  HWND book = GetDlgItem(dialog, kBook);
  SendMessageW(book, CB_RESETCONTENT, 0, 0);
  if (record->address_book_file[0]) {
    SendMessageW(book, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(record->address_book_file));
    SendMessageW(book, CB_SETCURSEL, 0, 0);
  }
  SendMessageW(book, CB_LIMITTEXT, 260, 0);

  // Four characters hold speed dials up to 2000 and three up to 999, the highest values
  // OpenRecipientRecord picks with and without kFaxJobOptionDateTime.
  const int numberLimit = speedDial ? (record->job_options & kFaxJobOptionDateTime ? 4 : 3) : 50;
  SendDlgItemMessageW(dialog, kNumber, EM_LIMITTEXT, static_cast<WPARAM>(numberLimit), 0);
  SendDlgItemMessageW(dialog, kName, EM_LIMITTEXT, 64, 0);
  SendDlgItemMessageW(dialog, kPassword, EM_LIMITTEXT, 4, 0);
  SetText(dialog, kName, u"");
  SetText(dialog, kNumber, u"");
  Show(dialog, kTotals, record->job_options & kFaxJobOptionDateTime);

  SetText(dialog, kHour, u"00");
  SetText(dialog, kSeparator, u":");
  SetText(dialog, kMinute, u"00");
  SendDlgItemMessageW(dialog, kHour, EM_LIMITTEXT, 2, 0);
  SendDlgItemMessageW(dialog, kMinute, EM_LIMITTEXT, 2, 0);
  SendDlgItemMessageW(dialog, kSeparator, EM_LIMITTEXT, 1, 0);
  SendDlgItemMessageW(dialog, kUpDown, UDM_SETBASE, 10, 0);
  SendDlgItemMessageW(dialog, kUpDown, UDM_SETRANGE32, 0, 59);
  SendDlgItemMessageW(dialog, kUpDown, UDM_SETPOS32, 0, 0);
  CheckDlgButton(dialog, kDelayed, BST_UNCHECKED);
  ShowTime(dialog, false);
  if (record->job_options & kOptionBookOnly) {
    Enable(dialog, kName, false);
    Enable(dialog, kNumber, false);
  }
  UpdateButtons(dialog);
  Enable(dialog, kAdd, false);
  FocusItem(dialog, record->job_options & kOptionBookOnly ? kSearch : kName);
  // FALSE tells the dialog manager that the focus has been set here; TRUE would move it to the
  // default control.
  return FALSE;
}

void Command(HWND dialog, int id, int code) {
  FaxJobRecord* record = DialogRecord(dialog);
  // Controls can send notifications while the dialog is being created, before WM_INITDIALOG has
  // stored the record.
  if (!record) return;
  RecipientUi& ui = Ui(dialog);
  switch (id) {
    case kName:
      if (code == EN_CHANGE && !ui.filtering) FilterName(dialog);
      if (code == EN_KILLFOCUS) CheckName(dialog);
      return;
    case kNumber:
      if (code == EN_CHANGE && !ui.filtering) FilterNumber(dialog);
      if (code == EN_KILLFOCUS) CheckNumber(dialog);
      return;
    case kPassword:
      if (code == EN_KILLFOCUS) CheckPassword(dialog);
      return;
    case kBook:
      if (code == CBN_KILLFOCUS) CheckBookPath(dialog);
      if (code == CBN_SELCHANGE) {
        // At this notification the edit part does not show the new choice yet, so the text is
        // taken from the list by index.
        const LRESULT at = SendDlgItemMessageW(dialog, kBook, CB_GETCURSEL, 0, 0);
        const LRESULT length = SendDlgItemMessageW(dialog, kBook, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0);
        // CB_GETLBTEXT takes no buffer size, so the length is checked first: 260 characters and
        // the zero just fill text. No selection gives a negative index.
        if (at >= 0 && length >= 0 && length <= 260) {
          char16_t text[261] = {};
          SendDlgItemMessageW(dialog, kBook, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
          CopyToField(record->address_book_file, text);
        }
        UpdateButtons(dialog);
      }
      return;
    case kHour:
    case kMinute:
      if (code == EN_SETFOCUS) {
        ui.time_field = id;
        // Selects the whole field so that typing replaces the old digits.
        SendDlgItemMessageW(dialog, id, EM_SETSEL, 0, -1);
      }
      if (code == EN_CHANGE && !ui.filtering) FilterTime(dialog, id);
      // Rewrites the field from the record on leaving, so a typed "7" shows as "07".
      if (code == EN_KILLFOCUS) SetText(dialog, id, TwoDigits(id == kHour ? record->delay_hour : record->delay_minute));
      return;
    case kSeparator:
      if (code == EN_SETFOCUS) {
        // The colon is an edit control of its own that only passes the focus on: back to the hour
        // when Shift is held, as in Shift+Tab, otherwise to the minute.
        const bool back = GetKeyState(VK_SHIFT) < 0;
        FocusItem(dialog, back ? kHour : kMinute);
      }
      return;
    case kList:
      if (code == LBN_SELCHANGE) UpdateButtons(dialog);
      if (code == LBN_DBLCLK && !(record->job_options & kOptionBookOnly)) EditSelected(dialog);
      return;
    case kDelayed:
      if (code == BN_CLICKED) {
        record->delayed_send = IsDlgButtonChecked(dialog, kDelayed) == BST_CHECKED ? 1 : 0;
        ShowTime(dialog, record->delayed_send != 0);
      }
      return;
    default:
      break;
  }
  // Enter and Esc arrive as IDOK and IDCANCEL with code 0, which equals BN_CLICKED, so they pass
  // this test too.
  if (code != BN_CLICKED) return;
  switch (id) {
    case kAdd: AddTyped(dialog); break;
    case kDelete: DeleteSelected(dialog); break;
    case kEdit: EditSelected(dialog); break;
    case kHelp: ShowFaxHelp(dialog, *record, u"/html/id_help_recipient.htm"); break;
    case kBrowse: BrowseAddressBookFile(dialog, record); break;
    case kSearch:
      // The search works on the record, not the list box, so the list is rebuilt when it reports a
      // change.
      if (SearchAddressBooks(dialog, record)) RefillRecipientList(dialog);
      break;
    case kImport: ImportRecipients(dialog, record); break;
    case kAddToBook: AddSelectedToAddressBook(dialog, record, SelectedItems(dialog)); break;
    case IDOK: Ok(dialog); break;
    case IDCANCEL: Close(dialog, 0); break;
    default: break;
  }
}

}  // namespace recipient_dlg

using namespace recipient_dlg;

// The list rebuilt from the record after the address books changed it.
void RefillRecipientList(HWND dialog) {
  FaxJobRecord* record = DialogRecord(dialog);
  // Emptied and refilled in record order, which restores the match of positions that deleting and
  // editing depend on.
  ListMessage(dialog, LB_RESETCONTENT);
  for (int i = 0; i < record->recipient_count; ++i) {
    const FaxRecipientEntry& e = record->recipients[i];
    const std::u16string item = ItemTextOf(FromAnsi(e.name), FromAnsi(e.number), e.speed_dial == 1);
    ListMessage(dialog, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
  RecountStations(record);
  UpdateExtent(dialog);
  UpdateButtons(dialog);
}

void AddBookRecipient(HWND dialog, std::u16string_view name, std::u16string_view number) {
  // Asks nothing and checks no limit; ImportRecipients does both before calling.
  Append(dialog, name, number);
  UpdateButtons(dialog);
}

bool RecipientListHas(HWND dialog, std::u16string_view name, std::u16string_view number) {
  // Looks for the form without quotes, so entries listed as speed dials do not match.
  return ListHas(dialog, ItemTextOf(name, number, false));
}

}  // namespace fax

INT_PTR CALLBACK RecipientDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      // lparam is the value given when the dialog was created and must be the record.
      return fax::recipient_dlg::Open(dialog, reinterpret_cast<fax::FaxJobRecord*>(lparam));
    case WM_COMMAND:
      fax::recipient_dlg::Command(dialog, LOWORD(wparam), HIWORD(wparam));
      return TRUE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      if (header && header->idFrom == 807 && header->code == UDN_DELTAPOS && fax::DialogRecord(dialog)) {
        fax::recipient_dlg::StepTime(dialog, reinterpret_cast<const NMUPDOWN*>(lparam)->iDelta);
        // TRUE as the message result stops the up-down control from changing its own position; the
        // time is kept in the record and stepped there.
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);
        return TRUE;
      }
      return FALSE;
    }
    case WM_HELP:
      if (fax::FaxJobRecord* record = fax::DialogRecord(dialog))
        fax::ShowFaxHelp(dialog, *record, u"/html/id_help_recipient.htm");
      return TRUE;
    case WM_VKEYTOITEM:
      // The Delete key in the list removes its selected recipients.
      if (LOWORD(wparam) == VK_DELETE && fax::DialogRecord(dialog)) {
        fax::recipient_dlg::DeleteSelected(dialog);
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, -2);
        // -2 tells the list box that the key has been dealt with, while -1 below asks for its
        // default action, so arrows and other keys still work.
        return -2;
      }
      SetWindowLongPtrW(dialog, DWLP_MSGRESULT, -1);
      return -1;
    case WM_DESTROY:
      // Windows reuses window handles, so an entry left behind could turn up as the state of a
      // later dialog.
      fax::recipient_dlg::Uis().erase(dialog);
      return FALSE;
    default:
      return FALSE;
  }
}
