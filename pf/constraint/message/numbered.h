#pragma once
// The numbered messages: each knows its caption and body IDs, its box style
// and its inserts.
#include <string>

#include "constraint/message/message.h"

namespace Qvpf {

// A message of a caption and a body without inserts.
template <UINT Title, UINT Body, UINT Style>
class CCstPlainMessage : public CCstMessage {
 public:
  using CCstMessage::CCstMessage;
  int Show() override {
    CMessage box = MakeBox(Style);
    box.SetCaptionById(Title);
    box.AppendText(Body, {});
    return box.Show();
  }
};

#define VEL_PLAIN_MESSAGE(Name, Title, Body, Style)          \
  class Name final : public CCstPlainMessage<Title, Body, Style> { \
   public:                                                     \
    using CCstPlainMessage::CCstPlainMessage;                  \
  };

VEL_PLAIN_MESSAGE(CCstMessage_31, 4061, 4062, kStyleOkCancel)
VEL_PLAIN_MESSAGE(CCstMessage_44, 4113, 4114, kStyleOkCancel)
VEL_PLAIN_MESSAGE(CCstMessage_50, 4107, 4108, kStyleWarning)
VEL_PLAIN_MESSAGE(CCstMessage_51, 4109, 4110, kStyleWarning)
VEL_PLAIN_MESSAGE(CCstMessage_68, 4043, 4044, kStyleWarning)
VEL_PLAIN_MESSAGE(CCstMessage_70, 4045, 4046, kStyleWarning)
VEL_PLAIN_MESSAGE(CCstMessage_75, 4036, 4037, kStyleWarning)
VEL_PLAIN_MESSAGE(CCstMessage_76, 4028, 4029, kStyleWarning)
VEL_PLAIN_MESSAGE(CCstMessage_78, 4032, 4033, kStyleOkCancel)
VEL_PLAIN_MESSAGE(CCstMessage_79, 4034, 4035, kStyleWarning)
VEL_PLAIN_MESSAGE(CCstMessage_80, 4073, 4074, kStyleWarning)
VEL_PLAIN_MESSAGE(CCstMessage_81, 4071, 4072, kStyleWarning)
VEL_PLAIN_MESSAGE(CCstMessage_87, 4047, 4048, kStyleWarning)
VEL_PLAIN_MESSAGE(CCstMessage_104, 4119, 4120, kStyleWarning)
VEL_PLAIN_MESSAGE(CCstMessage_106, 4144, 4145, kStyleWarning)
VEL_PLAIN_MESSAGE(CCstMessage_107, 4150, 4151, kStyleWarning)
VEL_PLAIN_MESSAGE(CCstMessage_108, 4152, 4153, kStyleWarning)
VEL_PLAIN_MESSAGE(CCstMessage_109, 4154, 4155, kStyleWarning)
VEL_PLAIN_MESSAGE(CCstMessage_110, 4156, 4157, kStyleWarning)
VEL_PLAIN_MESSAGE(CCstMessage_111, 4148, 4149, kStyleWarning)
VEL_PLAIN_MESSAGE(CCstMessage_112, 4166, 4167, kStyleWarning)
VEL_PLAIN_MESSAGE(CCstMessage_113, 4158, 4159, kStyleWarning)
VEL_PLAIN_MESSAGE(CCstMessage_114, 4164, 4165, kStyleWarning)
VEL_PLAIN_MESSAGE(CCstMessage_115, 4160, 4161, kStyleWarning)
VEL_PLAIN_MESSAGE(CCstMessage_116, 4162, 4163, kStyleWarning)
VEL_PLAIN_MESSAGE(CCstMessage_117, 4168, 4169, kStyleWarning)
VEL_PLAIN_MESSAGE(CCstMessage_K001, 4170, 4171, kStyleWarning)

#undef VEL_PLAIN_MESSAGE

// A change refused: the trigger and the settings that forbid it.
class CCstMessage_07 : public CCstMessage {
 public:
  using CCstMessage::CCstMessage;
  // Each conflicting feature is named once, with its first option.
  bool ShowConflicts(const char* feature, const char* option, const MessagePairs& pairs) override;
};

// A change that needs others: the user accepts or refuses them.
class CCstMessage_08 : public CCstMessage {
 public:
  CCstMessage_08(IMessageDataMgr* dataMgr, std::u16string stringModule, HWND owner, UINT style)
      : CCstMessage(dataMgr, std::move(stringModule), owner), style_(style) {}
  virtual bool ShowWith(const char* feature, const char* option, const MessagePairs& first,
                        const MessagePairs& second);
  virtual int Display(CMessage* box) { return box->Show(); }

 private:
  UINT style_;
};

// As CCstMessage_08, but the user may stop the question for this printer
// unless the administrator locked the warnings on.
class CCstMessage_08_WithCheck : public CCstMessage_08 {
 public:
  using CCstMessage_08::CCstMessage_08;
  int Display(CMessage* box) override;
  void GetFeatureText(const char* feature, std::u16string* text) override;
};

// The settings changed along with the user's.
class CCstMessage_16 : public CCstMessage {
 public:
  CCstMessage_16(IMessageDataMgr* dataMgr, std::u16string stringModule, HWND owner, MessagePairs pairs)
      : CCstMessage(dataMgr, std::move(stringModule), owner), pairs_(std::move(pairs)) {}
  int Show() override;
  // Lists every pair but the trigger itself; true whatever the answer.
  bool ShowConflicts(const char* feature, const char* option, const MessagePairs& pairs) override;
  virtual int ShowWith(UINT title, UINT text, const MessagePairs& pairs);
  void GetFeatureText(const char* feature, std::u16string* text) override;

 private:
  MessagePairs pairs_;
};

// Limit of common custom forms reached.
class CCstMessage_99 : public CCstMessage {
 public:
  using CCstMessage::CCstMessage;
  bool ShowConflicts(const char* feature, const char* option, const MessagePairs& pairs) override;
};

// Limit of the forms of the current sharing reached.
class CCstMessage_100 : public CCstMessage {
 public:
  using CCstMessage::CCstMessage;
  bool ShowConflicts(const char* feature, const char* option, const MessagePairs& pairs) override;
};

}  // namespace Qvpf
