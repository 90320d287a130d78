/*
 * Runs a practice range where the player places targets and dummy creatures and changes the wind
 * and water level. A menu action sets m_iMode and shows a tip; from then on ProcessInput handles
 * the pad for that mode, while LogicUpdate copies the cursor's last result and lets the two
 * placing modes act on it. InCollision decides whether a chosen spot is free, sizing its box by
 * the same mode. Dummies are created once in Initialize and then only switched on, moved and
 * parked again, so placing one never creates a creature.
 */
#include "battle/FiringRange.h"

#include "XBase/Vezed.h"
#include "Xrm/XTextInstance.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "battle/TargetMan.h"
#include "camera/Camera.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "frontend/api/IFrontEnd.h"
#include "golf/WeaponsService.h"
#include "hud/HudText.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/TurnLogic.h"
#include "turns/TurnsService.h"

ZYM_DEFINE_CLASS_FULL(FiringRange, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xD2EA5563,
                      0x4FDD, 0x45F0, 0xAB84, 0x87584C6458AB);
ZYM_INTERFACE_MAP(FiringRange, ZYM_INTERFACE(IXSerializable));

FiringRange* FiringRange::c_pTheInstance = nullptr;

FiringRange::FiringRange() { c_pTheInstance = this; }

FiringRange::~FiringRange() {
  m_pTipText = nullptr;
  // Cleared only while it still points here, so destroying an older instance does not wipe out a
  // newer one's pointer.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

// ---- Task operations ---------------------------------------------------------

void FiringRange::Initialize() {
  BaseManager::Initialize();
  m_pTipText = HudText::CreateFont(kTipLayer, "FiringRange");
  if (m_pTipText) {
    m_pTipText->SetPosition(XVector3{240.0f, 10.0f, 0.0f}, false);
    m_pTipText->SetScale(XVector3{kTipSize, kTipSize, kTipSize}, false);
    if (XTextInstance* pText = HudText::AsText(m_pTipText.Get())) {
      pText->SetJustification(kTextJustification_Centre);
      pText->SetColor(XColor4ub{255, 255, 255, 255});
      pText->SetUTF8String("", nullptr);
    }
  }
  m_sTipText = XString();
  SetTipVisible(false);

  m_uNumDummies = 0;
  if (CreaturesService* pPlobs = CreaturesService::Running()) {
    const XString name = g_FrontEnd->GetText("Team.T6.W0");
    for (uint32_t i = 0; i < kMaxDummies; ++i) {
      Plob* p = pPlobs->CreateDummyPlob();
      // A failed creation is skipped without leaving a gap: if the second call gives null, the
      // third dummy goes to index 1. The first m_uNumDummies entries are therefore all filled.
      if (!p) continue;
      p->m_sPlobName = name;
      m_Dummies[m_uNumDummies++] = p;
    }
  }

  m_iMode = kModeIdle;
  m_iLastCursorResult = 0;
  m_bTipActive = 0;
  m_fWind = 0.0f;
  // Has to follow the creation loop, since it walks m_uNumDummies entries. It parks the new
  // dummies inactive until the player places them.
  RemoveDummyPlobs();
  if (WeaponsService* pWeapons = WeaponsService::Running()) pWeapons->RemoveAllTargets();
}

void FiringRange::CleanUp() {
  if (CreaturesService* pPlobs = CreaturesService::Running()) pPlobs->RemoveDummyPlobs();
  // The count and the pointers are dropped together, so a later RemoveDummyPlobs has no removed
  // creature to reach.
  m_uNumDummies = 0;
  for (Plob*& p : m_Dummies) p = nullptr;
  BaseManager::CleanUp();
}

int32_t FiringRange::LogicUpdate(uint32_t time) {
  const TargetMan* pCursor = TargetMan::c_pTheInstance;
  // Copied once per step, before the placing updates, which both read this copy. With no cursor
  // the result is 0.
  m_iLastCursorResult = pCursor ? pCursor->m_iLastResult : 0;
  // Called on every step with true or false, so the zoom setting is withdrawn on the first step
  // after the water mode ends.
  Camera::SetCameraZoomHack(m_iMode == kModeAdjustWater);
  if (m_iMode == kModeAddTargets) Update_AddTargets();
  if (m_iMode == kModeAddDummies) Update_AddDummies();
  return BaseManager::LogicUpdate(time);
}

void FiringRange::ProcessInput(uint32_t, uint32_t mask, uint32_t player) {
  m_Pad.GetPhysicalInput(mask, player, this);
  const uint32_t held = m_Pad.m_uHeld;
  const uint32_t pressed = m_Pad.m_uPressed;
  switch (m_iMode) {
    case kModeAdjustWater: {
      BackdropService& backdrop = BackdropService::Instance();
      const Plob* pCurrent = PlobMan::GetRunningCurrentPlob();
      // Up and down act while held, one kWaterStep per call. The limits are tested before the
      // step, so the level can pass them by up to one step. Without a current creature there is no
      // upper limit to compare with, and the water cannot be raised.
      if (float level = 0.0f; backdrop.GetWaterLevel(level)) {
        if ((held & kPadUp) && pCurrent && level < pCurrent->GetPosition().y - kWaterBelowCreature)
          backdrop.SetWaterLevel(level + kWaterStep);
        else if ((held & kPadDown) && level >= 0.0f)
          backdrop.SetWaterLevel(level - kWaterStep);
      }
      if (pressed & kPadCircle) EndAction();
      break;
    }
    case kModeAdjustWind:
      // Wind reacts to presses, not to holding, so each press is one kWindStep. Left wins if both
      // arrive together.
      if (pressed & kPadLeft) {
        if (m_fWind > -kMaxWind) m_fWind -= kWindStep;
      } else if (pressed & kPadRight) {
        if (m_fWind < kMaxWind) m_fWind += kWindStep;
      } else if (pressed & kPadCircle) {
        EndAction();
      }
      break;
    case kModeAddDummies:
      // Triangle clears the dummies but stays in the mode, so more can be placed. The mode is left
      // through the cursor's cancelled result in Update_AddDummies; adding targets works the same
      // way.
      if (pressed & kPadTriangle) RemoveDummyPlobs();
      break;
    case kModeAddTargets:
      if (pressed & kPadTriangle)
        if (WeaponsService* pWeapons = WeaponsService::Running()) pWeapons->RemoveAllTargets();
      break;
    default:
      break;
  }
}

// This class's own record holds a single byte, so the mode, wind, dummies and targets are reset
// here instead of being read back from it.
void FiringRange::PreRestoreSnapshot() {
  BaseManager::PreRestoreSnapshot();
  m_iMode = kModeIdle;
  m_iLastCursorResult = 0;
  m_bTipActive = 0;
  m_fWind = 0.0f;
  RemoveDummyPlobs();
  if (WeaponsService* pWeapons = WeaponsService::Running()) pWeapons->RemoveAllTargets();
}

uint32_t FiringRange::SnapshotTo(SnapshotWriter& out) {
  // The own byte goes ahead of the base's data, and RestoreFrom must read in that same order.
  const uint32_t n = out.PutU8(m_uSnapshotByte);
  return n + BaseManager::SnapshotTo(out);
}

uint32_t FiringRange::RestoreFrom(SnapshotReader& in) {
  uint8_t value = 0;
  const uint32_t n = in.GetU8(value);
  if (in.IsApplying() && !in.IsFailed()) m_uSnapshotByte = value;
  return n + BaseManager::RestoreFrom(in);
}

// ---- The pause menu's actions -------------------------------------------------

void FiringRange::AddTargets() {
  // Must come before StartTargeting: cancelling a targeted weapon ends targeting, and in the other
  // order it would end the session just begun.
  CancelTargetedWeapons();
  if (TargetMan* pCursor = TargetMan::c_pTheInstance) pCursor->StartTargeting(true);
  StartAction(kModeAddTargets, "Text.AddTargetsTip");
}

void FiringRange::AddDummies() {
  CancelTargetedWeapons();
  if (TargetMan* pCursor = TargetMan::c_pTheInstance) pCursor->StartTargeting(true);
  StartAction(kModeAddDummies, "Text.AddDummiesTip");
}

void FiringRange::AdjustWind() {
  // Ended here explicitly because CancelTargetedWeapons does so only when a targeted weapon is
  // held. Otherwise a cursor left from adding targets would stay up during the wind action.
  if (TargetMan* pCursor = TargetMan::c_pTheInstance) pCursor->EndTargeting();
  CancelTargetedWeapons();
  StartAction(kModeAdjustWind, "Text.AdjustWindTip");
}

void FiringRange::AdjustWater() {
  if (TargetMan* pCursor = TargetMan::c_pTheInstance) pCursor->EndTargeting();
  CancelTargetedWeapons();
  StartAction(kModeAdjustWater, "Text.AdjustWaterTip");
}

// Hides the text alone; the mode and m_bTipActive stay, so the action goes on.
void FiringRange::HideTipText() { SetTipVisible(false); }

void FiringRange::StartAction(int32_t mode, const char* pTipKey) {
  m_iMode = mode;
  m_bTipActive = 1;
  ShowTip(pTipKey);
}

void FiringRange::EndAction() {
  m_iMode = kModeIdle;
  m_bTipActive = 0;
  SetTipVisible(false);
}

void FiringRange::ShowTip(const char* pKey) {
  // Kept in a member so that the characters handed to the text outlive this call.
  m_sTipText = g_FrontEnd->GetText(pKey);
  if (XTextInstance* pText = HudText::AsText(m_pTipText.Get())) pText->SetUTF8String(m_sTipText.c_str(), nullptr);
  SetTipVisible(true);
}

void FiringRange::SetTipVisible(bool bVisible) {
  m_bTipShown = bVisible;
  if (m_pTipText) m_pTipText->SetVisibility(bVisible);
}

// ---- The range -------------------------------------------------------------------

bool FiringRange::IsTargetedWeapon(int64_t id) {
  // An id missing from this list makes CancelTargetedWeapons leave that weapon in the creature's
  // hands.
  switch (id) {
    case 1:   // homing missile
    case 6:   // air strike
    case 18:  // concrete donkey
    case 19:  // bunker buster
    case 24:  // super bunker buster
    case 25:  // gas strike
    case 27:  // marked for death
    case 36:  // napalm strike
    case 41:  // teleport
    case 46:  // lightning strike
      return true;
    default:
      return false;
  }
}

void FiringRange::CancelTargetedWeapons() {
  CreaturesService* pPlobs = CreaturesService::Running();
  const Plob* pCurrent = pPlobs ? pPlobs->GetCurrentPlobOrPhantom() : nullptr;
  if (!pCurrent || !IsTargetedWeapon((int64_t)pCurrent->GetWeaponUtilityID())) return;
  // Weapon 0 is set as pending and applied at once, so the change is made before the cursor and
  // the turn are dealt with.
  pPlobs->SetPendingWeaponUtility(0);
  pPlobs->ApplyPendingWeaponUtility();
  if (TargetMan* pCursor = TargetMan::c_pTheInstance) pCursor->EndTargeting();
  // Only a turn that is waiting in its targeting state is moved back to the main state; any other
  // state is left alone.
  if (TurnsService* pTurn = TurnsService::Running(); pTurn && pTurn->GetTurnState() == TurnLogic::Targeting)
    pTurn->StartMainInTurn();
}

void FiringRange::StartSelecting() {
  CancelTargetedWeapons();
  if (TargetMan* pCursor = TargetMan::c_pTheInstance) pCursor->StartTargeting(true);
}

bool FiringRange::InCollision() const {
  // The land is tested first, then the bodies near the cursor. Modes other than the two placing
  // ones have no box and report no collision.
  float halfWidth = 0.0f, halfHeight = 0.0f, raise = 0.0f;
  if (m_iMode == kModeAddTargets) {
    halfWidth = halfHeight = kTargetHalfSize;
    raise = kTargetRaise;
  } else if (m_iMode == kModeAddDummies) {
    halfWidth = kDummyHalfWidth;
    halfHeight = kDummyHalfHeight;
    raise = kDummyRaise;
  } else {
    return false;
  }
  const TargetMan* pCursor = TargetMan::c_pTheInstance;
  if (!pCursor) return false;
  const XVector3 cursor = pCursor->m_vCursorPosition;
  // The land box is centred on the cursor itself; only the box for bodies further down is lifted
  // by raise.
  if (LandscapeService* pLand = LandscapeService::Running();
      pLand && !pLand->GetLandscape()->IsBoxEmpty(cursor.x, cursor.y, halfWidth, halfHeight, nullptr, nullptr))
    return true;
  CollisionsService* pCollisions = CollisionsService::Running();
  if (!pCollisions) return false;
  uint32_t count = 0;
  // The sphere only gathers candidates around the cursor; the box test in the loop decides whether
  // one of them really overlaps.
  CollidableEntity** ppBodies = pCollisions->SphereCheck(cursor, kBodySearchRadius, nullptr, count, 0);
  if (!ppBodies) return false;
  CollisionVolume box;
  box.m_vCentre = XVector3{cursor.x, cursor.y + raise, cursor.z};
  box.m_fHalfWidth = halfWidth;
  box.m_fHalfHeight = halfHeight;
  for (uint32_t i = 0; i < count; ++i) {
    CollidableEntity* pBody = ppBodies[i];
    // A null body gets id -1 and is skipped with bodies whose id is outside the volume table, so
    // GetCollisionVolume is read only for a valid id. The negative test comes first because the
    // cast would turn -1 into a huge number.
    const int32_t id = pBody ? pBody->GetCollisionVolumeId() : -1;
    if (id < 0 || (uint32_t)id >= pCollisions->GetNumVolumes()) continue;
    XVector3 normal = {0.0f, 0.0f, 0.0f};
    if (CollisionMan::CheckVolumesForCollision(box, *pBody->GetCollisionVolume(), XVector3{0.0f, 0.0f, 0.0f}, normal))
      return true;
  }
  return false;
}

void FiringRange::RemoveDummyPlobs() {
  CollisionsService* pCollisions = CollisionsService::Running();
  for (uint32_t i = 0; i < m_uNumDummies; ++i) {
    Plob* p = m_Dummies[i];
    if (!p) continue;
    // Neighbours are prodded before the dummy moves, while its centre is still where it stood;
    // afterwards it would be the parking spot. Dummies already inactive prod nothing. The position
    // stands in for the centre when the volume id is not valid.
    if (p->IsActive() && pCollisions) {
      const int32_t id = p->GetCollisionVolumeId();
      const XVector3 centre = id >= 0 && (uint32_t)id < pCollisions->GetNumVolumes()
                                  ? p->GetCollisionVolume()->m_vCentre
                                  : p->GetPosition();
      pCollisions->ProdNearbyObjects(kProdClasses, centre, kProdRadius, nullptr, false);
    }
    p->SetActive(false);
    p->SetPosition(kDummyParkedAt, kDummyParkedAt, true);
    p->SetAtRest(true);
  }
}

void FiringRange::Update_AddTargets() {
  if (m_iLastCursorResult == TargetMan::kResultCancelled) {
    if (TargetMan* pCursor = TargetMan::c_pTheInstance) pCursor->EndTargeting();
    EndAction();
    return;
  }
  // InCollision runs only on a step with a chosen result, and it needs m_iMode still set to pick
  // the target's box.
  if (m_iLastCursorResult != TargetMan::kResultChosen || InCollision()) return;
  WeaponsService* pWeapons = WeaponsService::Running();
  const TargetMan* pCursor = TargetMan::c_pTheInstance;
  // At kMaxTargets a further choice is ignored, but the mode stays on, so clearing with triangle
  // makes room again.
  if (!pWeapons || !pCursor || pWeapons->GetNumActiveWeaponTargets() >= kMaxTargets) return;
  XVector3 at = pCursor->m_vCursorPosition;
  at.y -= kTargetDrop;
  pWeapons->PlaceTarget(at);
}

void FiringRange::Update_AddDummies() {
  if (m_iLastCursorResult == TargetMan::kResultCancelled) {
    if (TargetMan* pCursor = TargetMan::c_pTheInstance) pCursor->EndTargeting();
    EndAction();
    return;
  }
  if (m_iLastCursorResult != TargetMan::kResultChosen || InCollision()) return;
  const TargetMan* pCursor = TargetMan::c_pTheInstance;
  if (!pCursor) return;
  // Takes the first inactive dummy and stops, so one choice places one dummy: with 0 and 1
  // standing, index 2 is used. When all are active the choice does nothing.
  for (uint32_t i = 0; i < m_uNumDummies; ++i) {
    Plob* p = m_Dummies[i];
    if (!p || p->IsActive()) continue;
    p->SetActive(true);
    const XVector3& cursor = pCursor->m_vCursorPosition;
    p->SetPosition(cursor.x, cursor.y - kDummyDrop, true);
    // Set on each placement, so a reused dummy does not keep the hit points it had before.
    p->m_iHitPoints = kDummyHealth;
    // Dummies join the last team slot: 4 slots give team 3. Zero slots are skipped because the
    // unsigned subtraction would wrap round.
    if (const uint32_t slots = CommonGameData::GetGameSlotCount(); slots != 0) p->m_uTeam = slots - 1;
    break;
  }
}
