/*
 * Builds the path piece by piece, from the system's common documents folder to up to two subfolder
 * names out of the model's string resources. A string that cannot be read just leaves its piece
 * out.
 */
#include "model/services/default_file_folder.h"

#include "description/resource/resource_handler.h"
#include "model/devicemodel/device_model_plugin.h"
#include "velwin/files.h"

namespace Qvpf {

std::u16string GetDefaultFileFolder(const FeatureResourceRef& reference) {
  std::u16string folder;
  WCHAR common[MAX_PATH] = {};
  if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_COMMON_DOCUMENTS, nullptr, SHGFP_TYPE_CURRENT, common)))
    folder = common;
  std::u16string text;
  if (reference.resources && reference.resources->GetString(reference.description, 20836, &text) && !text.empty())
    folder += u"\\" + text;
  text.clear();
  // Id 0 means the caller adds no subfolder.
  if (reference.stringId != 0 && reference.resources &&
      reference.resources->GetString(reference.description, reference.stringId, &text) && !text.empty())
    folder += u"\\" + text;
  return folder;
}

}  // namespace Qvpf
