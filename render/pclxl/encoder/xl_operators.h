#pragma once
// The operators that carry no cached graphics state: Comment, PassThrough,
// BeginPage and the font-download operators. 0, or -1 when a write failed.
#include <cstdint>

#include "velwin/win_types.h"

struct XlDevData;

// The text without its terminator as CommentData, then Comment.
int SendPclXlComment(XlDevData* dev, const char* text);
// The record is a 16-bit byte count and the bytes. The count of data bytes
// written, or -1 (an empty record, or one longer than the input, is refused
// before anything is written).
int XlPassThrough(XlDevData* dev, DWORD inputSize, const BYTE* record);
// Codes below 0 are absent; without a media-size code the custom size (in
// millimetres) goes instead.
int XlBeginPage(XlDevData* dev, int16_t mediaSource, int16_t mediaSize, float customWidth, float customHeight);
int XlBeginFontHeader(XlDevData* dev, uint16_t nameLength, const BYTE* name);
int XlReadFontHeader(XlDevData* dev, uint16_t length, const BYTE* header);
int XlEndFontHeader(XlDevData* dev);
int XlBeginChar(XlDevData* dev, uint16_t nameLength, const BYTE* name);
int XlReadChar(XlDevData* dev, uint16_t charCode, uint32_t dataSize, const BYTE* data);
int XlEndChar(XlDevData* dev);
int XlRemoveFont(XlDevData* dev, uint16_t nameLength, const BYTE* name);
