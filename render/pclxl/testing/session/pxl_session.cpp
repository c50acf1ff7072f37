/*
 * Carries out a stream's operators one at a time, checking that each may stand where it does,
 * tracking the graphics state and drawing pages with cairo. Run is the entry point: it applies the
 * nesting and embedded-data rules, then passes the operator to a handler for its group. ExecStream
 * feeds the operators of a stored stream back through Run, and Finish checks at the end that
 * nothing was left open. A failure puts its message and offset in the shared result and returns
 * false. The cairo context exists only between the start and end of a drawn page, so handlers test
 * it and still keep the state when nothing is drawn.
 */
#include "pclxl/testing/session/pxl_session.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

#include "pclxl/testing/session/pxl_decompress.h"
#include "pclxl/testing/reader/pxl_tags.h"

namespace pxl_testing {
namespace {

// Paper sizes of the MediaSize enumeration, portrait, in inches.
struct MediaEntry {
  // Must be in upper case, as BeginPage raises the requested name to upper case before comparing.
  const char* name;
  double width, height;
};
constexpr double kMm = 1 / 25.4;
// The order matters as much as the names: a numeric MediaSize is used directly as an index, so 0
// is LETTER and 2 is A4.
constexpr MediaEntry kMedia[] = {
    {"LETTER", 8.5, 11},           {"LEGAL", 8.5, 14},           {"A4", 210 * kMm, 297 * kMm},
    {"EXEC", 7.25, 10.5},          {"LEDGER", 11, 17},           {"A3", 297 * kMm, 420 * kMm},
    {"COM10", 4.125, 9.5},         {"MONARCH", 3.875, 7.5},      {"C5", 162 * kMm, 229 * kMm},
    {"DL", 110 * kMm, 220 * kMm},  {"JB4", 257 * kMm, 364 * kMm}, {"JB5", 182 * kMm, 257 * kMm},
    {"B5", 176 * kMm, 250 * kMm},  {"B5PAPER", 176 * kMm, 250 * kMm}, {"JPOSTCARD", 100 * kMm, 148 * kMm},
    {"JDOUBLEPOSTCARD", 200 * kMm, 148 * kMm}, {"A5", 148 * kMm, 210 * kMm}, {"A6", 105 * kMm, 148 * kMm},
    {"JB6", 128 * kMm, 182 * kMm},
};

// Inches per unit of the Measure and CustomMediaSizeUnits enumerations.
double InchesOf(double measure) {
  // 1 stands for millimetres and 2 for tenths of a millimetre; other values count as inches.
  if (measure == 1) return kMm;
  if (measure == 2) return kMm / 10;
  return 1;
}

// Covers both an absent attribute and one without numbers, so callers need no null test.
int Int(const Value* v, int fallback) { return v && !v->numbers.empty() ? v->IntAt() : fallback; }

}  // namespace

Session::Session(const Options& options, bool little_endian, Result* result)
    : options_(options), little_(little_endian), result_(result) {}

// Only a page still open has these left to release, since EndPage sets both pointers to null after
// destroying them.
Session::~Session() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

// Returns false so that handlers can fail in a single return statement. A later call overwrites
// the earlier message, which ExecStream uses to wrap an inner error.
bool Session::Fail(const std::string& why, size_t at) {
  result_->error = why;
  result_->error_offset = at;
  return false;
}

// The text for why is built before the condition is tested, so its expression must be valid even
// when the check passes.
bool Session::Expect(bool condition, const std::string& why, const Operation& op) {
  return condition || Fail(DescribeOperator(op.tag) + ": " + why, op.offset);
}

// The order of the checks matters: nesting first, then embedded data, then the operators allowed
// without a data source, then those allowed without a page. Each later stage relies on the earlier
// ones having returned or failed.
bool Session::Run(const Operation& op) {
  if (ended_) return Fail(DescribeOperator(op.tag) + " after EndSession", op.offset);
  // Inside an image, pattern, font header, character, stream or scan only
  // their own operators may stand.
  struct Group {
    bool open;
    uint8_t read, end;
    const char* what;
  };
  // Images and raster patterns share image_, and its pattern flag decides which read and end
  // operators are allowed. The other groups each have a flag of their own.
  const Group groups[] = {
      {image_ && !image_->pattern, kReadImage, kEndImage, "an image"},
      {image_ && image_->pattern, kReadRastPattern, kEndRastPattern, "a raster pattern"},
      {in_font_header_, kReadFontHeader, kEndFontHeader, "a font header"},
      {in_char_, kReadChar, kEndChar, "a character"},
      {in_stream_, kReadStream, kEndStream, "a stream"},
      {in_scan_, kScanLineRel, kEndScan, "a scan"},
  };
  for (const Group& g : groups)
    if (g.open && op.tag != g.read && op.tag != g.end)
      return Fail(DescribeOperator(op.tag) + " inside " + g.what, op.offset);
  // Handled ahead of the general checks, so a ReadStream further down can only be one outside a
  // stream. Several ReadStream operators in a row add to the same stored stream.
  if (in_stream_ && op.tag == kReadStream) {
    if (!Expect(op.has_data, "has no embedded data", op)) return false;
    // The length attribute may be missing, but if present it must match the embedded data exactly.
    if (const Value* length = op.Get(aStreamDataLength))
      if (!Expect((*length)[0] == double(op.data.size()),
                  "embedded data of " + std::to_string(op.data.size()) + " bytes where StreamDataLength says " +
                      std::to_string(length->IntAt()),
                  op))
        return false;
    auto& s = streams_[stream_name_];
    // The limit applies to the whole stream gathered so far, not to the single block, and is
    // tested before the bytes are stored.
    if (!Expect(s.size() + op.data.size() <= kMaxStreamBytes, "a stream longer than this reader holds", op)) return false;
    s.insert(s.end(), op.data.begin(), op.data.end());
    return true;
  }
  // Path operators take embedded data only when they give NumberOfPoints; without it their points
  // must come from attributes.
  const bool data_expected = op.tag == kReadImage || op.tag == kReadRastPattern || op.tag == kReadFontHeader ||
                             op.tag == kReadChar || op.tag == kReadStream || op.tag == kPassThrough ||
                             op.tag == kScanLineRel || op.tag == kVendorUnique || op.tag == kEchoComment ||
                             ((op.tag == kLinePath || op.tag == kLineRelPath || op.tag == kBezierPath ||
                               op.tag == kBezierRelPath) &&
                              op.Find(aNumberOfPoints));
  if (op.has_data && !data_expected) return Fail(DescribeOperator(op.tag) + " takes no embedded data", op.offset);
  // VendorUnique, EchoComment and ScanLineRel may come with or without data, so its absence is no
  // error for them.
  if (!op.has_data && data_expected && op.tag != kVendorUnique && op.tag != kEchoComment && op.tag != kScanLineRel)
    return Fail(DescribeOperator(op.tag) + " has no embedded data", op.offset);

  // These operators are settled before the data source test, because they may stand outside an
  // open source or are the ones that open and close it.
  switch (op.tag) {
    case kComment:
      if (const Value* v = op.Get(aCommentData)) result_->comments.push_back(v->Text());
      return true;
    case kPassThrough:
    case kVendorUnique:
    case kEchoComment:
    case kQuery:
    case kDiagnostic3:
      return true;
    case kBeginSession:
    case kEndSession:
    case kOpenDataSource:
    case kCloseDataSource:
      return Framing(op);
    default:
      break;
  }
  if (!source_open_) return Fail(DescribeOperator(op.tag) + " outside an open data source", op.offset);
  switch (op.tag) {
    case kBeginPage: return BeginPage(op);
    case kEndPage: return EndPage(op);
    case kBeginImage: case kReadImage: case kEndImage:
    case kBeginRastPattern: case kReadRastPattern: case kEndRastPattern:
      return ImageOperation(op);
    case kBeginFontHeader: case kReadFontHeader: case kEndFontHeader:
    case kBeginChar: case kReadChar: case kEndChar: case kRemoveFont:
      return FontOperation(op);
    case kBeginStream: {
      const Value* name = op.Get(aStreamName);
      if (!Expect(name != nullptr, "names no stream", op)) return false;
      in_stream_ = true;
      stream_name_ = name->Text();
      // Defining a name again discards the bytes stored under it, so the new stream does not grow
      // onto the old one.
      streams_[stream_name_].clear();
      return true;
    }
    case kReadStream: return Fail(DescribeOperator(op.tag) + " outside a stream", op.offset);
    // The assignment yields false and the negation turns it into true, so a matched end clears the
    // flag and returns success in one expression. EndScan and EndUserDefinedLineCap work the same
    // way.
    case kEndStream: return Expect(in_stream_, "without BeginStream", op) && !(in_stream_ = false);
    case kRemoveStream:
    case kExecStream: {
      const Value* name = op.Get(aStreamName);
      if (!Expect(name && streams_.count(name->Text()), "names no stream that was defined", op)) return false;
      if (op.tag == kRemoveStream) {
        streams_.erase(name->Text());
        return true;
      }
      return ExecStream(op, streams_[name->Text()]);
    }
    default: break;
  }
  // Image, font and stream operators have already returned, so they may be used between pages.
  if (!in_page_) {
    // Besides the definitions above, only state operators may stand outside a page.
    if (op.tag != kSetColorSpace && op.tag != kSetDefaultGS)
      return Fail(DescribeOperator(op.tag) + " outside a page", op.offset);
  }
  switch (op.tag) {
    case kBeginScan: in_scan_ = true; return true;
    case kEndScan: return Expect(in_scan_, "without BeginScan", op) && !(in_scan_ = false);
    case kScanLineRel: result_->notes.push_back("scan lines are read but not drawn"); return true;
    case kText: case kTextPath: return TextOperation(op);
    default: break;
  }
  // Relies on the numeric order of the operator tags: every value from kNewPath through
  // kRoundRectanglePath goes to PathOperation. The three tags on the next line are named one by
  // one.
  if (op.tag >= kNewPath && op.tag <= kRoundRectanglePath) return PathOperation(op);
  if (op.tag == kCloseSubPath || op.tag == kSetCursor || op.tag == kSetCursorRel) return PathOperation(op);
  return StateOperation(op);
}

// Runs a user-defined stream: its own stream header line, then operators
// carried out as if they stood in place of ExecStream. The bytes are copied
// first, since the stream may remove itself.
bool Session::ExecStream(const Operation& op, std::vector<uint8_t> bytes) {
  // Bounds the recursion through Run, so a stream that executes itself ends in an error instead of
  // exhausting the stack.
  if (!Expect(exec_depth_ < kMaxExecDepth, "streams executed more than four deep", op)) return false;
  const auto line_end = std::find(bytes.begin(), bytes.end(), uint8_t('\n'));
  if (!Expect(!bytes.empty() && (bytes[0] == ')' || bytes[0] == '(') && line_end != bytes.end(),
              "a stream that does not begin with a stream header line", op))
    return false;
  // The first byte gives the stream's own byte order, ')' for little-endian and '(' for
  // big-endian, which may differ from that of the enclosing stream. Scanning starts just after the
  // newline.
  Scanner scanner(bytes, size_t(line_end - bytes.begin()) + 1, bytes[0] == ')');
  ++exec_depth_;
  bool ok = true;
  for (;;) {
    Operation inner;
    const Scanner::Step step = scanner.Next(&inner);
    if (step == Scanner::Step::kEnd) break;
    std::string why;
    // The first problem found wins: a scanning error or escape, then whitespace in strict mode,
    // then the check_ callback if one is set. Run is called only when none of these objects.
    if (step != Scanner::Step::kOperation) why = step == Scanner::Step::kError ? scanner.Error() : "an escape inside a stream";
    else if (options_.mode == Mode::kStrict && scanner.WhitespaceBytes() > 0) why = "whitespace between the stream's tokens";
    else if (check_) why = check_(inner);
    // After a scanning error inner may be incomplete, so the position comes from the scanner
    // instead.
    const size_t at = step == Scanner::Step::kError ? scanner.ErrorOffset() : inner.offset;
    if (why.empty() && !Run(inner)) why = result_->error;
    if (!why.empty()) {
      // Puts the inner message and its position behind the name of the executing operator, and
      // moves the reported offset to that operator. With nested streams each level adds its own
      // prefix.
      ok = Fail(DescribeOperator(op.tag) + ": at byte " + std::to_string(at) + " of the stream: " + why, op.offset);
      break;
    }
  }
  // Reached on failure too, since the loop is left by break, so the depth stays balanced.
  --exec_depth_;
  return ok;
}

// Enforces the nesting of session, data source and page: each opens only inside the one before it,
// and closes only when the one within it is closed.
bool Session::Framing(const Operation& op) {
  switch (op.tag) {
    case kBeginSession: {
      if (!Expect(!in_session_, "inside a session", op)) return false;
      const Value* units = op.Get(aUnitsPerMeasure);
      const Value* measure = op.Get(aMeasure);
      if (!Expect(units && measure, "lacks UnitsPerMeasure or Measure", op)) return false;
      // Both values are later used as divisors for the page scale. Testing for greater than zero
      // also refuses a NaN.
      if (!Expect((*units)[0] > 0 && (*units)[1] > 0, "has units per measure of zero", op)) return false;
      measure_inches_ = InchesOf((*measure)[0]);
      // Converts to units per inch: 10 units per millimetre become 10 / (1 / 25.4) = 254.
      units_x_ = (*units)[0] / measure_inches_;
      units_y_ = (*units)[1] / measure_inches_;
      in_session_ = true;
      return true;
    }
    case kOpenDataSource:
      if (!Expect(in_session_ && !source_open_, "needs a session without an open data source", op)) return false;
      // A DataOrg of 1 means little-endian. It has to agree with the order the session was created
      // with; if it is absent nothing is compared.
      if (const Value* org = op.Get(aDataOrg))
        if (!Expect(((*org)[0] == 1) == little_, "declares the other byte order than the stream header", op)) return false;
      source_open_ = true;
      return true;
    case kCloseDataSource:
      if (!Expect(source_open_ && !in_page_, "needs an open data source and no open page", op)) return false;
      source_open_ = false;
      return true;
    default:  // EndSession
      if (!Expect(in_session_ && !source_open_, "needs a session whose data source is closed", op)) return false;
      in_session_ = false;
      // From here on Run refuses every further operator, so a second session cannot follow in the
      // same stream.
      ended_ = true;
      return true;
  }
}

bool Session::Finish(size_t at) {
  // Comes before the checks so that it also happens when the stream turns out to be incomplete.
  KeepRemainingFonts();
  if (image_ || in_font_header_ || in_char_ || in_stream_ || in_scan_)
    return Fail("the stream ends inside an image, pattern, font, character, stream or scan", at);
  // In this form neither an open page nor a missing EndSession is an error; only a graphics state
  // still pushed is.
  if (ended_form_) return saved_.empty() || Fail("the stream ends with a graphics state still pushed", at);
  if (in_page_) return Fail("the stream ends inside a page", at);
  if (!ended_) return Fail("the stream ends before EndSession", at);
  return true;
}

bool Session::BeginPage(const Operation& op) {
  if (!Expect(!in_page_, "inside a page", op)) return false;
  orientation_ = Int(op.Get(aOrientation), 0);
  // Letter size holds when the operator gives neither MediaSize nor CustomMediaSize. If both are
  // given, MediaSize wins.
  double w = 8.5, h = 11;
  if (const Value* size = op.Get(aMediaSize)) {
    const MediaEntry* found = nullptr;
    if (IsArrayType(size->type)) {
      std::string name = size->Text();
      // The cast is needed because toupper is undefined for negative char values.
      for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
      for (const MediaEntry& m : kMedia)
        if (name == m.name) found = &m;
    } else if ((*size)[0] >= 0 && (*size)[0] < double(std::size(kMedia))) {
      // A negative number, a NaN or an index past the table fails the test above and leaves found
      // null, which is reported below.
      found = &kMedia[size_t((*size)[0])];
    }
    if (!found) return Fail(DescribeOperator(op.tag) + ": a MediaSize this reader does not know", op.offset);
    w = found->width;
    h = found->height;
  } else if (const Value* custom = op.Get(aCustomMediaSize)) {
    const double unit = InchesOf(Int(op.Get(aCustomMediaSizeUnits), 0));
    w = (*custom)[0] * unit;
    h = (*custom)[1] * unit;
  }
  // Set before the early return for sessions that do not draw, so page nesting and state are
  // checked in the same way there.
  in_page_ = true;
  state_ = State{};
  saved_.clear();
  have_cursor_ = false;
  if (!options_.draw) return true;
  // Without a requested resolution, one session unit becomes one pixel.
  const double dpi_x = options_.dpi > 0 ? options_.dpi : units_x_;
  const double dpi_y = options_.dpi > 0 ? options_.dpi : units_y_;
  // A letter page at 300 dpi comes to 2550 by 3300 pixels. The test below is written as a negation
  // so that NaN sizes fail too, and multiplies as doubles so that the area cannot overflow an
  // integer.
  const double pw = std::round(w * dpi_x), ph = std::round(h * dpi_y);
  if (!(pw >= 1 && ph >= 1 && pw * ph <= double(options_.max_page_pixels) && pw < 32767 && ph < 32767))
    return Fail(DescribeOperator(op.tag) + ": a page of " + std::to_string(pw) + " x " + std::to_string(ph) +
                    " pixels is beyond what this reader draws", op.offset);
  // Pixels per session unit: with 600 units per inch drawn at 300 dpi, the scale is 0.5.
  scale_x_ = dpi_x / units_x_;
  scale_y_ = dpi_y / units_y_;
  // This format stores four bytes per pixel, which the row copy in EndPage depends on.
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(pw), int(ph));
  cr_ = cairo_create(surface_);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
  cairo_set_source_rgb(cr_, 1, 1, 1);
  cairo_paint(cr_);
  ApplyDefaultCtm();
  return true;
}

