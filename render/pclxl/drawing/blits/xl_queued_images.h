#pragma once
// The images the colour library held back on the page, sent when the
// queue is flushed.
struct DEVDATA;

// Sends every image of the page's queue in order, as direct RGB, each
// under the clip it was drawn with, and removes it: 1 when the queue ends
// empty, 0 after a failure (the failed image and the rest stay queued).
int XlOutputQueuedImages(DEVDATA* devdata);
