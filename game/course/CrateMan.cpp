/*
 * Runs the pools of crates and barrels from creation to reuse. Initialize fills every pool and
 * then makes the opening placements; later requests choose a position and contents, take a free
 * body through AllocCrate, set it up with InitType, and either place it or drop it. LogicUpdate
 * closes the cycle by returning gone crates to their pool and by stepping the parachute records,
 * which refer to crates by kind and slot. The live counts tie the two ends together: AllocCrate
 * raises them and LogicUpdate lowers them.
 */
#include "course/CrateMan.h"

#include <cmath>

#include "XApp/SSRandom.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "core/GameOptions.h"
#include "course/Barrel.h"
#include "course/CrateHealth.h"
#include "course/CrateUtility.h"
#include "course/CrateWeapon.h"
#include "data/CommonGameData.h"
#include "data/ScriptMan.h"
#include "golf/WeaponData.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseMesh.h"

ZYM_DEFINE_CLASS_FULL(CrateMan, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x6B2E7C40, 0x5D93,
                      0x4A18, 0x9C27, 0x3E81F4A6D901);
ZYM_INTERFACE_MAP(CrateMan, ZYM_INTERFACE(IXSerializable));

CrateMan* CrateMan::c_pTheInstance = nullptr;

namespace {

// Creates the concrete class but hands it back as a Crate pointer, so all four kinds fit the same
// pool array.
template <class T>
ZymPtr<Crate> MakeCrate() {
  ZymPtr<T> p = ZymCreate<T>();
  return ZymPtr<Crate>(p.Get());
}

ZymPtr<Crate> MakeCrateOfKind(uint32_t kind) {
  switch (kind) {
    case Crate::kKindWeapon:
      return MakeCrate<CrateWeapon>();
    case Crate::kKindUtility:
      return MakeCrate<CrateUtility>();
    case Crate::kKindHealth:
      return MakeCrate<CrateHealth>();
    // Every value past health makes a barrel; the caller's loop only passes 0 to 3.
    default:
      return MakeCrate<Barrel>();
  }
}

// The weapons a cavern crate never holds.
bool IsAirDropped(int32_t id) {
  return id == CrateMan::kAirStrike || id == CrateMan::kConcreteDonkey || id == CrateMan::kBunkerBuster ||
         id == CrateMan::kSuperBunkerBuster || id == CrateMan::kGasStrike || id == CrateMan::kArmageddon ||
         id == CrateMan::kNapalmStrike;
}

}  // namespace

CrateMan::CrateMan() { c_pTheInstance = this; }

CrateMan::~CrateMan() {
  // The instance pointer is cleared only if it still names this manager, so destroying an older
  // one leaves a newer one registered.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
  for (auto& pool : m_Pools)
    for (ZymPtr<Crate>& p : pool) {
      // Each crate is cleaned up while the pool still holds its pointer, and only then let go.
      if (p) p->CleanUp();
      p = nullptr;
    }
}

// ---- Set-up --------------------------------------------------------------------

