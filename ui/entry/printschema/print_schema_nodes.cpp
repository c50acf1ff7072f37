#include "print_schema_nodes.h"

#include <new>
#include <string>

#include "bstr_text.h"
#include "print_schema_names.h"

using namespace velui::printschema;
using velwin::ComPtr;

namespace {

// Copies a text with its terminator into a caller's buffer of `*size`
// characters; too small: the size needed and false.
bool CopyOut(std::u16string_view text, PWSTR buffer, DWORD* size) {
  if (!size) return false;
  const DWORD needed = static_cast<DWORD>(text.size() + 1);
  if (!buffer || *size < needed) {
    *size = needed;
    return false;
  }
  text.copy(buffer, text.size());
  buffer[text.size()] = u'\0';
  *size = needed;
  return true;
}

template <typename Node>
std::unique_ptr<Node> NodeOf(ComPtr<IXMLDOMElement> element, CPrintSchemaDomHelper* helper) {
  if (!element) return nullptr;
  return std::unique_ptr<Node>(new (std::nothrow) Node(std::move(element), helper));
}

// The text of an element's attribute; nothing when it has none.
bool AttributeText(CPrintSchemaDomHelper* helper, IXMLDOMElement* element, PCWSTR name, Bstr* text) {
  ComPtr<IXMLDOMAttribute> attr;
  if (helper->GetAttributeNode(element, name, attr.Put()) != S_OK) return false;
  return SUCCEEDED(attr->get_text(text->Put())) && !text->Missing();
}

}  // namespace

bool CPSNode::QualifiedNameText(PCWSTR uri, PCWSTR name, PWSTR buffer, DWORD* size) {
  if (!helper_ || !name) return false;
  Bstr qname;
  if (FAILED(helper_->GetQualifiedName(uri, name, qname.Put()))) return false;
  return CopyOut(qname.View(), buffer, size);
}

template <typename Find>
bool CPSNode::RemoveFound(Find&& find) {
  if (!element_ || !helper_) return false;
  ComPtr<IXMLDOMElement> found;
  if (find(found.Put()) != S_OK || !found) return false;
  ComPtr<IXMLDOMNode> node;
  if (FAILED(found->QueryInterface(IID_IXMLDOMNode, node.PutVoid()))) return false;
  // The found element may sit deeper than a child of this one.
  ComPtr<IXMLDOMNode> parent;
  if (node->get_parentNode(parent.Put()) != S_OK) return false;
  ComPtr<IXMLDOMElement> parentElement;
  if (FAILED(parent->QueryInterface(IID_IXMLDOMElement, parentElement.PutVoid()))) return false;
  return SUCCEEDED(helper_->RemoveChild(parentElement.Get(), std::move(node)));
}

CPSRootNodeBase::CPSRootNodeBase(IXMLDOMDocument2* document, IPrintCoreHelper* coreHelper)
    : CPSNode(ComPtr<IXMLDOMElement>(), nullptr), ownHelper_(new (std::nothrow) CPrintSchemaDomHelper) {
  if (!ownHelper_ || FAILED(ownHelper_->Init(document, coreHelper)) ||
      FAILED(ownHelper_->GetRootElement(element_.Put()))) {
    element_.Reset();
    return;
  }
  helper_ = ownHelper_.get();
}

std::unique_ptr<CPSFeatureNode> CPSRootNodeBase::AddFeature(PCWSTR uri, PCWSTR name) {
  if (!element_) return nullptr;
  ComPtr<IXMLDOMElement> made;
  if (FAILED(helper_->CreateFeature(element_.Get(), uri, name, made.Put()))) return nullptr;
  return NodeOf<CPSFeatureNode>(std::move(made), helper_);
}

std::unique_ptr<CPSFeatureNode> CPSRootNodeBase::FindFeature(PCWSTR uri, PCWSTR name) {
  if (!element_) return nullptr;
  ComPtr<IXMLDOMElement> found;
  if (helper_->GetFeature(element_.Get(), uri, name, found.Put()) != S_OK) return nullptr;
  return NodeOf<CPSFeatureNode>(std::move(found), helper_);
}

bool CPSRootNode::RemoveFeature(PCWSTR uri, PCWSTR name) {
  return RemoveFound([&](IXMLDOMElement** out) { return helper_->GetFeature(element_.Get(), uri, name, out); });
}

namespace {

bool Append(IXMLDOMElement* to, CPSNode& node) {
  if (!to || !node.Element()) return false;
  return SUCCEEDED(to->appendChild(node.Element(), nullptr));
}

}  // namespace

bool CPSRootNode::AppendChild(CPSNode& node) { return Append(element_.Get(), node); }

