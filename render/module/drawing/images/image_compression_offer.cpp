#include "module/drawing/images/image_compression_offer.h"

#include "module/colour/compression/image_compression.h"

int OfferImageCompression(DEVDATA* devdata, ComposerImageHeader* header, uint8_t* data) {
  auto* scratch = static_cast<ImageScratchFile*>(devdata->imageScratchFile);
  ImageCompressionRequest request;
  request.hasImage = header->imageKind == 2 ? 1 : 0;
  request.bitsPerPixel = static_cast<int16_t>(header->colourFormat == kFormatRgb ? 24 : header->bitsPerComponent);
  request.width = header->width;
  request.height = header->height;
  request.method = &header->compression;
  request.requestedMethod = scratch != nullptr ? scratch->method : kCompressNone;
  request.colourFormat = &header->colourFormat;
  request.dataSize = &header->dataLength;
  request.scratch = scratch;
  if (const PageComposer* composer = devdata->output.composer.get()) {
    request.ropKind = static_cast<uint8_t>(composer->cache.ropKind);
    request.ropCode = composer->cache.ropValue;
  }
  request.palette = header->palette;
  if (ChooseImageCompression(&request, data) == 1) return 0;
  return CompressImageData(&request, data, request.chosen) == kCompressionFatal ? -1 : 0;
}
