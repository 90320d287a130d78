/*
 * Forwards questions and commands about creatures to the running PlobMan, so that callers need no
 * check that a manager exists. The manager or its current creature is fetched again on each call
 * and not cached here, so answers follow a change of manager or turn. Creatures are found by id,
 * through FindPlob or the manager's table, or by body, through FindBody or a table scan. Where a
 * lookup fails, a method does nothing, returns a plain value such as null, 0, -1 or false, or
 * calls the CreaturesFallback version.
 */
#include "creatures/CreaturesService.h"

#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "sound/SoundMan.h"
#include "visuals/BaseMesh.h"

namespace {

// The sound a creature marked for death plays, from the weapons' bank.
constexpr uint32_t kMarkedSoundBank = 18;
constexpr uint32_t kMarkedSound = 66;

// Among the running manager's creatures that are active and visible within
// the radius of the point, the nearest (the first on a tie) that the test
// accepts; null when none is.
template <typename Test>
Plob* NearestShownPlob(const XVector3& point, float radius, Test test) {
  const PlobMan* pMan = PlobMan::c_pTheInstance;
  if (!pMan) return nullptr;
  Plob* pBest = nullptr;
  float best = 0.0f;
  for (uint32_t i = 0; i < pMan->GetNumPlobs(); ++i) {
    Plob* p = pMan->GetPlob(i);
    // The test runs last, so it is handed only creatures that exist, are active and are visible,
    // and needs no null check of its own.
    if (!p || !p->IsActive() || !(p->m_uFlags & Plob::kFlagVisible) || !test(*p)) continue;
    const XVector3& v = p->GetPosition();
    const float dx = v.x - point.x, dy = v.y - point.y, dz = v.z - point.z;
    // Distances stay squared, which saves a square root. With radius 5, a creature offset by (3,
    // 4, 0) gives 25, which is not above 25, so it counts as within.
    const float d = dx * dx + dy * dy + dz * dz;
    if (d > radius * radius) continue;
    // best means nothing until pBest is set, hence the null test first. The strict comparison
    // keeps the earlier table entry when two distances are equal.
    if (!pBest || d < best) {
      pBest = p;
      best = d;
    }
  }
  return pBest;
}

}  // namespace

CreaturesService& CreaturesService::Instance() {
  static CreaturesService s_instance;
  return s_instance;
}

// The service object outlives any manager, so a caller that keeps this pointer after the manager
// has gone still gets valid, manager-less answers.
CreaturesService* CreaturesService::Running() { return PlobMan::c_pTheInstance ? &Instance() : nullptr; }

CollidableEntity* CreaturesService::GetCurrentPlob() { return PlobMan::GetRunningCurrentPlob(); }

// Position and team are written together or not at all; on false the caller's values stay as they
// were.
bool CreaturesService::GetCurrentPlobPlace(XVector3& position, uint32_t& team) {
  const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  if (!pPlob) return false;
  position = pPlob->GetPosition();
  team = pPlob->m_uTeam;
  return true;
}

bool CreaturesService::GetCurrentPlobFacing(XVector3& position, uint32_t& facing) {
  const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  if (!pPlob) return false;
  position = pPlob->GetPosition();
  facing = pPlob->m_eFacing;
  return true;
}

bool CreaturesService::GetCurrentPlobAimAngle(float& degrees) {
  const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  if (!pPlob) return false;
  degrees = pPlob->m_fAimAngle;
  return true;
}

void CreaturesService::SwitchOffRuvaUtility(bool bAtOnce) {
  if (Plob* pPlob = PlobMan::GetRunningCurrentPlob()) pPlob->SetRuvaUtilityActivity(false, bAtOnce);
}

uint32_t CreaturesService::GetCurrentRuvaUtility() {
  const Plob* p = PlobMan::GetRunningCurrentPlob();
  // The qualified name runs the base class version directly. An unqualified call would reach this
  // override again and recurse without end.
  return p ? p->m_eRuvaUtility : CreaturesFallback::GetCurrentRuvaUtility();
}

uint32_t CreaturesService::GetCurrentActiveRuvaUtility() {
  Plob* p = PlobMan::GetRunningCurrentPlob();
  return p ? p->GetCurrentActiveRuvaUtility() : CreaturesFallback::GetCurrentActiveRuvaUtility();
}

