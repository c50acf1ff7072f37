/*
 * Opens PDF documents with poppler and draws their pages as page images. Open refuses what cannot
 * be printed, PageSize gives the size as the page is shown, and DrawPage turns it into pixels for
 * a DrawnPage, which draws a new slice when NextBand has used up the last. Poppler's messages come
 * through one callback into a store shared by the whole process and guarded by a mutex: Open
 * empties it, errors quote from it, and TakeComplaints hands it over.
 */
#include "pdf_document.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace velprint {
namespace {

// The reader's messages are kept, not printed: a caller says what they
// mean for the job. A damaged document can say the same thing thousands of
// times; the first few and a count are enough.
constexpr size_t kKeptComplaints = 8;

struct Complaints {
  std::mutex lock;
  std::vector<std::string> kept;
  size_t more = 0;
};

Complaints& TheComplaints() {
  static Complaints complaints;
  return complaints;
}

// After ten messages the store holds eight texts and `more` is 2; LastComplaint then still quotes
// the eighth.
void Complain(const std::string& message, void*) {
  Complaints& c = TheComplaints();
  std::lock_guard<std::mutex> hold(c.lock);
  if (c.kept.size() >= kKeptComplaints) {
    ++c.more;
    return;
  }
  // Shown to the user: printable characters only.
  std::string text;
  // Line breaks and bytes outside ASCII become blanks, whether char is signed or not.
  for (char ch : message) text += (ch >= 0x20 && ch < 0x7F) ? ch : ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  c.kept.push_back(text);
}

// Must run before a document is loaded, so that messages from the loading are kept as well.
void ListenToReader() {
  static std::once_flag once;
  std::call_once(once, [] { poppler::set_debug_error_function(Complain, nullptr); });
}

// The last thing the reader said, for an error.
std::string LastComplaint() {
  Complaints& c = TheComplaints();
  std::lock_guard<std::mutex> hold(c.lock);
  return c.kept.empty() ? std::string() : " (the reader says: " + c.kept.back() + ")";
}

void ForgetComplaints() {
  Complaints& c = TheComplaints();
  std::lock_guard<std::mutex> hold(c.lock);
  c.kept.clear();
  c.more = 0;
}

// A drawn slice is this many bytes at most; a page is drawn in as many
// slices as its size needs (each slice reads the page's content again).
constexpr int64_t kSliceBytes = int64_t{32} << 20;

class DrawnPage : public PageImageReader {
 public:
  DrawnPage(std::unique_ptr<poppler::page> page, const std::string& name, int32_t number, double xDpi, double yDpi,
            int64_t width, int64_t height)
      : PageImageReader(name, "PDF page " + std::to_string(number)), page_(std::move(page)), xDpi_(xDpi), yDpi_(yDpi) {
    SetSize(width, height);
    // Needs SetSize first, which makes sure that width_ and height_ are at least 1. An A4 page at
    // 600 dpi is 4958 dots wide, 14874 bytes a row, so a slice has 2255 lines and the page's 7017
    // lines take four slices.
    sliceLines_ = static_cast<int32_t>(std::clamp<int64_t>(kSliceBytes / (int64_t{width_} * 3), 1, height_));
    renderer_.set_image_format(poppler::image::format_bgr24);
    renderer_.set_render_hint(poppler::page_renderer::antialiasing, true);
    renderer_.set_render_hint(poppler::page_renderer::text_antialiasing, true);
  }

  bool NextBand(int32_t maxLines, ImageBand* band) override {
    if (next_ >= height_) return false;
    if (next_ >= sliceTop_ + sliceHeight_) DrawSlice();
    // A band ends with its slice and may be shorter than asked: with 2255 lines a slice and 128
    // asked, the eighteenth band has 79. A maxLines below 1 counts as 1, so the reading always
    // moves on.
    const int32_t lines = std::min({std::max(maxLines, 1), height_ - next_, sliceTop_ + sliceHeight_ - next_});
    const size_t rowBytes = static_cast<size_t>(width_) * 3;
    band->top = next_;
    band->lines = lines;
    band->pixels.resize(rowBytes * static_cast<size_t>(lines));
    const char* data = slice_.const_data();
    // Poppler's rows may be longer than width x 3 bytes, while a band has no padding, so rows are
    // copied one by one.
    const auto stride = static_cast<size_t>(slice_.bytes_per_row());
    for (int32_t i = 0; i < lines; ++i)
      std::memcpy(band->pixels.data() + rowBytes * static_cast<size_t>(i),
                  data + stride * static_cast<size_t>(next_ - sliceTop_ + i), rowBytes);
    next_ += lines;
    return true;
  }

 private:
  void DrawSlice() {
    sliceTop_ = next_;
    sliceHeight_ = std::min(sliceLines_, height_ - next_);
    slice_ = renderer_.render_page(page_.get(), xDpi_, yDpi_, 0, sliceTop_, width_, sliceHeight_);
    // NextBand copies by these sizes without looking again, so a slice of another shape must stop
    // here.
    if (!slice_.is_valid() || slice_.format() != poppler::image::format_bgr24 || slice_.width() != width_ ||
        slice_.height() != sliceHeight_ || slice_.bytes_per_row() < width_ * 3)
      Fail("the page cannot be drawn" + LastComplaint());
  }

