#pragma once
// Items that tell the device how to handle the job: hold, store and
// release commands of secure, proof, delayed and mailbox jobs with their
// passcodes, and the manual-duplex side-2 start and jam recovery.
#include <optional>

#include "jobheader/maker/pjl_item.h"
#include "velwin/win_time.h"

namespace Qvpf {

class CPjlItem_JobHold : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;
  // The release text ("%4d:%02d:%02d:%02d:%02d") of a "DelayedPrintTime"
  // value at the moment now (UTC, as the machine's clock gives it), in
  // local time: today, or tomorrow once the time has passed. None when the
  // hour or the minute is out of range.
  static std::optional<std::string> ReleaseTime(int value, const FILETIME& now);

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
