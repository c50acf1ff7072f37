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

// The page's colour kind: the fixed colour mode's, else what the page has
// shown so far (monochrome until colour is found).
int PageColourKind(const XlDevData* dev);
// The FPSR value, or -1 when either job value is unset.
int FprsValue(const XlDevData* dev);
