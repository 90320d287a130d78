/*
 * Builds the table of weapon records from built-in defaults, lets text files tune them, and
 * answers small questions about weapon ids. SetDefaultWeaponData clears a record, copies its
 * resource names and fills it from either the golf values or a row of the battle table. LoadTweaks
 * then binds the record's fields to text keys and parses the file named after the record, so it
 * has to run after the defaults. InitialiseRecords does this for the whole table but reads files
 * for the two golf shots alone. The free functions at the end look ids up without touching the
 * records.
 */
#include "golf/WeaponData.h"

#include <initializer_list>

#include "XBase/XTextStream.h"
#include "XBase/ZymBase.h"
#include "base/PlobsVAZUnit.h"
#include "core/ParserMan.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "flow/api/IGameFlow.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "online/api/INetwork.h"
#include "profile/UserProfileMan.h"

// Indexed by weapon id, so the position of an entry is its meaning and entries can't be reordered.
// It has 50 entries, while the resource and row tables below stop at id 37: ids 38 to 49 have a
// name and a settings mask here but no record.
const WeaponInfo g_weapon_info[kNumWeaponIds] = {
    {"Bazooka", 1},
    {"HomingMissile", 0},
    {"Grenade", 1},
    {"ClusterBomb", 1},
    {"BananaBomb", 1},
    {"Dynamite", 0},
    {"AirStrike", 0},
    {"Shotgun", 1},
    {"Uzi", 1},
    {"FirePunch", 0},
    {"DragonBall", 0},
    {"Prod", 0},
    {"RuvaMine", 1},
    {"RuvaBall", 1},
    {"BlowTorch", 1},
    {"Mine", 0},
    {"Sheep", 0},
    {"Kamikaze", 1},
    {"ConcreteDonkey", 0},
    {"BunkerBuster", 0},
    {"HolyHandGrenade", 1},
    {"GasPump", 0},
    {"Termite", 0},
    {"Ferret", 0},
    {"SuperBunkerBuster", 0},
    {"GasStrike", 0},
    {"Totem", 0},
    {"MarkedForDeath", 0},
    {"Earthquake", 0},
    {"Steal", 0},
    {"SentryGun", 0},
    {"BaseballBat", 1},
    {"SuperSheep", 0},
    {"PetrolBomb", 1},
    {"BuffaloOfLies", 0},
    {"Armageddon", 0},
    {"NapalmStrike", 0},
    {"Electromagnet", 0},
    {"Rope", 0},
    {"Girder", 0},
    {"JetPack", 0},
    {"Teleport", 0},
    {"SkipGo", 0},
    {"Surrender", 0},
    {"PneumaticDrill", 0},
    {"Parachute", 0},
    {"LightningStrike", 0},
    {"BridgeKit", 0},
    {"EmergencyTeleport", 0},
    {"Invisibility", 0},
};

