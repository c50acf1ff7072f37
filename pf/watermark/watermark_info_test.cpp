// The watermark settings record over the sample model's wm* features, and
// over a table model where a feature can hold what the sample refuses.
#include "watermark/watermark_info.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <ctime>
#include <functional>
#include <set>
#include <cwchar>

#include "model/testing/sample_model.h"
#include "model/testing/table_model_mgr.h"

namespace Qvpf {
namespace {

// Numbers and the font kept beside the table's options; every write
// recorded, and chosen features made to fail.
class WmTableMgr : public testing::TableModelMgr {
 public:
  // A feature with no entry here fails to read, just as one named in failing does.
  std::map<std::string, int> numbers;
  // A zeroed font of full size lets Load get past the font step when a test sets none.
  std::vector<BYTE> font = std::vector<BYTE>(sizeof(LOGFONTW), 0);
  // Checked by the number and font reads and by the writes below. Keyword and text reads come from
  // the base class, so a test spoils those by changing the option itself.
  std::set<std::string> failing;

  HRESULT GetOptionInt(const std::string& feature, int* out) override {
    auto it = numbers.find(feature);
    if (it == numbers.end() || failing.count(feature)) return E_FAIL;
    *out = it->second;
    return S_OK;
  }
  HRESULT SetOptionInt(const std::string& feature, int value) override {
    if (failing.count(feature)) return E_FAIL;
    numbers[feature] = value;
    // Refused writes return before this line, so the log holds the accepted ones in the order they
    // were made.
    written.push_back(feature + "=" + std::to_string(value));
    return S_OK;
  }
  HRESULT SetOption(const std::string& feature, const std::string& option) override {
    // Keyword features know no empty option; the text features take one.
    const bool text = feature == "wmText" || feature == "wmBitmap";
    if (failing.count(feature) || (option.empty() && !text)) return E_FAIL;
    return TableModelMgr::SetOption(feature, option);
  }
  HRESULT SetOptionW(const std::string& feature, const std::u16string& text) override {
    if (failing.count(feature)) return E_FAIL;
    // Calls the base directly, since the failing set has been checked already. Texts are kept as
    // UTF-8 in the same table as the keywords, which lets tests compare them as plain strings.
    return TableModelMgr::SetOption(feature, velwin::ToUtf8(text));
  }
  HRESULT GetBinaryValue(const std::string&, BYTE* buffer, DWORD* size) override {
    // *size is the room in the caller's buffer. The feature name is ignored because the table
    // keeps a single binary value.
    if (failing.count("wmLogfont") || *size < font.size()) return E_FAIL;
    std::memcpy(buffer, font.data(), font.size());
    return S_OK;
  }
  HRESULT SetBinaryValue(const std::string&, const BYTE* data, DWORD size) override {
    if (failing.count("wmLogfont")) return E_FAIL;
    font.assign(data, data + size);
    written.push_back("wmLogfont");
    return S_OK;
  }
};

// Gives each feature that Load can ask for a readable value, so that a test has to spoil just the
// one it is about.
void FillTable(WmTableMgr* m) {
  m->options = {{"wmType", "Text"},       {"wmTimeFormat", "Date"}, {"wmText", "Secret"},
                {"wmBitmap", "C:\\a.bmp"}, {"wmPosition", "Right"},  {"wmBorder", "Circle"},
                {"wmRepeatOnWholePage", "True"}};
  m->numbers = {{"wmColor", 0x0000FF}, {"wmAngle", -45},     {"wmScale", 120},
                {"wmDensity", 70},     {"wmHorizontal", -30}, {"wmVertical", 25}};
}

TEST(WatermarkInfo, LoadReadsEveryFieldByItsForm) {
  WmTableMgr m;
  FillTable(&m);
  CWatermarkInfo info(&m);
  ASSERT_TRUE(info.Load());
  const WatermarkSettings& r = info.record;
  EXPECT_EQ(r.type, kWmText);
  EXPECT_EQ(r.timeFormat, 0) << "a text watermark does not read its time format";
  EXPECT_EQ(std::u16string(r.text), u"Secret");
  EXPECT_EQ(std::u16string(r.bitmapPath), u"C:\\a.bmp");
  // The table holds 0x0000FF, which is 255; Save logs the same colour as "wmColor=255".
  EXPECT_EQ(r.color, 0xFFu);
  EXPECT_EQ(r.angle, -45);
  EXPECT_EQ(r.position, 5);
  EXPECT_EQ(r.horizontal, -30);
  EXPECT_EQ(r.border, kWmBorderCircle);
  EXPECT_TRUE(r.repeatOnWholePage);
}

TEST(WatermarkInfo, LoadStopsAtTheFirstBadStep) {
  struct Case {
    const char* name;
    std::function<void(WmTableMgr&)> spoil;
    // Load reads the density after the type and the font but before the position, so its value
    // shows on which side of it Load stopped: 0 from the new record, or 70 from the table.
    bool densityRead;  // the steps before the failure have their values
  } const cases[] = {
      {"unknown type", [](WmTableMgr& m) { m.options["wmType"] = "Poster"; }, false},
      {"unreadable font", [](WmTableMgr& m) { m.failing.insert("wmLogfont"); }, false},
      {"unknown position", [](WmTableMgr& m) { m.options["wmPosition"] = "Middle"; }, true},
      {"unknown border", [](WmTableMgr& m) { m.options["wmBorder"] = "Oval"; }, true},
      {"repeat neither on nor off", [](WmTableMgr& m) { m.options["wmRepeatOnWholePage"] = "on"; }, true},
      {"unreadable offset", [](WmTableMgr& m) { m.failing.insert("wmVertical"); }, true},
  };
  for (const auto& c : cases) {
    WmTableMgr m;
    FillTable(&m);
    // Each case spoils a freshly filled table, so one failure cannot cause the next.
    c.spoil(m);
    CWatermarkInfo info(&m);
    EXPECT_FALSE(info.Load()) << c.name;
    EXPECT_EQ(info.record.density, c.densityRead ? 70 : 0) << c.name;
    WatermarkSettings mine{};
    // 7 is neither the zero of a new record nor the table's 120, so a copy of either would be
    // noticed.
    mine.scale = 7;
    EXPECT_FALSE(CWatermarkInfo(&m).GetSettings(&mine)) << c.name;
    EXPECT_EQ(mine.scale, 7) << c.name << ": the caller's record stays untouched";
  }
}

TEST(WatermarkInfo, SaveMakesEveryWriteAndAnswersWhetherAnyTookPlace) {
  WmTableMgr m;
  FillTable(&m);
  CWatermarkInfo info(&m);
  ASSERT_TRUE(info.Load());
  info.record.border = 3;       // no keyword: not written
  info.record.timeFormat = 99;  // an empty keyword, which the feature refuses
  info.record.repeatOnWholePage = true;
  m.written.clear();
  // The table now differs from the "Circle" that was loaded, so that a border written by mistake
  // would change it.
  m.options["wmBorder"] = "Square";
  EXPECT_TRUE(info.Save());
  // The order is that of the writes in Save. wmTimeFormat and wmBorder are missing because neither
  // value has a keyword, and the repeat flag read as "True" comes back as "On".
  const std::vector<std::string> expected = {
      "wmType=Text",      "wmText=Secret", "wmBitmap=C:\\a.bmp", "wmLogfont",      "wmColor=255",
      "wmAngle=-45",      "wmScale=120",   "wmDensity=70",       "wmPosition=Right", "wmHorizontal=-30",
      "wmVertical=25",    "wmRepeatOnWholePage=On"};
  EXPECT_EQ(m.written, expected);
  EXPECT_EQ(m.options["wmBorder"], "Square");

  // Every write failing is the one false answer.
  for (const char* f : {"wmType", "wmText", "wmTimeFormat", "wmBitmap", "wmLogfont", "wmColor", "wmAngle", "wmScale",
                        "wmDensity", "wmPosition", "wmHorizontal", "wmVertical", "wmBorder", "wmRepeatOnWholePage"})
    m.failing.insert(f);
  // The record is the same as in the successful call; only the failing set has grown, and with no
  // write accepted the flag in Save stays false.
  EXPECT_FALSE(info.Save());
}

TEST(WatermarkInfo, SaveStopsTextsAtTheirFieldsEnd) {
  WmTableMgr m;
  CWatermarkInfo info(&m);
  // A client's record whose text fills its field without a NUL.
  std::fill(std::begin(info.record.text), std::end(info.record.text), u'x');
  // The rest of this path is still zero from the new record, so here the NUL ends the text after
  // one unit.
  info.record.bitmapPath[0] = u'y';
  info.Save();
  // All 65 units arrive: a field without a NUL loses no character, and nothing beyond it is read.
  EXPECT_EQ(m.options["wmText"], std::string(65, 'x'));
  EXPECT_EQ(m.options["wmBitmap"], "y");
}

class WatermarkInfoSample : public testing::SampleModelTest {};

TEST_F(WatermarkInfoSample, RecordSurvivesASaveAndALoad) {
  CWatermarkInfo writer(mgr_.get());
  // r refers to the writer's own record, so the assignments below, and the later one that empties
  // the text, are what Save writes.
  WatermarkSettings& r = writer.record;
  r.type = kWmBitmap;
  // The letter outside ASCII checks that the text keeps its characters on the way through the
  // model.
  CopyWmText(u"Entwurf \u00e4", r.text, std::size(r.text));
  CopyWmText(u"C:\\marks\\logo.bmp", r.bitmapPath, std::size(r.bitmapPath));
  r.font.lfHeight = -36;
  r.font.lfWeight = 700;
  CopyWmText(u"DejaVu Sans", r.font.lfFaceName, std::size(r.font.lfFaceName));
  r.color = 0x00336699;
  r.angle = -45;
  r.scale = 150;
  r.density = 30;
  r.position = 8;
  r.horizontal = -120;
  r.vertical = 75;
  r.border = kWmBorderSquare;
  r.repeatOnWholePage = true;
  ASSERT_TRUE(writer.Save());
  EXPECT_EQ(Get("wmRepeatOnWholePage"), "On");
  // The record's index 8 is stored as its keyword, not as a number.
  EXPECT_EQ(Get("wmPosition"), "RightBottom");

  CWatermarkInfo reader(mgr_.get());
  WatermarkSettings read{};
  ASSERT_TRUE(reader.GetSettings(&read));
  // The comparison covers the unused ends of the text fields too. It holds because both records
  // start zeroed and CopyWmText clears what follows a text.
  EXPECT_EQ(std::memcmp(&read, &r, sizeof read), 0);

  // A bitmap watermark without text: the old text does not stay behind.
  CopyWmText(u"", r.text, std::size(r.text));
  ASSERT_TRUE(writer.Save());
  // The reader still holds the text of its first Load, so this also checks that loading an empty
  // text clears the field.
  ASSERT_TRUE(reader.Load());
  EXPECT_EQ(reader.record.text[0], u'\0');
}

TEST_F(WatermarkInfoSample, TimeStampTextIsTheLocalTimeWhenLoaded) {
  Set("wmType", "TimeStamp");
  Set("wmTimeFormat", "Time");
  // A stored text that differs from the time shows that Load does not use it for a time stamp.
  ASSERT_EQ(mgr_->SetOptionW("wmText", u"not this"), S_OK);
  // Builds the expected text with the pattern that belongs to the "Time" keyword.
  auto format = [](std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    wchar_t buffer[65] = {};
    std::wcsftime(buffer, 65, L"%X", &local);
    return std::u16string(buffer, buffer + std::wcslen(buffer));
  };
  // The form of %X depends on the process locale, so the expected text has to be made under the
  // same one that Load sets.
  std::setlocale(LC_ALL, "");
  const std::time_t before = std::time(nullptr);
  CWatermarkInfo info(mgr_.get());
  ASSERT_TRUE(info.Load());
  const std::time_t after = std::time(nullptr);
  const std::u16string text(info.record.text);
  // The clock may move on during Load. If it reads 12:00:00 before and 12:00:01 after, either text
  // is right.
  EXPECT_TRUE(text == format(before) || text == format(after)) << velwin::ToUtf8(text);
  // "Time" is the keyword at index 2, the place of the %X pattern.
  EXPECT_EQ(info.record.timeFormat, 2);
}

}  // namespace
}  // namespace Qvpf
