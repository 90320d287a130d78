/*
 * Defines the lock count, which starts at 0 and which LeaveLock lowers.
 */
#include "flow/PowerUtil.h"

int32_t PowerUtil::g_nLocks = 0;
