#include "jtkf_document.h"

#include <cstdlib>

#include "specialpages/summary_parser.h"

namespace Qvpf {
namespace {

void Line(std::string& out, int depth) {
  out += "\r\n";
  out.append(static_cast<size_t>(depth), '\t');
}

void Attribute(std::string& out, std::string_view name, std::string_view value) {
  out += ' ';
  out += name;
  out += "=\"";
  out += EscapeXml(value);
  out += '"';
}

void Open(std::string& out, int depth, std::string_view name, std::string_view syntax = {}) {
  Line(out, depth);
  out += '<';
  out += name;
  if (!syntax.empty()) Attribute(out, "syntax", syntax);
  out += '>';
}

void Close(std::string& out, int depth, std::string_view name) {
  Line(out, depth);
  out += "</";
  out += name;
  out += '>';
}

void Leaf(std::string& out, int depth, std::string_view name, std::string_view syntax, std::string_view value) {
  Open(out, depth, name, syntax);
  out += EscapeXml(value);
  out += "</";
  out += name;
  out += '>';
}

void IntegerRange(std::string& out, int depth, const char* name, unsigned lower, unsigned upper) {
  Open(out, depth, name, "1setOf");
  Open(out, depth + 1, "value", "rangeOfInteger");
  Leaf(out, depth + 2, "lower-bound", "integer", std::to_string(lower));
  Leaf(out, depth + 2, "upper-bound", "integer", std::to_string(upper));
  Close(out, depth + 1, "value");
  Close(out, depth, name);
}

bool KeyOf(const std::vector<std::string>& values, WORD* key) {
  if (values.empty() || values.front().empty()) return false;
  char* end = nullptr;
  const unsigned long number = std::strtoul(values.front().c_str(), &end, 10);
  if (*end != '\0') return false;
  *key = static_cast<WORD>(number);
  return true;
}

const char* GroupOf(BYTE type) {
  switch (type) {
    case kSummaryFrontCover: return "cover-front";
    case kSummaryBackCover: return "cover-back";
    case kSummaryInsert: return "insert-sheet";
    default: return "page-overrides";
  }
}

}  // namespace

std::string EscapeXml(std::string_view value) {
  std::string out;
  for (char c : value) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

void CJTKFContext::FillValueTable(JTKFValueTable& table, const char* optionFeature, const char* keyFeature) {
  table.clear();
  std::vector<std::string> options;
  if (!model_ || model_->EnumOptions(optionFeature, &options, 0) != S_OK) return;
  for (const auto& option : options) {
    std::vector<std::string> value, syntax, ticket;
    WORD key = 0;
    if (model_->GetOptionAttribute(keyFeature, option, "*Value:", &value) != S_OK || !KeyOf(value, &key) ||
        model_->GetOptionAttribute(optionFeature, option, "*JTKFSyntax:", &syntax) != S_OK || syntax.empty() ||
        model_->GetOptionAttribute(optionFeature, option, "*JTKFValue:", &ticket) != S_OK || ticket.empty())
      continue;
    table[key] = {syntax.front(), ticket.front()};
  }
}

void CJTKFContext::FillNameTable(JTKFNameTable& table, const char* feature) {
  table.clear();
  std::vector<std::string> options;
  if (!model_ || model_->EnumOptions(feature, &options, 0) != S_OK) return;
  for (const auto& option : options) {
    std::vector<std::string> value;
    WORD key = 0;
    if (model_->GetOptionAttribute(feature, option, "*Value:", &value) == S_OK && KeyOf(value, &key))
      table[key] = option;
  }
}

void CJTKFContext::BuildLookupTables() {
  FillValueTable(mediaType_, "PaperType", "SPPaperType");
  FillValueTable(mediaColour_, "PaperColor", "SPPaperColor");
  FillValueTable(sides_, "Duplex", "Duplex");
  FillValueTable(coverType_, "CoverPrintingOptions", "CoverPrintingOptions");
  FillNameTable(paperSize_, "SPPaperSize");
  FillNameTable(tray8_, "SPTray8Inserter");
  FillNameTable(insertPosition_, "InsertOptions");
}

bool CJTKFContext::WriteMediaSize(std::string& out, WORD size, WORD length, WORD width, int depth) {
  const auto paper = paperSize_.find(size);
  if (paper == paperSize_.end()) return true;
  std::string syntax, x, y;
  if (paper->second == "SpecifySize") {
    syntax = "integer";
    x = std::to_string(unsigned{width} * 10);
    y = std::to_string(unsigned{length} * 10);
  } else {
    std::vector<std::string> syntaxes, values;
    if (!model_ || model_->GetOptionAttribute("SPPaperSize", paper->second, "*JTKFSyntax:", &syntaxes) != S_OK ||
        syntaxes.empty() ||
        model_->GetOptionAttribute("SPPaperSize", paper->second, "*JTKFValue:", &values) != S_OK || values.empty())
      return true;
    const std::string& value = values.front();
    const size_t open = value.find('('), comma = value.find(',', open), close = value.find(')', comma);
    if (open == std::string::npos || comma == std::string::npos || close == std::string::npos) return true;
    syntax = syntaxes.front();
    x = value.substr(open + 1, comma - open - 1);
    y = value.substr(comma + 1, close - comma - 1);
  }
  Open(out, depth, "media-size", "collection");
  Leaf(out, depth + 1, "x-dimension", syntax, x);
  Leaf(out, depth + 1, "y-dimension", syntax, y);
  Close(out, depth, "media-size");
  return true;
}

bool CJTKFContext::WriteMedia(std::string& out, const SummaryEntry& record, int depth) {
  Open(out, depth, "media-col", "collection");
  const auto tray8 = tray8_.find(record.tray8Inserter);
  if (record.type != kSummaryException && tray8 != tray8_.end() && tray8->second == "On") {
    Leaf(out, depth + 1, "media-type", "name", "interposer");
  } else {
    if (const auto t = mediaType_.find(record.paperType); t != mediaType_.end())
      Leaf(out, depth + 1, "media-type", t->second.first, t->second.second);
    if (const auto c = mediaColour_.find(record.paperColor); c != mediaColour_.end())
      Leaf(out, depth + 1, "media-color", c->second.first, c->second.second);
    WriteMediaSize(out, record.paperSize, record.customLength, record.customWidth, depth + 1);
  }
  Close(out, depth, "media-col");
  return true;
}

bool CJTKFContext::WriteRecord(std::string& out, const SummaryEntry& record, int depth) {
  switch (record.type) {
    case kSummaryFrontCover:
    case kSummaryBackCover: {
      const auto cover = coverType_.find(record.coverPrintingOptions);
      if (cover == coverType_.end()) return false;
      Leaf(out, depth, "cover-type", cover->second.first, cover->second.second);
      return WriteMedia(out, record, depth);
    }
    case kSummaryInsert: {
      Open(out, depth, "value", "collection");
      const auto position = insertPosition_.find(record.insertOptions);
      const bool before = position != insertPosition_.end() && position->second == "Before";
      Leaf(out, depth + 1, "insert-after-page-number", "integer", std::to_string(before ? 0 : record.page));
      Leaf(out, depth + 1, "insert-count", "integer", std::to_string(record.quantity));
      WriteMedia(out, record, depth + 1);
      Close(out, depth, "value");
      return true;
    }
    case kSummaryException: {
      Open(out, depth, "value", "collection");
      IntegerRange(out, depth + 1, "input-documents", 1, 1);
      IntegerRange(out, depth + 1, "pages", record.fromPage, record.toPage);
      if (const auto side = sides_.find(record.exceptionDuplex); side != sides_.end())
        Leaf(out, depth + 1, "sides", side->second.first, side->second.second);
      WriteMedia(out, record, depth + 1);
      Close(out, depth, "value");
      return true;
    }
    default:
      return false;
  }
}

bool CJTKFContext::WriteSpecialPages(std::string& out) {
  constexpr int kDepth = 2;
  const std::vector<SummaryEntry>& entries = records.entries;
  size_t& cursor = records.cursor;
  if (records.AtEnd()) return false;
  DWORD counted = 0;
  BYTE type = entries[cursor].type;
  auto isSingle = [](BYTE t) { return t == kSummaryFrontCover || t == kSummaryBackCover; };
  bool single = isSingle(type);
  Open(out, kDepth, GroupOf(type), single ? "collection" : "1setOf");
  for (;;) {
    if (!WriteRecord(out, entries[cursor], kDepth + 1)) return false;
    ++cursor;
    ++counted;
    if (cursor < entries.size() && entries[cursor].type == kSummaryBackCover && booklet) {
      ++cursor;
      ++counted;
    }
    if (records.AtEnd()) {
      Close(out, kDepth, GroupOf(type));
      return counted == recordCount;
    }
    const BYTE next = entries[cursor].type;
    if (single || next != type) {
      Close(out, kDepth, GroupOf(type));
      type = next;
      single = isSingle(type);
      Open(out, kDepth, GroupOf(type), single ? "collection" : "1setOf");
    }
  }
}

bool CJTKFDocument::Load(const BYTE* summary, DWORD size, bool booklet) {
  built = false;
  if (size > 4) {
    context.recordCount = ParseSpecialPagesSummary(&context.records, summary, size);
    if (context.recordCount == 0) return false;
  } else {
    context.records.Clear();
    context.recordCount = 0;
    if (size != 0) return false;
  }
  context.booklet = booklet;
  context.records.cursor = 0;
  return true;
}

const std::string& CJTKFDocument::GetText() {
  if (built || context.recordCount == 0) return text;
  std::string scratch = "<?xml";
  Attribute(scratch, "version", "1.0");
  Attribute(scratch, "encoding", "UTF-8");
  scratch += "?>";
  Line(scratch, 0);
  scratch += "<ZZZTKF";
  Attribute(scratch, "version", "1.0");
  Attribute(scratch, "dmtz-version", "2.06");
  Attribute(scratch, "xml:lang", "en-US");
  scratch += '>';
  Open(scratch, 1, "job-template-attributes");
  context.BuildLookupTables();
  if (!context.WriteSpecialPages(scratch)) return text;
  Close(scratch, 1, "job-template-attributes");
  Close(scratch, 0, "ZZZTKF");
  text = std::move(scratch);
  built = true;
  return text;
}

bool BuildJobTicket(IDeviceModelMgr* model, std::string* out, DWORD size, const BYTE* summary) {
  CJTKFDocument document(model);
  std::string layout, finishing;
  bool booklet = false;
  if (model) {
    booklet = (model->GetOption("BookletLayout", &layout) == S_OK && layout == "On") ||
              (model->GetOption("BookletFinishing", &finishing) == S_OK &&
               (finishing == "FoldAndStaple" || finishing == "Fold"));
  }
  if (!document.Load(summary, size, booklet)) return false;
  const std::string& text = document.GetText();
  if (!document.built) return false;
  *out = text;
  return true;
}

}  // namespace Qvpf
