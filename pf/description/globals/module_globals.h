#pragma once
// The process-wide objects of the class library, made when the library is
// loaded, in the order they are declared here, and taken down in the
// reverse order when it is unloaded. The singletons they guard are made by
// their owners at first use and are gone before these are.
#include <fstream>
#include <string>
#include <vector>

#include "description/globals/critical_section.h"

namespace Qvpf {

// Guards the keyword-to-attribute cache of the settings storage.
extern CCriticalSection2 g_AttributeCacheLock;
// Path of the driver's ".cfg" file; the first devmode handler sets it.
extern std::u16string g_ConfigFilePath;
// The one file stream of the debug log.
extern std::ofstream g_LogStream;
// Guards the description set (creation, lookup, reload).
extern CCriticalSection2 g_DescriptionSetLock;
// Names of the public DEVMODE fields, in the order of their table.
extern std::vector<std::string> g_PublicDevmodeFieldNames;
// Guards the forms database.
extern CCriticalSection2 g_FormsLock;
// Guards the table of loaded resource libraries.
extern CCriticalSection2 g_ResourceLock;
// Serialises the core driver's DevMode calls.
extern CCriticalSection2 g_DevModeLock;
// Guards the list models of the special-pages list views.
extern CCriticalSection2 g_SpecialPagesListLock;

// Where the finishing preview draws its marks: a bitmap of the description's
// resource library at a point of a 154 x 143 reference area.
struct FinishingBitmapRow {
  std::string name;
  int bitmapId;
  int x;
  int y;
  int kind;  // 3 in every row
};
extern std::vector<FinishingBitmapRow> g_FinishingBitmapTable;

// The last "ShareCustomForm" choice of the custom paper form dialog.
extern std::string g_CustomFormShareChoice;
// Guards the document-event map.
extern CCriticalSection2 g_DocEventLock;
// Names shown by the favourites command.
extern std::vector<std::string> g_FavoritesNames;

}  // namespace Qvpf
