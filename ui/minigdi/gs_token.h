#pragma once
// The process-wide mark of a running drawing: drawing objects may be made
// only while a graphics object exists.
namespace Qvpf {

class CDC;

class CGSToken {
 public:
  // Made on the first call, lives until the process ends.
  static CGSToken& Instance();

  int notStarted = 1;           // 1 while no graphics object exists
  CDC* currentDC = nullptr;     // the device-context object of the one that does
};

}  // namespace Qvpf
