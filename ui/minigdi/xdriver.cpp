// The writing operations that the three back ends share.
#include "xdriver.h"

namespace Qvpf {

// A null spooler detaches the current one; later writes then succeed without output.
void CXDriver::AttachSpooler(CXSpooler* spooler) {
  spooler_ = spooler;
  if (spooler_ && spooler_->buffer) {
    spooler_->buffer->length = 0;
    spooler_->buffer->Data()[0] = 0;
  }
}

bool CXDriver::WriteBytes(const void* bytes, int length) {
  // Nothing to write, or nowhere to write it, counts as success, so the result does not tell
  // whether bytes went out.
  if (!bytes || length <= 0 || !spooler_) return true;
  CXSpooler::Append(spooler_->buffer, bytes, uint32_t(length));
  return true;
}

bool CXDriver::WriteString(const std::string& text) {
  if (text.empty() || !spooler_) return true;
  CXSpooler::Append(spooler_->buffer, text.data(), uint32_t(text.size()));
  return true;
}

bool XPrintQualityResolution(const XDrawContext* context, int out[2]) {
  if (!context || !context->devmode) return false;
  // Negative quality codes such as DMRES_HIGH (-4) pass through unchanged.
  out[0] = context->devmode->dmPrintQuality;  // a signed 16-bit field
  out[1] = context->devmode->dmPrintQuality;
  return true;
}

}  // namespace Qvpf
