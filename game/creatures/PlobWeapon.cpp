// The creature's side of the weapons: which weapon or utility it has
// chosen, how it draws, holds, aims and hides it, what the fire button does
// with it, and how a running utility ends when something else is chosen.
#include <cmath>

#include "Xrm/XMeshInstance.h"
#include "Xrm/XSpriteSetInstance.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "golf/ClubMeterInfo.h"
#include "golf/Weapon.h"
#include "golf/WeaponData.h"
#include "golf/WeaponMan.h"
#include "golf/WeaponsService.h"
#include "hud/api/IHud.h"
#include "input/GamePad.h"
#include "physics/CollisionMan.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"
#include "turns/api/ITurns.h"
#include "tutorials/api/ITutorials.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

// These indices are static, so all creatures share one set: it belongs to whichever weapon or
// utility SetWeapon or SetUtility looked up last. -1 stands for an animation that is missing or
// not looked up, and the code that plays them tests for it.
int32_t Plob::m_uDrawWeaponAnimIdx = -1;
int32_t Plob::m_uAimWeaponAnimIdx[kNumClubs] = {-1, -1, -1, -1};
int32_t Plob::m_uFireWeaponAnimIdx[kNumClubs] = {-1, -1, -1, -1};
int32_t Plob::m_uHoldWeaponAnimIdx = -1;
int32_t Plob::m_uDrawUtilityAnimIdx = -1;
int32_t Plob::m_uHoldUtilityAnimIdx = -1;
int32_t Plob::m_uUtilityDrawAnimIdx = -1;
int32_t Plob::m_uUtilityHoldAnimIdx = -1;
int32_t Plob::m_uUtilityAimNinjaropeAnimIdx = -1;
int32_t Plob::m_uUtilityTurnJetpackAnimIdx = -1;
int32_t Plob::m_uUtilityJetpackBurnerAnimIdx = -1;
int32_t Plob::m_uUtilityFireDrillAnimIdx = -1;
int32_t Plob::m_uUtilityOpenParachuteAnimIdx = -1;
int32_t Plob::m_uUtilityCloseParachuteAnimIdx = -1;
int32_t Plob::m_uUtilityCoastParachuteAnimIdx = -1;
int32_t Plob::m_JetpackSmokeNodeId = -1;

// Bazooka, HomingMissile, Grenade, ClusterBomb, BananaBomb, Dynamite,
// Shotgun, Uzi, FirePunch, DragonBall, BlowTorch, Mine, Sheep, Kamikaze,
// HolyHandGrenade, GasPump, Termite, Ferret, Totem, SentryGun, BaseballBat,
// SuperSheep, PetrolBomb, BuffaloOfLies, Electromagnet, Surrender,
// PneumaticDrill and EmergencyTeleport end invisibility.
const uint8_t Plob::g_LoseInvisibility[kLastUtility + 1] = {
    1, 1, 1, 1, 1, 1, 0, 1, 1, 1,  // 0-9
    1, 0, 0, 0, 1, 1, 1, 1, 0, 0,  // 10-19
    1, 1, 1, 1, 0, 0, 1, 0, 0, 0,  // 20-29
    1, 1, 1, 1, 1, 0, 0, 1, 0, 0,  // 30-39
    0, 0, 0, 1, 1, 0, 0, 0, 1, 0,  // 40-49
};

namespace {

// While this bit is set in m_uFlags the held object outlives its utility: SetUtility plays its
// "Base" animation instead of destroying it, and CancelCurrentUtility leaves it in place.
constexpr uint32_t kFlagSurrenderHeld = 0x2000;
constexpr uint32_t kTurnStateBeginGame = 2;
constexpr uint32_t kCameraFollowMode = 15;
constexpr uint32_t kLogicTypeGolf = 4;

bool In(uint32_t id, std::initializer_list<uint32_t> ids) {
  for (uint32_t i : ids)
    if (i == id) return true;
  return false;
}

// Weapons aimed at a target point (the creature goes to Targeting).
bool IsTargeted(uint32_t id) { return In(id, {1, 6, 18, 19, 24, 25, 27, 29, 36}); }
// Choices the turn logic does not remember as the selection.
bool IsNotRemembered(uint32_t id) { return IsTargeted(id) || In(id, {39, 41, 46, 47}); }
// Usable from the rope, the jet pack or the parachute without ending it.
bool IsUsableOnMovementUtility(uint32_t id) { return In(id, {0, 2, 3, 4, 5, 15, 16, 20, 26, 30, 33, 37, 44, 45}); }

uint32_t CurrentClubIndex() {
  WeaponsService* pMan = WeaponsService::Running();
  return pMan ? pMan->GetCurrentClub() : WeaponMan::kClubNone;
}

// Gives -1 when the wrapper, its inner mesh or the name is null, so callers can pass optional
// names from the look table straight in.
int32_t AnimOf(BaseMesh* pMesh, const char* pName) {
  return pMesh && pName && pMesh->m_pMesh ? pMesh->GetAnimID(pName) : -1;
}

void PlayOnce(BaseMesh* pMesh, int32_t anim, float speed) {
  if (pMesh && anim >= 0) pMesh->PlayAnim((uint32_t)anim, speed, false, false, 0.0f, false);
}

}  // namespace

