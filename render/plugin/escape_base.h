#pragma once
// The private escapes the UI plug-in sends the rendering side, answered
// before the render module sees any escape: 1 handled, -1 bad input, 0 to
// pass the escape on to the module.
#include "jobheader/jobinfo/private_escapes.h"
#include "velwin/winddi.h"

namespace Qvpf {

class CEscapeBase {
 public:
  CEscapeBase() = default;
  virtual ~CEscapeBase() = default;

  virtual ULONG Dispatch(SURFOBJ* surface, ULONG escape, ULONG inSize, PVOID in, ULONG outSize, PVOID out);
  virtual ULONG QueryEscSupport(ULONG inSize, PVOID in);
  virtual ULONG OnStore(SURFOBJ* surface, ULONG inSize, PVOID in);
  virtual ULONG OnJobData(SURFOBJ* surface, ULONG inSize, PVOID in, ULONG outSize, PVOID out);
  virtual ULONG OnQuery(SURFOBJ* surface, ULONG inSize, PVOID in, ULONG outSize, PVOID out);
  virtual ULONG OnDocEventStart(SURFOBJ* surface, ULONG inSize, PVOID in);
  virtual ULONG OnJobInfoFile(SURFOBJ* surface, ULONG inSize, PVOID in);
  virtual ULONG OnPageData(SURFOBJ* surface, ULONG inSize, PVOID in);
  virtual bool IsInList(ULONG escape, const ULONG* list);
};

}  // namespace Qvpf
