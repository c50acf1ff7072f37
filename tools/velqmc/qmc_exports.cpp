// Stand-in for the outside colour-conversion library. It records each call
// (name and its main arguments) in a log the tests read, answers 0 unless
// a test sets another answer for a function, and "converts" by inverting
// every byte so that a test can see which pixels went through it.
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>

#include "velwin/export.h"

namespace {

struct State {
  std::mutex lock;
  std::string log;
  std::map<std::string, int32_t> answers;
  intptr_t handle = 0x51;
};

State& Shared() {
  static State state;
  return state;
}

int32_t Answer(const char* name, const std::string& line) {
  State& s = Shared();
  std::lock_guard<std::mutex> guard(s.lock);
  s.log += line + "\n";
  const auto it = s.answers.find(name);
  return it == s.answers.end() ? 0 : it->second;
}

std::string Format(const char* pattern, auto... values) {
  char line[256];
  std::snprintf(line, sizeof line, pattern, values...);
  return line;
}

}  // namespace

VEL_EXPORT_C intptr_t QMC_LoadQMC32(const char* path) {
  Answer("QMC_LoadQMC32", std::string("QMC_LoadQMC32 ") + (path ? path : "(null)"));
  return path != nullptr && *path != '\0' ? Shared().handle : 0;
}

VEL_EXPORT_C int32_t QMC_FreeQMC32(intptr_t handle) {
  return Answer("QMC_FreeQMC32", Format("QMC_FreeQMC32 %ld", long(handle)));
}

VEL_EXPORT_C int32_t QMC_CreateParam_Begin32(intptr_t handle, int32_t mode, void*, int32_t keepHolding) {
  return Answer("QMC_CreateParam_Begin32", Format("QMC_CreateParam_Begin32 %ld %d %d", long(handle), mode, keepHolding));
}

VEL_EXPORT_C int32_t QMC_CreateParam32(intptr_t handle, const uint8_t* pixels, int32_t width, int32_t height) {
  return Answer("QMC_CreateParam32",
                Format("QMC_CreateParam32 %ld %dx%d first %d", long(handle), width, height, pixels ? pixels[0] : -1));
}

VEL_EXPORT_C int32_t QMC_CreateParam_End32(intptr_t handle) {
  return Answer("QMC_CreateParam_End32", Format("QMC_CreateParam_End32 %ld", long(handle)));
}

VEL_EXPORT_C int32_t QMC_DeleteParam32(intptr_t handle) {
  return Answer("QMC_DeleteParam32", Format("QMC_DeleteParam32 %ld", long(handle)));
}

VEL_EXPORT_C int32_t QMC_ColorConvert32(intptr_t handle, const uint8_t* pixels, uint8_t* output, int32_t width,
                                        int32_t height) {
  const int32_t answer =
      Answer("QMC_ColorConvert32", Format("QMC_ColorConvert32 %ld %dx%d", long(handle), width, height));
  if (answer == 0 && pixels != nullptr && output != nullptr && width > 0 && height > 0)
    for (int64_t i = 0; i < int64_t(width) * height * 3; ++i) output[i] = uint8_t(255 - pixels[i]);
  return answer;
}

// Test controls.
VEL_EXPORT_C void VelQmc_Reset() {
  State& s = Shared();
  std::lock_guard<std::mutex> guard(s.lock);
  s.log.clear();
  s.answers.clear();
}

VEL_EXPORT_C void VelQmc_SetAnswer(const char* function, int32_t answer) {
  State& s = Shared();
  std::lock_guard<std::mutex> guard(s.lock);
  s.answers[function] = answer;
}

// The log so far; valid until the next call.
VEL_EXPORT_C const char* VelQmc_Log() {
  static std::string copy;
  State& s = Shared();
  std::lock_guard<std::mutex> guard(s.lock);
  copy = s.log;
  return copy.c_str();
}
