/*
 * Runs one device search or connection on its own thread while a modal dialog keeps the user
 * interface alive. Run opens the dialog, whose WM_INITDIALOG starts the thread; Work then calls
 * the device and Finish posts the result back as kWorkDone. The dialog closes with that result, or
 * with the code for Cancel or the time-out, and Run passes it to ReportResult. The two threads
 * share open_, which is read and changed under lock_.
 */
#include "adc_worker.h"

#include "dialogs/adc_texts.h"
#include "velwin/controls.h"
#include "velwin/gdi.h"
#include "velwin/message.h"
#include "velwin/handle.h"
#include "velwin/sync.h"
#include "velwin/thread.h"
#include "velwin/utf.h"

namespace adc {

namespace {

constexpr UINT kFinderDialog = 3102;
constexpr UINT kRetrieverDialog = 3103;
constexpr int kListWidth = 520;

}  // namespace

CWorkerThread::CWorkerThread(UINT id, CAdcDevice* device)
    : CUiDialog(id, &device->Tools()), device_(device), work_number_(0) {}

// A worker owns the rest of its chain: deleting it deletes next_ first, which in turn deletes the
// one after it.
CWorkerThread::~CWorkerThread() {
  delete next_;
  if (thread_) {
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
  }
}

CWorkerThread* CWorkerThread::Next() const {
  std::lock_guard hold(lock_);
  return next_;
}

void CWorkerThread::SetNext(CWorkerThread* next) {
  std::lock_guard hold(lock_);
  next_ = next;
}

DWORD WINAPI CWorkerThread::ThreadProc(LPVOID self) {
  return DWORD(static_cast<CWorkerThread*>(self)->Work());
}

// A worker runs once. The handle is kept after the thread ends, so a second Start, and with it a
// second Run, fails.
bool CWorkerThread::Start() {
  if (thread_) return false;
  thread_ = CreateThread(nullptr, 0, ThreadProc, this, 0, &thread_id_);
  if (!thread_) return false;
  SetThreadPriority(thread_, THREAD_PRIORITY_ABOVE_NORMAL);
  return true;
}

void CWorkerThread::Cancel() { device_->CancelWork(this); }

void CWorkerThread::Join() {
  if (thread_) WaitForSingleObject(thread_, INFINITE);
}

// The exit code is Work's own result, so Work must not return 259 (STILL_ACTIVE): an ended thread
// would then still count as running.
bool CWorkerThread::IsRunning() const {
  DWORD code = 0;
  return thread_ && GetExitCodeThread(thread_, &code) && code == STILL_ACTIVE;
}

INT_PTR CWorkerThread::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      {
        // Set before Start, because a quick thread may reach Finish at once and would find no
        // window to post its result to.
        std::lock_guard hold(lock_);
        open_ = window_;
      }
      // A time-out of 0 means no timer: the dialog then waits for the work or for Cancel.
      if (device_->UiTimeout() != 0) timer_ = SetTimer(window_, reinterpret_cast<UINT_PTR>(this),
                                                       device_->UiTimeout(), nullptr);
      if (!Start()) {
        EndDialog(window_, kWorkInternal);
        return 0;
      }
      return 1;
    case WM_COMMAND:
      if (LOWORD(wparam) != IDCANCEL) return 0;
      // Ends at once; the thread finishes its step in the background.
      Cancel();
      ended_ = true;
      EndDialog(window_, kWorkCancelled);
      return 1;
    case WM_TIMER:
      // The work cannot be stopped, but whatever it ends with later must
      // change nothing: it counts as cancelled.
      Cancel();
      ended_ = true;
      EndDialog(window_, kWorkTimedOut);
      return 1;
    case kWorkDone:
      // EndDialog only marks the dialog for closing, so a result already queued can still arrive
      // here after Cancel or the time-out.
      if (!ended_) EndDialog(window_, lparam);
      return 1;
    case WM_DESTROY: {
      if (timer_) KillTimer(window_, timer_);
      timer_ = 0;
      // Under the lock, so Finish either posts while the window still exists or sees null and
      // drops the result.
      std::lock_guard hold(lock_);
      open_ = nullptr;
      return 0;
    }
    default: return 0;
  }
}

