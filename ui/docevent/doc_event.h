#pragma once
// The document-event object of one printer handle: a copy of the job's
// DEVMODE, a device-model manager of its own, and the job's steps at fixed
// events (taking the DEVMODE over from the render side, pulling its
// settings, prompts, the job information, sending the job data).
#include <memory>
#include <string>
#include <vector>

#include "description/support/support.h"
#include "jobheader/jobinfo/job_info_record.h"
#include "model/manager/device_model_mgr.h"
#include "velwin/coredriver.h"
#include "velwin/devmode.h"
#include "velwin/win_types.h"

namespace Qvpf {
class CDdmServer;
class CDeviceDescription_PlugIn;
class CPrintingUIInfo;
class CSvFaxHandlerProxy;
class IDataMgr;
}  // namespace Qvpf
class CRenderSendData;
class PrintTimeData;

// The render module's escape that stops it from storing the form of a
// form job (a form job on a shared network printer).
inline constexpr ULONG kEscFormOnSharedPrinter = 0x502B;

class CDocEvent {
 public:
  // documentState values.
  enum : int { kDocNone = 0, kDocStarted = 1, kDocUnconfirmed = 2, kDocConfirmed = 3 };

  // The manager is the object's own; tests hand one in.
  CDocEvent(HANDLE printer, int coreKind, std::unique_ptr<Qvpf::CDeviceModelMgr> manager = nullptr);
  virtual ~CDocEvent();
  CDocEvent(const CDocEvent&) = delete;
  CDocEvent& operator=(const CDocEvent&) = delete;

  // 1 done, 0 not handled, -1 failed.
  virtual int Dispatch(int event, HDC hdc, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut,
                       IPrintCoreHelper* helper);
  virtual int OnCreateDCPre(ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut);
  virtual int OnCreateDCPost(ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut);
  virtual int OnResetDCPre(ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut);
  virtual int OnResetDCPost(ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut);
  virtual int OnStartDoc(ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut);
  virtual int OnStartDocPost(ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut);
  virtual int OnStartPage(ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut);
  virtual int OnEndPage(ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut);
  virtual int OnEscape(ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut);
  virtual int OnAbortDoc(ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut);
  virtual int OnEndDoc(ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut);
  virtual int OnEndDocPost(ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut);
  virtual int OnDeleteDC(ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut);
  // Locates the plug-in's part in the DEVMODE copy.
  virtual void FindPrivatePart() = 0;
  // The core driver's own private part, read from the DEVMODE copy.
  virtual DWORD GetCorePrivateSize() = 0;
  virtual int SendRenderData();
  // The 'ZRWm' sub-code of the DEVMODE query.
  virtual DWORD GetDevmodeQueryCode() = 0;
  virtual int AddPrinterData(CRenderSendData& container);
  virtual int AddJobInfo(CRenderSendData& container);
  // The job information could not be added (its passcode would not
  // seal): says why and answers the event's failure, so that the job
  // fails rather than print without its secure-print data.
  static int JobInfoNotSent();
  virtual bool CollectPrinterData(std::vector<BYTE>* out);
  virtual int AddCoverSheet(CRenderSendData& container);
  virtual int SendJobData(CRenderSendData& container);
  virtual int StartDocPrompts();

  // Copies a DEVMODE of at most `available` bytes; the copied size, 0 when
  // there is none or its sizes exceed what is there. Mode 1 keeps the held
  // plug-in part, mode 0 takes the new one.
  DWORD LoadDevmode(const DEVMODEW* devmode, DWORD available, int mode);
  // Takes the job's current DEVMODE over from the render side.
  void RefreshDevmode(int mode);
  // The render side's DEVMODE of this device context; empty when it gives
  // none.
  std::vector<BYTE> DeviceContextDevmode();
  // Applies the render side's settings once a document.
  void PullRenderSettings();
  // Binds the manager to the description, the printer, the core helper and
  // the DEVMODE copy; 1, or -1 when the DEVMODE could not be applied.
  int PrepareDataModel();
  bool IsFaxJob() const;
  // Field 17 from the settled job type (always true).
  bool SetupJobType();
  // False when "JobType" cannot be read; the storage and fax checks may
  // make the job a normal print.
  bool ResolveJobType(std::string* type);
  bool CheckMailBoxStorage(std::string* type);
  bool CheckStoredJobStorage(std::string* type);
  bool CheckFaxHardware(std::string* type);
  // False to refuse the job (after the message that says why).
  bool CheckSecurePrintSettings(PrintTimeData& data);
  // The secure-print entry the host gave (user ID and passcode, as typed
  // into the secure-print dialog before the sheet's OK) into this job's
  // settings; false when a value is not taken.
  bool TakeSecurePrintEntry();
  // A refused job: says why in the debugger output and leaves a last error
  // of its own (no message text a check loaded may stand in for it);
  // answers the event's failure.
  static int Refused(const std::string& why);
  int GetPasscodeMinDigits();
  // The job data inside the print thunk: the job-information file, or a
  // one-page side job that hands it to the render side.
  bool CanUseJobInfoFile();
  bool WriteJobInfoFile(DWORD size, const BYTE* bytes);
  HRESULT SendViaSideDC(HANDLE printer, int coreKind, DWORD jobId, const DEVMODEW* devmode, DWORD size,
                        const BYTE* bytes);
  HDC CreateSideDC(HANDLE printer, const DEVMODEW* devmode, int coreKind);
  // 0 when the copy is marked as the side job's.
  HRESULT MarkSideJobDevmode(HANDLE printer, DEVMODEW* devmode, int coreKind);
  HRESULT SendOnSideDC(HANDLE printer, HDC dc, DWORD jobId, DWORD size, const BYTE* bytes);
  bool NeedsUserDetailsDialog();
  // STARTDOC after the prompts: the settings a job type needs; 1 or -1.
  int CheckJobSettings();
  bool IsBillingPasswordTooShort();
  // STARTDOCPOST: a form job on a shared network printer; false to refuse.
  bool ConfirmFormOnSharedPrinter();
  bool IsFormJobOnSharedNetworkPrinter();

