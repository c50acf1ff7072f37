#pragma once
// The job information record: a fixed table of 33 typed fields that carries
// a print job's user, host, document, account and secure-print data from the
// user-interface plug-in to the rendering side and into the job header.
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "velwin/win_types.h"

namespace Qvpf {

class IDeviceModelMgr;

enum JobInfoFieldType : DWORD {
  kJobInfoWord = 1,     // 16-bit value, little-endian
  kJobInfoDword = 2,    // 32-bit value, little-endian
  kJobInfoAccount = 3,  // the 1,160-byte account block
  kJobInfoString = 4,   // NUL-terminated 8-bit text
};

enum JobInfoField : DWORD {
  kJobId = 1,
  kDocumentName = 2,
  kUserName = 3,
  kPrinterName = 4,
  kHostName = 5,
  kClientAddress = 6,
  kPortName = 7,
  kNupCount = 8,
  kReserved9 = 9,
  kJobClientId = 10,
  kOutputMethodText = 11,
  kJobOwnerName = 12,
  kJobOwnerPassword = 13,
  kJobOwnerCode = 14,
  kHostAddressCode = 15,
  kAccountBlock = 16,
  kJobType = 17,
  kSecurePrintUserId = 18,
  kSecurePrintPasscode = 19,
  kReserved20 = 20,
  kEMailAddress = 21,
  kFaxJobText = 22,
  kFaxRecipientText = 23,
  kFaxNumberText = 24,
  kReserved25 = 25,
  kPasswordFlags = 26,
  kAttrJOAU = 27,
  kAttrJOEP = 28,
  kAttrACID = 29,
  kAttrACEP = 30,
  kAttrDAID = 31,
  kAttrLUNA = 32,
  kAttrACNA = 33,
};

inline constexpr DWORD kJobInfoFieldCount = 33;
inline constexpr DWORD kAccountBlockSize = 1160;
inline constexpr DWORD kJobInfoStreamMagic = 0x51764A49;  // "IJvQ" in memory order
inline constexpr DWORD kJobInfoStreamVersion = 2;
inline constexpr size_t kJobInfoStreamHeaderSize = 16;

// One row of the constant field table.
struct JobInfoFieldRow {
  DWORD number;
  DWORD type;
  DWORD capacity;
};
// Rows for fields 1 to 33, in field order.
std::span<const JobInfoFieldRow> JobInfoFieldTable();
// Sum of all capacities.
DWORD JobInfoDataSize();

// Account block (field 16): offsets of its parts, sizes in UTF-16 units.
struct AccountBlockPart {
  DWORD offset;
  DWORD units;
};
inline constexpr DWORD kAccountFlagsOffset = 0;
inline constexpr AccountBlockPart kAccountJobOwnerName{4, 33};
inline constexpr AccountBlockPart kAccountAccountId{70, 33};
inline constexpr AccountBlockPart kAccountJobOwnerPassword{136, 173};
inline constexpr AccountBlockPart kAccountBillingId{482, 33};
inline constexpr AccountBlockPart kAccountBillingPassword{548, 17};
inline constexpr AccountBlockPart kAccountPromptJobOwnerName{582, 33};
inline constexpr AccountBlockPart kAccountPromptAccountId{648, 33};
inline constexpr AccountBlockPart kAccountPromptJobOwnerPassword{714, 173};
inline constexpr AccountBlockPart kAccountPromptBillingId{1060, 33};
inline constexpr AccountBlockPart kAccountPromptBillingPassword{1126, 17};
inline constexpr LONG kAccountFlagEnterName = 0x1;
inline constexpr LONG kAccountFlagPopup = 0x2;
inline constexpr DWORD kAccountFlagFromTool = 0x80000000u;

// An owned blob the render side keeps beside the record.
struct JobInfoAuxBuffer {
  DWORD length = 0;
  std::vector<BYTE> bytes;
};

class JobInfoRecord {
 public:
  JobInfoRecord();
  ~JobInfoRecord();
  JobInfoRecord(const JobInfoRecord&) = delete;
  JobInfoRecord& operator=(const JobInfoRecord&) = delete;

  // Zeroes every field, stores a zero account block, then the user and
  // computer names ("UnknownUser" / "UnknownHost" when the system gives
  // none).
  void Init();