void CrateMan::Initialize() {
  BaseManager::Initialize();
  // The pools must be full before the placements below, because AllocCrate hands out existing
  // bodies and never creates one.
  for (uint32_t kind = 0; kind < kNumKinds; ++kind) {
    m_LiveCounts[kind] = 0;
    for (uint32_t slot = 0; slot < kCratesPerKind; ++slot) {
      ZymPtr<Crate> p = MakeCrateOfKind(kind);
      // A failed creation leaves a null slot, which is why the loops over the pools test each
      // pointer.
      if (!p) continue;
      p->Initialize();
      // The crate carries its own slot number so that a parachute record can later find it through
      // GetCrate.
      p->m_uSlot = slot;
      if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, p.Get());
      m_Pools[kind][slot] = p;
    }
  }
  for (Parachute& chute : m_Parachutes) chute = Parachute{};

  const SchemeData* pScheme = CommonGameData::c_pTheInstance ? CommonGameData::GetScheme() : nullptr;
  if (pScheme && !pScheme->GetDisableOilDrums()) {
    // One logical random number is drawn and discarded before each barrel. Removing the draw would
    // shift the values that every later logical draw receives.
    for (uint32_t i = 0; i < pScheme->GetNumBarrels(); ++i) {
      (void)XApp::SSRLogicalRandFloat();
      PlaceBarrel();
    }
  }
  if (!CommonGameData::c_pTheInstance) return;
  const uint32_t placements = CommonGameData::GetNumObjectPlacements();
  for (uint32_t i = 0; i < placements && i < CommonGameData::kMaxObjectPlacements; ++i) {
    const CommonGameData::ObjectPlacement* p = CommonGameData::GetObjectPlacement(i);
    if (!p) continue;
    // Scheduled crates come later, at the turn the turn logic drops them.
    if ((p->m_nKind == kPlaceCrate || p->m_nKind == kPlaceHealth) && p->m_nParam[2] > 0) continue;
    PlaceItemFromGameData(i);
  }
}

// ---- Pools ---------------------------------------------------------------------

Crate* CrateMan::GetCrate(uint32_t kind, uint32_t slot) const {
  return kind < kNumKinds && slot < kCratesPerKind ? m_Pools[kind][slot].Get() : nullptr;
}

Crate* CrateMan::AllocCrate(uint32_t kind) {
  if (kind >= kNumKinds) return nullptr;
  // At 30 in use the oldest, by first update time, is told to die, but its slot is not free yet:
  // the in-use flag stays until LogicUpdate finds the crate gone. The new crate therefore comes
  // from the slots still free, two of them when exactly 30 of 32 are taken.
  if (m_LiveCounts[kind] >= kReclaimFrom) {
    Crate* pOldest = nullptr;
    for (const ZymPtr<Crate>& p : m_Pools[kind])
      if (p && p->IsInUse() && (!pOldest || p->m_uFirstUpdateTime < pOldest->m_uFirstUpdateTime)) pOldest = p.Get();
    if (pOldest) {
      pOldest->TellDie();
      // Clearing both state and shown state drops the dying crate's parachute at once. With the
      // two equal, LogicUpdate's free branch does nothing, so ParachuteClosed and the bob clip are
      // not triggered.
      for (Parachute& chute : m_Parachutes)
        if (chute.m_uKind == kind && chute.m_iSlot == (int32_t)pOldest->m_uSlot) chute.m_uState = chute.m_uShown = 0;
    }
  }
  for (const ZymPtr<Crate>& p : m_Pools[kind]) {
    if (!p || p->IsInUse()) continue;
    // Count and flag change together here, and LogicUpdate undoes them together. A caller that
    // gets a crate must go on to set it up, since the slot is already taken.
    ++m_LiveCounts[kind];
    p->m_uStateFlags |= Crate::kFlagInUse;
    return p.Get();
  }
  return nullptr;
}

void CrateMan::RemoveCrate(uint32_t kind, uint32_t slot) {
  // This only starts the dying; the slot and the live count are released by LogicUpdate once the
  // crate is gone.
  if (Crate* p = GetCrate(kind, slot)) p->TellDie();
}

bool CrateMan::AreCratesLeft() const {
  // The loop stops before the barrel kind, so barrels alone do not count as crates left.
  for (uint32_t kind = 0; kind < Crate::kKindBarrel; ++kind)
    for (const ZymPtr<Crate>& p : m_Pools[kind])
      if (p && p->IsInUse() && !p->IsDying() && !p->IsGone()) return true;
  return false;
}

uint32_t CrateMan::GetDropObstacles(bool bAllCrates, float* pX, uint32_t max) const {
  if (!pX) return 0;
  uint32_t n = 0;
  for (const auto& pool : m_Pools)
    for (const ZymPtr<Crate>& p : pool) {
      if (n >= max) return n;
      if (p && !p->IsSuspended() && (bAllCrates || !p->IsAtRest())) pX[n++] = p->GetPosition().x;
    }
  return n;
}

