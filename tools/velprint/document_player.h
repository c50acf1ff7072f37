#pragma once
// Plays documents into a print target: a drawing script page by page as it
// is read, a page image band by band, or each page of a PDF document drawn
// to fit the printable area at the device's resolution. A fault of the document is an
// InputError (its file and line); a call the target refuses a PlayError.
#include <stdexcept>
#include <string>

#include "page_image.h"
#include "pdf/pdf_document.h"
#include "print_script.h"
#include "print_target.h"

namespace velprint {

struct PlayError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Lines of a page image handed to the target at once.
inline constexpr int32_t kBandLines = 128;

class DocumentPlayer {
 public:
  explicit DocumentPlayer(IPrintTarget& target) : target_(target) {}
  // Plays the escapes before the first page and every page; the number of
  // pages played.
  int32_t PlayScript(ScriptReader& script, const std::string& name);
  // Plays the image as page `number` of the job.
  void PlayImage(PageImageReader& image, const std::string& name, int32_t number = 1);
  // Plays every page of the document as the job's pages from `first`; the
  // number of pages played. What the PDF reader said of a page it drew all
  // the same (damaged objects it went past) is written to standard error.
  int32_t PlayPdf(const PdfDocument& pdf, const std::string& name, int32_t first = 1);

 private:
  void Check(bool ok, const std::string& where, const char* call) const;
  // The image's bands onto a started page.
  void PlayBands(PageImageReader& image, const std::string& name);

  IPrintTarget& target_;
};

// The resolution a page of `size` points is drawn at so that it fills as
// much of the area as its proportions allow: the device's own, scaled.
void FitResolution(const PdfPageSize& size, const DeviceArea& area, double* xDpi, double* yDpi);

// The command's name in the script ("fill", "escape", ...).
const char* CommandName(const CommandData& command);

}  // namespace velprint
