#pragma once
// Export markers. Every shared library builds with hidden visibility; what it
// marks here is all that another module can see.

#define VEL_EXPORT __attribute__((visibility("default")))
#define VEL_EXPORT_C extern "C" __attribute__((visibility("default")))

// The platform layer's own entry points.
#define VELWIN_API VEL_EXPORT_C
#define VELWIN_EXPORT VEL_EXPORT
