#pragma once
// The favourites' controls made by name: the favourite combo of the tabs.
namespace Qvpf {

void RegisterFavoriteControls();

}  // namespace Qvpf
