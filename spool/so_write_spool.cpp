#include "so_write_spool.h"

#include "velwin/spooler.h"

// No buffering, splitting or retry here: the caller sees the spooler's own
// result, count and last error.
BOOL WINAPI SO_WriteSpool(HANDLE printer, LPVOID bytes, DWORD count, LPDWORD written) {
  return WritePrinter(printer, bytes, count, written);
}