namespace {

// The eight resource strings of each record (null: none).
const char* const kResources[kNumWeaponRecords][WeaponData::kNumResources] = {
    {"Bazooka", "BazookaHeld", "BazookaShell", nullptr, "Draw", "Aim", nullptr, nullptr},
    {"HomingMissile", "HomingHeld", "HomingShell", nullptr, "Draw", "Aim", nullptr, nullptr},
    {"Grenade", "GrenadeHeld", "Grenade", nullptr, "Draw", "Aim", nullptr, nullptr},
    {"ClusterBomb", "ClusterHeld", "Cluster", "ClusterFrag", "Draw", "Aim", nullptr, nullptr},
    {"BananaBomb", "BananaHeld", "Banana", "Banana", "Draw", "Aim", nullptr, nullptr},
    {"Dynamite", "DynamiteHeld", "Dynamite", nullptr, "DrawDynamite", nullptr, "HoldDynamite", nullptr},
    {"AirStrike", "AirStrikeHeld", "AirstrikeShell", nullptr, "DrawAirstrike", nullptr, "HoldAirstrike", nullptr},
    {"Shotgun", "ShotgunHeld", nullptr, nullptr, "Draw", "Aim", nullptr, nullptr},
    {"Uzi", "UziHeld", nullptr, nullptr, "Draw", "Aim", nullptr, nullptr},
    {"FirePunch", "FirepunchHeld", "FirePunchRound", nullptr, "DrawFirepunch", nullptr, "HoldFirepunch",
     "FireFirepunch"},
    {"DragonBall", "DragonballHeld", "DragonBall", nullptr, "DrawDragonball", nullptr, "HoldDragonball",
     "FireDragonball"},
    {"Prod", nullptr, nullptr, nullptr, "DrawProd", nullptr, "HoldProd", "FireProd"},
    {"Mine", "ClubHeld", "Landmine", nullptr, nullptr, "AimClub", nullptr, nullptr},
    {"RuvaBall", "ClubHeld", "RuvaBall", nullptr, "ClubIdle1", "AimClub", nullptr, nullptr},
    {"BlowTorch", "BlowtorchHeld", nullptr, nullptr, "DrawBlowtorch", "Aim", nullptr, "FireBlowtorch"},
    {"Mine", "LandmineHeld", "Landmine", nullptr, "DrawLandmine", nullptr, "HoldLandmine", nullptr},
    {"Sheep", "SheepHeld", "Sheep", nullptr, "DrawSheep", nullptr, "HoldSheep", nullptr},
    {"Kamikaze", "KamikazeHeld", nullptr, nullptr, "DrawKamikaze", nullptr, "HoldKamikaze", nullptr},
    {"ConcreteDonkey", "GrenadeHeld", "ConcreteDonkey", nullptr, "DrawGrenade", nullptr, nullptr, nullptr},
    {"BunkerBuster", "AirStrikeHeld", "BunkerBomb", nullptr, "DrawAirstrike", nullptr, "HoldAirstrike", nullptr},
    {"HolyHandGrenade", "HolyHandGrenadeHeld", "HolyHandGrenade", nullptr, "Draw", "Aim", nullptr, nullptr},
    {"GasPump", "GasPumpHeld", nullptr, nullptr, "Draw", "Aim", nullptr, nullptr},
    {"Termite", "TermiteHeld", nullptr, nullptr, "DrawTermite", nullptr, "HoldTermite", nullptr},
    {"Ferret", "FerretHeld", "Ferret", nullptr, "DrawFerret", nullptr, "HoldFerret", nullptr},
    {"SuperBunkerBuster", "AirStrikeHeld", "BunkerBomb", nullptr, "DrawAirstrike", nullptr, "HoldAirstrike", nullptr},
    {"GasStrike", "AirStrikeHeld", "AirstrikeShell", nullptr, "DrawAirstrike", nullptr, "HoldAirstrike", nullptr},
    {"Totem", "GrenadeHeld", "WorshipDark", "WorshipLight", "DrawGrenade", nullptr, nullptr, nullptr},
    {"MarkedForDeath", "AirStrikeHeld", nullptr, nullptr, "DrawAirstrike", nullptr, "HoldAirstrike", nullptr},
    {"Earthquake", "AirStrikeHeld", nullptr, nullptr, "DrawAirstrike", nullptr, "HoldAirstrike", nullptr},
    {"Steal", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"SentryGun", "SentryGunHeld", nullptr, nullptr, "DrawSentry", nullptr, "HoldSentry", "FireSentry"},
    {"BaseballBat", "BaseballBatHeld", nullptr, nullptr, "DrawBaseballBat", "Aim", nullptr, "FireBaseballBat"},
    {"SuperSheep", "SheepHeld", "Sheep", nullptr, "DrawSheep", nullptr, "HoldSheep", nullptr},
    {"PetrolBomb", "PetrolbombHeld", "Petrolbomb", nullptr, "Draw", "Aim", nullptr, nullptr},
    {"BuffaloOfLies", "BuffaloHeld", "Buffalo", nullptr, "DrawBuffalo", nullptr, "HoldBuffalo", "FireBuffalo"},
    {"Armageddon", "AirStrikeHeld", "Meteor", nullptr, "DrawAirstrike", nullptr, "HoldAirstrike", nullptr},
    {"NapalmStrike", "AirStrikeHeld", "AirstrikeShell", nullptr, "DrawAirstrike", nullptr, "HoldAirstrike", nullptr},
    {"Electromagnet", "RedMagnetHeld", "Magnet", nullptr, "DrawMagnet", nullptr, "HoldMagnet", "FireMagnet"},
};

// The launch, aim, flight and round values of one weapon's defaults.
struct BattleRow {
  // The table rows fill this struct by position, so a field added or moved here shifts the numbers
  // of each row. Outer radii come before inner ones and maxima before minima in the damage and
  // push groups, while power and aim go from minimum to maximum.
  float minPower, maxPower;
  float minAim, maxAim, initialAim;
  float powerUp;
  float wind, air, gravity;
  float damageOuter, damageInner, maxDamage, minDamage;
  float pushOuter, pushInner, maxPush, minPush;
  // Negative in the rows of weapons that launch no body of their own; SetBattleDefaults derives
  // the magnet factor from this sign.
  int32_t impact;
  float fuse;  // negative: the scheme's mine fuse time
  float radius, mass, restitution;
  int32_t orientation;
};

// Marks a fuse that is looked up when the defaults are set. The lookup tests for any negative
// fuse, so a row's 0 stays a real fuse value of 0.
constexpr float kSchemeFuse = -1.0f;

// Every weapon's row; the golf shots (12, 13) are filled from their own
// values below and their rows are unused.
const BattleRow kRows[kNumWeaponRecords] = {
    // power     aim            up   wind air     grav  damage           push                impact fuse radius mass
    // rest orient
    {10, 200, -90, 90, 0, 1, 1, 0.001f, 1, 10, 2, 30, 0, 10, 2, 10, 0, 1, 3, 1, 2, 0.5f, 3},         // 0
    {10, 200, -90, 90, 0, 1, 1, 0.001f, 1, 10, 2, 30, 0, 10, 2, 10, 0, 1, 0, 1, 2, 0.5f, 3},         // 1
    {10, 150, 0, 90, 30, 1, 1, 0.001f, 1, 10, 2, 30, 0, 10, 2, 10, 0, 0, 3, 2.5f, 1, 0.8f, 2},       // 2
    {10, 150, 0, 90, 30, 1, 0, 0.001f, 1, 10, 2, 30, 0, 10, 2, 10, 0, 0, 3, 2.5f, 1, 0.8f, 2},       // 3
    {10, 150, 0, 90, 30, 1, 1, 0.001f, 1, 10, 2, 30, 0, 10, 2, 10, 0, 0, 3, 2.5f, 1, 0.8f, 2},       // 4
    {0, 0, 0, 0, 0, 0, 0, 0.0001f, 1, 15, 7, 75, 0, 15, 7, 150, 0, 0, 5, 2, 1, 0.5f, 2},             // 5
    {0, 0, 0, 0, 0, 0, 0, 0, 0.5f, 10, 2, 30, 0, 10, 2, 10, 0, 1, 0, 2.5f, 2, 0.5f, 3},              // 6
    {0, 10, -90, 90, 0, 0, 1, 0.0001f, 1, 0, 0, 10, 1, 0, 0, 150, 0, -1, 0, 0, 0, 0, 0},             // 7
    {0, 10, -90, 90, 0, 0, 1, 0.0001f, 1, 0, 0, 8, 4, 0, 0, 8, 4, -1, 0, 0, 0, 0, 0},                // 8
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30, 30, 0, 0, 100, 100, -1, 0, 1, 1, 0, 0},                    // 9
    {50, 50, -90, 90, 0, 0, 0, 0, 0, 10, 2, 30, 0, 10, 2, 100, 0, 1, 0, 2, 1, 0, 3},                 // 10
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30, 30, -1, 0, 0, 0, 0, 0},                        // 11
    {},                                                                                              // 12
    {},                                                                                              // 13
    {0, 0, -90, 90, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 4, 0, -1, 0, 0, 0, 0, 0},                       // 14
    {0, 0, 0, 0, 0, 0, 0, 0.0001f, 1, 15, 7, 70, 0, 15, 7, 160, 80, 0, kSchemeFuse, 2, 1, 0.8f, 2},  // 15
    {0, 0, 0, 0, 0, 0, 0, 0, 1, 15, 7, 70, 0, 15, 7, 160, 80, 0, 8, 2, 1, 0.5f, 1},                  // 16
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 15, 7, 50, 0, 15, 7, 150, 0, -1, 0, 0, 0, 0, 0},                     // 17
    {0, 0, 0, 0, 0, 0, 0, 0, 1, 15, 7, 75, 0, 15, 7, 200, 0, 0, 0, 4, 10, 0.1f, 0},                  // 18
    {0, 0, 0, 0, 0, 0, 0, 0, 1, 15, 5, 50, 0, 15, 5, 100, 0, 0, 0, 2, 5, 0, 3},                      // 19
    {10, 150, 0, 90, 30, 1, 1, 0.001f, 1, 20, 5, 100, 0, 20, 5, 250, 0, 0, 3, 2.5f, 1, 0.8f, 2},     // 20
    {0, 0, -90, 90, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0},                       // 21
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0},                          // 22
    {0, 0, 0, 0, 0, 0, 0, 0, 1, 10, 2, 30, 0, 10, 2, 10, 0, 0, 0, 2, 1, 0.2f, 1},                    // 23
    {0, 0, 0, 0, 0, 0, 0, 0, 1, 20, 5, 75, 0, 20, 5, 150, 0, 0, 0, 2, 5, 0, 3},                      // 24
    {0, 0, 0, 0, 0, 0, 0, 0, 0.5f, 10, 2, 10, 0, 10, 2, 10, 0, 1, 0, 2.5f, 2, 0.5f, 3},              // 25
    {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, kSchemeFuse, 2, 1, 0.5f, 2},              // 26
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0},                          // 27
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0},                          // 28
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0},                          // 29
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 10, 0, -1, 0, 0, 0, 0, 0},                         // 30
    {0, 0, -90, 90, 0, 0, 0, 0, 0, 0, 0, 40, 40, 0, 0, 200, 200, -1, 0, 0, 0, 0, 0},                 // 31
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 15, 7, 70, 0, 15, 7, 160, 80, 0, 0, 2, 1, 0.5f, 1},                  // 32
    {10, 150, 0, 90, 30, 1, 1, 0.001f, 1, 10, 2, 30, 0, 10, 2, 10, 0, 1, 0, 2.5f, 1, 0.8f, 2},       // 33
    {0, 0, 0, 0, 0, 0, 0, 0, 1, 15, 7, 60, 0, 15, 7, 150, 0, 0, 0, 3, 5, 0.3f, 1},                   // 34
    {0, 0, 0, 0, 0, 0, 0, 0, 0.5f, 15, 5, 50, 0, 15, 5, 50, 0, 1, 0, 2.5f, 2, 0.5f, 3},              // 35
    {0, 0, 0, 0, 0, 0, 0, 0, 0.5f, 5, 1, 10, 0, 5, 1, 10, 0, 1, 0, 2.5f, 2, 0.5f, 3},                // 36
    {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 5, 0.1f, 0},                        // 37
};

