#pragma once
// The held PC-fax transmission sent once per destination at the document
// end: the first destination in the document's own job, each further one
// in a raw job of its own.
#include "module/context/devdata.h"
#include "module/job/fax/fax_destination.h"

// The steps of one destination's transmission; the defaults are the job
// flow's own and the module's cover page.
struct FaxJobSteps {
  int (*beginJob)(DEVDATA*, int);
  int (*coverPage)(DEVDATA*, const FaxDestinationRecord&);
  int (*heldJob)(DEVDATA*);
  int (*endJob)(DEVDATA*);
  // The graphics library writes to the job it was started for: a document
  // drawn through the library starts it again for each further job and
  // ends it before that job is closed, so its bytes go into that job.
  int (*bindLibrary)(DEVDATA*);
  int (*releaseLibrary)(DEVDATA*);
};
FaxJobSteps DefaultFaxJobSteps();

// A fax document with its own cover paper holds its pages and sends them
// per destination.
bool SendsFaxPerDestination(const DEVDATA* devdata);

// Every destination of the request in turn, whatever became of the ones
// before: 0, or -1 when any destination failed.
int OutputFaxJobs(DEVDATA* devdata);
int OutputFaxJobs(DEVDATA* devdata, const FaxJobSteps& steps);

// A fax without a cover paper of its own: the first destination's cover
// page at the job's first page, counted as a page of a cover-only job. 0
// when the job asks for no cover, else the cover page's result.
int OutputFirstFaxCover(DEVDATA* devdata);

// In fax mode the document's file named by string setting 375 goes at the
// end of the job, but only when it is one of this driver's own temporary
// files: 0 when there is none or it was deleted, else -1.
int DeleteFaxDocumentFile(DEVDATA* devdata);

// A cover-only fax: the document's own pages are accepted and not drawn.
bool IgnoresDocumentDrawing(const DEVDATA* devdata);
