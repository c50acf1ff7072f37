// The model files: the model names they serve and their status description,
// read with libxml2.
#include "model_file.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>

#include "status_data.h"
#include "velwin/utf.h"

namespace devinfo {

namespace {

// No network, no entities from outside, no DTD loading: a model file is
// read as the text it holds.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

bool Named(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

const xmlNode* FirstChild(const xmlNode* parent, const char* name) {
  for (const xmlNode* c = parent ? parent->children : nullptr; c; c = c->next)
    if (Named(c, name)) return c;
  return nullptr;
}

std::string Text(const xmlNode* node) {
  xmlChar* content = xmlNodeGetContent(node);
  std::string text = content ? reinterpret_cast<const char*>(content) : "";
  xmlFree(content);
  return text;
}

// Every element at "PiI/MDL/mdl_data" under the document, in document order.
std::vector<const xmlNode*> ModelNameNodes(const xmlDoc* doc) {
  std::vector<const xmlNode*> nodes;
  const xmlNode* root = xmlDocGetRootElement(doc);
  if (!root || !Named(root, "PiI")) return nodes;
  for (const xmlNode* mdl = root->children; mdl; mdl = mdl->next)
    if (Named(mdl, "MDL"))
      for (const xmlNode* d = mdl->children; d; d = d->next)
        if (Named(d, "mdl_data")) nodes.push_back(d);
  return nodes;
}

const xmlNode* StatusNode(const xmlDoc* doc) {
  const xmlNode* root = xmlDocGetRootElement(doc);
  return root && Named(root, "PiI") ? FirstChild(root, "STS") : nullptr;
}

// Nesting deeper than this is refused: the groups come from outside files.
constexpr int kMaxDepth = 64;

void ParseSettingGroup(CParseDataList* list, const std::u16string& name, const xmlNode* element, int depth);

int ParseDataElement(CParseData* group, const xmlNode* data) {
  const xmlNode* name = FirstChild(data, "name");
  if (!name) return 0;
  auto number = [&](const char* child) {
    const xmlNode* node = FirstChild(data, child);
    return node ? ReadDecimal(Text(node)) : 0;
  };
  group->AddField(velwin::ToUtf16(Text(name)), number("offset"), number("size"), number("unit"));
  return 1;
}

void ParseSettingGroup(CParseDataList* list, const std::u16string& name, const xmlNode* element, int depth) {
  const xmlNode* setting = FirstChild(element, "ParseSetting");
  if (!setting || depth > kMaxDepth) return;
  auto group = std::make_unique<CParseData>(name);
  for (const xmlNode* data = setting->children; data; data = data->next) {
    if (!Named(data, "data")) continue;
    ParseDataElement(group.get(), data);
    if (const xmlNode* field_name = FirstChild(data, "name"))
      ParseSettingGroup(list, velwin::ToUtf16(Text(field_name)), data, depth + 1);
  }
  list->SetGroup(name, std::move(group));
}

int LoadGroups(CParseDataList* list, const xmlDoc* doc) {
  list->Clear();
  if (!doc) return 0;
  const xmlNode* sts = StatusNode(doc);
  if (!sts) return 0;
  ParseSettingGroup(list, u"STS", sts, 0);
  return 1;
}

}  // namespace

void PiIModelFile::DocFree::operator()(_xmlDoc* doc) const { xmlFreeDoc(doc); }

PiIModelFile PiIModelFile::Read(const std::string& path) {
  return PiIModelFile(xmlReadFile(path.c_str(), nullptr, kParseOptions));
}

PiIModelFile PiIModelFile::FromMemory(const std::string& xml) {
  return PiIModelFile(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, kParseOptions));
}

std::vector<std::u16string> PiIModelFile::ModelNames() const {
  std::vector<std::u16string> names;
  if (!doc_) return names;
  for (const xmlNode* node : ModelNameNodes(doc_.get())) names.push_back(velwin::ToUtf16(Text(node)));
  return names;
}

int PiIModelFile::LoadGroups(CParseDataList* list) const { return devinfo::LoadGroups(list, doc_.get()); }

std::vector<std::u16string> ModelNamesOf(const std::string& path) { return PiIModelFile::Read(path).ModelNames(); }

int CParseDataList::Load(const std::string& path) { return PiIModelFile::Read(path).LoadGroups(this); }

int CParseDataList::LoadFromMemory(const std::string& xml) { return PiIModelFile::FromMemory(xml).LoadGroups(this); }

}  // namespace devinfo
