// The list model's side of the summary item: value maps between option
// keywords and their "*Value:" numbers, writing the list, reading it back.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "model/datamgr/data_mgr.h"
#include "sp_list_model.h"
#include "specialpages/summary_parser.h"
#include "specialpages/summary_writer.h"

namespace Qvpf {
namespace {

// Leading decimal digits of the first value; 0 without any. Only the low
// bits are kept, so the value is gathered modulo 2^16 and never overflows.
std::uint16_t ValueNumber(const std::string& text) {
  std::uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    // The mask after each digit keeps the product within 32 bits, at most 65535 * 10 + 9. "65537"
    // ends as 1, and "12ab" as 12.
    value = (value * 10 + static_cast<std::uint32_t>(c - '0')) & 0xFFFF;
  }
  return static_cast<std::uint16_t>(value);
}

// False means that the option has no number, and callers leave it out of the map. Text without
// digits is still a success, with the value 0.
bool ReadValueAttribute(IDataMgr* dm, const std::string& setting, const std::string& option, std::uint16_t* value) {
  std::vector<std::string> values;
  if (dm->GetOptionAttribute(setting, option, "*Value:", &values) != S_OK || values.empty()) return false;
  *value = ValueNumber(values.front());
  return true;
}

}  // namespace

// The map goes from number to keyword, keyed by the low 8 bits. Two options with the same low
// byte, such as 1 and 257, share a key, and the one listed later stays. If the options cannot be
// listed, the map is left as it was.
void CSP_ListViewDisplayInfo::BuildValueMap(IDataMgr* dm, const std::string& setting, ValueMap8* map) {
  std::vector<std::string> options;
  if (dm->EnumOptions(setting, &options, 0) != S_OK) return;
  for (const auto& option : options) {
    std::uint16_t value = 0;
    if (ReadValueAttribute(dm, setting, option, &value)) (*map)[static_cast<std::uint8_t>(value & 0xFF)] = option;
  }
}

// Paper sizes have a 16-bit field in the record, so here the whole number is the key.
void CSP_ListViewDisplayInfo::BuildValueMap16(IDataMgr* dm, const std::string& setting, ValueMap16* map) {
  std::vector<std::string> options;
  if (dm->EnumOptions(setting, &options, 0) != S_OK) return;
  for (const auto& option : options) {
    std::uint16_t value = 0;
    if (ReadValueAttribute(dm, setting, option, &value)) (*map)[value] = option;
  }
}

void CSP_ListViewDisplayInfo::BuildValueMaps(IDataMgr* dm) {
  // Without a data manager the maps and mapsBuilt_ stay as they are.
  if (!dm) return;
  BuildValueMap(dm, "CoverOptions", &coverOptions_);
  BuildValueMap16(dm, "SPPaperSize", &paperSize_);
  // The settings for the front and back cover fill the same map, because a record holds just the
  // number. Where both use a number, the keyword of the "2nd" setting replaces the first, so the
  // two settings need matching numbers.
  BuildValueMap16(dm, "SPPaperSize2nd", &paperSize_);
  BuildValueMap(dm, "SPPaperColor", &paperColor_);
  BuildValueMap(dm, "SPPaperColor2nd", &paperColor_);
  BuildValueMap(dm, "SPPaperType", &paperType_);
  BuildValueMap(dm, "SPPaperType2nd", &paperType_);
  BuildValueMap(dm, "CoverPrintingOptions", &coverPrinting_);
  BuildValueMap(dm, "BackCoverPrintingOptions", &coverPrinting_);
  BuildValueMap(dm, "InsertOptions", &insertOptions_);
  BuildValueMap(dm, "ExceptionDuplex", &exceptionDuplex_);
  BuildValueMap(dm, "SPTray8Inserter", &tray8Inserter_);
  BuildValueMap(dm, "SPTray8Inserter2nd", &tray8Inserter_);
  BuildValueMap(dm, "Units", &units_);
  mapsBuilt_ = true;
}

// An unknown keyword gives 0, which cannot be told from an option whose number really is 0.
std::uint8_t CSP_ListViewDisplayInfo::ValueOfOption(const ValueMap8& map, const std::string& keyword) {
  for (const auto& [value, option] : map)
    if (option == keyword) return value;
  return 0;
}

std::uint16_t CSP_ListViewDisplayInfo::ValueOfOption16(const ValueMap16& map, const std::string& keyword) {
  for (const auto& [value, option] : map)
    if (option == keyword) return value;
  return 0;
}

// A number without an option becomes an empty keyword, so a record with an unknown value still
// yields an element.
std::string CSP_ListViewDisplayInfo::OptionOfValue(const ValueMap8& map, std::uint8_t value) {
  auto it = map.find(value);
  return it == map.end() ? std::string() : it->second;
}