void CrateMan::ProdNearbyCrates(const XVector3& centre, float radius) {
  for (auto& pool : m_Pools)
    for (const ZymPtr<Crate>& p : pool) {
      // Crates already awake need no call, and dying ones are left alone.
      if (!p || !p->IsInUse() || p->IsDying() || !p->IsAtRest()) continue;
      const CollisionVolume* pVolume = CollisionsService::Instance().IsRunning() && p->GetCollisionVolumeId() >= 0
                                           ? p->GetCollisionVolume()
                                           : nullptr;
      const XVector3& at = p->GetPosition();
      const float cx = at.x + (pVolume ? pVolume->m_vOffset.x : 0.0f);
      const float cy = at.y + (pVolume ? pVolume->m_vOffset.y : 4.0f);
      // The crate is treated as a circle around its box, with half the diagonal as radius. Half
      // sizes 2.5 and 3.5 give about 4.3, so a prod of radius 10 reaches 14.3: a crate 12 across
      // and 5 up is 13 away and wakes. Without a collision volume the centre is taken 4 above the
      // position and the radius is 2.5 + 3.5 = 6.
      const float own = pVolume ? std::sqrt(pVolume->m_fHalfWidth * pVolume->m_fHalfWidth +
                                            pVolume->m_fHalfHeight * pVolume->m_fHalfHeight)
                                : Crate::kHalfWidth + Crate::kHalfHeight;
      const float dx = cx - centre.x;
      const float dy = cy - centre.y;
      const float reach = radius + own;
      if (dx * dx + dy * dy <= reach * reach) p->SetAtRest(false);
    }
}

// ---- Contents ------------------------------------------------------------------

void CrateMan::SchemeAmmo(uint8_t* pOut) {
  // Filling with the left-out mark first means that, without a scheme, GetRandomWeapon has no
  // candidates and returns -1, while GetRandomUtility still has its two fixed ones.
  for (uint32_t i = 0; i < ScriptMan::kNumWeapons; ++i) pOut[i] = kAmmoLeftOut;
  if (CommonGameData::c_pTheInstance && CommonGameData::GetScheme())
    CommonGameData::c_pTheInstance->GetCurrentSchemeAmmo(pOut, 0);
}

bool CrateMan::IsCavern() {
  return LandscapeService::Instance().IsRunning() && LandscapeService::Instance().GetLandscape()->IsCavern();
}

float CrateMan::DropHeight() {
  if (!LandscapeService::Instance().IsRunning()) return 0.0f;
  const BaseLandscape& land = *LandscapeService::Instance().GetLandscape();
  // Open landscapes start drops 32 above the world's top, caverns exactly at it. A world 400 high
  // gives 432 or 400, before callers add their random rise.
  return land.GetWorldHeight() + (land.IsCavern() ? 0.0f : 32.0f);
}

int32_t CrateMan::WeightedChoice(const int32_t* pIds, uint32_t count) {
  if (count == 0) return -1;
  float total = 0.0f;
  for (uint32_t i = 0; i < count; ++i) total += GameOptions::GetWeaponUtilChanceModifier((uint32_t)pIds[i]);
  // The draw walks along the summed weights. With weights 1, 2, 1 and a random 0.6, r starts at
  // 2.4; the first weight is not above it, r falls to 1.4, and the second weight, 2, is, so the
  // second id wins. An id of weight zero is passed over, and if all weights are zero the result is
  // -1.
  float r = XApp::SSRLogicalRandFloat() * total;
  for (uint32_t i = 0; i < count; ++i) {
    const float weight = GameOptions::GetWeaponUtilChanceModifier((uint32_t)pIds[i]);
    if (weight > r) return pIds[i];
    r -= weight;
  }
  return -1;
}

