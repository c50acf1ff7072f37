// Printer device contexts: creation on a printer name, the document calls
// with their spooler job, escapes and the device's capabilities.
#include "gdi/printer/printer_dc.h"

#include <strings.h>

#include "coredriver/driver_files.h"
#include "gdi/gdi_state.h"
#include "velwin/last_error.h"
#include "velwin/spooler.h"
#include "velwin/utf.h"

namespace velwin::gdi {
namespace {

// Compares without regard to ASCII case. Just the text is folded to upper case, so the word must
// be given in capitals: "WinSpool" matches u"WINSPOOL", but nothing with a lower-case letter would
// match u"winspool". A null text matches nothing.
bool IsNoCase(LPCWSTR text, std::u16string_view word) {
  if (!text) return false;
  std::u16string_view view(text);
  if (view.size() != word.size()) return false;
  for (size_t i = 0; i < view.size(); ++i) {
    char16_t c = view[i];
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    if (c != word[i]) return false;
  }
  return true;
}

// The printer's stored DEVMODE (PRINTER_INFO_2), whole; empty when it has none.
std::vector<BYTE> StoredDevmode(HANDLE printer) {
  // The first call passes no buffer and is made for the needed size; its failure is expected. If
  // it reports no size, there is nothing to read.
  DWORD needed = 0;
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  if (needed == 0) return {};
  std::vector<BYTE> buffer(needed);
  if (!GetPrinterW(printer, 2, buffer.data(), needed, &needed)) return {};
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
  const auto* dm = reinterpret_cast<const BYTE*>(info->pDevMode);
  // pDevMode should point into the buffer just filled. A null or outside pointer is treated as no
  // DEVMODE.
  if (!dm || dm < buffer.data() || dm >= buffer.data() + buffer.size()) return {};
  const BYTE* end = buffer.data() + buffer.size();
  // Copies to the end of the buffer so that the driver's private data behind the public part comes
  // along. The length is therefore an upper bound and may take in other data of the printer
  // information.
  return std::vector<BYTE>(dm, end);
}

// A driver on the PostScript core: its data file is a PPD, not a GPD. The
// last error is left as it was.
bool IsPostScriptDriver(HANDLE printer) {
  // Looking for the files can change the last error, and the callers must not see that as a
  // failure.
  const DWORD error = GetLastError();
  coredriver::DriverFiles files;
  const bool postScript = coredriver::FindDriverFiles(printer, &files) && files.gpd.empty() && !files.ppd.empty();
  SetLastError(error);
  return postScript;
}

// The printer context behind a handle, taken out of the lock.
std::shared_ptr<PrinterDc> FindPrinterDc(HDC hdc) {
  // The lock covers the lookup alone. The shared pointer keeps the context alive afterwards, so
  // driver and spooler calls run unlocked and may call back into GDI, which takes this same
  // non-recursive lock.
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  Dc* dc = FindDc(state, hdc);
  // Null stands both for an unknown handle and for a context that is not a printer's; ExtEscape
  // looks again to tell them apart.
  return dc ? dc->printer : nullptr;
}

// The document's end when the driver or the spooler gives up on it: the
// job is removed so that nothing half-spooled looks finished.
void DropJob(PrinterDc& p) {
  // The printer handle stays open for a later document. Clearing jobId also keeps the destructor
  // from aborting the job a second time.
  AbortPrinter(p.printer);
  p.jobId = 0;
  p.inPage = false;
}

}  // namespace

// Tears down in the reverse order of creation: the open job, the device, the driver, then the
// printer handle. It also cleans up after a CreateDCW that gave up half way, so each step checks
// that its part exists.
PrinterDc::~PrinterDc() {
  if (jobId && pdev) {
    coredriver::CoreEndDoc(*pdev, ED_ABORTDOC);
    DropJob(*this);
  }
  if (driver && pdev) driver->DisablePdev(std::move(pdev));
  driver.reset();
  if (printer) ClosePrinter(printer);
}

}  // namespace velwin::gdi

using velwin::Fail;
using velwin::gdi::PrinterDc;