// A linear search, meant for the short literal id lists in SetBattleDefaults.
bool IdIn(int32_t id, std::initializer_list<int32_t> ids) {
  for (int32_t i : ids)
    if (i == id) return true;
  return false;
}

// Eight floats in a row: the compiler can't catch two swapped arguments, so keep to the order
// outer, inner, max, min, first for damage and then for push. The landscape cut radius and the
// fire fields are not touched and have to be set separately.
void SetDamage(WeaponData::DamageData_t& d, float damageOuter, float damageInner, float maxDamage, float minDamage,
               float pushOuter, float pushInner, float maxPush, float minPush) {
  d.fOuterDamageRadius = damageOuter;
  d.fInnerDamageRadius = damageInner;
  d.fMaxDamage = maxDamage;
  d.fMinDamage = minDamage;
  d.fOuterPushRadius = pushOuter;
  d.fInnerPushRadius = pushInner;
  d.fMaxPush = maxPush;
  d.fMinPush = minPush;
}

// Sets the physical half of a block and leaves the radii and amounts from SetDamage alone, so the
// two calls can come in either order.
void SetBody(WeaponData::DamageData_t& d, int32_t impact, float fuse, float radius, float mass, float restitution,
             int32_t orientation) {
  d.impactMode = impact;
  d.fFuseTime = fuse;
  d.fCollisionRadius = radius;
  d.fMass = mass;
  d.fRestitution = restitution;
  d.orientationMode = orientation;
}

