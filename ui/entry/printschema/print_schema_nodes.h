#pragma once
// Print Schema elements as objects: the document element, features,
// options, properties and values. Each holds its element; the root owns
// the document helper that the others use. Add and Find operations hand
// out a new node, or none on any failure.
#include <memory>

#include "print_schema_dom_helper.h"

class CPSFeatureNode;
class CPSOptionNode;
class CPSPropertyNode;
class CPSValueNode;

class CPSNode {
 public:
  CPSNode(velwin::ComPtr<IXMLDOMElement> element, CPrintSchemaDomHelper* helper)
      : element_(std::move(element)), helper_(helper) {}
  CPSNode(const CPSNode&) = delete;
  CPSNode& operator=(const CPSNode&) = delete;
  virtual ~CPSNode() = default;

  // Copies the qualified name into `buffer` (`*size` characters); a buffer
  // too small gets nothing, `*size` the characters needed with the
  // terminator, and the call fails.
  virtual bool QualifiedNameText(PCWSTR uri, PCWSTR name, PWSTR buffer, DWORD* size);
  virtual IXMLDOMElement* Element() const { return element_.Get(); }
  virtual CPrintSchemaDomHelper* DomHelper() const { return helper_; }

 protected:
  // Removes the element found by `find` below this element.
  template <typename Find>
  bool RemoveFound(Find&& find);

  velwin::ComPtr<IXMLDOMElement> element_;
  CPrintSchemaDomHelper* helper_;
};

class CPSRootNodeBase : public CPSNode {
 public:
  // Holds no element when the helper cannot be set up; every operation
  // then does nothing and fails.
  CPSRootNodeBase(IXMLDOMDocument2* document, IPrintCoreHelper* coreHelper);

  virtual std::unique_ptr<CPSFeatureNode> AddFeature(PCWSTR uri, PCWSTR name);
  virtual std::unique_ptr<CPSFeatureNode> FindFeature(PCWSTR uri, PCWSTR name);

 protected:
  std::unique_ptr<CPrintSchemaDomHelper> ownHelper_;
};

class CPSRootNode : public CPSRootNodeBase {
 public:
  using CPSRootNodeBase::CPSRootNodeBase;

  // Removes the first feature below the document element, at any depth,
  // whose "name" is the qualified name of (uri, name).
  virtual bool RemoveFeature(PCWSTR uri, PCWSTR name);
  virtual bool AppendChild(CPSNode& node);
};

class CPSFeatureNode : public CPSNode {
 public:
  using CPSNode::CPSNode;

  virtual bool SetName(PCWSTR uri, PCWSTR name);
  virtual std::unique_ptr<CPSFeatureNode> AddFeature(PCWSTR uri, PCWSTR name);
  virtual std::unique_ptr<CPSFeatureNode> FindFeature(PCWSTR uri, PCWSTR name);
  virtual bool RemoveFeature(PCWSTR uri, PCWSTR name);
  virtual bool AppendChild(CPSNode& node);
  virtual std::unique_ptr<CPSPropertyNode> AddProperty(PCWSTR uri, PCWSTR name);
  virtual std::unique_ptr<CPSOptionNode> AddOption(PCWSTR nameUri, PCWSTR name, PCWSTR constrainedUri,
                                                   PCWSTR constrained);
  virtual std::unique_ptr<CPSOptionNode> FindOption(PCWSTR uri, PCWSTR name);
  virtual std::unique_ptr<CPSOptionNode> FirstOption();
  virtual bool RemoveOption(PCWSTR uri, PCWSTR name);
  virtual bool RemoveFirstOption();
};

class CPSOptionNode : public CPSNode {
 public:
  using CPSNode::CPSNode;

  virtual std::unique_ptr<CPSPropertyNode> AddScoredProperty(PCWSTR uri, PCWSTR name);
  virtual std::unique_ptr<CPSPropertyNode> FindScoredProperty(PCWSTR uri, PCWSTR name);
  virtual bool RemoveScoredProperty(PCWSTR uri, PCWSTR name);
  // The "name" attribute's text, or without one the text of the value of
  // the option's psf OptionName scored property; size rule as
  // QualifiedNameText.
  virtual bool GetName(PWSTR buffer, DWORD* size);
  // The "name" text as the URI its prefix is bound to at the option, and
  // the local name.
  virtual bool GetNameParts(BSTR* uri, BSTR* localName);
  // Without a "name" attribute: makes one and removes the OptionName
  // scored property; with one: rewrites it.
  virtual bool SetName(PCWSTR uri, PCWSTR name);
};

class CPSPropertyNode : public CPSNode {
 public:
  using CPSNode::CPSNode;

  virtual std::unique_ptr<CPSValueNode> AddStringValue(PCWSTR text);
  virtual std::unique_ptr<CPSValueNode> AddQNameValue(PCWSTR uri, PCWSTR name);
  virtual std::unique_ptr<CPSValueNode> AddIntegerValue(LONG value);
  virtual std::unique_ptr<CPSValueNode> GetValue();
  virtual bool RemoveValue();
};

class CPSValueNode : public CPSNode {
 public:
  using CPSNode::CPSNode;

  // The element's text; size rule as QualifiedNameText.
  virtual bool GetText(PWSTR buffer, DWORD* size);
};
