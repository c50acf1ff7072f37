#pragma once
// Paint kinds of the path calls: StrokePath, FillPath, StrokeAndFillPath.
inline constexpr int kXlPaintStrokeOnly = 1;
inline constexpr int kXlPaintFillOnly = 2;
inline constexpr int kXlPaintStrokeAndFill = 3;
