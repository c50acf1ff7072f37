#pragma once
// Per-page PostScript text for the render side ('ZRWo'): fixed 65,548-byte
// chunks of {continuation, 0x10000, injection point, page index, text}.
#include <functional>
#include <string_view>
#include <vector>

#include "velwin/win_types.h"

inline constexpr DWORD kPageTextChunkSize = 65548;
inline constexpr DWORD kPageTextPerChunk = 65535;

// Injection points of the PostScript core.
inline constexpr WORD kPsInjectEndSetup = 17;
inline constexpr WORD kPsInjectEndPageSetup = 102;
inline constexpr WORD kPsInjectShowPage = 105;

// Sends `text` as chunks through `send`, filling `buffer` (made on first
// use) for each; an empty text is one empty chunk. The text must hold no
// NUL: the receiver reads up to the first one.
void SendPageTextChunks(std::vector<BYTE>& buffer, WORD point, WORD page, std::string_view text,
                        const std::function<void(const BYTE*, DWORD)>& send);
