// The job hand-over: the host's text in, the recipients asked for, the job
// text out in the same buffer.
#include "fax_hand_over.h"

#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "fax_exports.h"
#include "fax_state.h"
#include "fax_ui.h"
#include "recipient_dialog.h"
#include "velwin/commctrl.h"
#include "velwin/debug.h"
#include "velwin/last_error.h"
#include "velwin/msgbox.h"
#include "velwin/resource.h"
#include "velwin/winsta.h"
#include "velwin/utf.h"

namespace fax {
namespace {

constexpr size_t kHandOverChars = 272;
constexpr size_t kModelChars = 260;

// The text at the buffer's start, when it ends within `limit` units.
bool ReadWide(const void* buffer, size_t limit, std::u16string* text) {
  const auto* units = static_cast<const char16_t*>(buffer);
  for (size_t i = 0; i <= limit; ++i) {
    char16_t c;
    std::memcpy(&c, units + i, sizeof c);
    if (c == 0) return true;
    text->push_back(c);
  }
  return false;
}

template <size_t N>
void CopyWide(char16_t (&field)[N], std::u16string_view text) {
  const size_t n = text.size() < N ? text.size() : N - 1;
  std::memcpy(field, text.data(), n * sizeof(char16_t));
  field[n] = 0;
}

void Tell(const std::string& text) { OutputDebugStringW(velwin::ToUtf16("velfax: " + text + "\n").c_str()); }

}  // namespace

KeyAndModel SplitKeyAndModel(std::u16string_view text) {
  for (size_t i = text.size(); i-- > 1;)
    if (text[i] == u'\\') return {std::u16string(text.substr(0, i)), std::u16string(text.substr(i + 1))};
  return {std::u16string(text), std::u16string()};
}

int RunRecipientDialog(HWND parent, FaxJobRecord* record) {
  // Nobody sees the dialog where no one answers the process's boxes: the
  // job is not held waiting for a click that cannot come.
  USEROBJECTFLAGS flags{};
  if (!GetUserObjectInformationW(GetProcessWindowStation(), UOI_FLAGS, &flags, sizeof flags, nullptr) ||
      !(flags.dwFlags & WSF_VISIBLE)) {
    Tell("the fax recipients are asked in a dialog, and nobody is there to answer it: none were given");
    return IDCANCEL;
  }
  // The dialog's time field has an up-down control.
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&controls);
  const INT_PTR result = DialogBoxParamW(LibraryState().module, MAKEINTRESOURCEW(kFaxTemplateRecipients), parent,
                                         RecipientDlgProc, reinterpret_cast<LPARAM>(record));
  if (result == -1) Tell("the recipient dialog cannot be made (error " + std::to_string(GetLastError()) + ")");
  return result == 1 ? IDOK : IDCANCEL;
}

}  // namespace fax

BOOL StartDocFaxAio(void*, HWND parent, void* buffer) {
  if (!buffer) return FALSE;
  std::unique_ptr<fax::FaxJobRecord> record(new (std::nothrow) fax::FaxJobRecord{});
  if (!record) return FALSE;
  fax::InitFaxJobRecord(record.get());
  fax::FaxLibraryState& state = fax::LibraryState();
  if (!state.help_path.empty()) {
    fax::CopyWide(record->help_path, state.help_path);
    state.help_path.clear();
  }
  std::u16string text;
  if (!fax::ReadWide(buffer, fax::kHandOverChars, &text)) return FALSE;
  const fax::KeyAndModel parts = fax::SplitKeyAndModel(text);
  if (parts.model.size() >= fax::kModelChars) return FALSE;
  fax::CopyWide(record->registry_key, parts.key);
  fax::CopyWide(record->model_name, parts.model);
  record->hand_over_mark = 1;
  if (fax::RunRecipientDialog(parent, record.get()) != IDOK) return FALSE;
  // Built whole in a buffer of our own: a failure leaves the host's intact.
  std::vector<char> job(fax::kFaxHandOverBuffer);
  const int written = fax::WriteFaxJobAttributes(*record, job.data(), job.size(), std::time(nullptr));
  if (written < 0) {
    fax::Tell("the job text cannot be made: a fax number breaks its character rules or a password cannot be sealed");
    if (!record->key_material.valid)
      fax::Tell(std::string("passwords are sealed for the devices' public key, and none is set: set the machine "
                            "setting ") +
                fax::kFaxDeviceKeySetting + " (veladmin setting set " + fax::kFaxDeviceKeySetting + " HEX)");
    return FALSE;
  }
  std::memcpy(buffer, job.data(), static_cast<size_t>(written) + 1);
  return TRUE;
}
