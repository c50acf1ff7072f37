/*
 * Collects facts about a print job in a record on the device context and turns them into PJL
 * comment lines. The record is created first, then gains an entry per page and the job-wide
 * values; whoever stores a value also flags its item, and the reader skips items without a flag.
 * ReadJobInfoComment writes whole lines into a buffer and remembers its place in the record, so a
 * long text can be fetched in pieces. The page count is taken at the first read, so pages must be
 * complete by then; RestartJobInfoRecord installs a new page list and makes the next read count
 * again.
 */
#include "module/job/jobsettings/print_job_info.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "module/job/jobsettings/job_settings.h"
#include "module/settings/capabilities.h"
#include "module/settings/setting_numbers.h"

namespace {

using Item = JobInfoItem;

constexpr std::string_view kLinePrefix = "@PJL COMMENT PRINTJOBINFO ";
// This bounds the longest line that AppendJobInfoComment can emit: with the 26-character prefix
// and a one-byte line end, 513 - 26 - 1 = 486 characters remain for the item's text.
constexpr size_t kPieceBytes = 513;

// The record stores positions in these tables, so reordering entries or inserting one in the
// middle changes what existing values print.
constexpr const char* kPdlNames[] = {"UNKNOWN", "VOLMA", "POSTSCRIPT", "PCLXL", "RQTM"};
constexpr const char* kJobTypeNames[] = {"PRINT", "SENDOVA", "INTERNETFAX", "FORMREGISTRATION"};
constexpr const char* kStoredJobTypeNames[] = {"IMMEDIATE", "SECURITY",     "PROOF",          "DELAY",
                                               "QUICKCOPY", "PERSONALBOX", "PRIVATEMAILBOX", "PUBLICMAILBOX"};
constexpr const char* kDuplexNames[] = {"SIMPLEX", "DUPLEX", "TUMBLE"};
constexpr const char* kBookletNames[] = {"NOBOOKLET", "NONEDIVIDE", "AUTODIVIDE", "MANUALDIVIDE"};
constexpr const char* kPageOrderNames[] = {"1TON", "NTO1"};
// ON comes first here but second in kTonerSaveNames. A staple value of 1 therefore prints OFF,
// while a toner-save value of 1 prints ON.
constexpr const char* kOnOffNames[] = {"ON", "OFF"};
constexpr const char* kSlipSheetNames[] = {"NOSLIPSHEET", "EMPTY", "COPY"};
constexpr const char* kTonerSaveNames[] = {"OFF", "ON"};
constexpr const char* kColorModeNames[] = {"GRAYSCALE", "COLOR", "UNICOLOR", "BICOLOR"};
constexpr const char* kPageModeNames[] = {"UNKNOWN", "COLOR", "MONOCHROME", "EMPTY"};

// These values index the name tables above and must move with them. The gaps are deliberate
// positions: personal box is 5 because QUICKCOPY occupies 4, and form registration is 3 because
// INTERNETFAX occupies 2.
enum : int32_t { kJobPrint = 0, kJobSendova = 1, kJobFormRegistration = 3 };
enum : int32_t { kStoredImmediate = 0, kStoredSecurity, kStoredProof, kStoredDelay, kStoredPersonalBox = 5 };
enum : int32_t { kNoBooklet = 0, kNoneDivide, kAutoDivide, kManualDivide };
enum : int32_t { kOn = 0, kOff = 1 };
enum : int32_t { kGrayscale = 0, kColor = 1 };

template <size_t N>
const char* TableText(const char* const (&table)[N], int32_t index) {
  // An index outside the table, negative ones included, yields null, which the callers take as
  // "leave this out".
  return index >= 0 && static_cast<size_t>(index) < N ? table[index] : nullptr;
}

PrintJobInfoRecord* RecordOf(DEVDATA* devdata) { return devdata != nullptr ? devdata->jobInformation : nullptr; }

bool IsFormRegistration(DEVDATA* devdata) { return ReadSettingNumber(devdata, SettingId::kPrintTypeForm) == 1; }

// The tile count of a poster job from its tiles-per-side code.
int32_t PosterTiles(int32_t code) {
  // The code holds the tiles per side in both of its bytes: 514 is 2 * 256 + 2, so 2 * 2 = 4
  // tiles, and 771 is 3 * 256 + 3, so 9. Any other code counts as 0 tiles.
  switch (code) {
    case 514: return 4;
    case 771: return 9;
    case 1028: return 16;
    default: return 0;
  }
}

std::string Printf(const char* format, auto... values) {
  char line[512];
  const int n = std::snprintf(line, sizeof line, format, values...);
  // snprintf reports the length the full text would have had, which can exceed the array. The cap
  // of 511 keeps the copy inside what was really written.
  return n < 0 ? std::string() : std::string(line, std::min<size_t>(static_cast<size_t>(n), sizeof line - 1));
}

// Joins the flagged fields of one page, for example
// SIZE[210.0X297.0]:MODE[MONOCHROME]:INTRAY[1]:DUPLEX[SIMPLEX].
std::string PageFields(const PrintJobInfoRecord& r, const PrintJobInfoPageEntry& page) {
  std::string fields;
  auto add = [&](const std::string& field) {
    // The colon goes in front of a field, and just when something precedes it, so a field that is
    // left out leaves no stray separator.
    if (!fields.empty()) fields += ':';
    fields += field;
  };
  if (r.Has(Item::kPageSize) && page.size[0] != 0) add(Printf("SIZE[%s]", page.size.data()));
  const char* mode = TableText(kPageModeNames, page.mode);
  if (r.Has(Item::kPageMode) && mode != nullptr) {
    add(Printf("MODE[%s]", mode));
    // The number of colours is given for colour pages only and always directly follows their mode.
    if (page.mode == kPageModeColor && r.Has(Item::kPageColors)) add(Printf("COLORS[%d]", page.colours));
  }
  if (r.Has(Item::kPageInTray)) add(Printf("INTRAY[%u]", page.inputTray));
  const char* duplex = TableText(kDuplexNames, page.duplex);
  if (r.Has(Item::kPageDuplex) && duplex != nullptr) add(Printf("DUPLEX[%s]", duplex));
  return fields;
}

// The item's text; empty leaves the item out.
std::string ItemText(const PrintJobInfoRecord& r, Item item) {
  auto named = [](const char* key, const char* value) {
    return value != nullptr ? std::string(key) + "=" + value : std::string();
  };
  // Zero and negative numbers drop the line. A poster with an unknown tile code, stored as 0, is
  // left out this way.
  auto positive = [](const char* format, int32_t value) { return value > 0 ? Printf(format, value) : std::string(); };
  const bool print = r.jobType == kJobPrint;
  switch (item) {
    case Item::kVersion: return "VERSION=1.3.0";
    case Item::kBegin: return "BEGIN";
    case Item::kPdlType: {
      const char* pdl = TableText(kPdlNames, r.pdl);
      return pdl != nullptr ? Printf("PDLTYPE=PDL[%s]:VERSION[%s]", pdl, r.pdlVersion.data()) : std::string();
    }
    case Item::kPassThrough: return named("PASSTHROUGH", TableText(kOnOffNames, r.passThrough));
    case Item::kJobType: return named("JOBTYPE", TableText(kJobTypeNames, r.jobType));
    case Item::kStoredJobType: return named("STOREDJOBTYPE", TableText(kStoredJobTypeNames, r.storedJobType));
    case Item::kJobCopies: return positive("JOBCOPIES=%d", r.jobCopies);
    case Item::kPageCopies: return positive("PAGECOPIES=%d", r.pageCopies);
    case Item::kDuplexType: return named("DUPLEXTYPE", TableText(kDuplexNames, r.duplexType));
    case Item::kColorMode: return named("COLORMODE", TableText(kColorModeNames, r.colorMode));
    case Item::kNup: return positive("NUP=%d", r.pagesPerSheet);
    case Item::kPoster: return positive("POSTER=%d", r.posterTiles);
    case Item::kBookletType: {
      const char* type = TableText(kBookletNames, r.bookletType);
      if (type == nullptr) return {};
      if (r.bookletType != kAutoDivide && r.bookletType != kManualDivide)
        return Printf("BOOKLETTYPE=TYPE[%s]", type);
      // A divided booklet is meaningless without its threshold, so a threshold of 0 or less drops
      // the whole item and not just the THRESHOLD part.
      return r.bookletThreshold > 0 ? Printf("BOOKLETTYPE=TYPE[%s]:THRESHOLD[%d]", type, r.bookletThreshold)
                                    : std::string();
    }
    case Item::kPageOrder: return named("PAGEORDER", TableText(kPageOrderNames, r.pageOrder));
    case Item::kStaple: return print ? named("STAPLE", TableText(kOnOffNames, r.staple)) : std::string();
    case Item::kPunch: return print ? named("PUNCH", TableText(kOnOffNames, r.punch)) : std::string();
    case Item::kSlipSheet: return named("SLIPSHEET", TableText(kSlipSheetNames, r.slipSheet));
    case Item::kTonerSave: return named("TONERSAVE", TableText(kTonerSaveNames, r.tonerSave));
    // The page and sheet totals are printed even at 0, unlike the copy, N-up and poster numbers.
    case Item::kPhysicalPages: return Printf("PHYSICALPAGES=%lu", static_cast<unsigned long>(r.physicalPages));
    case Item::kLogicalPages: return Printf("LOGICALPAGES=%lu", static_cast<unsigned long>(r.logicalPages));
    case Item::kEstimatedSheets:
      return Printf("ESTIMATEDSHEETS=%lu", static_cast<unsigned long>(r.estimatedSheets));
    case Item::kPageInfoBegin: return "PAGEINFOBEGIN";
    case Item::kPageInfoEnd: return "PAGEINFOEND";
    case Item::kEnd: return "END";
    // The page list arrives at no case here; the reader writes its lines itself, one per page.
    default: return {};
  }
}

// The first read: required items, page counts and the page frame.
void PrepareFirstRead(PrintJobInfoRecord* r) {
  std::vector<Item> required = {Item::kPdlType, Item::kJobType, Item::kPageInfo, Item::kPageSize};
  if (r->jobType == kJobPrint) required.insert(required.end(), {Item::kJobCopies, Item::kPageCopies});
  // A missing item sets the mark but does not stop the output, so the caller still gets the lines
  // that can be written.
  for (Item item : required)
    if (!r->Has(item)) r->missing |= 1;
  if (r->pages.empty()) r->missing |= 1;
  r->pageCount = r->pages.size();
  // Empty pages stay in the list and keep their own line, but do not count as physical: five
  // entries with one empty page give 4.
  r->physicalPages = static_cast<uint32_t>(std::count_if(
      r->pages.begin(), r->pages.end(), [](const PrintJobInfoPageEntry& p) { return p.mode != kPageModeEmpty; }));
  // The frame lines around the page list are flagged just when there are pages, so an empty list
  // prints no frame.
  if (r->pageCount > 0) {
    r->Flag(Item::kPhysicalPages);
    r->Flag(Item::kPageInfoBegin);
    r->Flag(Item::kPageInfoEnd);
  }
  r->nextItem = static_cast<int>(Item::kVersion);
  // The index counts from 1: page n is pages[n - 1], and reading is finished when the index passes
  // pageCount.
  r->pageIndex = 1;
}

}  // namespace