const Plob::UtilityLook Plob::kUtilityLooks[kNumUtilityLooks] = {
    {38, "NinjaropeHeld", 255, "DrawNinjarope", nullptr, "Draw", nullptr},
    {39, "GirderHatHeld", 255, "DrawGirder", "HoldGirder", "DrawGirder", "HoldGirder"},
    {40, "Jetpack", 7, "FireJetpack", nullptr, nullptr, nullptr},
    {41, "TeleporterHeld", 255, "DrawTeleport", "HoldTeleport", "DrawTeleport", "HoldTeleport"},
    {42, "SkipGoHeld", 255, "DrawSkipGo", "HoldSkipGo", "DrawSkipGo", "HoldSkipGo"},
    {43, "SurrenderHeld", 255, "DrawSurrender", "HoldSurrender", "DrawSurrender", "HoldSurrender"},
    {44, "PneumaticDrillHeld", 255, "DrawDrill", "HoldDrill", "DrawDrill", "HoldDrill"},
    {45, "PlobParachute", 255, nullptr, nullptr, nullptr, nullptr},
    {46, "LightningHeld", 255, "DrawLightning", "HoldLightning", "DrawTeleport", "HoldTeleport"},
    {47, "GirderHatHeld", 255, "DrawGirder", "HoldGirder", "DrawGirder", "HoldGirder"},
    {48, "TeleporterHeld", 255, "DrawTeleport", "HoldTeleport", "DrawTeleport", "HoldTeleport"},
};

// The result points into the static table and is not to be freed. An id without a row, such as a
// weapon's or kNone, gives null, which SetUtility takes as nothing to hold.
const Plob::UtilityLook* Plob::FindUtilityLook(uint32_t id) {
  for (const UtilityLook& look : kUtilityLooks)
    if (look.m_uId == id) return &look;
  return nullptr;
}

Weapon* Plob::HeldWeapon() {
  WeaponsService* pMan = WeaponsService::Running();
  return pMan ? pMan->GetWeapon() : nullptr;
}

ClubMeterInfo* Plob::CurrentClubMeter() {
  WeaponsService* pMan = WeaponsService::Running();
  if (!pMan) return nullptr;
  ClubRecord* pClub = pMan->GetClubs()->GetCurrentClubRecord();
  return pClub ? &pClub->m_Meter : nullptr;
}

bool Plob::MainMeshPlays(std::initializer_list<int32_t> anims) const {
  if (!m_pMesh) return false;
  const int32_t current = m_pMesh->GetCurrentAnim();
  // An idle mesh reports a negative index, and unset slots hold -1. Without this exit an idle mesh
  // would match any unset slot in the list and count as playing it.
  if (current < 0) return false;
  for (int32_t anim : anims)
    if (anim == current) return true;
  return false;
}

void Plob::SettleAndStopAnim() {
  LeaveFallAnim();
  if (m_pMesh) m_pMesh->StopAnim(false);
}

void Plob::DestroyHeldMesh() {
  if (m_pHeldMesh) m_pHeldMesh->DestroyMesh();
}

float Plob::SnapKamikazeAim(float a) { return Weapon::SnapAimTo45(a); }

// Being chosen is not being in use: the utility must be set and the creature must also be in the
// matching state. Utilities other than rope, jet pack and parachute answer false even while they
// run.
bool Plob::IsUsingUtility() const {
  switch (m_uUtility) {
    case kUtilityRope:
      return m_eState == OnNinjaRope;
    case kUtilityJetPack:
      return m_eState == OnJetPack;
    case kUtilityParachute:
      return m_eState == OnParachute;
    default:
      return false;
  }
}

void Plob::ResetHeldWeapon() {
  WeaponsService* pMan = WeaponsService::Running();
  Weapon* pHeld = pMan ? pMan->GetWeapon() : nullptr;
  if (!pHeld) return;
  // A set utility wins over the weapon. When both read as -1 there is nothing to reset.
  const int32_t id = (int32_t)m_uUtility != -1 ? (int32_t)m_uUtility : (int32_t)m_uWeapon;
  if (id != -1) pHeld->ResetWeapon(id);
}

