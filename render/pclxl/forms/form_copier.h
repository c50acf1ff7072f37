#pragma once
// The form copier: a form file (a PCL XL fragment of drawing) read item by
// item and adapted to the job that prints it: page origins and scales from
// the form's resolution to the job's, and, for a turned back side, angles
// turned and origins mirrored against the page. The whole form is checked
// and adapted into memory before a byte of it is written, so a stream
// definition always carries exactly the length it declares.
#include <cstdint>
#include <span>
#include <vector>

struct XlFormAdaptation {
  int32_t jobResolutionX = 0;  // dots per inch; 0 leaves positions unscaled
  int32_t jobResolutionY = 0;
  bool rotate = false;     // turn the form by 180 degrees
  int32_t pageWidth = 0;   // device units, for the turned form
  int32_t pageHeight = 0;
};

enum class XlFormCopyStatus {
  kComplete,    // ran to the end of the data or to a byte of no class
  kMalformed,   // an item is cut short, lacks its attribute, or may not be in a form
  kOutOfRange,  // an adapted origin does not fit 16 bits
};

struct XlFormCopy {
  XlFormCopyStatus status = XlFormCopyStatus::kComplete;
  std::vector<uint8_t> bytes;  // the adapted form; complete only with kComplete
  int32_t colourMode = 0;      // from the form's "ColorMode=" comment
  int32_t formResolutionX = 0;
  int32_t formResolutionY = 0;
  std::size_t errorOffset = 0;  // where the copy stopped on failure
};

// Copies `form` as the adaptation asks. Only drawing, state and comment
// operators are taken: an operator that opens or closes a session, page,
// data source, stream or font would break the stream it is replayed in.
XlFormCopy XlCopyFormBytes(std::span<const uint8_t> form, const XlFormAdaptation& adaptation);
