// Callbacks for the job data that arrived by escape, and the render
// module's device context.
#include <cstring>

#include "common_exports.h"
#include "description/textcheck/check_string_code.h"
#include "export_support.h"
#include "velwin/export.h"

using namespace Qvpf;

namespace {

constexpr WORD kJobOwnerBlockId = 850;
constexpr size_t kJobOwnerTextSize = 65;
constexpr size_t kJobOwnerTexts[] = {2, 67, 132, 197, 262};
constexpr size_t kLoginNameOffset = 327;
constexpr size_t kLoginNameSize = 261;
constexpr size_t kJobOwnerLastText = 588;

DocumentInfoUni* DocumentOf(void* object) { return object ? ObjectOf(object)->GetDocumentInfo() : nullptr; }

const JobInfoAuxBuffer* NonEmpty(DocumentInfoUni* document, DocumentBlock which) {
  if (!document) return nullptr;
  const JobInfoAuxBuffer& block = document->Block(which);
  return block.length > 0 ? &block : nullptr;
}

// A text of the job-owner block, read only within its field.
std::string FieldText(const BYTE* block, size_t offset, size_t size) {
  const char* start = reinterpret_cast<const char*>(block + offset);
  const void* end = std::memchr(start, '\0', size);
  return std::string(start, end ? static_cast<const char*>(end) - start : size);
}

// The block holds a login name of up to 260 bytes, the job header one of
// 64: a longer name is not cut into someone else's, it goes out as the
// header's name for a refused user.
std::string LoginNameText(const BYTE* block) {
  std::string name = FieldText(block, kLoginNameOffset, kLoginNameSize);
  return name.size() < kJobOwnerTextSize ? name : std::string("UnknownUser");
}

}  // namespace

VEL_EXPORT_C PVOID Get_DEVDATA(DHPDEV device) {
  const COemPDEVUni* object = PdevOf(reinterpret_cast<const DEVOBJ*>(device));
  return object ? object->devData : nullptr;
}

// The block came from the application's escape: its own byte count is
// only handed on when the page data it announces lie within the block, as
// the render module reads that many bytes behind its 8-byte head.
VEL_EXPORT_C int CwrapperTransferSvFaxCoverSheet(void* object, BYTE** block) {
  const JobInfoAuxBuffer* cover = NonEmpty(DocumentOf(object), kFaxCoverBlock);
  if (cover == nullptr || block == nullptr || cover->length < 8 || cover->bytes.size() < cover->length) return 1;
  uint32_t count = 0;
  std::memcpy(&count, cover->bytes.data(), sizeof count);
  if (count <= cover->length - 8) *block = const_cast<BYTE*>(cover->bytes.data());
  return 1;
}

VEL_EXPORT_C int CwrapperGetTMBInfoSize(void* object, DWORD* firstSize, DWORD* secondSize) {
  DocumentInfoUni* document = DocumentOf(object);
  if (const JobInfoAuxBuffer* first = NonEmpty(document, kFirstTmbBlock); first && firstSize)
    *firstSize = first->length;
  if (const JobInfoAuxBuffer* second = NonEmpty(document, kSecondTmbBlock); second && secondSize)
    *secondSize = second->length;
  return 1;
}

VEL_EXPORT_C int CwrapperFillTMBInfo(void* object, TmbTransferRecord* record, int* values) {
  DocumentInfoUni* document = DocumentOf(object);
  if (!document || !record) return 1;
  if (const JobInfoAuxBuffer* first = NonEmpty(document, kFirstTmbBlock); first && record->firstBuffer) {
    std::memcpy(record->firstBuffer, first->bytes.data(), first->length);
    record->firstSize = first->length;
  }
  if (const JobInfoAuxBuffer* second = NonEmpty(document, kSecondTmbBlock); second && record->secondBuffer) {
    std::memcpy(record->secondBuffer, second->bytes.data(), second->length);
    record->secondSize = second->length;
  }
  if ((record->firstBuffer || record->secondBuffer) && values) {
    values[0] = document->jobValues[0];
    values[1] = document->jobValues[1];
  }
  return 1;
}

VEL_EXPORT_C int CwrapperGetJobTypeFromJobInfo(void* object, unsigned capacity, char* buffer) {
  DocumentInfoUni* document = DocumentOf(object);
  if (!document) return 0;
  CopyTextOut(document->record.GetStringA(kJobType), capacity, buffer);
  return 1;
}

VEL_EXPORT_C int CwrapperMakeCSDX(void* object, WCHAR* buffer) {
  DocumentInfoUni* document = DocumentOf(object);
  if (!document || !buffer) return 0;
  struct Slot {
    size_t start;
    size_t characters;
    DWORD item;
  };
  static constexpr Slot kSlots[] = {{0, 261, kHostName}, {522, 16, kClientAddress}, {261, 261, kDocumentName},
                                    {538, 257, kUserName}, {795, 261, kPrinterName}};
  for (const Slot& slot : kSlots)
    document->record.GetStringW(slot.item, buffer + slot.start, static_cast<DWORD>(slot.characters * sizeof(WCHAR)));
  return 1;
}

VEL_EXPORT_C int CwrapperSetValueToJobInfo(void* object, WORD id, const BYTE* block) {
  DocumentInfoUni* document = DocumentOf(object);
  if (id != kJobOwnerBlockId || !block || !document) return 0;
  JobInfoRecord& record = document->record;
  record.SetModel(ModelOf(object));
  record.SetUtf8(IsPjlUtf8Supported(ModelOf(object)));
  if (record.GetFieldType(kPasswordFlags) == kJobInfoWord) record.SetBytes(kPasswordFlags, block, sizeof(WORD));
  DWORD field = kAttrJOAU;
  for (size_t offset : kJobOwnerTexts) record.SetStringA(field++, FieldText(block, offset, kJobOwnerTextSize));
  record.SetStringA(kAttrLUNA, LoginNameText(block));
  // The last text runs to the end of the 850-byte block.
  record.SetStringA(kAttrACNA, FieldText(block, kJobOwnerLastText, kJobOwnerBlockId - kJobOwnerLastText));
  return 1;
}
