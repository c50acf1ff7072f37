#include "module/context/raw_channel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "velwin/spooler.h"

HANDLE OpenRawPrinterJob(HANDLE printer, void*, const WCHAR* documentName) {
  if (printer == nullptr) return nullptr;
  DWORD needed = 0;
  GetPrinterW(printer, 1, nullptr, 0, &needed);
  if (needed == 0) return nullptr;
  std::vector<BYTE> buffer(needed);
  if (!GetPrinterW(printer, 1, buffer.data(), needed, &needed)) return nullptr;
  const auto* info = reinterpret_cast<const PRINTER_INFO_1W*>(buffer.data());
  if (info->pName == nullptr) return nullptr;
  std::u16string name(info->pName);
  name.resize(std::min<std::size_t>(name.size(), 255));
  std::u16string document(documentName != nullptr ? documentName : u"");
  document.resize(std::min<std::size_t>(document.size(), 255));

  HANDLE job = nullptr;
  if (!OpenPrinterW(name.data(), &job, nullptr) || job == nullptr) return nullptr;
  DOC_INFO_1W doc{};
  doc.pDocName = document.data();
  doc.pOutputFile = nullptr;
  doc.pDatatype = const_cast<LPWSTR>(u"RAW");
  if (StartDocPrinterW(job, 1, reinterpret_cast<LPBYTE>(&doc)) == 0) {
    ClosePrinter(job);
    return nullptr;
  }
  if (!StartPagePrinter(job)) {
    EndDocPrinter(job);
    ClosePrinter(job);
    return nullptr;
  }
  return job;
}

BOOL WritePrinterChunked(HANDLE printer, const void* data, DWORD length, DWORD* written) {
  if (length == 0) {
    if (written != nullptr) *written = 0;
    return TRUE;
  }
  if (data == nullptr) return FALSE;
  const auto* bytes = static_cast<const BYTE*>(data);
  DWORD total = 0;
  while (length - total > 0) {
    const DWORD piece = std::min(length - total, kRawWritePiece);
    DWORD done = 0;
    if (!WritePrinter(printer, const_cast<BYTE*>(bytes + total), piece, &done) || done != piece) {
      if (written != nullptr) *written = 0;
      return FALSE;
    }
    total += piece;
  }
  if (written != nullptr) *written = total;
  return TRUE;
}