  bool CheckNameSetting(const char* feature);
  bool SetOutputMethodText();
  // The fax job text another program left in the job's one-time file.
  bool ReadOneTimeFile(Qvpf::JobInfoRecord& record);
  // The fax prompt: the fax library's recipients into fields 22 to 24 (and
  // its cover sheet kept); false when it gave no job, `cancelled` telling
  // whether the user cancelled.
  bool PromptFaxJob(Qvpf::IDataMgr* data, HWND parent, Qvpf::JobInfoRecord& record, bool* cancelled);
  // An all-in-one device whose fax the library's own dialog serves.
  bool IsAioFaxDevice();
  // The job information of the document at STARTDOCPOST (always true).
  bool FillJobInfo(DWORD jobId);
  static int PagesPerSheet(const std::string& option);
  // Tells the job-monitor library of the job, for models of its interface
  // that use it; nothing when it is not installed.
  void StartJobMonitor();
  // The helper programs: 1 when a program path was found and its start was
  // tried, -1 when there is none. Nothing waits for them.
  int LaunchManualDuplexHelper();
  int LaunchSvFaxPopupHelper();
  // The job user's web page, once a document; true when it was opened.
  bool LaunchWebPage();

  // Read by the tests and the other steps.
  Qvpf::CDeviceModelMgr& Manager() { return *manager_; }
  Qvpf::JobInfoRecord& Record() { return record_; }
  const std::vector<BYTE>& DevmodeCopy() const { return devmode_; }
  void* PrivatePart() const { return privatePart_; }
  int DocumentState() const { return documentState_; }
  DWORD JobId() const { return jobId_; }
  bool FaxHelperNeeded() const { return faxHelperNeeded_; }
  bool CredentialsFromTool() const { return credentialsFromTool_; }
  const Qvps::CredentialRecord& ToolCredentials() const { return toolCredentials_; }
  bool JobTypeFixed() const { return jobTypeFixed_; }
  bool DocStarted() const { return docStarted_; }
  const std::vector<BYTE>& FaxCoverSheet() const { return faxCoverSheet_; }

 protected:
  // An escape on the job's device context (ExtEscape).
  virtual int Escape(ULONG code, int inSize, const void* in, int outSize, void* out);
  // Sends the 8-byte request {value, 0}.
  int SendPair(ULONG code, DWORD value, int outSize, void* out);
  // A setting read as an integer; false when it cannot be read.
  bool ReadInt(const char* feature, int* value);
  bool OptionIs(const char* feature, const char* option);
  bool OptionIs(const std::string& feature, const char* option) { return OptionIs(feature.c_str(), option); }
  // A setting's text; false (empty text) when it cannot be read.
  bool ReadText(const std::string& feature, std::u16string* text);
  DEVMODEW* Devmode() { return devmode_.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(devmode_.data()); }
  // Drive and folder of the driver's first dependent file, "" when the
  // driver cannot be read.
  virtual std::string HelperDirectory();
  // The printer's name in the ANSI code page, "" when it cannot be read.
  virtual std::string PrinterNameA();
  std::string HelperProgramPath(const char* keyword);
  // The proxy of one fax prompt (the library loads from the UI plug-in's
  // folder).
  virtual std::unique_ptr<Qvpf::CSvFaxHandlerProxy> MakeFaxProxy(Qvpf::CPrintingUIInfo* context,
                                                                 Qvpf::IDataMgr* data);
  // Inside the 32-bit print thunk (tested once).
  bool IsInSplwow64();
  // The job data goes through a file rather than the job's own escapes.
  bool JobDataGoesThroughFile() { return documentState_ == kDocConfirmed && IsInSplwow64(); }

  void* privatePart_ = nullptr;
  std::vector<BYTE> devmode_;
  HANDLE printer_;
  HDC hdc_ = nullptr;
  Qvpf::CDeviceDescription_PlugIn* description_ = nullptr;
  std::unique_ptr<Qvpf::CDeviceModelMgr> manager_;
  IPrintCoreHelper* helper_ = nullptr;
  bool startDocPostDone_ = false;
  bool docStarted_ = false;
  bool resetPending_ = false;
  bool jobTypeFixed_ = false;
  bool faxHelperNeeded_ = false;
  int documentState_ = kDocNone;
  int coreKind_;
  Qvpf::JobInfoRecord record_;
  std::vector<BYTE> faxCoverSheet_;
  DWORD jobId_ = 0;
  bool dataModelPrepared_ = false;
  bool settingsStored_ = false;
  bool settingsPulled_ = false;
  std::unique_ptr<Qvpf::CDdmServer> ddmServer_;
  int faxPageCount_ = 0;
  int splwow64State_ = 0;  // 0 not tested, 1 no, 2 yes
  // What the credential tool gave at STARTDOC, for the job information at
  // STARTDOCPOST; wiped once that is filled.
  bool credentialsFromTool_ = false;
  Qvps::CredentialRecord toolCredentials_{};
};