// Ends the running utility if the choice requires it, then sets up the new weapon or utility.
// False means the choice was refused before anything was cancelled; fall damage still due from
// Recovering has been applied even then.
bool Plob::SelectWeaponUtility(uint32_t id) {
  if (m_eState == Recovering) ApplyFallDamage();
  WeaponsService* pWeapons = WeaponsService::Running();
  if (id == kNone || id > kLastUtility || !pWeapons || !pWeapons->CurrentPlobCanFire(id)) return false;
  // The cancel stands first in the condition because it must run for each accepted id, remembered
  // or not. When it returns false the old utility goes on, and m_uSelected is left alone here.
  if (CancelCurrentUtility(id) && !IsNotRemembered(id)) m_uSelected = id;
  // Read after the cancel, so it is true only when the movement utility was kept. Choosing 44 on
  // the jet pack keeps the pack: SetUtility is skipped below and 44 is stored as pending.
  const bool bOnMovementUtility = (m_eState & (OnJetPack | OnNinjaRope | OnParachute)) != 0;

  if (id <= kLastWeapon) {
    SetWeapon(id);
    if (id == kWeaponKamikaze) m_fAimAngle = SnapKamikazeAim(m_fAimAngle);
    pWeapons->SelectWeapon(m_uWeapon);
    if ((m_uFlags & kFlagWeaponOut) && m_eState != OnParachute) DrawWeapon();
    // No targeted id is in the list of those usable on a movement utility, so Targeting cannot cut
    // off a rope, pack or parachute that was kept. For other weapons, a movement utility still set
    // here survived SetWeapon, so it stays the selection and the state is not forced to Idle.
    if (IsTargeted(id))
      ChangePlobState(Targeting);
    else if (m_uUtility == kUtilityRope || m_uUtility == kUtilityJetPack || m_uUtility == kUtilityParachute)
      m_uSelected = m_uUtility;
    else
      ChangePlobState(Idle);
    return true;
  }

  // Has to come before SetUtility, which overwrites the animation indices HideWeapon uses to
  // recognise the old pose. It also clears kFlagWeaponPose, without which the DrawWeapon calls
  // below would return at once.
  HideWeapon();
  if (!bOnMovementUtility) SetUtility(id);
  pWeapons->DeselectWeapon();
  switch (id) {
    case kUtilityRope:
      if (m_uFlags & kFlagWeaponOut) {
        DrawWeapon();
        ChangePlobState(Idle);
      }
      break;
    case kUtilityGirder:
      StartPlacingGirder(kGirderPieces);
      break;
    case kUtilityBridgeKit:
      StartPlacingGirder(kBridgeKitPieces);
      break;
    // These are only made ready here; the fire button starts them in
    // HandleInput_FireButton_Utility.
    case kUtilityJetPack:
    case kUtilityEmergencyTeleport:
    case kUtilityInvisibility:
      ChangePlobState(Idle);
      break;
    case kUtilityTeleport:
      m_uFlags |= kFlagVisible;
      m_uTimer = 0;
      m_fGravityFactor = 0.0f;
      SetVelocity(0.0f, 0.0f, false);
      ChangePlobState(Teleporting);
      // Written after the state change, so that the state begins at step 1 whatever the change
      // itself does to the step.
      m_uStateStep = 1;
      break;
    case kUtilitySkipGo:
      // Gravity stays off while the turn is skipped. CancelCurrentUtility puts the factor back to
      // 1 and stops the sound started here, so the two places have to be changed together.
      m_fGravityFactor = 0.0f;
      SetAtRest(true);
      ChangePlobState(SkippingGo);
      if (m_pSounds[4]) m_pSounds[4]->Play(false);
      break;
    case kUtilitySurrender:
      m_fGravityFactor = 0.0f;
      SetAtRest(true);
      ChangePlobState(Surrendering);
      break;
    case kUtilityDrill:
    case kUtilityParachute:
      // On a rope, pack or parachute that goes on, the choice is only noted. m_uUtility keeps
      // naming the one in use, and SelectBestAlternativeWeapon can take up the pending id later.
      if (bOnMovementUtility) {
        m_uSelected = m_uPendingWeapon = id;
        m_uWeapon = kNone;
      } else if (id == kUtilityDrill) {
        if (m_uFlags & kFlagWeaponOut) DrawWeapon();
        m_fGravityFactor = 1.0f;
        m_uDrillCounter = 0;
        ChangePlobState(UsingDrill);
        m_uStateStep = kDrillReady;
      } else {
        ChangePlobState(Idle);
      }
      break;
    case kUtilityLightningStrike:
      m_fGravityFactor = 0.0f;
      SetVelocity(0.0f, 0.0f, false);
      ChangePlobState(UsingLightningStrike);
      m_uStateStep = 1;
      break;
    default:
      break;
  }
  return true;
}