int32_t CrateMan::GetRandomWeapon() {
  uint8_t ammo[ScriptMan::kNumWeapons];
  SchemeAmmo(ammo);
  const bool bCavern = IsCavern();
  const bool bNoDonkey =
      CommonGameData::c_pTheInstance && CommonGameData::GetScheme() && CommonGameData::GetScheme()->GetGameType() == 1;
  int32_t ids[kFirstUtility];
  uint32_t count = 0;
  for (int32_t id = 0; id < kFirstUtility; ++id) {
    if (ammo[id] == kAmmoLeftOut || !gf_IsValidWeapon((uint32_t)id)) continue;
    // The blow torch and electromagnet are held back here because GetRandomUtility adds them to
    // its own candidates.
    if (id == kBlowTorch || id == kElectromagnet || id == kTotem) continue;
    if (id == kConcreteDonkey && bNoDonkey) continue;
    if (bCavern && IsAirDropped(id)) continue;
    ids[count++] = id;
  }
  return WeightedChoice(ids, count);
}

int32_t CrateMan::GetRandomUtility() {
  uint8_t ammo[ScriptMan::kNumWeapons];
  SchemeAmmo(ammo);
  const bool bCavern = IsCavern();
  // The range 38 to 49 holds 12 ids, and two more are appended after the loop, so 14 entries are
  // enough even if nothing is filtered out.
  int32_t ids[kLastUtility - kFirstUtility + 3];
  uint32_t count = 0;
  for (int32_t id = kFirstUtility; id <= kLastUtility; ++id) {
    if (ammo[id] == kAmmoLeftOut || !gf_IsValidWeapon((uint32_t)id)) continue;
    if (id == kSkipGo || id == kSurrender) continue;
    if (bCavern && id == kLightningStrike) continue;
    ids[count++] = id;
  }
  // The blow torch and electromagnet come in utility crates whatever the
  // scheme says.
  ids[count++] = kBlowTorch;
  ids[count++] = kElectromagnet;
  return WeightedChoice(ids, count);
}

// ---- Placement -----------------------------------------------------------------

void CrateMan::Drop(Crate* pCrate, float x, float landing, float start) {
  pCrate->DropCrate(x, landing, start);
  for (Parachute& chute : m_Parachutes) {
    // The first free record takes the crate. If all five are busy the loop ends without a match
    // and the crate still falls, just without parachute clips.
    if (chute.m_uState != kChuteFree) continue;
    chute.m_uState = kChuteOpening;
    // The shown state must differ from the opening state, or LogicUpdate would skip playing the
    // opening clip.
    chute.m_uShown = kChuteFree;
    chute.m_uKind = pCrate->m_uKind;
    chute.m_iSlot = (int32_t)pCrate->m_uSlot;
    return;
  }
}

