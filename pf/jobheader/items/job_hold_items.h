#pragma once
// Items that tell the device how to handle the job: hold, store and
// release commands of secure, proof, delayed and mailbox jobs with their
// passcodes, and the manual-duplex side-2 start and jam recovery.
#include <ctime>
#include <optional>

#include "jobheader/maker/pjl_item.h"

namespace Qvpf {

class CPjlItem_JobHold : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;
  // The release text ("%4d:%02d:%02d:%02d:%02d") of a "DelayedPrintTime"
  // value at the local time now: today, or tomorrow once the time has
  // passed. None when the hour or the minute is out of range.
  static std::optional<std::string> ReleaseTime(int value, std::time_t now);

 private:
  void MakeSecure(std::string& out);
  void MakeDelayed(std::string& out);
  void MakeSaveToMailBox(std::string& out);
  void MakePrivateMailBox(std::string& out);
  // The quoted key line of an encrypted passcode.
  void WriteKey(std::string& out, std::string_view name, std::string_view secret);
};

class CPjlItem_ManualDuplexSide2 : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;
};

class CPjlItem_JamRecovery : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;
};

}  // namespace Qvpf
