#pragma once
// The classes of the plug-in's parts that the display framework makes by
// layout name but does not link: registered once, before the first sheet.
namespace velui {

void RegisterUiClasses();

}  // namespace velui