  void SetModel(IDeviceModelMgr* model) { model_ = model; }
  IDeviceModelMgr* GetModel() const { return model_; }
  void SetUtf8(bool utf8) { utf8_ = utf8; }
  bool IsUtf8() const { return utf8_; }
  DWORD GetTotalSize() const { return totalSize_; }

  // 0 for an unset field or a number outside 1..33; the capacity for types
  // 1-3; the text length plus one for a text.
  DWORD GetFieldSize(DWORD field) const;
  DWORD GetFieldType(DWORD field) const;
  bool IsFieldSet(DWORD field) const;

  bool SetBytes(DWORD field, const void* data, DWORD size);
  // Texts are stored in the record's code page (UTF-8 or ANSI); a text
  // that does not convert exactly (a character the page lacks, bytes not
  // valid in their page) is refused, never stored with replacements.
  bool SetStringW(DWORD field, std::u16string_view text);
  // ANSI text, converted to UTF-8 for a UTF-8 record.
  bool SetStringA(DWORD field, std::string_view text);
  // The slot of a set text field, else "". Owned by the record.
  const char* GetStringA(DWORD field) const;
  // False also when the stored bytes are not valid in the record's page.
  bool GetStringW(DWORD field, WCHAR* buffer, DWORD bufferBytes) const;
  // The value of a 16-bit field; 0 when it is unset or of another type.
  WORD GetWord(DWORD field) const;
  bool GetAccountBlock(BYTE* out) const;
  // Field 26's gate for fields 27-33; see the .cpp.
  bool GetPasswordField(DWORD field, WCHAR* buffer, DWORD bufferBytes) const;
  // The named part of the key material ("SECRET", "SALT", "IV", "HASHKEY",
  // "RSAENCRYPTEDKEY", exact case); empty for any other name.
  std::span<BYTE> GetEncryptionBlockField(std::string_view name);
  std::span<const BYTE> GetEncryptionBlockField(std::string_view name) const;

  // Exact size of the job information stream of the set fields.
  DWORD GetSerializedSize() const;
  // Bytes written, or 0 (nothing written) when the buffer is too small.
  DWORD Serialize(BYTE* buffer, DWORD size) const;

  std::array<JobInfoAuxBuffer, 4>& AuxBuffers() { return aux_; }

  // The fills of a print job (through the model set before): the spooler's
  // job, the account block of a key set ("User" or "Admin"), the job's own
  // settings, then all of them with the printer's names and the owner and
  // host strings of the job-owner library in pluginModule's folder. Always
  // true but for FillFromJob without the job.
  bool FillFromJob(HANDLE printer, DWORD jobId);
  void FillAccount(const std::string& keySet);
  void FillJobFields();
  bool Fill(HANDLE printer, HMODULE pluginModule);

 private:
  struct Descriptor {
    DWORD number = 0;
    DWORD type = 0;
    DWORD capacity = 0;
    DWORD offset = 0;
    BYTE set = 0;
  };
  struct EncryptionBlock {
    std::array<BYTE, 32> secret{};
    std::array<BYTE, 32> salt{};
    std::array<BYTE, 12> iv{};
    std::array<BYTE, 32> hashKey{};
    std::array<BYTE, 256> rsaEncryptedKey{};
  };

  const Descriptor* Find(DWORD field) const;
  BYTE* Slot(const Descriptor& d) { return data_.data() + d.offset; }
  const BYTE* Slot(const Descriptor& d) const { return data_.data() + d.offset; }

  IDeviceModelMgr* model_ = nullptr;
  DWORD totalSize_ = 0;
  std::array<Descriptor, kJobInfoFieldCount + 1> descriptors_{};
  // Allocated once; a slot per field of exactly its capacity.
  std::vector<BYTE> data_;
  std::array<JobInfoAuxBuffer, 4> aux_;
  bool utf8_ = false;
  EncryptionBlock encryption_{};
};

// Rebuilds fields from a job information stream: false when the magic or
// the version differs or the stream is cut short; an entry too large for its
// field is skipped.
bool ReadJobInfoBlob(JobInfoRecord& record, std::span<const BYTE> blob);

}  // namespace Qvpf
