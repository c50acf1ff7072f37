#pragma once
// The records that cross the PSW* interface, with their fixed layouts, and
// the SNMPv3 user object behind IPSWPluginUSM.
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// The SNMPv3 user a caller hands in (716 bytes); the library copies it and
// never writes it.
struct PSWUsmParam {
  char userName[64];
  int32_t securityLevel;
  int32_t authProtocol;
  int32_t privProtocol;
  char authPassphrase[64];
  char privPassphrase[64];
  char contextName[512];
};

// One row of the Printer MIB input table (552 bytes).
struct PSWInputTrayInfo {
  int32_t prtInputType;
  int32_t prtInputDimUnit;
  int32_t prtInputMediaDimFeedDirDeclared;
  int32_t prtInputMediaDimXFeedDirDeclared;
  int32_t prtInputMediaDimFeedDirChosen;
  int32_t prtInputMediaDimXFeedDirChosen;
  int32_t prtInputCapacityUnit;
  int32_t prtInputMaxCapacity;
  int32_t prtInputCurrentLevel;
  int32_t prtInputStatus;
  char prtInputMediaName[64];
  char prtInputName[64];
  char prtInputDescription[256];
  char prtInputMediaType[64];
  char prtInputMediaColor[64];
};

// The same row with the maker's media size (564 bytes).
struct PSWInputTrayInfoEx {
  PSWInputTrayInfo info;
  int32_t propMediaSize;
  uint8_t reserved[8];
};

#pragma pack(pop)

static_assert(sizeof(PSWUsmParam) == 716);
static_assert(offsetof(PSWUsmParam, authPassphrase) == 76);
static_assert(offsetof(PSWUsmParam, contextName) == 204);
static_assert(sizeof(PSWInputTrayInfo) == 552);
static_assert(offsetof(PSWInputTrayInfo, prtInputDescription) == 168);
static_assert(offsetof(PSWInputTrayInfo, prtInputMediaColor) == 488);
static_assert(sizeof(PSWInputTrayInfoEx) == 564);

enum PSWAccessDeviceType : int32_t { kPSWNotSupported = 0, kPSWSupported = 1 };

// The SNMPv3 user object of a handle.
class IPSWPluginUSM {
 public:
  virtual void Load(int32_t version, const PSWUsmParam* record, int reserved) = 0;
  virtual void Release() = 0;
  virtual int32_t GetVersion() = 0;
  virtual const char* GetSecurityName() = 0;
  virtual int32_t GetSecurityLevel() = 0;
  virtual int32_t GetAuthProtocol() = 0;
  virtual int32_t GetPrivProtocol() = 0;
  virtual const char* GetAuthPassphrase() = 0;
  virtual const char* GetPrivPassphrase() = 0;
  virtual const char* GetContextText() = 0;
  virtual ~IPSWPluginUSM() = default;
};
