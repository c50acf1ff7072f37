// The XML job ticket of special pages: its layout, the groups of the
// summary's records, the mapping tables, and xmllint's view of it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "jobticket/jtkf_document.h"
#include "jobticket/jtkf_maker.h"

namespace Qvpf {
namespace {

// Settings and description attributes from tables.
class TicketModel final : public SettingsModel {
 public:
  HRESULT GetOption(const std::string& feature, std::string* out) override {
    const auto it = options.find(feature);
    if (it == options.end()) {
      out->clear();
      return E_FAIL;
    }
    *out = it->second;
    return S_OK;
  }
  HRESULT EnumOptions(const std::string& feature, std::vector<std::string>* out, DWORD) override {
    const auto it = lists.find(feature);
    if (it == lists.end()) return E_FAIL;
    out->insert(out->end(), it->second.begin(), it->second.end());
    return S_OK;
  }
  HRESULT GetOptionAttribute(const std::string& feature, const std::string& option, const std::string& keyword,
                             std::vector<std::string>* values) override {
    const auto it = attributes.find({feature, option, keyword});
    if (it == attributes.end()) return E_FAIL;
    *values = {it->second};
    return S_OK;
  }
  HRESULT GetBinaryValue(const std::string& feature, BYTE* buffer, DWORD* size) override {
    if (feature != "SpecialPagesSummary") return E_FAIL;
    if (buffer) std::copy(summary.begin(), summary.begin() + std::min<size_t>(*size, summary.size()), buffer);
    *size = static_cast<DWORD>(summary.size());
    return S_OK;
  }

  // An option with its "*Value:" key in `keyFeature` and its ticket words.
  void Mapped(const std::string& feature, const std::string& option, const std::string& keyFeature,
              const std::string& value, const std::string& syntax, const std::string& ticket) {
    lists[feature].push_back(option);
    attributes[{keyFeature, option, "*Value:"}] = value;
    if (!syntax.empty()) attributes[{feature, option, "*JTKFSyntax:"}] = syntax;
    if (!ticket.empty()) attributes[{feature, option, "*JTKFValue:"}] = ticket;
  }
  void Named(const std::string& feature, const std::string& option, const std::string& value) {
    Mapped(feature, option, feature, value, "", "");
  }

  std::map<std::string, std::string> options;
  std::map<std::string, std::vector<std::string>> lists;
  std::map<std::tuple<std::string, std::string, std::string>, std::string> attributes;
  std::vector<BYTE> summary;
};

class JobTicket : public ::testing::Test {
 protected:
  void SetUp() override {
    model_.Mapped("PaperType", "Plain", "SPPaperType", "1", "keyword", "stationery");
    model_.Mapped("PaperType", "Thick", "SPPaperType", "2", "keyword", "cardstock");
    model_.Mapped("PaperColor", "White", "SPPaperColor", "1", "keyword", "white");
    model_.Mapped("PaperColor", "Blue", "SPPaperColor", "2", "name", "blue & green");
    model_.Mapped("Duplex", "None", "Duplex", "1", "keyword", "one-sided");
    model_.Mapped("Duplex", "DuplexLongEdge", "Duplex", "2", "keyword", "two-sided-long-edge");
    model_.Mapped("CoverPrintingOptions", "Front", "CoverPrintingOptions", "1", "keyword", "print-front");
    model_.Mapped("CoverPrintingOptions", "None", "CoverPrintingOptions", "2", "keyword", "print-none");
    model_.Named("SPPaperSize", "A4", "1");
    model_.Named("SPPaperSize", "SpecifySize", "256");
    model_.Named("SPPaperSize", "Odd", "3");
    model_.attributes[{"SPPaperSize", "A4", "*JTKFSyntax:"}] = "integer";
    model_.attributes[{"SPPaperSize", "A4", "*JTKFValue:"}] = "(21000,29700)";
    model_.Named("SPTray8Inserter", "Off", "0");
    model_.Named("SPTray8Inserter", "On", "1");
    model_.Named("InsertOptions", "Before", "1");
    model_.Named("InsertOptions", "After", "2");
  }

