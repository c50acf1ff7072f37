/*
 * Runs the dialogs that edit or show the transmission settings of one recipient, and a small
 * information dialog. The edit dialog works straight on the record's working entry: each keystroke
 * or click is filtered and stored at once, so the checks on OK read the entry and not the
 * controls. The send kind in the entry decides which group of controls is enabled, and that has to
 * be refreshed whenever the kind or the number of relay destinations changes. A shared flag keeps
 * the dialog's own text updates from being handled as typing.
 */
#include "comm_dialog.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fax_job.h"
#include "fax_ui.h"
#include "velwin/controls.h"
#include "velwin/focus.h"
#include "velwin/msgbox.h"
#include "velwin/utf.h"
#include "velwin/window.h"

namespace fax::comm_dlg {

enum : int {
  kMode = 402, kNone = 400, kSecure = 403, kRelay = 404, kMailbox = 406, kPasscode = 408, kStation = 410,
  kPrintAtRelay = 411, kGroupSend = 417, kDestination = 412, kLabel99 = 418, kLabel9 = 419, kAddDestination = 415,
  kRemoveDestination = 416, kDestinations = 414, kFCode = 421, kFPassword = 423, kHelp = 424, kClose = 314,
  kRecipientList = 1008,
};
// At 3 characters each, a full list takes 60 characters of the entry.
constexpr int kMaxDestinations = 20;
constexpr uint32_t kOptionOneRecipient = 0x20000;
constexpr uint32_t kOptionBookOnly = 0x80000;

// An edit being set back by the dialog itself: its change is not typing.
bool& Filtering() {
  // One flag serves all these dialogs; it is raised only for the length of a single text update.
  static bool filtering = false;
  return filtering;
}

void SetItem(HWND dialog, int id, std::string_view text) {
  // SetDlgItemTextW sends EN_CHANGE before it returns, so raising the flag around the call is
  // enough for EditCommand to skip that change.
  Filtering() = true;
  SetDlgItemTextW(dialog, id, velwin::ToUtf16(text).c_str());
  Filtering() = false;
}

template <size_t N>
std::string_view EntryText(const char (&field)[N]) {
  // The search for the terminator stops at the array's size, so a field filled to its last byte is
  // still read within its bounds.
  return std::string_view(field, strnlen(field, N));
}

template <size_t N>
void StoreText(char (&field)[N], std::u16string_view text) {
  // The limit passed on is one less than the array's size, which is taken from the field's type.
  CopyAnsi(field, N - 1, text);
}

void EnableItem(HWND dialog, int id, bool on) { EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE); }

std::u16string Title(const FaxRecipientEntry& e) {
  const std::u16string name = FromAnsi(EntryText(e.name));
  const std::u16string number = FromAnsi(EntryText(e.number));
  // A speed-dial number is set in quotes: 12 shows as <'12'>, an ordinary number as <12>.
  const std::u16string shown = e.speed_dial == 1 ? u"<'" + number + u"'>" : u"<" + number + u">";
  return FaxString(kTextCommTitle) + u" - " + name + u" " + shown;
}

// Has to run again after a change of send_kind or destination_count. Add is available below 20
// destinations and Remove above 0, both only for a relay.
void EnableGroups(HWND dialog, const FaxRecipientEntry& e) {
  const bool secure = e.send_kind == '4';
  const bool relay = e.send_kind == '1';
  EnableItem(dialog, kMailbox, secure);
  EnableItem(dialog, kPasscode, secure);
  for (int id : {kStation, kPrintAtRelay, kGroupSend, kDestination, kDestinations}) EnableItem(dialog, id, relay);
  EnableItem(dialog, kAddDestination, relay && e.destination_count < kMaxDestinations);
  EnableItem(dialog, kRemoveDestination, relay && e.destination_count > 0);
}

