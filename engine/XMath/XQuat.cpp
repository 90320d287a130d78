/*
 * Defines the shared start value for quaternion nodes.
 */
#include "XMath/XQuat.h"

const XQuat XQuat::Identity = {0.0f, 0.0f, 1.0f, 0.0f};
