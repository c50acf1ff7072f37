// The Unidrv core's helper over a GPD file.
#include <atomic>
#include <fstream>
#include <sstream>

#include "coredriver/core_helper_base.h"
#include "coredriver/gpd_reader.h"

namespace velwin::coredriver {
namespace {

// GPD data larger than this is not a printer description.
constexpr std::streamoff kMaxGpdSize = 4 << 20;

// The standard option names by which Unidrv ties a GPD feature to its
// public DEVMODE field.
constexpr StandardName kOrientation[] = {{"PORTRAIT", 1}, {"LANDSCAPE_CC90", 2}, {"LANDSCAPE_CC270", 2}};
constexpr StandardName kPaperSize[] = {{"LETTER", 1}, {"LEGAL", 5},  {"EXECUTIVE", 7},    {"A4", 9},
                                       {"A5", 11},    {"B5", 13},    {"ENV_10", 20},      {"CUSTOMSIZE", 256}};
// Two names may share a value: UPPER and ONLYONE are both 1, as DMBIN_UPPER and DMBIN_ONLYONE are
// in the Windows headers.
constexpr StandardName kInputBin[] = {{"UPPER", 1},    {"ONLYONE", 1},   {"LOWER", 2}, {"MIDDLE", 3},
                                      {"MANUAL", 4},   {"ENVELOPE", 5}, {"ENVMANUAL", 6}, {"AUTO", 7}};
constexpr StandardName kDuplex[] = {{"NONE", 1}, {"VERTICAL", 2}, {"HORIZONTAL", 3}};
constexpr StandardName kCollate[] = {{"ON", DMCOLLATE_TRUE}, {"OFF", DMCOLLATE_FALSE}};

// Copies the features and their option keywords in the order of the GPD data. The order matters:
// default_index is a position among the options and is carried over unchanged.
std::vector<CoreFeature> FeaturesOf(const GpdFile& gpd) {
  std::vector<CoreFeature> features;
  for (const GpdFeature& g : gpd.features) {
    CoreFeature f;
    f.keyword = g.keyword;
    for (const GpdOption& o : g.options) f.options.push_back(o.keyword);
    f.default_index = g.default_index;
    // Each tie names the DEVMODE field by its offset, together with the dmFields bit that marks
    // it: 0x1 is DM_ORIENTATION, 0x2 DM_PAPERSIZE, 0x200 DM_DEFAULTSOURCE and 0x1000 DM_DUPLEX. A
    // feature with another keyword stays untied.
    if (f.keyword == "Orientation") TiePublicField(&f, offsetof(DEVMODEW, dmOrientation), 0x1, kOrientation);
    if (f.keyword == "PaperSize") TiePublicField(&f, offsetof(DEVMODEW, dmPaperSize), 0x2, kPaperSize);
    if (f.keyword == "InputBin") TiePublicField(&f, offsetof(DEVMODEW, dmDefaultSource), 0x200, kInputBin);
    if (f.keyword == "Duplex") TiePublicField(&f, offsetof(DEVMODEW, dmDuplex), 0x1000, kDuplex);
    if (f.keyword == "Collate") TiePublicField(&f, offsetof(DEVMODEW, dmCollate), DM_COLLATE, kCollate);
    features.push_back(std::move(f));
  }
  return features;
}

class UniHelper final : public CoreHelperBase<IPrintCoreHelperUni> {
 public:
  // The base class is initialised before gpd_, so FeaturesOf reads the parameter while it is still
  // whole; only then is it moved into the member.
  UniHelper(GpdFile gpd) : CoreHelperBase(FeaturesOf(gpd), IID_IPrintCoreHelperUni, kUniCoreSizeOffset), gpd_(std::move(gpd)) {}

  // Under Unidrv the plug-in keeps the substitution table in printer data.
  STDMETHODIMP GetFontSubstitution(PCWSTR, PCWSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP SetFontSubstitution(PCWSTR, PCWSTR) override { return E_NOTIMPL; }
  STDMETHODIMP CreateGDLSnapshot(PDEVMODEW, DWORD, DWORD, IStream** stream) override {
    // The out pointer is cleared even though the call fails, so a caller that releases whatever it
    // got finds null.
    if (stream) *stream = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP CreateDefaultGDLSnapshot(DWORD, IStream** stream) override {
    if (stream) *stream = nullptr;
    return E_NOTIMPL;
  }

 private:
  ~UniHelper() override = default;

  GpdFile gpd_;
};

}  // namespace

HRESULT CreateUniHelper(const std::filesystem::path& path, IPrintCoreHelperUni** helper) {
  if (!helper) return E_POINTER;
  *helper = nullptr;
  std::error_code ec;
  std::ifstream in;
  // The error_code overload does not throw. A directory or a missing path leaves the stream
  // closed, and the next line answers for both, as it does for a file that cannot be opened.
  if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
  if (!in.is_open()) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  std::ostringstream text;
  text << in.rdbuf();
  // The limit is 4 << 20 = 4194304 bytes; data of exactly that size still passes.
  if (text.str().size() > static_cast<size_t>(kMaxGpdSize)) return HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
  GpdFile gpd;
  if (!ParseGpd(text.str(), &gpd, nullptr)) return HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
  *helper = new UniHelper(std::move(gpd));
  return S_OK;
}

}  // namespace velwin::coredriver
