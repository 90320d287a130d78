// The computer player's planners write their state into the manager's
// snapshot record field by field. These helpers share the two things every
// planner needs there: a creature held by pointer goes out as its index in
// the creature manager (-1 for none) and comes back as that creature, and a
// float read from outside must be a finite number.
#pragma once

#include <cmath>
#include <cstdint>

#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "golf/AIStack.h"
#include "physics/CollidableEntity.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"

namespace PlannerStateIO {

// The creature's index in the creature manager, or -1 for none (or for a
// body that is not one of its creatures).
inline int32_t PlobIndexOf(const CollidableEntity* pBody) {
  CreaturesService* pMan = CreaturesService::Running();
  if (!pBody || !pMan) return -1;
  for (uint32_t i = 0; i < pMan->GetNumPlobs(); ++i)
    if (pMan->GetPlob(i) == pBody) return (int32_t)i;
  return -1;
}

// The creature of an index read back: true with null for -1, true with the
// creature for an index the manager holds, false for anything else.
inline bool PlobFromIndex(int32_t index, Plob*& pOut) {
  pOut = nullptr;
  if (index == -1) return true;
  CreaturesService* pMan = CreaturesService::Running();
  if (!pMan || index < 0 || (uint32_t)index >= pMan->GetNumPlobs()) return false;
  pOut = pMan->GetPlob((uint32_t)index);
  return pOut != nullptr;
}

// Reads a float and fails the reader when it is not a finite number.
inline uint32_t GetFinite(SnapshotReader& in, float& value) {
  const uint32_t n = in.GetFloat(value);
  if (!std::isfinite(value)) {
    value = 0.0f;
    in.Fail();
  }
  return n;
}

// A stack of the planners: its 256 entries, then its top index.
constexpr uint32_t kStackStateSize = 4 * AIStack::kCapacity + 4;

inline uint32_t WriteStack(SnapshotWriter& out, const AIStack& stack) {
  uint32_t n = 0;
  for (uint32_t i = 0; i < AIStack::kCapacity; ++i) n += out.PutU32(stack.GetEntries()[i]);
  return n + out.PutS32(stack.GetTopIndex());
}

// Reads a stack's entries and top index; a top outside the stack, or a
// live entry not below entryLimit, fails the reader.
inline uint32_t ReadStack(SnapshotReader& in, uint32_t (&entries)[AIStack::kCapacity], int32_t& top,
                          uint32_t entryLimit) {
  uint32_t n = 0;
  for (uint32_t& e : entries) n += in.GetU32(e);
  n += in.GetS32(top);
  if (top < -1 || top >= (int32_t)AIStack::kCapacity) {
    top = -1;
    in.Fail();
    return n;
  }
  for (int32_t i = 0; i <= top; ++i)
    if (entries[i] >= entryLimit) in.Fail();
  return n;
}

}  // namespace PlannerStateIO
