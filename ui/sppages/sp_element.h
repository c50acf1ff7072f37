/*
 * Defines the value objects behind the rows of the special-pages list. Code that walks the list
 * sees only the base class: it asks for the kind and reads values through virtual getters, which
 * give an empty string or -1 where a kind lacks the value. Setters for such values do nothing. The
 * derived classes override just the accessors for what they store, and add their own comparison,
 * copy and column texts.
 */
#pragma once
// One special page of a job: a front or back cover, inserted sheets after a
// page, or an exception page range. An element holds values only (option
// keywords of the special-pages settings and a few integers); the list
// model owns it.
#include <memory>
#include <string>

namespace Qvpf {

// A forward declaration is enough, as the elements only pass the pointer on to their text
// functions.
class IDataMgr;

// Kinds travel as plain int through constructors and getters. Numbering starts at 1, so 0 matches
// no kind.
enum SPElementKind : int {
  kSPFrontCover = 1,
  kSPBackCover = 2,
  kSPInsert = 3,
  kSPException = 4,
};

// Front and back covers, which many checks treat alike.
inline bool IsSPCover(int kind) { return kind == kSPFrontCover || kind == kSPBackCover; }

// The list-view state bit of a selected row.
inline constexpr int kSPSelected = 2;

// The paper-size option of a page of custom size (its length and width are
// the element's own).
inline constexpr char kSPCustomPaperSize[] = "SpecifySize";

// Offers every accessor of every kind, so callers need no cast. The price is that a call on the
// wrong kind goes unnoticed: the getter gives its neutral value and the setter has no effect.
class CSPElement {
 public:
  // Length comes before width, and both are int, so swapped arguments would compile.
  // FormatCustomSize takes them the other way round.
  CSPElement(std::string paperSize, std::string paperColor, std::string paperType, std::string units,
             int customLength, int customWidth, int kind, int state);
  // Needed because Clone hands out derived objects as pointers to the base, which are then deleted
  // through it.
  virtual ~CSPElement() = default;

  virtual int GetKind() const { return kind_; }
  virtual std::string GetCoverOptions() const { return {}; }
  virtual std::string GetPaperSize() const { return paperSize_; }
  virtual std::string GetPaperColor() const { return paperColor_; }
  virtual std::string GetPaperType() const { return paperType_; }
  virtual std::string GetCoverPrintingOptions() const { return {}; }
  virtual std::string GetInsertOptions() const { return {}; }
  virtual std::string GetExceptionDuplex() const { return {}; }
  virtual std::string GetTray8Inserter() const { return {}; }
  virtual int GetCustomLength() const { return customLength_; }
  virtual int GetCustomWidth() const { return customWidth_; }
  virtual std::string GetUnits() const { return units_; }
  // -1 marks a value this kind doesn't have. Code that wants a real page or quantity has to test
  // for a positive number.
  virtual int GetQuantity() const { return -1; }
  virtual int GetPage() const { return -1; }
  virtual int GetFirstPage() const { return -1; }
  virtual int GetLastPage() const { return -1; }
  // The three columns of the element's row: pages, kind, paper.
  virtual std::u16string GetPagesText(IDataMgr* dm) const;
  virtual std::u16string GetKindText(IDataMgr* dm) const;
  virtual std::u16string GetPaperText(IDataMgr* dm) const;
  virtual int GetState() const { return state_; }
  // Replaces the whole state rather than adding a bit.
  virtual void SetState(int state) { state_ = state; }
  // From here on, an empty body means that the value belongs to a derived class, which overrides
  // the setter.
  virtual void SetFirstPage(int) {}
  virtual void SetLastPage(int) {}
  virtual void SetPage(int) {}
  virtual void SetQuantity(int) {}
  virtual void SetPaperSize(const std::string& v) { paperSize_ = v; }
  virtual void SetPaperColor(const std::string& v) { paperColor_ = v; }
  virtual void SetPaperType(const std::string& v) { paperType_ = v; }
  virtual void SetExceptionDuplex(const std::string&) {}
  virtual void SetCoverPrintingOptions(const std::string&) {}
  virtual void SetInsertOptions(const std::string&) {}
  virtual void SetTray8Inserter(const std::string&) {}
  virtual void SetCustomLength(int v) { customLength_ = v; }
  virtual void SetCustomWidth(int v) { customWidth_ = v; }
  // Values differ (the selection state is not compared); true for null.
  virtual bool IsDifferent(const CSPElement* other) const;
  // Copies every value including the selection state, so a copy of a selected element is selected
  // too. Being pure, it also keeps the base from being created by itself.
  virtual std::unique_ptr<CSPElement> Clone() const = 0;

 protected:
  // The paper column's text without the tray: size, colour and type.
  std::u16string PaperPart(IDataMgr* dm) const;
  // Compares only what the base stores; the derived IsDifferent adds the rest and has to rule out
  // null beforehand.
  bool BaseDiffers(const CSPElement& other) const;

