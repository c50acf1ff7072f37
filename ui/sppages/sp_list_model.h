#pragma once
// The special-pages list: the ordered elements the list view shows, an
// undo copy, the summary item it is stored in, and the edits the page's
// buttons and the add dialogs make.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sp_element.h"
#include "specialpages/summary_entry.h"
#include "velwin/win_types.h"

namespace Qvpf {

class IDataMgr;

using SPElementList = std::list<std::unique_ptr<CSPElement>>;

// Last action codes.
enum SPAction : int {
  kSPActionNone = 0,
  kSPActionCoversAdded = 1,
  kSPActionInsertsAdded = 2,
  kSPActionExceptionsAdded = 3,
  kSPActionEdited = 4,
  kSPActionDeleted = 5,
  kSPActionCleared = 6,
  kSPActionUndone = 7,
  kSPActionMoved = 8,
};

// Open mode codes: which dialog is open over the list.
enum SPOpenMode : int {
  kSPOpenNone = 0,
  kSPOpenAddCovers = 1,
  kSPOpenAddInserts = 2,
  kSPOpenAddExceptions = 3,
  kSPOpenEdit = 4,
};

// Results of the list operations from dialog settings.
enum SPListResult : int {
  kSPDone = 0,
  kSPInsertLimit = 1,  // also: the highest page is negative or past 16 bits
  kSPExceptionLimit = 3,
  kSPNoException = 4,
  kSPSelectionNotOfKind = 5,
  kSPSelectionNotFound = 6,
  kSPCoversUnchanged = 7,
};

// The selection kind when nothing or mixed kinds are selected.
inline constexpr int kSPMixedSelection = 5;

// Pages are stored in 16 bits; a larger page is refused, never wrapped.
inline constexpr int kSPMaxPage = 0xFFFF;

class CSP_ListViewDisplayInfo {
 public:
  using ValueMap8 = std::map<std::uint8_t, std::string>;
  using ValueMap16 = std::map<std::uint16_t, std::string>;

  CSP_ListViewDisplayInfo() = default;
  virtual ~CSP_ListViewDisplayInfo() = default;
  CSP_ListViewDisplayInfo(const CSP_ListViewDisplayInfo&) = delete;
  CSP_ListViewDisplayInfo& operator=(const CSP_ListViewDisplayInfo&) = delete;

  virtual int GetLastAction() const { return lastAction_; }
  virtual void SetLastAction(const int& action) { lastAction_ = action; }
  virtual int GetOpenMode() const { return openMode_; }
  virtual void SetOpenMode(const int& mode) { openMode_ = mode; }
  virtual bool DeleteSelectedAndSync(IDataMgr* dm);
  virtual bool DeleteAllAndSync(IDataMgr* dm);
  virtual bool Undo(IDataMgr* dm);
  virtual bool MoveSelectionUp();
  virtual bool MoveSelectionDown();
  virtual bool IsSelectionUniform() const;
  virtual bool CanMoveUp() const;
  virtual bool CanMoveDown() const;
  virtual bool CanUndo(IDataMgr* dm);
  virtual bool HasSelection() const { return !IsNothingSelected(); }
  virtual bool HasElements() const { return !elements_.empty(); }
  virtual bool CanAddInsert() const { return CountKind(kSPInsert) < static_cast<int>(kMaxInserts); }
  virtual bool CanAddException() const { return CountKind(kSPException) < static_cast<int>(kMaxExceptions); }
  virtual int GetSelectionKind(int* count) const;
  virtual int ApplyCovers(IDataMgr* dm);
  virtual bool RemoveFrontOnlyCover();
  virtual int AddInserts(IDataMgr* dm);
  virtual int EditInserts(IDataMgr* dm);
  virtual int AddExceptions(IDataMgr* dm);
  virtual int EditExceptions(IDataMgr* dm);
  virtual void LinkCoverSelection();
  virtual bool IsChanged() const { return changed_; }
  virtual bool RefreshNumberInSequence(IDataMgr* dm);
  virtual void SetChanged(bool changed) { changed_ = changed; }
  // The item for the list, kSpecialPagesSummarySize bytes owned by the model.
  virtual const BYTE* WriteSummary(DWORD* size);
  virtual bool ReadSummary(IDataMgr* dm);
  // False when the bytes equal the ones the model last read or wrote.
  virtual bool LoadSummary(IDataMgr* dm, std::vector<BYTE> bytes);
  virtual std::string GetPageRangeText(const CSPElement& element) const;
  virtual void Reset();
  virtual bool DeleteSelected();
  virtual bool DeleteAll();
  virtual void SyncCoverOptions(IDataMgr* dm);
  virtual bool CreateCoverFromEntry();
  virtual bool CreateInsertFromEntry();
  virtual bool CreateExceptionFromEntry();
  virtual bool HasConstrainedElement(IDataMgr* dm);
  virtual bool InsertPageDiffers(IDataMgr* dm, const CSPElement& element);

