#pragma once
// The favourites' controls made by name: the favourite combo of the tabs and the save dialog with its name box.
namespace Qvpf {

void RegisterFavoriteControls();

}  // namespace Qvpf
