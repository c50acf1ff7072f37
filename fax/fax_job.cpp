#include "fax_job.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>

#include "velwin/text.h"

namespace fax {

namespace {

// The fixed summary texts, stored in code page 936 and written as stored.
constexpr char kFirstNameUnknown[] = "\xB5\xDA\xD2\xBB\xB8\xF6\xC3\xFB\xB3\xC6\xCE\xB4\xD6\xAA";
constexpr char kUnknownName[] = "\xCE\xB4\xD6\xAA\xC3\xFB\xB3\xC6";
constexpr char kOthersFormat[] = "\x20\xBC\xB0%d\xB8\xF6\xC6\xE4\xCB\xFB";

// A text field up to its terminator; nothing when the field has none.
template <size_t N>
std::optional<std::string_view> Field(const char (&field)[N]) {
  const size_t length = strnlen(field, N);
  if (length == N) return std::nullopt;
  return std::string_view(field, length);
}

bool Digits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// What the number field accepts (and the upper-case letters the address
// books carry, which the keypad mapping turns into digits).
bool NumberChars(std::string_view s) {
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == ':' || c == '=' || c == '-' || c == '#' || c == '*' ||
          (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
      return false;
  return true;
}

bool DialChars(std::string_view s) {
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '#' || c == '*')) return false;
  return true;
}

bool NoControl(std::string_view s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

std::string Padded(std::string_view digits) {
  return std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + std::string(digits);
}

bool Protect(std::string_view value, const FaxJobKeyMaterial& material, std::string* out) {
  return ProtectFaxValue({reinterpret_cast<const uint8_t*>(value.data()), value.size()}, material, out) == 0;
}

std::string NameSummary(const FaxJobRecord& record, std::string_view first) {
  const int n = record.recipient_count;
  std::string name(first.empty() ? (n > 1 ? kFirstNameUnknown : kUnknownName) : first);
  name = name.substr(0, 31);
  if (n <= 1) return name;
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, kOthersFormat, n - 1);
  const size_t s = std::strlen(suffix);
  if (name.size() > 31 - s) return name.substr(0, 28 - s) + "..." + suffix;
  return name + suffix;
}

std::string NumberSummary(const FaxJobRecord& record, std::string_view number) {
  const FaxRecipientEntry& first = record.recipients[0];
  std::string text = MapFaxNumber(number).substr(0, 31);
  if (first.speed_dial == 1) text = "Speed Dial #" + text;
  if (record.recipient_count > 1) {
    const size_t length = text.size();
    if (length == 28)
      text = text.substr(0, 27) + "...";
    else if (length > 28)
      text = text.substr(0, 28) + "...";
    else
      text += ",...";
  }
  return text;
}

// The recipient's value of its FANU line; nothing when a field breaks its
// rules or a secret cannot be protected.
std::optional<std::string> RecipientValue(const FaxJobRecord& record, const FaxRecipientEntry& e) {
  const auto number = Field(e.number);
  const auto mailbox = Field(e.mailbox_id);
  const auto passcode = Field(e.mailbox_passcode);
  const auto relay = Field(e.relay_station_id);
  const auto f_code = Field(e.f_code);
  const auto f_password = Field(e.f_code_password);
  if (!number || !mailbox || !passcode || !relay || !f_code || !f_password) return std::nullopt;
  if (!NumberChars(*number) || !Digits(*mailbox) || !Digits(*passcode) || !Digits(*relay) || !DialChars(*f_code) ||
      !NoControl(*f_password))
    return std::nullopt;
  const std::string mapped = MapFaxNumber(*number).substr(0, 50);
  if (e.speed_dial == 1) return "'" + mapped + "'";
  if (e.mode_index < 0 || e.mode_index > 2) return std::nullopt;

  std::string value = mapped;
  if (e.send_kind == '1') {
    if (e.destination_count < 0 || e.destination_count > 20 || (e.print_at_relay != '0' && e.print_at_relay != '1'))
      return std::nullopt;
    value += "{1" + Padded(*relay) + e.print_at_relay;
    for (int i = 0; i < e.destination_count; ++i) {
      const std::string_view id(e.destinations + 3 * i, 3);
      if (!DialChars(id)) return std::nullopt;
      value += "0" + std::string(id);
    }
    value += "}";
  }
  value += "{20}";
  const int mode = e.mode_index == 2 && !(record.device_options & 1) ? 0 : e.mode_index;
  value += "{3" + std::to_string(2 * mode) + "}";
  if (e.send_kind == '4' && !mailbox->empty()) {
    value += "{4" + Padded(*mailbox);
    if (!passcode->empty()) {
      std::string sealed;
      if (!Protect(*passcode, record.key_material, &sealed)) return std::nullopt;
      value += sealed;
    }
    value += "}";
  }
  if (!f_code->empty()) value += "{5" + std::string(*f_code) + "}";
  if (!f_password->empty()) {
    std::string sealed;
    if (!Protect(*f_password, record.key_material, &sealed)) return std::nullopt;
    value += "{6" + sealed + "}";
  }
  return value;
}

std::string TwoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

}  // namespace

