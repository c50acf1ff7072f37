#pragma once
// Where the print host plays a document: one call per script command, in
// the order the document gives them, between the document's and the pages'
// start and end. The implementation over GDI on a printer's device context
// (which drives the core driver and the rendering plug-in) plugs in here;
// tests use one that records the calls.
#include <cstdint>
#include <string>
#include <vector>

#include "page_image.h"
#include "print_document.h"
#include "velwin/devmode.h"
#include "velwin/win_types.h"

namespace velprint {

struct DocumentStart {
  std::u16string printerName;
  HANDLE printer = nullptr;  // the front end's own handle on the printer
  std::vector<BYTE> devmode;  // the job's DEVMODE, whole
  std::u16string documentName;
  int32_t resolution = 600;  // dots an inch of a script's coordinates; 0 for a page image
};

// A page image: the target fits it to the page and takes its pixels band
// by band (24 bits, blue, green, red).
struct ImagePage {
  int32_t width = 0;
  int32_t height = 0;
};

// Where the device prints: its printable area in device pixels and its
// resolution in dots an inch.
struct DeviceArea {
  int32_t width = 0;
  int32_t height = 0;
  int32_t xDpi = 0;
  int32_t yDpi = 0;
};

class IPrintTarget {
 public:
  virtual ~IPrintTarget() = default;

  // Every call answers false on failure, with the reason in Why().
  // The document's start starts the spooler job the driver writes into.
  virtual bool StartDocument(const DocumentStart& start) = 0;
  // That job's id; 0 when no job was started.
  virtual DWORD JobId() const = 0;
  virtual bool StartPage(int32_t number) = 0;
  virtual bool EndPage() = 0;
  // Between pages: the device context made again with the job's DEVMODE, as
  // an application's ResetDC does.
  virtual bool ResetDevice() = 0;
  virtual bool EndDocument() = 0;
  // Ends the document without finishing it (after a failure).
  virtual void AbortDocument() = 0;

  virtual bool Play(const SetPen& command) = 0;
  virtual bool Play(const SetBrush& command) = 0;
  virtual bool Play(const SetFillMode& command) = 0;
  virtual bool Play(const SetFont& command) = 0;
  virtual bool Play(const SetTextColour& command) = 0;
  virtual bool Play(const ClipRect& command) = 0;
  virtual bool Play(const ClipPath& command) = 0;
  virtual bool Play(const ClipReset& command) = 0;
  virtual bool Play(const FillPath& command) = 0;
  virtual bool Play(const StrokePath& command) = 0;
  virtual bool Play(const StrokeAndFillPath& command) = 0;
  virtual bool Play(const FillRect& command) = 0;
  virtual bool Play(const TextRun& command) = 0;
  virtual bool Play(const DrawBitmap& command) = 0;
  virtual bool Play(const PlgBitmap& command) = 0;
  virtual bool Play(const TransparentBitmap& command) = 0;
  virtual bool Play(const BlendBitmap& command) = 0;
  virtual bool Play(const Escape& command) = 0;
  virtual bool Play(const MaskedBitmap& command) = 0;

  // Once the document has started.
  virtual bool PrintableArea(DeviceArea* area) = 0;
  virtual bool StartImagePage(const ImagePage& page) = 0;
  virtual bool PlayBand(const ImageBand& band) = 0;

  virtual std::string Why() const = 0;
};

}  // namespace velprint
