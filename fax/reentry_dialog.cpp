// The number typed a second time before it joins the recipient list.
#include "fax_ui.h"
#include "recipient_dialog.h"
#include "recipient_fields.h"
#include "velwin/controls.h"
#include "velwin/focus.h"
#include "velwin/msgbox.h"
#include "velwin/utf.h"
#include "velwin/window.h"

namespace fax::reentry_dlg {

// Control ids: kShown displays the number as first entered, and kAgain is the edit field for the
// second entry.
constexpr int kShown = 2001;
constexpr int kAgain = 2002;

// Typing keeps what the number field keeps (digits and "*" for a
// speed-dial number).
void FilterAgain(HWND dialog, bool speedDial) {
  const std::u16string text = ItemText(dialog, kAgain);
  bool removed = false;
  std::u16string kept = FilterNumberTyping(text, &removed);
  if (speedDial) {
    std::u16string digits;
    for (char16_t c : kept)
      if ((c >= u'0' && c <= u'9') || c == u'*') digits.push_back(c);
      else removed = true;
    kept = digits;
  }
  // Compares the texts instead of testing removed, because upper-casing changes the text without
  // removing anything. Unchanged text is not written back, which leaves the caret where the user
  // put it.
  if (kept != text) {
    SetDlgItemTextW(dialog, kAgain, kept.c_str());
    // Replacing the text moves the caret to the start, so it is put back at the end for typing to
    // go on.
    SendDlgItemMessageW(dialog, kAgain, EM_SETSEL, kept.size(), static_cast<LPARAM>(kept.size()));
  }
  if (removed) MessageBeep(0xFFFFFFFF);
}

}  // namespace fax::reentry_dlg

INT_PTR CALLBACK FaxReEntryDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  using namespace fax::reentry_dlg;
  switch (message) {
    case WM_INITDIALOG: {
      auto* record = reinterpret_cast<fax::FaxJobRecord*>(lparam);
      // Keeps the pointer, not a copy, so the record must outlive the dialog.
      SetWindowLongPtrW(dialog, DWLP_USER, lparam);
      SetDlgItemTextW(dialog, kShown, record->number_text);
      // A speed-dial entry takes 3 characters, or 4 with the option bit set, the same two widths
      // CheckSpeedDial pads to.
      const int limit = record->speed_dial_entry ? (record->job_options & fax::kFaxJobOptionDateTime ? 4 : 3) : 50;
      SendDlgItemMessageW(dialog, kAgain, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
      SetFocus(GetDlgItem(dialog, kAgain));
      // FALSE tells the dialog manager to keep the focus just set.
      return FALSE;
    }
    case WM_COMMAND: {
      fax::FaxJobRecord* record = fax::DialogRecord(dialog);
      if (!record) return FALSE;
      const int id = LOWORD(wparam);
      if (id == kAgain && HIWORD(wparam) == EN_CHANGE) {
        // FilterAgain's SetDlgItemTextW sends EN_CHANGE back here before it returns; the flag
        // stops that nested call from filtering again.
        static bool filtering = false;
        if (!filtering) {
          filtering = true;
          FilterAgain(dialog, record->speed_dial_entry != 0);
          filtering = false;
        }
        return TRUE;
      }
      if (id == IDOK) {
        // Case is ignored because the second entry has been upper-cased by the filter, while the
        // shown number may not be.
        if (velwin::EqualNoCase(fax::ItemText(dialog, kAgain), fax::FieldText(record->number_text))) {
          EndDialog(dialog, 1);
          return TRUE;
        }
        fax::FaxWarn(dialog,
                     fax::FaxString(record->speed_dial_entry ? fax::kTextSpeedDialNotConfirmed : fax::kTextNotConfirmed),
                     fax::kTextAddCaption);
        SetDlgItemTextW(dialog, kAgain, u"");
        SetFocus(GetDlgItem(dialog, kAgain));
        return TRUE;
      }
      if (id == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}
