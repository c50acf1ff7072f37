#pragma once
// The bound printer's input trays as the fixed records of the PSW*
// interface, one per row of the Printer MIB input table, optionally with
// the maker's media size column.
#include <cstdint>
#include <vector>

#include "api/default_usm.h"
#include "api/psw_types.h"
#include "message/network_address.h"
#include "requests/get_data.h"

class PSWInputTrayReader {
 public:
  PSWInputTrayReader();
  ~PSWInputTrayReader() = default;
  PSWInputTrayReader(const PSWInputTrayReader&) = delete;
  PSWInputTrayReader& operator=(const PSWInputTrayReader&) = delete;

  // Shares the bound device's SNMPv3 cache (before Init).
  void UseV3Binding(std::shared_ptr<PmcV3Binding> binding) { user_.Bind(std::move(binding)); }
  // Shares the bound device's kept SNMPv1/v2c socket (before Init).
  void UseBoundSocket(std::shared_ptr<PmcBoundSocket> socket) { user_.BindSocket(std::move(socket)); }
  int Init(int32_t protocol, const char* address, IPSWPluginUSM* usm, uint32_t timeout, uint32_t retries,
           uint32_t max_size);
  void Release() { delete this; }
  void Destroy() { Release(); }
  // -2 for a text over 255 characters.
  int SetReadCommunity(const char* text);
  int SetWriteCommunity(const char* text);
  // kPmcWalkCutOff, with the count and records of the rows read, when the
  // table was longer than a walk reads.
  int GetNumberOfInputTrayInfo(int* count);
  int GetNumberOfInputTrayInfoEx(int* count);
  int GetInputTrayInfo(PSWInputTrayInfo* out, uint32_t index) const;
  int GetInputTrayInfoEx(PSWInputTrayInfoEx* out, uint32_t index) const;
  int GetCharSet(int which, int* out) const;

  // The records of a walk of the input table's fifteen columns.
  static void RecordsOf(PmcPduList* pdus, std::vector<PSWInputTrayInfo>* records);
  // The maker's media size of each record, matched by position.
  static void MediaSizesOf(PmcPduList* pdus, std::vector<PSWInputTrayInfoEx>* records);

 private:
  int ReadInputTable();
  int ReadInputTableEx();
  // Reads the table rows into records; the request stays for a second walk.
  int ReadRows(PmcOwned<PmcGetData>* request, std::vector<PSWInputTrayInfo>* rows);
  int InitRequest(PmcGetData* request);

  int32_t protocol_ = 0;
  char address_[64] = {};
  uint16_t port_ = 0;
  uint32_t timeout_ = 0;
  uint32_t retries_ = 0;
  uint32_t max_size_ = 0;
  char read_community_[kPmcCommunityMax + 1] = {};
  bool read_community_set_ = false;
  char write_community_[kPmcCommunityMax + 1] = {};
  std::vector<PSWInputTrayInfo> records_;
  std::vector<PSWInputTrayInfoEx> records_ex_;
  PSWUserCopy user_;
};