// A damage range of the block's max damage, no critical hits.
void SetPlainExtra(WeaponData::ExtraDamageData_t& e, float maxDamage) {
  // Both ends get the same number, so the range has no spread: a max damage of 30 gives 30 to 30.
  e.fDamageRangeMin = maxDamage;
  e.fDamageRangeMax = maxDamage;
  e.fBaseCritChance = 0.0f;
  // A factor of 1 is neutral, so raising the chance alone in a tuning file would not change a
  // product with this factor.
  e.fCritMultiplier = 1.0f;
  e.critOneCritAll = 0;
  e.critAnyCritAll = 0;
  e.lethalCrits = 0;
}

// The mine fuse time of the current scheme as a float, or 0 when there is no game data or no
// scheme. The result is copied into the record as a plain number, so the scheme has to be in place
// before the defaults are set for its fuse to be picked up.
float SchemeMineFuse() {
  // The instance is tested first so that GetScheme is not called before the game data exists.
  const SchemeData* pScheme = CommonGameData::c_pTheInstance ? CommonGameData::GetScheme() : nullptr;
  return pScheme ? static_cast<float>(pScheme->GetMineFuseTime()) : 0.0f;
}

// Handles the two golf ids; anything but the ball is treated as the mine. It expects a freshly
// cleared record: the sub-round and extra damage blocks are not written here and keep what Clear
// gave them.
void SetGolfDefaults(WeaponData& w, int32_t id) {
  const bool bBall = id == kWeaponId_RuvaBall;
  w.m_fireSpeechSound = bBall ? 17 : -1;
  w.m_fMinShotPower = 70.0f;
  // The ball's launch range is 70 to 235, the mine's a narrow 70 to 80.
  w.m_fMaxShotPower = bBall ? 235.0f : 80.0f;
  w.m_fMinAimAngle = 0.0f;
  w.m_fMaxAimAngle = bBall ? 90.0f : 130.0f;
  w.m_fInitialAimAngle = 30.0f;
  w.m_fPowerUpTime = 0.0f;
  w.m_fFireDelay = bBall ? 0.0f : 0.5f;
  // A plain assignment, where the battle path adds bits to the cleared mask.
  w.m_settings = bBall ? 0 : WeaponData::kSetting_ManagerFuse;
  w.m_burstCount = 1;
  w.m_shotsPerBurst = 1;
  w.m_fTuningB = 1.0f;
  w.m_fWindFactor = bBall ? 0.0f : 1.0f;
  w.m_fAirResistance = bBall ? 0.0015f : 0.001f;
  // The ball's gravity comes from its tuning file only.
  w.m_fGravityFactor = bBall ? 0.0f : 1.0f;
  w.m_fFriction = bBall ? 0.25f : 0.02f;
  w.m_fAffectedByMagnets = 1.0f;
  w.m_fMagnusFactor = bBall ? 0.0035f : 0.0f;
  // In SetDamage's order: damage radii 10 outer and 2 inner with 30 down to 0 damage, then the
  // same radii with a push of 10 down to 0.
  SetDamage(w.m_round, 10, 2, 30, 0, 10, 2, 10, 0);
  // Ball: fuse 0, mass 10, restitution 0.15. Mine: fuse 3, mass 1, restitution 0.45. Impact mode
  // 0, collision radius 1 and orientation mode 2 are shared.
  SetBody(w.m_round, 0, bBall ? 0.0f : 3.0f, 1.0f, bBall ? 10.0f : 1.0f, bBall ? 0.15f : 0.45f, 2);
}

