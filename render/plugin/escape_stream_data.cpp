#include "escape_stream_data.h"

#include <algorithm>
#include <vector>

#include "description/file/qv_file.h"
#include "description/system/system_queries.h"
#include "jobheader/jobinfo/job_info_file_name.h"
#include "jobheader/jobinfo/passcode_seal.h"
#include "oem_pdev.h"
#include "velwin/files.h"

namespace Qvpf {

bool IsPlainFileName(std::u16string_view name) {
  if (name.empty()) return false;
  if (name.find_first_of(u"\\/:") != std::u16string_view::npos) return false;
  return name.find(u"..") == std::u16string_view::npos;
}

BOOL CEscapeStreamData::Process(PDEVOBJ devobj, DWORD jobId, SURFOBJ* surface) {
  COemPDEVUni* pdev = PdevOf(devobj);
  if (!pdev || !pdev->documentInfo) return FALSE;
  std::u16string path;
  if (!BuildFileName(devobj->hPrinter, jobId, &path)) return FALSE;
  return ReadAndDelete(pdev->GetSettingsModel(), pdev->documentInfo.get(), path, surface) >= 0 ? TRUE : FALSE;
}

BOOL CEscapeStreamData::BuildFileName(HANDLE printer, DWORD jobId, std::u16string* path) {
  std::u16string name, folder;
  if (!path || FAILED(GetJobInfoFileName(printer, jobId, &name))) return FALSE;
  if (!GetTempFolderFromEnvironment(folder)) return FALSE;
  if (!folder.empty() && folder.back() != u'\\') folder.push_back(u'\\');
  *path = folder + name;
  return TRUE;
}

LONG CEscapeStreamData::ReadAndDelete(SettingsModel* model, DocumentInfoUni* document, const std::u16string& path,
                                      SURFOBJ* surface) {
  if (!document) return 0;
  CQvFile file;
  if (!file.Open(path.c_str(), CQvFile::kPrivateRead)) return 0;
  const DWORD size = file.GetSize();
  std::vector<BYTE> bytes(size);
  const bool read = file.Read(bytes.data(), size) == size;
  file.Close();
  DeleteFileW(path.c_str());
  if (!read) return -1;
  document->ParseEscapeStream(model, size, bytes.data(), surface);
  // The passcode lies sealed in the file; the job header needs it clear.
  UnsealPasscode(document->record);
  std::fill(bytes.begin(), bytes.end(), BYTE{0});
  return static_cast<LONG>(size);
}

}  // namespace Qvpf