HDC WINAPI CreateDCW(LPCWSTR lpszDriver, LPCWSTR lpszDevice, LPCWSTR lpszOutput, const DEVMODEW* lpInitData) {
  if (velwin::gdi::IsNoCase(lpszDriver, u"DISPLAY") && !lpszDevice) {
    if (lpszOutput || lpInitData) return Fail(ERROR_INVALID_PARAMETER, static_cast<HDC>(nullptr));
    return CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  }
  // The driver name may be null or WINSPOOL in any case, but a printer name is required.
  if ((lpszDriver && !velwin::gdi::IsNoCase(lpszDriver, u"WINSPOOL")) || !lpszDevice || !*lpszDevice)
    return Fail(ERROR_INVALID_PARAMETER, static_cast<HDC>(nullptr));
  // From here an early return destroys this object, and its destructor releases whatever was
  // acquired so far.
  auto p = std::make_shared<PrinterDc>();
  p->name = lpszDevice;
  PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ACCESS_USE};
  if (!OpenPrinterW(p->name.data(), &p->printer, &access)) {
    // Makes sure the destructor does not close a handle that was never opened.
    p->printer = nullptr;
    return nullptr;
  }
  // A PostScript printer gets a context without driver or pdev. The calls that need rendering test
  // for the missing pdev and answer ERROR_NOT_SUPPORTED.
  const bool postScript = velwin::gdi::IsPostScriptDriver(p->printer);
  if (!postScript) {
    p->driver = velwin::coredriver::UnidrvDriver::Load(p->printer);
    if (!p->driver) return nullptr;
  }
  // Declared out here because devmode may point into it until the end of the function.
  std::vector<BYTE> stored;
  const DEVMODEW* devmode = lpInitData;
  // The whole length is the public part plus the driver's own data: a dmSize of 220 with 1000
  // extra bytes gives 1220.
  DWORD size = lpInitData ? DWORD{lpInitData->dmSize} + lpInitData->dmDriverExtra : 0;
  // The caller's settings win over the printer's stored ones. With neither, devmode stays null and
  // size 0.
  if (!devmode) {
    stored = velwin::gdi::StoredDevmode(p->printer);
    if (!stored.empty()) {
      devmode = reinterpret_cast<const DEVMODEW*>(stored.data());
      size = static_cast<DWORD>(stored.size());
    }
  }
  p->events = velwin::gdi::DocumentEvents::Load(p->printer);
  if (p->events) {
    // The event structure takes writable strings, so the name is held in a local that lives
    // through the call.
    std::u16string driver = u"WINSPOOL";
    DOCEVENT_CREATEDCPRE create{driver.data(), p->name.data(), const_cast<DEVMODEW*>(devmode), FALSE};
    p->events->QueryFilter(create);
    DEVMODEW* replacement = nullptr;
    // There is no context yet, so the event is raised with a null handle. It comes before
    // EnablePdev because the driver may answer with other settings, which the device must then be
    // built from.
    if (p->events->Raise(nullptr, DOCUMENTEVENT_CREATEDCPRE, sizeof create, &create, sizeof replacement,
                         &replacement) == DOCUMENTEVENT_FAILURE)
      return Fail(GetLastError() ? GetLastError() : ERROR_GEN_FAILURE, static_cast<HDC>(nullptr));
    if (replacement) {
      devmode = replacement;
      size = DWORD{replacement->dmSize} + replacement->dmDriverExtra;
    }
  }
  if (!postScript) {
    p->pdev = p->driver->EnablePdev(p->name, devmode, size);
    if (!p->pdev) return nullptr;
  }
  // Taken before p is moved into the table below; the context owns the object from then on.
  velwin::gdi::DocumentEvents* events = p->events.get();
  HDC dc = nullptr;
  {
    // The block ends the lock before the event is raised, since a handler that uses the new handle
    // needs the lock itself.
    auto& state = velwin::gdi::Gdi();
    std::lock_guard<std::mutex> guard(state.lock);
    dc = velwin::gdi::AddDc(state, velwin::gdi::Dc::kPrinter, nullptr);
    state.contexts.at(dc).printer = std::move(p);
  }
  if (events) {
    // The event takes the address of a pointer to the DEVMODE, so the pointer needs a variable of
    // its own.
    const DEVMODEW* used = devmode;
    events->Raise(dc, DOCUMENTEVENT_CREATEDCPOST, sizeof used, &used);
  }
  return dc;
}

