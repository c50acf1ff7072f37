#include "printer_info.h"

#include "model_file.h"
#include "velwin/files.h"
#include "velwin/paths.h"
#include "velwin/utf.h"

namespace devinfo {

void CPrinterInfo::SetModelFile(const std::string& path) {
  model_file = path;
  parser.groups().Load(velwin::HostPath(velwin::ToUtf16(path)).string());
}

void CPrinterInfoList::SetXmlDir(std::u16string directory) {
  if (directory.empty() || directory.back() != u'\\') directory += u'\\';
  xml_dir_ = std::move(directory);
  LoadModelFiles();
}

void CPrinterInfoList::LoadModelFiles() {
  const std::u16string pattern = xml_dir_ + u"velyp*.xml";
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const std::u16string path = xml_dir_ + found.cFileName;
    for (const std::u16string& model : ModelNamesOf(velwin::HostPath(path).string()))
      models_[model] = velwin::ToUtf8(path);
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

int CPrinterInfoList::MatchModel(CPrinterInfo* target) {
  const std::u16string model = target->parser.Value(u"MDL").value_or(u"");
  auto found = models_.find(model);
  if (found == models_.end()) return 0;
  target->SetModelFile(found->second);
  return 1;
}

void CPrinterInfoList::AddTarget(std::unique_ptr<CPrinterInfo> target) {
  target->parser.SetText(target->device_id);
  target->parser.Parse();
  if (MatchModel(target.get())) {
    target->parser.DecodeStatus();
    target->parser.ApplyStatus();
  }
  targets_.push_back(std::move(target));
}

void CPrinterInfoList::Refresh() {
  targets_.clear();
  connection_.EnumeratePrinters();
  for (const std::u16string& path : connection_.paths()) {
    auto target = std::make_unique<CPrinterInfo>();
    target->name = path;
    target->ReadDeviceId();
    AddTarget(std::move(target));
  }
}

void CPrinterInfoList::SetDeviceId(const std::u16string& text) {
  targets_.clear();
  auto target = std::make_unique<CPrinterInfo>();
  target->device_id = text;
  AddTarget(std::move(target));
}

}  // namespace devinfo
