/*
 * Turns calls that name a rope as a plain task object into calls on the NinjaRope behind it.
 * AsRope does the narrowing first; when it gives null, the state and angle getters answer from
 * NinjaRopeFallback and the other calls do nothing. The class adds no fields of its own, so one
 * instance can serve several ropes and every result depends on the object passed in.
 */
#include "battle/NinjaRopeService.h"

#include "battle/NinjaRope.h"

NinjaRopeService& NinjaRopeService::Instance() {
  static NinjaRopeService s_instance;
  return s_instance;
}

NinjaRope* NinjaRopeService::AsRope(TaskObject* pRope) {
  // The null test must come first because GetClass is called through the pointer, and the IsA test
  // must precede the static_cast, which checks nothing itself.
  return pRope && pRope->GetClass()->IsA(&NinjaRope::c_class) ? static_cast<NinjaRope*>(pRope) : nullptr;
}

void NinjaRopeService::MarkPhantomRope(TaskObject* pRope) {
  if (NinjaRope* p = AsRope(pRope)) p->SetPhantom(true);
}

uint32_t NinjaRopeService::GetRopeState(TaskObject* pRope) {
  NinjaRope* p = AsRope(pRope);
  // The qualified name calls the base version directly; an unqualified call would come back into
  // this override.
  return p ? (uint32_t)p->m_State : NinjaRopeFallback::GetRopeState(pRope);
}

float NinjaRopeService::GetLastAngle(TaskObject* pRope) {
  NinjaRope* p = AsRope(pRope);
  return p ? p->m_SwingAngle : NinjaRopeFallback::GetLastAngle(pRope);
}

float NinjaRopeService::GetReleaseAngle(TaskObject* pRope) {
  NinjaRope* p = AsRope(pRope);
  return p ? p->m_TarzanAngle : NinjaRopeFallback::GetReleaseAngle(pRope);
}

void NinjaRopeService::ResetRope(TaskObject* pRope, const XVector3& start, float angle) {
  if (NinjaRope* p = AsRope(pRope)) p->ResetRope(start, angle);
}

void NinjaRopeService::CancelRope(TaskObject* pRope) {
  if (NinjaRope* p = AsRope(pRope)) p->CancelRope();
}

void NinjaRopeService::CalculateRopePosition(TaskObject* pRope) {
  if (NinjaRope* p = AsRope(pRope)) p->CalculateRopePosition();
}

void NinjaRopeService::GetRopeEndPosition(TaskObject* pRope, float& x, float& y) {
  // Without a rope x and y keep the values the caller gave them.
  if (NinjaRope* p = AsRope(pRope)) p->GetRopeEndPosition(x, y);
}

void NinjaRopeService::SetRopeEndPosition(TaskObject* pRope, const XVector3& point, bool bBounce) {
  if (NinjaRope* p = AsRope(pRope)) p->SetRopeEndPosition(point, bBounce);
}

void NinjaRopeService::CheckForLandscapeIntersection(TaskObject* pRope) {
  if (NinjaRope* p = AsRope(pRope)) p->CheckForLandscapeIntersection();
}

void NinjaRopeService::CheckForRopeCut(TaskObject* pRope, const XVector3& centre, float radius) {
  NinjaRope* p = AsRope(pRope);
  // A rope in any state but kHooked ignores the blast circle.
  if (p && p->m_State == NinjaRope::kHooked) p->CheckForRopeCut(centre, radius);
}

void NinjaRopeService::HandleInput(TaskObject* pRope, uint32_t input) {
  if (NinjaRope* p = AsRope(pRope)) p->HandleInput(input);
}

void NinjaRopeService::StartPlobRopeTest(TaskObject* pRope) {
  if (NinjaRope* p = AsRope(pRope)) p->StartPlobRopeTest();
}

void NinjaRopeService::UpdatePlobRopeTest(TaskObject* pRope) {
  if (NinjaRope* p = AsRope(pRope)) p->UpdatePlobRopeTest();
}