void CWorkerThread::Finish(int result) {
  // Posted, not sent: a sender blocked under the lock would wait for a
  // dialog thread that itself waits for the lock to close the dialog.
  std::lock_guard hold(lock_);
  if (open_) PostMessageW(open_, kWorkDone, 0, result);
}

// An override has to call Finish itself. This one does not, so its dialog would stay open until
// Cancel or the time-out.
int CWorkerThread::Work() { return 0; }

bool CWorkerThread::Run(HWND parent) {
  // A 0 from here has two meanings, work that succeeded or a dialog that never opened; a null
  // thread_ tells the second from the first.
  INT_PTR result = DoModal(&device_->Tools(), parent);
  // No template (0) or no dialog (-1): the work never ran.
  if (result == 0 && !thread_) result = kWorkInternal;
  if (result == -1) result = kWorkInternal;
  ReportResult(parent, int(result));
  return result == 0;
}

void CWorkerThread::ReportResult(HWND parent, int result) {
  switch (result) {
    case kWorkOk: device_->SetStatus(kAdcOk); break;
    case kWorkCancelled: device_->SetStatus(kAdcCancelled); break;
    // failure_text_ picks the message for these three results: 0 gives the device's not-found box,
    // a positive value is the id of the warning to show, and a negative one shows nothing.
    case kWorkUnreachable:
    case kWorkNothingFound:
    case kWorkTimedOut:
      if (failure_text_ == 0) device_->ShowNotFound(parent);
      else if (failure_text_ > 0) device_->ShowWarning(parent, failure_text_);
      break;
    case kWorkNoMemory: device_->ShowError(parent, kTextNoMemory); break;
    default: device_->ShowError(parent, kTextInternal); break;
  }
}

CDeviceFinder::CDeviceFinder(CAdcDevice* device, const char* broadcast, int protocol_kind)
    : CWorkerThread(kFinderDialog, device) {
  // Copied into the worker, since the thread may still read it after the caller's buffer is gone.
  work_text_ = broadcast ? broadcast : "";
  work_number_ = protocol_kind;
}

int CDeviceFinder::Work() {
  // found_ is filled on the worker thread and must be complete before Finish posts, as Run reads
  // it without a lock.
  const int result = device_->FindDevices(this, work_text_.c_str(), work_number_, &found_);
  Finish(result);
  return result;
}

bool CDeviceFinder::Run(HWND page) {
  HWND list = GetDlgItem(page, kFoundPrinterList);
  if (!CWorkerThread::Run(page)) return false;
  // The work has ended (its result came): the list is read on this thread.
  HDC dc = GetDC(list);
  // A fresh DC has the default font; the widths must be measured in the font the list draws with.
  HGDIOBJ old = dc ? SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0))) : nullptr;
  for (const CFoundList::Entry& entry : found_.entries) {
    const std::u16string text = velwin::ToUtf16(entry.text);
    if (SendMessageW(list, LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str())) != LB_ERR) continue;
    const LRESULT index = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (index < 0) continue;
    // The version goes to the index the list returned, since a sorted list may insert the entry
    // anywhere.
    SendMessageW(list, LB_SETITEMDATA, WPARAM(index), entry.version);
    SIZE size{};
    if (dc && GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size) && size.cx > kListWidth)
      SendMessageW(list, LB_SETHORIZONTALEXTENT, WPARAM(size.cx), 0);
  }
  if (dc) {
    // The list's font is only borrowed, so it is taken out of the DC before the DC is released.
    SelectObject(dc, old);
    ReleaseDC(list, dc);
  }
  return true;
}

CInfoRetriever::CInfoRetriever(CAdcDevice* device, const char* address, int protocol)
    : CWorkerThread(kRetrieverDialog, device) {
  work_text_ = address ? address : "";
  work_number_ = protocol;
}

int CInfoRetriever::Work() {
  const int result = device_->Connect(this, work_text_.c_str(), work_number_);
  Finish(result);
  return result;
}

bool CInfoRetriever::RunWithMessage(HWND parent, int failure_text) {
  // Must be set before Run, which reports the result before it returns.
  failure_text_ = failure_text;
  return Run(parent);
}

}  // namespace adc
