#pragma once
// Everything of a PCL XL job that is not a page: the job header of the
// job header maker, the stream header line, the session and its data
// source, the version comments, the end of the session and the trailer;
// and the log comments the page flow writes. 0, or -1 on failure.
#include <cstdint>

#include "pclxl/context/xl_devdata.h"

inline constexpr int kXlJobHeader = 1;
inline constexpr int kXlJobTrailer = 2;

// Log comment flags.
inline constexpr int kXlLogRestartClock = 1;
inline constexpr int kXlLogElapsed = 2;
inline constexpr int kXlLogDateAndDocument = 4;

int XlBeginJobOutput(XlDevData* dev, int jobIndex);
int XlEndJobOutput(XlDevData* dev);
// A fax destination's job (faxDestination from 0) keeps only that
// destination's recipient line of the header.
int XlSendJobHeaderOrTrailer(XlDevData* dev, int kind, int faxDestination = -1);
int WritePclXlStreamHeader(XlDevData* dev);
int OpenPclXlSession(XlDevData* dev);
int SendVersionComments(XlDevData* dev);
// A null text only restarts the clock (with kXlLogRestartClock).
int SendLogComment(XlDevData* dev, const WCHAR* text, int flags);
// A log comment with the time since the clock was restarted.
inline int SendElapsedLogComment(XlDevData* dev, const WCHAR* text) { return SendLogComment(dev, text, kXlLogElapsed); }

// The cover-sheet block's page data, or an empty span when the block is
// malformed: its count must be at least 6 (the MediaSize byte is the
// sixth) and lie within the block the plug-in says it has.
struct XlCoverPage {
  const BYTE* data = nullptr;
  uint32_t size = 0;
};
XlCoverPage CoverPageOf(const BYTE* block, uint32_t blockCapacity);