std::array<char, 16> JobInfoPaperSizeText(int32_t width, int32_t length, bool customSize) {
  // The shorter side goes first, so portrait and landscape give the same text. Sizes are in tenths
  // of a millimetre: 2970 by 2100 becomes 210.0X297.0, and a custom size gets a leading asterisk.
  const int32_t a = std::min(width, length), b = std::max(width, length);
  std::array<char, 16> text{};
  const std::string s = Printf(customSize ? "*%d.%dX%d.%d" : "%d.%dX%d.%d", a / 10, a % 10, b / 10, b % 10);
  // At most 15 characters are copied into the zeroed array, so a terminating zero remains even
  // when a long size is cut.
  std::copy_n(s.begin(), std::min<size_t>(s.size(), text.size() - 1), text.begin());
  return text;
}

// Several source codes can share one tray: 1 and 272 both give tray 1. A code that is not in the
// list gives 32768, so the caller always has a number to print.
uint32_t JobInfoTrayNumber(uint32_t paperSource) {
  static constexpr std::pair<uint32_t, uint32_t> kTrays[] = {
      {7, 0},   {1, 1},   {272, 1}, {3, 2},   {271, 2}, {2, 3},   {261, 3},   {257, 4},   {262, 4},
      {4, 5},   {260, 5}, {277, 5}, {273, 6}, {274, 6}, {275, 6}, {283, 6},   {268, 7},   {276, 7},
      {264, 8}, {265, 201}, {266, 202}, {267, 203}};
  for (const auto& [code, tray] : kTrays)
    if (code == paperSource) return tray;
  return 32768;
}

