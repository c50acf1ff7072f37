#pragma once
// A setting adapter: translates the settings of a set of internal setting
// IDs (32-bit integers, texts or fonts) to the options of features and
// back. Every request carries the DEVMODE it works on (context, null for
// the manager's current settings) and its full size (scope), handed on to
// the manager's feature operations unchanged.
#include <set>
#include <string>
#include <vector>

#include "velwin/devmode.h"
#include "velwin/gdi.h"
#include "velwin/win_error.h"
#include "velwin/win_types.h"

namespace Qvpf {

class CDeviceModelMgrDdm;

using DdmIdList = std::vector<WORD>;
using DdmValueList = std::vector<LONG>;

// Kinds of an adapter's settings.
enum DdmKind : int { kDdmPickOne = 0, kDdmInteger = 1, kDdmText = 2, kDdmFont = 3, kDdmOwnKind = 4 };
// Data types the settings block carries.
enum DdmDataType : int { kDdmTypeInteger = 0, kDdmTypeText = 1, kDdmTypeFont = 2 };

class CDdmAdapter {
 public:
  // byteSize matters only for texts: their capacity is byteSize / 2 characters.
  CDdmAdapter(CDeviceModelMgrDdm* owner, int kind, unsigned byteSize);
  CDdmAdapter(const CDdmAdapter&) = delete;
  CDdmAdapter& operator=(const CDdmAdapter&) = delete;
  virtual ~CDdmAdapter();

  virtual bool IsSupportedId(WORD id);
  virtual HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD id, int value);
  virtual HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD id, int* value);
  virtual HRESULT SetString(DEVMODEW* context, DWORD scope, WORD id, const char* text, unsigned length);
  // The text stays valid as long as the adapter.
  virtual HRESULT GetStringPtr(DEVMODEW* context, DWORD scope, WORD id, LPCWSTR* text);
  virtual HRESULT GetString(DEVMODEW* context, DWORD scope, WORD id, char* buffer, unsigned* length);
  virtual HRESULT SetLogFontW(WORD id, const LOGFONTW* font);
  virtual HRESULT SetLogFontA(WORD id, const LOGFONTA* font);
  virtual HRESULT GetLogFontW(WORD id, LOGFONTW* font);
  virtual HRESULT GetLogFontA(WORD id, LOGFONTA* font);
  virtual void GetIdList(DdmIdList* list) = 0;
  // The size a setting takes in the settings block: 4 for integers, the
  // capacity in characters for texts, 60 for fonts.
  virtual unsigned GetDataType(WORD id, int* type);
  virtual bool GetValueList(WORD id, DdmValueList* values);
  virtual HRESULT GetStringW(DEVMODEW* context, DWORD scope, WORD id, std::u16string* text);
  virtual HRESULT SetStringW(DEVMODEW* context, DWORD scope, WORD id, const std::u16string& text);
  virtual bool GetSettingInfo(WORD id, std::string* feature, int* kind, int* byteSize);
  virtual bool IsOptionValid(const std::string& feature, const std::string& option);

  CDeviceModelMgrDdm* Owner() const { return owner_; }

 protected:
  // The feature's option in the context; S_OK with an empty text when the
  // store answers without one.
  HRESULT ReadOption(DEVMODEW* context, DWORD scope, const char* feature, std::string* out);
  HRESULT WriteOption(DEVMODEW* context, DWORD scope, const char* feature, const std::string& option);
  // The current option without a context (the pfsst_ settings, "PDLKind").
  HRESULT ReadCurrent(const char* feature, std::string* out);
  bool Options(const char* feature, std::vector<std::string>* out);
  // The first "*DdmMap:" value of an option of the feature.
  bool MapValue(const char* feature, const std::string& option, DWORD* out);
  // The paper-size value of a "PaperSize" option.
  bool PaperValue(const std::string& option, DWORD* out);
  // Another setting, through the manager's adapter of that ID.
  HRESULT GetById(DEVMODEW* context, DWORD scope, WORD id, int* value);
  HRESULT SetById(DEVMODEW* context, DWORD scope, WORD id, int value);
  // The model number of "*ModelID:"; false when it cannot be read.
  bool ModelNumber(DWORD* out);

  CDeviceModelMgrDdm* owner_;  // not owned
  int kind_;
  unsigned size_ = 0;
  int dataType_ = kDdmTypeInteger;

 private:
  std::set<std::u16string> kept_;
};

// The number of the model's "*ModelID:" (hexadecimal after "0x"); false
// when the description has none.
bool ReadModelNumber(CDeviceModelMgrDdm* manager, DWORD* out);

// An adapter whose IDs all read and write one feature through a constant
// table of options and values (one column per ID, up to three IDs).
struct DdmMultiRow {
  const char* option;
  LONG values[3];
};
struct DdmMultiTable {
  const char* feature;
  WORD ids[3];
  const DdmMultiRow* rows;
  size_t rowCount;
};

class CDdmAdpt_MultiIDs : public CDdmAdapter {
 public:
  CDdmAdpt_MultiIDs(CDeviceModelMgrDdm* owner, const DdmMultiTable& table);
  void GetIdList(DdmIdList* list) override;
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD id, int* value) override;
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD id, int value) override;
  bool GetValueList(WORD id, DdmValueList* values) override;

 protected:
  // The column of the ID; -1 for none.
  int Column(WORD id) const;
  const DdmMultiTable& table_;
};

}  // namespace Qvpf