bool CreaturesService::IsRuvaUtilityActive(uint32_t utility) {
  const Plob* p = PlobMan::GetRunningCurrentPlob();
  return p && p->IsRuvaUtilityActive(utility);
}

void CreaturesService::PlayCurrentPlobSoundEvent(uint32_t soundEvent) {
  if (Plob* pPlob = PlobMan::GetRunningCurrentPlob()) pPlob->PlaySoundEvent(soundEvent);
}

void CreaturesService::PlayCurrentPlobAnim(const char* pAnimName) {
  Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  if (!pPlob || !pAnimName) return;
  // These two steps come before the mesh check, so a creature without a mesh is also stopped and
  // has its weapon put away.
  pPlob->StopPlobAnim();
  pPlob->HideWeapon();
  BaseMesh* pMesh = pPlob->GetMesh();
  if (!pMesh) return;
  const int32_t anim = pMesh->GetAnimID(pAnimName);
  // A negative id means there is no clip to play. Testing it while still signed keeps -1 from
  // turning into 4294967295 in the cast.
  if (anim >= 0) pMesh->PlayAnim((uint32_t)anim, 1.0f, false, false, 0.0f, false);
}

Plob* CreaturesService::FindPlob(uint32_t id) {
  const PlobMan* pPlobs = PlobMan::c_pTheInstance;
  // The bound is tested before GetPlob is called: with 4 creatures, ids 0 to 3 pass and 4 gives
  // null. An accepted id can still yield null from the manager, so callers test the result either
  // way.
  return pPlobs && id < pPlobs->GetNumPlobs() ? pPlobs->GetPlob(id) : nullptr;
}

uint32_t CreaturesService::GetNumPlobs() {
  const PlobMan* pPlobs = PlobMan::c_pTheInstance;
  return pPlobs ? pPlobs->GetNumPlobs() : 0;
}

int32_t CreaturesService::GetCurrentPlobId() {
  // The real current creature: the phantom the computer player tries moves
  // with changes no statistic.
  const PlobMan* pPlobs = PlobMan::c_pTheInstance;
  // The index is given only while a real creature is there; GetCurrentPlobIndex passes it on
  // without that condition.
  return pPlobs && pPlobs->GetRealPlob() ? pPlobs->GetCurrentIndex() : -1;
}

// Writes through the returned pointer change the creature's own statistics, and the pointer is
// null for an unknown id.
uint32_t* CreaturesService::GetPlobStats(uint32_t id) {
  Plob* pPlob = FindPlob(id);
  return pPlob ? pPlob->m_Stats : nullptr;
}

bool CreaturesService::IsPlobInPlay(uint32_t id) {
  const Plob* pPlob = FindPlob(id);
  return pPlob && pPlob->IsActive();
}

bool CreaturesService::HasPlobWalked(uint32_t id) {
  const Plob* pPlob = FindPlob(id);
  return pPlob && (pPlob->m_uFlags & Plob::kFlagWalked) != 0;
}

uint32_t CreaturesService::GetPlobSpeechBank(uint32_t id) {
  const Plob* pPlob = FindPlob(id);
  return pPlob ? pPlob->m_uSpeechBank : CreaturesFallback::GetPlobSpeechBank(id);
}

XString CreaturesService::GetPlobName(uint32_t id) {
  const Plob* pPlob = FindPlob(id);
  return pPlob ? pPlob->m_sPlobName : XString();
}

void CreaturesService::PlayPlobSound(uint32_t id, uint32_t sound) {
  if (Plob* pPlob = FindPlob(id)) pPlob->PlaySound(sound, Plob::kNoSpeechBank, false);
}

// An unknown id also gives 0, so a result of 0 does not prove that the creature exists.
uint32_t CreaturesService::GetPlobTeam(uint32_t id) {
  const Plob* pPlob = FindPlob(id);
  return pPlob ? pPlob->m_uTeam : 0;
}

