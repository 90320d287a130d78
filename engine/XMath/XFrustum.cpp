/*
 * Holds the default view volume and tests whether one is centred.
 */
#include "XMath/XFrustum.h"

#include <cmath>

const XFrustum XFrustum::Default = {-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 1000.0f, false};

bool XFrustum::IsSymmetric() const { return std::fabs(Left + Right) < 0.01f && std::fabs(Top + Bottom) < 0.01f; }
