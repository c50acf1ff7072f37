#pragma once
// One message box composed of resource texts with inserts, and the base of
// the numbered messages that the constraint engine and the dialogs show.
#include <string>
#include <vector>

#include "interface/message_data_mgr.h"
#include "velwin/msgbox.h"
#include "velwin/win_types.h"

namespace Qvpf {

// A feature with one of its options, as the engine lists changes and
// conflicts.
struct MessagePair {
  std::string feature;
  std::string option;
};
using MessagePairs = std::vector<MessagePair>;

// Text ID of a listed line: two inserts, the feature and the option text.
inline constexpr UINT kItemLineId = 4106;

// Box styles of the family.
inline constexpr UINT kStyleWarning = 48;   // exclamation, OK
inline constexpr UINT kStyleOkCancel = 65;  // information, OK/Cancel
inline constexpr UINT kStyleYesNo = 68;     // information, Yes/No

class CMessage {
 public:
  struct MessagePart {
    std::u16string pattern;
    std::vector<std::u16string> inserts;
  };

  CMessage(IMessageDataMgr* dataMgr, std::u16string stringModule, HWND owner, UINT style);
  virtual ~CMessage() = default;

  virtual void SetCaption(const std::u16string& text);
  // Keeps the caption when no module has the ID.
  virtual void SetCaptionById(UINT id);
  virtual void AppendString(const std::u16string& pattern, const std::vector<std::u16string>& inserts);
  virtual void AppendText(UINT id, const std::vector<std::u16string>& inserts);
  virtual int Show();
  virtual int ShowWithCheck(int defaultResult, const std::u16string& valueName);

  // The parts joined, each with its inserts filled in.
  std::u16string ComposeText() const;
  const std::u16string& Caption() const { return caption_; }

 private:
  IMessageDataMgr* dataMgr_;  // not owned
  std::u16string stringModule_;
  HWND owner_;
  UINT style_;
  std::u16string caption_;
  std::vector<MessagePart> parts_;
};

class CCstMessage {
 public:
  CCstMessage(IMessageDataMgr* dataMgr, std::u16string stringModule, HWND owner)
      : dataMgr_(dataMgr), stringModule_(std::move(stringModule)), owner_(owner) {}
  CCstMessage(const CCstMessage&) = delete;
  CCstMessage& operator=(const CCstMessage&) = delete;
  virtual ~CCstMessage() = default;

  // The pressed button; the base shows nothing and answers 0.
  virtual int Show() { return 0; }
  virtual bool ShowFor(const MessagePairs& pairs);
  virtual bool ShowConflicts(const char* feature, const char* option, const MessagePairs& pairs);
  // The feature's and the option's texts as a message names them; false for
  // features without a text or kept out of messages.
  virtual bool GetItemTexts(const char* feature, const char* option, std::vector<std::u16string>* texts);
  virtual void GetFeatureText(const char* feature, std::u16string* text);
  // "*MinLength:" (default "0") and "*MaxLength:"; false without a maximum.
  virtual bool GetLengthLimits(const char* feature, std::u16string* minimum, std::u16string* maximum);
  virtual IMessageDataMgr* GetDataMgr() { return dataMgr_; }
  virtual const std::u16string& GetStringModule() { return stringModule_; }
  virtual HWND GetOwnerWindow() { return owner_; }

 protected:
  // A box of this message's data manager, module and owner.
  CMessage MakeBox(UINT style) { return CMessage(dataMgr_, stringModule_, owner_, style); }
  // Appends a listed line for the pair; false when the pair has no texts.
  bool AppendLine(CMessage* box, const char* feature, const char* option);
  // Caption, body with its inserts, then the box; the pressed button.
  int ShowBox(UINT style, UINT title, UINT body, const std::vector<std::u16string>& inserts) {
    CMessage box = MakeBox(style);
    box.SetCaptionById(title);
    box.AppendText(body, inserts);
    return box.Show();
  }
  // The display text of feature in the variant of key, mnemonics removed.
  std::u16string FeatureTextForKey(const char* feature, const char* key);

 private:
  IMessageDataMgr* dataMgr_;  // not owned
  std::u16string stringModule_;
  HWND owner_;
};

// True for the buttons that accept.
inline bool IsAccepted(int button) { return button == IDOK || button == IDYES; }

class CCstMessageCreator {
 public:
  CCstMessageCreator(IMessageDataMgr* dataMgr, std::u16string stringModule, HWND owner)
      : dataMgr_(dataMgr), stringModule_(std::move(stringModule)), owner_(owner) {}
  virtual ~CCstMessageCreator() = default;

  // "WARNING_113" and "WARNING_115" make their messages; any other name a
  // message that shows nothing. Null when memory runs out.
  virtual CCstMessage* CreateByName(const std::string& name);
  // The message of the engine's action kind; the name is not used here.
  virtual CCstMessage* Create(int kind, const std::string& name);

 protected:
  IMessageDataMgr* dataMgr_;  // not owned
  std::u16string stringModule_;
  HWND owner_;
};

// The creator of the custom paper form dialog: it adds the form limits.
class CCstMessageCreator_AddCustomForm : public CCstMessageCreator {
 public:
  using CCstMessageCreator::CCstMessageCreator;
  CCstMessage* Create(int kind, const std::string& name) override;
};

}  // namespace Qvpf
