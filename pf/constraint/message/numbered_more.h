#pragma once
// The numbered messages with inserts of their own: length and value checks,
// watermark, favourite, form and special-page messages.
#include <string>

#include "constraint/message/numbered.h"

namespace Qvpf {

// A value out of its range: the field's label without the range, the bounds.
class CCstMessage_01 : public CCstMessage {
 public:
  using CCstMessage::CCstMessage;
  // Edits text in place: the "[lower～upper]" range and all after it go, the
  // first line break becomes a blank.
  virtual int ShowWith(std::u16string& text, const std::u16string& lower, const std::u16string& upper);
};

class CCstMessage_07_forNullUserID : public CCstMessage {
 public:
  using CCstMessage::CCstMessage;
  virtual bool ShowWith(const char* feature, const char* option);
};

class CCstMessage_10 : public CCstMessage {
 public:
  CCstMessage_10(IMessageDataMgr* d, std::u16string m, HWND o, const std::u16string& text, UINT style)
      : CCstMessage(d, std::move(m), o), text_(text), style_(style) {}
  virtual int ShowWith(UINT title, UINT body) { return ShowBox(style_, title, body, {text_}); }

 private:
  const std::u16string& text_;  // the caller's
  UINT style_;
};

// The trigger and the settings it conflicts with.
class CCstMessage_25 : public CCstMessage {
 public:
  using CCstMessage::CCstMessage;
  // 0 without a box when the trigger has no texts.
  virtual int ShowWith(UINT title, UINT body, const char* feature, const char* option, const MessagePairs& pairs);
  virtual int ShowWith(const char* feature, const char* option, const MessagePairs& pairs) {
    return ShowWith(4129, 4132, feature, option, pairs);
  }
};

// Messages shown through an inner message of their own.
class CInnerMessageFields {
 public:
  CInnerMessageFields(IMessageDataMgr* d, std::u16string m, HWND o)
      : innerDataMgr_(d), innerModule_(std::move(m)), innerOwner_(o) {}

 protected:
  IMessageDataMgr* innerDataMgr_;  // not owned
  std::u16string innerModule_;
  HWND innerOwner_;
};

class CCstMessage_26 : public CCstMessage, protected CInnerMessageFields {
 public:
  CCstMessage_26(IMessageDataMgr* d, std::u16string m, HWND o)
      : CCstMessage(d, m, o), CInnerMessageFields(d, m, o) {}
  // -1 when the inner message cannot be made.
  virtual int ShowWith(const char* feature, const char* option, const MessagePairs& pairs);
};

class CCstMessage_34 : public CCstMessage, protected CInnerMessageFields {
 public:
  CCstMessage_34(IMessageDataMgr* d, std::u16string m, HWND o)
      : CCstMessage(d, m, o), CInnerMessageFields(d, m, o) {}
  virtual int ShowWith(const MessagePairs& pairs);
};

class CCstMessage_35 : public CCstMessage, protected CInnerMessageFields {
 public:
  CCstMessage_35(IMessageDataMgr* d, std::u16string m, HWND o)
      : CCstMessage(d, m, o), CInnerMessageFields(d, m, o) {}
  virtual int ShowWith(const MessagePairs& pairs);
};

// Messages about one feature named by the caller.
class CFeatureMessage : public CCstMessage {
 public:
  CFeatureMessage(IMessageDataMgr* d, std::u16string m, HWND o, const std::string& feature)
      : CCstMessage(d, std::move(m), o), feature_(feature) {}

 protected:
  std::u16string F() {
    std::u16string text;
    GetFeatureText(feature_.c_str(), &text);
    return text;
  }
  // F, the minimum and the maximum (empty when there is none).
  std::vector<std::u16string> FWithLimits() {
    std::u16string min, max;
    GetLengthLimits(feature_.c_str(), &min, &max);
    return {F(), min, max};
  }
  const std::string& feature_;  // the caller's
};

// A text too long: F, min, max and max / 2 (as many wide characters).
class CCstMessage_24 : public CFeatureMessage {
 public:
  using CFeatureMessage::CFeatureMessage;
  int Show() override;
};

class CCstMessage_24_forRetrieveDocName : public CCstMessage_24 {
 public:
  CCstMessage_24_forRetrieveDocName(IMessageDataMgr* d, std::u16string m, HWND o, const std::string& feature,
                                    const std::string& key)
      : CCstMessage_24(d, std::move(m), o, feature), key_(key) {}
  void GetFeatureText(const char* feature, std::u16string* text) override {
    *text = FeatureTextForKey(feature, key_.c_str());
  }

 private:
  const std::string& key_;  // the caller's control name
};

class CCstMessage_X24 : public CFeatureMessage {
 public:
  using CFeatureMessage::CFeatureMessage;
  int Show() override;
};

class CCstMessage_29 : public CFeatureMessage {
 public:
  CCstMessage_29(IMessageDataMgr* d, std::u16string m, HWND o, const std::string& feature, LONG number)
      : CFeatureMessage(d, std::move(m), o, feature), number_(number) {}
  int Show() override;

 private:
  LONG number_;
};

// Messages of a feature and a text.
class CFeatureTextMessage : public CFeatureMessage {
 public:
  CFeatureTextMessage(IMessageDataMgr* d, std::u16string m, HWND o, const std::string& feature,
                      std::u16string text)
      : CFeatureMessage(d, std::move(m), o, feature), text_(std::move(text)) {}

