#pragma once
// What the favourite edit dialog writes when it closes with OK: imported
// entries become favourites, renamed ones move to their new names, every
// user favourite gets its comment, and the list's order is kept.
namespace Qvpf {

class CFavoriteDataCache;

// Writes the working copy into the store. An imported entry whose name is
// stored already is left out (its values would overwrite that favourite).
// The order is written only when the names are exactly the stored ones.
void CommitFavoriteEdits(CFavoriteDataCache* cache);

}  // namespace Qvpf