HDC WINAPI ResetDCW(HDC hdc, const DEVMODEW* lpInitData) {
  auto p = velwin::gdi::FindPrinterDc(hdc);
  if (!p) return Fail(ERROR_INVALID_HANDLE, static_cast<HDC>(nullptr));
  // Settings may change between the pages of a document but not while a page is open.
  if (!lpInitData || p->inPage) return Fail(ERROR_INVALID_PARAMETER, static_cast<HDC>(nullptr));
  if (!p->pdev) return Fail(ERROR_NOT_SUPPORTED, static_cast<HDC>(nullptr));
  DEVMODEW* replacement = nullptr;
  if (p->events && p->events->Raise(hdc, DOCUMENTEVENT_RESETDCPRE, sizeof lpInitData, &lpInitData,
                                    sizeof replacement, &replacement) == DOCUMENTEVENT_FAILURE)
    return Fail(GetLastError() ? GetLastError() : ERROR_GEN_FAILURE, static_cast<HDC>(nullptr));
  if (replacement) lpInitData = replacement;
  // The new device is built beside the old one, which stays in use until ResetPdev has succeeded.
  // A failure up to that point leaves the context with its former device.
  auto fresh = p->driver->EnablePdev(p->name, lpInitData, DWORD{lpInitData->dmSize} + lpInitData->dmDriverExtra);
  if (!fresh) return nullptr;
  if (!p->driver->ResetPdev(*p->pdev, *fresh)) {
    // Saved first, because disabling the new device may change the last error.
    const DWORD error = GetLastError();
    p->driver->DisablePdev(std::move(fresh));
    return Fail(error, static_cast<HDC>(nullptr));
  }
  p->driver->DisablePdev(std::move(p->pdev));
  p->pdev = std::move(fresh);
  if (p->events) p->events->Raise(hdc, DOCUMENTEVENT_RESETDCPOST, sizeof lpInitData, &lpInitData);
  // The same handle comes back: the device behind it was exchanged, not the context.
  return hdc;
}

int WINAPI StartDocW(HDC hdc, const DOCINFOW* lpdi) {
  auto p = velwin::gdi::FindPrinterDc(hdc);
  if (!p) return Fail(ERROR_INVALID_HANDLE, SP_ERROR);
  if (!lpdi || lpdi->cbSize < static_cast<int>(sizeof(DOCINFOW))) return Fail(ERROR_INVALID_PARAMETER, SP_ERROR);
  // One document at a time: jobId is nonzero from StartDocPrinterW until the job is ended or
  // dropped.
  if (p->jobId) return Fail(ERROR_INVALID_PRINTER_STATE, SP_ERROR);
  // Nothing would render the pages: no job is started.
  if (!p->pdev) return Fail(ERROR_NOT_SUPPORTED, SP_ERROR);
  // The driver's refusal keeps the reason it set (a cancelled prompt).
  if (p->events && p->events->Raise(hdc, DOCUMENTEVENT_STARTDOC, sizeof lpdi, &lpdi) == DOCUMENTEVENT_FAILURE)
    return Fail(GetLastError() ? GetLastError() : ERROR_CANCELLED, SP_ERROR);
  // DOC_INFO_1W takes writable strings, hence the copies. A missing document name becomes an empty
  // one.
  std::u16string name = lpdi->lpszDocName ? lpdi->lpszDocName : u"";
  std::u16string output = lpdi->lpszOutput ? lpdi->lpszOutput : u"";
  std::u16string datatype = u"RAW";
  // A missing output stays null instead of becoming an empty string, so the spooler can tell that
  // none was given.
  DOC_INFO_1W info{name.data(), lpdi->lpszOutput ? output.data() : nullptr, datatype.data()};
  const DWORD job = StartDocPrinterW(p->printer, 1, reinterpret_cast<LPBYTE>(&info));
  if (job == 0) return SP_ERROR;
  // Recorded before the core starts, so the job counts as open and can be dropped by the failure
  // paths below.
  p->jobId = job;
  if (!velwin::coredriver::CoreStartDoc(*p->pdev, name.data(), job)) {
    // The error is read before DropJob, whose spooler call may overwrite it. The same order is
    // kept in the other failure paths.
    const DWORD error = GetLastError();
    velwin::gdi::DropJob(*p);
    return Fail(error ? error : ERROR_GEN_FAILURE, SP_ERROR);
  }
  LONG jobId = static_cast<LONG>(job);
  // The driver can still refuse once the job exists. The core has started by then, so it is ended
  // first and the spooler job removed after it.
  if (p->events &&
      p->events->Raise(hdc, DOCUMENTEVENT_STARTDOCPOST, sizeof jobId, &jobId) == DOCUMENTEVENT_FAILURE) {
    const DWORD error = GetLastError();
    velwin::coredriver::CoreEndDoc(*p->pdev, ED_ABORTDOC);
    velwin::gdi::DropJob(*p);
    return Fail(error ? error : ERROR_CANCELLED, SP_ERROR);
  }
  return static_cast<int>(job);
}

