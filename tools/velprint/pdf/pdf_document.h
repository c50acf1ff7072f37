#pragma once
// PDF documents, drawn page by page with poppler at the resolution the page
// is printed at. A drawn page is handed out as a page image, a band at a
// time (24-bit rows, blue, green, red, on white paper); the page is drawn
// in slices so that a page at the device's resolution is never held whole.
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "input_error.h"
#include "page_image.h"

namespace poppler {
class document;
}

namespace velprint {

// A page's size in points (1/72 inch), turned as the page asks (/Rotate).
struct PdfPageSize {
  double width = 0;
  double height = 0;
};

class PdfDocument {
 public:
  // Opens the document at `path` (a regular file); `name` names it in
  // errors. Throws InputError for a file poppler cannot read, one locked by
  // a password, or one without pages.
  static std::unique_ptr<PdfDocument> Open(const std::string& path, const std::string& name);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  int32_t Pages() const { return pages_; }
  // Of the page `index` (from 0). Throws InputError for a page without a
  // size.
  PdfPageSize PageSize(int32_t index) const;
  // The page drawn at xDpi by yDpi dots an inch. Throws InputError when the
  // page cannot be drawn or is larger than a page image may be.
  std::unique_ptr<PageImageReader> DrawPage(int32_t index, double xDpi, double yDpi) const;
  // What the reader said about the document while it was read and drawn
  // since the last call (damaged objects it went past), and forgets it.
  std::vector<std::string> TakeComplaints() const;

 private:
  PdfDocument(std::unique_ptr<poppler::document> document, std::string name);

  std::unique_ptr<poppler::document> document_;
  std::string name_;
  int32_t pages_ = 0;
};

// Whether the first bytes are those of a PDF document: "%PDF-" within the
// first 1,024 bytes, as readers accept it, and no script header before it.
bool LooksLikePdf(std::istream& in);

}  // namespace velprint
