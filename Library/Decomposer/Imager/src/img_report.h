#pragma once
// Reports of the imager. They go into the context's log stream, which stays
// closed for a whole job, so they are silent; tests watch them through an
// observer.
#include <functional>
#include <string>

#include "Imager/img_protocol.h"

#define IMG_NULL nullptr

namespace velgfx::imager {

// "REQUIRE(%s) failed\n file = %s\n line = %d\n", then the failure hook.
void ReportRequire(IMG_Context* context, const char* condition, const char* file, int line);
// "%s failed\n file = %s\n line = %d\n".
void ReportFailed(IMG_Context* context, const char* expression, const char* file, int line);
// "Cannot allocate object %s file = %s line = %d\n".
void ReportAllocation(IMG_Context* context, const char* object, const char* file, int line);

// Sees every formatted report; none by default.
using ReportObserver = std::function<void(const std::string&)>;
void SetReportObserver(ReportObserver observer);

// The source names the reports carry.
inline constexpr const char* kImagerFile = "..\\..\\..\\..\\Library\\Decomposer\\Imager\\src\\IMG_Imager.c";
inline constexpr const char* kPageFile = "..\\..\\..\\..\\Library\\Decomposer\\Imager\\src\\IMG_Page.c";
inline constexpr const char* kProcessorFile =
    "..\\..\\..\\..\\Library\\Decomposer\\Imager\\src\\IMG_CommandProcessor.c";
inline constexpr const char* kTerminatorFile =
    "..\\..\\..\\..\\Library\\Decomposer\\Imager\\src\\IMG_CommandFilterTerminator.c";
inline constexpr const char* kRopFilterFile =
    "..\\..\\..\\..\\Library\\Decomposer\\Imager\\src\\IMG_CommandFilterRopReduction.c";
inline constexpr const char* kTagFilterFile = "..\\..\\..\\..\\Library\\Decomposer\\Imager\\src\\IMG_TagFilter2Bit.c";
inline constexpr const char* kPageInterfaceFile =
    "..\\..\\..\\..\\Library\\Decomposer\\Imager\\src\\IMG_PageManagerInterface.c";

}  // namespace velgfx::imager