void Plob::SetWeapon(uint32_t id) {
  m_uWeapon = id;
  // A movement utility in use keeps its object and animations: the weapon is recorded as current
  // and pending, and nothing else is touched.
  if ((m_uUtility == kUtilityJetPack && m_eState == OnJetPack) ||
      (m_uUtility == kUtilityRope && m_eState == OnNinjaRope) ||
      (m_uUtility == kUtilityParachute && m_eState == OnParachute)) {
    m_uPendingWeapon = id;
    return;
  }
  SetUtility(kNone);
  const uint32_t club = CurrentClubIndex();
  const int32_t aim = club < kNumClubs ? m_uAimWeaponAnimIdx[club] : -1;
  // Must run before the indices are reset, since afterwards the old weapon's pose could no longer
  // be recognised and would stay on the creature. A club index outside the table gives -1, which
  // never matches.
  if (MainMeshPlays({aim, m_uHoldWeaponAnimIdx, m_uDrawWeaponAnimIdx})) SettleAndStopAnim();
  m_uDrawWeaponAnimIdx = m_uHoldWeaponAnimIdx = -1;
  for (uint32_t i = 0; i < kNumClubs; ++i) m_uAimWeaponAnimIdx[i] = m_uFireWeaponAnimIdx[i] = -1;
  m_uFlags &= ~kFlagWeaponPose;
  WeaponsService* pWeapons = WeaponsService::Running();
  // For kNone or an id above the last weapon there is no data, and the method ends with the weapon
  // indices at -1 and the pose flag clear.
  const WeaponData* pData = pWeapons && id <= kLastWeapon ? pWeapons->GetWeaponData((int32_t)id) : nullptr;
  if (!pData) return;
  BaseMesh* pMesh = m_pMesh.Get();
  const XString* names = pData->m_resources.names;
  if (!names[WeaponData::kRes_DrawAnim].IsEmpty()) {
    m_uDrawWeaponAnimIdx = AnimOf(pMesh, names[WeaponData::kRes_DrawAnim]);
    if (pMesh && pMesh->GetCurrentAnim() < 0) PlayOnce(pMesh, m_uDrawWeaponAnimIdx, 1.0f);
  }
  // The aim name in the data acts only as a switch: slots 0 to 2 take "AimClub" and slot 3 takes
  // "AimPutter", whatever the name says. The hold animation is looked up only for a weapon without
  // an aim name.
  if (!names[WeaponData::kRes_AimAnim].IsEmpty()) {
    const int32_t club = AnimOf(pMesh, "AimClub");
    for (uint32_t i = 0; i < 3; ++i) m_uAimWeaponAnimIdx[i] = club;
    m_uAimWeaponAnimIdx[3] = AnimOf(pMesh, "AimPutter");
  } else if (!names[WeaponData::kRes_HoldAnim].IsEmpty()) {
    m_uHoldWeaponAnimIdx = AnimOf(pMesh, names[WeaponData::kRes_HoldAnim]);
  }
  if (!names[WeaponData::kRes_FireAnim].IsEmpty()) {
    m_uFireWeaponAnimIdx[0] = AnimOf(pMesh, "AimClub");
    // Copied from the aim table, so the aim block above has to be done first.
    m_uFireWeaponAnimIdx[1] = m_uAimWeaponAnimIdx[1];
    m_uFireWeaponAnimIdx[2] = m_uAimWeaponAnimIdx[2];
    m_uFireWeaponAnimIdx[3] = AnimOf(pMesh, "AimPutter");
  }
}

// Meant to be called repeatedly: each mesh gets its hold animation only once it plays nothing, so
// a draw animation is not cut short. The two meshes are tested separately and may change over at
// different times.
void Plob::PlayUtilityHoldAnims() {
  if (m_pMesh && m_pMesh->GetCurrentAnim() < 0 && m_uHoldUtilityAnimIdx >= 0)
    m_pMesh->PlayAnim((uint32_t)m_uHoldUtilityAnimIdx, 1.0f, true, false, 0.0f, false);
  BaseMesh* pHeld = m_pHeldMesh.Get();
  if (pHeld && pHeld->m_pMesh && pHeld->GetCurrentAnim() < 0 && m_uUtilityHoldAnimIdx >= 0)
    pHeld->PlayAnim((uint32_t)m_uUtilityHoldAnimIdx, 1.0f, true, false, 0.0f, false);
}

