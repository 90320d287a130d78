/*
 * Owns the objects behind the weapons: the tuning records, the clubs, one held weapon, the
 * reusable impact effects and two tables of rounds built up front and suspended until needed. A
 * weapon id leads to a round through the pool table first and the table of single objects second,
 * and callers get null when neither serves it. Selection and firing read the held weapon's state
 * together with the current plob, its team's ammunition and the fired flag. Initialize has to run
 * before the rounds can be looked up, since the constructor leaves only cleared records. Snapshots
 * carry ids and indexes instead of pointers, so the simulated round is looked up again after a
 * restore.
 */
#include "golf/WeaponMan.h"

#include <cmath>
#include <cstdio>

#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "ai/api/IShotPlanner.h"
#include "base/PlayEvents.h"
#include "base/PlobsVAZUnit.h"
#include "battle/api/IBattleObjects.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "core/GameOptions.h"
#include "creatures/api/ICreatures.h"
#include "creatures/api/ICurrentPlob.h"
#include "frontend/api/IFrontEnd.h"
#include "golf/Round.h"
#include "hud/api/IHud.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "shell/api/IApplication.h"
#include "sound/BaseSound.h"
#include "tasks/ClassFactory.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "turns/api/IGameLogic.h"
#include "turns/api/ITurns.h"
#include "tutorials/api/ITutorials.h"
#include "visuals/BaseParticleEffect.h"

ZYM_DEFINE_CLASS_FULL(WeaponMan, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x2F9A63C1, 0x5E48,
                      0x4D07, 0xA1B6, 0x8C3E27F05D94);
ZYM_INTERFACE_MAP(WeaponMan, ZYM_INTERFACE(IXSerializable));

WeaponMan* WeaponMan::c_pTheInstance = nullptr;

// Each row gives the class, how many objects to build and the weapon id served, with -1 for a pool
// that belongs to no weapon. The row's position is the pool number used by m_Pools and by
// constants such as kPoolFlames, so reordering rows means changing those constants too. A count
// may not exceed kMaxPoolSize.
const WeaponMan::PoolInfo WeaponMan::kPools[kNumPools] = {
    {"ClusterRound", 8, 3},         {"BananaRound", 8, 4},     {"MineRound", 32, 15},   {"TotemRound", 4, 26},
    {"AirStrikeRound", 5, 6},       {"GasStrikeRound", 5, 25}, {"FerretRound", 3, 23},  {"NapalmStrikeRound", 5, 36},
    {"ElectromagnetRound", 12, 37}, {"SentryGun", 8, 30},      {"WeaponTarget", 8, -1}, {"Flame", 30, -1},
    {"ArmageddonRound", 4, 35},
};

// One object per row, serving up to two weapon ids; -1 fills an unused second place. Ids 16 and 32
// share the SheepRound object, and 19 and 24 share the BunkerBusterRound, so two weapons of such a
// pair can't have separate rounds out at once.
const WeaponMan::SingleInfo WeaponMan::kSingles[kNumSingles] = {
    {"BazookaRound", {0, -1}},         {"HomingRound", {1, -1}},        {"GrenadeRound", {2, -1}},
    {"DynamiteRound", {5, -1}},        {"ShotgunRound", {7, -1}},       {"UziRound", {8, -1}},
    {"FirePunchRound", {9, -1}},       {"DragonBallRound", {10, -1}},   {"ProdRound", {11, -1}},
    {"BlowTorchRound", {14, -1}},      {"SheepRound", {16, 32}},        {"KamikazeRound", {17, -1}},
    {"ConcreteDonkeyRound", {18, -1}}, {"BunkerBusterRound", {19, 24}}, {"HolyHandGrenadeRound", {20, -1}},
    {"GasPumpRound", {21, -1}},        {"TermiteRound", {22, -1}},      {"EarthquakeRound", {28, -1}},
    {"BaseballBatRound", {31, -1}},    {"BuffaloRound", {34, -1}},      {"PetrolBombRound", {33, -1}},
    {"RuvaMineRound", {12, -1}},       {"RuvaBallRound", {13, -1}},
};

namespace {

constexpr uint8_t kCountdownScene = 18;
// The effect flag of an effect whose emitters exist (it is emitting).
constexpr uint32_t kEffectEmitting = 2;
// The flame and Armageddon sounds as (index, bank).
constexpr uint32_t kFlameSound = 0x41;
constexpr uint32_t kArmageddonSound = 0x30;
constexpr uint32_t kWeaponSoundBank = 18;
// Weapon ids the selection and fire rules name.
constexpr uint32_t kShotgun = 7;
constexpr uint32_t kUzi = 8;
constexpr uint32_t kBlowTorch = 14;
constexpr uint32_t kSheep = 16;
constexpr uint32_t kSuperBunkerBuster = 24;
constexpr uint32_t kBuffalo = 34;
constexpr uint32_t kElectromagnet = 37;
constexpr int32_t kRope = 38;

bool In(uint32_t id, std::initializer_list<uint32_t> ids) {
  for (uint32_t i : ids)
    if (i == id) return true;
  return false;
}

IBattleObjects& ManBattleObjects() { return g_BattleObjects.Get(); }

// The class test makes the cast valid: a table entry that is null or not derived from Round comes
// back as null, so callers need a single check.
Round* AsRound(TaskObject* p) { return p && p->GetClass()->IsA(&Round::c_class) ? static_cast<Round*>(p) : nullptr; }

// The pool serving a pooled weapon id, or -1.
int32_t PoolOfWeapon(int32_t weapon) {
  // Needed because some pools carry -1 as their weapon: without this test "no weapon" would match
  // the WeaponTarget row.
  if (weapon < 0) return -1;
  for (uint32_t p = 0; p < WeaponMan::kNumPools; ++p)
    if (WeaponMan::kPools[p].m_iWeapon == weapon && weapon != 30) return (int32_t)p;
  // Weapon 30 also ends here although the SentryGun row names it, so a lookup by that id goes on
  // to the single rounds and finds none there.
  return -1;
}

uint32_t ManPutVector(SnapshotWriter& out, const XVector3& v) {
  return out.PutFloat(v.x) + out.PutFloat(v.y) + out.PutFloat(v.z);
}
uint32_t ManGetVector(SnapshotReader& in, XVector3& v) {
  return in.GetFloat(v.x) + in.GetFloat(v.y) + in.GetFloat(v.z);
}
// A byte flag padded to a word.
uint32_t PutFlag(SnapshotWriter& out, uint8_t flag) {
  return out.PutU8(flag) + out.PutU8(0) + out.PutU8(0) + out.PutU8(0);
}
// Reads back the three padding bytes and drops them, which keeps the reader in step with PutFlag.
uint32_t GetFlag(SnapshotReader& in, uint8_t& flag) {
  uint8_t pad[3];
  return in.GetU8(flag) + in.GetU8(pad[0]) + in.GetU8(pad[1]) + in.GetU8(pad[2]);
}

}  // namespace