std::string MapFaxNumber(std::string_view number) {
  static constexpr char kKeypad[] = "22233344455566677778889999";
  std::string out(number);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = kKeypad[c - 'A'];
  return out;
}

void InitFaxJobRecord(FaxJobRecord* record) {
  std::memset(record, 0, sizeof *record);
  record->capabilities = 3;
  const int32_t list1[] = {1050, 1051, 1052, -1};
  const int32_t list2[] = {1050, 1053, 1052, -1};
  std::memcpy(record->mode_list_1, list1, sizeof list1);
  std::memcpy(record->mode_list_2, list2, sizeof list2);
  record->blank_entry.send_kind = '0';
  record->blank_entry.print_at_relay = '0';
  FaxCryptoInit(&record->key_material);
}

int WriteFaxJobAttributes(const FaxJobRecord& record, char* buffer, size_t capacity, std::time_t now) {
  if (!buffer || record.recipient_count < 1 || record.recipient_count > kFaxMaxRecipients) return -1;
  const auto first_name = Field(record.recipients[0].name);
  const auto first_number = Field(record.recipients[0].number);
  // The summary lines are lines of their own at the host.
  if (!first_name || !first_number || !NoControl(*first_name)) return -1;

  std::string text = NameSummary(record, *first_name) + "\n" + NumberSummary(record, *first_number) + "\n";
  for (int i = 0; i < record.recipient_count; ++i) {
    const auto value = RecipientValue(record, record.recipients[i]);
    if (!value) return -1;
    text += "@PJL SET JOBATTR=\"@FANU=" + *value + "\"\n";
  }
  if (record.delayed_send) {
    if (record.delay_hour < 0 || record.delay_hour > 23 || record.delay_minute < 0 || record.delay_minute > 59)
      return -1;
    const std::string time = TwoDigits(record.delay_hour) + ":" + TwoDigits(record.delay_minute);
    text += "@PJL SET JOBATTR=\"@DESE=" + time + "\"\n";
    if (record.job_options & kFaxJobOptionDateTime) {
      std::tm local{};
      localtime_r(&now, &local);
      if (record.delay_hour * 60 + record.delay_minute < local.tm_hour * 60 + local.tm_min) {
        std::time_t tomorrow = now + 24 * 60 * 60;
        localtime_r(&tomorrow, &local);
      }
      char date[32];
      std::strftime(date, sizeof date, "%Y:%m:%d:", &local);
      text += "@PJL SET JOBATTR=\"@FATM=" + std::string(date) + time + "\"\n";
    }
  }
  const std::u16string_view field(record.auth_password, std::size(record.auth_password));
  const size_t password_length = field.find(u'\0');
  if (password_length == std::u16string_view::npos) return -1;
  if (password_length > 0) {
    std::string password;
    for (size_t i = 0; i < password_length; ++i) {
      const char16_t c = record.auth_password[i];
      if (c < u'0' || c > u'9') return -1;
      password += static_cast<char>(c);
    }
    std::string sealed;
    if (!Protect(password, record.key_material, &sealed)) return -1;
    text += "@PJL SET JOBATTR=\"@FAEP=" + sealed + "\"\n";
  }
  if (text.size() + 1 > capacity) return -1;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<int>(text.size());
}

}  // namespace fax
