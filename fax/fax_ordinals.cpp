// The library's exports under their fixed ordinals.
#include "velwin/export_ordinals.h"

// An ordinal stays tied to its name, since callers may import by number alone; the numbers run
// from 1 to 14 with none repeated.
VEL_EXPORT_ORDINALS = {
    {1, "uiPhonebook"},     {2, "SetHelpFax"},         {3, "StartDocFaxAio"},     {4, "FreeAllocatedMemory_Fax"},
    {5, "SetupGDPCallbackAio"}, {6, "ABPropertyDlgProc"}, {7, "CommDlgProc"},      {8, "DevicebookDlgProc"},
    {9, "DllMain"},         {10, "FaxReEntryDlgProc"}, {11, "PhonebookDlgProcEx"}, {12, "RecipientDlgProc"},
    {13, "ShowCommDlgProc"}, {14, "ShowDBInfoDlgProc"},
};