WeaponMan::WeaponMan() {
  // Until Initialize fills in the defaults, every record reads as zeros and empty strings.
  for (WeaponData& w : m_WeaponData) w.Clear();
  c_pTheInstance = this;
  // The global club pointer refers to a member of this object, so it must not outlive the manager;
  // the destructor takes it back.
  RuvaClubs::c_pTheInstance = &m_Clubs;
}

WeaponMan::~WeaponMan() {
  // The pointer is cleared only if it still names this object, so destroying an old manager after
  // a new one was constructed leaves the new one registered.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
  if (RuvaClubs::c_pTheInstance == &m_Clubs) RuvaClubs::c_pTheInstance = nullptr;
  m_pArmageddonSound = nullptr;
  m_pFlameSound = nullptr;
  ReleaseObjects();
  for (ZymPtr<BaseParticleEffect>& p : m_pImpactEffects) p = nullptr;
  m_pHeldWeapon = nullptr;
}

// Gives up the one reference each filled entry holds and nulls the entry, so a second call, as
// from Initialize and later the destructor, releases nothing twice.
void WeaponMan::ReleaseObjects() {
  for (auto& pool : m_Pools)
    for (TaskObject*& p : pool) {
      if (p) p->Release();
      p = nullptr;
    }
  for (TaskObject*& p : m_Singles) {
    if (p) p->Release();
    p = nullptr;
  }
}

// Creates a task by class name, initialises it and hangs it under this manager in the task tree.
// Null means the factory could not make the class. The caller stores the result in a table, where
// ReleaseObjects later releases it once.
TaskObject* WeaponMan::MakeObject(const char* pClassName) {
  TaskObject* p = ClassFactory::CreateTask(pClassName);
  if (!p) return nullptr;
  p->Initialize();
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, p);
  return p;
}

void WeaponMan::PlaceSingle(uint32_t i, TaskObject* pObject) {
  if (i >= kNumSingles) return;
  // The new reference is taken before the old one is released, so putting the same object into its
  // own slot can't destroy it on the way. The caller keeps its own reference, and a null object
  // empties the slot.
  if (pObject) pObject->AddRef();
  if (m_Singles[i]) m_Singles[i]->Release();
  m_Singles[i] = pObject;
}

// ---- Life cycle -------------------------------------------------------------

