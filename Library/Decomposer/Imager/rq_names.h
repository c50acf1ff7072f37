#pragma once
// The names of the 62 exported RQ_* functions, in the order of the interface.
#include <array>
#include <string_view>

namespace velgfx {

inline constexpr std::array<std::string_view, 62> kRqFunctionNames = {
    "RQ_GetMemSize", "RQ_Initialize", "RQ_Finalize", "RQ_ErrorFinalize",
    // Job and page.
    "RQ_StartJob", "RQ_EndJob", "RQ_StartPage", "RQ_ShowPage", "RQ_EndPage", "RQ_SendJobHeader",
    "RQ_SendJobTrailer", "RQ_SetAxis", "RQ_SetColorParameter",
    // State.
    "RQ_SetPatternResolution", "RQ_SetRasterSmoothingMode", "RQ_SetLineWidth", "RQ_SetLineCap", "RQ_SetLineJoin",
    "RQ_SetMiterLimit", "RQ_SetLineType", "RQ_AdjustStroke", "RQ_SetFillMode", "RQ_SetDrawMode", "RQ_SetRopMode",
    "RQ_SetSolidColor", "RQ_SetHatchPattern", "RQ_SetMaskPattern", "RQ_SetRasterPattern", "RQ_SetGraphicsMode",
    // Clip.
    "RQ_InitClip", "RQ_SetRectangleClip", "RQ_ClipPath",
    // Path.
    "RQ_InitPath", "RQ_ClosePath", "RQ_DrawPath", "RQ_MovePoint", "RQ_AddLinePath", "RQ_AddBezierPath",
    "RQ_AddRectanglePath", "RQ_AddRoundRectanglePath", "RQ_AddEllipseArcPath", "RQ_AddEllipseChordPath",
    "RQ_AddEllipsePiePath",
    // Drawing.
    "RQ_DrawLine", "RQ_DrawScanline", "RQ_DrawRectangle", "RQ_DrawRoundRectangle", "RQ_DrawCircleArc",
    "RQ_DrawCirclePie", "RQ_DrawEllipseArc", "RQ_DrawEllipseChord", "RQ_DrawEllipsePie", "RQ_DrawBezier",
    "RQ_DrawImageMask", "RQ_DrawImage",
    // Text.
    "RQ_DrawFont", "RQ_SetLogFont", "RQ_DrawCodeFont", "RQ_DrawDataFont",
    // Font register (not bound by the render module).
    "RQ_StartFontRegister", "RQ_EndFontRegister", "RQ_GetFontRegister"};

}  // namespace velgfx