bool CPSFeatureNode::SetName(PCWSTR uri, PCWSTR name) {
  if (!element_ || !helper_ || !name) return false;
  ComPtr<IXMLDOMAttribute> attr;
  if (helper_->GetAttributeNode(element_.Get(), kNameAttribute, attr.Put()) != S_OK) return false;
  Bstr qname;
  if (FAILED(helper_->GetQualifiedName(uri, name, qname.Put()))) return false;
  return SUCCEEDED(attr->put_text(qname.Get()));
}

std::unique_ptr<CPSFeatureNode> CPSFeatureNode::AddFeature(PCWSTR uri, PCWSTR name) {
  if (!element_ || !helper_) return nullptr;
  ComPtr<IXMLDOMElement> made;
  if (FAILED(helper_->CreateFeature(element_.Get(), uri, name, made.Put()))) return nullptr;
  return NodeOf<CPSFeatureNode>(std::move(made), helper_);
}

std::unique_ptr<CPSFeatureNode> CPSFeatureNode::FindFeature(PCWSTR uri, PCWSTR name) {
  if (!element_ || !helper_) return nullptr;
  ComPtr<IXMLDOMElement> found;
  if (helper_->GetFeature(element_.Get(), uri, name, found.Put()) != S_OK) return nullptr;
  return NodeOf<CPSFeatureNode>(std::move(found), helper_);
}

bool CPSFeatureNode::RemoveFeature(PCWSTR uri, PCWSTR name) {
  return RemoveFound([&](IXMLDOMElement** out) { return helper_->GetFeature(element_.Get(), uri, name, out); });
}

bool CPSFeatureNode::AppendChild(CPSNode& node) { return Append(element_.Get(), node); }

std::unique_ptr<CPSPropertyNode> CPSFeatureNode::AddProperty(PCWSTR uri, PCWSTR name) {
  if (!element_ || !helper_) return nullptr;
  ComPtr<IXMLDOMElement> made;
  if (FAILED(helper_->CreateProperty(element_.Get(), uri, name, made.Put()))) return nullptr;
  return NodeOf<CPSPropertyNode>(std::move(made), helper_);
}

std::unique_ptr<CPSOptionNode> CPSFeatureNode::AddOption(PCWSTR nameUri, PCWSTR name, PCWSTR constrainedUri,
                                                         PCWSTR constrained) {
  if (!element_ || !helper_) return nullptr;
  ComPtr<IXMLDOMElement> made;
  if (FAILED(helper_->CreateOption(element_.Get(), nameUri, name, constrainedUri, constrained, made.Put())))
    return nullptr;
  return NodeOf<CPSOptionNode>(std::move(made), helper_);
}

std::unique_ptr<CPSOptionNode> CPSFeatureNode::FindOption(PCWSTR uri, PCWSTR name) {
  if (!element_ || !helper_) return nullptr;
  ComPtr<IXMLDOMElement> found;
  if (helper_->GetOption(element_.Get(), uri, name, found.Put()) != S_OK) return nullptr;
  return NodeOf<CPSOptionNode>(std::move(found), helper_);
}

std::unique_ptr<CPSOptionNode> CPSFeatureNode::FirstOption() {
  if (!element_ || !helper_) return nullptr;
  ComPtr<IXMLDOMElement> found;
  if (helper_->GetFirstOption(element_.Get(), found.Put()) != S_OK) return nullptr;
  return NodeOf<CPSOptionNode>(std::move(found), helper_);
}

bool CPSFeatureNode::RemoveOption(PCWSTR uri, PCWSTR name) {
  return RemoveFound([&](IXMLDOMElement** out) { return helper_->GetOption(element_.Get(), uri, name, out); });
}

bool CPSFeatureNode::RemoveFirstOption() {
  return RemoveFound([&](IXMLDOMElement** out) { return helper_->GetFirstOption(element_.Get(), out); });
}

std::unique_ptr<CPSPropertyNode> CPSOptionNode::AddScoredProperty(PCWSTR uri, PCWSTR name) {
  if (!element_ || !helper_) return nullptr;
  ComPtr<IXMLDOMElement> made;
  if (FAILED(helper_->CreateScoredProperty(element_.Get(), uri, name, made.Put()))) return nullptr;
  return NodeOf<CPSPropertyNode>(std::move(made), helper_);
}

std::unique_ptr<CPSPropertyNode> CPSOptionNode::FindScoredProperty(PCWSTR uri, PCWSTR name) {
  if (!element_ || !helper_) return nullptr;
  ComPtr<IXMLDOMElement> found;
  if (helper_->GetScoredProperty(element_.Get(), uri, name, found.Put()) != S_OK) return nullptr;
  return NodeOf<CPSPropertyNode>(std::move(found), helper_);
}