void WeaponMan::Initialize() {
  BaseManager::Initialize();
  // The golf tunables' defaults, the clubs from their defaults and
  // "Ruva.txt", the modifiers of game slot 0's team; no club in hand.
  m_Clubs.Initialise();
  m_Clubs.SetCurrentClub(kClubNone);

  m_uLogicTime = 0;
  // 0 means that no fuse time was chosen: rounds with the manager fuse setting then keep the fuse
  // of their own record.
  m_uFuseTime = 0;
  m_uSecondSetting = 0;
  m_uMagnetMode = 1;
  m_vTargetPosition = XVector3{-1.0f, -1.0f, -1.0f};
  m_uStrikeDirection = 0;
  m_iActiveWeapon = -1;
  m_iActiveIndex = -1;
  // This flag, not the -1 coordinates above, tells whether a target was set; SetTargetPosition
  // raises it.
  m_bTargetValid = 0;
  m_bFired = 0;
  m_uMeteorsLeft = 0;
  m_uNextMeteorTime = 0;
  m_pSimulatedRound = nullptr;
  m_iSimulatedWeapon = -1;
  m_bDriverOffTeeOff = 0;

  WeaponData::InitialiseRecords(m_WeaponData);

  m_vBackgroundMagnetPoint = XVector3{0.0f, 0.0f, 0.0f};
  // The options are copied at this point, so a GameOptions value changed afterwards does not reach
  // m_Options until Initialize runs again.
  m_Options.m_fElectromagnetMaxRange = GameOptions::GetElectromagnetMaxRange();
  m_Options.m_fElectromagnetForceAtMaxRange = GameOptions::GetElectromagnetForceAtMaxRange();
  m_Options.m_iElectromagnetInitialHealth = (int32_t)GameOptions::GetElectromagnetInitialHealth();
  m_Options.m_fBunkerBusterBurrowingSpeed = GameOptions::GetBunkerBusterBurrowingSpeed();
  m_Options.m_uBunkerBusterTimeLimit = GameOptions::GetBunkerBusterTimeLimit();
  m_Options.m_iPneumaticDrillDuration = (int32_t)GameOptions::GetPneumaticDrillDuration();
  m_Options.m_iPneumaticDrillSpeed = (int32_t)GameOptions::GetPneumaticDrillSpeed();
  m_Options.m_iPneumaticDrillObjectDamage = (int32_t)GameOptions::GetPneumaticDrillObjectDamage();
  m_Options.m_fPneumaticDrillHoleRadius = GameOptions::GetPneumaticDrillHoleRadius();
  m_Options.m_fSentryGunMaxRange = GameOptions::GetSentryGunMaxRange();
  m_Options.m_fSentryGunFiringError = GameOptions::GetSentryGunFiringError();
  m_Options.m_iSentryGunDamage = (int32_t)GameOptions::GetSentryGunDamage();
  m_Options.m_fSentryGunPush = GameOptions::GetSentryGunPush();
  m_Options.m_fSentryGunTrackingSpeed = GameOptions::GetSentryGunTrackingSpeed();
  m_Options.m_fSentryGunExplosionRadius = GameOptions::GetSentryGunExplosionRadius();
  m_Options.m_iSentryGunExplosionDamage = (int32_t)GameOptions::GetSentryGunExplosionDamage();
  m_Options.m_fSentryGunExplosionPush = GameOptions::GetSentryGunExplosionPush();
  m_Options.m_iSentryGunInitialHealth = (int32_t)GameOptions::GetSentryGunInitialHealth();
  m_Options.m_iSentryGunInitialAmmo = (int32_t)GameOptions::GetSentryGunInitialAmmo();
  m_Options.m_fBoomerangSwirlyWindRadius = GameOptions::GetBoomerangSwirlyWindRadius();
  m_uSavedZoomLevel = 0;

  m_pHeldWeapon = nullptr;
  ZymPtr<IUnknown> pHeldObject = ZymInternalCreateInstance(CLSID_Weapon);
  ZymPtr<Weapon> pHeld(pHeldObject ? ZymFromPrimaryInterface<Weapon>(pHeldObject.Get()) : nullptr);
  // The held weapon can be missing if its creation fails, which is why the methods below test the
  // pointer before using it.
  if (pHeld) {
    pHeld->Initialize();
    if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, pHeld.Get());
  }
  m_pHeldWeapon = pHeld;

  // On a repeated Initialize this drops the earlier objects; overwriting the table entries
  // directly would lose their references.
  ReleaseObjects();
  // A pool whose class is not built stays empty after its first (logged)
  // attempt.
  for (uint32_t pool = 0; pool < kNumPools; ++pool)
    for (uint32_t i = 0; i < kPools[pool].m_uCount; ++i) {
      m_Pools[pool][i] = MakeObject(kPools[pool].m_pClassName);
      if (!m_Pools[pool][i]) break;
      // Pool objects are built now and wait suspended, so the tables hold ready objects before the
      // first shot.
      m_Pools[pool][i]->Suspend();
    }
  // Unlike in the pools, a class that can't be made leaves only its own slot null and the loop
  // goes on to the next row.
  for (uint32_t i = 0; i < kNumSingles; ++i)
    if ((m_Singles[i] = MakeObject(kSingles[i].m_pClassName))) m_Singles[i]->Suspend();

  for (ZymPtr<BaseParticleEffect>& pEffect : m_pImpactEffects) {
    pEffect = nullptr;
    ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseParticleEffect);
    ZymPtr<BaseParticleEffect> p(pObject ? ZymFromPrimaryInterface<BaseParticleEffect>(pObject.Get()) : nullptr);
    if (!p) continue;
    p->Initialize();
    if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, p.Get());
    p->SetReleaseWhenDone(true);
    pEffect = p;
  }

  m_Countdown.Create("WeaponMan", kCountdownScene);
  m_pFlameSound = BaseSound::Create(kFlameSound, kWeaponSoundBank, false, this);
  m_pArmageddonSound = BaseSound::Create(kArmageddonSound, kWeaponSoundBank, false, this);
  // -1 stands for no activity; RestoreFrom accepts nothing lower.
  m_iArmageddonActivity = -1;
}

void WeaponMan::CleanUp() {
  // Effects that are not emitting are skipped, and the effect objects themselves stay in their
  // slots.
  for (ZymPtr<BaseParticleEffect>& p : m_pImpactEffects)
    if (p && (p->GetFlags() & kEffectEmitting)) p->DestroyEmitters(true, true);
  BaseManager::CleanUp();
}

int32_t WeaponMan::LogicUpdate(uint32_t now) {
  m_uLogicTime = now;
  UpdateNumberSprites();
  if (m_uMeteorsLeft > 0) UpdateArmageddon(now);
  // The flame sound runs while any flame burns.
  bool bBurning = false;
  // The search ends at the first burning flame, since one is enough to keep the shared sound
  // running.
  for (uint32_t i = 0; i < kPools[kPoolFlames].m_uCount && !bBurning; ++i)
    if (CollidableEntity* p = PoolBody(kPoolFlames, i)) bBurning = ManBattleObjects().IsFlameBurning(p);
  if (BaseSound* pSound = m_pFlameSound.Get()) {
    // The sound is touched only when its state has to change, so it is not restarted on every
    // update while flames burn.
    if (bBurning && !pSound->IsPlaying())
      pSound->Play(false);
    else if (!bBurning && pSound->IsPlaying())
      pSound->Stop();
  }
  return 16;
}

