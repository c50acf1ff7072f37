#pragma once
// Reads and writes one feature's value in a byte area at the offset its
// layout entry gives, numerically or as text. The object holds no area:
// every call names one, so a single object serves a store's own area and any
// devmode's value area. Callers pass an area that covers the entry
// (offset + width x count bytes); the object does not know the area's size.
#include <map>
#include <set>
#include <string>

#include "description/dxd/lookup/device_description.h"
#include "storage/devmode/feature_layout.h"
#include "velwin/win_types.h"

namespace Qvpf {

class CFeatureOnDevmode {
 public:
  // Feature states: from a default, loaded, set by a caller, not loaded.
  enum : DWORD { kStateDefault = 0, kStateLoaded = 1, kStateSet = 2, kStateNotLoaded = 3 };
  // Longest "CHAR" array a value may have.
  static constexpr DWORD kMaxCharArray = 1024;

  CFeatureOnDevmode(CDeviceDescription_PlugIn* description, const FeatureLayoutEntry& entry);
  CFeatureOnDevmode(const CFeatureOnDevmode&) = delete;
  CFeatureOnDevmode& operator=(const CFeatureOnDevmode&) = delete;
  virtual ~CFeatureOnDevmode();

  virtual bool IsPickOne() const = 0;
  virtual bool SetText(BYTE* area, const char* text) = 0;
  // The text stays valid as the concrete class says.
  virtual bool GetText(const BYTE* area, const char** out) = 0;
  virtual bool SetString(BYTE* area, const WCHAR* text, DWORD bytes);
  virtual bool SetReal(BYTE* area, double value);
  virtual bool SetUnsigned(BYTE* area, DWORD value);
  virtual bool SetSigned(BYTE* area, LONG value);
  virtual bool SetBytes(BYTE* area, const BYTE* bytes, DWORD length);
  virtual bool GetString(const BYTE* area, WCHAR* buffer, DWORD bytes);
  virtual bool GetReal(const BYTE* area, double* out);
  virtual bool GetUnsigned(const BYTE* area, DWORD* out);
  virtual bool GetSigned(const BYTE* area, LONG* out);
  virtual bool GetBytes(const BYTE* area, BYTE* out, DWORD length);
  virtual void SetDefaultText(const char* text);
  virtual void GetDefaultText(std::string* out);
  virtual bool IsEncrypted() const = 0;
  virtual bool IsByteArray() const = 0;
  virtual void SetState(DWORD state);
  virtual DWORD GetState() const;
  virtual bool IsLoaded() const;
  virtual void ResetState();
  virtual DWORD GetCount() const;
  virtual DWORD GetSize() const;
  virtual DWORD GetOffset() const;
  virtual DWORD GetType() const;

 protected:
  uint8_t TypeCode() const { return type_ & kLayoutTypeMask; }
  uint8_t GetTypeByte() const { return type_; }
  // The entry this object was made from.
  FeatureLayoutEntry Entry() const {
    FeatureLayoutEntry e;
    e.node = node_;
    e.count = count_;
    e.offset = offset_;
    e.defaultPos = defaultPos_;
    e.orderPos = orderPos_;
    e.width = width_;
    e.type = type_;
    return e;
  }
  CDeviceDescription_PlugIn* Description() const { return description_; }
  const DxdNodeRef FeatureNode() const { return DxdNodeRef{0, node_}; }

 private:
  // Writes the low `width` bytes of a little-endian number.
  bool WriteNumber(BYTE* area, uint32_t bits);

  uint32_t node_;
  uint16_t count_;
  uint16_t offset_;
  uint8_t defaultPos_;
  uint8_t orderPos_;
  uint8_t width_;
  uint8_t type_;
  CDeviceDescription_PlugIn* description_;  // not owned
  DWORD state_ = kStateNotLoaded;
  std::string default_;
};

// The value is the number of one of the feature's options.
class CFeatureOnDevmode_pickOne : public CFeatureOnDevmode {
 public:
  using CFeatureOnDevmode::CFeatureOnDevmode;
  ~CFeatureOnDevmode_pickOne() override;

  bool IsPickOne() const override { return true; }
  // Option keyword -> its number.
  bool SetText(BYTE* area, const char* text) override;
  // Number -> option keyword (a text inside the description).
  bool GetText(const BYTE* area, const char** out) override;
  bool IsEncrypted() const override { return false; }
  bool IsByteArray() const override { return false; }

  // The number of an option keyword; false when no option has it.
  virtual bool FindOptionNumber(const char* keyword, LONG* number);
  virtual void LoadOptions();

 private:
  std::map<LONG, const char*> options_;  // number -> keyword in the description
};

// A free value, formatted by its type.
class CFeatureOnDevmode_any : public CFeatureOnDevmode {
 public:
  using CFeatureOnDevmode::CFeatureOnDevmode;
  ~CFeatureOnDevmode_any() override;

  bool IsPickOne() const override { return false; }
  bool SetText(BYTE* area, const char* text) override;
  // Texts stay valid while this object lives; a byte-array text until the
  // next GetText.
  bool GetText(const BYTE* area, const char** out) override;
  bool IsEncrypted() const override;
  bool IsByteArray() const override;

  virtual const char* InternText(const std::string& text);

 private:
  std::set<std::string> texts_;
  std::string hex_;
};

}  // namespace Qvpf