 private:
  std::string paperSize_;
  std::string paperColor_;
  std::string paperType_;
  // Has no setter: other units take a new element.
  std::string units_;
  // Describes the page only when the paper size is kSPCustomPaperSize, but is kept and compared
  // for other sizes too.
  int customLength_;
  int customWidth_;
  // Set at construction, with no setter, so an element never turns into another kind.
  int kind_;
  int state_;
};

// Serves front and back covers alike; only the kind passed to the constructor tells them apart.
class CSP_CoverElement : public CSPElement {
 public:
  CSP_CoverElement(std::string coverOptions, std::string paperSize, std::string paperColor, std::string paperType,
                   std::string coverPrintingOptions, std::string tray8Inserter, std::string units, int customLength,
                   int customWidth, int kind, int state);
  std::string GetCoverOptions() const override { return coverOptions_; }
  std::string GetCoverPrintingOptions() const override { return coverPrintingOptions_; }
  std::string GetTray8Inserter() const override { return tray8Inserter_; }
  std::u16string GetPagesText(IDataMgr* dm) const override;
  std::u16string GetKindText(IDataMgr* dm) const override;
  std::u16string GetPaperText(IDataMgr* dm) const override;
  void SetCoverPrintingOptions(const std::string& v) override { coverPrintingOptions_ = v; }
  void SetTray8Inserter(const std::string& v) override { tray8Inserter_ = v; }
  bool IsDifferent(const CSPElement* other) const override;
  std::unique_ptr<CSPElement> Clone() const override { return std::make_unique<CSP_CoverElement>(*this); }
  // Not part of the base interface, so it can be called only through a CSP_CoverElement.
  virtual void SetCoverOptions(const std::string& v) { coverOptions_ = v; }

 private:
  std::string coverOptions_;
  std::string coverPrintingOptions_;
  std::string tray8Inserter_;
};

// Has one page instead of a range.
class CSP_InsertElement : public CSPElement {
 public:
  CSP_InsertElement(std::string insertOptions, std::string paperSize, std::string paperColor, std::string paperType,
                    std::string tray8Inserter, std::string units, int quantity, int page, int customLength,
                    int customWidth, int state);
  std::string GetInsertOptions() const override { return insertOptions_; }
  std::string GetTray8Inserter() const override { return tray8Inserter_; }
  int GetQuantity() const override { return quantity_; }
  int GetPage() const override { return page_; }
  // The page also answers as first page, while the last page keeps the base's -1: an insert at
  // page 5 reports 5 and -1. SetFirstPage is not overridden, so moving an insert takes SetPage.
  int GetFirstPage() const override { return page_; }
  std::u16string GetPagesText(IDataMgr* dm) const override;
  std::u16string GetKindText(IDataMgr* dm) const override;
  std::u16string GetPaperText(IDataMgr* dm) const override;
  void SetPage(int v) override { page_ = v; }
  void SetQuantity(int v) override { quantity_ = v; }
  void SetInsertOptions(const std::string& v) override { insertOptions_ = v; }
  void SetTray8Inserter(const std::string& v) override { tray8Inserter_ = v; }
  bool IsDifferent(const CSPElement* other) const override;
  std::unique_ptr<CSPElement> Clone() const override { return std::make_unique<CSP_InsertElement>(*this); }

 private:
  std::string insertOptions_;
  std::string tray8Inserter_;
  int quantity_;
  // A value below 1 stands for no page; the dialog loader then chooses "Before".
  int page_;
};

// Has a range instead of a single page: GetPage stays -1 and SetPage does nothing here.
class CSP_ExceptionElement : public CSPElement {
 public:
  CSP_ExceptionElement(std::string paperSize, std::string paperColor, std::string paperType, std::string units,
                       int customLength, int customWidth, int state, std::string exceptionDuplex, int fromPage,
                       int toPage);
  std::string GetExceptionDuplex() const override { return exceptionDuplex_; }
  int GetFirstPage() const override { return fromPage_; }
  int GetLastPage() const override { return toPage_; }
  std::u16string GetPagesText(IDataMgr* dm) const override;
  std::u16string GetKindText(IDataMgr* dm) const override;
  std::u16string GetPaperText(IDataMgr* dm) const override;
  // The two bounds are set one at a time and not compared with each other, so keeping them in
  // order is the caller's part.
  void SetFirstPage(int v) override { fromPage_ = v; }
  void SetLastPage(int v) override { toPage_ = v; }
  void SetExceptionDuplex(const std::string& v) override { exceptionDuplex_ = v; }
  bool IsDifferent(const CSPElement* other) const override;
  std::unique_ptr<CSPElement> Clone() const override { return std::make_unique<CSP_ExceptionElement>(*this); }

 private:
  std::string exceptionDuplex_;
  // For a single page both bounds hold the same number.
  int fromPage_;
  int toPage_;
};

// The custom size as the paper column shows it ("210.0 x 297.0 mm"), in the
// units keyword with the given decimal separator; empty for other units.
std::u16string FormatCustomSize(int width, int length, const std::string& units, const std::u16string& separator);

}  // namespace Qvpf
