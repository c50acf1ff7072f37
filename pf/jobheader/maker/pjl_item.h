#pragma once
// The base of every job-header item: the settings and the job information it
// reads, the style and line end it writes with, and the writers, which put
// every line through the validating line sink.
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jobheader/jobinfo/job_info_record.h"
#include "jobheader/sink/pjl_line_sink.h"
#include "jobheader/sink/pjl_style.h"
#include "jobheader/maker/text_rules.h"
#include "velwin/win_types.h"

namespace Qvpf {

class CDeviceModelMgr;

// The caller's extra data of a header request (render side only).
struct PjlExtraData {
  LONG bookletPages = 0;
  DWORD side2Start = 0;
};

// Job types of field 17.
enum PjlJobType : int {
  kJobNormal = 0,
  kJobSecure = 1,
  kJobSample = 2,
  kJobDelayed = 3,
  kJobFax = 4,
  kJobSaveToMailBox = 5,
  kJobForm = 6,
  kJobPrivateMailBox = 7,
  kJobPublicMailBox = 8,
};

class CPjlItem {
 public:
  // A number setting with the text it was read as.
  struct NumberText {
    int32_t value;
    std::string text;
  };

  CPjlItem(CDeviceModelMgr* manager, JobInfoRecord* job);
  virtual ~CPjlItem();
  CPjlItem(const CPjlItem&) = delete;
  CPjlItem& operator=(const CPjlItem&) = delete;

  // Appends the item's lines.
  virtual void Make(std::string& out) = 0;

  // Stores the style and the PDL kind (line end "\r\n" for PostScript, "\n"
  // otherwise) and the extra data when given, and returns what Make wrote.
  std::string Run(PjlStyle style, LONG pdl, const PjlExtraData* extra = nullptr);
  // Stores the style only: PDL kind 0 and "\r\n" stay.
  std::string RunStyleOnly(PjlStyle style);

  // Whether the item refused to go on (a secret could not be sent safely):
  // the whole header then fails, and with it the job.
  bool Failed() const { return failed_; }

  int GetJobType() const;
  bool IsUtf8() const;
  bool IsSelvor() const { return OnSelvorPlatform(); }
  bool IsOptionOn(const std::string& feature) const { return OptionEquals(feature, "On"); }

 protected:
  // Writers; each answers whether it wrote its line.
  bool WriteSet(std::string& out, std::string_view name, std::string_view value, bool quoted);
  bool WriteSetNumber(std::string& out, std::string_view name, int64_t value);
  bool WriteJobName(std::string& out, std::u16string_view name);
  int WriteJobAttrRaw(std::string& out, std::string_view text);
  bool WriteJobAttr(std::string& out, std::string_view code, std::string_view value,
                    std::optional<std::string_view> fallback = std::nullopt);
  bool WriteJobAttrWide(std::string& out, std::string_view code, std::u16string_view value);
  bool WriteCommand(std::string& out, std::string_view command);
  bool WriteUel(std::string& out);
  bool WriteJobAttrNumber(std::string& out, std::string_view code, int64_t value);
  // A number as its setting's text (see NumberText).
  bool WriteSetNumberText(std::string& out, std::string_view name, const NumberText& number);
  bool WriteJobAttrNumberText(std::string& out, std::string_view code, const NumberText& number);
  CPjlLineSink Sink(std::string& out) const { return CPjlLineSink(out, style_, utf8_, lineEnd_); }

