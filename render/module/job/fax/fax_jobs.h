#pragma once
// PC-fax transmissions: the destinations of the job's fax data block, the
// cover sheet's fields and texts, the cover form file, and the further raw
// jobs through which every destination after the first is sent.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "module/context/devdata.h"
#include "module/job/fax/fax_cover_items.h"
#include "module/job/fax/fax_destination.h"

// The destination record of entry `index` of the device context's fax
// data block (a block of its private heap, bounded by its heap size): 0,
// or -1 without a block or entry.
int GetFaxDestination(DEVDATA* devdata, int index, FaxDestinationRecord* record);

// Takes the fax data block the plug-in made from the job information
// (a copy on the device context's private heap, replacing one held) and
// fixes the document's fax request from it: a job that asks for covers is
// sent once per destination, each with its cover, on the document's own
// paper. 1 taken, 0 outside fax mode (nothing kept), -1 for a block whose
// size does not match its count or that cannot be kept.
int SetFaxJobData(DEVDATA* devdata, const uint8_t* block, std::size_t size);
// Frees the block and clears the request, as a document starts and ends.
void ClearFaxJobData(DEVDATA* devdata);

// The cover-sheet settings; the multi-destination flag only for two or
// more destinations.
FaxCoverFields ReadFaxCoverFields(DEVDATA* devdata, int destinationCount);

// The positioned cover texts of a destination (captions, its own entries,
// the sender's fields). 0, or -1 when they cannot be made.
int BuildFaxCoverTextItems(DEVDATA* devdata, const FaxDestinationRecord& destination, int destinationCount,
                           std::vector<FaxCoverTextItem>* items);

// The cover texts of a destination as one block of text records written
// to the output. 0, or -1 when the texts cannot be built or written.
int WriteFaxCoverFields(DEVDATA* devdata, const FaxDestinationRecord& destination, int destinationCount);

// The cover form file copied unchanged into the output in blocks of 16384
// bytes. 0, or -1 for a missing or unreadable file or a failed write.
int CopyFaxCoverFile(DEVDATA* devdata, const WCHAR* path);

// A further raw job on the printer for the next destination, attached to
// the output in mode 1 with an empty buffer. -1 (output mode 0) when it
// cannot be opened.
int OpenFaxTransmissionJob(DEVDATA* devdata);
// Ends the destination's job: the document's own job is closed as output;
// a further raw job is flushed, ended, closed and forgotten. -1 when any
// step fails; only a handle that cannot be closed is kept.
int CloseFaxTransmissionJob(DEVDATA* devdata);
