#pragma once
// Hands the tab classes' makers to the host factory's tab rows. The plug-in
// calls it before it makes a sheet's tabs; calling it again changes nothing.
namespace Qvpf {

void RegisterTabClasses();
// The booklet, poster, folding and trimmer dialogs with their controls;
// part of RegisterTabClasses.
void RegisterBookletDialogs();

}  // namespace Qvpf
