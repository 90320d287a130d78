/*
 * Answers ICurrentPlob with fixed neutral values and puts the object that gives them into the
 * g_CurrentPlob slot as its fallback. No method reads or changes a creature, so setters drop their
 * argument and getters return the same value on each call. Five of the methods also report through
 * NoteUnansweredMethod what the caller goes without, and the rest stay silent.
 */
#include "creatures/api/CurrentPlobFallback.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

namespace {
// Defined above the slot because objects in one source file are initialised in order, so the
// fallback exists before the slot is given it.
CurrentPlobFallback l_theCurrentPlobFallback;
}  // namespace

GameInterfaceSlot<ICurrentPlob> g_CurrentPlob("ICurrentPlob", l_theCurrentPlobFallback);

uint32_t CurrentPlobFallback::GetCurrentPlobState() { return 0; }
int32_t CurrentPlobFallback::GetCurrentPlobWeapon() { return -1; }
int32_t CurrentPlobFallback::GetCurrentPlobUtility() { return -1; }
float CurrentPlobFallback::GetCurrentPlobAimAngleTarget() { return 0.0f; }
void CurrentPlobFallback::SetCurrentPlobAimAngle(float) {}
// A scale is a factor, so its neutral value is 1: a size of 20 stays 20, where 0 would shrink it
// to nothing.
float CurrentPlobFallback::GetCurrentPlobScale() { return 1.0f; }
uint32_t CurrentPlobFallback::GetCurrentPlobFlags() { return 0; }
bool CurrentPlobFallback::IsCurrentPlobHidden() { return false; }
bool CurrentPlobFallback::IsCurrentPlobHuman() { return false; }
BaseMesh* CurrentPlobFallback::GetCurrentPlobMesh() { return nullptr; }

int32_t CurrentPlobFallback::GetCurrentWeaponUtilityID() {
  // Each reporting method keeps its own flag, which lasts between calls, so a report from one does
  // not use up another's.
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ICurrentPlob::GetCurrentWeaponUtilityID",
                                              "the fuse and magnet keys see no selected weapon");
  return -1;
}

void CurrentPlobFallback::SetCurrentPlobFuseSetting(uint32_t) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ICurrentPlob::SetCurrentPlobFuseSetting",
                                              "the creature keeps its fuse setting");
}

float CurrentPlobFallback::GetCurrentPlobSpinPower() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ICurrentPlob::GetCurrentPlobSpinPower", "shots take no spin");
  return 0.0f;
}

float CurrentPlobFallback::GetCurrentPlobShotOffset() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ICurrentPlob::GetCurrentPlobShotOffset",
                                              "shots start at the creature's position");
  return 0.0f;
}

void CurrentPlobFallback::ColourHeldMeshHands(BaseMesh*) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ICurrentPlob::ColourHeldMeshHands",
                                              "the held mesh's hands keep its colour");
}
