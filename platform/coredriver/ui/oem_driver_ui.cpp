// The core's interface for its UI plug-ins. The stand-in core has no
// property sheet of its own, so the sheet calls say they are not
// available. The PostScript core keeps one printer setting of its own, the
// printer's PostScript memory ("%PSMemory", in kilobytes), which its UI
// plug-in changes through IPrintCoreUI2 and which is stored with the
// printer (printer data "PSMemory") once the sheet's result is accepted.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "coredriver/ui/ui_core.h"
#include "velwin/coredriver.h"
#include "velwin/spooler.h"

namespace velwin::coredriver {
namespace {

constexpr std::string_view kPsMemory = "%PSMemory";
// Far above any printer's memory; a number beyond it is not one.
constexpr unsigned long kMaxPsMemoryKb = 4UL << 20;

// The kilobytes of a decimal text, or none.
std::optional<DWORD> ParseKilobytes(std::string_view text) {
  if (text.empty() || text.size() > 7) return std::nullopt;
  unsigned long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned long>(c - '0');
  }
  if (value == 0 || value > kMaxPsMemoryKb) return std::nullopt;
  return static_cast<DWORD>(value);
}

class OemDriverUi final : public IPrintOemDriverUI, public IPrintCoreUI2 {
 public:
  explicit OemDriverUi(bool postScript) : postScript_(postScript) {}

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IPrintOemDriverUI) {
      *ppv = static_cast<IPrintOemDriverUI*>(this);
      AddRef();
      return S_OK;
    }
    if (postScript_ && riid == IID_IPrintCoreUI2) {
      *ppv = static_cast<IPrintCoreUI2*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    const ULONG n = --refs_;
    if (n == 0) delete this;
    return n;
  }
  STDMETHODIMP DrvGetDriverSetting(PVOID, PCSTR, PVOID, DWORD, PDWORD, PDWORD) override { return E_NOTIMPL; }
  STDMETHODIMP DrvUpgradeRegistrySetting(HANDLE, PCSTR, PCSTR) override { return E_NOTIMPL; }
  STDMETHODIMP DrvUpdateUISetting(PVOID, PVOID, DWORD, DWORD) override { return E_NOTIMPL; }

  // Feature and option names, each NUL-terminated, closed by one more NUL,
  // all within cbIn. Nothing changes unless every pair is taken.
  STDMETHODIMP SetOptions(POEMUIOBJ, DWORD flags, PCSTR buffer, DWORD cbIn, PDWORD result) override {
    if (!buffer || !result || cbIn < 2) return E_INVALIDARG;
    if (flags != SETOPTIONS_FLAG_RESOLVE_CONFLICT && flags != SETOPTIONS_FLAG_KEEP_CONFLICT) return E_INVALIDARG;
    if (buffer[cbIn - 1] != 0 || buffer[cbIn - 2] != 0) return E_INVALIDARG;
    std::optional<DWORD> memory;
    size_t at = 0;
    while (at < cbIn && buffer[at] != 0) {
      const std::string_view feature(buffer + at);
      at += feature.size() + 1;
      if (at >= cbIn || buffer[at] == 0) return E_INVALIDARG;
      const std::string_view option(buffer + at);
      at += option.size() + 1;
      if (feature != kPsMemory) return E_INVALIDARG;
      memory = ParseKilobytes(option);
      if (!memory) return E_INVALIDARG;
    }
    if (memory) pendingMemory_ = memory;
    *result = SETOPTIONS_RESULT_NO_CONFLICT;
    return S_OK;
  }

  void Save(HANDLE printer) {
    if (!pendingMemory_) return;
    DWORD value = *pendingMemory_;
    if (SetPrinterDataW(printer, const_cast<LPWSTR>(u"PSMemory"), REG_DWORD, reinterpret_cast<LPBYTE>(&value),
                        sizeof value) == ERROR_SUCCESS)
      pendingMemory_.reset();
  }

 private:
  std::atomic<ULONG> refs_{1};
  bool postScript_;
  std::optional<DWORD> pendingMemory_;
};

}  // namespace

IPrintOemDriverUI* CreateOemDriverUi(bool postScript) { return new OemDriverUi(postScript); }

void SaveCoreSettings(IPrintOemDriverUI* driverUi, HANDLE printer) {
  if (driverUi) static_cast<OemDriverUi*>(driverUi)->Save(printer);
}

}  // namespace velwin::coredriver
