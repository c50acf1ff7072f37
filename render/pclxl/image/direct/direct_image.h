#pragma once
// The direct image transfer of the PESC_DIRECT_BLT escape: a JPEG image
// from the escape record put straight into the PCL XL stream.
#include <cstdint>

#include "velwin/win_types.h"

struct XlDevData;

inline constexpr int kDirectImageDone = 0;
inline constexpr int kDirectImageFailed = -1;
inline constexpr int kDirectImageUnsupported = -5;
// The most image data one call may carry.
inline constexpr uint32_t kDirectImageChunkLimit = 65280;

// One call of the transfer (`input`: the escape's input, starting with its
// size word). The first call describes the image; its data, and that of
// the calls that follow, are collected until they reach the declared
// length, and then the image goes out whole: clip, state, BeginImage, one
// JPEG ReadImage, EndImage. Data that overrun the declared length, a call
// that continues no image or declares another length, or a record whose
// parts lie outside it fail the image without writing anything of it.
int DirectImageTransfer(XlDevData* dev, const BYTE* input, uint32_t size);
// Drops an image whose data did not all arrive (at the page's end, or when
// its transfer broke off), and ends its transfer.
void DropPendingDirectImage(XlDevData* dev);
// 1 when the input is the first call of a JPEG image of more than one
// component that the transfer accepts, else 0.
int IsColorJpeg(const BYTE* input, uint32_t size);