// With both at -1, PlayUtilityHoldAnims starts nothing until SetUtility looks up new ones.
void Plob::ClearUtilityHoldAnims() { m_uHoldUtilityAnimIdx = m_uUtilityHoldAnimIdx = -1; }

// Replaces the held object and refreshes the utility's animation indices. An id without a look
// removes the old object but leaves the indices as they were, which lets a later HideWeapon still
// recognise and stop the old utility's pose on the main mesh.
void Plob::SetUtility(uint32_t id) {
  m_uUtility = id;
  BaseMesh* pHeld = m_pHeldMesh.Get();
  if (pHeld && pHeld->m_pMesh) {
    if (m_uFlags & kFlagSurrenderHeld) {
      const int32_t base = pHeld->GetAnimID("Base");
      if (base >= 0) pHeld->PlayAnim((uint32_t)base, 1.0f, false, false, 0.0f, false);
    } else {
      pHeld->DestroyMesh();
    }
  }
  const UtilityLook* pLook = FindUtilityLook(id);
  if (!pLook || !pHeld) return;
  // The name is set first, then the mesh is created; the lookups below need the created mesh, as
  // AnimOf gives -1 without one.
  pHeld->PemblesExtraSpecialSecretInitialiseMesh(pLook->m_pMesh);
  pHeld->CreateMesh(pLook->m_uLayer);
  ColourHands(pHeld->m_pMesh.Get());
  BaseMesh* pMain = m_pMesh.Get();
  m_uUtilityDrawAnimIdx = AnimOf(pHeld, pLook->m_pHeldDraw);
  m_uUtilityHoldAnimIdx = AnimOf(pHeld, pLook->m_pHeldHold);
  m_uDrawUtilityAnimIdx = AnimOf(pMain, pLook->m_pMainDraw);
  m_uHoldUtilityAnimIdx = AnimOf(pMain, pLook->m_pMainHold);
  switch (id) {
    case kUtilityRope: {
      m_uUtilityAimNinjaropeAnimIdx = AnimOf(pHeld, "AimNinjarope");
      const int32_t aim = AnimOf(pMain, "AimNinjarope");
      // The rope has one aim pose, so the four club slots share it and the current club makes no
      // difference.
      for (int32_t& a : m_uAimWeaponAnimIdx) a = aim;
      break;
    }
    case kUtilityJetPack:
      m_uUtilityTurnJetpackAnimIdx = AnimOf(pHeld, "TurnJetpack");
      m_uUtilityJetpackBurnerAnimIdx = AnimOf(pHeld, "Afterburn");
      m_JetpackSmokeNodeId = pHeld->m_pMesh ? pHeld->m_pMesh->GetPaperNodeID("locator1") : -1;
      break;
    case kUtilitySurrender:
      m_uUtilityFireSurrenderAnimIdx = AnimOf(pHeld, "FireSurrender");
      break;
    case kUtilityDrill:
      m_uUtilityFireDrillAnimIdx = AnimOf(pHeld, "FireDrill");
      break;
    case kUtilityParachute:
      m_uUtilityOpenParachuteAnimIdx = AnimOf(pHeld, "FireParachuteStart");
      m_uUtilityCloseParachuteAnimIdx = AnimOf(pHeld, "FireParachuteEnd");
      m_uUtilityCoastParachuteAnimIdx = AnimOf(pHeld, "FireParachuteLoop");
      break;
    default:
      break;
  }
  PlayOnce(pHeld, m_uUtilityDrawAnimIdx, 1.0f);
  PlayOnce(pMain, m_uDrawUtilityAnimIdx, id == kUtilitySkipGo ? 0.67f : 1.0f);
  // The mesh had to exist for the lookups above. The indices and the smoke node id are plain
  // numbers and stay stored after it is destroyed.
  if (id == kUtilityJetPack || id == kUtilityParachute) {
    // Their objects show only while in use.
    pHeld->DestroyMesh();
    m_uFlags &= ~kFlagWeaponOut;
  }
}

