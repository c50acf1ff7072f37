#pragma once
// The job's colour transforms: device RGB to sRGB through input curves and a
// matrix or a 17 x 17 x 17 grid (a colour temperature table or an ICC
// profile), the brightness/saturation/contrast matrix and the grey curve.
// Pixels are three bytes blue, green, red.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

inline constexpr int kTransformUnusable = -1;
inline constexpr int kTransformMatrix = 0;
inline constexpr int kTransformGrid = 1;

inline constexpr int kGridSide = 17;
inline constexpr std::size_t kGridNodes = kGridSide * kGridSide * kGridSide;

struct ColorTransform {
  std::array<std::array<uint16_t, 256>, 3> curves{};  // red, green, blue
  std::array<std::array<int32_t, 3>, 3> matrix{};     // 16.16; rows red, green, blue output
  // Nodes of three uint16 (red, green, blue); index red x 289 + green x 17 + blue.
  std::unique_ptr<uint16_t[]> grid;
  int32_t mode = kTransformUnusable;
  // The matrix at the eight corners of the top cell (corner index red x 4 +
  // green x 2 + blue, three channels each).
  std::array<int32_t, 24> highlight{};
  int32_t highlightFlag = 0;
};

struct ColorMatrix {
  std::array<int32_t, 9> m{};        // 16.16, rows red, green, blue output
  std::array<int32_t, 3> offset{};   // 16.16; the integer part is used
};

struct GrayCurve {
  int32_t gain = 0;    // 16.16
  int32_t offset = 0;  // 16.16; the integer part is used
};

using Matrix3 = std::array<std::array<double, 3>, 3>;

// Converts count pixels; a null transform or one of another mode copies.
void ConvertColorsLut(const ColorTransform* transform, const uint8_t* in, uint8_t* out, std::size_t count);
// Converts count pixels; a null matrix copies.
void ConvertColorsMatrix(const ColorMatrix* matrix, const uint8_t* in, uint8_t* out, std::size_t count);
// One grey byte through the curve.
uint8_t ApplyGrayCurve(const GrayCurve& curve, uint8_t value);

// Temperature 5000, 6500 or 9300 kelvin; gamma x 10 of 10, 14, 18, 22 or
// 26. 0, or -1 (mode unusable) for any other value.
int BuildColorTemperatureTable(ColorTransform* transform, uint32_t temperature, uint32_t gammaTimes10);
// Frees the grid; mode unusable, no highlight.
void FreeColorTransform(ColorTransform* transform);
// Values clamped to -100..100. 0, or -1 for a null record.
int BuildColorMatrix(ColorMatrix* matrix, int32_t brightness, int32_t saturation, int32_t contrast);
int BuildGrayCurve(GrayCurve* curve, int32_t brightness, int32_t contrast);

// Linear sRGB from the connection space's XYZ for a profile of the given
// media white: the white adapted to D65, then XYZ to linear sRGB. Nothing
// for a white whose chromaticity is undefined.
std::optional<Matrix3> BuildAdaptedOutputMatrix(double whiteX, double whiteY, double whiteZ);

// Stores a matrix as 16.16 and, when asked, the top cell's corners. False
// when a value does not fit.
bool StoreTransformMatrix(ColorTransform* transform, const Matrix3& matrix, bool highlight);

// The sRGB transfer function over 12-bit linear values.
const std::array<uint8_t, 4096>& SrgbOutputTable();
