#pragma once
// Where form files live: the form folder of the settings (or the plug-in's
// default form folder for a relative one), the form's name and the form
// extension of the string resource library.
#include <string>
#include <string_view>

#include "pclxl/context/xl_devdata.h"
inline constexpr UINT kFormExtensionString = 26103;
inline constexpr std::size_t kFormPathLimit = 261;  // characters: a path this long is not used

// A form name is a plain file name: not empty, no folder separator, no
// drive colon, not "." or "..", so it can never lead out of the folder.
bool IsPlainFormName(std::u16string_view name);

// The full path of the form `name` with the extension; empty when the
// name is not plain, the folder cannot be read or the path would reach
// kFormPathLimit characters.
std::u16string ResolveFormPath(std::u16string_view name, XlDevData* dev);

// The path of the overlay form when the overlay is on and the file exists;
// empty otherwise.
std::u16string GetFormOverlayPath(XlDevData* dev);

// The overlay form's name (setting 340), empty when there is none.
std::u16string FormOverlayName(XlDevData* dev);

// Settings 339 and 340: the overlay is on with a name of one character or more.
bool FormOverlayOn(XlDevData* dev);
