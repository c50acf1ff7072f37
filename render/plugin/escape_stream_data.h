#pragma once
// At StartDoc of a document the UI plug-in did not announce: the job data
// it saved in the job's job-information file, read and deleted.
#include <string>

#include "document_info.h"
#include "velwin/printoem.h"

namespace Qvpf {

class CEscapeStreamData {
 public:
  CEscapeStreamData() = default;
  virtual ~CEscapeStreamData() = default;

  virtual BOOL Process(PDEVOBJ devobj, DWORD jobId, SURFOBJ* surface);
  virtual BOOL BuildFileName(HANDLE printer, DWORD jobId, std::u16string* path);
  // The file's size, 0 when there is no file, -1 when it could not be read.
  virtual LONG ReadAndDelete(SettingsModel* model, DocumentInfoUni* document, const std::u16string& path,
                             SURFOBJ* surface);
};

// The name is a plain file name: no separator, colon or "..".
bool IsPlainFileName(std::u16string_view name);

}  // namespace Qvpf
