#pragma once
// Searches and connections on a worker thread behind a small modal progress
// dialog with Cancel and the UI time-out.
#include <mutex>
#include <string>

#include "adc_device.h"
#include "dialogs/adc_ui.h"

namespace adc {

inline constexpr UINT kWorkDone = WM_USER + 1;
// The dialog's ends besides the work's own results.
inline constexpr int kWorkTimedOut = -3;
inline constexpr int kWorkNoMemory = -4;

class CWorkerThread : public CUiDialog, public CWorker {
 public:
  CWorkerThread(UINT id, CAdcDevice* device);
  ~CWorkerThread() override;

  INT_PTR OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  virtual bool Start();
  virtual void Cancel();
  // Shows the dialog, reports the result; true when the work answered 0.
  virtual bool Run(HWND parent);
  virtual int Work();

  bool IsRunning() const;
  // Waits for the work's thread to end (at once when it has).
  void Join();
  void ReportResult(HWND parent, int result);
  // The link of the device's chain of kept workers.
  CWorkerThread* Next() const;
  void SetNext(CWorkerThread* next);

 protected:
  // Runs the work and hands its result to the dialog while it is open.
  void Finish(int result);

  CAdcDevice* device_;
  CWorkerThread* next_ = nullptr;
  mutable std::mutex lock_;
  HWND open_ = nullptr;  // the dialog, under the lock: null once it is gone
  HANDLE thread_ = nullptr;
  DWORD thread_id_ = 0;
  int failure_text_ = 0;
  std::string work_text_;
  int work_number_;
  UINT_PTR timer_ = 0;
  // Set once Cancel or the time-out ended the dialog: the work's own result,
  // arriving later, must not replace theirs.
  bool ended_ = false;

 private:
  static DWORD WINAPI ThreadProc(LPVOID self);
};

// The list box of the found printers on the printer-list page, which the
// finder fills once its work has ended.
constexpr int kFoundPrinterList = 3401;

class CDeviceFinder : public CWorkerThread {
 public:
  CDeviceFinder(CAdcDevice* device, const char* broadcast, int protocol_kind);
  // The page's list box 3401 receives what was found.
  bool Run(HWND page) override;
  int Work() override;

 private:
  CFoundList found_;
};

class CInfoRetriever : public CWorkerThread {
 public:
  CInfoRetriever(CAdcDevice* device, const char* address, int protocol);
  int Work() override;
  bool RunWithMessage(HWND parent, int failure_text);
};

}  // namespace adc
