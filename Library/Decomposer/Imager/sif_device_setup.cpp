// The sink set-up split into the device context's fields, and the colour
// parameter built from the caller's block.
#include <cstring>

#include "sif_device.h"

int32_t SIF_Device_ParseSinkSetup(SIF_DeviceContext* device, const RQ_SinkSetup* sink) {
  const int32_t* w = sink->word;
  SIF_SinkConfig& config = device->sinkConfig;
  config = SIF_SinkConfig{};
  config.formatterType = w[RQ_SINK_FORMATTER];
  config.formatterParameter = w[RQ_SINK_FORMATTER_PARAM];
  device->faxMode = 0;
  for (int i = 0; i < 16; ++i) {
    config.filterCodes[i] = w[RQ_SINK_FILTER_CODES + i];
    config.filterValues[i] = w[RQ_SINK_FILTER_VALUES + i];
    if (config.filterCodes[i] == 0x3007) device->faxMode = 1;
  }
  config.encoderType = w[RQ_SINK_ENCODER];
  config.planeCount = w[RQ_SINK_PLANES];
  for (int i = 0; i < 12; ++i) config.planeWords[i] = w[RQ_SINK_DEPTH_A + i];
  config.device = device;
  config.stripeLines = w[RQ_SINK_STRIPE_LINES];

  // The first-generation formatter configuration is constant.
  SIF_FormatterConfig& formatter = device->formatterConfig;
  formatter = SIF_FormatterConfig{};
  formatter.encoderType = 1;
  formatter.planeCount = 0;
  static constexpr int32_t kPlaneWords[12] = {8, 255, 2, 4, 2, 1, 8, 255, 2, 4, 2, 1};
  std::memcpy(formatter.planeWords, kPlaneWords, sizeof kPlaneWords);

  // The output layouts of the ALLA2 and LRLE2 encoders: variant A looks
  // 8 pixels to the left with its far predictor, variant B above and two
  // to the right.
  static constexpr int32_t kLayoutA[7] = {1, 8, 31, 31, 3, 31, static_cast<int32_t>(0x80000000u)};
  static constexpr int32_t kLayoutB[7] = {1, 1, 31, 31, 3, 31, static_cast<int32_t>(0x80000000u)};
  std::memcpy(device->encoderTable, kLayoutA, sizeof kLayoutA);
  std::memcpy(device->encoderTable + 7, kLayoutB, sizeof kLayoutB);

  device->selector = w[RQ_SINK_SELECTOR];
  device->renderA = {{w[2], w[3], w[4], w[5], w[12], w[13], w[14], w[15], w[11]}};
  device->renderB = {{w[6], w[7], w[8], w[9], w[18], w[19], w[20], w[21], w[17]}};
  device->planeCount = w[RQ_SINK_PLANES];
  device->pageColor = 0;
  device->useSetA = 0;
  device->formatterType = config.formatterType;
  device->depthA = w[RQ_SINK_DEPTH_A];
  device->depthB = w[RQ_SINK_DEPTH_B];
  return 0;
}

// Steps 1 to 6 of the colour parameter; -1 when the chosen plane set's
// colour space is none the rules know (the block is then left as it is
// from that step on).
int32_t SIF_Device_BuildColorParameter(SIF_DeviceContext* device, RQ_ColorParam* block, bool) {
  CST_Set<int32_t>(block, CST_GLOBAL_FLAGS, 0);
  const SIF_RenderParameter& chosen =
      device->selector == 1 ? device->renderA
      : device->selector != 0 ? device->renderB
      : device->useSetA       ? device->renderA
                              : device->renderB;
  CST_Set<int16_t>(block, CST_DEVICE_WORD, 1);
  int16_t mode = CST_Get<int16_t>(block, CST_COLOR_MODE);
  switch (chosen.word[0]) {
    case 0: mode = 4; break;
    case 2: mode = 1; break;
    case 3:
    case 4:
      if (mode < 6) mode = 3;
      break;
    default: return -1;
  }
  // Colour space 0 is the black plane: its lines carry amounts of black at
  // every depth (the formatters complement them into grey levels), so the
  // grey is not turned into a lightness for contone pages.
  CST_Set<int16_t>(block, CST_COLOR_MODE, mode);
  for (size_t t = 0; t < 3; ++t)
    CST_Set<int32_t>(block, CST_TYPE_FLAGS + 4 * t, CST_Get<int32_t>(block, CST_TYPE_FLAGS + 4 * t) & ~2);
  device->pageColor = (mode == 2 || mode == 4 || mode == 5) ? 1 : 2;
  return 0;
}

int32_t SIF_Device_SetColorParameter(SIF_DeviceContext* device, const RQ_ColorParam* color) {
  if (!color || !device->color) return -1;
  RQ_ColorParam built;
  std::memcpy(&built, color, sizeof built);
  SIF_Device_BuildColorParameter(device, &built, false);
  CST_Replace(device->color, &built);
  const IMG_JobStage& imager = velgfx::Stages().imager;
  return imager.setColorParameter ? imager.setColorParameter(device->job, device->color) : -1;
}
