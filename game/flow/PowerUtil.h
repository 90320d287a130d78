// PowerUtil: the platform's power-management lock. Only its release exists
// here; nothing reads the count.
#pragma once

#include <cstdint>

class PowerUtil {
 public:
  static void LeaveLock() { --g_nLocks; }

  static int32_t g_nLocks;
};
