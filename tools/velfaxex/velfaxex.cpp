// A fax library with the classic and the cover-sheet entry points. Each
// call appends a line to the file VEL_FAXEX_RECORD names: the entry point,
// the option flags and the input text. With VEL_FAXEX_CANCEL set the user
// cancels every prompt.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "velwin/export.h"

namespace {

struct CoverRecord {
  uint32_t wanted;
  uint8_t paper, recipientForm, sender, reserved;
  const char16_t* slots[8];
};
static_assert(sizeof(CoverRecord) == 72);

constexpr char kAnswer[] = "Ann\n555\n@PJL SET JOBATTR=\"@FANU=555{20}{30}\"\n";

void Record(const char* call, unsigned flags, const void* buffer) {
  const char* file = std::getenv("VEL_FAXEX_RECORD");
  if (!file) return;
  std::string input;
  for (const auto* c = static_cast<const char16_t*>(buffer); c && *c; ++c)
    input += *c < 0x80 ? static_cast<char>(*c) : '?';
  if (FILE* out = std::fopen(file, "a")) {
    std::fprintf(out, "%s flags=0x%x input=%s\n", call, flags, input.c_str());
    std::fclose(out);
  }
}

bool Cancelled() { return std::getenv("VEL_FAXEX_CANCEL") != nullptr; }

int Answer(void* buffer) {
  if (Cancelled()) return 0;
  std::memcpy(buffer, kAnswer, sizeof kAnswer);
  return 1;
}

}  // namespace

VEL_EXPORT_C int SetHelpFax(const char16_t* name) { return name != nullptr; }

VEL_EXPORT_C int StartDocFax(void*, void*, void* buffer, uint32_t flags) {
  Record("StartDocFax", flags, buffer);
  return Answer(buffer);
}

VEL_EXPORT_C int StartDocFaxEx(void*, void*, void* buffer, uint32_t flags, void*, CoverRecord* record) {
  Record("StartDocFaxEx", flags, buffer);
  if (Cancelled()) return 0;
  static const char16_t kList[] = u"Ann\0Bob\0";  // the array's own NUL closes the list
  static const char16_t kComment[] = u"Two pages follow";
  static const char16_t kSender[] = u"Vel Office";
  static const char16_t kNumber[] = u"555-0100";
  std::memset(record, 0, sizeof *record);
  record->wanted = 1;
  record->paper = 1;
  record->recipientForm = 1;
  record->sender = 1;
  record->slots[0] = kList;
  record->slots[2] = kComment;
  record->slots[3] = kSender;
  record->slots[5] = kNumber;
  return Answer(buffer);
}

VEL_EXPORT_C int FreeAllocatedMemory_Fax(void* pointer) {
  Record("FreeAllocatedMemory_Fax", 0, nullptr);
  return pointer != nullptr;
}