// The body is compared by address and never dereferenced, so a pointer to any kind of collidable
// entity may be passed.
Plob* CreaturesService::FindBody(const CollidableEntity* pBody) {
  const PlobMan* pPlobs = PlobMan::c_pTheInstance;
  if (!pPlobs || !pBody) return nullptr;
  // Scans all kMaxPlobs slots and not just the first GetNumPlobs, so a creature in a slot past the
  // count is found too. Empty slots are skipped by the null test.
  for (uint32_t i = 0; i < PlobMan::kMaxPlobs; ++i) {
    Plob* p = pPlobs->GetPlob(i);
    if (p && static_cast<const CollidableEntity*>(p) == pBody) return p;
  }
  // The phantom is held apart from the table, so it needs its own comparison.
  Plob* pPhantom = pPlobs->GetPhantom();
  return pPhantom && static_cast<const CollidableEntity*>(pPhantom) == pBody ? pPhantom : nullptr;
}

void CreaturesService::ProdNearbyPlobs(const XVector3& point, float radius, CollidableEntity* pPlob, bool bFlag) {
  // FindBody turns the body into a creature here; a null body or one that is no creature reaches
  // the manager as null.
  if (PlobMan* pPlobs = PlobMan::c_pTheInstance) pPlobs->ProdNearbyPlobs(point, radius, FindBody(pPlob), bFlag);
}

bool CreaturesService::IsPlob(CollidableEntity* pBody) { return FindBody(pBody) != nullptr; }

// The lookup goes through FindBody, so the phantom is judged by its state as well.
bool CreaturesService::IsBlasted(CollidableEntity* pBody) {
  const Plob* p = FindBody(pBody);
  return p && p->m_eState == Plob::Blasted;
}

float CreaturesService::GetPlobCushionMineCoef() {
  return PlobMan::c_pTheInstance ? PlobMan::c_pTheInstance->GetTweaks().m_fPlobCushionMineCoef
                                 : CreaturesFallback::GetPlobCushionMineCoef();
}

void CreaturesService::AdjustPlobBounce(CollidableEntity* pBody, XVector3& velocity) {
  const Plob* pPlob = FindBody(pBody);
  const PlobMan* pMan = PlobMan::c_pTheInstance;
  if (!pPlob || !pMan) return;
  const PlobMan::Tweaks& tweaks = pMan->GetTweaks();
  // The two rules stack, so x can be scaled twice. With example coefficients 0.5 for the back flip
  // and 0.8 for falling, a velocity of (10, 5, 0) becomes (4, 4, 0) when both apply.
  if (pPlob->m_uFlags2 & Plob::kFlag2Jumped) velocity.x = velocity.x * tweaks.m_fBackFlipHorizontalCoef;
  if (pPlob->m_eState == Plob::Falling) {
    velocity.x = velocity.x * tweaks.m_fFallingBounceCoef;
    velocity.y = velocity.y * tweaks.m_fFallingBounceCoef;
    velocity.z = velocity.z * tweaks.m_fFallingBounceCoef;
  }
}

uint32_t CreaturesService::GetDropObstacleCreatures(float* pX, uint32_t max) {
  const PlobMan* pMan = PlobMan::c_pTheInstance;
  if (!pMan || !pX) return 0;
  uint32_t n = 0;
  // n counts values written, not table slots, so skipped creatures leave no gaps: with creatures 0
  // and 2 active out of three, pX[0] and pX[1] are filled and 2 is returned. The test against max
  // keeps writes within the caller's array.
  for (uint32_t i = 0; i < pMan->GetNumPlobs() && n < max; ++i) {
    const Plob* p = pMan->GetPlob(i);
    if (p && p->IsActive()) pX[n++] = p->GetPosition().x;
  }
  return n;
}

bool CreaturesService::GetFirstAIPlobPendingDamage(int32_t& damage) {
  const PlobMan* pMan = PlobMan::c_pTheInstance;
  if (!pMan) return false;
  for (uint32_t i = 0; i < pMan->GetNumPlobs(); ++i) {
    const Plob* p = pMan->GetPlob(i);
    // The search ends at the first computer creature, active or not, and whatever its damage, so
    // true can come with a damage of 0.
    if (p && p->IsAI()) {
      damage = p->m_iPendingDamage;
      return true;
    }
  }
  return false;
}