// Input goes on to the sheep object alone, found by the first id in its row. As weapon 32 shares
// that object, its input takes the same path.
void WeaponMan::ProcessInput(uint32_t time, uint32_t a, uint32_t b) {
  for (uint32_t i = 0; i < kNumSingles; ++i)
    if (kSingles[i].m_iWeapons[0] == (int32_t)kSheep && m_Singles[i]) m_Singles[i]->ProcessInput(time, a, b);
}

// ---- Records and rounds -----------------------------------------------------------

WeaponData* WeaponMan::GetWeaponData(int32_t id) {
  ZYM_ASSERT(id >= 0 && (uint32_t)id < kNumWeaponRecords);
  // The range is tested again besides the assertion, so a build without assertions returns null.
  // Id 37 gives the last record; 38, the first utility, gives null.
  return id >= 0 && (uint32_t)id < kNumWeaponRecords ? &m_WeaponData[id] : nullptr;
}

TaskObject* WeaponMan::GetPoolObject(uint32_t pool, uint32_t i) {
  ZYM_ASSERT(pool < kNumPools && i < kPools[pool < kNumPools ? pool : 0].m_uCount);
  if (pool >= kNumPools || i >= kPools[pool].m_uCount) return nullptr;
  return m_Pools[pool][i];
}

Round* WeaponMan::GetSingleRound(int32_t weapon) {
  // Without this test -1 would match the unused second id of the first row and return the
  // BazookaRound.
  if (weapon < 0) return nullptr;
  for (uint32_t i = 0; i < kNumSingles; ++i)
    if (kSingles[i].m_iWeapons[0] == weapon || kSingles[i].m_iWeapons[1] == weapon) return AsRound(m_Singles[i]);
  return nullptr;
}

// The index matters only for pooled weapons. Weapon 15 with index 31 is the last of its 32 mines
// and index 32 gives null, while weapon 32 ignores the index and returns the shared SheepRound.
Round* WeaponMan::GetRoundOfWeapon(int32_t weapon, int32_t index) {
  const int32_t pool = PoolOfWeapon(weapon);
  if (pool >= 0) {
    if (index < 0 || (uint32_t)index >= kPools[pool].m_uCount) return nullptr;
    return AsRound(m_Pools[pool][index]);
  }
  return GetSingleRound(weapon);
}

Round* WeaponMan::GetCurrentActiveRound() { return GetRoundOfWeapon(m_iActiveWeapon, m_iActiveIndex); }

// Stores the round as weapon id and pool index rather than as a pointer, which is the form the
// snapshot saves and GetCurrentActiveRound resolves. Single rounds get index -1.
void WeaponMan::SetCurrentActiveRound(Round* pRound) {
  if (!pRound) {
    m_iActiveWeapon = -1;
    m_iActiveIndex = -1;
    return;
  }
  m_iActiveWeapon = pRound->GetWeaponId();
  const int32_t pool = PoolOfWeapon(m_iActiveWeapon);
  if (pool < 0) {
    m_iActiveIndex = -1;
    return;
  }
  for (uint32_t i = 0; i < kPools[pool].m_uCount; ++i)
    if (m_Pools[pool][i] == pRound) {
      m_iActiveIndex = (int32_t)i;
      return;
    }
}

Round* WeaponMan::GolfRound(int32_t weapon) { return GetSingleRound(weapon); }

void WeaponMan::SetPathDots(Round* pRound, bool bOn) {
  if (!pRound) return;
  if (bOn)
    pRound->m_uPhysicsFlags |= CollidableEntity::kPathDots;
  else
    pRound->m_uPhysicsFlags &= ~CollidableEntity::kPathDots;
}

// Not a plain getter: each call also sets the ball's path dots flag afresh, off while the shot
// planner simulates and on otherwise.
Round* WeaponMan::GetRuvaBallRound() {
  Round* p = GolfRound(kWeaponId_RuvaBall);
  SetPathDots(p, !g_ShotPlanner->IsShotPlannerSimulating());
  return p;
}

Round* WeaponMan::GetRuvaMineRound() {
  Round* p = GolfRound(kWeaponId_RuvaMine);
  // The mine's dots are also off with the putter in hand. Since the flag is worked out at each
  // fetch, a club change takes effect at the next call.
  SetPathDots(p, !g_ShotPlanner->IsShotPlannerSimulating() && m_Clubs.GetCurrentClub() != kClubPutter);
  return p;
}

// Returns the golf round in flight, with the ball tried before the mine, or null when neither
// flies. Both lookups refresh the path dots flags on the way, though the mine's is left alone when
// the ball is found first.
Round* WeaponMan::GetRuvaRound() {
  if (Round* pBall = GetRuvaBallRound(); pBall && pBall->IsInFlight()) return pBall;
  if (Round* pMine = GetRuvaMineRound(); pMine && pMine->IsInFlight()) return pMine;
  return nullptr;
}

// ---- Selection and firing ------------------------------------------------------------

void WeaponMan::SelectWeapon(uint32_t id) {
  Weapon* pHeld = m_pHeldWeapon.Get();
  if (!pHeld) return;
  const Weapon::WeaponState_t state = pHeld->GetState();
  // A request made in another state, such as while powering up or firing, is dropped without
  // notice, so a shot under way keeps its weapon.
  if (state != Weapon::Idle && state != Weapon::Ready) return;
  if (id == kShotgun &&
      (m_bFired || (pHeld->GetWeaponId() == (int32_t)kShotgun &&
                    pHeld->GetBurstsLeft() < (int32_t)pHeld->GetNumShots() && state != Weapon::Idle))) {
    // A shotgun that has fired, or is partway through its burst, can't be reselected, as the reset
    // would start it over. With two shots and one left, 1 < 2 refuses the request; a running base
    // lesson resets it anyway.
    if (g_Tutorials->IsBaseLessonRunning()) pHeld->ResetWeapon(kShotgun);
    return;
  }
  pHeld->ResetWeapon((int32_t)id);
}

