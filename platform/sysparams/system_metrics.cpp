// System metrics and colours: Windows 10's defaults at 96 dots per inch.
#include <iterator>
#include <utility>

#include "velwin/sysparams.h"

namespace {

// Pairs of index and value in no needed order, since the lookup scans them. The figures hang
// together: the full-screen client height 1057 is the screen's 1080 less the 23 of the caption, so
// change such values together.
constexpr std::pair<int, int> kMetrics[] = {
    {SM_CXSCREEN, 1920},       {SM_CYSCREEN, 1080},       {SM_CXVSCROLL, 17},        {SM_CYHSCROLL, 17},
    {SM_CYCAPTION, 23},        {SM_CXBORDER, 1},          {SM_CYBORDER, 1},          {SM_CXDLGFRAME, 3},
    {SM_CYDLGFRAME, 3},        {SM_CYVTHUMB, 17},         {SM_CXHTHUMB, 17},         {SM_CXICON, 32},
    {SM_CYICON, 32},           {SM_CXCURSOR, 32},         {SM_CYCURSOR, 32},         {SM_CYMENU, 20},
    {SM_CXFULLSCREEN, 1920},   {SM_CYFULLSCREEN, 1057},   {SM_CYVSCROLL, 17},        {SM_CXHSCROLL, 17},
    {SM_SWAPBUTTON, 0},        {SM_CXMIN, 136},           {SM_CYMIN, 39},            {SM_CXSIZE, 36},
    {SM_CYSIZE, 22},           {SM_CXFRAME, 4},           {SM_CYFRAME, 4},           {SM_CXMINTRACK, 136},
    {SM_CYMINTRACK, 39},       {SM_CXDOUBLECLK, 4},       {SM_CYDOUBLECLK, 4},       {SM_CXICONSPACING, 75},
    {SM_CYICONSPACING, 75},    {SM_MENUDROPALIGNMENT, 0}, {SM_CXEDGE, 2},            {SM_CYEDGE, 2},
    {SM_CXSMICON, 16},         {SM_CYSMICON, 16},         {SM_CYSMCAPTION, 23},      {SM_CXSMSIZE, 22},
    {SM_CYSMSIZE, 22},         {SM_CXMENUSIZE, 19},       {SM_CYMENUSIZE, 19},       {SM_CXMENUCHECK, 15},
    {SM_CYMENUCHECK, 15},      {SM_CXDRAG, 4},            {SM_CYDRAG, 4},            {SM_CXVIRTUALSCREEN, 1920},
    {SM_CYVIRTUALSCREEN, 1080}, {SM_CMONITORS, 1},        {SM_CXFOCUSBORDER, 1},     {SM_CYFOCUSBORDER, 1},
    {SM_CXPADDEDBORDER, 4},
};

// Red goes in the lowest byte: Rgb(0, 120, 215) is 0xD77800, not 0x0078D7.
constexpr COLORREF Rgb(int r, int g, int b) { return COLORREF(r | (g << 8) | (b << 16)); }

// By index, COLOR_SCROLLBAR to COLOR_MENUBAR; index 25 is unused (black).
constexpr COLORREF kColors[] = {
    Rgb(200, 200, 200), Rgb(0, 0, 0),       Rgb(153, 180, 209), Rgb(191, 205, 219), Rgb(240, 240, 240),
    Rgb(255, 255, 255), Rgb(100, 100, 100), Rgb(0, 0, 0),       Rgb(0, 0, 0),       Rgb(0, 0, 0),
    Rgb(180, 180, 180), Rgb(244, 247, 252), Rgb(171, 171, 171), Rgb(0, 120, 215),   Rgb(255, 255, 255),
    Rgb(240, 240, 240), Rgb(160, 160, 160), Rgb(109, 109, 109), Rgb(0, 0, 0),       Rgb(0, 0, 0),
    Rgb(255, 255, 255), Rgb(105, 105, 105), Rgb(227, 227, 227), Rgb(0, 0, 0),       Rgb(255, 255, 225),
    Rgb(0, 0, 0),       Rgb(0, 102, 204),   Rgb(185, 209, 234), Rgb(215, 228, 242), Rgb(0, 120, 215),
    Rgb(240, 240, 240),
};

}  // namespace

// Scans the table and returns the first match. An index that is not listed, negative ones
// included, gives 0, which a caller cannot tell from a listed 0 such as SM_SWAPBUTTON.
int WINAPI GetSystemMetrics(int nIndex) {
  for (const auto& [index, value] : kMetrics)
    if (index == nIndex) return value;
  return 0;
}

DWORD WINAPI GetSysColor(int nIndex) {
  // The table holds 31 colours, so 0 to 30 are valid; -1 and 31 give 0, the same value as black.
  // Casting the size to int keeps the comparison signed.
  if (nIndex < 0 || nIndex >= int(std::size(kColors))) return 0;
  return kColors[nIndex];
}
