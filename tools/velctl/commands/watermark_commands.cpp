/*
 * Lists, shows, adds, previews and deletes watermarks through a list object obtained for the
 * session's data manager. Watermark checks the words and the name, then runs one action. To show
 * or preview, Select brings the named watermark's values into the printer's features, and
 * CWatermarkInfo reads them back as one record to print or paint. To add, the given values are set
 * as features, read back as a record for checking and stored by SaveAs. The features are thus the
 * shared state, and Select has to come before they are read or changed.
 */
#include "commands/watermark_commands.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/png_file.h"
#include "cli/text_fields.h"
#include "printer_session.h"
#include "commands/settings_commands.h"
#include "user_changes.h"
#include "velwin/mul_div.h"
#include "velwin/utf.h"
#include "watermark/watermark_info.h"
#include "watermark/watermark_list.h"
#include "watermark_bitmap_file.h"
#include "watermark_painter.h"

namespace velctl {

const velcli::Option kWatermarkOptions[1] = {{.name = "--out", .value = "FILE", .host_path = true}};

namespace {

using Usage = velcli::UsageError;

// A fixed-size field filled to its end has no closing zero. The loop therefore stops at `capacity`
// too: a full field of 32 characters is taken whole and nothing behind it is read.
std::string Utf8(const WCHAR* field, size_t capacity) {
  size_t n = 0;
  while (n < capacity && field[n]) ++n;
  return velwin::ToUtf8(std::u16string_view(field, n));
}

int List(Qvpf::CDataMgr& data, Qvpf::CWaterMarkList& list) {
  std::vector<std::u16string> names;
  if (list.GetNames(&names) != S_OK) throw Failure("the user's watermarks cannot be read");
  for (const auto& name : names) {
    if (name.empty()) continue;
    std::printf("%s (%s)\n", velcli::Escaped(velwin::ToUtf8(name)).c_str(),
                list.IsPredefined(name) ? "predefined" : "user");
  }
  // The total comes from the list object, not from the number of lines printed above, which leave
  // out empty names.
  std::printf("%u of at most %u\n", list.Count(), list.Capacity(&data));
  return 0;
}

void PrintRecord(const Qvpf::WatermarkSettings& r) {
  using namespace Qvpf;
  std::printf("type %s\n", std::string(WmKeyword(kWmTypeKeywords, r.type)).c_str());
  // The time format is shown for a time stamp only.
  if (r.type == kWmTimeStamp)
    std::printf("time format %s\n", std::string(WmKeyword(kWmTimeFormatKeywords, r.timeFormat)).c_str());
  std::printf("text %s\n", velcli::Escaped(Utf8(r.text, std::size(r.text))).c_str());
  std::printf("bitmap %s\n", velcli::Escaped(Utf8(r.bitmapPath, std::size(r.bitmapPath))).c_str());
  std::printf("font %s, height %d, weight %d\n",
              velcli::Escaped(Utf8(r.font.lfFaceName, std::size(r.font.lfFaceName))).c_str(),
              static_cast<int>(r.font.lfHeight), static_cast<int>(r.font.lfWeight));
  // The low byte of the colour is red, as in a COLORREF, so 0x336699 prints as #996633.
  std::printf("colour #%02X%02X%02X, angle %d, scale %d%%, density %d%%\n", r.color & 0xFF, (r.color >> 8) & 0xFF,
              (r.color >> 16) & 0xFF, r.angle, r.scale, r.density);
  std::printf("position %s, offset %d %d (0.1 mm), border %s%s\n",
              std::string(WmKeyword(kWmPositionKeywords, r.position)).c_str(), static_cast<int>(r.horizontal),
              static_cast<int>(r.vertical), std::string(WmKeyword(kWmBorderKeywords, r.border)).c_str(),
              r.repeatOnWholePage ? ", repeated over the page" : "");
}

int Show(Qvpf::CDataMgr& data, Qvpf::CWaterMarkList& list, const std::u16string& name) {
  // Asked before Select, so that an unknown name and damaged values get different messages.
  // Preview does the same.
  if (!list.Contains(name)) throw Failure("no watermark " + velcli::Escaped(velwin::ToUtf8(name)));
  if (list.Select(&data, name) != S_OK) throw Failure("the watermark's stored values are damaged");
  Qvpf::WatermarkSettings record{};
  if (!Qvpf::CWatermarkInfo(data.GetDeviceModelMgr()).GetSettings(&record))
    throw Failure("the watermark's values cannot be read");
  PrintRecord(record);
  return 0;
}

// A new user watermark: the printer's defaults, the given values over them.
int Add(Qvpf::CDataMgr& data, Qvpf::CWaterMarkList& list, const std::u16string& name, const Changes& changes) {
  if (list.IsPredefined(name)) throw Failure("a predefined watermark's name is not the user's to take");
  // Saving under a name the user already has takes no new place, so the capacity bars only new
  // names. With 20 of 20 places used, an existing watermark can still be replaced.
  if (!list.IsUserDefined(name) && list.Count() >= list.Capacity(&data))
    throw Failure("the printer keeps no more watermarks");
  // Has to come before the loop, since a selection made after it would replace the values the user
  // gave.
  list.Select(&data, u"");
  for (const auto& [feature, value] : changes) {
    // rfind with position 0 can match only at the start, which makes it a prefix test. wmName is
    // refused because the name comes from its own word on the command line.
    if (feature.rfind("wm", 0) != 0 || feature.rfind("wmPreview", 0) == 0 || feature == "wmName")
      throw Usage(feature + " is not a watermark value");
    // Numbers and texts are checked as a setting is: the record would keep
    // a colour "blue" as black and a scale past 16 bits wrapped.
    const DWORD input = data.GetInputType(feature);
    // Features of other input types skip this check and depend on SetWmText to refuse a bad value.
    if (input == kNumberInput || input == kTextInput) CheckNames(data, {{feature, value}});
    if (Qvpf::SetWmText(&data, feature, velwin::ToUtf16(value)) != S_OK)
      throw Failure(feature + "=" + value + " is not a value this printer takes");
  }
  // The values are read back together before anything is stored, so a combination that makes no
  // watermark ends here.
  Qvpf::WatermarkSettings record{};
  if (!Qvpf::CWatermarkInfo(data.GetDeviceModelMgr()).GetSettings(&record))
    throw Failure("the watermark's values do not make a watermark");
  // A bitmap the pages cannot draw is refused now, not left to print nothing.
  if (record.type == Qvpf::kWmBitmap) {
    const std::string path = Utf8(record.bitmapPath, std::size(record.bitmapPath));
    std::string why;
    if (path.empty()) throw Failure("a bitmap watermark needs its file (wmBitmap)");
    if (!Qvpf::CheckWatermarkBitmapFile(velwin::ToUtf16(path), &why))
      throw Failure("not saved: the bitmap file " + velcli::Escaped(path) + " " + why);
  }
  // The first step that stores anything under the name; a throw above comes before it.
  if (list.SaveAs(&data, name) != S_OK) throw Failure("the watermark could not be stored");
  std::printf("saved watermark %s\n", velcli::Escaped(velwin::ToUtf8(name)).c_str());
  return 0;
}

// A memory device context with a white 24-bit top-down picture selected.
class PreviewPage {
 public:
  PreviewPage(int width, int height) : width_(width), height_(height) {
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    // The negative height puts the top row first in memory, the order in which WritePng walks the
    // rows. The 40 is the size in bytes of BITMAPINFOHEADER.
    info.bmiHeader = BITMAPINFOHEADER{40, width, -height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap_) throw Failure("no picture of the page can be made");
    bits_ = static_cast<uint8_t*>(bits);
    // All bytes at 0xFF make every pixel white. Stride reads width_, which the initializer list
    // has already set.
    std::memset(bits_, 0xFF, Stride() * size_t(height));
    old_ = SelectObject(dc_, bitmap_);
  }
  // The old bitmap is selected back first, because GDI does not delete a bitmap that is still
  // selected into a device context.
  ~PreviewPage() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  // A copy would free the same GDI handles a second time.
  PreviewPage(const PreviewPage&) = delete;
  PreviewPage& operator=(const PreviewPage&) = delete;
  HDC dc() const { return dc_; }
  bool WritePng(const std::string& path) const {
    std::vector<uint8_t> rgb;
    rgb.reserve(size_t(width_) * size_t(height_) * 3);
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        // A 24-bit DIB stores blue, green, red, so the bytes are taken in reverse for the PNG.
        // Going by x up to the width leaves out the padding at the end of each row.
        const uint8_t* p = bits_ + size_t(y) * Stride() + 3 * size_t(x);
        rgb.insert(rgb.end(), {p[2], p[1], p[0]});
      }
    return velcli::WriteRgbPng(path, width_, height_, rgb);
  }