bool CPSOptionNode::RemoveScoredProperty(PCWSTR uri, PCWSTR name) {
  return RemoveFound(
      [&](IXMLDOMElement** out) { return helper_->GetScoredProperty(element_.Get(), uri, name, out); });
}

bool CPSOptionNode::GetName(PWSTR buffer, DWORD* size) {
  if (!element_ || !helper_) return false;
  Bstr text;
  if (AttributeText(helper_, element_.Get(), kNameAttribute, &text)) return CopyOut(text.View(), buffer, size);
  auto scored = FindScoredProperty(kFrameworkUri, kOptionName);
  if (!scored) return false;
  auto value = scored->GetValue();
  if (!value) return false;
  return value->GetText(buffer, size);
}

bool CPSOptionNode::GetNameParts(BSTR* uri, BSTR* localName) {
  if (!uri || !localName) return false;
  *uri = nullptr;
  *localName = nullptr;
  if (!element_ || !helper_) return false;
  Bstr text;
  if (!AttributeText(helper_, element_.Get(), kNameAttribute, &text)) return false;
  const std::u16string qname(text.View());
  Bstr href, local;
  if (helper_->GetNamespaceUriOfQName(element_.Get(), qname.c_str(), href.Put()) != S_OK) return false;
  if (FAILED(helper_->GetLocalName(qname.c_str(), local.Put()))) return false;
  *uri = href.Detach();
  *localName = local.Detach();
  return true;
}

bool CPSOptionNode::SetName(PCWSTR uri, PCWSTR name) {
  if (!element_ || !helper_ || !name) return false;
  ComPtr<IXMLDOMAttribute> attr;
  const HRESULT hr = helper_->GetAttributeNode(element_.Get(), kNameAttribute, attr.Put());
  if (hr == S_OK) {
    Bstr qname;
    if (FAILED(helper_->GetQualifiedName(uri, name, qname.Put()))) return false;
    return SUCCEEDED(attr->put_text(qname.Get()));
  }
  if (FAILED(hr) ||
      FAILED(helper_->CreateQNameAttribute(element_.Get(), nullptr, kNameAttribute, uri, name, nullptr)))
    return false;
  RemoveScoredProperty(kFrameworkUri, kOptionName);
  return true;
}

namespace {

std::unique_ptr<CPSValueNode> AddValue(CPrintSchemaDomHelper* helper, IXMLDOMElement* parent, PCWSTR typeName,
                                       PCWSTR text) {
  if (!parent || !helper) return nullptr;
  ComPtr<IXMLDOMElement> made;
  if (FAILED(helper->CreateValue(parent, kXsdUri, typeName, text, made.Put()))) return nullptr;
  return NodeOf<CPSValueNode>(std::move(made), helper);
}

}  // namespace

std::unique_ptr<CPSValueNode> CPSPropertyNode::AddStringValue(PCWSTR text) {
  return AddValue(helper_, element_.Get(), kStringType, text);
}

std::unique_ptr<CPSValueNode> CPSPropertyNode::AddQNameValue(PCWSTR uri, PCWSTR name) {
  if (!helper_ || !name) return nullptr;
  Bstr qname;
  if (FAILED(helper_->GetQualifiedName(uri, name, qname.Put()))) return nullptr;
  const std::u16string text(qname.View());
  return AddValue(helper_, element_.Get(), kQNameType, text.c_str());
}

std::unique_ptr<CPSValueNode> CPSPropertyNode::AddIntegerValue(LONG value) {
  if (!element_ || !helper_) return nullptr;
  ComPtr<IXMLDOMElement> made;
  if (FAILED(helper_->CreateIntegerValue(element_.Get(), kXsdUri, kIntegerType, value, made.Put()))) return nullptr;
  return NodeOf<CPSValueNode>(std::move(made), helper_);
}

std::unique_ptr<CPSValueNode> CPSPropertyNode::GetValue() {
  if (!element_ || !helper_) return nullptr;
  ComPtr<IXMLDOMElement> found;
  if (helper_->GetValue(element_.Get(), found.Put()) != S_OK) return nullptr;
  return NodeOf<CPSValueNode>(std::move(found), helper_);
}

bool CPSPropertyNode::RemoveValue() {
  return RemoveFound([&](IXMLDOMElement** out) { return helper_->GetValue(element_.Get(), out); });
}

bool CPSValueNode::GetText(PWSTR buffer, DWORD* size) {
  if (!element_) return false;
  Bstr text;
  if (FAILED(element_->get_text(text.Put())) || text.Missing()) return false;
  return CopyOut(text.View(), buffer, size);
}