  using Record = std::vector<BYTE>;
  static void Word(Record& r, size_t at, WORD v) {
    r[at] = static_cast<BYTE>(v & 0xFF);
    r[at + 1] = static_cast<BYTE>(v >> 8);
  }
  static Record Cover(BYTE type, BYTE printing, WORD size, BYTE colour, BYTE paper, BYTE tray8 = 0,
                      WORD length = 0, WORD width = 0) {
    Record r(14, 0);
    r[0] = type;
    r[1] = 14;
    Word(r, 3, size);
    r[5] = colour;
    r[6] = paper;
    r[7] = printing;
    r[8] = tray8;
    Word(r, 10, length);
    Word(r, 12, width);
    return r;
  }
  static Record Insert(BYTE position, WORD page, WORD quantity, WORD size = 1, BYTE colour = 1, BYTE paper = 1,
                       BYTE tray8 = 0) {
    Record r(17, 0);
    r[0] = 3;
    r[1] = 17;
    r[2] = position;
    Word(r, 3, size);
    r[5] = colour;
    r[6] = paper;
    r[7] = tray8;
    Word(r, 9, quantity);
    Word(r, 11, page);
    return r;
  }
  static Record Exception(WORD first, WORD last, BYTE duplex, WORD size = 1, BYTE colour = 1, BYTE paper = 1) {
    Record r(16, 0);
    r[0] = 4;
    r[1] = 16;
    Word(r, 2, size);
    r[4] = colour;
    r[5] = paper;
    r[6] = duplex;
    Word(r, 8, first);
    Word(r, 10, last);
    return r;
  }
  static std::vector<BYTE> Summary(const std::vector<Record>& records) {
    std::vector<BYTE> s = {static_cast<BYTE>(records.size()), 0, 0, 0};
    for (const auto& r : records) s.insert(s.end(), r.begin(), r.end());
    s.push_back(0);
    return s;
  }
  // The ticket, or "<none>".
  std::string Ticket(const std::vector<Record>& records) {
    const std::vector<BYTE> s = Summary(records);
    std::string out = "<none>";
    BuildJobTicket(&model_, &out, static_cast<DWORD>(s.size()), s.data());
    return out;
  }
  static size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  // xmllint's verdict on a ticket.
  static bool WellFormed(const std::string& text) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / ("vel_ticket_" + std::to_string(::getpid()) + ".xml");
    std::ofstream(path, std::ios::binary) << text;
    const std::string command = "xmllint --noout " + path.string() + " 2>/dev/null";
    const int status = std::system(command.c_str());
    std::filesystem::remove(path);
    return status == 0;
  }