// Copies the id's row, then adds what the table has no column for through the id lists below. The
// record must be cleared first, because settings bits are added to the mask and several fields are
// written for some ids only. Ids 12 and 13 must not come here: their rows are empty.
void SetBattleDefaults(WeaponData& w, int32_t id) {
  const BattleRow& r = kRows[id];
  w.m_fireSpeechSound = -1;
  w.m_fMinShotPower = r.minPower;
  w.m_fMaxShotPower = r.maxPower;
  w.m_fMinAimAngle = r.minAim;
  w.m_fMaxAimAngle = r.maxAim;
  w.m_fInitialAimAngle = r.initialAim;
  w.m_fPowerUpTime = r.powerUp;
  // Ids outside these three cases keep the cleared value.
  if (IdIn(id, {6, 27, 28, 29, 35, 36}))
    w.m_fTuningA = 0.05f;
  else if (id == 23)
    w.m_fTuningA = 0.6f;
  else if (id == 25)
    w.m_fTuningA = 0.015f;
  // The same bit the golf mine carries. Its ids do not overlap with the ranges of the next test,
  // so no record ends up with both bits.
  if (IdIn(id, {2, 3, 4})) w.m_settings |= WeaponData::kSetting_ManagerFuse;
  // Leaves out 0 to 4, 14, 20, 21 and 33 among the ids that reach this function. A new id of 38 or
  // more would fall into the last range by itself.
  if ((id >= 5 && id <= 11) || (id >= 15 && id <= 19) || (id >= 22 && id <= 32) || id >= 34)
    w.m_settings |= WeaponData::kSetting_Battle;
  // Bursts and shots are separate counts: id 7 has two bursts of one shot, while id 6 has one
  // burst of five shots.
  w.m_burstCount = id == 7 ? 2 : 1;
  w.m_shotsPerBurst = IdIn(id, {6, 25, 36}) ? 5 : (id == 23 ? 3 : 1);
  // The first matching list wins and ids in no list get 1, so a new weapon needs an entry here
  // only when it differs from that.
  if (IdIn(id, {0, 1, 6, 17, 25, 27, 28, 29, 35, 36}))
    w.m_fTuningB = 2.0f;
  else if (IdIn(id, {5, 9, 10, 14, 15, 21, 22, 26, 37}))
    w.m_fTuningB = 0.0f;
  else if (id == 30)
    w.m_fTuningB = 0.2f;
  else
    w.m_fTuningB = 1.0f;
  w.m_fWindFactor = r.wind;
  w.m_fAirResistance = r.air;
  w.m_fGravityFactor = r.gravity;
  // One value for the whole battle table, which is why the rows have no friction column.
  w.m_fFriction = 0.02f;
  // What flies feels the electromagnets.
  w.m_fAffectedByMagnets = r.impact >= 0 ? 1.0f : 0.0f;
  // The direct-fire weapons reach a set distance over a spread (the guns)
  // or strike at close range (the bat and the prod).
  if (id == 7 || id == 8) {
    // Id 7 gets range 50 with spread 90, id 8 range 500 with spread 15.
    w.m_fMaxRange = id == 7 ? 50.0f : 500.0f;
    w.m_fSpreadAngle = id == 7 ? 90.0f : 15.0f;
  } else if (id == 11 || id == 31) {
    // The spread angle is left as cleared for these two.
    w.m_fMaxRange = 10.0f;
  }
  SetDamage(w.m_round, r.damageOuter, r.damageInner, r.maxDamage, r.minDamage, r.pushOuter, r.pushInner, r.maxPush,
            r.minPush);
  // A negative row fuse is swapped for the scheme's mine fuse: rows 15 and 26 take that path,
  // while row 5 keeps its 5.
  SetBody(w.m_round, r.impact, r.fuse < 0.0f ? SchemeMineFuse() : r.fuse, r.radius, r.mass, r.restitution,
          r.orientation);
  // SetDamage and SetBody don't cover the landscape cut, so it needs its own line; the other
  // battle ids keep the cleared radius.
  if (id == 36) w.m_round.fLandscapeCutRadius = 10.0f;
  if (id == 33) {
    w.m_round.fireCount = 1;
    w.m_round.fireLifespan = 3;
  } else if (id == 36) {
    w.m_round.fireCount = 1;
    w.m_round.fireLifespan = 1;
  }
  // Ids 3 and 4 release five sub-rounds, each with a damage block and body of its own. Id 3's
  // start at speeds from 50 to 100 with a max damage of 10; id 4's start slower, from 30 to 60,
  // but deal up to 20.
  if (id == 3) {
    w.m_numSubRounds = 5;
    w.m_fSubRoundMinSpeed = 50.0f;
    w.m_fSubRoundMaxSpeed = 100.0f;
    SetDamage(w.m_subRound, 6, 2, 10, 0, 6, 2, 10, 0);
    SetBody(w.m_subRound, 1, 3.0f, 2.0f, 1.0f, 0.8f, 2);
  } else if (id == 4) {
    w.m_numSubRounds = 5;
    w.m_fSubRoundMinSpeed = 30.0f;
    w.m_fSubRoundMaxSpeed = 60.0f;
    SetDamage(w.m_subRound, 5, 1, 20, 0, 5, 1, 20, 0);
    SetBody(w.m_subRound, 1, 0.0f, 2.0f, 1.0f, 1.0f, 2);
  } else {
    // The same negative mode the rows use for weapons without a flying body. Id 24 also passes
    // here and keeps this mode, though it gets sub-round damage below.
    w.m_subRound.impactMode = -1;
  }
  // The super bunker buster's row of side blasts hits as its first blast
  // does (each capped by the explosion's damage limit).
  if (id == 24)
    SetDamage(w.m_subRound, r.damageOuter, r.damageInner, r.maxDamage, r.minDamage, r.pushOuter, r.pushInner, r.maxPush,
              r.minPush);
  // Has to follow the damage setup above, since it copies the finished maxima: for id 24 both
  // ranges become 75 to 75. A tuning file that changes a max damage does not move these ranges;
  // they have keys of their own.
  SetPlainExtra(w.m_extra, w.m_round.fMaxDamage);
  SetPlainExtra(w.m_extraSubRound, w.m_subRound.fMaxDamage);
}

}  // namespace

