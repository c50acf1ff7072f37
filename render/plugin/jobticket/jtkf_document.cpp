#include "jtkf_document.h"

#include <cstdlib>

namespace Qvpf {
namespace {

// Field offsets within a record, by type.
struct MediaFields {
  size_t size, colour, type, tray8, length, width;
};
constexpr MediaFields kCoverMedia{3, 5, 6, 8, 10, 12};
constexpr MediaFields kInsertMedia{3, 5, 6, 7, 13, 15};
constexpr MediaFields kExceptionMedia{2, 4, 5, 0, 12, 14};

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
    case kFrontCover: return "cover-front";
    case kBackCover: return "cover-back";
    case kInsert: return "insert-sheet";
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

bool CJTKFContext::WriteMedia(std::string& out, const SpecialPageRecord& record, int depth) {
  const MediaFields& f = record.Type() == kInsert ? kInsertMedia
                         : record.Type() == kException ? kExceptionMedia
                                                       : kCoverMedia;
  Open(out, depth, "media-col", "collection");
  const auto tray8 = tray8_.find(record.Byte(f.tray8));
  if (record.Type() != kException && tray8 != tray8_.end() && tray8->second == "On") {
    Leaf(out, depth + 1, "media-type", "name", "interposer");
  } else {
    if (const auto t = mediaType_.find(record.Byte(f.type)); t != mediaType_.end())
      Leaf(out, depth + 1, "media-type", t->second.first, t->second.second);
    if (const auto c = mediaColour_.find(record.Byte(f.colour)); c != mediaColour_.end())
      Leaf(out, depth + 1, "media-color", c->second.first, c->second.second);
    WriteMediaSize(out, record.Word(f.size), record.Word(f.length), record.Word(f.width), depth + 1);
  }
  Close(out, depth, "media-col");
  return true;
}

bool CJTKFContext::WriteRecord(std::string& out, const SpecialPageRecord& record, int depth) {
  switch (record.Type()) {
    case kFrontCover:
    case kBackCover: {
      const auto cover = coverType_.find(record.Byte(7));
      if (cover == coverType_.end()) return false;
      Leaf(out, depth, "cover-type", cover->second.first, cover->second.second);
      return WriteMedia(out, record, depth);
    }
    case kInsert: {
      Open(out, depth, "value", "collection");
      const auto position = insertPosition_.find(record.Byte(2));
      const bool before = position != insertPosition_.end() && position->second == "Before";
      Leaf(out, depth + 1, "insert-after-page-number", "integer", std::to_string(before ? 0 : record.Word(11)));
      Leaf(out, depth + 1, "insert-count", "integer", std::to_string(record.Word(9)));
      WriteMedia(out, record, depth + 1);
      Close(out, depth, "value");
      return true;
    }
    case kException: {
      Open(out, depth, "value", "collection");
      IntegerRange(out, depth + 1, "input-documents", 1, 1);
      IntegerRange(out, depth + 1, "pages", record.Word(8), record.Word(10));
      if (const auto side = sides_.find(record.Byte(6)); side != sides_.end())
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
  if (cursor >= records.size() || records[cursor].Type() == kSummaryEnd) return false;
  DWORD counted = 0;
  BYTE type = records[cursor].Type();
  bool single = type == kFrontCover || type == kBackCover;
  Open(out, kDepth, GroupOf(type), single ? "collection" : "1setOf");
  for (;;) {
    if (!WriteRecord(out, records[cursor], kDepth + 1)) return false;
    ++cursor;
    ++counted;
    if (cursor < records.size() && records[cursor].Type() == kBackCover && booklet) {
      ++cursor;
      ++counted;
    }
    if (cursor >= records.size() || records[cursor].Type() == kSummaryEnd) {
      Close(out, kDepth, GroupOf(type));
      return counted == recordCount;
    }
    const BYTE next = records[cursor].Type();
    if (single || next != type) {
      Close(out, kDepth, GroupOf(type));
      type = next;
      single = type == kFrontCover || type == kBackCover;
      Open(out, kDepth, GroupOf(type), single ? "collection" : "1setOf");
    }
  }
}

bool CJTKFDocument::Load(const BYTE* summary, DWORD size, bool booklet) {
  built = false;
  if (size > 4) {
    context.recordCount = ReadSummaryRecords(summary, size, &context.records);
    if (context.recordCount == 0) return false;
  } else {
    context.records.clear();
    context.recordCount = 0;
    if (size != 0) return false;
  }
  context.booklet = booklet;
  context.cursor = 0;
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

bool BuildJobTicket(SettingsModel* model, std::string* out, DWORD size, const BYTE* summary) {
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
