// The accounting prompts of a job at STARTDOC and of a form registration,
// and what their answers leave for the job information.
#include "doc_event_accounting.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "constraint/message/numbered.h"
#include "description/system/platform_queries.h"
#include "doc_event.h"
#include "dsp_creator.h"
#include "module_state.h"
#include "print_time_data.h"
#include "storage/settings/operation_kind.h"
#include "system_ui_info.h"
#include "ui_command.h"
#include "velwin/com.h"

namespace Qvpf {
namespace {

constexpr int kIdOk = 1;
constexpr int kNoDialog = 2;

template <size_t N>
void CopyPart(std::vector<BYTE>& block, const AccountBlockPart& part, const WCHAR (&text)[N]) {
  std::memset(block.data() + part.offset, 0, part.units * sizeof(char16_t));
  size_t length = 0;
  while (length < N && length + 1 < part.units && text[length]) ++length;
  std::memcpy(block.data() + part.offset, text, length * sizeof(char16_t));
}

void ClearPart(std::vector<BYTE>& block, const AccountBlockPart& part) {
  std::memset(block.data() + part.offset, 0, part.units * sizeof(char16_t));
}

void Wipe(std::vector<BYTE>& bytes) {
  volatile BYTE* at = bytes.data();
  for (size_t i = 0; i < bytes.size(); ++i) at[i] = 0;
}

}  // namespace

void WipeCredentials(Qvps::CredentialRecord& credentials) {
  volatile char16_t* units = reinterpret_cast<volatile char16_t*>(&credentials);
  for (size_t i = 0; i < sizeof credentials / sizeof(char16_t); ++i) units[i] = 0;
}

int ShowUserDetailsDialog(PrintTimeData& data, HANDLE printer, HWND owner) {
  CPrintingUIInfo context(printer);
  CDspCreator creator;
  std::unique_ptr<CDspBase> host;
  if (data.HasLayouts() && data.UseConstraints())
    host = creator.CreateDialog(&context, &data.Data(), context.Permission(), "DLG_D030_EnterUserDetails");
  auto* dialog = dynamic_cast<CDspDlg*>(host.get());
  int answer = kNoDialog;
  if (dialog) {
    dialog->SetParentWindow(owner);
    // Cancel brings the settings back as they were before the dialog.
    answer = CUICmd_OpenDlg(dialog, &data.Data()).Execute();
  }
  host.reset();
  if (answer == kIdOk) {
    // The per-user pop-up values, for the next job's dialog to start from.
    if (!IsIEProtectedModeProcess()) data.Data().SaveSettings(printer, kOpPrintTime);
    return answer;
  }
  CCstMessage_76(&data.Data(), data.StringModule(), owner).Show();
  return answer;
}

bool AskCredentialTool(Qvps::CredentialRecord* credentials, HWND owner, bool* cancelled) {
  WipeCredentials(*credentials);
  if (FAILED(CoInitialize(nullptr))) return false;
  // The password comes back encrypted; the prompt uninitialises COM.
  Qvps::CredentialRequest request;
  request.encryptPassword = TRUE;
  request.record = credentials;
  const bool answered = Qvps::QueryCredentialTool(&request, reinterpret_cast<LONG_PTR>(owner), cancelled);
  if (!answered) WipeCredentials(*credentials);
  return answered;
}

void MarkAccountFromTool(JobInfoRecord& record) {
  std::vector<BYTE> block(kAccountBlockSize);
  record.GetAccountBlock(block.data());
  DWORD flags = 0;
  std::memcpy(&flags, block.data() + kAccountFlagsOffset, sizeof flags);
  flags |= kAccountFlagFromTool;
  std::memcpy(block.data() + kAccountFlagsOffset, &flags, sizeof flags);
  record.SetBytes(kAccountBlock, block.data(), kAccountBlockSize);
}

void StoreToolCredentials(JobInfoRecord& record, const Qvps::CredentialRecord& credentials) {
  std::vector<BYTE> block(kAccountBlockSize);
  record.GetAccountBlock(block.data());
  // The tool's answer stands for the settings' job owner and account; no
  // billing goes with it.
  CopyPart(block, kAccountJobOwnerName, credentials.userId);
  CopyPart(block, kAccountAccountId, credentials.accountId);
  CopyPart(block, kAccountJobOwnerPassword, credentials.password);
  ClearPart(block, kAccountBillingId);
  ClearPart(block, kAccountBillingPassword);
  record.SetBytes(kAccountBlock, block.data(), kAccountBlockSize);
  Wipe(block);
}

}  // namespace Qvpf

bool CDocEvent::FillJobInfo(DWORD jobId) {
  if (credentialsFromTool_) Qvpf::MarkAccountFromTool(record_);
  SetOutputMethodText();
  record_.SetBytes(Qvpf::kJobId, &jobId, sizeof jobId);
  record_.Fill(printer_, velui::g_module);
  if (credentialsFromTool_) Qvpf::StoreToolCredentials(record_, toolCredentials_);
  // The tool's answer is in the job information now: no copy stays.
  Qvpf::WipeCredentials(toolCredentials_);
  return true;
}
