// The credential tool: each Ask answers with the host's entry for the
// tool's prompt (user ID, password, account ID), 1 when that entry is
// "cancel", and fails (2) when the host gave none or the reply does not fit.
// The field rules it is given are kept only to be answered S_OK.
#include <cstring>
#include <new>
#include <string>

#include "description/support/support.h"
#include "velwin/export.h"
#include "velwin/prompt_answers.h"
#include "velwin/com_server.h"

namespace {

using Qvps::CLSID_CredentialTool;
using Qvps::IID_ICredentialTool;

constexpr LONG kConfirmed = 0;
constexpr LONG kCancelled = 1;
constexpr LONG kFailed = 2;

class Tool final : public velwin::SingleInterfaceObject<Tool, Qvps::ICredentialTool, &IID_ICredentialTool> {
 public:
  STDMETHODIMP SetResourceValue(LONG) override { return S_OK; }
  STDMETHODIMP Reserved() override { return E_NOTIMPL; }
  STDMETHODIMP SetFieldRule(const char* field, const char* rules) override {
    return field && rules ? S_OK : E_INVALIDARG;
  }
  STDMETHODIMP_(LONG) Ask(LONG_PTR, const char*, char* reply, DWORD replySize) override {
    const auto entry = velwin::prompts::Answer(velwin::prompts::kCredentialToolEntry);
    if (!entry || entry->empty()) return kFailed;
    if (entry->size() == 1 && (*entry)[0] == "cancel") return kCancelled;
    static constexpr const char* kKeys[] = {"UserID=", "Password=", "AccountID="};
    std::string pairs;
    for (size_t i = 0; i < 3; ++i) {
      pairs += kKeys[i];
      if (i < entry->size()) pairs += (*entry)[i];
      pairs += '\0';
    }
    pairs += '\0';
    const bool fits = reply && pairs.size() <= replySize;
    if (fits) std::memcpy(reply, pairs.data(), pairs.size());
    // The password was in this copy too.
    std::memset(pairs.data(), 0, pairs.size());
    return fits ? kConfirmed : kFailed;
  }

};

}  // namespace

VEL_EXPORT_C HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  return velwin::GetClassObject<Tool>(rclsid, CLSID_CredentialTool, riid, ppv);
}
