// Export macro of the platform library's API.
#pragma once

#if defined(QV_PLATFORM_BUILD)
#define QV_PLATFORM_EXPORT __attribute__((visibility("default")))
#else
#define QV_PLATFORM_EXPORT __attribute__((visibility("default")))
#endif
