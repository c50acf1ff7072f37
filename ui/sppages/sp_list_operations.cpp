// What OK in an add dialog does to the list, from the dialog's settings in
// the data manager: covers, inserts after pages, exception page ranges.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "model/datamgr/data_mgr.h"
#include "page_ranges.h"
#include "sp_list_model.h"
#include "sp_option.h"

namespace Qvpf {
namespace {

// A setting that cannot be read counts as 0, whatever the failed call left in the variable.
int Int(IDataMgr* dm, const char* feature) {
  int value = 0;
  if (dm->GetOptionInt(feature, &value) != S_OK) value = 0;
  return value;
}

// "*MaxValue:" of a page list: the highest page. Missing or unreadable
// counts as negative, which refuses the operation rather than guessing.
long long MaxPage(IDataMgr* dm, const char* feature) {
  std::vector<std::string> values;
  if (dm->GetFeatureAttribute(feature, "*MaxValue:", &values) != S_OK || values.empty()) return -1;
  return std::strtoll(values.front().c_str(), nullptr, 10);
}

// Puts both cover printing settings back to their own defaults; one without a default keeps its
// option. The add and edit operations call this before their limit checks, so the reset also
// happens when the operation is then refused.
void ResetCoverPrintingOptions(IDataMgr* dm) {
  for (const char* feature : {"CoverPrintingOptions", "BackCoverPrintingOptions"}) {
    std::vector<std::string> values;
    if (dm->GetFeatureAttribute(feature, "DefaultOption", &values) == S_OK && !values.empty())
      dm->SetOption(feature, values.front());
  }
}

// The ranges of a page list with open ends closed: an open start is page 1,
// an open end the highest page. False when a page would not fit 16 bits.
bool ClosedRanges(const std::string& text, long long max, std::vector<PageRange>* ranges) {
  ParsePageRanges(text, ranges);
  for (PageRange& r : *ranges) {
    if (r.from == kOpenStart) r.from = 1;
    // The maximum is capped before it is narrowed, so a huge value cannot wrap to a small or
    // negative page. With a maximum of 9999, an open range from 5 becomes 5-9999.
    if (r.to == kOpenEnd) r.to = static_cast<int>(std::min<long long>(max, INT_MAX));
    // Page 0 passes, since AddInserts gives it a meaning of its own. On false the ranges are only
    // partly closed and must not be used.
    if (r.from > kSPMaxPage || r.to > kSPMaxPage) return false;
  }
  return true;
}

// One reading of the paper settings, shared by all inserts that a single OK creates.
struct Paper {
  std::string size, color, type, inserter, units;
  int length = 0, width = 0;
};

}  // namespace

// Relies on the rule that a front cover can only be the first element and a back cover only the
// last. A cover missing from the list counts as different; a null argument leaves that side out of
// the comparison.
bool CSP_ListViewDisplayInfo::CoversDiffer(const CSPElement* front, const CSPElement* back) const {
  const bool hasFront = !elements_.empty() && elements_.front()->GetKind() == kSPFrontCover;
  const bool hasBack = !elements_.empty() && elements_.back()->GetKind() == kSPBackCover;
  if (front && (!hasFront || front->IsDifferent(elements_.front().get()))) return true;
  if (back && (!hasBack || back->IsDifferent(elements_.back().get()))) return true;
  return false;
}

// The results of the cover setters are dropped, so unchanged covers also give kSPDone. Any keyword
// not named here goes to SetBothCovers, which leaves the list alone unless it is "Both" or
// "BothDifferent".
int CSP_ListViewDisplayInfo::ApplyCovers(IDataMgr* dm) {
  EnsureValueMaps(dm);
  const std::string covers = SPOption(dm, "CoverOptions");
  if (covers == "None") RemoveCovers();
  else if (covers == "FrontOnly") SetFrontCover(dm);
  else if (covers == "BackOnly") SetBackCover(dm);
  else SetBothCovers(dm);
  return kSPDone;
}

namespace {

// Reads the settings without a suffix, which the insert and exception dialogs use for their paper
// as well.
std::unique_ptr<CSPElement> FrontCover(IDataMgr* dm, const std::string& covers) {
  const std::string printing = SPOption(dm, "CoverPrintingOptions");
  const std::string size = SPOption(dm, "SPPaperSize"), color = SPOption(dm, "SPPaperColor");
  const std::string type = SPOption(dm, "SPPaperType"), inserter = SPOption(dm, "SPTray8Inserter");
  const std::string units = SPOption(dm, "Units");
  const int length = Int(dm, "SPCustomPageLength"), width = Int(dm, "SPCustomPageWidth");
  return std::make_unique<CSP_CoverElement>(covers, size, color, type, printing, inserter, units, length, width,
                                            kSPFrontCover, 0);
}

// The back cover has its own "2nd" settings, also when CoverOptions is "Both", so these must be
// filled in before the call. Units is the exception: both covers share it.
std::unique_ptr<CSPElement> BackCover(IDataMgr* dm, const std::string& covers) {
  const std::string printing = SPOption(dm, "BackCoverPrintingOptions");
  const std::string size = SPOption(dm, "SPPaperSize2nd"), color = SPOption(dm, "SPPaperColor2nd");
  const std::string type = SPOption(dm, "SPPaperType2nd"), inserter = SPOption(dm, "SPTray8Inserter2nd");
  const std::string units = SPOption(dm, "Units");
  const int length = Int(dm, "SPCustomPageLength2nd"), width = Int(dm, "SPCustomPageWidth2nd");
  return std::make_unique<CSP_CoverElement>(covers, size, color, type, printing, inserter, units, length, width,
                                            kSPBackCover, 0);
}

}  // namespace

int CSP_ListViewDisplayInfo::SetFrontCover(IDataMgr* dm) {
  const std::string covers = SPOption(dm, "CoverOptions");
  if (covers != "FrontOnly") return kSPCoversUnchanged;
  auto front = FrontCover(dm, covers);
  const bool hasFront = !elements_.empty() && elements_.front()->GetKind() == kSPFrontCover;
  const bool hasBack = !elements_.empty() && elements_.back()->GetKind() == kSPBackCover;
  // A back cover in the list makes this a change even if the front cover is equal, because
  // front-only has to remove it.
  if (hasFront && !hasBack && !front->IsDifferent(elements_.front().get())) return kSPCoversUnchanged;
  // The copy is taken after the checks for no change. Earlier, an OK without effect would
  // overwrite the last useful undo step.
  SaveUndoCopy();
  // Applies only to a list without any cover. If there is a back cover, leading inserts stay: "i0
  // B" becomes "F i0".
  if (!hasFront && !hasBack && !elements_.empty()) RemoveLeadingBeforeInserts();
  if (hasFront) elements_.pop_front();
  if (hasBack) elements_.pop_back();
  elements_.push_front(front->Clone());
  changed_ = true;
  return kSPDone;
}

// The counterpart of SetFrontCover, except that inserts before the first page are never removed:
// they stand at the other end of the list.
int CSP_ListViewDisplayInfo::SetBackCover(IDataMgr* dm) {
  const std::string covers = SPOption(dm, "CoverOptions");
  if (covers != "BackOnly") return kSPCoversUnchanged;
  auto back = BackCover(dm, covers);
  const bool hasFront = !elements_.empty() && elements_.front()->GetKind() == kSPFrontCover;
  const bool hasBack = !elements_.empty() && elements_.back()->GetKind() == kSPBackCover;
  if (hasBack && !hasFront && !back->IsDifferent(elements_.back().get())) return kSPCoversUnchanged;
  SaveUndoCopy();
  if (hasFront) elements_.pop_front();
  if (hasBack) elements_.pop_back();
  elements_.push_back(back->Clone());
  changed_ = true;
  return kSPDone;
}

int CSP_ListViewDisplayInfo::SetBothCovers(IDataMgr* dm) {
  const std::string covers = SPOption(dm, "CoverOptions");
  if (covers != "Both" && covers != "BothDifferent") return kSPCoversUnchanged;
  auto front = FrontCover(dm, covers);
  auto back = BackCover(dm, covers);
  const bool hasFront = !elements_.empty() && elements_.front()->GetKind() == kSPFrontCover;
  const bool hasBack = !elements_.empty() && elements_.back()->GetKind() == kSPBackCover;
  // Both covers must be present and equal to count as unchanged; a new back cover alone replaces
  // the pair.
  if (hasFront && hasBack && !CoversDiffer(front.get(), back.get())) return kSPCoversUnchanged;
  SaveUndoCopy();
  // Without a front cover the inserts before the first page go (they would
  // stand before the new front cover); only front-only lists keep them.
  if (!hasFront) RemoveLeadingBeforeInserts();
  if (hasFront) elements_.pop_front();
  // Looked up again because the removals above may have emptied the list, and back() on an empty
  // list is undefined.
  if (!elements_.empty() && elements_.back()->GetKind() == kSPBackCover) elements_.pop_back();
  elements_.push_front(front->Clone());
  elements_.push_back(back->Clone());
  changed_ = true;
  return kSPDone;
}

// All refusals come before SaveUndoCopy, so a refused call leaves both the list and the earlier
// undo copy as they were. EditInserts depends on this.
int CSP_ListViewDisplayInfo::AddInserts(IDataMgr* dm) {
  EnsureValueMaps(dm);
  const int quantity = Int(dm, "InsertQuantity");
  Paper p{SPOption(dm, "SPPaperSize"), SPOption(dm, "SPPaperColor"), SPOption(dm, "SPPaperType"),
          SPOption(dm, "SPTray8Inserter"), SPOption(dm, "Units"), Int(dm, "SPCustomPageLength"),
          Int(dm, "SPCustomPageWidth")};
  ResetCoverPrintingOptions(dm);
  if (SPOption(dm, "InsertOptions") == "Before") {
    // The limit holds on this path too.
    if (CountKind(kSPInsert) >= static_cast<int>(kMaxInserts)) return kSPInsertLimit;
    SaveUndoCopy();
    AddInsertBefore(quantity, p.size, p.color, p.type, p.inserter, p.units, p.length, p.width);
    changed_ = true;
    return kSPDone;
  }
  const long long max = MaxPage(dm, "InsertPages");
  // Without a known maximum an open range could not be closed, so the request is refused, with the
  // same code as too many inserts.
  if (max < 0) return kSPInsertLimit;
  std::vector<PageRange> ranges;
  if (!ClosedRanges(SPOption(dm, "InsertPages"), max, &ranges)) return kSPInsertLimit;
  // A reversed range adds nothing and counts nothing.
  long long count = CountKind(kSPInsert);
  for (const PageRange& r : ranges) {
    // Page 0 is counted apart from the rest of its range. For "0, 3-4" the first range gives 0
    // pages plus 1 and the second gives 2, so 3 in all; a range 0-2 also gives 3.
    const long long from = r.from == 0 ? 1 : r.from;
    count += std::max<long long>(0, static_cast<long long>(r.to) - from + 1) + (r.from == 0 ? 1 : 0);
  }
  // The check covers the whole request before the first insert is made, so a list is never left
  // half added.
  if (count > static_cast<long long>(kMaxInserts)) return kSPInsertLimit;
  SaveUndoCopy();
  // Inserts for page 0 are only counted in the loop and go in through AddInsertBefore afterwards;
  // the rest of such a range continues from page 1.
  int before = 0;
  for (const PageRange& r : ranges) {
    int from = r.from;
    if (from == 0) {
      ++before;
      from = 1;
    }
    // A reversed range runs zero times, in step with the 0 it was given in the count above.
    for (long long page = from; page <= r.to; ++page)
      AddInsertAfter(quantity, static_cast<int>(page), p.size, p.color, p.type, p.inserter, p.units, p.length,
                     p.width);
  }
  for (int i = 0; i < before; ++i)
    AddInsertBefore(quantity, p.size, p.color, p.type, p.inserter, p.units, p.length, p.width);
  changed_ = true;
  return kSPDone;
}

// Works in one of two ways. A single selected insert whose page setting has changed is removed and
// added anew, as its place in the list changes. Otherwise the selected inserts are changed where
// they stand.
int CSP_ListViewDisplayInfo::EditInserts(IDataMgr* dm) {
  EnsureValueMaps(dm);
  const std::string size = SPOption(dm, "SPPaperSize"), color = SPOption(dm, "SPPaperColor");
  const std::string type = SPOption(dm, "SPPaperType");
  const int quantity = Int(dm, "InsertQuantity");
  const std::string inserter = SPOption(dm, "SPTray8Inserter");
  const int length = Int(dm, "SPCustomPageLength"), width = Int(dm, "SPCustomPageWidth");
  // Only "Off" lets the new value through; any other option keeps what each insert has.
  const bool keepSize = SPOption(dm, "SPPaperSizeNoChange") != "Off";
  const bool keepColor = SPOption(dm, "SPPaperColorNoChange") != "Off";
  const bool keepType = SPOption(dm, "SPPaperTypeNoChange") != "Off";
  ResetCoverPrintingOptions(dm);
  int count = 0;
  if (GetSelectionKind(&count) != kSPInsert) return kSPSelectionNotOfKind;
  if (count == 1) {
    if (elements_.empty()) return kSPSelectionNotFound;
    auto it = std::find_if(elements_.begin(), elements_.end(),
                           [](const auto& e) { return e->GetKind() == kSPInsert && e->GetState() == kSPSelected; });
    if (it == elements_.end()) return kSPSelectionNotFound;
    // On this path the new inserts take all their paper from the settings, and the three keep
    // flags are not used.
    if (InsertPageDiffers(dm, **it)) {
      // A deep copy, since erase destroys the selected insert and a refusal has to bring it back.
      SPElementList backup = CloneList(elements_);
      // Removed before AddInserts counts, so an insert can still move to another page when the
      // list is full: 250 becomes 249, and one more fits.
      elements_.erase(it);
      const int result = AddInserts(dm);
      if (result != kSPDone) {
        // undo_ needs no repair here, because AddInserts refuses before it touches it.
        RestoreFrom(backup);
      } else {
        // AddInserts saved a copy in which the insert was already missing. Replacing it with the
        // backup makes removal and adding a single undo step.
        undo_ = std::move(backup);
        changed_ = true;
      }
      return result;
    }
  }
  SaveUndoCopy();
  for (auto& e : elements_) {
    if (e->GetKind() != kSPInsert || e->GetState() != kSPSelected) continue;
    if (!keepSize) e->SetPaperSize(size);
    if (!keepColor) e->SetPaperColor(color);
    if (!keepType) e->SetPaperType(type);
    // Quantity, inserter and custom sizes have no keep flag, so they are written to every selected
    // insert.
    e->SetQuantity(quantity);
    e->SetTray8Inserter(inserter);
    e->SetCustomLength(length);
    e->SetCustomWidth(width);
  }
  changed_ = true;
  return kSPDone;
}

// Takes all exceptions out of elements_ and leaves covers and inserts. Until MergeExceptions or
// RestoreFrom puts them back, the list is incomplete, so every way out of a caller must go through
// one of the two.
void CSP_ListViewDisplayInfo::SplitExceptions(IDataMgr* dm, const std::u16string& paper, SPElementList* same,
                                              SPElementList* other) {
  for (auto it = elements_.begin(); it != elements_.end();) {
    if ((*it)->GetKind() != kSPException) {
      ++it;
      continue;
    }
    // Papers are compared by their text, not field by field, so exceptions with equal text are
    // treated as one paper.
    SPElementList& target = (*it)->GetPaperText(dm) == paper ? *same : *other;
    // The move leaves an empty pointer in the node, which must be erased at once, before anything
    // reads the list.
    target.push_back(std::move(*it));
    it = elements_.erase(it);
  }
}

// Splits the exceptions into those of the new paper and the others, joins the new ranges to the
// first group, cuts the second around them and merges the result back. The newest paper wins where
// pages overlap.
int CSP_ListViewDisplayInfo::AddExceptions(IDataMgr* dm) {
  EnsureValueMaps(dm);
  const std::string size = SPOption(dm, "SPPaperSize"), color = SPOption(dm, "SPPaperColor");
  const std::string type = SPOption(dm, "SPPaperType"), duplex = SPOption(dm, "ExceptionDuplex");
  const int length = Int(dm, "SPCustomPageLength"), width = Int(dm, "SPCustomPageWidth");
  const std::string units = SPOption(dm, "Units");
  ResetCoverPrintingOptions(dm);
  const long long max = MaxPage(dm, "ExceptionPages");
  if (max < 0) return kSPInsertLimit;
  std::vector<PageRange> ranges;
  if (!ClosedRanges(SPOption(dm, "ExceptionPages"), max, &ranges)) return kSPInsertLimit;
  // The copy about to be saved doubles as the way back after a refusal. The older undo copy is
  // kept here so that it can be restored as well.
  SPElementList previousUndo = CloneList(undo_);
  SaveUndoCopy();
  // Carries everything but the pages. Each range gets a clone with its own first and last page,
  // and the template's text decides which listed exceptions match.
  CSP_ExceptionElement templ(size, color, type, units, length, width, 0, duplex, 0, 0);
  const std::u16string paper = templ.GetPaperText(dm);
  SPElementList s, d;
  SplitExceptions(dm, paper, &s, &d);
  for (const PageRange& r : ranges) {
    auto e = templ.Clone();
    e->SetFirstPage(r.from);
    e->SetLastPage(r.to);
    s.push_back(std::move(e));
  }
  NormalizeExceptions(dm, &s);
  // After this s holds all exceptions, including the cut ones. A5 1-10 against a new A4 5-8 gives
  // A5 1-4, A4 5-8 and A5 9-10.
  ResolveExceptionOverlaps(&d, &s);
  // The limit can only be checked now: one new range may add two entries by cutting another in
  // half, or lower the number by joining.
  if (s.size() <= kMaxExceptions) {
    MergeExceptions(&s);
    changed_ = true;
    return kSPDone;
  }
  RestoreFrom(undo_);
  undo_ = std::move(previousUndo);
  return kSPExceptionLimit;
}

// A single selected exception is removed and added again with the pages from the settings. Several
// keep their own pages and change only in paper, duplex and custom size.
int CSP_ListViewDisplayInfo::EditExceptions(IDataMgr* dm) {
  EnsureValueMaps(dm);
  const std::string size = SPOption(dm, "SPPaperSize"), color = SPOption(dm, "SPPaperColor");
  const std::string type = SPOption(dm, "SPPaperType"), duplex = SPOption(dm, "ExceptionDuplex");
  const int length = Int(dm, "SPCustomPageLength"), width = Int(dm, "SPCustomPageWidth");
  const bool keepSize = SPOption(dm, "SPPaperSizeNoChange") != "Off";
  const bool keepColor = SPOption(dm, "SPPaperColorNoChange") != "Off";
  const bool keepType = SPOption(dm, "SPPaperTypeNoChange") != "Off";
  const bool keepDuplex = SPOption(dm, "ExceptionDuplexNoChange") != "Off";
  ResetCoverPrintingOptions(dm);
  int count = 0;
  if (GetSelectionKind(&count) != kSPException) return kSPSelectionNotOfKind;
  if (count == 1) {
    SPElementList previousUndo = CloneList(undo_);
    SaveUndoCopy();
    if (elements_.empty()) return kSPSelectionNotFound;
    auto it = std::find_if(elements_.begin(), elements_.end(), [](const auto& e) {
      return e->GetKind() == kSPException && e->GetState() == kSPSelected;
    });
    if (it == elements_.end()) return kSPSelectionNotFound;
    // Taken before the erase, so that it can serve both as the way back and as the undo copy.
    SPElementList backup = CloneList(elements_);
    // The old exception must go first; otherwise its former pages would remain beside the new
    // range, joined or cut.
    elements_.erase(it);
    const int result = AddExceptions(dm);
    if (result != kSPDone) {
      RestoreFrom(backup);
      undo_ = std::move(previousUndo);
    } else {
      // AddExceptions saved its own copy without the erased exception; the backup replaces it, so
      // one undo reverts the whole edit.
      undo_ = std::move(backup);
      changed_ = true;
    }
    return result;
  }
  if (count < 1) return kSPNoException;
  SPElementList previousUndo = CloneList(undo_);
  SaveUndoCopy();
  SPElementList c;
  for (auto it = elements_.begin(); it != elements_.end();) {
    if ((*it)->GetKind() != kSPException || (*it)->GetState() != kSPSelected) {
      ++it;
      continue;
    }
    CSPElement& e = **it;
    if (!keepSize) e.SetPaperSize(size);
    if (!keepColor) e.SetPaperColor(color);
    if (!keepType) e.SetPaperType(type);
    if (!keepDuplex) e.SetExceptionDuplex(duplex);
    e.SetCustomLength(length);
    e.SetCustomWidth(width);
    // The changed exceptions leave the list here, so that SplitExceptions below sees only the
    // unselected ones.
    c.push_back(std::move(*it));
    it = elements_.erase(it);
  }
  SPElementList s, d;
  // c.front() needs at least one selected exception; the check of count above sees to that.
  SplitExceptions(dm, c.front()->GetPaperText(dm), &s, &d);
  // The edited exceptions may still differ in paper when a keep flag is set, so they are handled
  // one at a time. Each gathers the ranges of its own paper into s, and the rest is cut around it.
  // A later one therefore wins over an earlier one on shared pages.
  for (auto& p : c) {
    const std::u16string paper = p->GetPaperText(dm);
    for (auto it = d.begin(); it != d.end();) {
      if ((*it)->GetPaperText(dm) == paper) {
        s.push_back(std::move(*it));
        it = d.erase(it);
      } else {
        ++it;
      }
    }
    s.push_back(std::move(p));
    NormalizeExceptions(dm, &s);
    ResolveExceptionOverlaps(&d, &s);
    // All ranges return to d as the rest for the next round. The clear matters, as a moved-from
    // list has no guaranteed content.
    d = std::move(s);
    s.clear();
  }
  // Splitting ranges of other paper can pass the limit here too.
  if (d.size() > kMaxExceptions) {
    // The selected exceptions were changed in place before they were moved, so only the copy still
    // has their old paper.
    RestoreFrom(undo_);
    undo_ = std::move(previousUndo);
    return kSPExceptionLimit;
  }
  MergeExceptions(&d);
  changed_ = true;
  return kSPDone;
}

}  // namespace Qvpf
