#pragma once
// The held PC-fax transmission sent once per destination at the document
// end: the first destination in the document's own job, each further one
// in a raw job of its own.
#include "context/devdata.h"
#include "job/fax_destination.h"

// The steps of one destination's transmission; the defaults are the job
// flow's own. No cover step: a destination that asks for a cover page
// fails.
struct FaxJobSteps {
  int (*beginJob)(DEVDATA*, int);
  int (*coverPage)(DEVDATA*, const FaxDestinationRecord&);
  int (*heldJob)(DEVDATA*);
  int (*endJob)(DEVDATA*);
};
FaxJobSteps DefaultFaxJobSteps();

// A fax document with its own cover paper holds its pages and sends them
// per destination.
bool SendsFaxPerDestination(const DEVDATA* devdata);

// Every destination of the request in turn, whatever became of the ones
// before: 0, or -1 when any destination failed.
int OutputFaxJobs(DEVDATA* devdata);
int OutputFaxJobs(DEVDATA* devdata, const FaxJobSteps& steps);
