#pragma once
// What every dialog of the fax library shares: its texts from the string
// table, its message boxes, its help file and the record a dialog works on.
#include <string>
#include <string_view>

#include "fax_job.h"
#include "velwin/dialog.h"
#include "velwin/win_types.h"

namespace fax {

// String ids of the library's own texts.
enum FaxText : UINT {
  kTextWarning = 5000,
  kTextAddCaption = 5001,
  kTextInvalidChars = 5002,
  kTextInvalidNumber = 5003,
  kTextBadPassword = 5004,
  kTextEnterNumber = 5005,
  kTextListFull = 5006,
  kTextDuplicate = 5007,
  kTextAutoAdd = 5008,
  kTextAutoDuplicate = 5009,
  kTextAutoFull = 5010,
  kTextNoRecipient = 5011,
  kTextSettingsLead = 5012,
  kTextSettingsLine = 5013,
  kTextSecureSend = 5014,
  kTextFCode = 5015,
  kTextPassword = 5016,
  kTextSettingsDisabled = 5017,
  kTextSettingsAsk = 5018,
  kTextOneRecipient = 5019,
  kTextNotConfirmed = 5020,
  kTextSpeedDialNotConfirmed = 5021,
  kTextOpen = 5022,
  kTextCommTitle = 5030,
  kTextCommDefaultTitle = 5031,
  kTextRelayCaption = 5032,
  kTextRelayStar = 5033,
  kTextRelayDestination = 5034,
  kTextRelayGroup = 5035,
  kTextRelayStation = 5036,
  kTextRelayNoDestination = 5037,
  kTextMailbox = 5038,
  kTextSecureCaption = 5039,
  kTextSecurePasscode = 5040,
  kTextRecipientInfo = 5041,
  kTextTotals = 5042,
  kTextNoBookFile = 5060,
  kTextBookNotFound = 5061,
  kTextBookDamaged = 5062,
  kTextDeviceBookFailed = 5063,
  kTextEnterSpeedDial = 5070,
  kTextSpeedDialFormat = 5071,
  kTextSpeedDialFormatStations = 5072,
  kTextSpeedDialRange = 5073,
  kTextStationsFull = 5074,
  kTextWildcardStations = 5075,
  kTextToolMissing = 5050,
  kTextImportCaption = 5051,
  kTextNoValidData = 5052,
  kTextAddBookCaption = 5053,
  kTextNoName = 5054,
  kTextNumberTooLong = 5055,
  kTextNotWritten = 5056,
  kTextAdded = 5057,
  kTextCannotAdd = 5058,
  kTextAlreadyRegistered = 5059,
};

inline constexpr UINT kFaxTemplateRecipients = 101;
inline constexpr UINT kFaxTemplateComm = 104;
inline constexpr UINT kFaxTemplateReEntry = 2000;

std::u16string FaxString(UINT id);
// The text with each "%s" replaced in turn by the values (at most as many
// as given; other "%" characters kept).
std::u16string FaxFormat(std::u16string_view format, std::initializer_list<std::u16string_view> values);

// A warning (exclamation icon, OK); caption "警告" unless given.
void FaxWarn(HWND owner, std::u16string_view text, UINT caption = kTextWarning);
// An error box (error icon, OK).
void FaxError(HWND owner, std::u16string_view text, UINT caption);
// A question with OK and Cancel (information icon): true for OK.
bool FaxAskOk(HWND owner, std::u16string_view text, UINT caption = kTextWarning);

// The record's help file, or the default beside the library when it has
// none; the topic shown as "file::topic", the file alone when that fails.
std::u16string FaxHelpFile(const FaxJobRecord& record);
void ShowFaxHelp(HWND owner, const FaxJobRecord& record, std::u16string_view topic);
// Tells the help viewer to close the record's help file.
void CloseFaxHelp(const FaxJobRecord& record);

// The record a dialog was opened with (its user data).
FaxJobRecord* DialogRecord(HWND dialog);

// An edit control's text; a dialog item's text at most `limit` characters.
std::u16string ItemText(HWND dialog, int id);

// Fixed fields of the record.
template <size_t N>
void CopyToField(char16_t (&field)[N], std::u16string_view text) {
  const size_t n = text.size() < N ? text.size() : N - 1;
  for (size_t i = 0; i < n; ++i) field[i] = text[i];
  field[n] = 0;
}
template <size_t N>
std::u16string_view FieldText(const char16_t (&field)[N]) {
  size_t n = 0;
  while (n < N && field[n]) ++n;
  return std::u16string_view(field, n);
}
// The text in the ANSI code page, cut to at most `bytes` bytes without
// splitting a double-byte character, into an 8-bit field with its zero.
void CopyAnsi(char* field, size_t bytes, std::u16string_view text);
// An 8-bit field in the ANSI code page as UTF-16.
std::u16string FromAnsi(std::string_view text);

}  // namespace fax