  bool HasCapability(std::string_view name) const;
  bool DescriptionEquals(const char* keyword, std::string_view value) const;
  bool GetOptionOrDefault(const std::string& feature, std::string* out) const;
  bool OptionEquals(const std::string& feature, std::string_view keyword) const;
  // The current option; none when it cannot be read.
  std::optional<std::string> ReadOption(const std::string& feature) const;
  // A text setting (UTF-8) as wide text; none when it cannot be read or is
  // not valid UTF-8, so that it is left out rather than sent with U+FFFD.
  std::optional<std::u16string> ReadOptionText(const std::string& feature) const;
  // A decimal option as a number: an optional '-' and digits, nothing
  // else (ParsePjlNumber), within 32 bits.
  std::optional<int32_t> ReadNumber(const std::string& feature) const;
  // The same with the text as read, which is what goes out ("007" stays
  // "007"); none also outside [minimum, maximum].
  std::optional<NumberText> ReadNumberText(const std::string& feature, int32_t minimum = INT32_MIN,
                                           int32_t maximum = INT32_MAX) const;
  // "Copies" as a count a DEVMODE can hold (1 to 32767); none when it
  // cannot be read or is no such count.
  std::optional<NumberText> ReadCopies() const { return ReadNumberText("Copies", 1, 32767); }
  // Appends the options the constraint macro ("@name") yields over the
  // current settings; false when it does not exist or cannot be evaluated.
  bool RunMacro(const std::string& name, std::vector<std::string>* options) const;
  // Whether the constraint rules leave the feature usable.
  bool IsFeatureAvailable(const std::string& feature) const;
  // Gates shared by the items: neither a fax nor a form job; not PostScript,
  // or PostScript the device decomposes itself; "pfsst_DevicePF" reads as
  // "Selvor" or cannot be read.
  bool IsPrintJob() const;
  bool PassesPostScriptGate() const;
  bool SelvorOrUnreadable() const;
  // Document names follow the multifunction rules on a printer-only device
  // that asks for it ("MFPJLInfo_Ponly" instead of "PJLInfo").
  bool PrinterOnlyNames() const;
  // A user text setting as attribute code, cut to the feature's
  // "*MaxLength:" (UTF-16 units for UTF-8, else ANSI bytes).
  void WriteUserTextAttr(std::string& out, const std::string& feature, std::string_view code);
  // "pfsst_DevicePF" reads as "Selvor".
  bool OnSelvorPlatform() const;
  // A text of the job information in the record's own code page.
  PjlText RecordText(DWORD field) const;

  // Accounting: "AccountingSystem" readable and not "None"; a billing ID
  // is selected; the account values come from the print-time prompt.
  bool IsAccountingEnabled() const;
  bool IsChargeAccountSelected() const;
  bool IsAccountPromptUsed() const;
  // A wide text of the account block (field 16); empty when unset.
  std::u16string AccountText(AccountBlockPart part) const;
  LONG AccountFlags() const;
  // An override of fields 27 to 33 while its gate is open and it fits 64
  // characters; pinRecord: only the Base64 text of an encrypted-PIN record
  // counts (a password never goes out as it stands).
  bool ReadAccountOverride(DWORD field, std::u16string* out, bool pinRecord) const;
  // The Base64 text of the job's encrypted-PIN record of pin. False, with
  // the header failed, when the job has no key material or the encryption
  // fails: a job must never carry an empty or made-up key.
  bool EncryptPin(std::string_view pin, std::string* base64);
  // A stored protected text (Base64 of the string encryption) in plain;
  // empty for an empty text and for one that cannot be decrypted.
  std::string DecryptStored(const std::u16string& stored) const;
  void FailHeader(std::string_view why);

  // The rule of that id on the text (UTF-8 or ANSI path by the item's
  // flag); the text may be cut in place.
  bool CheckText(WORD id, std::u16string& text, int* code) const;
  const PjlTextRule* FindRule(WORD id) const;
  // Sets the rule's maximum from the decimal "*MaxLength:" of an option
  // (feature attribute when option is empty); false when it cannot be read.
  bool SetMaxLengthFrom(WORD id, const std::string& feature, const std::string& option);
  // Changes this item's copy of the rule only.
  bool SetTextMaxLength(WORD id, WORD maximum);

  CDeviceModelMgr* manager_;
  JobInfoRecord* job_;
  PjlStyle style_ = kPjlStyleJobAttr;
  LONG pdl_ = kPdlPostScript;
  const PjlExtraData* extra_ = nullptr;
  std::string lineEnd_ = "\r\n";
  bool utf8_ = false;
  bool failed_ = false;
  PjlTextRules rules_ = DefaultPjlTextRules();
};

// An item whose only operation is its Make.
#define VEL_PJL_ITEM(name)                \
  class name : public CPjlItem {          \
   public:                                \
    using CPjlItem::CPjlItem;             \
    void Make(std::string& out) override; \
  }

}  // namespace Qvpf
