// What the library exports: c4d_main, g_maxon and g_CpuYieldDelegate, nothing else.
#pragma once
#if defined(_WIN32)
#define TS_EXPORT __declspec(dllexport)
#else
#define TS_EXPORT __attribute__((visibility("default")))
#endif