// Goes by the creature's state, not by m_uUtility, to decide what to end. True means the way is
// free for the new choice and the utility has been set to kNone, which is also the answer when
// nothing was running; false means the running one was kept.
bool Plob::CancelCurrentUtility(uint32_t id) {
  bool bCancel = true;
  switch (m_eState) {
    case OnNinjaRope:
      if (IsUsableOnMovementUtility(id))
        bCancel = false;
      else
        StopUsingNinjaRope();
      break;
    case OnJetPack:
      if (IsUsableOnMovementUtility(id))
        bCancel = false;
      else
        StopUsingJetPack();
      break;
    case OnParachute:
      // Id 45 is in the usable list, so it keeps a rope or a pack going, but chosen while the
      // parachute is open it closes the parachute.
      if (IsUsableOnMovementUtility(id) && id != kUtilityParachute)
        bCancel = false;
      else
        StopUsingParachute(true);
      break;
    case UsingDrill:
      StopUsingPneumaticDrill();
      break;
    case UsingGirder: {
      m_fGravityFactor = 1.0f;
      ChangePlobState(Idle);
      if (PlobMan* pMan = PlobMan::c_pTheInstance)
        if (XSpriteSetInstance* pGirder = pMan->GetGirderSprite()) pGirder->SetVisibility(false);
      DestroyHeldMesh();
      LeaveFallAnim();
      if (RuvaCamera* pCamera = CameraMan::GetTheCamera()) pCamera->SetCameraMode(kCameraFollowMode);
      break;
    }
    case Teleporting:
    case EmergencyTeleport: {
      uint32_t turnState = 0;
      // A state that cannot be read counts as not beginning the game. Teleporting at the beginning
      // of the game leaves the effect's emitters running; an emergency teleport destroys them in
      // any turn state.
      const bool bBeginGame = g_Turns->GetTurnLogicState(turnState) && turnState == kTurnStateBeginGame;
      if ((m_eState == EmergencyTeleport || !bBeginGame) && m_pTeleportEffect)
        m_pTeleportEffect->DestroyEmitters(true, true);
      DestroyHeldMesh();
      LeaveFallAnim();
      ChangePlobState(Idle);
      break;
    }
    case SkippingGo:
      // Choosing skip go again while it runs stops neither its state nor its sound here.
      if (id == kUtilitySkipGo) {
        bCancel = false;
        break;
      }
      m_fGravityFactor = 1.0f;
      ChangePlobState(Idle);
      DestroyHeldMesh();
      LeaveFallAnim();
      if (m_pSounds[4]) m_pSounds[4]->Stop();
      break;
    case Surrendering:
      m_fGravityFactor = 1.0f;
      ChangePlobState(Idle);
      if (!(m_uFlags & kFlagSurrenderHeld)) {
        DestroyHeldMesh();
        LeaveFallAnim();
      }
      break;
    case UsingLightningStrike:
      DestroyHeldMesh();
      LeaveFallAnim();
      EndLightningStrike();
      ChangePlobState(Idle);
      break;
    default:
      break;
  }
  if (bCancel) SetUtility(kNone);
  // Tested after the switch, whatever the state and even when the utility was kept. The flag is
  // cleared before the call, so CancelNinjaRope already finds it clear.
  if (m_uFlags & kFlagRopeFired) {
    m_uFlags &= ~kFlagRopeFired;
    CancelNinjaRope();
  }
  return bCancel;
}

// Prefers the pending choice, then takes the first id in the list that can be fired. With nothing
// pending, 5 and 15 spent and 0 available, it picks 0. If nothing can be fired, the current choice
// stays.
void Plob::SelectBestAlternativeWeapon() {
  WeaponsService* pWeapons = WeaponsService::Running();
  if (!pWeapons) return;
  uint32_t id = kNone;
  if (m_uPendingWeapon <= kLastUtility && pWeapons->CurrentPlobCanFire(m_uPendingWeapon)) {
    id = m_uPendingWeapon;
  } else {
    for (uint32_t candidate : {5u, 15u, 0u, 2u, 3u, 4u, 20u, 37u, 16u, 32u, 33u, 30u})
      if (pWeapons->CurrentPlobCanFire(candidate)) {
        id = candidate;
        break;
      }
  }
  if (id == kNone) return;
  if (id <= kLastWeapon) {
    pWeapons->SelectWeapon(id);
    SetWeapon(id);
  } else {
    // A utility is only noted as selected and pending here, not started, the same as when one is
    // chosen during a movement utility.
    pWeapons->DeselectWeapon();
    m_uSelected = m_uPendingWeapon = id;
    m_uWeapon = kNone;
  }
  if (g_Tutorials->IsBaseLessonRunning()) g_Tutorials->TutorialAlternateWeaponSelected();
}

