#include "storage/preservation/package.h"

#include <cstring>

#include "description/text/string_convert.h"
#include "storage/secret/stored_secret.h"

namespace Qvpf {

bool MakePackageImage(CPreservation& store, PackageImage* image) {
  image->bytes.assign(store.Area(), store.Area() + store.AreaSize());
  image->secrets.clear();
  for (const auto& [keyword, feature] : store.Features()) {
    if (!feature->IsEncrypted()) continue;
    const char* text = nullptr;
    if (store.GetValue(nullptr, keyword.c_str(), &text) != S_OK || !text) continue;
    std::string stored;
    if (*text && (stored = EncryptStoredSecret(text)).empty()) return false;
    image->secrets.emplace_back(Utf8ToWString(keyword), Utf8ToWString(stored));
    const DWORD offset = feature->GetOffset(), size = feature->GetSize();
    if (offset + size <= image->bytes.size()) std::memset(image->bytes.data() + offset, 0, size);
  }
  return true;
}

void MarkPackageLoaded(CPreservation& store) {
  store.SetAllStates(CFeatureOnDevmode::kStateLoaded);
  for (const auto& [keyword, feature] : store.Features())
    if (feature->IsEncrypted()) feature->SetState(CFeatureOnDevmode::kStateNotLoaded);
}

}  // namespace Qvpf
