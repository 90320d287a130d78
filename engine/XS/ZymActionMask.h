// The traversal mask of the scene-graph actions: how SetMaskBit and
// GetMaskBit of every action set, clear and test a bit of the mask that
// traversal-mask nodes read. Bit numbers are taken modulo 32.
#pragma once

#include <cstdint>

#include "XBase/ZymBase.h"
#include "XCtr/XActionBase.h"

// Sets (bOn) or clears bit `bit` of the action's mask. Returns ZYM_OK.
inline ZRESULT ZymSetActionMaskBit(XActionBase& action, uint32_t bit, bool bOn) {
  const uint32_t mask = 1u << (bit & 31);
  if (bOn)
    action.m_nMaskBits |= mask;
  else
    action.m_nMaskBits &= ~mask;
  return ZYM_OK;
}

// Whether bit `bit` of the action's mask is set.
inline bool ZymGetActionMaskBit(const XActionBase& action, uint32_t bit) {
  return (action.m_nMaskBits & (1u << (bit & 31))) != 0;
}