// Rebuilds the matrix from scratch, so it serves both for a new page and for SetPageDefaultCTM.
// The surface keeps its size for every orientation; only the coordinate system turns.
void Session::ApplyDefaultCtm() {
  if (!cr_) return;
  cairo_identity_matrix(cr_);
  const double w = cairo_image_surface_get_width(surface_), h = cairo_image_surface_get_height(surface_);
  switch (orientation_) {
    // The origin moves to the bottom left corner, x runs up the page and y to the right. On a
    // surface 3300 pixels high with a scale of 1, the point (100, 50) lands on pixel (50, 3200).
    case 1: cairo_translate(cr_, 0, h); cairo_rotate(cr_, -std::numbers::pi / 2); break;
    case 2: cairo_translate(cr_, w, h); cairo_rotate(cr_, std::numbers::pi); break;
    case 3: cairo_translate(cr_, w, 0); cairo_rotate(cr_, std::numbers::pi / 2); break;
    default: break;
  }
  // Applied last, so the translations above are in pixels while coordinates given later are in
  // session units.
  cairo_scale(cr_, scale_x_, scale_y_);
}

bool Session::EndPage(const Operation& op) {
  if (!Expect(in_page_, "without BeginPage", op)) return false;
  // Only strict mode insists that pushes and pops balance; otherwise the leftover states are
  // dropped below.
  if (options_.mode == Mode::kStrict && !Expect(saved_.empty(), "with a graphics state still pushed", op))
    return false;
  in_page_ = false;
  saved_.clear();
  if (!cr_) return true;
  // Values cairo refuses (a scale of 0, a NaN) stop its drawing of the page.
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS)
    result_->notes.push_back(std::string("cairo stopped drawing a page: ") + cairo_status_to_string(cairo_status(cr_)));
  // Cairo requires a flush before the pixel memory is read directly.
  cairo_surface_flush(surface_);
  Page page;
  page.width = cairo_image_surface_get_width(surface_);
  page.height = cairo_image_surface_get_height(surface_);
  page.pixels.resize(size_t(page.width) * size_t(page.height));
  // Rows are copied one at a time because cairo may pad each row beyond the four bytes per pixel
  // that the page keeps.
  const int stride = cairo_image_surface_get_stride(surface_);
  for (int y = 0; y < page.height; ++y)
    std::memcpy(&page.pixels[size_t(y) * size_t(page.width)], cairo_image_surface_get_data(surface_) + size_t(y) * size_t(stride),
                size_t(page.width) * 4);
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
  // Null pointers tell the other handlers that nothing is being drawn and keep the destructor from
  // releasing these twice.
  cr_ = nullptr;
  surface_ = nullptr;
  ++result_->page_count;
  // Without a receiver the pages pile up in the result. With one, each page is handed over at once
  // with its number, counting from 1, and a refusal stops the run.
  if (!receiver_) {
    result_->pages.push_back(std::move(page));
    return true;
  }
  return receiver_->page(page, result_->page_count) ||
         Fail("page " + std::to_string(result_->page_count) + " was not taken by its receiver", op.offset);
}

