/*
 * Wraps BSTR ownership and object creation so that tests can work with ordinary UTF-8 strings;
 * nothing here stops a test on failure.
 */
#pragma once
// Documents for the model's tests: made through the helper's creation call,
// loaded from text, with the answers as UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "velwin/com_ptr.h"
#include "velwin/msxml.h"
#include "velwin/utf.h"

namespace velwin::msxml::testing {

// Owns its string for one scope or one expression. Copying is deleted because two owners would
// free the same string.
struct Bstr {
  explicit Bstr(std::string_view utf8) {
    const std::u16string w = ToUtf16(utf8);
    b = SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
  }
  ~Bstr() { SysFreeString(b); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  operator BSTR() const { return b; }
  BSTR b;
};

// Takes ownership: the string is freed here and must not be used afterwards. Null gives an empty
// text.
inline std::string Take(BSTR b) {
  std::string s = b ? ToUtf8({b, SysStringLen(b)}) : "";
  SysFreeString(b);
  return s;
}

inline ComPtr<IXMLDOMDocument2> Load(std::string_view xml) {
  ComPtr<IXMLDOMDocument2> doc;
  EXPECT_EQ(CreateObject(CLSID_DOMDocument60, nullptr, IID_IXMLDOMDocument2, doc.PutVoid()), S_OK);
  VARIANT_BOOL ok = VARIANT_FALSE;
  EXPECT_EQ(doc->loadXML(Bstr(xml), &ok), S_OK) << xml;
  EXPECT_EQ(ok, VARIANT_TRUE);
  return doc;
}

inline std::string Name(IXMLDOMNode* node) {
  BSTR b = nullptr;
  EXPECT_EQ(node->get_nodeName(&b), S_OK);
  return Take(b);
}

inline std::string Xml(IXMLDOMNode* node) {
  BSTR b = nullptr;
  EXPECT_EQ(node->get_xml(&b), S_OK);
  return Take(b);
}

}  // namespace velwin::msxml::testing