std::string CSP_ListViewDisplayInfo::OptionOfValue16(const ValueMap16& map, std::uint16_t value) {
  auto it = map.find(value);
  return it == map.end() ? std::string() : it->second;
}

SummaryEntry CSP_ListViewDisplayInfo::EntryOf(const CSPElement& e) const {
  SummaryEntry entry;
  // The list operations keep pages and sizes within 16 bits; the record
  // holds their low bits.
  entry.paperSize = ValueOfOption16(paperSize_, e.GetPaperSize());
  entry.paperColor = ValueOfOption(paperColor_, e.GetPaperColor());
  entry.paperType = ValueOfOption(paperType_, e.GetPaperType());
  entry.units = ValueOfOption(units_, e.GetUnits());
  entry.customLength = static_cast<std::uint16_t>(e.GetCustomLength());
  entry.customWidth = static_cast<std::uint16_t>(e.GetCustomWidth());
  switch (e.GetKind()) {
    case kSPFrontCover:
    case kSPBackCover:
      entry.type = e.GetKind() == kSPFrontCover ? kSummaryFrontCover : kSummaryBackCover;
      entry.coverOptions = ValueOfOption(coverOptions_, e.GetCoverOptions());
      entry.coverPrintingOptions = ValueOfOption(coverPrinting_, e.GetCoverPrintingOptions());
      entry.tray8Inserter = ValueOfOption(tray8Inserter_, e.GetTray8Inserter());
      break;
    case kSPInsert:
      entry.type = kSummaryInsert;
      entry.insertOptions = ValueOfOption(insertOptions_, e.GetInsertOptions());
      entry.tray8Inserter = ValueOfOption(tray8Inserter_, e.GetTray8Inserter());
      entry.quantity = static_cast<std::uint16_t>(e.GetQuantity());
      entry.page = static_cast<std::uint16_t>(e.GetPage());
      break;
    case kSPException:
      entry.type = kSummaryException;
      entry.exceptionDuplex = ValueOfOption(exceptionDuplex_, e.GetExceptionDuplex());
      // Exceptions have no inserter, so the field gets a fixed marker instead of a looked-up
      // number.
      entry.tray8Inserter = kNoTray8Inserter;
      entry.fromPage = static_cast<std::uint16_t>(e.GetFirstPage());
      entry.toPage = static_cast<std::uint16_t>(e.GetLastPage());
      break;
    // Other kinds keep the type of a fresh entry; WriteSummary drops an entry whose type is
    // kSummaryEnd.
    default:
      break;
  }
  return entry;
}

// The size is always that of the largest list, with zeros after the last record. The pointer
// refers to summary_ and holds only until the next write or load. As the bytes stay in summary_,
// reading the same list back later leaves elements_ and the selection alone.
const BYTE* CSP_ListViewDisplayInfo::WriteSummary(DWORD* size) {
  summary_.assign(kSpecialPagesSummarySize, 0);
  std::vector<SummaryEntry> records;
  for (const auto& e : elements_) {
    SummaryEntry entry = EntryOf(*e);
    // The type of an end mark in the middle would hide the records behind it.
    if (entry.type != kSummaryEnd) records.push_back(entry);
  }
  // The writer refuses a list past the limits (every edit refuses it first)
  // and then leaves the empty list: it never runs past the buffer.
  WriteSpecialPagesSummary(records, std::span<BYTE, kSpecialPagesSummarySize>(summary_.data(), summary_.size()));
  if (size) *size = static_cast<DWORD>(summary_.size());
  return summary_.data();
}

// The result is true in every case, including a failed read, which is handled as empty data and so
// clears a list loaded before. Callers learn of a new list through changed_.
bool CSP_ListViewDisplayInfo::ReadSummary(IDataMgr* dm) {
  std::vector<BYTE> buffer(kSpecialPagesSummarySize, 0);
  // Goes in as the room in the buffer and comes back as the length of the stored data, to which
  // the buffer is then cut.
  DWORD size = static_cast<DWORD>(buffer.size());
  // Stored data longer than the largest list cannot have come from a
  // writer: it reads as damaged, i.e. as the empty list.
  if (!dm || dm->GetBinaryValue(kSpecialPagesSummaryFeature, buffer.data(), &size) != S_OK ||
      size > kSpecialPagesSummarySize) {
    std::fill(buffer.begin(), buffer.end(), BYTE{0});
    size = 0;
  }
  buffer.resize(size);
  // Returning here keeps the selection, the undo copy and changed_ when the stored bytes are the
  // ones already held.
  if (!LoadSummary(dm, std::move(buffer))) return true;
  if (parsed_.count > 0 && !elements_.empty()) {
    // A list that was just built has no selection of its own, so the first element gets it before
    // the cover settings and selection are brought in line.
    elements_.front()->SetState(kSPSelected);
    SyncCoverOptions(dm);
    LinkCoverSelection();
    int number = 0;
    if (dm && dm->GetOptionInt("NumberInSequence", &number) == S_OK) numberInSequence_ = number;
  }
  changed_ = true;
  return true;
}