// Overwrites the whole record with a default-constructed one, including its id and resource names.
void WeaponData::Clear() { *this = WeaponData(); }

// Rebuilds the record for the id from scratch, so earlier tuning is lost and LoadTweaks has to run
// again afterwards.
void WeaponData::SetDefaultWeaponData(int32_t id) {
  // The id indexes the resource and row tables, so the utility ids from 38 up are out of range
  // here.
  ZYM_ASSERT(id >= 0 && id < static_cast<int32_t>(kNumWeaponRecords));
  Clear();
  // Set after Clear, which would reset it; RegisterTweakTokens later chooses its keys by this id.
  m_id = id;
  // Null entries are skipped, leaving those names as Clear made them.
  for (uint32_t i = 0; i < kNumResources; ++i)
    if (const char* pName = kResources[id][i]) m_resources.names[i] = pName;
  if (id == kWeaponId_RuvaBall || id == kWeaponId_RuvaMine)
    SetGolfDefaults(*this, id);
  else
    SetBattleDefaults(*this, id);
}

namespace {

// Binds text keys to the fields of one damage block. The prefix is put in front of each key and
// must bring its own trailing space: "Round " and "Fuse Time" give "Round Fuse Time". Impact mode,
// collision radius, mass and orientation mode have no key, so a file can't change them.
void RegisterDamageTokens(ParserMan* p, const char* pPrefix, WeaponData::DamageData_t& d) {
  struct FloatKey {
    const char* pKey;
    float* pField;
  };
  // Built anew on each call because it holds addresses inside the block passed in. The parser
  // writes through such addresses, so the record must not move between registration and the end of
  // the parse.
  const FloatKey kFloats[] = {
      {"Fuse Time", &d.fFuseTime},
      {"Restitution", &d.fRestitution},
      {"Radius LandscapeCut", &d.fLandscapeCutRadius},
      {"Inner Radius Damage", &d.fInnerDamageRadius},
      {"Outer Radius Damage", &d.fOuterDamageRadius},
      {"Min Damage", &d.fMinDamage},
      {"Max Damage", &d.fMaxDamage},
      {"Inner Radius Push", &d.fInnerPushRadius},
      {"Outer Radius Push", &d.fOuterPushRadius},
      {"Min Push", &d.fMinPush},
      {"Max Push", &d.fMaxPush},
  };
  // One buffer is rewritten for each key and gone on return, so a key's text is good only during
  // the call it is passed to.
  XString key;
  key.PrintF("%sNum Fires", pPrefix);
  p->SetTokenUint(key.c_str(), &d.fireCount, 1);
  key.PrintF("%sFire Lifespan", pPrefix);
  // The lifespan is a single byte and needs the 8-bit setter; a wider write would run into the
  // neighbouring field.
  p->SetTokenUint8(key.c_str(), &d.fireLifespan, 1);
  for (const FloatKey& k : kFloats) {
    key.PrintF("%s%s", pPrefix, k.pKey);
    p->SetTokenFloat(key.c_str(), k.pField, 1);
  }
}

// Binds the damage range and critical-hit values the same way, with the three flags as unsigned
// numbers. The two prefixes in use keep the blocks apart: "PDLC Lethal Crits" for the round, "PDLC
// SR Lethal Crits" for the sub-rounds.
void RegisterExtraTokens(ParserMan* p, const char* pPrefix, WeaponData::ExtraDamageData_t& e) {
  XString key;
  key.PrintF("%sDamage Range Min", pPrefix);
  p->SetTokenFloat(key.c_str(), &e.fDamageRangeMin, 1);
  key.PrintF("%sDamage Range Max", pPrefix);
  p->SetTokenFloat(key.c_str(), &e.fDamageRangeMax, 1);
  key.PrintF("%sBase Crit Chance", pPrefix);
  p->SetTokenFloat(key.c_str(), &e.fBaseCritChance, 1);
  key.PrintF("%sCrit Multiplier", pPrefix);
  p->SetTokenFloat(key.c_str(), &e.fCritMultiplier, 1);
  key.PrintF("%sCrit One Crit All", pPrefix);
  p->SetTokenUint(key.c_str(), &e.critOneCritAll, 1);
  key.PrintF("%sCrit Any Crit All", pPrefix);
  p->SetTokenUint(key.c_str(), &e.critAnyCritAll, 1);
  key.PrintF("%sLethal Crits", pPrefix);
  p->SetTokenUint(key.c_str(), &e.lethalCrits, 1);
}

}  // namespace