int WINAPI StartPage(HDC hdc) {
  auto p = velwin::gdi::FindPrinterDc(hdc);
  if (!p) return Fail(ERROR_INVALID_HANDLE, SP_ERROR);
  // Pages neither nest nor exist outside a document.
  if (!p->jobId || p->inPage) return Fail(ERROR_INVALID_PARAMETER, SP_ERROR);
  if (p->events && p->events->Raise(hdc, DOCUMENTEVENT_STARTPAGE) == DOCUMENTEVENT_FAILURE)
    return Fail(GetLastError() ? GetLastError() : ERROR_GEN_FAILURE, SP_ERROR);
  if (!StartPagePrinter(p->printer)) return SP_ERROR;
  // Set as soon as the spooler has its page. If the core then fails, the page still counts as
  // open, so EndPage accepts it and EndDoc tries to close it.
  p->inPage = true;
  if (!velwin::coredriver::CoreStartPage(*p->pdev)) return SP_ERROR;
  return 1;
}

int WINAPI EndPage(HDC hdc) {
  auto p = velwin::gdi::FindPrinterDc(hdc);
  if (!p) return Fail(ERROR_INVALID_HANDLE, SP_ERROR);
  if (!p->inPage) return Fail(ERROR_INVALID_PARAMETER, SP_ERROR);
  // The driver may still draw on the page (watermark, header and footer).
  if (p->events && p->events->Raise(hdc, DOCUMENTEVENT_ENDPAGE) == DOCUMENTEVENT_FAILURE)
    return Fail(GetLastError() ? GetLastError() : ERROR_GEN_FAILURE, SP_ERROR);
  // Asked again because the event ran code that may use this context: an AbortDoc from there
  // clears inPage, and there is no page left to send.
  if (!p->inPage) return Fail(ERROR_INVALID_PARAMETER, SP_ERROR);
  p->inPage = false;
  // The result is kept rather than returned at once, so that the spooler's page is ended even if
  // sending failed. Both must succeed for the call to.
  const BOOL sent = velwin::coredriver::CoreSendPage(*p->pdev);
  if (!EndPagePrinter(p->printer) || !sent) return SP_ERROR;
  return 1;
}

int WINAPI EndDoc(HDC hdc) {
  auto p = velwin::gdi::FindPrinterDc(hdc);
  if (!p) return Fail(ERROR_INVALID_HANDLE, SP_ERROR);
  if (!p->jobId) return Fail(ERROR_INVALID_PARAMETER, SP_ERROR);
  // A page left open is finished here. If that fails, the whole document is aborted rather than
  // ended with a broken page.
  if (p->inPage && EndPage(hdc) <= 0) {
    const DWORD error = GetLastError();
    velwin::coredriver::CoreEndDoc(*p->pdev, ED_ABORTDOC);
    velwin::gdi::DropJob(*p);
    return Fail(error ? error : ERROR_GEN_FAILURE, SP_ERROR);
  }
  if (p->events && p->events->Raise(hdc, DOCUMENTEVENT_ENDDOC) == DOCUMENTEVENT_FAILURE) {
    const DWORD error = GetLastError();
    velwin::coredriver::CoreEndDoc(*p->pdev, ED_ABORTDOC);
    velwin::gdi::DropJob(*p);
    return Fail(error ? error : ERROR_GEN_FAILURE, SP_ERROR);
  }
  // The flag 0 asks for a normal end, where ED_ABORTDOC throws the document away. After a failure
  // the spooler's job is what remains to be dropped.
  if (!velwin::coredriver::CoreEndDoc(*p->pdev, 0)) {
    const DWORD error = GetLastError();
    velwin::gdi::DropJob(*p);
    return Fail(error ? error : ERROR_GEN_FAILURE, SP_ERROR);
  }
  // Cleared before the spooler is asked, so whatever it answers, the context is ready for a new
  // document and the destructor has no job to abort.
  p->jobId = 0;
  if (!EndDocPrinter(p->printer)) return SP_ERROR;
  if (p->events) p->events->Raise(hdc, DOCUMENTEVENT_ENDDOCPOST);
  return 1;
}

int WINAPI AbortDoc(HDC hdc) {
  auto p = velwin::gdi::FindPrinterDc(hdc);
  if (!p) return Fail(ERROR_INVALID_HANDLE, SP_ERROR);
  if (!p->jobId) return Fail(ERROR_INVALID_PARAMETER, SP_ERROR);
  // The answer is ignored: the driver is told of the abort but cannot refuse it.
  if (p->events) p->events->Raise(hdc, DOCUMENTEVENT_ABORTDOC);
  velwin::coredriver::CoreEndDoc(*p->pdev, ED_ABORTDOC);
  velwin::gdi::DropJob(*p);
  return 1;
}