void WeaponMan::DeselectWeapon() {
  if (Weapon* pHeld = m_pHeldWeapon.Get()) pHeld->ChangeState(Weapon::Idle);
}

// Falls back to team 0 when there is no current plob, so callers can't tell that case from the
// real team 0.
uint32_t WeaponMan::GetCurrentPlobTeam() {
  XVector3 place = {0.0f, 0.0f, 0.0f};
  uint32_t team = 0;
  return g_Creatures->GetCurrentPlobPlace(place, team) ? team : 0;
}

void WeaponMan::PlayCurrentPlobSound(uint32_t sound) {
  const int32_t plob = g_Creatures->GetCurrentPlobId();
  if (plob >= 0) g_Creatures->PlayPlobSound((uint32_t)plob, sound);
}

// Answers whether the current plob's team may take up this weapon now: the landscape allows it,
// ammunition is left, and the turn delay has passed. Without team logic everything may be
// selected, and none of these rules is looked at.
bool WeaponMan::CurrentPlobCanSelect(uint32_t id, bool bIgnoreDelay) {
  if (!g_Turns->HasTeamLogic()) return true;
  if (In(id, {6, 18, 19, 25, 35, 36, 46}) && LandscapeService::Instance().IsRunning() &&
      LandscapeService::Instance().GetLandscape()->IsCavern())
    return false;
  const Weapon* pHeld = m_pHeldWeapon.Get();
  // A burst begun but not used up counts as ammunition, so the remaining shots stay available even
  // when the team's count has already reached 0.
  const bool bAmmo = g_Turns->GetTeamAmmo(GetCurrentPlobTeam(), id) > 0 ||
                     (g_CurrentPlob->GetCurrentPlobWeapon() == (int32_t)id && pHeld &&
                      pHeld->GetBurstsLeft() < (int32_t)pHeld->GetNumShots() && pHeld->GetBurstsLeft() > 0);
  // The delay must be exceeded, not just reached: with a delay of 2, a team at turn count 2 is
  // refused and at 3 allowed. Games without turn logic have no delay.
  const bool bDelay = !g_InGame->HasTurnLogic() || bIgnoreDelay ||
                      g_InGame->GetNumTurns(GetCurrentPlobTeam()) > g_Turns->GetTeamTurnDelay(GetCurrentPlobTeam(), id);
  if (pHeld && pHeld->GetWeaponId() == (int32_t)kShotgun && pHeld->GetState() != Weapon::Idle &&
      pHeld->GetBurstsLeft() <= 1 && !In(id, {7, 42, 43}))
    return false;
  // Reached only if the shotgun rule above did not refuse: with one shot or none left and the
  // shotgun not idle, ids other than 7, 42 and 43 are turned down whatever their ammunition.
  return bAmmo && bDelay;
}

// Adds the rules of the plob's movement to those of selection. The turn delay always counts here,
// as the selection check is called without the option to ignore it.
bool WeaponMan::CurrentPlobCanFire(uint32_t id) {
  if (!CurrentPlobCanSelect(id, false)) return false;
  const uint32_t state = g_CurrentPlob->GetCurrentPlobState();
  // The first matching state decides, in the order parachute, rope, jet pack; the later ones are
  // not consulted if several bits are set.
  if (state & kStateOnParachute) {
    if (!CanFireOnParachute(id)) return false;
  } else if (state & kStateOnNinjaRope) {
    if (!CanFireOnNinjaRope(id)) return false;
  } else if (state & kStateOnJetPack) {
    if (!CanFireOnJetPack(id)) return false;
  }
  if ((state & kStateJumping) && !In(id, {5, 9, 10, 15, 16, 17, 26, 32, 34, 37, 38, 40, 44})) return false;
  if ((id == 39 || id == 41) && (state & (kStateFalling | kStateRecovering | kStateRopeFalling))) return false;
  // After the turn's shot only ids 38, 40 and 45 may still be used, except during a base lesson,
  // where firing again is allowed.
  if (m_bFired && !In(id, {38, 40, 45}) && !g_Tutorials->IsBaseLessonRunning()) return false;
  return true;
}

void WeaponMan::ReduceAmmo(uint32_t id) {
  if (g_Turns->HasTeamLogic()) g_Turns->ReduceTeamAmmo(GetCurrentPlobTeam(), id);
}

// The shotgun counts as fired from its first shot, when fewer bursts are left than it started
// with, even if m_bFired is not yet set.
bool WeaponMan::GetWeaponHasFired() {
  const Weapon* pHeld = m_pHeldWeapon.Get();
  if (pHeld && pHeld->GetWeaponId() == (int32_t)kShotgun)
    return (pHeld->GetBurstsLeft() < (int32_t)pHeld->GetNumShots() && pHeld->GetState() != Weapon::Idle) || m_bFired;
  return m_bFired != 0;
}