// Connects the record's tunable fields to the parser without reading anything yet. Settings, burst
// and shot counts, fire delay, the two tuning values and the resource names get no key and stay as
// the defaults set them.
void WeaponData::RegisterTweakTokens(ParserMan* p) {
  p->SetTokenFloat("Min Shot Power", &m_fMinShotPower, 1);
  p->SetTokenFloat("Max Shot Power", &m_fMaxShotPower, 1);
  p->SetTokenFloat("Min Aim Angle", &m_fMinAimAngle, 1);
  p->SetTokenFloat("Max Aim Angle", &m_fMaxAimAngle, 1);
  p->SetTokenFloat("Initial Aim Angle", &m_fInitialAimAngle, 1);
  // The golf shots take their power from the club meter.
  if (m_id != kWeaponId_RuvaMine && m_id != kWeaponId_RuvaBall) p->SetTokenFloat("Power Up Time", &m_fPowerUpTime, 1);
  p->SetTokenFloat("Wind Factor", &m_fWindFactor, 1);
  p->SetTokenFloat("Air Resistance", &m_fAirResistance, 1);
  p->SetTokenFloat("Gravity Factor", &m_fGravityFactor, 1);
  p->SetTokenFloat("Friction", &m_fFriction, 1);
  p->SetTokenFloat("Affected by magnets", &m_fAffectedByMagnets, 1);
  p->SetTokenFloat("Magnus Factor", &m_fMagnusFactor, 1);
  p->SetTokenFloat("Max Range", &m_fMaxRange, 1);
  p->SetTokenFloat("Spread Angle", &m_fSpreadAngle, 1);
  p->SetTokenUint("Camera auto zoom level", &m_cameraZoomLevel, 1);
  RegisterDamageTokens(p, "Round ", m_round);
  p->SetTokenUint("Num Subrounds", &m_numSubRounds, 1);
  p->SetTokenFloat("Subround Min Initial Speed", &m_fSubRoundMinSpeed, 1);
  p->SetTokenFloat("Subround Max Initial Speed", &m_fSubRoundMaxSpeed, 1);
  RegisterDamageTokens(p, "Subround ", m_subRound);
  RegisterExtraTokens(p, "PDLC ", m_extra);
  RegisterExtraTokens(p, "PDLC SR ", m_extraSubRound);
}

