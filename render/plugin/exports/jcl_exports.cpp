// Callbacks for the job header and the encryption of texts for it.
#include <cstring>
#include <new>
#include <string>

#include "common_exports.h"
#include "description/crypt/string_crypt.h"
#include "description/textcheck/check_string_code.h"
#include "export_support.h"
#include "jobheader/jobinfo/job_owner_helper.h"
#include "jobheader/maker/pjl_maker.h"
#include "jobticket/jtkf_maker.h"
#include "jobheader/jobinfo/key_material.h"
#include "plugin_module.h"
#include "velwin/export.h"
#include "velwin/last_error.h"

using namespace Qvpf;

namespace {

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Moves a job to the mailbox bin the UI chose at print time; true when the
// settings changed.
bool ApplyMailboxBin(SettingsModel& model, const std::string& bin) {
  std::string mode, method, outputBin;
  if (model.GetOption("SpecifyMailboxBin", &mode) != S_OK || mode != "System") return false;
  model.GetOption("OutputMethod", &method);
  model.GetOption("OutputBin", &outputBin);
  if (bin == method || !Contains(bin, "MailBin")) return false;
  if (!Contains(method, "MailBin") && outputBin != "TopTray" && outputBin != "CenterTray") return false;
  if (model.SetOption("OutputMethod", bin) != S_OK) return false;
  std::string mainBin = bin;
  if (mainBin.size() >= 4) mainBin[3] = 'n';
  return model.SetOption("OutputBin", mainBin) == S_OK;
}

void ApplyOutputBinFixups(SettingsModel& model, JobInfoRecord& record) {
  std::string kind;
  if (model.GetOption("PDLKind", &kind) != S_OK || kind == "PS") return;
  if (ApplyMailboxBin(model, record.GetStringA(kReserved25))) RefreshSettings(model);
  std::string method;
  if (model.GetOption("OutputMethod", &method) == S_OK && Contains(method, "MailBin"))
    model.SetOption("OffsetStacking", "None");
}

}  // namespace

VEL_EXPORT_C int CwrapperMakeJCL(void* object, BYTE** buffer, DWORD* length, int kind, const JclHeaderExtra* extra) {
  SettingsModel* model = ModelOf(object);
  DocumentInfoUni* document = object ? ObjectOf(object)->GetDocumentInfo() : nullptr;
  if (!document || !model || !buffer || !length) return 0;
  JobInfoRecord& record = document->record;
  if (!document->jobInfoReceived) {
    // No job information came from the UI side: the record is made here
    // from the printer, the spooler's job and the settings.
    record.SetModel(model);
    record.SetUtf8(IsPjlUtf8Supported(model));
    // The job-owner library lies beside the plug-ins.
    const HMODULE plugin = GetPluginModuleHandle();
    if (!record.Fill(ObjectOf(object)->printer, plugin)) {
      record.FillJobFields();
      FillHostFields(record, plugin);
    }
  }
  ApplyOutputBinFixups(*model, record);
  std::string text;
  std::string ticketSwitch;
  if (model->GetOption("pfsst_JTKF_SpecialPages", &ticketSwitch) == S_OK && ticketSwitch == "ON")
    CJTKFMaker(model).MakeHeader(text);
  PjlExtraData pjlExtra;
  if (extra) {
    pjlExtra.bookletPages = extra->bookletSides;
    pjlExtra.side2Start = static_cast<WORD>(extra->manualDuplexSheet);
  }
  CPjlMaker maker(model, &record, &pjlExtra);
  maker.SetStyle(kPjlStyleJobAttr);
  // A header must not go out without this job's own key material; the
  // host is told when it is the device key that is missing.
  if (!StoreJobKeyMaterial(record) && kind != 0) {
    if (DevicePublicKey().empty()) SetLastError(kNoDeviceKeyError);
    return 0;
  }
  const bool made = kind != 0 ? maker.MakeHeader(text) : maker.MakeFooter(text);
  if (!made || text.empty()) return 0;
  auto* out = new (std::nothrow) BYTE[text.size()];
  if (!out) return 0;
  std::memcpy(out, text.data(), text.size());
  *buffer = out;
  *length = static_cast<DWORD>(text.size());
  return 1;
}

VEL_EXPORT_C int CwrapperDeleteJCL(BYTE* buffer) {
  if (!buffer) return 0;
  delete[] buffer;
  return 1;
}

VEL_EXPORT_C void CwrapperEncryptString(const char* text, char* buffer, unsigned capacity) {
  if (!buffer || capacity == 0) return;
  buffer[0] = 0;
  if (!text || !*text) return;
  std::string encrypted;
  EncryptStringToBase64(encrypted, text);
  if (encrypted.empty() || encrypted.size() + 1 > capacity) return;
  std::memcpy(buffer, encrypted.c_str(), encrypted.size() + 1);
}