// Works in two stages: the first switch updates the tracked state and needs no surface, the second
// acts on cairo directly. An operator known to neither is refused only while drawing.
bool Session::StateOperation(const Operation& op) {
  State& s = state_;
  switch (op.tag) {
    // The saved states and cairo's own stack are pushed and popped together and must stay in step,
    // or a later cairo_restore would not match.
    case kPushGS:
      saved_.push_back(state_);
      if (cr_) cairo_save(cr_);
      return true;
    case kPopGS:
      if (!Expect(!saved_.empty(), "without PushGS", op)) return false;
      state_ = saved_.back();
      saved_.pop_back();
      if (cr_) {
        // The copy holds user coordinates, so after the restore the same numbers are placed by the
        // restored matrix. The path must be cleared in between, as cairo_restore leaves it alone
        // and the points would otherwise appear twice.
        cairo_path_t* path = cairo_copy_path(cr_);
        cairo_restore(cr_);
        cairo_new_path(cr_);
        cairo_append_path(cr_, path);
        cairo_path_destroy(path);
      }
      return true;
    case kSetDefaultGS:
      state_ = State{};
      return true;
    case kSetColorSpace: {
      const Value* space = op.Get(aColorSpace);
      if (space) s.colour_space = space->IntAt();
      // Cleared even when no PaletteData follows, so gray levels go back to being direct values
      // instead of palette indexes.
      s.palette.clear();
      if (const Value* palette = op.Get(aPaletteData)) s.palette.assign(palette->raw.begin(), palette->raw.end());
      return true;
    }
    case kSetBrushSource: return SetSource(op, &s.brush);
    case kSetPenSource: return SetSource(op, &s.pen);
    // The integer read supplies the default of 1; the second assignment then keeps any fraction of
    // a given width.
    case kSetPenWidth: s.pen_width = Int(op.Get(aPenWidth), 1); if (const Value* v = op.Get(aPenWidth)) s.pen_width = (*v)[0]; return true;
    case kSetROP: s.rop = Int(op.Get(aROP3), 252); return true;
    case kSetSourceTxMode: s.source_tx = Int(op.Get(aTxMode), 0); return true;
    case kSetPaintTxMode: s.paint_tx = Int(op.Get(aTxMode), 0); return true;
    case kSetFillMode: s.fill_mode = Int(op.Get(aFillMode), 0); return true;
    case kSetClipMode: s.clip_mode = Int(op.Get(aClipMode), 0); return true;
    case kSetCharAngle: if (const Value* v = op.Get(aCharAngle)) s.char_angle = (*v)[0]; return true;
    case kSetCharScale: if (const Value* v = op.Get(aCharScale)) { s.char_scale_x = (*v)[0]; s.char_scale_y = (*v)[1]; } return true;
    case kSetCharShear: if (const Value* v = op.Get(aCharShear)) { s.char_shear_x = (*v)[0]; s.char_shear_y = (*v)[1]; } return true;
    case kSetFont: {
      const Value* name = op.Get(aFontName);
      if (!Expect(name != nullptr, "names no font", op)) return false;
      s.font = name->Text();
      // Without a CharSize the previous size stays in force.
      if (const Value* size = op.Get(aCharSize)) s.char_size = (*size)[0];
      return true;
    }
    // Accepted without effect on the tracked state or the drawing.
    case kSetCharBoldValue: case kSetCharSubMode: case kSetCharAttributes: case kSetHalftoneMethod:
    case kSetColorTreatment: case kSetNeutralAxis: case kSetColorTrapping: case kSetAdaptiveHalftoning:
      return true;
    case kBeginUserDefinedLineCap: in_line_cap_ = true; return true;
    case kEndUserDefinedLineCap: return Expect(in_line_cap_, "without BeginUserDefinedLineCap", op) && !(in_line_cap_ = false);
    default: break;
  }
  // Everything below needs a cairo context, so without one the remaining operators count as done.
  if (!cr_) return true;
  switch (op.tag) {
    case kSetLineCap: {
      static constexpr cairo_line_cap_t kCaps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE, CAIRO_LINE_CAP_SQUARE};
      // Clamping keeps the index inside the table whatever the stream says; styles 2 and 3 share
      // the square cap.
      cairo_set_line_cap(cr_, kCaps[std::clamp(Int(op.Get(aLineCapStyle), 0), 0, 3)]);
      return true;
    }
    case kSetLineJoin: {
      static constexpr cairo_line_join_t kJoins[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND, CAIRO_LINE_JOIN_BEVEL, CAIRO_LINE_JOIN_BEVEL};
      cairo_set_line_join(cr_, kJoins[std::clamp(Int(op.Get(aLineJoinStyle), 0), 0, 3)]);
      return true;
    }
    case kSetMiterLimit:
      // A missing length changes nothing, and one below 1 is raised to 1.
      if (const Value* v = op.Get(aMiterLength)) cairo_set_miter_limit(cr_, std::max(1.0, (*v)[0]));
      return true;
    case kSetLineDash: {
      const Value* style = op.Get(aLineDashStyle);
      std::vector<double> dashes = style ? style->numbers : std::vector<double>{};
      double total = 0;
      for (double d : dashes) total += std::abs(d);
      // Cairo treats a pattern of nothing but zeros as an error and would stop drawing the page.
      // An empty list gives a solid line instead.
      if (total <= 0) dashes.clear();
      const Value* offset = op.Get(aDashOffset);
      cairo_set_dash(cr_, dashes.data(), int(dashes.size()), offset ? (*offset)[0] : 0);
      return true;
    }
    case kSetPageDefaultCTM: ApplyDefaultCtm(); return true;
    case kSetPageOrigin: if (const Value* v = op.Get(aPageOrigin)) cairo_translate(cr_, (*v)[0], (*v)[1]); return true;
    case kSetPageRotation:
      // Cairo's positive angles turn clockwise on a surface whose y axis points down, so the sign
      // is reversed and 90 turns counter-clockwise.
      if (const Value* v = op.Get(aPageAngle)) cairo_rotate(cr_, -(*v)[0] * std::numbers::pi / 180);
      return true;
    case kSetPageScale:
      // A factor of zero, infinity or NaN is skipped, because it would leave a matrix cairo cannot
      // invert and put the context in an error state.
      if (const Value* v = op.Get(aPageScale))
        if (std::isnormal((*v)[0]) && std::isnormal((*v)[1])) cairo_scale(cr_, (*v)[0], (*v)[1]);
      return true;
    case kSetClipToPage: cairo_reset_clip(cr_); return true;
    case kSetClipReplace:
    case kSetClipIntersect:
    case kSetClipRectangle: {
      // cairo_clip consumes the current path, so a copy is kept and appended again afterwards.
      // Each way out of this case has to destroy the copy.
      cairo_path_t* path = cairo_copy_path(cr_);
      if (op.tag == kSetClipRectangle) {
        const Value* box = op.Get(aBoundingBox);
        if (!Expect(box != nullptr, "has no BoundingBox", op)) { cairo_path_destroy(path); return false; }
        cairo_new_path(cr_);
        // The box gives two corners while cairo wants a corner and a size: (10, 20, 110, 70)
        // becomes 100 wide and 50 high at (10, 20).
        cairo_rectangle(cr_, (*box)[0], (*box)[1], (*box)[2] - (*box)[0], (*box)[3] - (*box)[1]);
      }
      // cairo_clip can only narrow the existing clip, so a replacement has to drop it first.
      if (op.tag == kSetClipReplace) cairo_reset_clip(cr_);
      cairo_set_fill_rule(cr_, s.clip_mode == 1 ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
      if (Int(op.Get(aClipRegion), 0) == 1) {
        // The exterior: the page with the path cut out.
        cairo_save(cr_);
        // The page rectangle is added in pixels, whatever the current matrix is. The path is not
        // part of what cairo_restore brings back, so the rectangle stays while the matrix returns.
        cairo_identity_matrix(cr_);
        cairo_rectangle(cr_, 0, 0, cairo_image_surface_get_width(surface_), cairo_image_surface_get_height(surface_));
        cairo_restore(cr_);
        // With even-odd filling, a point inside a simple path is enclosed twice, by path and page,
        // and so falls outside the clip. The rule is set after the restore, which would otherwise
        // undo it.
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
      }
      cairo_clip(cr_);
      cairo_append_path(cr_, path);
      cairo_path_destroy(path);
      return true;
    }
    case kSetPathToClip:
      result_->notes.push_back("SetPathToClip is read but the clip is not made the path");
      return true;
    default:
      return Fail(DescribeOperator(op.tag) + " is not handled by this reader", op.offset);
  }
}