int WINAPI ExtEscape(HDC hdc, int iEscape, int cjInput, LPCSTR lpInData, int cjOutput, LPSTR lpOutData) {
  auto p = velwin::gdi::FindPrinterDc(hdc);
  if (!p) {
    // Other device contexts have no driver to take an escape.
    auto& state = velwin::gdi::Gdi();
    std::lock_guard<std::mutex> guard(state.lock);
    // A valid context of another kind answers 0, meaning the escape is not supported, without
    // setting an error.
    return velwin::gdi::FindDc(state, hdc) ? 0 : Fail(ERROR_INVALID_HANDLE, 0);
  }
  // A null buffer is accepted just when its count is 0. Negative counts are refused here because
  // they are cast to unsigned further down.
  if (cjInput < 0 || cjOutput < 0 || (cjInput > 0 && !lpInData) || (cjOutput > 0 && !lpOutData))
    return Fail(ERROR_INVALID_PARAMETER, -1);
  if (p->events) {
    // The driver sees the escape first and may write to the output buffer. Its result is not used;
    // the value returned comes from the core.
    DOCEVENT_ESCAPE escape{iEscape, cjInput, const_cast<LPSTR>(lpInData)};
    p->events->Raise(hdc, DOCUMENTEVENT_ESCAPE, sizeof escape, &escape, static_cast<ULONG>(cjOutput), lpOutData);
  }
  // Without a render core no escape is implemented.
  if (!p->pdev) return Fail(ERROR_NOT_SUPPORTED, 0);
  const ULONG result = velwin::coredriver::CoreEscape(
      *p->pdev, static_cast<ULONG>(iEscape), static_cast<ULONG>(cjInput), const_cast<LPSTR>(lpInData),
      static_cast<ULONG>(cjOutput), lpOutData);
  return static_cast<int>(result);
}

namespace velwin::gdi {

// Looks the context up by its handle, so it must run while the handle is still in the table, and
// without the lock held, since the lookup takes it.
void RaiseDeleteDc(HDC hdc) {
  auto p = FindPrinterDc(hdc);
  if (p && p->events) p->events->Raise(hdc, DOCUMENTEVENT_DELETEDC);
}

// GetDeviceCaps of a printer's context.
bool PrinterDeviceCaps(HDC hdc, int index, int* value) {
  auto p = FindPrinterDc(hdc);
  // False means this is not a printer's context, and value is left untouched for the caller to
  // answer in another way.
  if (!p) return false;
  if (!p->pdev) {
    *value = 0;
    // True here means the question was handled, not that it succeeded; a context without a device
    // reports 0 along with the error.
    SetLastError(ERROR_NOT_SUPPORTED);
    return true;
  }
  const GDIINFO& gi = p->pdev->gdiInfo;
  switch (index) {
    case DRIVERVERSION: *value = static_cast<int>(gi.ulVersion); break;
    case TECHNOLOGY: *value = static_cast<int>(gi.ulTechnology); break;
    case HORZSIZE: *value = static_cast<int>(gi.ulHorzSize); break;
    case VERTSIZE: *value = static_cast<int>(gi.ulVertSize); break;
    case HORZRES: *value = static_cast<int>(gi.ulHorzRes); break;
    case VERTRES: *value = static_cast<int>(gi.ulVertRes); break;
    case BITSPIXEL: *value = static_cast<int>(gi.cBitsPixel); break;
    case PLANES: *value = static_cast<int>(gi.cPlanes); break;
    // The count is unsigned and may not fit an int: 0xFFFFFFFF, for example, is reported as -1,
    // while 16777216 passes unchanged.
    case NUMCOLORS: *value = gi.ulNumColors > 0x7FFFFFFF ? -1 : static_cast<int>(gi.ulNumColors); break;
    case ASPECTX: *value = static_cast<int>(gi.ulAspectX); break;
    case ASPECTY: *value = static_cast<int>(gi.ulAspectY); break;
    case ASPECTXY: *value = static_cast<int>(gi.ulAspectXY); break;
    case LOGPIXELSX: *value = static_cast<int>(gi.ulLogPixelsX); break;
    case LOGPIXELSY: *value = static_cast<int>(gi.ulLogPixelsY); break;
    case PHYSICALWIDTH: *value = gi.szlPhysSize.cx; break;
    case PHYSICALHEIGHT: *value = gi.szlPhysSize.cy; break;
    case PHYSICALOFFSETX: *value = gi.ptlPhysOffset.x; break;
    case PHYSICALOFFSETY: *value = gi.ptlPhysOffset.y; break;
    // An index not listed gives 0 and still returns true, with the last error left alone.
    default: *value = 0; break;
  }
  return true;
}

}  // namespace velwin::gdi