  std::unique_ptr<poppler::page> page_;
  poppler::page_renderer renderer_;
  double xDpi_, yDpi_;
  int32_t sliceLines_ = 1;
  int32_t sliceTop_ = 0;
  int32_t sliceHeight_ = 0;
  poppler::image slice_;
};

}  // namespace

// pages_ is declared after document_ and so is set after it; it reads the member because the
// parameter has been moved from.
PdfDocument::PdfDocument(std::unique_ptr<poppler::document> document, std::string name)
    : document_(std::move(document)), name_(std::move(name)), pages_(document_->pages()) {}

// Defined here because the header only declares poppler::document, and unique_ptr needs the whole
// type to delete it.
PdfDocument::~PdfDocument() = default;

std::unique_ptr<PdfDocument> PdfDocument::Open(const std::string& path, const std::string& name) {
  ListenToReader();
  ForgetComplaints();
  std::error_code ec;
  // With the error code a missing path gives false instead of a filesystem exception, so the
  // caller gets an InputError.
  if (!std::filesystem::is_regular_file(path, ec))
    throw InputError(name, 0, "a PDF document is read from a regular file");
  std::unique_ptr<poppler::document> document(poppler::document::load_from_file(path));
  if (!document) throw InputError(name, 0, "the PDF document cannot be read: it is damaged" + LastComplaint());
  if (document->is_locked())
    throw InputError(name, 0, "the PDF document is locked by a password, which velprint does not take");
  if (document->pages() < 1) throw InputError(name, 0, "the PDF document has no pages");
  return std::unique_ptr<PdfDocument>(new PdfDocument(std::move(document), name));
}

PdfPageSize PdfDocument::PageSize(int32_t index) const {
  const std::unique_ptr<poppler::page> page(document_->create_page(index));
  const std::string which = "page " + std::to_string(index + 1);
  if (!page) throw InputError(name_, 0, which + " cannot be read" + LastComplaint());
  const poppler::rectf box = page->page_rect(poppler::crop_box);
  PdfPageSize size{std::abs(box.width()), std::abs(box.height())};
  // A page shown a quarter turn round is as wide as it is high upright.
  const auto turn = page->orientation();
  // A 595 x 842 box on a page turned a quarter becomes 842 x 595.
  if (turn == poppler::page::landscape || turn == poppler::page::seascape) std::swap(size.width, size.height);
  if (!std::isfinite(size.width) || !std::isfinite(size.height) || size.width < 1 || size.height < 1)
    throw InputError(name_, 0, which + " has no size (its crop box is " + std::to_string(size.width) + " x " +
                                   std::to_string(size.height) + " points)");
  return size;
}

std::unique_ptr<PageImageReader> PdfDocument::DrawPage(int32_t index, double xDpi, double yDpi) const {
  const PdfPageSize size = PageSize(index);
  std::unique_ptr<poppler::page> page(document_->create_page(index));
  const std::string which = "page " + std::to_string(index + 1);
  if (!page) throw InputError(name_, 0, which + " cannot be read" + LastComplaint());
  // Written as !(x > 0) so that NaN is refused too.
  if (!(xDpi > 0) || !(yDpi > 0) || !std::isfinite(xDpi) || !std::isfinite(yDpi))
    throw InputError(name_, 0, which + " cannot be drawn at " + std::to_string(xDpi) + " x " + std::to_string(yDpi) +
                                   " dpi");
  // A page image holds at most kMaxPageImageSide on either side, which the
  // reader checks (a size past it is refused, not cut).
  const double width = std::max(1.0, std::round(size.width * xDpi / 72.0));
  const double height = std::max(1.0, std::round(size.height * yDpi / 72.0));
  // Converting a double too large for int64_t is undefined, so the size is capped before the cast.
  // The cap is still far above 30000, so SetSize refuses such a page.
  const double limit = 1e9;  // past every limit, within an int64_t
  return std::make_unique<DrawnPage>(std::move(page), name_, index + 1, xDpi, yDpi,
                                     static_cast<int64_t>(std::min(width, limit)),
                                     static_cast<int64_t>(std::min(height, limit)));
}

std::vector<std::string> PdfDocument::TakeComplaints() const {
  Complaints& c = TheComplaints();
  std::lock_guard<std::mutex> hold(c.lock);
  std::vector<std::string> said = std::move(c.kept);
  if (c.more) said.push_back("and " + std::to_string(c.more) + " more");
  // A moved-from vector has no promised content; clearing it makes the store empty for certain.
  c.kept.clear();
  c.more = 0;
  return said;
}

bool LooksLikePdf(std::istream& in) {
  char head[1024];
  const auto start = in.tellg();
  in.read(head, sizeof head);
  const std::streamsize got = in.gcount();
  in.clear();
  in.seekg(start);
  const std::string_view text(head, static_cast<size_t>(std::max<std::streamsize>(got, 0)));
  // A drawing script that quotes the marker is still a script.
  const size_t at = text.find("%PDF-");
  // Only text before the marker counts: "vel-print" after it does not make the file a script.
  return at != std::string_view::npos && text.substr(0, at).find("vel-print") == std::string_view::npos;
}

}  // namespace velprint