void CrateMan::PlaceItemFromGameData(uint32_t index) {
  if (!CommonGameData::c_pTheInstance || index >= CommonGameData::kMaxObjectPlacements) return;
  const CommonGameData::ObjectPlacement* p = CommonGameData::GetObjectPlacement(index);
  if (!p) return;
  const uint32_t type = p->m_nKind;
  if (type != kPlaceCrate && type != kPlaceHealth && type != kPlaceBarrel) return;
  if (CommonGameData::GetGameType() != 0) return;
  const SchemeData* pScheme = CommonGameData::GetScheme();
  if (pScheme && type != kPlaceBarrel && pScheme->GetDisableCrates()) return;
  if (pScheme && type == kPlaceBarrel && pScheme->GetDisableOilDrums()) return;
  if (!LandscapeService::Instance().IsRunning() || !std::isfinite(p->m_fX) || !std::isfinite(p->m_fY)) return;
  const BaseLandscape& land = *LandscapeService::Instance().GetLandscape();
  // Positions beyond an int are refused rather than truncated.
  if (std::fabs(p->m_fX) > 1.0e9f || std::fabs(p->m_fY) > 1.0e9f) return;
  // Placement positions are whole pixels, with y counted down from the top of the image, while
  // world y goes up. In an image 600 high, a y of 150.7 is cut to 150 and becomes row 450 before
  // scaling to world units.
  const float x = (float)(int32_t)p->m_fX * land.GetWorldUnitsPerPixelAcross();
  const float y = (float)(land.GetImageHeight() - (int32_t)p->m_fY) * land.GetWorldUnitsPerPixelDown();

  const int32_t dropMode = p->m_nParam[0];
  const int32_t contents = p->m_nParam[1];
  // These defaults describe a barrel: no contents, amount 0, and placed directly rather than
  // dropped.
  uint32_t kind = Crate::kKindBarrel;
  uint32_t crateContents = 0;
  uint32_t amount = 0;
  bool bDrop = false;
  if (type == kPlaceCrate) {
    bDrop = dropMode == -1 || dropMode == 0;
    // The contents word is one above the weapon id, with -1 standing for id 0 and 0 for a random
    // draw. A word of 5 gives weapon 4. A draw that finds nothing yields -1 and is refused by the
    // range check below.
    int32_t weapon = contents == -1 ? 0 : contents == 0 ? GetRandomWeapon() : contents - 1;
    if (weapon < 0 || weapon >= (int32_t)ScriptMan::kNumWeapons) return;
    // The blow torch's id, 14, lies in the weapon range but goes into a utility crate, so a
    // contents word of 15 takes a body from the utility pool.
    kind = weapon < kFirstUtility && weapon != kBlowTorch ? Crate::kKindWeapon : Crate::kKindUtility;
    crateContents = (uint32_t)weapon;
    amount = 1;
  } else if (type == kPlaceHealth) {
    bDrop = dropMode == -1 || dropMode == 0;
    kind = Crate::kKindHealth;
    amount = contents == -1 ? 1u : (uint32_t)contents;
  }
  // Allocation comes after every check that can refuse the placement, so a refused one does not
  // use up a slot.
  Crate* pCrate = AllocCrate(kind);
  if (!pCrate) return;
  pCrate->InitType(crateContents, amount);
  if (bDrop)
    Drop(pCrate, x, y, DropHeight() + kDropRise * XApp::SSRLogicalRandFloat());
  else
    pCrate->PlaceCrate(x, y);
}

void CrateMan::PlaceBarrel() {
  if (!LandscapeService::Instance().IsRunning()) return;
  XVector3 at{0.0f, 0.0f, 0.0f};
  // The position is found before a barrel is allocated, so a failed search leaves the pool
  // untouched.
  if (!LandscapeService::Instance().GetRandomPlacement(10.0f, true, at, 0, 0, 1000)) return;
  Crate* pBarrel = AllocCrate(Crate::kKindBarrel);
  if (!pBarrel) return;
  pBarrel->InitType(0, 0);
  pBarrel->PlaceCrate(at.x, at.y);
}

