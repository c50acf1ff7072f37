#pragma once
// The PCL XL pages of a job: physical sheets and logical pages, BeginPage
// with the job commands the printer reads from comments, EndPage, and the
// end of the document. 0, or -1 on failure.
#include <cstdint>

#include "pclxl/context/xl_devdata.h"
#include "pclxl/job/pages/page_paper.h"

// Page colour kinds.
inline constexpr int kXlPageMonochrome = 1;
inline constexpr int kXlPageColour = 2;
inline constexpr int kXlPageOther = 3;

// The job flag set while a blank sheet is written.
inline constexpr uint32_t kJobBlankPage = 0x10;

// The page set-up mode of printed pages (0 for blank pages).
inline constexpr int32_t kPageSetupNormalPages = 2;

// All of `bits` set in the job flags.
inline bool HasJobFlags(const XlDevData* dev, uint32_t bits) { return (dev->jobPage.jobFlags & bits) == bits; }


int BeginSheet(XlDevData* dev);
int BeginPageSetup(XlDevData* dev);
int BeginPageOrRecord(XlDevData* dev, int colourKind, int mediaSource, int mediaSize, float widthMm,
                      float heightMm);
int WriteBeginPage(XlDevData* dev, int colourKind, int mediaSource, int mediaSize, float widthMm, float heightMm);
int XlBeginLogicalPage(XlDevData* dev);
int XlEndLogicalPage(XlDevData* dev);
int EndSheet(XlDevData* dev);
// EndPage, or while the page is recorded PopGS and a page-end record.
int WritePageEnd(XlDevData* dev);
// An end-mark record when the page store asks for one.
int WritePageEndRecord(XlDevData* dev);
int XlFinishDocument(XlDevData* dev);

// A sheet with nothing drawn on it from `tray`, ended with "FPCC=00".
int InsertBlankSheet(XlDevData* dev, uint16_t tray);
// A blank sheet between the job's sheets (an inserted sheet, the
// interposer cover), then a new section where the device has the command,
// else a blank back page where the tray's paper is printed on both sides;
// kept among the held pages when `held`.
int InsertSheetFromTray(XlDevData* dev, uint16_t tray, bool held);
// The interposer cover (cover mode 2): a blank sheet from the cover tray
// before the job's first sheet. Held pages keep it as their first page
// (each copy has one; last when the sheets go out last first); otherwise
// it follows the job start, which for a job kept for the end is there.
int WriteInterposerCover(XlDevData* dev);
bool InterposerCoverHeld(const XlDevData* dev);
// The end sheet the job asks for (setting 405): a new section or the last
// sheet's blank back face, then a blank sheet from the end sheet's tray.
int InsertEndSheet(XlDevData* dev);
// Ends the back face of a duplex sheet whose front is printed: a blank
// sheet when blank back sides are asked or `force`, kept among the held
// pages when pages are held.
int SkipBackFace(XlDevData* dev, bool force);
// The same with a blank page from `tray` always and no comment.
int BlankBackFace(XlDevData* dev, uint16_t tray);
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
