/*
 * Builds the special-page elements and compares them by value. The shared paper values are kept
 * and compared in the base class, and each derived class adds the values of its own kind. A
 * comparison reads the other element through the virtual getters of the base, so no cast is
 * needed.
 */
#include "sp_element.h"

#include <utility>

namespace Qvpf {

// The strings are taken by value and moved into place, so a caller passing temporaries pays for no
// extra copy.
CSPElement::CSPElement(std::string paperSize, std::string paperColor, std::string paperType, std::string units,
                       int customLength, int customWidth, int kind, int state)
    : paperSize_(std::move(paperSize)),
      paperColor_(std::move(paperColor)),
      paperType_(std::move(paperType)),
      units_(std::move(units)),
      customLength_(customLength),
      customWidth_(customWidth),
      kind_(kind),
      state_(state) {}

// The base has no kind-specific values to compare and reports a difference for any argument. Each
// concrete class overrides this.
bool CSPElement::IsDifferent(const CSPElement*) const { return true; }

// Length and width are compared for every paper size, not just the custom one, so two otherwise
// equal elements with different leftover numbers count as different.
bool CSPElement::BaseDiffers(const CSPElement& o) const {
  return o.GetKind() != GetKind() || o.GetPaperSize() != paperSize_ || o.GetPaperColor() != paperColor_ ||
         o.GetPaperType() != paperType_ || o.GetUnits() != units_ || o.GetCustomLength() != customLength_ ||
         o.GetCustomWidth() != customWidth_;
}

CSP_CoverElement::CSP_CoverElement(std::string coverOptions, std::string paperSize, std::string paperColor,
                                   std::string paperType, std::string coverPrintingOptions,
                                   std::string tray8Inserter, std::string units, int customLength, int customWidth,
                                   int kind, int state)
    : CSPElement(std::move(paperSize), std::move(paperColor), std::move(paperType), std::move(units), customLength,
                 customWidth, kind, state),
      coverOptions_(std::move(coverOptions)),
      coverPrintingOptions_(std::move(coverPrintingOptions)),
      tray8Inserter_(std::move(tray8Inserter)) {}

// The null test must come first, because BaseDiffers dereferences its argument. An element of
// another kind is already told apart by the kind.
bool CSP_CoverElement::IsDifferent(const CSPElement* other) const {
  return other == nullptr || BaseDiffers(*other) || other->GetCoverOptions() != coverOptions_ ||
         other->GetCoverPrintingOptions() != coverPrintingOptions_ || other->GetTray8Inserter() != tray8Inserter_;
}

// The kind is fixed here, while a cover takes its kind from the caller because front and back
// share one class.
CSP_InsertElement::CSP_InsertElement(std::string insertOptions, std::string paperSize, std::string paperColor,
                                     std::string paperType, std::string tray8Inserter, std::string units,
                                     int quantity, int page, int customLength, int customWidth, int state)
    : CSPElement(std::move(paperSize), std::move(paperColor), std::move(paperType), std::move(units), customLength,
                 customWidth, kSPInsert, state),
      insertOptions_(std::move(insertOptions)),
      tray8Inserter_(std::move(tray8Inserter)),
      quantity_(quantity),
      page_(page) {}

// Equal paper is not enough: quantities of 2 and 3 on the same page are a difference.
bool CSP_InsertElement::IsDifferent(const CSPElement* other) const {
  return other == nullptr || BaseDiffers(*other) || other->GetInsertOptions() != insertOptions_ ||
         other->GetTray8Inserter() != tray8Inserter_ || other->GetQuantity() != quantity_ ||
         other->GetPage() != page_;
}

// The state comes before the duplex keyword and the page range here, unlike in the other
// constructors, where it is last.
CSP_ExceptionElement::CSP_ExceptionElement(std::string paperSize, std::string paperColor, std::string paperType,
                                           std::string units, int customLength, int customWidth, int state,
                                           std::string exceptionDuplex, int fromPage, int toPage)
    : CSPElement(std::move(paperSize), std::move(paperColor), std::move(paperType), std::move(units), customLength,
                 customWidth, kSPException, state),
      exceptionDuplex_(std::move(exceptionDuplex)),
      fromPage_(fromPage),
      toPage_(toPage) {}

bool CSP_ExceptionElement::IsDifferent(const CSPElement* other) const {
  return other == nullptr || BaseDiffers(*other) || other->GetExceptionDuplex() != exceptionDuplex_ ||
         other->GetFirstPage() != fromPage_ || other->GetLastPage() != toPage_;
}

}  // namespace Qvpf
