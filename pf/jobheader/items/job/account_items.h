#pragma once
// Items that tell the device who owns the job and which account pays for
// it: job owner name and password, department ID, billing ID with its
// password, and the user ID of a held job. Passwords go out only as the
// job's encrypted-PIN record.
#include "jobheader/maker/pjl_item.h"

namespace Qvpf {

class CPjlItem_JobOwnerUser : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;

 private:
  void MakePlain(std::string& out);
  void WriteJobOwnerUserChecked(std::string& out, std::u16string name, bool fromLogin);
};

class CPjlItem_JobOwnerPassword : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;
};

class CPjlItem_DepartmentId : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;
};

class CPjlItem_ChargeAccount : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;
};

class CPjlItem_SecurePrintUser : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;
};

}  // namespace Qvpf