bool WeaponMan::IsWeaponStillFiring() {
  const Weapon* pHeld = m_pHeldWeapon.Get();
  if (pHeld && (pHeld->GetState() == Weapon::PoweringUp || pHeld->GetState() == Weapon::Firing)) return true;
  const int32_t held = pHeld ? pHeld->GetWeaponId() : -1;
  // For these two weapons the active round is checked as well, because the held weapon may have
  // left its Firing state while a shot is still in flight.
  if (held == (int32_t)kShotgun || held == (int32_t)kUzi) {
    Round* p = GetCurrentActiveRound();
    if (p && p->IsInFlight()) return true;
  }
  if (held == (int32_t)kSuperBunkerBuster) {
    Round* p = GetSingleRound(kSuperBunkerBuster);
    if (p && p->IsInFlight()) return true;
  }
  return (g_CurrentPlob->GetCurrentPlobState() & kStateUsingLightningStrike) != 0;
}

// Returns a set of bits. 4 comes back alone while something is still in progress. Otherwise 2
// means fired with no round in flight and the held weapon not Finished, and 1 means the bursts are
// used up and the shotgun, Uzi and blow torch rounds are at rest. Both together give 3; 0 means
// none applies.
uint32_t WeaponMan::GetWeaponFeedback() {
  const Weapon* pHeld = m_pHeldWeapon.Get();
  if (pHeld && (pHeld->GetState() == Weapon::PoweringUp || pHeld->GetState() == Weapon::Firing)) return 4;
  const int32_t held = pHeld ? pHeld->GetWeaponId() : -1;
  // With the sheep or the super bunker buster as active round the answer is only 4 or 0; the fired
  // flag and the lower bits are not looked at.
  if (m_iActiveWeapon == (int32_t)kSheep || m_iActiveWeapon == (int32_t)kSuperBunkerBuster) {
    Round* pActive = GetCurrentActiveRound();
    const bool bActiveInUse = pActive && pActive->IsInFlight();
    if ((held == (int32_t)kShotgun || held == (int32_t)kUzi) && bActiveInUse) return 4;
    if (held == (int32_t)kSuperBunkerBuster) {
      Round* p = GetSingleRound(kSuperBunkerBuster);
      if (p && p->IsInFlight()) return 4;
    }
    if (g_CurrentPlob->GetCurrentPlobState() & kStateUsingLightningStrike) return 4;
    return 0;
  }
  if (m_iActiveWeapon == (int32_t)kBuffalo) return 4;
  const bool bShotgunBurst = held == (int32_t)kShotgun && pHeld->GetBurstsLeft() < (int32_t)pHeld->GetNumShots();
  if (!m_bFired && !bShotgunBurst) return 0;
  // If a round flies or the weapon is Finished the result starts at 0, so after the last burst it
  // can end as 1 instead of 3.
  uint32_t result = pHeld && (pHeld->GetRoundsInFlight() > 0 || pHeld->GetState() == Weapon::Finished) ? 0 : 2;
  auto inUse = [this](int32_t weapon) {
    Round* p = GetSingleRound(weapon);
    return p && p->IsInFlight();
  };
  if (pHeld && pHeld->GetBurstsLeft() == 0 && !inUse(kShotgun) && !inUse(kUzi) && !inUse(kBlowTorch)) result |= 1;
  return result;
}

float WeaponMan::GetCurrentPower() {
  const Weapon* pHeld = m_pHeldWeapon.Get();
  return pHeld ? pHeld->GetChargedPower() : 0.0f;
}

float WeaponMan::GetCurrentAimAngle() {
  // On the rope the angle comes from the plob's own aim target, since the held weapon does not do
  // the aiming.
  if (g_CurrentPlob->GetCurrentPlobUtility() == kRope) return g_CurrentPlob->GetCurrentPlobAimAngleTarget();
  const Weapon* pHeld = m_pHeldWeapon.Get();
  return pHeld ? pHeld->GetAimAngle() : 0.0f;
}

// ---- Target, fuse, magnet and clubs ----------------------------------------------------

void WeaponMan::SetTargetPosition(const XVector3& position) {
  m_vTargetPosition = position;
  m_bTargetValid = 1;
}

// Steps the setting that belongs to the current weapon and returns true if there was one to step,
// false if the weapon has neither a fuse choice nor a magnet mode.
bool WeaponMan::CycleFuseTimeOrMagnetMode() {
  int32_t id = g_CurrentPlob->GetCurrentWeaponUtilityID();
  // In these three states the utility is what carries the plob, so the setting is taken from the
  // weapon instead.
  if (g_CurrentPlob->GetCurrentPlobState() & (kStateOnJetPack | kStateOnNinjaRope | kStateOnParachute))
    id = g_CurrentPlob->GetCurrentPlobWeapon();
  if (id == 2 || id == 3 || id == 4) {
    // Runs 1 to 5 and wraps: 0 becomes 1, 4 becomes 5, and 5 becomes 1 again. Cycling never
    // returns to 0, the unchosen state.
    m_uFuseTime = m_uFuseTime >= 5 ? 1 : m_uFuseTime + 1;
    g_CurrentPlob->SetCurrentPlobFuseSetting(m_uFuseTime);
    const XString format = g_FrontEnd->GetText("Com.Fuse%d");
    char text[128];
    std::snprintf(text, sizeof(text), format.c_str(), (int)m_uFuseTime);
    PlayEvents::Commentary(XString(text));
    return true;
  }
  if (id == (int32_t)kElectromagnet) {
    m_uMagnetMode = m_uMagnetMode == 0 ? 1 : 0;
    PlayEvents::Commentary(g_FrontEnd->GetText(m_uMagnetMode == 0 ? "Com.MagnetMode.Attract" : "Com.MagnetMode.Repel"));
    // The mesh is set up after the mode has flipped, so that it is built with the new mode in
    // place.
    if (Weapon* pHeld = m_pHeldWeapon.Get()) pHeld->SetupWeaponMesh();
    return true;
  }
  return false;
}

