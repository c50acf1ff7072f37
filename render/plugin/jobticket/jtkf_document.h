#pragma once
// The ticket document of one MakeHeader call: the summary's records, the
// description's mapping tables and the text written from them.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/manager/device_model_mgr.h"
#include "specialpages/summary_entry.h"

namespace Qvpf {

using JTKFValueTable = std::map<WORD, std::pair<std::string, std::string>>;  // key -> (syntax, value)
using JTKFNameTable = std::map<WORD, std::string>;                           // key -> option keyword

class CJTKFContext {
 public:
  explicit CJTKFContext(IDeviceModelMgr* model) : model_(model) {}

  void BuildLookupTables();
  // Writes the groups of the records from depth 2; false when a record
  // cannot be written or the records counted differ from the summary's.
  bool WriteSpecialPages(std::string& out);

  SummaryEntryList records;  // the parse's entries, closed by an end entry
  DWORD recordCount = 0;
  bool booklet = false;

 private:
  void FillValueTable(JTKFValueTable& table, const char* optionFeature, const char* keyFeature);
  void FillNameTable(JTKFNameTable& table, const char* feature);
  bool WriteRecord(std::string& out, const SummaryEntry& record, int depth);
  bool WriteMedia(std::string& out, const SummaryEntry& record, int depth);
  bool WriteMediaSize(std::string& out, WORD size, WORD length, WORD width, int depth);

  IDeviceModelMgr* model_;
  JTKFValueTable mediaType_, mediaColour_, sides_, coverType_;
  JTKFNameTable paperSize_, tray8_, insertPosition_;
};

class CJTKFDocument {
 public:
  explicit CJTKFDocument(IDeviceModelMgr* model) : context(model) {}
  bool Load(const BYTE* summary, DWORD size, bool booklet);
  // The whole ticket, or empty when any part cannot be written.
  const std::string& GetText();

  bool built = false;
  CJTKFContext context;
  std::string text;
};

// The ticket of a summary for the model's settings; false (out unchanged)
// when no ticket can be made.
bool BuildJobTicket(IDeviceModelMgr* model, std::string* out, DWORD size, const BYTE* summary);
// The value with & < > and " written as entities.
std::string EscapeXml(std::string_view value);

}  // namespace Qvpf