bool CrateMan::AddNewCrate(uint32_t kind, uint32_t count, bool bDrop, float x, float y) {
  if (count == 0 || kind >= kNumKinds) return false;
  bool bFound = false;
  for (uint32_t n = 0; n < count; ++n) {
    float cx = x, landing = y, start = 0.0f;
    // An x of -1 asks for a random position. With a given x, a y of -1 means the landing height is
    // found by casting down from the drop height; any other y is used as the landing height
    // itself.
    if (x != -1.0f) {
      if (y == -1.0f && LandscapeService::Instance().IsRunning())
        landing = LandscapeService::Instance().GetLandscape()->GetYCastDown(x, DropHeight(), DropHeight());
      start = DropHeight() + kDropRise * XApp::SSRLogicalRandFloat();
    } else if (y == -1.0f) {
      if (!LandscapeService::Instance().IsRunning()) continue;
      const XVector3 drop = LandscapeService::Instance().GetRandomDrop(2.9f, -1.0f, true, true, true, false);
      // The returned vector is not a point: it carries the x, the landing height and the start
      // height. A negative x means no position was found, and only this crate of the batch is
      // skipped.
      cx = drop.x;
      landing = drop.y;
      start = drop.z;
      if (cx < 0.0f) continue;
    }
    bFound = true;
    int32_t contents = 0;
    uint32_t amount = 1;
    if (kind == Crate::kKindWeapon || kind == Crate::kKindUtility) {
      contents = kind == Crate::kKindWeapon ? GetRandomWeapon() : GetRandomUtility();
      if (contents == -1) return false;
    } else {
      contents = (int32_t)XApp::SSRLogicalRandUInt(50);
      const SchemeData* pScheme = CommonGameData::c_pTheInstance ? CommonGameData::GetScheme() : nullptr;
      // A missing scheme and a scheme amount of 0 both end up as 25.
      amount = pScheme ? pScheme->GetHealthInCrates() : 0;
      if (amount == 0) amount = 25;
    }
    Crate* pCrate = AllocCrate(kind);
    if (!pCrate) return false;
    pCrate->InitType((uint32_t)contents, amount);
    if (bDrop)
      Drop(pCrate, cx, landing, start);
    else
      pCrate->PlaceCrate(cx, landing);
  }
  return bFound;
}

// ---- Steps ---------------------------------------------------------------------

int32_t CrateMan::LogicUpdate(uint32_t time) {
  BaseManager::LogicUpdate(time);
  for (uint32_t kind = 0; kind < kNumKinds; ++kind)
    for (const ZymPtr<Crate>& p : m_Pools[kind]) {
      // A gone crate gives its slot back here, which makes it available to AllocCrate again. The
      // test on the count keeps the unsigned value from wrapping below zero.
      if (!p || !p->IsInUse() || !p->IsGone()) continue;
      p->m_uStateFlags &= ~Crate::kFlagInUse;
      if (m_LiveCounts[kind] > 0) --m_LiveCounts[kind];
    }
  for (Parachute& chute : m_Parachutes) {
    Crate* pCrate = chute.m_iSlot >= 0 ? GetCrate(chute.m_uKind, (uint32_t)chute.m_iSlot) : nullptr;
    BaseMesh* pMesh = pCrate ? pCrate->GetMesh() : nullptr;
    // A missing crate, mesh or clip counts as an ended animation, so a record cannot wait forever
    // for a clip that is not playing.
    const bool bAnimEnded =
        !pMesh || !pMesh->m_pMesh || pMesh->GetCurrentAnim() < 0 || pMesh->GetAnimTimeLeft() <= 0.0f;
    // m_uState is the phase the record is in and m_uShown the last phase whose entry actions ran.
    // When they differ, the clip starts once; on later steps the phase waits for its end
    // condition. A change of state made here takes effect on the next step.
    switch (chute.m_uState) {
      case kChuteOpening:
        if (chute.m_uShown != kChuteOpening) {
          chute.m_uShown = kChuteOpening;
          if (pCrate) pCrate->PlayAnim("ChuteOpen", false, 0.0f);
        } else if (bAnimEnded) {
          chute.m_uState = kChuteSwinging;
        }
        break;
      case kChuteSwinging:
        if (!pCrate || pCrate->IsGone() || pCrate->IsDying()) {
          chute.m_uState = kChuteFree;
          break;
        }
        if (chute.m_uShown != kChuteSwinging) {
          chute.m_uShown = kChuteSwinging;
          pCrate->PlayAnim("ChuteSwing", true, 0.25f);
        }
        // The parachute closes less than 100 above the landing height, or as soon as the crate
        // stops falling. With a landing height of 50, a y of 150 keeps swinging and 149 closes.
        if (pCrate->GetPosition().y - pCrate->m_fLandingHeight < kSlowDropHeight || pCrate->GetVelocity().y >= 0.0f)
          chute.m_uState = kChuteClosing;
        break;
      case kChuteClosing:
        if (!pCrate || pCrate->IsGone() || pCrate->IsDying()) {
          chute.m_uState = kChuteFree;
          break;
        }
        if (chute.m_uShown != kChuteClosing) {
          chute.m_uShown = kChuteClosing;
          pCrate->PlayAnim("ChuteClose", false, 0.0f);
          SoundMan::PlaySound(SoundMan::kBank_Game, kSoundParachuteClose);
        } else if (bAnimEnded) {
          chute.m_uState = kChuteFree;
        }
        break;
      default:
        // This runs once after a parachute ends, whether it closed normally or its crate was lost,
        // and then the record idles with both states free.
        if (chute.m_uShown != kChuteFree) {
          chute.m_uShown = kChuteFree;
          if (pCrate) {
            pCrate->ParachuteClosed();
            pCrate->PlayAnim("CrateBob", true, 0.0f);
          }
        }
        break;
    }
  }
  return 16;
}

