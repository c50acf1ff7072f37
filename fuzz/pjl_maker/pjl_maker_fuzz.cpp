// Arbitrary job information records and settings through the whole header
// maker, in every style and language, with the strict checker as the
// oracle: a header that is made passes it, and a header that fails leaves
// the caller's text as it was.
//
// Input: a mode byte (style, language, platform, UTF-8, capabilities), the
// job type, a 16-bit length and that many bytes of job information stream,
// then the settings' values separated by NUL bytes, in the order of
// kFeatures.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "jobheader/jobinfo/job_info_record.h"
#include "jobheader/maker/pjl_maker.h"
#include "jobheader/testing/pjl_checker.h"
#include "jobheader/testing/item_model_mgr.h"
#include "velwin/sysroot.h"

namespace {

std::filesystem::path g_root;

void Check(bool condition) {
  if (!condition) std::abort();
}

// No printer behind it: the print-time rules answer from the table (none).
class ModelMgr : public Qvpf::testing::ItemModelMgr {
 public:
  bool CheckAllConstraints() override { return true; }
};

constexpr const char* kFeatures[] = {
    "AccountingSystem", "AccountMode",      "AccountIDSelection", "SpecifyJobOwnerName_User",
    "JobOwnerName_User", "JobOwnerNamePassword_User", "pfsst_OEM", "MailboxPassword",
    "MailboxNumber",    "DelayedPrintTime", "FaxResolution",      "FaxPrintReport",
    "FaxSendMarker",    "FaxCoverPage",     "Sender",             "SenderName",
    "ECMG3FAX",         "OutputPSLevel",    "JobType",            "Copies",
    "Collate",          "DeviceCollate",    "Duplex",             "OutputColor",
    "MultipleUp",       "PageLayout",       "Divide",             "MaxBookletNumber",
    "SheetsPerSubsets", "StapleInMenu",     "PunchHoleInMenu",    "pfsst_ManualDuplex",
    "ManualDuplex",     "JamRecovery",      "SwitchTintpath",     "JobID",
    "RetrieveDocType",  "RetrieveDocName",  "WOPAName",           "DRUVName",
    // The image, colour, paper, output, finishing, booklet, binding and
    // colour-table items.
    "pfsst_ImagerType", "pfsst_PostScript", "ImageQuality",       "ImageType",
    "ImageAdjustmentMode", "Screen",        "GuaranteePrint",     "HalftonePrint",
    "BarcodeMode",      "TonerSave",        "PaperType",          "InputBin",
    "PaperColor",       "TabMarginShift",   "TabMarginShiftValue", "PJLCollate",
    "OffsetStacking",   "PageOffset",       "NumberInSequence",   "Finisher",
    "2Staple",          "1Staple",          "FoldingType",        "BookletFinishing",
    "BookletTrim",      "StandardPaperSize", "TrimWidth",         "PosterMode",
    "EnablePerfectBinding", "CutMethod",    "BindingPosition",    "FinishingSize",
    "BodyPaperSize",    "CoverPaperSize",   "Brightness",         "RGBGammaCorrection",
    "AdjustColorBalance", "HighDensity_Cyan", "pfsst_RedTitle",   "ImageType_RedTitle",
    "PJLOutputBin",     "OutputOption",     "pfsst_DeviceType",   "BypassPaperType"};

constexpr const char* kJobTypes[] = {"NormalPrint", "SecurePrint", "SamplePrint",    "DelayedPrint", "Fax",
                                     "SaveToMailBox", "Form",      "PrivateMailBox", "PublicMailBox"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string folder = (std::filesystem::temp_directory_path() / "vel-pjlmaker-fuzz-XXXXXX").string();
  if (!mkdtemp(folder.data())) std::abort();
  g_root = folder;
  setenv("VEL_SYSROOT", folder.c_str(), 1);
  std::atexit([] { std::filesystem::remove_all(g_root); });
  if (!velwin::SetMachineSetting("text.acp", "932")) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || size > 16384) return 0;
  const uint8_t mode = data[0];
  const Qvpf::PjlStyle style = mode & 3;
  static constexpr const char* kPdls[] = {"PS", "PCL", "DQZ", "RQTM"};
  const size_t blobSize = data[2] | size_t{data[3]} << 8;
  if (4 + blobSize > size) return 0;

  ModelMgr mgr;
  mgr.options["PDLKind"] = kPdls[(mode >> 2) & 3];
  if (mode & 0x10) mgr.options["pfsst_DevicePF"] = "Selvor";
  mgr.options["pfsst_PJLUTF8"] = (mode & 0x20) ? "On" : "Off";
  if (mode & 0x20) mgr.globals["*CapSupport_UTF8:"] = "True";
  if (mode & 0x40) {
    mgr.globals["*CapSupport_TQA:"] = "True";
    mgr.globals["*CapSupport_TQA_CHARGE:"] = "True";
  }
  if (mode & 0x80) {
    mgr.globals["*CapSupport_ENCRYPTPIN:"] = "True";
    mgr.globals["*CapSupport_ENCRIPTPIN:"] = "True";
  }
  for (const char* option : {"PJLInfo/CNAM", "PJLInfo/JOBNAME", "PJLInfo/ACNA", "PJLInfo/JOAU"})
    mgr.attributes[{option, "*MaxLength:"}] = {"64"};
  mgr.attributes[{"SenderName", "*MaxLength:"}] = {"40"};
  mgr.attributes[{"DRUVName", "*MaxLength:"}] = {"40"};
  mgr.attributes[{"WOPAName", "*MaxLength:"}] = {"40"};
  size_t at = 4 + blobSize;
  for (const char* feature : kFeatures) {
    if (at >= size) break;
    size_t end = at;
    while (end < size && data[end] != 0) ++end;
    mgr.options[feature] = std::string(reinterpret_cast<const char*>(data) + at, end - at);
    at = end + 1;
  }

  Qvpf::JobInfoRecord job;
  job.SetUtf8(mode & 0x20);
  Qvpf::ReadJobInfoBlob(job, {data + 4, blobSize});
  job.SetStringA(Qvpf::kJobType, kJobTypes[data[1] % 9]);
  // Key material unless the type byte says otherwise: a job without it must
  // fail, never go out with an empty key.
  if (!(data[1] & 0x80)) {
    for (const char* name : {"SECRET", "SALT", "IV", "HASHKEY", "RSAENCRYPTEDKEY"}) {
      auto field = job.GetEncryptionBlockField(name);
      for (size_t i = 0; i < field.size(); ++i) field[i] = static_cast<BYTE>(i * 7 + 1);
    }
  }
  const Qvpf::PjlExtraData extra{static_cast<LONG>(data[1]), data[2]};
  Qvpf::CPjlMaker maker(&mgr, &job, &extra);
  maker.SetStyle(style);
  std::string header = "kept|";
  if (maker.MakeHeader(header)) {
    Check(header.starts_with("kept|"));
    const auto result = Qvpf::testing::CheckPjlHeader(std::string_view(header).substr(5), style, maker.GetPdlKind());
    Check(result.ok);
  } else {
    Check(header == "kept|");
  }
  std::string footer;
  Check(maker.MakeFooter(footer));
  Check(Qvpf::testing::CheckPjlFooter(footer, style, maker.GetPdlKind()).ok);
  return 0;
}
