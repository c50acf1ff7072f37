#pragma once
#include "storage/secret/stored_secret.h"
#include "description/text/string_convert.h"

namespace Qvpf {

template <typename ReadSecret>
void CollectPackageTexts(CPreservation& store, const BYTE* block, ReadSecret secret, CPreservation::TextMap* out) {
  out->clear();
  for (const auto& [keyword, feature] : store.PackageFeatures()) {
    std::u16string text;
    if (feature->IsEncrypted()) {
      if (secret(keyword, &text)) {
        (*out)[keyword] = text;
        continue;
      }
      if (!store.PackageText(feature.get(), block, &text) || text.empty()) continue;
      text = Utf8ToWString(EncryptStoredSecret(WStringToUtf8(text)));
      if (text.empty()) continue;
    } else if (!store.PackageText(feature.get(), block, &text)) {
      continue;
    }
    (*out)[keyword] = text;
  }
}

}  // namespace Qvpf
