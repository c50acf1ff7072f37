#include "print_schema_dom_helper.h"

#include <string>

#include "bstr_text.h"
#include "print_schema_names.h"

using namespace velui::printschema;
using velwin::ComPtr;

namespace {

// Hands `made` out when the caller asked for it.
HRESULT HandOut(ComPtr<IXMLDOMElement>& made, IXMLDOMElement** out) {
  if (out) *out = made.Detach();
  return S_OK;
}

}  // namespace

HRESULT CPrintSchemaDomHelper::CreateNamed(IXMLDOMElement* parent, PCWSTR element, PCWSTR uri, PCWSTR name,
                                           IXMLDOMElement** out) {
  if (out) *out = nullptr;
  IXMLDOMElement* at = parent ? parent : root_.Get();
  if (!at || !name) return E_INVALIDARG;
  ComPtr<IXMLDOMElement> made;
  HRESULT hr = CreateElement(at, kFrameworkUri, element, made.Put());
  if (SUCCEEDED(hr)) hr = CreateQNameAttribute(made.Get(), nullptr, kNameAttribute, uri, name, nullptr);
  return FAILED(hr) ? hr : HandOut(made, out);
}

HRESULT CPrintSchemaDomHelper::CreateFeature(IXMLDOMElement* parent, PCWSTR uri, PCWSTR name,
                                             IXMLDOMElement** feature) {
  return CreateNamed(parent, kFeature, uri, name, feature);
}

HRESULT CPrintSchemaDomHelper::CreateOption(IXMLDOMElement* parent, PCWSTR nameUri, PCWSTR name,
                                            PCWSTR constrainedUri, PCWSTR constrained, IXMLDOMElement** option) {
  if (option) *option = nullptr;
  if (!parent) return E_INVALIDARG;
  ComPtr<IXMLDOMElement> made;
  HRESULT hr = CreateElement(parent, kFrameworkUri, kOption, made.Put());
  if (SUCCEEDED(hr) && name) hr = CreateQNameAttribute(made.Get(), nullptr, kNameAttribute, nameUri, name, nullptr);
  if (SUCCEEDED(hr) && constrained)
    hr = CreateQNameAttribute(made.Get(), nullptr, kConstrainedAttribute, constrainedUri, constrained, nullptr);
  return FAILED(hr) ? hr : HandOut(made, option);
}

HRESULT CPrintSchemaDomHelper::CreateProperty(IXMLDOMElement* parent, PCWSTR uri, PCWSTR name,
                                              IXMLDOMElement** property) {
  return CreateNamed(parent, kProperty, uri, name, property);
}

HRESULT CPrintSchemaDomHelper::CreateScoredProperty(IXMLDOMElement* parent, PCWSTR uri, PCWSTR name,
                                                    IXMLDOMElement** property) {
  if (property) *property = nullptr;
  if (!parent) return E_INVALIDARG;
  return CreateNamed(parent, kScoredProperty, uri, name, property);
}

HRESULT CPrintSchemaDomHelper::CreateIntegerValue(IXMLDOMElement* parent, PCWSTR typeUri, PCWSTR typeName,
                                                  LONG value, IXMLDOMElement** element) {
  if (element) *element = nullptr;
  VARIANT number, text;
  VariantInit(&number);
  VariantInit(&text);
  number.vt = VT_I4;
  number.lVal = value;
  HRESULT hr = VariantChangeType(&text, &number, 0, VT_BSTR);
  if (FAILED(hr)) return hr;
  hr = CreateValue(parent, typeUri, typeName, text.bstrVal, element);
  VariantClear(&text);
  return hr;
}

HRESULT CPrintSchemaDomHelper::CreateValue(IXMLDOMElement* parent, PCWSTR typeUri, PCWSTR typeName, PCWSTR text,
                                           IXMLDOMElement** element) {
  if (element) *element = nullptr;
  if (!parent || !text) return E_INVALIDARG;
  ComPtr<IXMLDOMElement> made;
  HRESULT hr = CreateElement(parent, kFrameworkUri, kValue, made.Put());
  if (SUCCEEDED(hr) && typeUri && typeName)
    hr = CreateQNameAttribute(made.Get(), kXsiUri, kTypeAttribute, typeUri, typeName, nullptr);
  if (SUCCEEDED(hr)) {
    Bstr value(text);
    hr = value.Missing() ? E_OUTOFMEMORY : made->put_text(value.Get());
  }
  return FAILED(hr) ? hr : HandOut(made, element);
}

HRESULT CPrintSchemaDomHelper::FindNamed(IXMLDOMElement* parent, PCWSTR element, PCWSTR uri, PCWSTR name,
                                         IXMLDOMElement** found) {
  if (!found) return E_INVALIDARG;
  *found = nullptr;
  if (!name) return E_INVALIDARG;
  ComPtr<IXMLDOMNodeList> list;
  HRESULT hr = GetElementsByTagName(parent, kFrameworkUri, element, list.Put());
  if (FAILED(hr)) return hr;
  Bstr qname;
  hr = GetQualifiedName(uri, name, qname.Put());
  if (FAILED(hr)) return hr;
  hr = FindElementByAttribute(list.Get(), kNameAttribute, qname.Get(), found);
  if (hr != S_OK) list->reset();
  return hr;
}

HRESULT CPrintSchemaDomHelper::GetFeature(IXMLDOMElement* parent, PCWSTR uri, PCWSTR name,
                                          IXMLDOMElement** feature) {
  return FindNamed(parent, kFeature, uri, name, feature);
}

HRESULT CPrintSchemaDomHelper::GetOption(IXMLDOMElement* feature, PCWSTR uri, PCWSTR name,
                                         IXMLDOMElement** option) {
  if (!feature) {
    if (option) *option = nullptr;
    return E_INVALIDARG;
  }
  return FindNamed(feature, kOption, uri, name, option);
}

HRESULT CPrintSchemaDomHelper::GetFirstOption(IXMLDOMElement* feature, IXMLDOMElement** option) {
  return GetElementByTagNameAt(feature, kFrameworkUri, kOption, 0, option);
}

HRESULT CPrintSchemaDomHelper::GetProperty(IXMLDOMElement* parent, PCWSTR uri, PCWSTR name,
                                           IXMLDOMElement** property) {
  return FindNamed(parent, kProperty, uri, name, property);
}

HRESULT CPrintSchemaDomHelper::GetScoredProperty(IXMLDOMElement* parent, PCWSTR uri, PCWSTR name,
                                                 IXMLDOMElement** property) {
  if (!parent) {
    if (property) *property = nullptr;
    return E_INVALIDARG;
  }
  return FindNamed(parent, kScoredProperty, uri, name, property);
}

HRESULT CPrintSchemaDomHelper::GetValue(IXMLDOMElement* parent, IXMLDOMElement** value) {
  return GetElementByTagNameAt(parent, kFrameworkUri, kValue, 0, value);
}
