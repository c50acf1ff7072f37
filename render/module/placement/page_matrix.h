#pragma once
// Where a logical page lands on the sheet: the placement record and the
// page matrix (origin, edge offset, gutter, rotation, zoom or fit, N-up
// cell, alignment), its device form and the back-side rotation.
#include <cstdint>

#include "module/placement/page_layout_record.h"

// M then N: the matrix of applying M first.
PageMatrix ComposeMatrix(const PageMatrix& m, const PageMatrix& n);
PageMatrix TranslateMatrix(float dx, float dy);
// Translates before the matrix acts.
void TranslateBefore(PageMatrix* m, float dx, float dy);
// Mirrors vertically (c and d negated).
void MirrorVertically(PageMatrix* m);
// 0.1 mm to device units at a resolution; 0 for resolution 0.
float TenthMmToDevice(float value, uint16_t resolution);
// The smallest integer n not below max(|a|, |b|) with n * n >= a * a + b * b.
int64_t IntegerHypotenuse(int64_t a, int64_t b);

// PlacementParams from the layout. In booklet half-sheet mode the caller
// replaces source and target afterwards.
PlacementParams BuildPlacementParams(const PageLayout& layout);

// The page matrix in placement coordinates for cell number `cell` (from 1)
// and side number `side` (from 1); with cellRect, the cell rectangle with y
// measured downward from the sheet's top. 0, or -1 for a cell number
// below 1, a grid without cells or a placement with nothing to fit.
int BuildPageMatrix(const PlacementParams& params, int cell, int side, PageMatrix* matrix, PlacementRect* cellRect);

// A page matrix in placement coordinates made a device matrix (y downward
// on the source page and on a sheet of this height), with the pixel edges
// of turned axes corrected.
PageMatrix DevicePageMatrix(const PlacementParams& params, const PageMatrix& matrix, float sheetHeight);

// How the device matrix is made: deviceConversion false for booklet
// half-sheet mode and the escape's direct offset; backSideRotation the
// duplex-rotation answer (0 or 1); bypassSsf for the manual-duplex bypass
// tray whose type is "SSF".
struct NupMatrixOptions {
  bool deviceConversion = true;
  int backSideRotation = 0;
  bool bypassSsf = false;
};

// The device matrix of a logical page: cell index 0..31, side index 0 or
// 1; -1 outside them or when the page matrix fails.
int NupPageMatrix(const PageLayout& layout, int cellIndex, int sideIndex, const NupMatrixOptions& options,
                  PageMatrix* matrix);
// The device rectangle of a cell (y downward), for the N-up borders.
int NupCellRect(const PageLayout& layout, int cellIndex, int sideIndex, PlacementRect* rect);
// The placement of the N-up cells: on the output paper, or in booklet
// half-sheet mode on the virtual page of a half. 0, or -1.
int NupPlacement(const PageLayout& layout, PlacementParams* params);
// In half-sheet mode: from the virtual page's corner to its printable
// corner, where the half's page is drawn from.
PageMatrix HalfSheetOrigin(const PageLayout& layout);

// The composer's entry that takes the page transform: records it while a
// page is held, applies it otherwise. 0, or a negative code.
using SetPageTransformFn = int (*)(void* composer, const PageMatrix& matrix);

// NupPageMatrix handed to the composer; -1 when it fails.
int ApplyNupPageTransform(const PageLayout& layout, int cellIndex, int sideIndex, const NupMatrixOptions& options,
                          SetPageTransformFn setPageTransform, void* composer);