float CreaturesService::GetPlobCollisionRadius(CollidableEntity* pBody) {
  const PlobMan* pMan = PlobMan::c_pTheInstance;
  // Refusing a null body matters for the scan below: an empty slot would compare equal to it and
  // then be dereferenced.
  if (!pMan || !pBody) return 0.0f;
  for (uint32_t i = 0; i < pMan->GetNumPlobs(); ++i)
    if (pMan->GetPlob(i) == pBody) return pMan->GetPlob(i)->GetCollisionRadius();
  // Catches a current creature that is not in the table, as the phantom may be during a trial. A
  // phantom that is not current gets 0.
  if (pBody == pMan->GetCurrentPlob()) return pMan->GetCurrentPlob()->GetCollisionRadius();
  return 0.0f;
}

bool CreaturesService::IsComputerPlob(CollidableEntity* pBody, bool& bPhantom) {
  const PlobMan* pMan = PlobMan::c_pTheInstance;
  if (!pMan || !pBody) return false;
  const Plob* pPlob = nullptr;
  // The scan stops as soon as pPlob is set. The current creature is tried afterwards, since a
  // phantom would not turn up in the table.
  for (uint32_t i = 0; i < pMan->GetNumPlobs() && !pPlob; ++i)
    if (pMan->GetPlob(i) == pBody) pPlob = pMan->GetPlob(i);
  if (!pPlob && pMan->GetCurrentPlob() == pBody) pPlob = pMan->GetCurrentPlob();
  if (!pPlob || !pPlob->IsAI()) return false;
  // Written only on the way to a true result, so bPhantom has no meaning after false.
  bPhantom = pPlob->IsPhantom();
  return true;
}

CollidableEntity* CreaturesService::GetNearestPlob(const XVector3& point) {
  const PlobMan* pMan = PlobMan::c_pTheInstance;
  return pMan ? pMan->GetNearestPlob(point) : nullptr;
}

bool CreaturesService::IsPlobSpeechPlaying() {
  PlobMan* pMan = PlobMan::c_pTheInstance;
  return pMan && pMan->IsPlobSpeechPlaying();
}

void CreaturesService::PlayPlobRandomSound(CollidableEntity* pBody, const uint32_t* pSounds, uint32_t count) {
  const PlobMan* pMan = PlobMan::c_pTheInstance;
  if (!pMan || !pBody) return;
  // Only the table is scanned. FindBody would accept the phantom as well, whereas here a phantom
  // body stays silent.
  for (uint32_t id = 0; id < pMan->GetNumPlobs(); ++id) {
    Plob* pPlob = pMan->GetPlob(id);
    if (pPlob && static_cast<CollidableEntity*>(pPlob) == pBody) {
      pPlob->PlayRandomSound(pSounds, count, Plob::kNoSpeechBank, false);
      return;
    }
  }
}

void CreaturesService::PlayNearestPlobSound(const XVector3& point, uint32_t sound) {
  const PlobMan* pMan = PlobMan::c_pTheInstance;
  if (Plob* pPlob = pMan ? pMan->GetNearestPlob(point) : nullptr) pPlob->PlaySound(sound, Plob::kNoSpeechBank, false);
}

bool CreaturesService::MarkPlobForDeathNear(const XVector3& point, float radius) {
  // Marked creatures are refused during the search and not after it, so they cannot hide others.
  // With a marked creature at distance 2, an unmarked one at 5 and a radius of 10, the one at 5 is
  // chosen, and a repeated call moves on to the next.
  Plob* pPlob = NearestShownPlob(point, radius, [](const Plob& p) { return p.GetMarkedForDeath() == 0; });
  if (!pPlob) return false;
  pPlob->SetMarkedForDeath(1);
  SoundMan::PlaySound((SoundMan::BankID)kMarkedSoundBank, kMarkedSound);
  return true;
}

bool CreaturesService::FindEnemyPlobTeamNear(const XVector3& point, float radius, uint32_t& team) {
  const Plob* pCurrent = PlobMan::GetRunningCurrentPlob();
  if (!pCurrent) return false;
  const uint32_t own = pCurrent->m_uTeam;
  // Filtering by team inside the search lets an enemy be found behind a nearer teammate. The
  // current creature is ruled out by the same test, as its team is own.
  const Plob* pPlob = NearestShownPlob(point, radius, [own](const Plob& p) { return p.m_uTeam != own; });
  if (!pPlob) return false;
  team = pPlob->m_uTeam;
  return true;
}