 private:
  // DIB rows are padded to a multiple of four bytes: 794 pixels need 2382 bytes, and the row takes
  // 2384.
  size_t Stride() const { return (size_t(width_) * 3 + 3) / 4 * 4; }
  int width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  uint8_t* bits_ = nullptr;
};

// The watermark drawn by the painter on an A4 page in screen pixels, as the
// preview shows it.
int Preview(Qvpf::CDataMgr& data, Qvpf::CWaterMarkList& list, const std::u16string& name, const std::string& out) {
  if (!list.Contains(name)) throw Failure("no watermark " + velcli::Escaped(velwin::ToUtf8(name)));
  if (list.Select(&data, name) != S_OK) throw Failure("the watermark's stored values are damaged");
  Qvpf::WatermarkSettings record{};
  if (!Qvpf::CWatermarkInfo(data.GetDeviceModelMgr()).GetSettings(&record))
    throw Failure("the watermark's values cannot be read");
  const Qvpf::GDIInfo screen;
  // A4 is 2100 by 2970 tenths of a millimetre and an inch is 254 of them. MulDiv rounds to the
  // nearest, so 96 dots per inch give 794 x 1123 pixels.
  const int width = MulDiv(2100, screen.logPixelsX, 254), height = MulDiv(2970, screen.logPixelsY, 254);
  PreviewPage page(width, height);
  bool drawn = false;
  {
    // The drawing objects live in this inner block, so they are gone before WritePng reads the
    // pixels, while the page outlives them.
    Qvpf::CPaintDC dc(page.dc(), data.GetDeviceModelMgr());
    Qvpf::CGraphics graphics(&dc);
    Qvpf::CWatermarkPainter painter(&graphics, page.dc(), SIZE{width, height}, RECT{0, 0, width, height},
                                    RECT{0, 0, 0, 0});
    painter.settings = record;
    // Types other than the bitmap, time stamps included, are drawn as text.
    drawn = record.type == Qvpf::kWmBitmap ? painter.DrawBitmapMark() : painter.DrawTextMark();
  }
  if (!drawn)
    throw Failure(record.type == Qvpf::kWmBitmap ? "the watermark's bitmap cannot be drawn (missing or not a bitmap "
                                                   "of 1, 4, 8 or 24 bits)"
                                                 : "the watermark could not be drawn");
  if (!page.WritePng(out)) throw Failure("cannot write " + out);
  std::printf("wrote the preview of watermark %s (%d x %d pixels) to %s\n",
              velcli::Escaped(velwin::ToUtf8(name)).c_str(), width, height, out.c_str());
  return 0;
}

}  // namespace

