#pragma once
// Exports by ordinal. A shared object has no ordinals of its own: a module
// whose exports have fixed ordinals lists them in one table, and
// GetProcAddress with an ordinal (MAKEINTRESOURCEA(n)) answers the export
// the table names for it (ERROR_PROC_NOT_FOUND for an ordinal the table
// lacks or a name the module does not export).
//
//   VEL_EXPORT_ORDINALS = {{1, "uiPhonebook"}, {2, "SetHelpFax"}};
#include "velwin/export.h"
#include "velwin/win_types.h"

struct VelExportOrdinal {
  WORD ordinal;
  const char* name;
};

#define VEL_EXPORT_ORDINALS \
  extern "C" __attribute__((visibility("default"))) const VelExportOrdinal vel_export_ordinals[]
