#pragma once
// The checking edit fields of the wizard: four octets of an IPv4 address,
// a typed address or host name, an IPX network and node, and the masked
// community name.
#include <string>

#include "velwin/win_types.h"

namespace adc {

class CUiEditControl {
 public:
  explicit CUiEditControl(int first_id) : first_id_(first_id) {}
  virtual ~CUiEditControl() = default;
  CUiEditControl(const CUiEditControl&) = delete;
  CUiEditControl& operator=(const CUiEditControl&) = delete;

  virtual void Attach(HWND dialog) { dialog_ = dialog; }
  virtual void Enable() { EnableFields(true); }
  virtual void Disable() { EnableFields(false); }
  // EN_UPDATE of the control's own fields.
  virtual void OnCommand(int id, int code);
  // The text in the control's form; false when it is not complete.
  virtual bool GetText(char* buffer, size_t size) = 0;
  virtual bool SetText(const char* text) = 0;
  virtual bool Init(const char* text) = 0;

 protected:
  virtual int FieldCount() const { return 1; }
  virtual void OnUpdate(int /*field*/) {}
  HWND Field(int index) const;
  void EnableFields(bool enable);
  std::u16string FieldText(int index) const;

  int first_id_;
  HWND dialog_ = nullptr;
};

class CTcpipControl : public CUiEditControl {
 public:
  using CUiEditControl::CUiEditControl;
  bool Init(const char* text) override;
  bool GetText(char* buffer, size_t size) override;
  bool SetText(const char* text) override;

 protected:
  int FieldCount() const override { return 4; }
  void OnUpdate(int field) override { CheckOctet(field); }
  void CheckOctet(int field);
  std::u16string saved_[4];
};

class CInetAddrControl : public CUiEditControl {
 public:
  using CUiEditControl::CUiEditControl;
  bool Init(const char* text) override;
  // The field's text, at most 255 characters; false when empty or longer.
  bool GetText(char* buffer, size_t size) override;
  bool SetText(const char*) override { return true; }

 protected:
  void OnUpdate(int) override { CheckText(); }
  void CheckText();
};

class CIpxControl : public CUiEditControl {
 public:
  using CUiEditControl::CUiEditControl;
  bool Init(const char* text) override;
  // "NNNNNNNN:HHHHHHHHHHHH": exactly 8 and 12 hexadecimal digits.
  bool GetText(char* buffer, size_t size) override;
  bool SetText(const char*) override { return false; }

 protected:
  int FieldCount() const override { return 2; }
  void OnUpdate(int field) override { CheckHex(field); }
  void CheckHex(int field);
  std::u16string saved_[2];
};

class CCommuNamControl : public CUiEditControl {
 public:
  using CUiEditControl::CUiEditControl;
  bool Init(const char* text) override { return Init(text, true); }
  // Not shown: the field and its two labels are hidden.
  bool Init(const char* text, bool shown);
  bool GetText(char*, size_t) override { return false; }
  bool SetText(const char* text) override;
  // At most 32 characters; false when empty.
  bool GetWideText(std::u16string* text) const;
  // Half-width characters only; otherwise the given name is put back.
  bool Validate();

 protected:
  void OnUpdate(int) override;
  void Mask(bool on);
  std::string initial_;
};

// The labels of the community field on page 3002.
inline constexpr int kCommunityLabels[] = {3307, 3308};

}  // namespace adc
