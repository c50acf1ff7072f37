#pragma once
// Typed access to a printer's data values under "PrinterDriverData" (with an
// optional subkey), the printer's identity kept in "PRNID", and holders of
// printer and job information read from the spooler.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "velwin/win_types.h"

namespace Qvpf {

// Reads: true only when the value exists with the accepted type and a size
// that is not 0; out values are left alone on failure unless said.
bool GetPrinterDataString(HANDLE printer, std::u16string_view subkey, std::u16string_view name, std::u16string* out);
// The list is emptied first.
bool GetPrinterDataMultiSz(HANDLE printer, std::u16string_view subkey, std::u16string_view name,
                           std::vector<std::u16string>* out);
// Any type of at most 4 bytes.
bool GetPrinterDataDword(HANDLE printer, std::u16string_view subkey, std::u16string_view name, DWORD* out);
// The vector is emptied first.
bool GetPrinterDataBinary(HANDLE printer, std::u16string_view subkey, std::u16string_view name, std::vector<BYTE>* out);
// With *size below the value's size: *size = the needed size and false.
bool GetPrinterDataBinaryBuf(HANDLE printer, std::u16string_view subkey, std::u16string_view name, DWORD* size,
                             BYTE* buffer);
// A copy of a value of any type directly under "PrinterDriverData"; null
// when it is absent or empty.
std::unique_ptr<BYTE[]> GetPrinterDataBlob(HANDLE printer, std::u16string_view name, DWORD* size);

bool SetPrinterDataString(HANDLE printer, std::u16string_view subkey, std::u16string_view name,
                          std::u16string_view value);
// Each string with its NUL, then one more; an empty list stores one NUL.
bool SetPrinterDataMultiSz(HANDLE printer, std::u16string_view subkey, std::u16string_view name,
                           const std::vector<std::u16string>& values);
bool SetPrinterDataDword(HANDLE printer, std::u16string_view subkey, std::u16string_view name, DWORD value);
// Stores the bytes as REG_BINARY; the vector is emptied and released
// whatever the result.
bool SetPrinterDataVector(HANDLE printer, std::u16string_view subkey, std::u16string_view name,
                          std::vector<BYTE>& value);
// Directly under "PrinterDriverData"; false for an empty name, no data or
// size 0, without asking the spooler.
bool SetPrinterDataBlob(HANDLE printer, std::u16string_view name, const BYTE* data, DWORD size);
bool SetPrinterDataBinary(HANDLE printer, std::u16string_view subkey, std::u16string_view name, const BYTE* data,
                          DWORD size);
bool DeletePrinterDataValue(HANDLE printer, std::u16string_view subkey, std::u16string_view name);

// "PRNID": the driver name, ":" and a UUID made once per printer.
bool SetPrinterId(HANDLE printer, std::u16string_view id);
bool GetOrCreatePrinterId(HANDLE printer, std::u16string* id = nullptr);

// Spooler information by level (GetPrinterW / GetJobW).
struct PrinterInfoHolder {
  std::unique_ptr<BYTE[]> buffer;
  HANDLE printer = nullptr;
  DWORD level = 0;
};
struct JobInfoHolder {
  std::unique_ptr<BYTE[]> buffer;
  HANDLE printer = nullptr;
  DWORD jobId = 0;
  DWORD level = 0;
};
bool LoadPrinterInfo(PrinterInfoHolder& holder);
bool LoadJobInfo(JobInfoHolder& holder);
void FreePrinterInfo(PrinterInfoHolder& holder);

}  // namespace Qvpf
