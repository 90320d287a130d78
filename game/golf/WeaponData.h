// WeaponData: the tuning record of one firing weapon (ids 0 to 37), kept by
// the weapon manager: its meshes and animations, launch speeds and aim
// range, flight factors and the explosion values of its round and
// sub-round. Beside it the weapon id table g_weapon_info (names and
// setting bits of all 50 weapons and utilities) and the free functions of
// the weapon definitions.
#pragma once

#include <cstdint>

#include "XBase/XString.h"

class ParserMan;

// Weapon ids of the golf shots and the limits of the id space: ids 0 to
// 37 fire something and have a record, 38 to 49 are the battle utilities.
constexpr int32_t kWeaponId_None = -1;
constexpr int32_t kWeaponId_RuvaMine = 12;
constexpr int32_t kWeaponId_RuvaBall = 13;
constexpr int32_t kWeaponId_Mine = 15;
constexpr uint32_t kNumWeaponRecords = 38;
constexpr uint32_t kNumWeaponIds = 50;

// One entry of the weapon id table.
struct WeaponInfo {
  const char* pName;
  uint32_t settings;
};

// Setting bit of g_weapon_info: the weapon shows the aiming reticle.
constexpr uint32_t kWeaponInfo_Reticle = 1;

extern const WeaponInfo g_weapon_info[kNumWeaponIds];

class WeaponData {
 public:
  // Setting bits of the record.
  static constexpr uint32_t kSetting_Battle = 1;
  // The round's fuse follows the weapon manager's fuse time when that is
  // not 0.
  static constexpr uint32_t kSetting_ManagerFuse = 2;

  enum eResource : uint32_t {
    kRes_Name = 0,  // the stem of the tuning file name
    kRes_HeldMesh,
    kRes_RoundMesh,
    kRes_SubRoundMesh,
    kRes_DrawAnim,
    kRes_AimAnim,
    kRes_HoldAnim,
    kRes_FireAnim,
    kNumResources,
  };

  struct WeaponResourcesData_t {
    XString names[kNumResources];
  };

  // Explosion and flight values of a round or sub-round.
  struct DamageData_t {
    float fOuterDamageRadius = 0.0f;
    float fInnerDamageRadius = 0.0f;
    float fMaxDamage = 0.0f;
    float fMinDamage = 0.0f;
    float fOuterPushRadius = 0.0f;
    float fInnerPushRadius = 0.0f;
    float fMaxPush = 0.0f;
    float fMinPush = 0.0f;
    float fLandscapeCutRadius = 0.0f;
    // 1 explodes on the first impact, 0 bounces, -1 no flying round.
    int32_t impactMode = 0;
    float fFuseTime = 0.0f;
    float fCollisionRadius = 0.0f;
    float fMass = 0.0f;
    float fRestitution = 0.0f;
    // How the round base turns the round in flight, 0 to 3.
    int32_t orientationMode = 0;
    uint32_t fireCount = 0;
    uint8_t fireLifespan = 0;
  };

  // Damage range and critical hits copied into the round's explosion.
  struct ExtraDamageData_t {
    float fDamageRangeMin = 0.0f;
    float fDamageRangeMax = 0.0f;
    float fBaseCritChance = 0.0f;
    float fCritMultiplier = 0.0f;
    uint32_t critOneCritAll = 0;
    uint32_t critAnyCritAll = 0;
    uint32_t lethalCrits = 0;
  };

  // Every field 0, every string empty.
  void Clear();
  // Clears the record and fills in the defaults of weapon id (0 to 37).
  void SetDefaultWeaponData(int32_t id);
  // Registers the keys of the tuning file as tokens of the parser pointing
  // at this record's fields ("Power Up Time" not for the golf shots).
  void RegisterTweakTokens(ParserMan* pParser);
  // Reads "Weapons/<record name>.txt" over the record: 0 when the packed
  // text data does not hold the file, else the parser's result (1 parsed).
  int32_t LoadTweaks();
  // The weapon manager's records: every default in id order, then the
  // tuning files of the golf mine and the golf ball. A golf ball left
  // without gravity is reported.
  static void InitialiseRecords(WeaponData (&records)[kNumWeaponRecords]);

  int32_t m_id = 0;
  WeaponResourcesData_t m_resources;
  int32_t m_fireSpeechSound = 0;
  float m_fMinShotPower = 0.0f;
  float m_fMaxShotPower = 0.0f;
  float m_fMinAimAngle = 0.0f;
  float m_fMaxAimAngle = 0.0f;
  float m_fInitialAimAngle = 0.0f;
  // Seconds to charge the power; 0: the power comes from the club meter.
  float m_fPowerUpTime = 0.0f;
  float m_fFireDelay = 0.0f;
  float m_fTuningA = 0.0f;
  uint32_t m_settings = 0;
  uint32_t m_burstCount = 0;
  uint32_t m_shotsPerBurst = 0;
  float m_fTuningB = 0.0f;
  float m_fWindFactor = 0.0f;
  float m_fAirResistance = 0.0f;
  float m_fGravityFactor = 0.0f;
  float m_fFriction = 0.0f;
  float m_fAffectedByMagnets = 0.0f;
  float m_fMagnusFactor = 0.0f;
  float m_fMaxRange = 0.0f;
  float m_fSpreadAngle = 0.0f;
  uint32_t m_cameraZoomLevel = 0;
  DamageData_t m_round;
  uint32_t m_numSubRounds = 0;
  float m_fSubRoundMinSpeed = 0.0f;
  float m_fSubRoundMaxSpeed = 0.0f;
  DamageData_t m_subRound;
  ExtraDamageData_t m_extra;
  ExtraDamageData_t m_extraSubRound;
};

// The name of weapon id (0 to 49) in g_weapon_info.
const char* gf_GetWeaponName(uint32_t id);
// True when id is not -1 and every bit of mask is set in its setting bits.
bool WeaponUtilitySetting(uint32_t id, uint32_t mask);
// Whether the weapon is available in the profile (the shop weapons only
// once their shop item is unlocked).
bool gf_WeaponPurchased(uint32_t id);
// Whether the weapon may appear in this game and landscape.
bool gf_IsValidWeapon(uint32_t id);