// Returns 1 when the file was parsed, and 0 without a parser, a record name or a file, or when the
// parse fails. In the first three cases the record keeps its defaults untouched.
int32_t WeaponData::LoadTweaks() {
  ParserMan* pParser = ParserMan::c_pTheInstance;
  // The file follows the resource name, not the id: record 12 is named "Mine" and so reads
  // "Weapons/Mine.txt", as record 15 would.
  const XString& name = m_resources.names[kRes_Name];
  if (!pParser || name.IsEmpty()) return 0;
  XString path;
  path.PrintF("Weapons/%s.txt", name.c_str());
  const int32_t fileId = ParserMan::GetFileID(path.c_str());
  if (fileId < 0) return 0;
  // Done after the early exits, so that no keys are bound to this record when there is no file to
  // parse.
  RegisterTweakTokens(pParser);
  return pParser->ParseFile(fileId) ? 1 : 0;
}

// Sets defaults first and loads files second, since setting defaults clears the record. The
// results of LoadTweaks are ignored: a missing file means built-in values, which matters for the
// ball alone, whose built-in gravity is 0. The battle records are not read from files here.
void WeaponData::InitialiseRecords(WeaponData (&records)[kNumWeaponRecords]) {
  for (uint32_t id = 0; id < kNumWeaponRecords; ++id) records[id].SetDefaultWeaponData(static_cast<int32_t>(id));
  records[kWeaponId_RuvaMine].LoadTweaks();
  records[kWeaponId_RuvaBall].LoadTweaks();
  // Without its tuning file's gravity the golf ball never comes down.
  if (records[kWeaponId_RuvaBall].m_fGravityFactor == 0.0f)
    g_PlobsVAZ_LogContext.Warning().PrintF(
        "WeaponData: the golf ball's gravity factor is 0 after \"Weapons/RuvaBall.txt\"; the ball will not come "
        "down\n");
}

// The name from the id table, which can differ from the record's resource name: id 12 gives
// "RuvaMine" here and "Mine" there. The text is a literal, so the caller must not free it.
const char* gf_GetWeaponName(uint32_t id) {
  ZYM_ASSERT(id < kNumWeaponIds);
  return g_weapon_info[id].pName;
}

// True when each bit of the mask is set, not just one of them: with settings 1, mask 1 passes, but
// mask 3 fails because 1 & 3 is 1. A mask of 0 passes for a valid id; the none id and ids past the
// table give false.
bool WeaponUtilitySetting(uint32_t id, uint32_t mask) {
  if (id == static_cast<uint32_t>(kWeaponId_None) || id >= kNumWeaponIds) return false;
  return (g_weapon_info[id].settings & mask) == mask;
}

// Asks the profile about the six weapons tied to a shop item, such as id 20 with item 200. An id
// that is not in the list counts as purchased.
bool gf_WeaponPurchased(uint32_t id) {
  struct ShopWeapon {
    uint32_t id;
    uint32_t item;
  };
  static const ShopWeapon kShop[] = {{4, 202}, {18, 198}, {20, 200}, {32, 199}, {34, 201}, {35, 197}};
  for (const ShopWeapon& s : kShop)
    if (s.id == id) return UserProfileMan::GetIsUnlocked(s.item);
  return true;
}

// Refuses ids 29 and 49 during a game without an active network match, and id 22 on an
// indestructible landscape. An id that meets neither case is reported as valid, so this does not
// replace a range check.
bool gf_IsValidWeapon(uint32_t id) {
  constexpr uint32_t kFlowInGame = 5;
  uint32_t state = 0;
  // The order matters: the id test keeps network and flow from being consulted for other weapons,
  // and GetState has to fill state before it is compared. When GetState returns false the weapon
  // is not refused.
  if ((id == 29 || id == 49) && !g_Network->IsMatchActive() && g_Flow->GetState(state) && state == kFlowInGame)
    return false;
  // The landscape is asked whether it is indestructible only while its service is running;
  // otherwise id 22 stays valid.
  if (id == 22 && LandscapeService::Instance().IsRunning() && LandscapeService::Instance().IsIndestructible())
    return false;
  return true;
}
