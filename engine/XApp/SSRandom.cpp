/*
 * Draws numbers from two global generators, one for logic and one for graphics. The checked
 * functions first test the current phase against a stream's mask and assert when no bit matches.
 * Raw draws become fractions or bounded integers through two shared helpers, so both streams
 * convert alike.
 */
#include "XApp/SSRandom.h"

#include "XApp/TaskManager.h"

XRandom g_LogicalRandomGenerator;
XRandom g_GraphicalRandomGenerator;

namespace XApp {

// Neither mask holds 1 (idle) or 32 (a service's birth), so checked draws in those phases assert.
uint32_t g_uLogicalMask = 330;
uint32_t g_uGraphicalMask = 404;

namespace {

// The manager's phase; before a manager exists (or after it is gone) its
// global copy, which code outside an update sets together with it.
uint32_t CurrentPhase() {
  TaskManager* pManager = TaskManager::c_pInstance;
  return pManager ? pManager->GetPhase() : TaskManager::g_TaskManagerUpdateTypeShadow;
}

void CheckPhase(uint32_t mask) { ZYM_ASSERT((CurrentPhase() & mask) != 0); }

float ToUnitFloat(uint32_t r) {
  // The masked value has at most 24 bits, which a float holds exactly.
  float f = (float)(r & 0x00FFFFFEu);
  return f / 16777215.0f;
}

// With r = 0x800000 and n = 10, about 0.5 times 10 gives 5; n = 0 gives 0.
uint32_t ToBounded(uint32_t r, uint32_t n) {
  // Single precision at each step: the fraction, the bound, the product.
  float f = ToUnitFloat(r);
  float g = (float)n;
  float p = f * g;
  if (!(p > 0.0f)) return 0;
  // Converting 2^32 or more to uint32_t would be undefined.
  if (p >= 4294967296.0f) return 0xFFFFFFFFu;
  return (uint32_t)p;
}

}  // namespace

uint32_t SSRLogicalRand() {
  CheckPhase(g_uLogicalMask);
  return g_LogicalRandomGenerator.GetRandU();
}

uint32_t SSRLogicalRandUInt(uint32_t n) {
  CheckPhase(g_uLogicalMask);
  return ToBounded(g_LogicalRandomGenerator.GetRandU(), n);
}

float SSRLogicalRandFloat() {
  CheckPhase(g_uLogicalMask);
  return ToUnitFloat(g_LogicalRandomGenerator.GetRandU());
}

void SSRCreateLogicalState(uint32_t seed) {
  CheckPhase(g_uLogicalMask);
  g_LogicalRandomGenerator.CreateState(seed);
}

XRandom::State_t& SSRGetLogicalState() {
  CheckPhase(g_uLogicalMask);
  return g_LogicalRandomGenerator.GetState();
}

void SSRSetLogicalState(const XRandom::State_t& state) {
  CheckPhase(g_uLogicalMask);
  g_LogicalRandomGenerator.GetState() = state;
}

uint32_t SSRGraphicalRand() { return g_GraphicalRandomGenerator.GetRandU(); }

uint32_t SSRGraphicalRandUInt(uint32_t n) {
  CheckPhase(g_uGraphicalMask);
  return ToBounded(g_GraphicalRandomGenerator.GetRandU(), n);
}

float SSRGraphicalRandFloat() { return ToUnitFloat(g_GraphicalRandomGenerator.GetRandU()); }

void SetLogicalRandLog(const char* pPath) {
  if (!pPath) g_LogicalRandomGenerator.SetDebugStream(nullptr);
}

}  // namespace XApp