bool Session::SetSource(const Operation& op, Source* source) {
  // Collected separately and assigned only at the end, so a failed operator leaves the previous
  // brush or pen untouched.
  Source next;
  const bool brush = op.tag == kSetBrushSource;
  if (op.Find(brush ? aNullBrush : aNullPen)) {
    next.kind = 0;
  } else if (const Value* gray = op.Get(aGrayLevel)) {
    double g = (*gray)[0];
    // Real levels run from 0 to 1 and are brought to the 0 to 255 range of the integer ones, so
    // both kinds share the code below.
    if (gray->type == kReal32) g *= 255;
    if (!state_.palette.empty()) {
      // A palette entry takes one byte in colour space 1 and three otherwise.
      const size_t per = state_.colour_space == 1 ? 1 : 3;
      // A value that is not finite becomes index 0, and clamping keeps the conversion to an
      // integer defined. Index 5 in a three-byte palette starts at byte 15 and needs at least 18
      // bytes.
      const size_t at = size_t(std::isfinite(g) ? std::clamp(g, 0.0, 65535.0) : 0.0) * per;
      if (!Expect(at + per <= state_.palette.size(), "a palette index beyond the palette", op)) return false;
      next.r = state_.palette[at] / 255.0;
      // The middle offset is 0 for one-byte entries, so all three components read the same byte,
      // and 1 for three-byte entries.
      next.g = state_.palette[at + (per - 1) / 2] / 255.0;
      next.b = state_.palette[at + per - 1] / 255.0;
    } else {
      next.r = next.g = next.b = std::clamp(g, 0.0, 255.0) / 255.0;
    }
  } else if (const Value* rgb = op.Get(aRGBColor) ? op.Get(aRGBColor) : op.Get(aPrimaryArray)) {
    if (!Expect(rgb->numbers.size() >= 3, "a colour of fewer than three components", op)) return false;
    // Real components already run from 0 to 1; the others are taken as 0 to 255.
    const double scale = rgb->type == kReal32Array ? 1.0 : 1 / 255.0;
    next.r = std::clamp(rgb->numbers[0] * scale, 0.0, 1.0);
    next.g = std::clamp(rgb->numbers[1] * scale, 0.0, 1.0);
    next.b = std::clamp(rgb->numbers[2] * scale, 0.0, 1.0);
  } else if (const Value* id = op.Get(aPatternSelectID)) {
    const auto found = patterns_.find(id->IntAt());
    if (!Expect(found != patterns_.end(), "selects a pattern that was not defined", op)) return false;
    next.kind = 2;
    next.pattern = found->second;
    if (const Value* origin = op.Get(aPatternOrigin)) {
      next.origin_x = (*origin)[0];
      next.origin_y = (*origin)[1];
    }
    // The size is chosen in steps: the pattern's own dimensions are the fallback, an entry in
    // pattern_sizes_ for the same id replaces them, and a NewDestinationSize on this operator
    // takes precedence over both.
    next.width = found->second->width;
    next.height = found->second->height;
    if (const Value* size = op.Get(aNewDestinationSize)) {
      next.width = (*size)[0];
      next.height = (*size)[1];
    } else if (const auto d = pattern_sizes_.find(id->IntAt()); d != pattern_sizes_.end()) {
      next.width = d->second.first;
      next.height = d->second.second;
    }
  } else {
    return Fail(DescribeOperator(op.tag) + ": no colour, null source or pattern", op.offset);
  }
  *source = next;
  return true;
}

}  // namespace pxl_testing
