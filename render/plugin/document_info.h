#pragma once
// The plug-in's state of one running document: what arrived by escape (the
// job information record with its blocks, the job-management values, the
// status block passed on to the render module) and the page flag.
#include <array>
#include <vector>

#include "jobheader/jobinfo/job_info_record.h"
#include "settings_model.h"
#include "velwin/winddi.h"

namespace Qvpf {

// The record's owned blocks, by index of JobInfoRecord::AuxBuffers().
enum DocumentBlock : size_t {
  kFaxCoverBlock = 0,
  kSettingsPairsBlock = 1,
  kFirstTmbBlock = 2,
  kSecondTmbBlock = 3,
};

// Module escapes the plug-in sends to the render module.
inline constexpr ULONG DQZESC_SETHEADERFOOTER = 0x5007;
inline constexpr ULONG DQZESC_SETPESC_STATUS = 0x5029;
inline constexpr ULONG DQZESC_SET_JOBOWNERINFO = 0x5033;
inline constexpr ULONG DQZESC_SET_FAXDATA = 0x5045;

class DocumentInfoBase {
 public:
  DocumentInfoBase() = default;
  DocumentInfoBase(const DocumentInfoBase&) = delete;
  DocumentInfoBase& operator=(const DocumentInfoBase&) = delete;
  virtual ~DocumentInfoBase() = default;

  // The stream's size when every record was applied, else -1.
  virtual LONG ParseEscapeStream(SettingsModel* model, DWORD size, const BYTE* bytes, SURFOBJ* surface);
  // Sets each "name" NUL "value" NUL pair and keeps a copy of the block.
  virtual BOOL ApplySettingsPairs(SettingsModel* model, DWORD size, const BYTE* bytes);
  virtual BOOL ForwardHeaderFooter(SURFOBJ* surface, DWORD size, const BYTE* bytes);
  // A fax job's destinations, from the job information, as the fax data
  // block of the render module; TRUE when there are none or it took them.
  virtual BOOL ForwardFaxJobData(SettingsModel* model, SURFOBJ* surface);

  BYTE pageStarted = 0;
  BYTE jobInfoReceived = 0;
  BYTE forwardPending = 0;
  std::vector<BYTE> forwardBlock;
  ULONG forwardEscape = 0;
  JobInfoRecord record;
  std::array<LONG, 2> jobValues{};

  JobInfoAuxBuffer& Block(DocumentBlock which) { return record.AuxBuffers()[which]; }
};

class DocumentInfoUni final : public DocumentInfoBase {
 public:
  BOOL ForwardHeaderFooter(SURFOBJ* surface, DWORD size, const BYTE* bytes) override;
  BOOL ForwardFaxJobData(SettingsModel* model, SURFOBJ* surface) override;
};

// Copies bytes into a block: size 0 keeps the block, null data fails.
bool SetByteBlock(JobInfoAuxBuffer& block, const BYTE* data, DWORD size);

}  // namespace Qvpf
