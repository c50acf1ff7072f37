#pragma once
// The font substitution table: for each TrueType font of the system, the
// device font the core driver prints instead, or none. The PostScript core
// keeps its table itself; the Unidrv core's table is the printer's driver
// data "FontSubTable", which this class reads and writes.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/datamgr/data_mgr.h"

namespace Qvpf {

using FontSubstitutionMap = std::map<std::u16string, std::u16string>;

class CFontSubstitute {
 public:
  // The variant for the model's core driver, with its fonts enumerated.
  static std::unique_ptr<CFontSubstitute> Create(IDataMgr* data, HANDLE printer);
  virtual ~CFontSubstitute();
  CFontSubstitute(const CFontSubstitute&) = delete;
  CFontSubstitute& operator=(const CFontSubstitute&) = delete;

  // The choices for a substitute, the label for no substitution first.
  virtual HRESULT GetDeviceFonts(std::vector<std::u16string>* out) = 0;
  virtual HRESULT GetTrueTypeFonts(std::vector<std::u16string>* out);
  virtual HRESULT GetSubstitute(const std::u16string& trueType, std::u16string* out) = 0;
  // A device font's display name, or the label for no substitution.
  virtual HRESULT SetSubstitute(const std::u16string& trueType, const std::u16string& device) = 0;
  virtual HRESULT Save();
  virtual HRESULT Load();
  virtual HRESULT SetDefaults();
  virtual void GetSubstitutionMap(FontSubstitutionMap* out);
  // Takes the given map as the table and empties the given one.
  virtual void SetSubstitutionMap(FontSubstitutionMap* map);
  virtual void AddTrueTypeFont(const std::u16string& name);
  virtual void EnumerateFonts();
  virtual void AddDeviceFont(const std::u16string& name);

  // The display name of "no substitution" (never stored).
  std::u16string NoSubstitutionLabel() const;
  const std::vector<std::u16string>& TrueTypeFonts() const { return trueType_; }

 protected:
  CFontSubstitute(IDataMgr* data, HANDLE printer);
  void SortTrueTypeFonts();

  IDataMgr* data_;   // not owned
  HANDLE printer_;   // not owned
  HDC screen_ = nullptr;
  std::vector<std::u16string> trueType_;
};

class CFontSubstitutePS : public CFontSubstitute {
 public:
  CFontSubstitutePS(IDataMgr* data, HANDLE printer);
  HRESULT GetDeviceFonts(std::vector<std::u16string>* out) override;
  HRESULT GetSubstitute(const std::u16string& trueType, std::u16string* out) override;
  HRESULT SetSubstitute(const std::u16string& trueType, const std::u16string& device) override;
  HRESULT Save() override;
  void EnumerateFonts() override;
  void AddDeviceFont(const std::u16string& name) override;

 private:
  std::vector<std::u16string> device_;
};

class CFontSubstituteUni : public CFontSubstitute {
 public:
  CFontSubstituteUni(IDataMgr* data, HANDLE printer);
  HRESULT GetDeviceFonts(std::vector<std::u16string>* out) override;
  HRESULT GetSubstitute(const std::u16string& trueType, std::u16string* out) override;
  HRESULT SetSubstitute(const std::u16string& trueType, const std::u16string& device) override;
  HRESULT Save() override;
  HRESULT Load() override;
  HRESULT SetDefaults() override;
  void GetSubstitutionMap(FontSubstitutionMap* out) override;
  void SetSubstitutionMap(FontSubstitutionMap* map) override;
  void EnumerateFonts() override;
  // The description's table: each installed TrueType face named by a
  // device font's "*SubstFont:" maps to that device font.
  void DefaultMap(FontSubstitutionMap* out);

 private:
  // Display name <-> XFM name of every device font that has both; false
  // when the device fonts or a display name cannot be read.
  bool NameMap(bool xfmToDisplay, std::map<std::u16string, std::u16string>* out);
  FontSubstitutionMap map_;
};

// The stored form of a table: pairs of NUL-terminated UTF-16 strings, then
// one more NUL. Reading stops at an empty name or at the end of the bytes;
// a string that runs past the end is dropped. The first entry of a name
// wins.
std::vector<BYTE> PackFontSubTable(const std::vector<std::pair<std::u16string, std::u16string>>& pairs);
std::vector<std::pair<std::u16string, std::u16string>> UnpackFontSubTable(const std::vector<BYTE>& bytes);

}  // namespace Qvpf
