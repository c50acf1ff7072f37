#pragma once
// Recording stand-ins of the imager's neighbours for its unit tests: the
// page manager, renderer and font manager behind the page interface, and
// the path, shapes and brushes the page makes. Every call is logged as one
// line; faults make chosen calls fail.
#include <string>
#include <vector>

#include "Imager/src/img_job.h"
#include "Imager/src/img_objects.h"
#include "Imager/src/img_services.h"

namespace velgfx::testing {

struct ImagerFaults {
  bool failRealize = false;        // brush realize
  bool failFill = false;           // shape and path fill
  bool failPmStartPage = false;
  bool failPmSetPaint = false;
};

std::vector<std::string>& ImagerLog();
ImagerFaults& ImagerFault();
std::vector<std::string>& Reports();

IMG_PageServices RecordingPageServices();
IMG_DrawingObjects RecordingDrawingObjects();

// A real imager job over recording neighbours: blocks, services, objects
// and the report observer installed; the log and reports cleared.
class JobFixture {
 public:
  JobFixture();
  ~JobFixture();
  JobFixture(const JobFixture&) = delete;
  JobFixture& operator=(const JobFixture&) = delete;

  IMG_Job* job() const { return job_; }
  IMG_Context* context() const { return &job_->context; }
  IMG_PageInterface* pageInterface() const { return job_->context.pageInterface; }
  // Starts a page of 100 x 80.
  int StartPage();
  // The log lines that begin with prefix.
  std::vector<std::string> Lines(const std::string& prefix) const;
  void Clear();

 private:
  std::vector<unsigned char> displayList_;
  std::vector<unsigned char> renderBuffer_;
  int sink_ = 0;
  int color_ = 0;
  IMG_Job* job_ = nullptr;
};

}  // namespace velgfx::testing