// ---- The creature table, the turn and the trials ------------------------------------

Plob* CreaturesService::GetPlob(uint32_t id) {
  // Passes the id on without FindPlob's comparison with the creature count, so the manager alone
  // decides what an id past the count gives.
  const PlobMan* pMan = PlobMan::c_pTheInstance;
  return pMan ? pMan->GetPlob(id) : nullptr;
}

// The same creature as GetCurrentPlob returns, but typed as Plob for callers that need more than
// the collidable body.
Plob* CreaturesService::GetCurrentPlobOrPhantom() { return PlobMan::GetRunningCurrentPlob(); }

Plob* CreaturesService::GetRealPlob() {
  const PlobMan* pMan = PlobMan::c_pTheInstance;
  return pMan ? pMan->GetRealPlob() : nullptr;
}

Plob* CreaturesService::GetPhantomPlob() {
  const PlobMan* pMan = PlobMan::c_pTheInstance;
  return pMan ? pMan->GetPhantom() : nullptr;
}

int32_t CreaturesService::GetPlobIndex(const Plob* pPlob) {
  const PlobMan* pMan = PlobMan::c_pTheInstance;
  return pMan ? pMan->GetPlobIndex(pPlob) : -1;
}

int32_t CreaturesService::GetCurrentPlobIndex() {
  const PlobMan* pMan = PlobMan::c_pTheInstance;
  return pMan ? pMan->GetCurrentIndex() : -1;
}

// The same search as GetNearestPlob, with the result kept as a Plob.
Plob* CreaturesService::FindNearestPlob(const XVector3& point) {
  const PlobMan* pMan = PlobMan::c_pTheInstance;
  return pMan ? pMan->GetNearestPlob(point) : nullptr;
}

Plob** CreaturesService::GetPlobsInRange(const XVector3& point, float radius, uint32_t& count, const Plob* pExclude) {
  PlobMan* pMan = PlobMan::c_pTheInstance;
  // The fallback takes over the whole call, count included; this method never sets count itself.
  if (!pMan) return CreaturesFallback::GetPlobsInRange(point, radius, count, pExclude);
  return pMan->GetPlobsInRange(point, radius, count, pExclude);
}

int32_t CreaturesService::GetFirstNewlyKilledPlobIndex() {
  const PlobMan* pMan = PlobMan::c_pTheInstance;
  return pMan ? pMan->GetFirstNewlyKilledPlobIndex() : -1;
}

uint32_t CreaturesService::GetPlobFeedback() {
  const PlobMan* pMan = PlobMan::c_pTheInstance;
  return pMan ? pMan->GetPlobFeedback() : CreaturesFallback::GetPlobFeedback();
}

// Both values come from the manager's tweaks, and neither is written on false.
bool CreaturesService::GetGraveTweaks(float& mass, float& restitution) {
  const PlobMan* pMan = PlobMan::c_pTheInstance;
  if (!pMan) return false;
  mass = pMan->GetTweaks().m_fGraveMass;
  restitution = pMan->GetTweaks().m_fGraveRestitution;
  return true;
}

TaskObject* CreaturesService::GetNinjaRope() {
  const PlobMan* pMan = PlobMan::c_pTheInstance;
  return pMan ? pMan->GetNinjaRope() : nullptr;
}

void CreaturesService::PlayPlobSpeech(uint32_t bank, uint32_t index, bool bForce) {
  if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->PlayPlobSpeech(bank, index, bForce);
}

void CreaturesService::StopPlobSpeech() {
  if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->StopPlobSpeech();
}

void CreaturesService::ProcessPlobInput(uint32_t time, uint32_t mask, uint32_t player) {
  // Input that arrives while no manager runs is dropped, not kept for a later one.
  if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->ProcessInput(time, mask, player);
}

void CreaturesService::SetCurrentPlob(uint32_t index) {
  if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->SetCurrentPlob(index);
}

void CreaturesService::SetPendingWeaponUtility(int32_t id) {
  if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->SetPendingWeaponUtility(id);
}

bool CreaturesService::ApplyPendingWeaponUtility() {
  PlobMan* pMan = PlobMan::c_pTheInstance;
  // False covers both a missing manager and the manager's own false, so a caller cannot tell the
  // two apart from the result.
  return pMan && pMan->ApplyPendingWeaponUtility();
}