 protected:
  std::u16string text_;
};

class CCstMessage_30 : public CFeatureTextMessage {
 public:
  using CFeatureTextMessage::CFeatureTextMessage;
  int Show() override { return ShowBox(kStyleOkCancel, 4020, 4021, {F(), text_}); }
};

class CCstMessage_57 : public CFeatureTextMessage {
 public:
  using CFeatureTextMessage::CFeatureTextMessage;
  int Show() override { return ShowBox(kStyleWarning, 4099, 4105, {F(), text_}); }
};

// F and the text, one line per pair, then the text once more; true on OK.
class CCstMessage_59 : public CFeatureTextMessage {
 public:
  using CFeatureTextMessage::CFeatureTextMessage;
  bool ShowFor(const MessagePairs& pairs) override;
};

class CCstMessage_60 : public CFeatureTextMessage {
 public:
  using CFeatureTextMessage::CFeatureTextMessage;
  bool ShowFor(const MessagePairs& pairs) override;
};

class CCstMessage_61 : public CFeatureTextMessage {
 public:
  using CFeatureTextMessage::CFeatureTextMessage;
  bool ShowFor(const MessagePairs& pairs) override;
};

class CCstMessage_36 : public CFeatureMessage {
 public:
  using CFeatureMessage::CFeatureMessage;
  // With the feature's current value.
  int Show() override;
  virtual int ShowWith(const std::u16string& text) { return ShowBox(kStyleOkCancel, 4022, 4023, {text}); }
};

class CCstMessage_41 : public CFeatureMessage {
 public:
  using CFeatureMessage::CFeatureMessage;
  int Show() override { return ShowBox(kStyleWarning, 4067, 4068, FWithLimits()); }
};

class CCstMessage_54 : public CFeatureMessage {
 public:
  using CFeatureMessage::CFeatureMessage;
  int Show() override { return ShowBox(kStyleWarning, 4024, 4025, FWithLimits()); }
};

class CCstMessage_90 : public CFeatureMessage {
 public:
  using CFeatureMessage::CFeatureMessage;
  virtual int ShowWith(UINT title, UINT body) { return ShowBox(kStyleWarning, title, body, {F()}); }
};

class CCstMessage_119 : public CFeatureMessage {
 public:
  using CFeatureMessage::CFeatureMessage;
  int Show() override { return ShowBox(kStyleWarning, 4176, 4177, FWithLimits()); }
};

class CCstMessage_119_forRetrieveDocName : public CCstMessage_119 {
 public:
  CCstMessage_119_forRetrieveDocName(IMessageDataMgr* d, std::u16string m, HWND o, const std::string& feature,
                                     const std::string& key)
      : CCstMessage_119(d, std::move(m), o, feature), key_(key) {}
  void GetFeatureText(const char* feature, std::u16string* text) override {
    *text = FeatureTextForKey(feature, key_.c_str());
  }

 private:
  const std::string& key_;
};

class CCstMessage_42_forNullDocName : public CCstMessage {
 public:
  using CCstMessage::CCstMessage;
  virtual bool ShowWith(UINT textId, const char* feature);
};

class CCstMessage_42_forNullMailboxNumber : public CCstMessage {
 public:
  using CCstMessage::CCstMessage;
  virtual bool ShowWith(const char* feature, const char* option);
};

// The limits of a form folder and of a form name.
class CCstMessage_48 : public CCstMessage {
 public:
  using CCstMessage::CCstMessage;
  int Show() override;
};

class CCstMessage_55 : public CCstMessage {
 public:
  using CCstMessage::CCstMessage;
  virtual int ShowWith(const char* feature, LONG number);
};

class CCstMessage_86 : public CCstMessage {
 public:
  using CCstMessage::CCstMessage;
  virtual int ShowWith(const char* feature, const std::u16string& first, const std::u16string& second);
};

class CCstMessage_96 : public CCstMessage {
 public:
  using CCstMessage::CCstMessage;
  virtual int ShowWith(const char* feature);
};

// Messages whose caller gives the caption and body IDs.
template <UINT Style>
class CCstIdMessage : public CCstMessage {
 public:
  using CCstMessage::CCstMessage;
  virtual int ShowWith(UINT title, UINT body) { return ShowBox(Style, title, body, {}); }
};
class CCstMessage_32 final : public CCstIdMessage<kStyleWarning> {
 public:
  using CCstIdMessage::CCstIdMessage;
};
class CCstMessage_94 final : public CCstIdMessage<kStyleYesNo> {
 public:
  using CCstIdMessage::CCstIdMessage;
};
class CCstMessage_102 final : public CCstIdMessage<kStyleOkCancel> {
 public:
  using CCstIdMessage::CCstIdMessage;
};
class CCstMessage_120 final : public CCstIdMessage<kStyleOkCancel> {
 public:
  using CCstIdMessage::CCstIdMessage;
};

class CCstMessage_97 : public CCstMessage {
 public:
  using CCstMessage::CCstMessage;
  virtual int ShowWith(UINT title, UINT body, const std::u16string& text) {
    return ShowBox(kStyleYesNo, title, body, {text});
  }
};

class CCstMessage_98 : public CCstMessage {
 public:
  using CCstMessage::CCstMessage;
  virtual int ShowWith(const std::u16string& text) { return ShowBox(kStyleWarning, 4077, 4078, {text}); }
};

class CCstMessage_Completed : public CCstMessage {
 public:
  using CCstMessage::CCstMessage;
  virtual int ShowWith(const std::u16string& text) { return ShowBox(kStyleOkCancel, 23084, 23085, {text}); }
};

}  // namespace Qvpf