  TicketModel model_;
};

TEST_F(JobTicket, WritesTheLayoutOfTheTicket) {
  const std::string ticket = Ticket({Cover(1, 1, 256, 1, 2, 0, 2970, 2100)});
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<ZZZTKF version=\"1.0\" dmtz-version=\"2.06\" xml:lang=\"en-US\">\r\n"
      "\t<job-template-attributes>\r\n"
      "\t\t<cover-front syntax=\"collection\">\r\n"
      "\t\t\t<cover-type syntax=\"keyword\">print-front</cover-type>\r\n"
      "\t\t\t<media-col syntax=\"collection\">\r\n"
      "\t\t\t\t<media-type syntax=\"keyword\">cardstock</media-type>\r\n"
      "\t\t\t\t<media-color syntax=\"keyword\">white</media-color>\r\n"
      "\t\t\t\t<media-size syntax=\"collection\">\r\n"
      "\t\t\t\t\t<x-dimension syntax=\"integer\">21000</x-dimension>\r\n"
      "\t\t\t\t\t<y-dimension syntax=\"integer\">29700</y-dimension>\r\n"
      "\t\t\t\t</media-size>\r\n"
      "\t\t\t</media-col>\r\n"
      "\t\t</cover-front>\r\n"
      "\t</job-template-attributes>\r\n"
      "</ZZZTKF>";
  EXPECT_EQ(ticket, expected);
  EXPECT_TRUE(WellFormed(ticket));
}

TEST_F(JobTicket, GroupsRunsOfRecords) {
  struct Case {
    const char* what;
    std::vector<Record> records;
    std::vector<std::pair<std::string, size_t>> counts;
  };
  const Case kCases[] = {
      {"insert, exception, insert",
       {Insert(2, 5, 1), Exception(3, 7, 2), Insert(2, 9, 1)},
       {{"<insert-sheet syntax=\"1setOf\">", 2}, {"<page-overrides syntax=\"1setOf\">", 1}}},
      {"three inserts", {Insert(2, 1, 1), Insert(2, 2, 1), Insert(2, 3, 1)},
       {{"<insert-sheet", 1}, {"<value syntax=\"collection\">", 3}}},
      {"two front covers", {Cover(1, 1, 1, 1, 1), Cover(1, 1, 1, 1, 1)}, {{"<cover-front", 2}}},
      {"front and back cover", {Cover(1, 1, 1, 1, 1), Cover(2, 2, 1, 1, 1)},
       {{"<cover-front", 1}, {"<cover-back", 1}, {"print-none", 1}}},
  };
  for (const Case& c : kCases) {
    const std::string ticket = Ticket(c.records);
    for (const auto& [part, n] : c.counts) EXPECT_EQ(Count(ticket, part), n) << c.what << ": " << part;
    EXPECT_TRUE(WellFormed(ticket)) << c.what;
  }
}

TEST_F(JobTicket, BookletSkipsTheBackCoverAfterTheFirstRecord) {
  for (const auto& [feature, value] : {std::pair{"BookletLayout", "On"}, std::pair{"BookletFinishing", "Fold"}}) {
    model_.options = {{feature, value}};
    const std::string ticket = Ticket({Cover(1, 1, 1, 1, 1), Cover(2, 1, 1, 1, 1)});
    EXPECT_EQ(Count(ticket, "<cover-front"), 1u) << feature;
    EXPECT_EQ(Count(ticket, "<cover-back"), 0u) << feature;
    EXPECT_EQ(Count(ticket, "</ZZZTKF>"), 1u) << feature << ": the skipped cover counts";
    EXPECT_EQ(Count(Ticket({Cover(2, 1, 1, 1, 1)}), "<cover-back"), 1u) << feature << ": first record kept";
  }
}

TEST_F(JobTicket, ReadsEachRecordsFields) {
  struct Case {
    const char* what;
    Record record;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  const Case kCases[] = {
      {"insert before", Insert(1, 5, 2),
       {"<insert-after-page-number syntax=\"integer\">0<", "<insert-count syntax=\"integer\">2<"}, {}},
      {"insert after", Insert(2, 5, 2), {"<insert-after-page-number syntax=\"integer\">5<"}, {}},
      {"exception 3 to 7",
       Exception(3, 7, 2),
       {"<lower-bound syntax=\"integer\">1</lower-bound>\r\n\t\t\t\t\t\t<upper-bound syntax=\"integer\">1<",
        "<lower-bound syntax=\"integer\">3</lower-bound>\r\n\t\t\t\t\t\t<upper-bound syntax=\"integer\">7<",
        "<sides syntax=\"keyword\">two-sided-long-edge<"},
       {}},
      {"exception without sides", Exception(1, 2, 9), {"<pages syntax=\"1setOf\">"}, {"<sides"}},
      {"tray-8 inserter", Cover(1, 1, 1, 1, 1, 1), {"<media-type syntax=\"name\">interposer<"},
       {"<media-color", "<media-size"}},
      {"unknown paper type and size", Cover(1, 1, 3, 1, 9), {"<media-color"}, {"<media-type", "<media-size"}},
      {"a value with markup", Cover(1, 1, 1, 2, 1), {"<media-color syntax=\"name\">blue &amp; green<"}, {}},
  };
  for (const Case& c : kCases) {
    const std::string ticket = Ticket({c.record});
    for (const auto& part : c.present) EXPECT_NE(ticket.find(part), std::string::npos) << c.what << ": " << part;
    for (const auto& part : c.absent) EXPECT_EQ(ticket.find(part), std::string::npos) << c.what << ": " << part;
    EXPECT_TRUE(WellFormed(ticket)) << c.what << "\n" << ticket;
  }
}

TEST_F(JobTicket, MakesNoTicketOfBadData) {
  auto withLength = [](Record r, BYTE length) {
    r[1] = length;
    return r;
  };
  Record other = Cover(1, 1, 1, 1, 1);
  other[0] = 5;
  const std::pair<const char*, std::vector<Record>> kCases[] = {
      {"a cover printing option without mapping", {Cover(1, 7, 1, 1, 1)}},
      {"a record type above 4", {other}},
      {"a length byte shorter than the record", {withLength(Cover(1, 1, 1, 1, 1), 2)}},
      {"no records", {}},
  };
  for (const auto& [what, records] : kCases) EXPECT_EQ(Ticket(records), "<none>") << what;
  std::vector<BYTE> cut = Summary({Cover(1, 1, 1, 1, 1)});
  cut.pop_back();
  std::string out = "<none>";
  EXPECT_FALSE(BuildJobTicket(&model_, &out, static_cast<DWORD>(cut.size()), cut.data())) << "no end byte";
  EXPECT_EQ(out, "<none>");
}

TEST_F(JobTicket, MakerAppendsTheTicketOnlyWhenSwitchedOn) {
  model_.summary = Summary({Cover(1, 1, 1, 1, 1)});
  for (const auto& [value, enabled] : {std::pair{"ON", true}, std::pair{"On", false}}) {
    model_.options["pfsst_JTKF_SpecialPages"] = value;
    CJTKFMaker maker(&model_);
    EXPECT_EQ(maker.IsEnabled(), enabled) << value;
  }
  std::string out = "@PJL";
  EXPECT_TRUE(CJTKFMaker(&model_).MakeHeader(out));
  EXPECT_EQ(out.rfind("@PJL<?xml", 0), 0u);
  model_.summary.clear();
  out.clear();
  EXPECT_TRUE(CJTKFMaker(&model_).MakeHeader(out));
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace Qvpf