// ---- Snapshots -----------------------------------------------------------------

uint32_t CrateMan::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = 0;
  // The order here must match RestoreFrom. Five records of 16 bytes and four counts of 4 make 96,
  // and the base class adds the last byte.
  for (const Parachute& chute : m_Parachutes) {
    n += out.PutU32(chute.m_uState);
    n += out.PutU32(chute.m_uShown);
    n += out.PutU32(chute.m_uKind);
    n += out.PutS32(chute.m_iSlot);
  }
  for (uint32_t count : m_LiveCounts) n += out.PutU32(count);
  return n + BaseManager::SnapshotTo(out);
}

uint32_t CrateMan::RestoreFrom(SnapshotReader& in) {
  // Everything is read into locals first, so a refused snapshot leaves the live parachutes and
  // counts unchanged.
  Parachute chutes[kNumParachutes];
  uint32_t counts[kNumKinds] = {};
  uint32_t n = 0;
  for (Parachute& chute : chutes) {
    n += in.GetU32(chute.m_uState);
    n += in.GetU32(chute.m_uShown);
    n += in.GetU32(chute.m_uKind);
    n += in.GetS32(chute.m_iSlot);
  }
  for (uint32_t& count : counts) n += in.GetU32(count);
  bool bBad = false;
  const auto known = [](uint32_t s) {
    // The states are listed one by one because 3 lies inside their range but is not a state.
    return s == kChuteFree || s == kChuteOpening || s == kChuteSwinging || s == kChuteClosing;
  };
  for (const Parachute& chute : chutes) {
    if (!known(chute.m_uState) || !known(chute.m_uShown) || chute.m_uKind > Crate::kKindLast) bBad = true;
    if (chute.m_iSlot < -1 || chute.m_iSlot >= (int32_t)kCratesPerKind) bBad = true;
    // A busy record must name a crate, so a swinging parachute with slot -1 is refused, while a
    // free one with -1 is normal.
    if (chute.m_uState != kChuteFree && chute.m_iSlot < 0) bBad = true;
  }
  for (uint32_t count : counts)
    if (count > kCratesPerKind) bBad = true;
  if (!in.IsFailed() && bBad) {
    g_PlobsVAZ_LogContext.Error().PrintF("CrateMan: snapshot refused (a parachute record or live count)\n");
    in.Fail();
  }
  // Members change only when the reader is applying and nothing has failed; otherwise the pass
  // just reads and checks. The base class is called in either case.
  if (in.IsApplying() && !in.IsFailed()) {
    for (uint32_t i = 0; i < kNumParachutes; ++i) m_Parachutes[i] = chutes[i];
    for (uint32_t k = 0; k < kNumKinds; ++k) m_LiveCounts[k] = counts[k];
  }
  return n + BaseManager::RestoreFrom(in);
}
