#pragma once
// Customization of features as the settings storage reads it: the flags of
// "*CustomizeFlag:" and a short-lived view over one device-model manager or
// one source of feature attributes (the lite devmode access).
#include <cstdint>
#include <string>

namespace Qvpf {

class IDeviceModelMgr;
class IFeatureAttributeSource;

class CCustomizeState {
 public:
  enum : uint16_t { kNone = 1, kDefault = 2, kFixed = 4 };
  virtual ~CCustomizeState() = default;
  // "DefaultOption" adds 2, "NotChange" adds 2 and 4, "None" sets 1; any
  // other word leaves the flags.
  static void ParseFlags(CCustomizeState* state, const char* word);
  uint16_t flags = 0;
};

class CCustomizeInfo {
 public:
  explicit CCustomizeInfo(IDeviceModelMgr* manager) : manager_(manager) {}
  explicit CCustomizeInfo(IFeatureAttributeSource* lite) : lite_(lite) {}
  virtual ~CCustomizeInfo() = default;

  bool IsLocked(const char* feature);
  bool IsLockedToOption(const char* feature, const char* option);
  bool HasCustomDefault(const char* feature);
  bool GetCustomDefault(const char* feature, std::string* out);
  // The option is the customized default and the feature's current option
  // (needs the manager back end).
  bool IsAtCustomDefault(const char* feature, const char* option);
  // Reads "*CustomizeFlag:" into the state; false when it cannot be read.
  bool ReadCustomizeFlag(const char* feature, CCustomizeState* state);

 private:
  uint16_t Flags(const char* feature);
  // The first value of a feature attribute through the back end at hand.
  bool FirstValue(const char* feature, const char* attribute, std::string* out);

  IDeviceModelMgr* manager_ = nullptr;  // not owned
  IFeatureAttributeSource* lite_ = nullptr;  // not owned
};

}  // namespace Qvpf