void WeaponMan::ResetMagnetAndAirstrikeSettings() {
  m_uMagnetMode = 1;
  m_uStrikeDirection = 0;
}

void WeaponMan::SetCurrentClub(uint32_t club, bool bAnnounce) {
  ZYM_ASSERT(club <= kClubNone);
  if (club > kClubNone) return;
  // Putting the club away takes a short path: no commentary, aim, zoom, skin update or ClubChanged
  // event follows.
  if (club == kClubNone) {
    m_Clubs.SetCurrentClub(kClubNone);
    return;
  }
  // Choosing the club already in hand does nothing, so the aim angle the player has set is not
  // reset to the club's default.
  if (club == m_Clubs.GetCurrentClub()) return;
  m_Clubs.SetCurrentClub(club);
  if (bAnnounce && g_Hud->HasHudMan()) {
    PlayEvents::Commentary(g_FrontEnd->GetText(GetClubTextID(club)));
  }
  // Aim and zoom belong to the current plob's view and are left alone when there is none; the skin
  // update and the event still follow.
  if (g_Creatures->GetCurrentPlob()) {
    g_CurrentPlob->SetCurrentPlobAimAngle(m_Clubs.GetClubAimAngle(club));
    if (RuvaCamera* pCamera = CameraMan::GetTheCamera()) pCamera->SetZoomLevelIndex(m_Clubs.GetClubZoomLevel(club));
  }
  std::printf("Club now %d\n", (int)club);
  // Out now, not in the middle of a later log line.
  std::fflush(stdout);
  if (Weapon* pHeld = m_pHeldWeapon.Get()) pHeld->UpdateWeaponSkin();
  PlayEvents::ClubChanged(club);
}

// ---- Countdown and effects ---------------------------------------------------------------

BaseParticleEffect* WeaponMan::GetImpactEffect(uint32_t i) const {
  return i < kNumImpactEffects ? m_pImpactEffects[i].Get() : nullptr;
}

// Starts the named effect on the first idle entry and returns its index for GetImpactEffect. When
// every entry is missing or still emitting it returns -1 and no effect appears; a running effect
// is never cut short.
int32_t WeaponMan::CreateImpactEffect(const XString& name, const XVector3& position) {
  for (uint32_t i = 0; i < kNumImpactEffects; ++i) {
    BaseParticleEffect* p = m_pImpactEffects[i].Get();
    if (!p || (p->GetFlags() & kEffectEmitting)) continue;
    // The entry may have served an earlier impact, so it is initialised again and its release
    // setting made anew. Name and position are set before the emitters are created.
    p->Initialize();
    p->InitialiseEffect(name.c_str());
    p->SetReleaseWhenDone(true);
    p->SetPosition(position);
    p->CreateEmitters(true, false);
    return (int32_t)i;
  }
  return -1;
}

// Works with TurnEnded: flames burn the land from the end of one turn until the next begins.
void WeaponMan::TurnStarted() {
  for (uint32_t i = 0; i < kPools[kPoolFlames].m_uCount; ++i)
    if (CollidableEntity* p = PoolBody(kPoolFlames, i)) ManBattleObjects().StopBurningLand(p);
}

void WeaponMan::TurnEnded() {
  if (Weapon* pHeld = m_pHeldWeapon.Get()) pHeld->TurnEnded();
  for (uint32_t i = 0; i < kPools[kPoolFlames].m_uCount; ++i)
    if (CollidableEntity* p = PoolBody(kPoolFlames, i)) ManBattleObjects().StartBurningLand(p);
}

// ---- Snapshot ---------------------------------------------------------------------------

uint32_t WeaponMan::GetDataSize() { return kRecordSize + BaseManager::GetDataSize(); }

// The order of writes is the format: RestoreFrom reads the same fields in the same order, with the
// base class's data last. Changing one side alone shifts every later value.
uint32_t WeaponMan::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutU32(m_uLogicTime);
  n += out.PutU32(m_uFuseTime);
  n += out.PutU32(m_uSecondSetting);
  n += out.PutU32(m_uMagnetMode);
  n += ManPutVector(out, m_vTargetPosition);
  for (uint32_t b : m_BurstRecords) n += out.PutU32(b);
  n += out.PutS32(m_iActiveWeapon);
  n += out.PutS32(m_iActiveIndex);
  n += PutFlag(out, m_Countdown.IsShown() ? 1 : 0);
  n += out.PutU32(m_Countdown.GetValue());
  n += ManPutVector(out, m_Countdown.GetPosition());
  n += PutFlag(out, m_bTargetValid);
  n += out.PutU32(m_uStrikeDirection);
  n += out.PutS32(m_iSimulatedWeapon);
  n += PutFlag(out, m_bFired);
  n += out.PutU32(m_uMeteorsLeft);
  n += out.PutU32(m_uNextMeteorTime);
  n += out.PutS32(m_iArmageddonActivity);
  n += out.PutU32(m_Clubs.GetCurrentClub());
  n += PutFlag(out, m_bDriverOffTeeOff);
  return n + BaseManager::SnapshotTo(out);
}