void FillDestinations(HWND dialog, const FaxRecipientEntry& e) {
  SendDlgItemMessageW(dialog, kDestinations, LB_RESETCONTENT, 0, 0);
  for (int i = 0; i < e.destination_count && i < kMaxDestinations; ++i) {
    // Destinations are packed without separators or terminators, so item i is the 3 characters
    // from 3 * i.
    const std::u16string item = velwin::ToUtf16(std::string(e.destinations + 3 * i, 3));
    SendDlgItemMessageW(dialog, kDestinations, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
}

// The list's items stored back into the entry, 3 characters each.
void StoreDestinations(HWND dialog, FaxRecipientEntry& e) {
  // Reads the list back as a whole, so the entry follows the order the list box shows, whatever
  // was added or removed.
  const int n = std::min(static_cast<int>(SendDlgItemMessageW(dialog, kDestinations, LB_GETCOUNT, 0, 0)), kMaxDestinations);
  std::memset(e.destinations, 0, sizeof e.destinations);
  e.destination_count = 0;
  for (int i = 0; i < n; ++i) {
    char16_t text[8] = {};
    // Skipping other lengths keeps the packing in steps of 3 and the text within the 8-character
    // buffer. The count goes up only for stored items, so a skipped one leaves no gap.
    if (SendDlgItemMessageW(dialog, kDestinations, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) != 3) continue;
    SendDlgItemMessageW(dialog, kDestinations, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    for (int k = 0; k < 3; ++k) e.destinations[3 * e.destination_count + k] = static_cast<char>(text[k]);
    ++e.destination_count;
  }
}

// The mode list from a list of string numbers ending at -1.
void FillModes(HWND dialog, const int32_t (&modes)[4]) {
  for (int32_t id : modes) {
    // Stopping at the first negative number keeps each list position equal to its index in the
    // array, and that position is what gets stored as mode_index.
    if (id < 0) break;
    std::u16string name = FaxString(static_cast<UINT>(id)).substr(0, 64);
    SendDlgItemMessageW(dialog, kMode, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
}

// Text goes in through SetItem, so showing an entry does not write it back through the EN_CHANGE
// handler.
void ShowEntry(HWND dialog, const FaxRecipientEntry& e) {
  SetItem(dialog, kFCode, EntryText(e.f_code));
  SetItem(dialog, kFPassword, EntryText(e.f_code_password));
  SetItem(dialog, kMailbox, EntryText(e.mailbox_id));
  SetItem(dialog, kPasscode, EntryText(e.mailbox_passcode));
  SetItem(dialog, kStation, EntryText(e.relay_station_id));
  CheckDlgButton(dialog, kPrintAtRelay, e.print_at_relay == '1' ? BST_CHECKED : BST_UNCHECKED);
  FillDestinations(dialog, e);
  CheckRadioButton(dialog, kNone, kRelay, e.send_kind == '4' ? kSecure : e.send_kind == '1' ? kRelay : kNone);
}

void Refuse(HWND dialog, UINT text, UINT caption, int field, bool select = true) {
  FaxError(dialog, FaxString(text), caption);
  HWND item = GetDlgItem(dialog, field);
  // Done after the message has been shown, so that the focus ends up on the refused field.
  SetFocus(item);
  if (select) SendMessageW(item, EM_SETSEL, 0, -1);
}

// Typing keeps the characters `keep` admits; anything else goes with a beep.
template <typename Keep>
std::u16string Filtered(HWND dialog, int id, Keep keep) {
  const std::u16string text = ItemText(dialog, id);
  std::u16string kept;
  for (char16_t c : text)
    if (keep(c)) kept.push_back(c);
  // Text that passes is left alone, so the caret moves to the end only when characters were
  // removed.
  if (kept != text) {
    Filtering() = true;
    SetDlgItemTextW(dialog, id, kept.c_str());
    Filtering() = false;
    SendDlgItemMessageW(dialog, id, EM_SETSEL, kept.size(), static_cast<LPARAM>(kept.size()));
    MessageBeep(0xFFFFFFFF);
  }
  return kept;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The value of a text of digits, -1 for any other text (a host's record
// may hold anything).
int DigitsValue(std::string_view text) {
  // Four digits at most keep the value within 9999, so the sum below cannot overflow. Leading
  // zeros are accepted: "007" gives 7.
  if (text.empty() || text.size() > 4) return -1;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::u16string Digits(HWND dialog, int id) { return Filtered(dialog, id, IsDigit); }

void AddDestination(HWND dialog, FaxRecipientEntry& e) {
  if (e.destination_count >= kMaxDestinations) return;
  const std::u16string typed = ItemText(dialog, kDestination);
  if (typed.empty()) return;
  const bool group = IsDlgButtonChecked(dialog, kGroupSend) == BST_CHECKED;
  const bool allDigits = std::all_of(typed.begin(), typed.end(), IsDigit);
  const int value = allDigits ? DigitsValue(velwin::ToUtf8(typed)) : 0;
  // Outside group mode a text that starts with a star must be "*" or "**", and one with a star in
  // second place, such as "5*", is taken as it is. Other texts must be a number above 0.
  if (!group && typed[0] == u'*') {
    if (typed != u"*" && typed != u"**") return Refuse(dialog, kTextRelayStar, kTextRelayCaption, kDestination);
  } else if (!group && !(typed.size() > 1 && typed[1] == u'*')) {
    if (!allDigits || value <= 0) return Refuse(dialog, kTextRelayDestination, kTextRelayCaption, kDestination);
  } else if (group) {
    if (!allDigits || value < 1 || value > 9) return Refuse(dialog, kTextRelayGroup, kTextRelayCaption, kDestination);
  }
  // Pads on the left with zeros to 3 characters: "5" becomes "005", "42" becomes "042" and "**"
  // becomes "0**". For a group the middle character is then replaced, so 5 becomes "0#5".
  std::u16string id = std::u16string(3 - std::min<size_t>(3, typed.size()), u'0') + typed.substr(0, 3);
  if (group) id[1] = u'#';
  const int n = static_cast<int>(SendDlgItemMessageW(dialog, kDestinations, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char16_t text[8] = {};
    // The buffer holds 7 characters and the terminator; a longer item is passed over.
    if (SendDlgItemMessageW(dialog, kDestinations, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) > 7) continue;
    SendDlgItemMessageW(dialog, kDestinations, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    // A destination already listed is not added again, and the typed text stays in the field.
    if (std::u16string_view(text).starts_with(id)) return;
  }
  const LRESULT at = SendDlgItemMessageW(dialog, kDestinations, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(id.c_str()));
  // The entry is rebuilt from the list before EnableGroups runs, because that reads
  // destination_count to decide on the Add and Remove buttons.
  StoreDestinations(dialog, e);
  SendDlgItemMessageW(dialog, kDestinations, LB_SETSEL, TRUE, at);
  SetItem(dialog, kDestination, "");
  EnableGroups(dialog, e);
}

void RemoveDestinations(HWND dialog, FaxRecipientEntry& e) {
  const int n = static_cast<int>(SendDlgItemMessageW(dialog, kDestinations, LB_GETCOUNT, 0, 0));
  // Goes from the last item to the first, since deleting an item moves down the indexes of those
  // after it.
  for (int i = n - 1; i >= 0; --i)
    if (SendDlgItemMessageW(dialog, kDestinations, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0)
      SendDlgItemMessageW(dialog, kDestinations, LB_DELETESTRING, static_cast<WPARAM>(i), 0);
  StoreDestinations(dialog, e);
  EnableGroups(dialog, e);
  // EnableGroups may just have disabled the Remove button, and a disabled control should not be
  // left holding the keyboard focus.
  SetFocus(GetDlgItem(dialog, IDOK));
}

void SetGroupSend(HWND dialog, bool group) {
  ShowWindow(GetDlgItem(dialog, kLabel99), group ? SW_HIDE : SW_SHOW);
  ShowWindow(GetDlgItem(dialog, kLabel9), group ? SW_SHOW : SW_HIDE);
  // A group is a single digit from 1 to 9, any other destination has up to two characters.
  SendDlgItemMessageW(dialog, kDestination, EM_LIMITTEXT, group ? 1 : 2, 0);
}

// The OK checks; false when a field is refused.
bool Accept(HWND dialog, const FaxRecipientEntry& e) {
  // Only the fields of the chosen send kind are checked; what the entry holds for the other kinds
  // does not block OK.
  if (e.send_kind == '1') {
    const std::string_view station = EntryText(e.relay_station_id);
    // Covers an empty or non-digit station, which gives -1, as well as "0" and "00".
    if (DigitsValue(station) <= 0) {
      Refuse(dialog, kTextRelayStation, kTextRelayCaption, kStation);
      return false;
    }
    if (e.destination_count == 0) {
      Refuse(dialog, kTextRelayNoDestination, kTextRelayCaption, kDestination, false);
      return false;
    }
  }
  if (e.send_kind == '4') {
    const std::string_view mailbox = EntryText(e.mailbox_id);
    const int id = DigitsValue(mailbox);
    // "200" passes, while "000", "201" and an empty mailbox are refused.
    if (id < 1 || id > 200) {
      Refuse(dialog, kTextMailbox, kTextSecureCaption, kMailbox);
      return false;
    }
    const size_t passcode = EntryText(e.mailbox_passcode).size();
    // The passcode may be left empty, but once begun it needs at least 4 digits.
    if (passcode >= 1 && passcode <= 3) {
      Refuse(dialog, kTextSecurePasscode, kTextSecureCaption, kPasscode);
      return false;
    }
  }
  return true;
}

// OK and Cancel both leave the edit dialog this way. Changes are already in working_entry by then
// and are not undone here, so the result is what tells the two apart.
void End(HWND dialog, const FaxJobRecord& record, INT_PTR result) {
  if (record.help_path[0]) CloseFaxHelp(record);
  EndDialog(dialog, result);
}

// Only the send kind's radio button stays enabled; the texts can be read
// and selected, not changed.
void MakeReadOnly(HWND dialog, const FaxRecipientEntry& e) {
  // Any kind other than '4' and '1' counts as none, as it does in ShowEntry, so the button left
  // enabled is the checked one.
  const int kind = e.send_kind == '4' ? kSecure : e.send_kind == '1' ? kRelay : kNone;
  for (int id : {kNone, kSecure, kRelay}) EnableItem(dialog, id, id == kind);
  for (int id : {kMode, kPrintAtRelay, kGroupSend, kAddDestination, kRemoveDestination, kDestinations})
    EnableItem(dialog, id, false);
  for (int id : {kMailbox, kPasscode, kStation, kDestination, kFCode, kFPassword})
    SendDlgItemMessageW(dialog, id, EM_SETREADONLY, TRUE, 0);
}

BOOL OpenEdit(HWND dialog, FaxJobRecord* record) {
  SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(record));
  FaxRecipientEntry& e = record->working_entry;
  HWND parent = GetParent(dialog);
  // For an owned pop-up GetParent returns the owner. An owner with control 1008 counts as the
  // recipient dialog, and this decides the title, the mode list and whether the one-recipient
  // option applies.
  const bool fromRecipients = parent && GetDlgItem(parent, kRecipientList);
  const std::u16string title = fromRecipients ? Title(e) : FaxString(kTextCommDefaultTitle);
  SetWindowTextW(dialog, title.c_str());
  const int32_t(&modes)[4] = fromRecipients ? record->mode_list_1 : record->mode_list_2;
  FillModes(dialog, modes);
  if (fromRecipients && (record->job_options & kOptionOneRecipient)) {
    EnableItem(dialog, kRelay, false);
    // Changed before ShowEntry and EnableGroups run, so that the dialog opens with the none button
    // checked and the relay controls off.
    if (e.send_kind == '1') e.send_kind = '0';
  }
  // An index outside 0 to 3, or one at an unused slot of the list, falls back to the blank entry's
  // mode. The range is tested first because the index is then used on the array.
  if (e.mode_index < 0 || e.mode_index > 3 || modes[e.mode_index] < 0) e.mode_index = record->blank_entry.mode_index;
  SendDlgItemMessageW(dialog, kMode, CB_SETCURSEL, static_cast<WPARAM>(e.mode_index), 0);
  // EM_LIMITTEXT restricts typing only. Longer text set from the entry still appears, so Accept
  // has to check the values itself.
  SendDlgItemMessageW(dialog, kMailbox, EM_LIMITTEXT, 3, 0);
  SendDlgItemMessageW(dialog, kPasscode, EM_LIMITTEXT, 4, 0);
  SendDlgItemMessageW(dialog, kStation, EM_LIMITTEXT, 2, 0);
  SendDlgItemMessageW(dialog, kFCode, EM_LIMITTEXT, 20, 0);
  SendDlgItemMessageW(dialog, kFPassword, EM_LIMITTEXT, 20, 0);
  SetGroupSend(dialog, false);
  ShowEntry(dialog, e);
  EnableGroups(dialog, e);
  // Recipients taken from the address books only keep the books' settings.
  if (record->job_options & kOptionBookOnly) MakeReadOnly(dialog, e);
  ShowWindow(GetDlgItem(dialog, kClose), SW_HIDE);
  SetFocus(GetDlgItem(dialog, IDOK));
  // FALSE tells the dialog manager that the focus has been set here; TRUE would let it choose the
  // default control.
  return FALSE;
}

void EditCommand(HWND dialog, int id, int code) {
  FaxJobRecord* record = DialogRecord(dialog);
  if (!record) return;
  FaxRecipientEntry& e = record->working_entry;
  const auto fcodeChar = [](char16_t c) { return IsDigit(c) || c == u' ' || c == u'#' || c == u'*'; };
  // The edits are stored on each change. A change made by the dialog itself falls through and ends
  // at the BN_CLICKED test.
  if (code == EN_CHANGE && !Filtering()) {
    switch (id) {
      case kMailbox: StoreText(e.mailbox_id, Digits(dialog, id)); return;
      case kPasscode: StoreText(e.mailbox_passcode, Digits(dialog, id)); return;
      case kStation: StoreText(e.relay_station_id, Digits(dialog, id)); return;
      case kFCode: StoreText(e.f_code, Filtered(dialog, id, fcodeChar)); return;
      case kFPassword: StoreText(e.f_code_password, Filtered(dialog, id, fcodeChar)); return;
      // This text is only filtered, not stored; it reaches the entry through the Add button. Stars
      // are admitted only outside group mode.
      case kDestination: {
        const bool group = IsDlgButtonChecked(dialog, kGroupSend) == BST_CHECKED;
        Filtered(dialog, id, [group](char16_t c) { return IsDigit(c) || (!group && c == u'*'); });
        return;
      }
      default: return;
    }
  }
  if (id == kMode && code == CBN_SELCHANGE) {
    const LRESULT at = SendDlgItemMessageW(dialog, kMode, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives -1 when nothing is selected, and the previous mode is then kept.
    if (at >= 0) e.mode_index = static_cast<int32_t>(at);
    return;
  }
  // BN_CLICKED is 0, the code that also comes with the IDOK and IDCANCEL the dialog manager sends
  // for Enter and Esc.
  if (code != BN_CLICKED) return;
  switch (id) {
    case kNone:
    case kSecure:
    case kRelay:
      e.send_kind = id == kSecure ? '4' : id == kRelay ? '1' : '0';
      EnableGroups(dialog, e);
      return;
    case kPrintAtRelay:
      e.print_at_relay = IsDlgButtonChecked(dialog, kPrintAtRelay) == BST_CHECKED ? '1' : '0';
      return;
    case kGroupSend: SetGroupSend(dialog, IsDlgButtonChecked(dialog, kGroupSend) == BST_CHECKED); return;
    case kAddDestination: AddDestination(dialog, e); return;
    case kRemoveDestination: RemoveDestinations(dialog, e); return;
    case kHelp: ShowFaxHelp(dialog, *record, u"/html/id_help_commset.htm"); return;
    case IDOK:
      // A refused field leaves the dialog open, with the focus already moved to it.
      if (Accept(dialog, e)) End(dialog, *record, IDOK);
      return;
    case IDCANCEL: End(dialog, *record, IDCANCEL); return;
    default: return;
  }
}

BOOL OpenShow(HWND dialog, FaxJobRecord* record) {
  SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(record));
  const FaxRecipientEntry& e = record->working_entry;
  SetWindowTextW(dialog, Title(e).c_str());
  // An index outside 0 to 2, or one at an unused slot, shows the first mode instead. The entry
  // itself is not changed.
  const int index = e.mode_index >= 0 && e.mode_index < 3 && record->mode_list_2[e.mode_index] >= 0 ? e.mode_index : 0;
  const std::u16string mode = FaxString(static_cast<UINT>(record->mode_list_2[index])).substr(0, 64);
  // The list gets this one mode only, so selection 0 is right whatever the entry's index.
  SendDlgItemMessageW(dialog, kMode, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(mode.c_str()));
  SendDlgItemMessageW(dialog, kMode, CB_SETCURSEL, 0, 0);
  ShowEntry(dialog, e);
  MakeReadOnly(dialog, e);
  // The casts give the braced list a single element type, which the range-based for needs.
  for (int id : {int(IDOK), int(IDCANCEL), int(kHelp)}) ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
  ShowWindow(GetDlgItem(dialog, kClose), SW_SHOW);
  SetFocus(GetDlgItem(dialog, kClose));
  return FALSE;
}

}  // namespace fax::comm_dlg

INT_PTR CALLBACK CommDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  using namespace fax::comm_dlg;
  if (message == WM_INITDIALOG) return OpenEdit(dialog, reinterpret_cast<fax::FaxJobRecord*>(lparam));
  if (message == WM_COMMAND) {
    EditCommand(dialog, LOWORD(wparam), HIWORD(wparam));
    return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK ShowCommDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  using namespace fax::comm_dlg;
  if (message == WM_INITDIALOG) return OpenShow(dialog, reinterpret_cast<fax::FaxJobRecord*>(lparam));
  // The Cancel button is hidden here, but Esc and the title bar's close button still arrive as
  // IDCANCEL.
  if (message == WM_COMMAND && (LOWORD(wparam) == kClose || LOWORD(wparam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wparam));
    return TRUE;
  }
  // Other commands count as handled, and the remaining messages go to the default dialog
  // procedure.
  return message == WM_COMMAND;
}

INT_PTR CALLBACK ShowDBInfoDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lparam);
    SetWindowTextW(dialog, fax::FaxString(fax::kTextRecipientInfo).c_str());
    // The record carries no information block of its own: nothing in this
    // library fills one, so the six fields stay empty and read-only.
    for (int id : {301, 313, 303, 307, 309, 311}) {
      SetDlgItemTextW(dialog, id, u"");
      SendDlgItemMessageW(dialog, id, EM_SETREADONLY, TRUE, 0);
    }
    // Hiding OK and Cancel does not stop Enter and Esc from sending their ids, so the command
    // branch still accepts both beside 314.
    for (int id : {305, 1005, 312, IDOK, IDCANCEL}) ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
    return TRUE;
  }
  if (message == WM_COMMAND) {
    const int id = LOWORD(wparam);
    if (id == IDOK || id == IDCANCEL || id == 314) EndDialog(dialog, id);
    return TRUE;
  }
  return FALSE;
}