int CreatePrintJobInfoRecord(DEVDATA* devdata) {
  if (devdata == nullptr) return -1;
  PrintJobInfoRecord* record = devdata->jobInformation;
  // An existing record is kept with its pages and flags; a repeated call just restores the line
  // end.
  if (record == nullptr) {
    record = new (std::nothrow) PrintJobInfoRecord;
    if (record == nullptr) return -1;
    try {
      record->pages.reserve(100);
    } catch (const std::bad_alloc&) {
      // The record is not attached to the device context yet, so it has to be released here or it
      // would leak.
      delete record;
      return -1;
    }
    record->Flag(Item::kVersion);
    record->Flag(Item::kBegin);
    record->Flag(Item::kEnd);
    // Attaching comes last, so the device context never points at a half-prepared record.
    devdata->jobInformation = record;
  }
  record->lineEnd = {'\n'};
  record->lineEndLength = 1;
  return 0;
}

// The device context itself must not be null here. A missing record is fine, and clearing the
// pointer makes a second call harmless.
void FreePrintJobInfoRecord(DEVDATA* devdata) {
  delete devdata->jobInformation;
  devdata->jobInformation = nullptr;
}

int AddJobInfoPage(DEVDATA* devdata, bool customSize) {
  PrintJobInfoRecord* r = RecordOf(devdata);
  if (r == nullptr) return -1;
  // A form registration lists its first page only. Further pages are reported as success so that
  // the job carries on.
  if (IsFormRegistration(devdata) && !r->pages.empty()) return 0;
  PrintJobInfoPageEntry page;
  const PageLayout& layout = devdata->pageLayout;
  // For custom output paper the size is taken from the page's own paper, not from the output
  // record.
  const LayoutPaperRecord& paper =
      layout.outputPaper.paperCode == kCustomPaperKind ? layout.pagePaper : layout.outputPaper;
  page.size = JobInfoPaperSizeText(paper.width, paper.height, customSize);

  const JobPageState& job = devdata->jobPage;
  // Emptiness is tested before the colour mode, so an empty page in a colour job is still reported
  // as empty and stays out of the physical count.
  if (job.pageSetupMode == 0) {
    page.mode = kPageModeEmpty;
  } else if (devdata->jobSettings.colorMode == kJobColorColor) {
    page.mode = kPageModeColor;
  } else if (devdata->jobSettings.colorMode == kJobColorMono) {
    page.mode = kPageModeMonochrome;
  } else {
    // With automatic colour the page decides: it is colour when the set-up mode is neither 0 nor 1
    // and the colour kind is 2. Mode 1 gives monochrome even with colour kind 2.
    page.mode = job.pageSetupMode == 1 || job.pageColourKind != 2 ? kPageModeMonochrome : kPageModeColor;
  }
  page.inputTray = JobInfoTrayNumber(layout.paperSource);
  // A booklet is reported as tumble whatever the binding says. FillPrintJobInfoRecord applies the
  // same rule to the whole job, so the two should change together.
  page.duplex = devdata->jobSettings.booklet || layout.duplexBinding == 1 ? kInfoTumble
                : layout.duplexBinding == 2                               ? kInfoDuplex
                                                                           : kInfoSimplex;
  try {
    // Room grows a hundred entries at a time.
    if (r->pages.size() == r->pages.capacity()) r->pages.reserve(r->pages.size() + 100);
    r->pages.push_back(page);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  for (Item item : {Item::kPageInfo, Item::kPageSize, Item::kPageMode, Item::kPageColors, Item::kPageInTray,
                    Item::kPageDuplex})
    r->Flag(item);
  return 0;
}

void FillPrintJobInfoRecord(DEVDATA* devdata, const JobSheetTally* tally) {
  PrintJobInfoRecord* r = RecordOf(devdata);
  if (r == nullptr) return;
  const JobSettings& job = devdata->jobSettings;
  auto setting = [&](uint16_t id) { return ReadSettingNumber(devdata, id); };

  const uint32_t version = GetPdlVersion(devdata);
  r->pdl = 1;
  const std::string versionText =
      Printf("%d.%d.%d", (version >> 16) & 0xFF, (version >> 8) & 0xFF, version & 0xFF);
  // The array is cleared first so that a shorter version text on a later fill leaves no tail of
  // the old one.
  r->pdlVersion = {};
  std::copy_n(versionText.begin(), std::min(versionText.size(), r->pdlVersion.size() - 1), r->pdlVersion.begin());
  r->Flag(Item::kPdlType);

  // The fax request's kind, cover page and delayed send are those of the
  // fax data block the job brought (SetFaxJobData).
  const FaxRequest& fax = devdata->faxRequest;
  const bool faxMode = devdata->faxMode != 0;
  const bool transmission = faxMode && fax.faxKind != 1;
  const bool formRegistration = IsFormRegistration(devdata);
  // Form registration takes precedence over a fax, and a fax request of kind 1 does not by itself
  // make the job a transmission.
  r->jobType = formRegistration                                     ? kJobFormRegistration
               : transmission || job.jobType == kJobTypeFax ? kJobSendova
                                                                    : kJobPrint;
  r->Flag(Item::kJobType);
  // A delayed fax is reported as DELAY before the job type is looked at, so it overrides secure
  // print or mailbox.
  if (faxMode && fax.delayedSend != 0) {
    r->storedJobType = kStoredDelay;
  } else {
    switch (job.jobType) {
      case kJobTypeSecurePrint: r->storedJobType = kStoredSecurity; break;
      case kJobTypeSamplePrint: r->storedJobType = kStoredProof; break;
      case kJobTypeMailbox: r->storedJobType = kStoredPersonalBox; break;
      case kJobTypeDelayedPrint: r->storedJobType = kStoredDelay; break;
      default: r->storedJobType = kStoredImmediate; break;
    }
  }
  r->Flag(Item::kStoredJobType);

  const int32_t copies = setting(SettingId::kCopies);
  const bool collated = setting(SettingId::kCollate) == 1;
  // With three copies there are three outcomes. Collated with a flag-pair result of 2 gives 1 job
  // copy and 1 page copy; collated otherwise gives 3 and 1; uncollated gives 1 and 3. A sample
  // print counts as collated.
  if (copies != 1 && collated && IsSettingFlagPairOn(devdata) == 2) {
    r->jobCopies = r->pageCopies = 1;
  } else if (collated || job.jobType == kJobTypeSamplePrint) {
    r->jobCopies = copies;
    r->pageCopies = 1;
  } else {
    r->jobCopies = 1;
    r->pageCopies = copies;
  }
  r->Flag(Item::kJobCopies);
  r->Flag(Item::kPageCopies);

  const int32_t layoutKind = setting(SettingId::kPageComposeType);
  const bool booklet = layoutKind == 2, poster = layoutKind == 1;
  const int32_t binding = devdata->pageLayout.duplexBinding;
  r->duplexType = booklet || binding == 1 ? kInfoTumble : binding == 2 ? kInfoDuplex : kInfoSimplex;
  r->Flag(Item::kDuplexType);
  // Automatic colour is reported as COLOR too; just an explicit monochrome setting gives
  // GRAYSCALE.
  r->colorMode = setting(SettingId::kOutputColor) == kJobColorMono ? kGrayscale : kColor;
  r->Flag(Item::kColorMode);
  r->pagesPerSheet = devdata->pageLayout.pagesPerSheet;
  r->Flag(Item::kNup);
  const int32_t tiles = PosterTiles(setting(SettingId::kPosterTiles));
  // A job that is no poster stores 1, so it prints POSTER=1.
  r->posterTiles = poster ? tiles : 1;
  r->Flag(Item::kPoster);

  if (!booklet) {
    r->bookletType = kNoBooklet;
  } else {
    switch (setting(SettingId::kBookletDivide)) {
      case 0: r->bookletType = kNoneDivide; break;
      case 1:
        r->bookletType = kAutoDivide;
        r->bookletThreshold = setting(SettingId::kAutoDivideThreshold);
        break;
      case 2:
        r->bookletType = kManualDivide;
        r->bookletThreshold = setting(SettingId::kBookletThreshold);
        break;
      // The value -1 lies outside the name table, so an unknown division leaves the booklet line
      // out even though its item is flagged.
      default: r->bookletType = -1; break;
    }
  }
  r->Flag(Item::kBookletType);
  r->pageOrder = setting(SettingId::kReverseOrder) != 0 ? 1 : 0;
  r->Flag(Item::kPageOrder);
  r->staple = r->punch = kOff;
  r->Flag(Item::kStaple);
  r->Flag(Item::kPunch);
  // Whether the separators are printed matters just when there are any: none gives 0, blank ones 1
  // and printed ones 2.
  r->slipSheet = setting(SettingId::kSeparatorSheets) == 0 ? 0 : setting(SettingId::kSeparatorPrinted) != 0 ? 2 : 1;
  r->Flag(Item::kSlipSheet);
  r->tonerSave = setting(SettingId::kTonerSave) == 1 ? 1 : 0;
  r->Flag(Item::kTonerSave);

  const JobPageState& page = devdata->jobPage;
  // Without a valid count the item stays unflagged here, so an unknown number is not printed as 0.
  if (page.countValid) {
    r->logicalPages = page.logicalPageCount;
    r->Flag(Item::kLogicalPages);
  }
  // A tally from the caller replaces the counts kept in the device context. Negative numbers
  // become 0 before the conversion, which would otherwise turn them into huge unsigned values.
  const auto sheets = static_cast<uint32_t>(std::max(tally != nullptr ? tally->sheets : page.sheetCount, 0));
  const uint32_t sides = tally != nullptr ? tally->sides : page.sideNumber;
  // The estimate uses the copies setting itself and not jobCopies, which can have been stored as 1
  // above.
  const auto copyCount = static_cast<uint32_t>(std::max(copies, 0));
  if (booklet) {
    // A folded booklet sheet carries four sides, and a started sheet counts in full: 10 sides in 2
    // copies give (10 + 3) / 4 = 3 sheets, times 2 = 6.
    r->estimatedSheets = (sides + 3u) / 4u * copyCount;
  } else if (poster) {
    // Each poster sheet becomes one sheet per tile: 9 tiles, 2 sheets and 3 copies give 54.
    r->estimatedSheets = copyCount * static_cast<uint32_t>(tiles) * sheets;
  } else if (formRegistration) {
    r->estimatedSheets = 0;
  } else if (transmission && fax.coverPage != 0) {
    // A transmission with a cover page ignores the copies and adds one sheet, unless the tally has
    // counted the cover already.
    r->estimatedSheets = sheets + (tally != nullptr && tally->coverCounted ? 0u : 1u);
  } else {
    r->estimatedSheets = copyCount * sheets;
  }
  r->Flag(Item::kEstimatedSheets);
}

size_t ReadJobInfoComment(PrintJobInfoRecord* r, char* buffer, size_t capacity, int* more, int* missing) {
  *more = 0;
  // With no record, more stays 0, so a caller that loops on it ends at once.
  if (r == nullptr) {
    *missing = 1;
    return 0;
  }
  if (r->nextItem == 0) PrepareFirstRead(r);
  // The clamp bounds the stored length to between 0 and 4 bytes before it is used for the view.
  const std::string_view lineEnd(r->lineEnd.data(), static_cast<size_t>(std::clamp(r->lineEndLength, 0, 4)));
  size_t written = 0;
  // Appends one line; false when it does not fit what is left.
  auto put = [&](const std::string& text) {
    const size_t length = kLinePrefix.size() + text.size() + lineEnd.size();
    // This compares with the whole buffer, not the space left. The line is dropped and treated as
    // written, so the reader moves on and just the missing mark tells of it.
    if (length > capacity) {
      // A line no buffer can hold would stop the reader for good.
      r->missing |= 1;
      return true;
    }
    // Nothing has been copied at this point, so a line is never split between two buffers. written
    // cannot exceed capacity, so the subtraction does not wrap.
    if (length > capacity - written) return false;
    for (std::string_view part : {kLinePrefix, std::string_view(text), lineEnd}) {
      std::copy(part.begin(), part.end(), buffer + written);
      written += part.size();
    }
    return true;
  };
  // The position lives in the record and advances only after an item is done. An item that did not
  // fit is therefore tried again at the start of the next call.
  for (; r->nextItem <= static_cast<int>(Item::kEnd); ++r->nextItem) {
    const auto item = static_cast<Item>(r->nextItem);
    if (!r->Has(item)) continue;
    if (item == Item::kPageInfo) {
      // The page index is not reset on entry: if the third page did not fit, the next call
      // continues with page 3.
      for (; r->pageIndex <= r->pageCount; ++r->pageIndex) {
        const PrintJobInfoPageEntry& page = r->pages[r->pageIndex - 1];
        if (page.size[0] == 0) r->missing |= 1;
        if (!put("PAGEINFO=" + PageFields(*r, page))) {
          *more = 1;
          *missing = r->missing;
          return written;
        }
      }
      continue;
    }
    const std::string text = ItemText(*r, item);
    // An item can be flagged and still have no valid text; it is then skipped without setting the
    // missing mark.
    if (text.empty()) continue;
    if (!put(text)) {
      *more = 1;
      *missing = r->missing;
      return written;
    }
  }
  // After the last line the position is rewound, so a further call delivers the text from the top
  // again.
  r->nextItem = static_cast<int>(Item::kVersion);
  r->pageIndex = 1;
  *missing = r->missing;
  return written;
}

void RestartJobInfoRecord(PrintJobInfoRecord* record, const std::vector<PrintJobInfoPageEntry>& pages) {
  if (record == nullptr) return;
  record->pages = pages;
  // Zero makes the next read go through PrepareFirstRead, which takes the page and physical counts
  // from the new list. Without it the old pageCount could run past the end of a shorter list.
  // Flags and job-wide values are kept.
  record->nextItem = 0;
  record->pageIndex = 1;
  record->missing = 0;
}

void AppendJobInfoComment(PrintJobInfoRecord* record, std::vector<uint8_t>* text) {
  if (record == nullptr) return;
  char piece[kPieceBytes];
  int more = 1, missing = 0;
  // The loop ends because a line refused for lack of space fits the empty piece of the next round,
  // and one too long for any piece is dropped by the reader.
  while (more) {
    const size_t n = ReadJobInfoComment(record, piece, sizeof piece, &more, &missing);
    // Exactly n bytes are appended; the piece carries no terminating zero. The missing mark is not
    // passed on to the caller.
    text->insert(text->end(), piece, piece + n);
  }
}
