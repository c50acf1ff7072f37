#pragma once
// The PCL XL pages of a job: physical sheets and logical pages, BeginPage
// with the job commands the printer reads from comments, EndPage, and the
// end of the document. 0, or -1 on failure.
#include <cstdint>

#include "context/xl_devdata.h"
#include "job/page_paper.h"

// Page colour kinds.
inline constexpr int kXlPageMonochrome = 1;
inline constexpr int kXlPageColour = 2;
inline constexpr int kXlPageOther = 3;

// The job flag set while a blank sheet is written.
inline constexpr uint32_t kJobBlankPage = 0x10;


int BeginSheet(XlDevData* dev);
int BeginPageSetup(XlDevData* dev);
int BeginPageOrRecord(XlDevData* dev, int colourKind, int mediaSource, int mediaSize, float widthMm,
                      float heightMm);
int WriteBeginPage(XlDevData* dev, int colourKind, int mediaSource, int mediaSize, float widthMm, float heightMm);
int BeginLogicalPage(XlDevData* dev);
int EndLogicalPage(XlDevData* dev);
int EndSheet(XlDevData* dev);
// EndPage, or while the page is recorded PopGS and a page-end record.
int WritePageEnd(XlDevData* dev);
// An end-mark record when the page store asks for one.
int WritePageEndRecord(XlDevData* dev);
int FinishDocument(XlDevData* dev);

// A sheet with nothing drawn on it from `tray`, ended with "FPCC=00".
int InsertBlankSheet(XlDevData* dev, uint16_t tray);
// Ends the back face of a duplex sheet whose front is printed: a blank
// sheet when blank back sides are asked or `force`, kept among the held
// pages when pages are held.
int SkipBackFace(XlDevData* dev, bool force);
// Kinds of IsDuplexPaperOk.
inline constexpr int kDuplexBackFace = 0;
inline constexpr int kDuplexJobEnd = 1;
inline constexpr int kDuplexCoverTray = 2;
// Whether a blank back face goes out here (kind 0 or 1: the sheet's front
// is printed; kind 1 also when the driver makes the copies), or whether
// the cover tray's paper may be printed on both sides (kind 2).
int IsDuplexPaperOk(XlDevData* dev, int kind);
// A new section where the device has the command, else a blank sheet from
// `tray` when IsDuplexPaperOk(kind).
int SeparatorStep(XlDevData* dev, uint16_t tray, int kind);

// The page's colour kind: the fixed colour mode's, else what the page has
// shown so far (monochrome until colour is found).
int PageColourKind(const XlDevData* dev);
// The FPSR value, or -1 when either job value is unset.
int FprsValue(const XlDevData* dev);