// Takes the weapon or utility into the hands once: kFlagWeaponPose turns repeated calls into
// no-ops until HideWeapon, SetWeapon or the failure exit below clears it.
void Plob::DrawWeapon() {
  if (m_uFlags & kFlagWeaponPose) return;
  if (!(m_eState & (OnJetPack | OnNinjaRope))) SettleAndStopAnim();
  BaseMesh* pHeld = m_pHeldMesh.Get();
  if (m_uUtility == kUtilityRope || m_uUtility == kUtilityDrill) {
    // Set before the phantom test, so that a phantom carries the same flags as a real creature
    // while showing and playing nothing.
    m_uFlags |= kFlagWeaponPose;
    if (IsPhantom() || (m_uUtility == kUtilityRope && m_eState == OnNinjaRope)) return;
    if (m_pMesh && m_pMesh->GetCurrentAnim() < 0) PlayOnce(m_pMesh.Get(), m_uDrawUtilityAnimIdx, 1.0f);
    if (pHeld && pHeld->m_pMesh) pHeld->m_pMesh->SetVisibility(true);
    PlayOnce(pHeld, m_uUtilityDrawAnimIdx, 1.0f);
    if (m_uUtility == kUtilityRope) {
      // 1.0 is the animation time of a level aim: UpdateWeapon works it out as (0 + 90) / 90.
      m_fRopeAimTime = 1.0f;
      g_Hud->EnableHudComponent(kHudReticle, true);
    }
    return;
  }
  Weapon* pWeapon = HeldWeapon();
  if (!pWeapon || (m_eState & (OnJetPack | OnNinjaRope | OnParachute))) {
    // Nothing could be drawn, so the flag stays clear and a later call can try again.
    m_uFlags &= ~kFlagWeaponPose;
    return;
  }
  m_uFlags |= kFlagWeaponPose;
  if (IsPhantom()) return;
  pWeapon->DrawWeapon();
  if (m_pMesh && m_pMesh->GetCurrentAnim() < 0) PlayOnce(m_pMesh.Get(), m_uDrawWeaponAnimIdx, 1.0f);
}

void Plob::HideWeapon() {
  g_Hud->EnableHudComponent(kHudReticle, false);
  if (m_uFlags & kFlagWeaponPose) {
    m_uFlags &= ~kFlagWeaponPose;
    if (!IsPhantom()) {
      if (m_uUtility == kUtilityRope || m_uUtility == kUtilityDrill) {
        BaseMesh* pHeld = m_pHeldMesh.Get();
        if (pHeld && pHeld->m_pMesh) {
          pHeld->StopAnim(false);
          // Hidden rather than destroyed, because DrawWeapon shows this same mesh again.
          pHeld->m_pMesh->SetVisibility(false);
        }
      } else if (Weapon* pWeapon = HeldWeapon()) {
        pWeapon->HideWeapon();
      }
    }
  }
  if (MainMeshPlays({m_uAimWeaponAnimIdx[0], m_uAimWeaponAnimIdx[1], m_uAimWeaponAnimIdx[2], m_uAimWeaponAnimIdx[3],
                     m_uHoldWeaponAnimIdx, m_uDrawWeaponAnimIdx, m_uDrawUtilityAnimIdx, m_uHoldUtilityAnimIdx}))
    SettleAndStopAnim();
}

// HideWeapon alone would leave kFlagWeaponOut set, and the next fire press would select the weapon
// again and draw it.
void Plob::PutWeaponAway() {
  m_uFlags &= ~kFlagWeaponOut;
  HideWeapon();
}

void Plob::UpdateWeapon() {
  if (IsPhantom()) return;
  Weapon* pWeapon = HeldWeapon();
  if (!pWeapon) return;
  XVector3 at = GetPosition();
  if (m_uWeapon == kWeaponBazooka) {
    at.x += m_eFacing == 1 ? -1.0f : 1.0f;
    at.y += 1.5f;
  } else {
    at.y += 2.5f;
  }
  pWeapon->SetPosition(at);
  pWeapon->SetFacing(m_eFacing);
  // The rope aims with its own angle, held to 0 to 90 degrees. Other choices use m_fAimAngle,
  // which takes back whatever angle the weapon returns.
  if (m_uUtility == kUtilityRope) {
    m_fAimAngleTarget = m_fAimAngleTarget < 0.0f ? 0.0f : (m_fAimAngleTarget > 90.0f ? 90.0f : m_fAimAngleTarget);
    pWeapon->SetAimAngle(m_fAimAngleTarget);
  } else {
    m_fAimAngle = pWeapon->SetAimAngle(m_fAimAngle);
  }
  pWeapon->SetPowerLevel(m_fPowerBarLevel);
  if (!(m_uFlags & kFlagWeaponPose)) return;
  if (m_uUtility != kUtilityRope) {
    if (m_pMesh && m_pMesh->GetCurrentAnim() < 0) pWeapon->PlayRandomIdle();
    return;
  }
  BaseMesh* pHeld = m_pHeldMesh.Get();
  const bool bDrawing = pHeld && m_uUtilityDrawAnimIdx >= 0 && pHeld->GetCurrentAnim() == m_uUtilityDrawAnimIdx;
  if (bDrawing || m_eState == RopeFalling) return;
  // Maps 0 to 90 degrees onto animation time 1 to 2 and moves at most 0.16 per call. From level to
  // a target of 90 the time goes 1.16, 1.32 and so on to 1.96, then a last 0.04 reaches 2 on the
  // seventh call.
  float step = (m_fAimAngleTarget + 90.0f) / 90.0f - m_fRopeAimTime;
  step = step < -0.16f ? -0.16f : (step > 0.16f ? 0.16f : step);
  m_fRopeAimTime += step;
  if (m_pMesh) m_pMesh->SetAnimTime(m_fRopeAimTime, true);
  const XVector3 o = GetOrientation();
  const float halfPi = 1.57079633f;
  // The body leans with the aim: no roll at time 1, a quarter turn at time 2, with the sign set by
  // the facing.
  SetOrientation(o.x, o.y, (m_fRopeAimTime - 1.0f) * (m_eFacing == 1 ? halfPi : -halfPi), false);
}

