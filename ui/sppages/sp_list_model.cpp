/*
 * Keeps the ordered list of covers, inserts and page exceptions, and carries out the deletes,
 * moves, undo and range merging on it. Edits that can be undone first put a deep copy of the list,
 * or the list itself, into the undo copy, and Undo moves that copy back. Placement relies on a
 * fixed order: front cover first, back cover last, and inserts and exceptions between them by
 * page. New exceptions pass through steps that join their ranges, cut other ranges around them and
 * merge the result into the list. One model exists per data manager and index, in a map guarded by
 * a lock.
 */
#include "sp_list_model.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <utility>

#include "constraint/rule/cst_info.h"
#include "model/datamgr/data_mgr.h"
#include "page_ranges.h"
#include "sp_constraint_mgr.h"

namespace Qvpf {
namespace {

bool Selected(const CSPElement& e) { return e.GetState() == kSPSelected; }

// Two inserts share a position when their page texts match: the same page
// number, or both before page 1.
bool SamePosition(const CSPElement& a, const CSPElement& b) {
  const int pa = a.GetPage(), pb = b.GetPage();
  // Pages 0 and -1 match, since both lie before page 1; 0 and 3 do not, and neither do 3 and 4.
  return (pa >= 1 || pb >= 1) ? pa == pb : true;
}

// The owner serves only as an address to compare and is not dereferenced, so ReleaseInstances
// needs no living data manager.
struct InstanceKey {
  const IDataMgr* owner;
  int index;
  bool operator<(const InstanceKey& o) const { return owner != o.owner ? owner < o.owner : index < o.index; }
};

std::mutex& SpecialPagesLock() {
  static std::mutex lock;
  return lock;
}

// Callers hold SpecialPagesLock while they use the map.
std::map<InstanceKey, std::unique_ptr<CSP_ListViewDisplayInfo>>& Instances() {
  static std::map<InstanceKey, std::unique_ptr<CSP_ListViewDisplayInfo>> map;
  return map;
}

}  // namespace

SPElementList CloneList(const SPElementList& list) {
  SPElementList copy;
  for (const auto& e : list) copy.push_back(e->Clone());
  return copy;
}

// Creates the model on first request. The pointer stays valid while other models come and go,
// because the map holds each model by unique_ptr, but it dies with ReleaseInstances for its owner.
// The lock covers the lookup, not later work on the model.
CSP_ListViewDisplayInfo* CSP_ListViewDisplayInfo::GetInstance(const IDataMgr* owner, int index) {
  std::lock_guard<std::mutex> guard(SpecialPagesLock());
  auto& slot = Instances()[InstanceKey{owner, index}];
  if (!slot) slot = std::make_unique<CSP_ListViewDisplayInfo>();
  return slot.get();
}

void CSP_ListViewDisplayInfo::ReleaseInstances(const IDataMgr* owner) {
  std::lock_guard<std::mutex> guard(SpecialPagesLock());
  auto& map = Instances();
  for (auto it = map.begin(); it != map.end();) it = it->first.owner == owner ? map.erase(it) : std::next(it);
}

int CSP_ListViewDisplayInfo::CountKind(int kind) const {
  return static_cast<int>(std::count_if(elements_.begin(), elements_.end(),
                                        [kind](const auto& e) { return e->GetKind() == kind; }));
}

bool CSP_ListViewDisplayInfo::IsNothingSelected() const {
  return std::none_of(elements_.begin(), elements_.end(), [](const auto& e) { return Selected(*e); });
}

void CSP_ListViewDisplayInfo::SaveUndoCopy() { undo_ = CloneList(elements_); }

void CSP_ListViewDisplayInfo::RestoreFrom(const SPElementList& backup) {
  // The list is emptied before the copy is made, so backup must not be elements_ itself.
  ClearElements();
  elements_ = CloneList(backup);
}

// Removes the selected elements and moves the selection to the first unselected one that directly
// follows a removed one. With A, B*, C, D*, E, where * means selected, the result is A, C*, E.
bool CSP_ListViewDisplayInfo::DeleteSelected() {
  // Leaving before SaveUndoCopy keeps the earlier undo copy when there is nothing to delete.
  if (elements_.empty() || IsNothingSelected()) return false;
  SaveUndoCopy();
  bool selectedSuccessor = false;
  for (auto it = elements_.begin(); it != elements_.end();) {
    if (!Selected(**it)) {
      ++it;
      continue;
    }
    auto next = std::next(it);
    if (next != elements_.end() && !Selected(**next) && !selectedSuccessor) {
      (*next)->SetState(kSPSelected);
      selectedSuccessor = true;
      elements_.erase(it);
      // Steps past the successor; now that it is selected, the loop would otherwise delete it as
      // well.
      it = std::next(next);
      continue;
    }
    it = elements_.erase(it);
  }
  // Reached without a successor when the deleted elements ran to the end of the list: A, B, C*
  // becomes A*, B.
  if (!selectedSuccessor && !elements_.empty()) elements_.front()->SetState(kSPSelected);
  changed_ = true;
  return true;
}

bool CSP_ListViewDisplayInfo::DeleteSelectedAndSync(IDataMgr* dm) {
  const bool done = DeleteSelected();
  SyncCoverOptions(dm);
  return done;
}

bool CSP_ListViewDisplayInfo::DeleteAll() {
  if (elements_.empty()) return false;
  undo_ = std::move(elements_);
  // A moved-from list has no specified content, so it is cleared explicitly.
  elements_.clear();
  changed_ = true;
  return true;
}

bool CSP_ListViewDisplayInfo::DeleteAllAndSync(IDataMgr* dm) {
  if (summary_.empty()) ReadSummary(dm);
  const bool done = DeleteAll();
  SyncCoverOptions(dm);
  return done;
}

// Puts the undo copy back in place of the list. lastAction_ is left as it was, so SetLastAction
// must record kSPActionUndone before another call, which would otherwise replace the list with the
// emptied undo copy.
bool CSP_ListViewDisplayInfo::Undo(IDataMgr* dm) {
  if (lastAction_ == kSPActionNone || lastAction_ == kSPActionUndone) return false;
  // After an add, the selection goes to the element just before the first added one. With inserts
  // at 3 and 7 in the undo copy and 3, 5, 7 in the list, 5 has no match, so 3 is selected. If the
  // very first element is new, or none is, the front is selected.
  if (lastAction_ >= kSPActionCoversAdded && lastAction_ <= kSPActionExceptionsAdded) {
    for (auto& e : undo_) e->SetState(0);
    CSPElement* previous = undo_.empty() ? nullptr : undo_.front().get();
    bool missed = false;
    for (const auto& e : elements_) {
      auto match = std::find_if(undo_.begin(), undo_.end(), [&](const auto& u) { return !u->IsDifferent(e.get()); });
      if (match == undo_.end()) {
        if (previous) previous->SetState(kSPSelected);
        missed = true;
        break;
      }
      previous = match->get();
    }
    if (!missed && !undo_.empty()) undo_.front()->SetState(kSPSelected);
  }
  elements_ = std::move(undo_);
  undo_.clear();
  LinkCoverSelection();
  changed_ = true;
  SyncCoverOptions(dm);
  return true;
}

// Front and back cover count as one kind, and the first one selected gives the result. A cover
// with an insert gives kSPMixedSelection, and no later element can change that. The count includes
// all selected elements, even in a mixed selection.
int CSP_ListViewDisplayInfo::GetSelectionKind(int* count) const {
  int n = 0, kind = kSPMixedSelection;
  for (const auto& e : elements_) {
    if (!Selected(*e)) continue;
    const int k = e->GetKind();
    if (n++ == 0) {
      kind = k;
    } else if (kind != kSPMixedSelection) {
      if (IsSPCover(kind) ? !IsSPCover(k) : k != kind) kind = kSPMixedSelection;
    }
  }
  if (count) *count = n;
  return n == 0 ? kSPMixedSelection : kind;
}

bool CSP_ListViewDisplayInfo::IsSelectionUniform() const {
  int count = 0;
  return GetSelectionKind(&count) != kSPMixedSelection && count >= 1;
}

bool CSP_ListViewDisplayInfo::IsMultiEdit() const {
  int count = 0;
  const int kind = GetSelectionKind(&count);
  return openMode_ == kSPOpenEdit && (kind == kSPInsert || kind == kSPException) && count > 1;
}

// True when the elements from the one before the first selected through the last selected are all
// inserts at one position. Unselected elements in between count too. Inserts at 3, 3*, 3* can
// move; 2, 3* cannot, as that would break the page order.
bool CSP_ListViewDisplayInfo::CanMoveUp() const {
  // These checks also guarantee that both searches find an element and that the first selected one
  // has a predecessor.
  if (elements_.empty() || IsNothingSelected() || Selected(*elements_.front())) return false;
  auto first = std::find_if(elements_.begin(), elements_.end(), [](const auto& e) { return Selected(*e); });
  auto last = std::find_if(elements_.rbegin(), elements_.rend(), [](const auto& e) { return Selected(*e); });
  const CSPElement& f = **first;
  for (auto it = std::prev(first);; ++it) {
    if ((*it)->GetKind() != kSPInsert || !SamePosition(**it, f)) return false;
    if (it->get() == last->get()) return true;
  }
}

// The mirror of CanMoveUp: the checked range ends with the element after the last selected one,
// which exists because the back is not selected.
bool CSP_ListViewDisplayInfo::CanMoveDown() const {
  if (elements_.empty() || IsNothingSelected() || Selected(*elements_.back())) return false;
  auto first = std::find_if(elements_.begin(), elements_.end(), [](const auto& e) { return Selected(*e); });
  auto last = std::find_if(elements_.rbegin(), elements_.rend(), [](const auto& e) { return Selected(*e); });
  const CSPElement& f = **first;
  const auto end = last.base();  // just after the last selected
  for (auto it = first;; ++it) {
    if ((*it)->GetKind() != kSPInsert || !SamePosition(**it, f)) return false;
    if (it == end) return true;
  }
}

// Expects that CanMoveUp was true; nothing is checked here. Going forward keeps the moved elements
// in order: A, B*, C* becomes B*, A, C* and then B*, C*, A. splice moves the node itself, so the
// iterator stays valid.
bool CSP_ListViewDisplayInfo::MoveSelectionUp() {
  SaveUndoCopy();
  for (auto it = elements_.begin(); it != elements_.end(); ++it) {
    if (!Selected(**it) || it == elements_.begin()) continue;
    elements_.splice(std::prev(it), elements_, it);
  }
  changed_ = true;
  return true;
}

bool CSP_ListViewDisplayInfo::MoveSelectionDown() {
  SaveUndoCopy();
  // Going backward lets the last selected element make room for the one before it: A, B*, C*, D
  // becomes A, B*, D, C* and then A, D, B*, C*.
  for (auto it = elements_.end(); it != elements_.begin();) {
    --it;
    if (!Selected(**it)) continue;
    auto next = std::next(it);
    if (next == elements_.end()) continue;
    elements_.splice(std::next(next), elements_, it);
    it = next;
  }
  changed_ = true;
  return true;
}

// The constraint check looks at the undo copy, as those are the elements that would return to the
// list.
bool CSP_ListViewDisplayInfo::CanUndo(IDataMgr* dm) {
  return lastAction_ != kSPActionNone && lastAction_ != kSPActionUndone && !HasConstrainedElement(dm);
}

// Selecting either cover selects its partner, provided they stand at the two ends of the list.
// This only adds selection and never clears it.
void CSP_ListViewDisplayInfo::LinkCoverSelection() {
  if (elements_.empty()) return;
  CSPElement& last = *elements_.back();
  CSPElement& first = *elements_.front();
  if (last.GetKind() != kSPBackCover) return;
  if (Selected(last) && first.GetKind() == kSPFrontCover) first.SetState(kSPSelected);
  if (!Selected(last) && first.GetKind() == kSPFrontCover && Selected(first)) last.SetState(kSPSelected);
}

void CSP_ListViewDisplayInfo::SyncCoverOptions(IDataMgr* dm) {
  if (!dm) return;
  if (!elements_.empty() && IsSPCover(elements_.front()->GetKind()))
    dm->SetOption("CoverOptions", elements_.front()->GetCoverOptions());
  else
    dm->SetOption("CoverOptions", "None");
}

// Unlike RemoveCovers, this saves no undo copy and does not mark the list as changed.
bool CSP_ListViewDisplayInfo::RemoveFrontOnlyCover() {
  if (elements_.empty() || elements_.front()->GetKind() != kSPFrontCover ||
      elements_.front()->GetCoverOptions() != "FrontOnly")
    return false;
  elements_.pop_front();
  return true;
}

bool CSP_ListViewDisplayInfo::RemoveCovers() {
  if (elements_.empty()) return false;
  if (elements_.front()->GetKind() != kSPFrontCover && elements_.back()->GetKind() != kSPBackCover) return false;
  SaveUndoCopy();
  if (elements_.front()->GetKind() == kSPFrontCover) elements_.pop_front();
  // A list that held just the front cover is empty by now, and back() on an empty list is
  // undefined.
  if (!elements_.empty() && elements_.back()->GetKind() == kSPBackCover) elements_.pop_back();
  changed_ = true;
  return true;
}

void CSP_ListViewDisplayInfo::RemoveLeadingBeforeInserts() {
  while (!elements_.empty() && elements_.front()->GetKind() == kSPInsert && elements_.front()->GetPage() == 0)
    elements_.pop_front();
}

void CSP_ListViewDisplayInfo::AddInsertAfter(int quantity, int page, const std::string& size,
                                             const std::string& color, const std::string& type,
                                             const std::string& inserter, const std::string& units, int length,
                                             int width) {
  auto insert = std::make_unique<CSP_InsertElement>("After", size, color, type, inserter, units, quantity, page,
                                                    length, width, 0);
  // Stops at the first element that belongs later, so a new insert goes behind those of the same
  // page and behind an exception starting on that page. An insert after page 5 lands behind
  // exception 5-9 but ahead of one starting at 6.
  auto it = std::find_if(elements_.begin(), elements_.end(), [page](const auto& e) {
    const int k = e->GetKind();
    return (k == kSPInsert && e->GetInsertOptions() == "After" && e->GetPage() > page) ||
           (k == kSPException && e->GetFirstPage() > page) || k == kSPBackCover;
  });
  elements_.insert(it, std::move(insert));
}

void CSP_ListViewDisplayInfo::AddInsertBefore(int quantity, const std::string& size, const std::string& color,
                                              const std::string& type, const std::string& inserter,
                                              const std::string& units, int length, int width) {
  auto insert = std::make_unique<CSP_InsertElement>("Before", size, color, type, inserter, units, quantity, 0,
                                                    length, width, 0);
  if (elements_.empty()) {
    elements_.push_back(std::move(insert));
    return;
  }
  const int first = elements_.front()->GetKind();
  // A front cover and inserts before page 1 exclude each other here; the new insert is dropped
  // without a result code.
  if (first == kSPFrontCover) return;
  auto it = elements_.begin();
  // Goes behind the "Before" inserts already there, so they keep the order in which they were
  // added. With any other first element the insert becomes the new front.
  if (first == kSPInsert)
    while (it != elements_.end() && (*it)->GetKind() == kSPInsert && (*it)->GetInsertOptions() == "Before") ++it;
  elements_.insert(it, std::move(insert));
}

// Sorts exceptions of one paper and joins their ranges. Returns 2, with the list unchanged, if an
// element is not an exception or its paper text differs from the first one's; otherwise 0, also
// for an empty list.
int CSP_ListViewDisplayInfo::NormalizeExceptions(IDataMgr* dm, SPElementList* s) {
  if (s->empty()) return 0;
  const std::u16string paper = s->front()->GetPaperText(dm);
  for (const auto& e : *s)
    if (e->GetKind() != kSPException || e->GetPaperText(dm) != paper) return 2;
  s->sort([](const auto& a, const auto& b) { return CompareFirstPage(*a, *b); });  // stable
  for (auto it = std::next(s->begin()); it != s->end();) {
    CSPElement& previous = **std::prev(it);
    // The range lies within the previous one and is dropped: 1-9 swallows 3-5.
    if ((*it)->GetLastPage() <= previous.GetLastPage()) {
      // Overlapping and adjoining ranges join: 1-5 with 4-8 or with 6-8 gives 1-8, while 1-5 and
      // 7-8 stay apart. The 64-bit sum keeps the + 1 from overflowing at the top of the int range.
      it = s->erase(it);
    } else if (static_cast<long long>((*it)->GetFirstPage()) <= static_cast<long long>(previous.GetLastPage()) + 1) {
      previous.SetLastPage((*it)->GetLastPage());
      it = s->erase(it);
    } else {
      ++it;
    }
  }
  return 0;
}

// Cuts the ranges of d around those of s, which win, and moves what is left of d into s in page
// order; d ends up empty. Both lists must be sorted by first page and free of overlaps within
// themselves, because r only moves forward.
void CSP_ListViewDisplayInfo::ResolveExceptionOverlaps(SPElementList* d, SPElementList* s) {
  auto r = s->begin();
  while (!d->empty()) {
    std::unique_ptr<CSPElement> dd = std::move(d->front());
    d->pop_front();
    while (dd) {
      if (r == s->end()) {
        s->push_back(std::move(dd));
        break;
      }
      const int df = dd->GetFirstPage(), dt = dd->GetLastPage();
      const int rf = (*r)->GetFirstPage(), rt = (*r)->GetLastPage();
      if (rf <= df && dt <= rt) {
        dd.reset();
      } else if (df < rf && rt < dt) {
        // d surrounds r and is split: 1-10 around 4-6 puts 1-3 before r, and 7-10 returns to the
        // front of d for the next round, where it is compared with the ranges after r.
        auto tail = dd->Clone();
        tail->SetFirstPage(rt + 1);
        dd->SetLastPage(rf - 1);
        s->insert(r, std::move(dd));
        d->push_front(std::move(tail));
        break;
      } else if (df < rf && rf <= dt && dt <= rt) {
        dd->SetLastPage(rf - 1);
        // Moving dd into the list leaves it null, which ends the inner loop. r stays, since the
        // next range of d may meet it too.
        s->insert(r, std::move(dd));
      } else if (dt < rf) {
        s->insert(r, std::move(dd));
      } else if (rf <= df && df <= rt && rt < dt) {
        // Only the part behind r is left, so 5-9 against 4-6 becomes 7-9, which the next range of
        // s may cut again.
        dd->SetFirstPage(rt + 1);
        ++r;
      } else {
        ++r;  // r lies wholly before d
      }
    }
  }
}

// Moves the exceptions of s into the list and leaves s empty. s must be sorted by first page, as r
// never steps back.
void CSP_ListViewDisplayInfo::MergeExceptions(SPElementList* s) {
  if (elements_.empty()) {
    elements_ = std::move(*s);
    s->clear();
    return;
  }
  auto r = elements_.begin();
  while (!s->empty()) {
    std::unique_ptr<CSPElement> e = std::move(s->front());
    s->pop_front();
    while (e) {
      if (r == elements_.end()) {
        elements_.push_back(std::move(e));
        break;
      }
      const int k = (*r)->GetKind();
      if (k == kSPFrontCover) {
        ++r;
      } else if (k == kSPBackCover) {
        elements_.insert(r, std::move(e));
      } else if (k == kSPInsert) {
        // An exception goes ahead of an insert on its first page, which agrees with
        // AddInsertAfter: exception 5-9 comes before an insert after page 5.
        if ((*r)->GetPage() < e->GetFirstPage()) {
          ++r;
        } else {
          elements_.insert(r, std::move(e));
        }
      } else {
        auto next = std::next(r);
        // Behind the last exception the new one is added at the end or just ahead of the back
        // cover, and r moves on so that later ones follow it in order.
        if (next == elements_.end() || (*next)->GetKind() == kSPBackCover) {
          elements_.insert(next, std::move(e));
          r = next;
        } else {
          ++r;
        }
      }
    }
  }
}

bool CSP_ListViewDisplayInfo::HasConstrainedElement(IDataMgr* dm) {
  if (!dm) return false;
  CSPConstraintMgr* mgr = CSPConstraintMgr::GetInstance(dm);
  for (const auto& e : undo_) {
    const int k = e->GetKind();
    // An element also counts as constrained when the command that adds its kind is dimmed, even if
    // its own settings are allowed.
    if ((IsSPCover(k) && dm->GetFeatureAction("OpenAddCovers") == kCstDimout) ||
        (k == kSPInsert && dm->GetFeatureAction("OpenAddInserts") == kCstDimout) ||
        (k == kSPException && dm->GetFeatureAction("OpenAddExceptions") == kCstDimout))
      return true;
    if (mgr->IsElementConstrained(dm, *e)) return true;
  }
  return false;
}

bool CSP_ListViewDisplayInfo::InsertPageDiffers(IDataMgr* dm, const CSPElement& element) {
  std::string text;
  if (dm) dm->GetOption("InsertPages", &text);
  std::vector<PageRange> ranges;
  ParsePageRanges(text, &ranges);
  // No range, or more than one, counts as a difference. With a single range only its start is
  // compared with the element's page.
  return ranges.size() != 1 || element.GetPage() != ranges.front().from;
}

bool CSP_ListViewDisplayInfo::RefreshNumberInSequence(IDataMgr* dm) {
  int number = 0;
  if (dm) dm->GetOptionInt("NumberInSequence", &number);
  const bool differs = number != numberInSequence_;
  // The new number is stored in either case, so a second call with the option unchanged returns
  // false.
  numberInSequence_ = number;
  return differs;
}

std::string CSP_ListViewDisplayInfo::GetPageRangeText(const CSPElement& e) const {
  if (e.GetKind() != kSPException) return {};
  if (e.GetFirstPage() == e.GetLastPage()) return std::to_string(e.GetFirstPage());
  // Differs from GetPagesText when the last page is below the first: both numbers are written
  // here, the first alone there.
  return std::to_string(e.GetFirstPage()) + "-" + std::to_string(e.GetLastPage());
}

// Clearing the summary makes DeleteAllAndSync read it again. The value maps and the sequence
// number are kept.
void CSP_ListViewDisplayInfo::Reset() {
  summary_.clear();
  elements_.clear();
  undo_.clear();
  lastAction_ = kSPActionNone;
  openMode_ = kSPOpenNone;
  changed_ = false;
}

}  // namespace Qvpf