// Reads the whole record into locals, checks it, and copies it into the members only at the end,
// so a refused snapshot leaves this class's fields as they were. The returned count covers what
// was read in either case.
uint32_t WeaponMan::RestoreFrom(SnapshotReader& in) {
  uint32_t logicTime, fuse, second, magnet, countdown, strike, meteors, nextMeteor, club;
  int32_t activeWeapon, activeIndex, simulated, armageddon;
  XVector3 target, countdownPosition;
  uint32_t bursts[kNumBurstRecords];
  uint8_t shown, targetValid, fired, driverOff;
  uint32_t n = in.GetU32(logicTime);
  n += in.GetU32(fuse);
  n += in.GetU32(second);
  n += in.GetU32(magnet);
  n += ManGetVector(in, target);
  for (uint32_t& b : bursts) n += in.GetU32(b);
  n += in.GetS32(activeWeapon);
  n += in.GetS32(activeIndex);
  n += GetFlag(in, shown);
  n += in.GetU32(countdown);
  n += ManGetVector(in, countdownPosition);
  n += GetFlag(in, targetValid);
  n += in.GetU32(strike);
  n += in.GetS32(simulated);
  n += GetFlag(in, fired);
  n += in.GetU32(meteors);
  n += in.GetU32(nextMeteor);
  n += in.GetS32(armageddon);
  n += in.GetU32(club);
  n += GetFlag(in, driverOff);
  // Weapon ids of a record or none, an index within the largest pool, the
  // fuse of the player's choice, a mode, a club and a two-digit countdown.
  const bool bWeaponOk = activeWeapon >= -1 && activeWeapon < (int32_t)kNumWeaponRecords;
  const bool bSimulatedOk = simulated >= -1 && simulated < (int32_t)kNumWeaponRecords;
  const bool bIndexOk = activeIndex >= -1 && activeIndex < (int32_t)kMaxPoolSize;
  if (!bWeaponOk || !bSimulatedOk || !bIndexOk || fuse > 5 || magnet > 1 || club > kClubNone || countdown > 99 ||
      armageddon < -1) {
    g_PlobsVAZ_LogContext.Error().PrintF(
        "WeaponMan: snapshot refused (active weapon %d, index %d, simulated %d, fuse %u, magnet %u, club %u, "
        "countdown %u)\n",
        (int)activeWeapon, (int)activeIndex, (int)simulated, (unsigned)fuse, (unsigned)magnet, (unsigned)club,
        (unsigned)countdown);
    in.Fail();
  }
  // The base part is read even after a refusal; the test below then stops both a failed restore
  // and a pass that only checks the data.
  n += BaseManager::RestoreFrom(in);
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_uLogicTime = logicTime;
  m_uFuseTime = fuse;
  m_uSecondSetting = second;
  m_uMagnetMode = magnet;
  m_vTargetPosition = target;
  for (uint32_t i = 0; i < kNumBurstRecords; ++i) m_BurstRecords[i] = bursts[i];
  m_iActiveWeapon = activeWeapon;
  m_iActiveIndex = activeIndex;
  m_Countdown.Restore(shown != 0, countdown, countdownPosition);
  m_bTargetValid = targetValid;
  m_uStrikeDirection = strike;
  m_iSimulatedWeapon = simulated;
  m_bFired = fired;
  m_uMeteorsLeft = meteors;
  m_uNextMeteorTime = nextMeteor;
  m_iArmageddonActivity = armageddon;
  m_Clubs.SetCurrentClub(club);
  m_bDriverOffTeeOff = driverOff;
  return n;
}

void WeaponMan::CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) {
  BaseManager::CompareSnaps(pFirst, pSecond);
}
void WeaponMan::CustomSnapshot() {}
void WeaponMan::CustomRestore() {}

void WeaponMan::PostRestoreSnapshot() {
  BaseManager::PostRestoreSnapshot();
  // Only the id was saved, so the pointer to the simulated round is worked out again here, after
  // the base class has finished its own step.
  SetSimulatedWeapon(m_iSimulatedWeapon);
}

// Finds the round that a simulated shot of this weapon uses and remembers the id; a negative id
// clears both. The bunker buster object is shared by 19 and 24, so its super flag is written for
// either id: simulating 19 after 24 must switch it off again.
void WeaponMan::SetSimulatedWeapon(int32_t id) {
  if (id < 0) {
    m_pSimulatedRound = nullptr;
  } else if (id == kWeaponId_RuvaBall) {
    m_pSimulatedRound = GetRuvaBallRound();
  } else if (id == kWeaponId_RuvaMine) {
    m_pSimulatedRound = GetRuvaMineRound();
  } else if (In((uint32_t)id, {3, 4, 6, 25, 26, 36})) {
    // The first free entry of the pool.
    const int32_t pool = PoolOfWeapon(id);
    // Cleared before the search, so if all entries of the pool are in flight the result is null
    // and not the round of an earlier simulation.
    m_pSimulatedRound = nullptr;
    for (uint32_t i = 0; pool >= 0 && i < kPools[pool].m_uCount; ++i) {
      Round* p = AsRound(m_Pools[pool][i]);
      if (p && !p->IsInFlight()) {
        m_pSimulatedRound = p;
        break;
      }
    }
  } else if (In((uint32_t)id, {0, 1, 2, 5, 7, 8, 9, 10, 11, 14, 16, 17, 19, 20, 24, 28, 31, 32, 33, 34})) {
    m_pSimulatedRound = GetSingleRound(id);
  }
  // The one bunker buster round flies as the plain or the super bomb.
  if ((id == 19 || id == kSuperBunkerBuster) && m_pSimulatedRound)
    g_BattleObjects->SetRoundSuperFlag(m_pSimulatedRound, id == kSuperBunkerBuster);
  // The id is kept even if no round was found, so a snapshot taken now still names the weapon and
  // the lookup can be repeated after a restore.
  m_iSimulatedWeapon = id;
}
