#pragma once
// The screen's logical pixels per inch, read once from the desktop's
// device context.
namespace Qvpf {

class GDIInfo {
 public:
  GDIInfo();
  int logPixelsX = 96;
  int logPixelsY = 96;
};

}  // namespace Qvpf