  // Cover builders behind ApplyCovers.
  int SetFrontCover(IDataMgr* dm);
  int SetBackCover(IDataMgr* dm);
  int SetBothCovers(IDataMgr* dm);

  void SaveUndoCopy();
  void ClearUndoCopy() { undo_.clear(); }
  void ClearElements() { elements_.clear(); }
  bool IsNothingSelected() const;
  bool RemoveCovers();
  void RemoveLeadingBeforeInserts();
  void AddInsertAfter(int quantity, int page, const std::string& size, const std::string& color,
                      const std::string& type, const std::string& inserter, const std::string& units, int length,
                      int width);
  void AddInsertBefore(int quantity, const std::string& size, const std::string& color, const std::string& type,
                       const std::string& inserter, const std::string& units, int length, int width);
  int NormalizeExceptions(IDataMgr* dm, SPElementList* s);
  void ResolveExceptionOverlaps(SPElementList* d, SPElementList* s);
  void MergeExceptions(SPElementList* s);
  static bool CompareFirstPage(const CSPElement& a, const CSPElement& b) { return a.GetFirstPage() < b.GetFirstPage(); }
  bool IsMultiEdit() const;

  // Summary helpers: the summary's entry for an element, and back.
  SummaryEntry EntryOf(const CSPElement& element) const;
  void BuildValueMaps(IDataMgr* dm);
  // Builds the maps when no summary was loaded yet, so that a list edited
  // before its first read is not written with every value 0.
  void EnsureValueMaps(IDataMgr* dm) {
    if (!mapsBuilt_) BuildValueMaps(dm);
  }
  void BuildValueMap(IDataMgr* dm, const std::string& setting, ValueMap8* map);
  void BuildValueMap16(IDataMgr* dm, const std::string& setting, ValueMap16* map);
  static std::uint8_t ValueOfOption(const ValueMap8& map, const std::string& keyword);
  static std::uint16_t ValueOfOption16(const ValueMap16& map, const std::string& keyword);
  static std::string OptionOfValue(const ValueMap8& map, std::uint8_t value);
  static std::string OptionOfValue16(const ValueMap16& map, std::uint16_t value);

  const SPElementList& Elements() const { return elements_; }
  SPElementList& Elements() { return elements_; }
  const SPElementList& UndoCopy() const { return undo_; }
  int NumberInSequence() const { return numberInSequence_; }

  // The model of an index for one data manager. Models are kept apart per
  // data manager, so that two property sheets in one process never share an
  // unlocked list; the map itself is guarded.
  static CSP_ListViewDisplayInfo* GetInstance(const IDataMgr* owner, int index);
  // Drops the models of a data manager that goes away.
  static void ReleaseInstances(const IDataMgr* owner);

 private:
  int CountKind(int kind) const;
  // Exceptions of the list whose paper text equals that of the template go
  // to same, all others to other; covers and inserts stay.
  void SplitExceptions(IDataMgr* dm, const std::u16string& paper, SPElementList* same, SPElementList* other);
  void RestoreFrom(const SPElementList& backup);
  bool CoversDiffer(const CSPElement* front, const CSPElement* back) const;

  int lastAction_ = kSPActionNone;
  int openMode_ = kSPOpenNone;
  bool changed_ = false;
  SPElementList elements_;
  SPElementList undo_;
  std::vector<BYTE> summary_;  // empty until the first read or write
  SummaryEntryList parsed_;
  int numberInSequence_ = 1;
  ValueMap8 coverOptions_;
  ValueMap16 paperSize_;
  ValueMap8 paperColor_;
  ValueMap8 paperType_;
  ValueMap8 coverPrinting_;
  ValueMap8 insertOptions_;
  ValueMap8 exceptionDuplex_;
  ValueMap8 tray8Inserter_;
  ValueMap8 units_;
  bool mapsBuilt_ = false;
};

// A deep copy of a list.
SPElementList CloneList(const SPElementList& list);

}  // namespace Qvpf
