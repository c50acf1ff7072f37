#pragma once
// AlphaBlend and TransparentBlt without an alpha channel: a constant alpha
// becomes a one-bit screen that picks source or destination (ROP3 0xCA);
// per-pixel alpha and colour keys become a one-bit mask and a masked blit
// of plain blits. What cannot be expressed goes back to the engine.
#include <cstdint>
#include <memory>
#include <vector>

#include "pclxl/drawing/blits/xl_bit_block.h"
#include "velwin/winddi.h"

struct XlDevData;

// 1 when the blend can be drawn as a screened blit (*rop4 then says which:
// 0xCCCC the source, 0xAAAA nothing, 0xCACA through the screen), 0 when
// not (last error 87 for a missing device context).
int SetupConstantAlpha(XlDevData* dev, const BLENDFUNCTION& blend, uint32_t* rop4);
// The 8 x 8 screen of `alpha` as `target` at its pattern resolution. 1 or 0.
int SetAlphaScreenBrush(XlDevData* dev, uint8_t target, uint8_t alpha);

// A top-down copy of a surface's pixels that the blits may change.
struct SurfaceCopy {
  SURFOBJ surface{};
  std::vector<uint8_t> bits;
};
std::unique_ptr<SurfaceCopy> CopySurfaceBits(const SURFOBJ* source);

// The source value that translates to white, if there is one.
bool FindWhiteSourceColor(const SURFOBJ* source, XLATEOBJ* translation, ULONG* white);

// Mask bits (1 opaque, 0 transparent) of a 32-bit source from its alpha
// bytes (below 128 is transparent); transparent pixels of the copy become
// white where a white value exists (*white says). 0 for another format.
int BuildAlphaMask(const SURFOBJ* source, XLATEOBJ* translation, SurfaceCopy* copy, SURFOBJ* mask, bool* white);
// The same for pixels equal to the key colour (TransparentBlt). 0 for an
// unknown format.
int BuildColorKeyMask(const SURFOBJ* source, XLATEOBJ* translation, ULONG key, SurfaceCopy* copy, SURFOBJ* mask,
                      bool* white);

// The copy through the mask onto the destination: with a white value the
// mask is ORed and the copy ANDed; without one the copy is XORed, the mask
// ANDed in (0x22) and the copy XORed again. TRUE when every blit did.
BOOL MaskedBlit(XlDevData* dev, SURFOBJ* dest, SurfaceCopy* copy, SURFOBJ* mask, CLIPOBJ* clip,
                XLATEOBJ* translation, XLATEOBJ* maskTranslation, RECTL* destRect, RECTL* sourceRect, bool white,
                XlImageWriter writer);

// The bodies on a device context whose page is open.
BOOL AlphaBlendPrepared(XlDevData* dev, SURFOBJ* dest, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* translation,
                        RECTL* destRect, RECTL* sourceRect, BLENDOBJ* blend, XlImageWriter writer);
BOOL TransparentBltPrepared(XlDevData* dev, SURFOBJ* dest, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* translation,
                            RECTL* destRect, RECTL* sourceRect, ULONG key, XlImageWriter writer);
