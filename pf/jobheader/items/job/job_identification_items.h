#pragma once
// Items that tell the device what the job is and where it comes from: job
// mode, date and time, document-name comment, user name, client ID, e-mail
// address and the job-owner helper library's attribute text.
#include "jobheader/maker/pjl_item.h"
#include "velwin/win_time.h"

namespace Qvpf {

class CPjlItem_JobMode : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;
};

class CPjlItem_DateTime : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;
  // The two comments for a given local time.
  void MakeAt(std::string& out, const SYSTEMTIME& time);
};

class CPjlItem_DocumentComment : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;
};

class CPjlItem_UserName : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;

 private:
  bool WriteOverride(std::string& out);
};

class CPjlItem_ClientId : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;
  virtual bool WriteFromJobInfo(std::string& out);
  virtual bool WriteFromSetting(std::string& out);
  virtual bool WriteClientId(std::string& out, const PjlText& id);
};

class CPjlItem_MailAddress : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;
};

class CPjlItem_HelperJobAttr : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;
};

class CPjlItem_HostName : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;
};

class CPjlItem_JobName : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;
};

class CPjlItem_DocumentName : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;

 private:
  bool WriteOverride(std::string& out);
};

// The three attributes of the DQZ devices' user texts.
class CPjlItem_MscfFlag : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;
};

class CPjlItem_SfnaName : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;
};

class CPjlItem_SsnaName : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;
};

}  // namespace Qvpf
