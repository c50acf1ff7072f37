#pragma once
// The Print Schema's elements (features, options, properties, values) made
// and found through the document helper.
#include "xml_dom_helper.h"

class CPrintSchemaDomHelper : public CXmlDomHelper {
 public:
  // `parent` null: the document element.
  virtual HRESULT CreateFeature(IXMLDOMElement* parent, PCWSTR uri, PCWSTR name, IXMLDOMElement** feature);
  // The "name" and "constrained" attributes only when given.
  virtual HRESULT CreateOption(IXMLDOMElement* parent, PCWSTR nameUri, PCWSTR name, PCWSTR constrainedUri,
                               PCWSTR constrained, IXMLDOMElement** option);
  virtual HRESULT CreateProperty(IXMLDOMElement* parent, PCWSTR uri, PCWSTR name, IXMLDOMElement** property);
  virtual HRESULT CreateScoredProperty(IXMLDOMElement* parent, PCWSTR uri, PCWSTR name, IXMLDOMElement** property);
  virtual HRESULT CreateIntegerValue(IXMLDOMElement* parent, PCWSTR typeUri, PCWSTR typeName, LONG value,
                                     IXMLDOMElement** element);
  // The xsi "type" attribute only when both type parts are given.
  virtual HRESULT CreateValue(IXMLDOMElement* parent, PCWSTR typeUri, PCWSTR typeName, PCWSTR text,
                              IXMLDOMElement** element);
  // Lookups among all descendants by the "name" attribute; S_FALSE when
  // there is none.
  virtual HRESULT GetFeature(IXMLDOMElement* parent, PCWSTR uri, PCWSTR name, IXMLDOMElement** feature);
  virtual HRESULT GetOption(IXMLDOMElement* feature, PCWSTR uri, PCWSTR name, IXMLDOMElement** option);
  virtual HRESULT GetFirstOption(IXMLDOMElement* feature, IXMLDOMElement** option);
  virtual HRESULT GetProperty(IXMLDOMElement* parent, PCWSTR uri, PCWSTR name, IXMLDOMElement** property);
  virtual HRESULT GetScoredProperty(IXMLDOMElement* parent, PCWSTR uri, PCWSTR name, IXMLDOMElement** property);
  virtual HRESULT GetValue(IXMLDOMElement* parent, IXMLDOMElement** value);

 private:
  // A psf element with a "name" attribute below `parent` (null: the document element).
  HRESULT CreateNamed(IXMLDOMElement* parent, PCWSTR element, PCWSTR uri, PCWSTR name, IXMLDOMElement** made);
  HRESULT FindNamed(IXMLDOMElement* parent, PCWSTR element, PCWSTR uri, PCWSTR name, IXMLDOMElement** found);
};
