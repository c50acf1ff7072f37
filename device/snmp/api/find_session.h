#pragma once
// Discovery: one GET of sysObjectID.0 to a broadcast or multicast address;
// every answer of a supported family that passes the include filters
// becomes an entry with its address and sysName (read by a unicast GET).
#include <cstdint>
#include <string>
#include <vector>

#include "api/default_usm.h"
#include "requests/get_data.h"

// The discovery texts of an entry, terminator included.
inline constexpr size_t kPSWFoundTextSize = 64;
inline constexpr size_t kPSWFilterSlots = 50;

struct PSWPrefixRow {
  const char* prefix;
  const char* label;  // null ends the table
};
// The families discovery accepts by prefix (one row, then the end).
extern const PSWPrefixRow kPSWAcceptedPrefixes[];

class PSWFindSession {
 public:
  struct Entry {
    char sys_object_id[kPSWFoundTextSize] = {};
    char sys_name[kPSWFoundTextSize] = {};
    char address[kPSWFoundTextSize] = {};
  };

  PSWFindSession() = default;
  PSWFindSession(const PSWFindSession&) = delete;
  PSWFindSession& operator=(const PSWFindSession&) = delete;
  void Destroy() { delete this; }

  // -2 for a prefix of 64 characters or more; 0 also when every slot is
  // taken and the prefix is dropped.
  int AddFilter(const char* prefix);
  void ClearFilter();
  // -2 for a text over 255 characters.
  int SetCommunity(const char* text);
  int Create(int32_t protocol, const char* address, IPSWPluginUSM* usm, uint32_t timeout, uint32_t retries,
             uint32_t max_size);
  int Discover(const PSWPrefixRow* table, int* count);
  void ResetPosition() { cursor_ = 0; }
  // Texts out are written whole with their terminator (at most 64 bytes).
  bool GetNext(char* address, char* sys_name, uint8_t* flag, char* sys_object_id);

  // Whether a sysObjectID belongs to a family of the table.
  static bool Accepted(const PSWPrefixRow* table, const char* sys_object_id);

 private:
  ~PSWFindSession() = default;
  bool PassesFilters(const char* sys_object_id) const;
  void ReadSysName(const char* address, char* sys_name);

  int32_t protocol_ = 0;
  uint16_t port_ = 0;
  uint32_t timeout_ = 0;
  uint32_t retries_ = 0;
  uint32_t max_size_ = 0;
  PSWUserCopy user_;
  PmcOwned<PmcFindDeviceSnmp> finder_;
  bool has_list_ = false;
  std::vector<Entry> found_;  // in delivery order: the last accepted first
  size_t cursor_ = 0;
  char filters_[kPSWFilterSlots][kPSWFoundTextSize] = {};
  char community_[kPmcCommunityMax + 1] = {};
};