int Watermark(const velcli::Invocation& in) {
  const std::string& action = in.Arg(1);
  const std::vector<std::string> rest(in.Args().begin() + 2, in.Args().end());
  PrinterSession session(in.Arg(0));
  OpenPreferences(session);
  Qvpf::CDataMgr& data = session.Data();
  Qvpf::CWaterMarkList* list = Qvpf::CWaterMarkList::GetInstance(&data);
  // Shared by the actions that take a name, so that an invalid one is refused before the list is
  // asked about it.
  auto name = [&](const std::string& text) {
    const std::u16string n = velwin::ToUtf16(text);
    if (!Qvpf::IsValidWatermarkKeyName(n)) throw Usage("a watermark's name has 1 to 255 characters and no backslash");
    return n;
  };
  if (action == "list") {
    if (!rest.empty()) throw Usage("watermark list takes no more words");
    return List(data, *list);
  }
  if (action == "show") {
    if (rest.size() != 1) throw Usage("watermark show takes NAME");
    return Show(data, *list, name(rest[0]));
  }
  if (action == "add") {
    if (rest.empty()) throw Usage("watermark add takes NAME [wmFEATURE=VALUE...]");
    return Add(data, *list, name(rest[0]), ParseChanges({rest.begin() + 1, rest.end()}));
  }
  if (action == "preview") {
    // Tested together with the word count, so that *out is read only when the option was given.
    const auto out = in.Value("--out");
    if (rest.size() != 1 || !out) throw Usage("watermark preview takes NAME --out FILE");
    return Preview(data, *list, name(rest[0]), *out);
  }
  if (action == "delete") {
    if (rest.size() != 1) throw Usage("watermark delete takes NAME");
    const std::u16string n = name(rest[0]);
    // There is no Contains check first; Delete's own result tells whether the name was one it
    // could remove.
    if (list->Delete(&data, n) != S_OK) throw Failure("no user watermark " + velcli::Escaped(rest[0]));
    std::printf("deleted watermark %s\n", rest[0].c_str());
    return 0;
  }
  // Reached only with an unknown action, as each branch above returns or throws.
  throw Usage("watermark takes list, show, add, preview or delete, not " + action);
}

}  // namespace velctl
