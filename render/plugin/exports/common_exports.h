#pragma once
// The 42 flat callbacks the render modules bind by name from the plug-in.
// The first argument of each is the device context's plug-in object, except
// where a printer handle or a table is named.
#include "velwin/win_types.h"
#include "velwin/winddi.h"

// One row of the device-font name table: display name, family name and XFM
// name, each ended inside its 32 characters.
struct FontNameConvEntry {
  WCHAR displayName[32];
  WCHAR familyName[32];
  WCHAR xfmName[32];
};
static_assert(sizeof(FontNameConvEntry) == 192);

// The caller's buffers for the two job-management blocks.
struct TmbTransferRecord {
  DWORD firstSize;
  BYTE* firstBuffer;
  DWORD secondSize;
  BYTE* secondBuffer;
};

// Paper code, paper ID, left, right, top, bottom margin.
struct MarginRecord {
  SHORT paperCode;
  SHORT paperId;
  SHORT left;
  SHORT right;
  SHORT top;
  SHORT bottom;
};
static_assert(sizeof(MarginRecord) == 12);

// What the render module passes to the job header: booklet side count and
// manual-duplex sheet value.
#pragma pack(push, 4)
struct JclHeaderExtra {
  LONG bookletSides;
  SHORT manualDuplexSheet;
};
#pragma pack(pop)

extern "C" {
PVOID Get_DEVDATA(DHPDEV device);

int CwrapperGetOptionValue(void* object, const char* feature, int* value);
int CwrapperGetOptionString(void* object, const char* feature, unsigned capacity, char* buffer);
int CwrapperGetOptionAttributeString(void* object, const char* feature, const char* option, const char* attribute,
                                     unsigned capacity, char* buffer);
int CwrapperIsExistTargetInMacro(void* object, const char* macro, const char* feature, const char* option);
int CwrapperGetGlobalAttribute(void* object, const char* keyword, unsigned capacity, char* buffer);
int CwrapperGetFeatureAttribute(void* object, const char* feature, const char* attribute, unsigned capacity,
                                char* buffer);
int CwrapperGetFormatFeatureDisplayName(void* object, const char* feature, unsigned capacity, WCHAR* buffer);
int CwrapperGetOptionDisplayName(void* object, const char* feature, unsigned capacity, WCHAR* buffer);
int CwrapperGetCurUserRegSubKey(HANDLE printer, unsigned capacity, WCHAR* buffer);
int CwrapperGetValue(void* object, WORD id, int* value);
// The text stays owned by the settings model.
int CwrapperGetString(void* object, WORD id, LPCWSTR* text);
int CwrapperSetValue(void* object, WORD id, const int* value);
int CwrapperCreateFontNameConvTable(void* object, FontNameConvEntry** table);
int CwrapperCreateFontNameConvTableFromCache(void* object, FontNameConvEntry** table);
FontNameConvEntry* CwrapperGetFontNameConvItem(FontNameConvEntry* table, const char* name);
void CwrapperDestroyFontNameConvTable(FontNameConvEntry** table);
int CwrapperGetStringResourceFile(void* object, WCHAR* buffer);
int CwrapperGetDefaultFormFolder(void* object, WCHAR* buffer);
int CwrapperTransferSvFaxCoverSheet(void* object, BYTE** block);
int CwrapperGetTMBInfoSize(void* object, DWORD* firstSize, DWORD* secondSize);
int CwrapperFillTMBInfo(void* object, TmbTransferRecord* record, int* values);
int CwrapperGetJobTypeFromJobInfo(void* object, unsigned capacity, char* buffer);
int CwrapperMakeCSDX(void* object, WCHAR* buffer);
int CwrapperIsPreConfigColorMode(HANDLE printer);
int CwrapperSetValueToJobInfo(void* object, WORD id, const BYTE* block);
int CwrapperGetOptionMaxLength(void* object, const char* feature, const char* option, int* value);
int CwrapperMakeJCL(void* object, BYTE** buffer, DWORD* length, int kind, const JclHeaderExtra* extra);
int CwrapperDeleteJCL(BYTE* buffer);
void CwrapperEncryptString(const char* text, char* buffer, unsigned capacity);

WORD CWGetInputPaperID(void* object);
int CWGetInputPaperOptionName(void* object, char* buffer, unsigned capacity);
WORD CWGetDefaultPaperSize(void* object, char* buffer, unsigned capacity);
int CWGetInputMarginInfo(void* object, MarginRecord* record);
WORD CWGetOutputPaperID(void* object);
WORD CWGetPaperIDfromSize(void* object, int width, int height);
int CWGetOutputPaperOptionName(void* object, char* buffer, unsigned capacity);
int CWGetPaperMarginInfo(void* object, const char* option, MarginRecord* record);
int CWGetPaperFormName(void* object, const char* option, WCHAR* buffer);
int CWGetPaperDimensionSize(void* object, const char* option, int* width, int* height);
int CWGetPaperImageableArea(void* object, const char* option, int* a, int* b, int* c, int* d);
int CWGetOutputPaperDimensionSize(void* object, const char* option, int* width, int* height);
}
