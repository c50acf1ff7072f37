#pragma once
// What the package stores share: the value area written as one masked block
// beside the values of "Encrypt" features, which leave the block blank and
// are kept one by one in their protected form, so that no secret is stored
// merely masked.
#include <string>
#include <utility>
#include <vector>

#include "storage/preservation/preservation.h"

namespace Qvpf {

struct PackageImage {
  std::vector<BYTE> bytes;                                  // the area with secrets blanked
  std::vector<std::pair<std::u16string, std::u16string>> secrets;  // keyword -> protected text
};

// The image of a store's area for writing; false when a secret cannot be
// protected (nothing is written then).
bool MakePackageImage(CPreservation& store, PackageImage* image);
// After a package was read into the area: every feature counts as loaded
// except the secrets, which are read on their own at their next use.
void MarkPackageLoaded(CPreservation& store);
// Keyword -> text of every package feature of a block read under an older
// layout; secrets come from `secret` (their protected single value) or are
// protected from the block (older packages held them in the block).
template <typename ReadSecret>
void CollectPackageTexts(CPreservation& store, const BYTE* block, ReadSecret secret, CPreservation::TextMap* out);

}  // namespace Qvpf

#include "storage/preservation/package_inl.h"
