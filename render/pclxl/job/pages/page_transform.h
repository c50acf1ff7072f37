#pragma once
// The page composer's page start and the page transform: sent at once, or
// recorded for the replay of held pages. 0, or -1 on failure.
#include <array>

#include "pclxl/context/xl_devdata.h"

using XlMatrix = std::array<float, 6>;  // m11, m12, m21, m22, dx, dy

inline constexpr XlMatrix kXlIdentityMatrix{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

// The composer of a new job: page open, pages held, a valid zero matrix.
std::unique_ptr<XlPageComposer> XlCreatePageComposer(XlDevData* dev);
// With `reset` (or a form overlay on): a fresh graphics-state cache, the
// held-pages flag, page open; then ComposerPageStart.
int XlStartComposerPage(XlDevData* dev, int reset);
int ComposerPageStart(XlPageComposer* composer);
// Only while a document, its output and a sheet are open.
int XlSetPageTransform(XlDevData* dev, const XlMatrix& matrix);
// Writes the matrix unless the composer's valid one equals it byte for byte.
int SetPageMatrix(XlPageComposer* composer, const XlMatrix& matrix);
// out = a followed by b.
XlMatrix MultiplyPageMatrix(const XlMatrix& a, const XlMatrix& b);
