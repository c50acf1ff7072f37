#pragma once
// One fax job as the dialogs fill it, and the job text handed to the host:
// two summary lines and the PJL job-attribute lines.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

#include "fax_crypto.h"
#include "velwin/win_types.h"

namespace fax {

struct FaxRecipientEntry {
  char name[65];
  char number[51];
  int32_t mode_index;  // 0 G3 - Auto, 1 Overseas, 2 G4 - Auto
  char send_kind;      // '0' none, '4' secure send, '1' relay send
  char mailbox_id[4];
  char mailbox_passcode[7];
  char relay_station_id[3];
  char print_at_relay;  // '1' yes, '0' no
  int32_t destination_count;
  char destinations[100];  // 3 characters each, no terminators
  int32_t speed_dial;
  char f_code[21];
  char f_code_password[21];
  HGLOBAL group_data;
};

// Natural alignment, as the Windows x64 compiler lays it out.
static_assert(offsetof(FaxRecipientEntry, mode_index) == 116);
static_assert(offsetof(FaxRecipientEntry, destination_count) == 136);
static_assert(offsetof(FaxRecipientEntry, group_data) == 288);
static_assert(sizeof(FaxRecipientEntry) == 296);

inline constexpr int kFaxMaxRecipients = 200;
inline constexpr size_t kFaxHandOverBuffer = 25712;

struct FaxJobRecord {
  HMODULE module;
  char16_t help_path[261];
  char16_t address_book_file[261];
  char16_t registry_key[273];
  uint32_t device_options;  // bit 0: G4 available; bit 1: extended speed-dial range
  uint32_t capabilities;
  int32_t search_disabled;
  int32_t speed_dial_maximum;
  int32_t speed_dial_entry;
  int32_t recipient_limit;
  int32_t station_limit;
  int32_t station_count;
  int32_t mode_list_1[4];
  int32_t mode_list_2[4];
  int32_t recipient_count;
  FaxRecipientEntry recipients[kFaxMaxRecipients];
  int32_t delayed_send;
  int32_t delay_hour;
  int32_t delay_minute;
  FaxRecipientEntry working_entry;
  FaxRecipientEntry blank_entry;
  int32_t page_recipient_count;
  FaxRecipientEntry page_recipients[kFaxMaxRecipients];
  int32_t hand_over_mark;
  uint32_t job_options;
  HGLOBAL phone_book_data;
  HGLOBAL device_book_data;
  char16_t name_text[65];
  char16_t number_text[51];
  char16_t auth_password[5];
  char16_t model_name[260];
  FaxJobKeyMaterial key_material;
};

inline constexpr uint32_t kFaxJobOptionDateTime = 0x20;

// Starting values of a new job: capabilities, mode lists, the blank entry
// and fresh key material (the help path is the caller's).
void InitFaxJobRecord(FaxJobRecord* record);

// Writes the job text (ending in a zero byte) into the buffer of the given
// capacity: the number of bytes before the zero byte, or -1 when a field
// breaks its character rules, a value cannot be protected, or the text does
// not fit. The buffer is not touched on failure. now: the time of sending.
int WriteFaxJobAttributes(const FaxJobRecord& record, char* buffer, size_t capacity, std::time_t now);

// The telephone-keypad digit of each upper-case letter; other bytes kept.
std::string MapFaxNumber(std::string_view number);

}  // namespace fax