// This and the turn steps below are single forwards. No order among them is enforced here, so the
// caller that drives the turn has to choose it.
void CreaturesService::ProcessMarkedForDeath() {
  if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->ProcessMarkedForDeath();
}

void CreaturesService::ActivateSuddenDeath() {
  if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->ActivateSuddenDeath();
}

void CreaturesService::ApplyPendingDamage() {
  if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->ApplyPendingDamage();
}

void CreaturesService::AppendPoisonDamage() {
  if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->AppendPoisonDamage();
}

void CreaturesService::ApplyTotemEffects() {
  if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->ApplyTotemEffects();
}

void CreaturesService::SetPlobAddons() {
  if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->SetPlobAddons();
}

void CreaturesService::ResetPlobAnims() {
  if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->ResetPlobAnims();
}

// The result is null without a manager, so a caller has to test it before setting the creature up.
Plob* CreaturesService::CreateDummyPlob() {
  PlobMan* pMan = PlobMan::c_pTheInstance;
  return pMan ? pMan->CreateDummyPlob() : nullptr;
}

void CreaturesService::RemoveDummyPlobs() {
  if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->RemoveDummyPlobs();
}

void CreaturesService::StartPhantomPlobTest(Plob* pBase, bool bCollide) {
  // The phantom calls are passed on as they come; nothing here checks that a start came before an
  // activation or an end.
  if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->StartPhantomPlobTest(pBase, bCollide);
}

void CreaturesService::ActivatePhantomPlob() {
  if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->ActivatePhantomPlob();
}

void CreaturesService::SuspendPhantomPlob() {
  if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->SuspendPhantomPlob();
}

void CreaturesService::EndPhantomPlobTest() {
  if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->EndPhantomPlobTest();
}

uint32_t CreaturesService::StartPlobInputTest(uint32_t mode, PlobSimData* pSim) {
  PlobMan* pMan = PlobMan::c_pTheInstance;
  // A result is needed even without a manager, so the fallback supplies it; the methods below that
  // return nothing simply skip the call.
  return pMan ? pMan->StartPlobInputTest(mode, pSim) : CreaturesFallback::StartPlobInputTest(mode, pSim);
}

void CreaturesService::UpdatePlobInputTest() {
  if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->UpdatePlobInputTest();
}

void CreaturesService::StopPlobInputTest(uint32_t mode) {
  if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->StopPlobInputTest(mode);
}

void CreaturesService::EndPlobInputTest(uint32_t mode) {
  if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->EndPlobInputTest(mode);
}

void CreaturesService::StartRuvaPlobInputTest(PlobSimData* pSim) {
  if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->StartRuvaPlobInputTest(pSim);
}

void CreaturesService::UpdateRuvaPlobInputTest() {
  if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->UpdateRuvaPlobInputTest();
}

void CreaturesService::EndRuvaPlobInputTest() {
  if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->EndRuvaPlobInputTest();
}

void CreaturesService::StartPlobBlastTest(Plob* pPlob, const XVector3& push) {
  if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->StartPlobBlastTest(pPlob, push);
}

bool CreaturesService::UpdatePlobBlastTest(XVector3& out) {
  PlobMan* pMan = PlobMan::c_pTheInstance;
  // out is filled, if at all, by whichever of the two answers, and the bool comes from the same
  // place.
  return pMan ? pMan->UpdatePlobBlastTest(out) : CreaturesFallback::UpdatePlobBlastTest(out);
}

void CreaturesService::ActivatePhantomRope() {
  if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->ActivatePhantomRope();
}

void CreaturesService::SuspendPhantomRope() {
  if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->SuspendPhantomRope();
}

void CreaturesService::StartPlobRopeTest(const XVector3& point) {
  // Each rope call looks the manager up again, so if it goes away in the middle of a trial, the
  // remaining update and end calls do nothing.
  if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->StartPlobRopeTest(point);
}

void CreaturesService::UpdatePlobRopeTest() {
  if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->UpdatePlobRopeTest();
}

void CreaturesService::EndPlobRopeTest() {
  if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->EndPlobRopeTest();
}
