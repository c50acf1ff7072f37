#pragma once
// Print Schema documents for tests: loaded into the platform's document
// model, written out, and checked with xmllint (libxml2-utils), which reads
// them apart from our model.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "velwin/com_ptr.h"
#include "velwin/coredriver.h"
#include "velwin/msxml.h"
#include "velwin/testing/tool_run.h"
#include "velwin/utf.h"

namespace velui::printschema::testing {

inline std::string SampleText(const std::string& name) {
  std::ifstream in(std::filesystem::path(VEL_SAMPLES) / "printticket" / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_FALSE(text.str().empty()) << name;
  return text.str();
}

// Empty text: an empty document.
inline velwin::ComPtr<IXMLDOMDocument2> LoadDocument(const std::string& xml) {
  velwin::ComPtr<IXMLDOMDocument2> doc;
  EXPECT_EQ(velwin::msxml::CreateObject(CLSID_DOMDocument60, nullptr, IID_IXMLDOMDocument2, doc.PutVoid()), S_OK);
  if (xml.empty()) return doc;
  const std::u16string wide = velwin::ToUtf16(xml);
  BSTR text = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  VARIANT_BOOL ok = VARIANT_FALSE;
  EXPECT_EQ(doc->loadXML(text, &ok), S_OK);
  SysFreeString(text);
  return doc;
}

inline std::string DocumentText(IXMLDOMNode* doc) {
  BSTR text = nullptr;
  EXPECT_EQ(doc->get_xml(&text), S_OK);
  std::string out = velwin::ToUtf8({text, SysStringLen(text)});
  SysFreeString(text);
  return out;
}

// xmllint's answer to an XPath expression over the document as written.
inline std::string XPath(IXMLDOMNode* doc, const std::string& expression) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("vel_pschema_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                     std::to_string(reinterpret_cast<uintptr_t>(doc)) + ".xml");
  {
    std::ofstream out(file, std::ios::binary);
    out << DocumentText(doc);
  }
  const auto run = velwin::testing::RunTool("xmllint --xpath " + velwin::testing::ShellQuoted(expression) + " " +
                                            velwin::testing::ShellQuoted(file));
  std::filesystem::remove(file);
  EXPECT_EQ(run.exit_code, 0) << expression << "\n" << run.out;
  return run.out;
}

// XPath over Print Schema names without registering prefixes: elements by
// local name, "name" attributes by their text.
inline std::string FeatureCount(IXMLDOMNode* doc, const std::string& qname) {
  return XPath(doc, "count(//*[local-name()='Feature'][@name='" + qname + "'])");
}

inline velwin::ComPtr<IPrintCoreHelperUni> UniHelper() {
  velwin::ComPtr<IPrintCoreHelperUni> helper;
  EXPECT_EQ(velwin::coredriver::CreateUniHelper(std::filesystem::path(VEL_SAMPLES) / "corvus" / "corvus.gpd",
                                                helper.Put()),
            S_OK);
  return helper;
}

inline velwin::ComPtr<IPrintCoreHelperPS> PsHelper() {
  velwin::ComPtr<IPrintCoreHelperPS> helper;
  EXPECT_EQ(velwin::coredriver::CreatePSHelper(std::filesystem::path(VEL_SAMPLES) / "corvus" / "corvus.ppd",
                                               helper.Put()),
            S_OK);
  return helper;
}

}  // namespace velui::printschema::testing