// Returns false only if the bytes match those already held; true means that the list was replaced,
// possibly by an empty one.
bool CSP_ListViewDisplayInfo::LoadSummary(IDataMgr* dm, std::vector<BYTE> bytes) {
  const size_t size = std::min(bytes.size(), kSpecialPagesSummarySize);
  bytes.resize(size);
  // An empty summary_ means that nothing has been written or loaded yet, so the first load always
  // goes through, even with all zeros.
  if (!summary_.empty()) {
    // Shorter data also matches if the held bytes beyond its end are zero, since both describe the
    // same list.
    if (std::equal(bytes.begin(), bytes.end(), summary_.begin()) &&
        std::all_of(summary_.begin() + static_cast<std::ptrdiff_t>(size), summary_.end(),
                    [](BYTE b) { return b == 0; }))
      return false;
  }
  summary_.assign(kSpecialPagesSummarySize, 0);
  std::copy(bytes.begin(), bytes.end(), summary_.begin());
  // The maps must be there before any element is made, as the records hold only numbers.
  BuildValueMaps(dm);
  // The undo copy belongs to the list being replaced and would bring back foreign elements.
  undo_.clear();
  elements_.clear();
  // Four bytes come before the first record, so five is the least that can hold a type byte.
  if (size >= 5) {
    ParseSpecialPagesSummary(&parsed_, summary_.data(), static_cast<DWORD>(size));
  } else {
    parsed_.Clear();
  }
  if (parsed_.count == 0) return true;
  while (!parsed_.AtEnd()) {
    // The type is only looked at here; the Create methods move the cursor on through Next().
    const BYTE type = parsed_.entries[parsed_.cursor].type;
    bool created = false;
    if (type == kSummaryFrontCover || type == kSummaryBackCover) created = CreateCoverFromEntry();
    else if (type == kSummaryInsert) created = CreateInsertFromEntry();
    else if (type == kSummaryException) created = CreateExceptionFromEntry();
    // An unknown type creates nothing and leaves the cursor in place, so without this break the
    // loop would not end.
    if (!created) break;
  }
  return true;
}

bool CSP_ListViewDisplayInfo::CreateCoverFromEntry() {
  const SummaryEntry* e = parsed_.Next();
  if (!e) return false;
  // The record's type is passed on as the element's kind, so the summary and list constants for
  // the two covers must have the same values.
  elements_.push_back(std::make_unique<CSP_CoverElement>(
      OptionOfValue(coverOptions_, e->coverOptions), OptionOfValue16(paperSize_, e->paperSize),
      OptionOfValue(paperColor_, e->paperColor), OptionOfValue(paperType_, e->paperType),
      OptionOfValue(coverPrinting_, e->coverPrintingOptions),
      OptionOfValue(tray8Inserter_, static_cast<std::uint8_t>(e->tray8Inserter)), OptionOfValue(units_, e->units),
      e->customLength, e->customWidth, e->type, 0));
  return true;
}

bool CSP_ListViewDisplayInfo::CreateInsertFromEntry() {
  const SummaryEntry* e = parsed_.Next();
  if (!e) return false;
  elements_.push_back(std::make_unique<CSP_InsertElement>(
      OptionOfValue(insertOptions_, e->insertOptions), OptionOfValue16(paperSize_, e->paperSize),
      OptionOfValue(paperColor_, e->paperColor), OptionOfValue(paperType_, e->paperType),
      OptionOfValue(tray8Inserter_, static_cast<std::uint8_t>(e->tray8Inserter)), OptionOfValue(units_, e->units),
      e->quantity, e->page, e->customLength, e->customWidth, 0));
  return true;
}

bool CSP_ListViewDisplayInfo::CreateExceptionFromEntry() {
  // Next() hands out the entry and moves the cursor past it, so it must be called exactly once for
  // each element.
  const SummaryEntry* e = parsed_.Next();
  if (!e) return false;
  elements_.push_back(std::make_unique<CSP_ExceptionElement>(
      OptionOfValue16(paperSize_, e->paperSize), OptionOfValue(paperColor_, e->paperColor),
      OptionOfValue(paperType_, e->paperType), OptionOfValue(units_, e->units), e->customLength, e->customWidth, 0,
      OptionOfValue(exceptionDuplex_, e->exceptionDuplex), e->fromPage, e->toPage));
  return true;
}

}  // namespace Qvpf