bool Plob::HandleInput_FireButton_Weapon() {
  Weapon* pWeapon = HeldWeapon();
  if (!pWeapon) return false;
  if (m_uWeapon <= kLastUtility && g_LoseInvisibility[m_uWeapon]) LoseInvisibility();
  // The weapon should be out but is not in the hands, so it is selected again, which draws it
  // before the shot is handled.
  if ((m_uFlags & kFlagWeaponOut) && !(m_uFlags & kFlagWeaponPose) && !(m_uFlags & kFlagTurnOver))
    SelectWeaponUtility(m_uWeapon);
  const bool bGolf = CommonGameData::c_pTheInstance && CommonGameData::GetLogicType() == kLogicTypeGolf;
  // A jumping creature keeps its state, so firing does not break off the jump.
  if (!bGolf && m_eState != Jumping) ChangePlobState(FiringWeapon);
  // In golf the stroke fires the club; the button does nothing here.
  if (bGolf) return true;
  // Called with the button up as well as down, so the weapon also learns of the release.
  pWeapon->HandleFireButton((m_Pad.m_uHeld & kPadFire) != 0 || IsBallControlHeld());
  return true;
}

// True means the utility used the button. Those that begin as soon as they are chosen, such as
// teleport or skip go, reach the default and return false.
bool Plob::HandleInput_FireButton_Utility() {
  const bool bFire = (m_Pad.m_uHeld & kPadFire) != 0;
  switch (m_uUtility) {
    case kUtilityRope: {
      if (!bFire || (m_uFlags & kFlagRopeFired)) return false;
      // Standing, walking, jumping or falling; or falling from the rope
      // with the rope-again mark clear and attachments left in this use.
      const bool bAfoot = (m_eState & 0x33u) != 0 && m_eState != OnNinjaRope;
      // With the rope out of use, a press shoots it. A creature falling from the rope may shoot
      // again only while the count is not 0. In other cases, such as hanging on it, the press lets
      // go.
      if (bAfoot || (m_eState == RopeFalling && !(m_uFlags & kFlagRopeHitMark) && m_iRopeShotsLeft != 0)) {
        m_uFlags &= ~kFlagRopeHitMark;
        StartUsingNinjaRope();
      } else {
        StopUsingNinjaRope();
      }
      return true;
    }
    case kUtilityJetPack: {
      if (!bFire) return false;
      WeaponsService* pWeapons = WeaponsService::Running();
      if (m_eState == OnJetPack) {
        StopUsingJetPack();
      } else if (pWeapons && pWeapons->CurrentPlobCanFire(kUtilityJetPack) && StartUsingJetPack()) {
        SelectBestAlternativeWeapon();
      }
      return true;
    }
    case kUtilityDrill:
      return HandleInput_FireButton_Utility_PneumaticDrill();
    case kUtilityParachute:
      return HandleInput_FireButton_Utility_Parachute();
    case kUtilityInvisibility:
      return HandleInput_FireButton_Utility_Invisibility();
    case kUtilityEmergencyTeleport: {
      if (!bFire) return false;
      if (WeaponsService* pWeapons = WeaponsService::Running()) pWeapons->ReduceAmmo(kUtilityEmergencyTeleport);
      if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->EmergencyTeleport(m_uTeam);
      if (!IsPhantom()) SoundMan::PlaySound(SoundMan::kBank_Game, 3);
      return true;
    }
    default:
      return false;
  }
}
