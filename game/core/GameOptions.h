// GameOptions: the gameplay constants that designers tune in
// "GameOptions.txt": explosions of barrels, crates and creatures and the
// fires they leave, the barrels' critical hits, camera zoom levels, the
// battle weapons' settings, the crate chance of every weapon and two
// switches of the game flow and the replays. Class-wide values with one
// getter each; Reset gives them their defaults and reads the file over them.
#pragma once

#include <cstdint>

#include "XBase/XString.h"

// The nine tunables of one kind of explosion.
struct ExplosionTweaks {
  float m_fOuterDamageRadius;
  float m_fInnerDamageRadius;
  float m_fMaxDamage;
  float m_fMinDamage;
  float m_fOuterPushRadius;
  float m_fInnerPushRadius;
  float m_fMaxPush;
  float m_fMinPush;
  float m_fLandscapeCutRadius;
};

class GameOptions {
 public:
  static constexpr uint32_t kNumCameraZooms = 3;
  static constexpr uint32_t kNumWeapons = 50;
  // File id of "GameOptions.txt".
  static constexpr int32_t kFileId = 3;

  // The names of the weapons and utilities in weapon-id order.
  static const char* const c_WeaponNames[kNumWeapons];

  // Sets the defaults, parses "GameOptions.txt" over them (through the
  // token parser, when it runs) and converts the angle settings.
  static void Reset();

  static ExplosionTweaks* GetBarrelExplosionTweaks() { return &s_BarrelExplosion; }
  static ExplosionTweaks* GetCrateExplosionTweaks() { return &s_CrateExplosion; }
  static ExplosionTweaks* GetPlobExplosionTweaks() { return &s_PlobExplosion; }

  static uint8_t GetNumFireFromCrates() { return s_nCratesNumFires; }
  static uint8_t GetNumFireFromBarrels() { return s_nBarrelsNumFires; }
  static uint8_t GetLifeFireFromCrates() { return s_nCratesLifespanFires; }
  static uint8_t GetLifeFireFromBarrels() { return s_nBarrelsLifespanFires; }

  static uint32_t GetFrontEndOptions() { return s_nFrontend; }
  static void SetFrontEndOptions(uint32_t value) { s_nFrontend = value; }
  static uint32_t GetPoisonDamage() { return s_nPoisonDamage; }
  static uint32_t GetBarrelCritAnyCritAll() { return s_nBarrelCritAnyCritAll; }
  static uint32_t GetBarrelCritOneCritAll() { return s_nBarrelCritOneCritAll; }
  static float GetBarrelCritChance() { return s_fBarrelCritChance; }
  static float GetBarrelCritMultiplier() { return s_fBarrelCritMultiplier; }
  static float GetBarrelDamageRangeMax() { return s_fBarrelDamageRangeMax; }
  static float GetBarrelDamageRangeMin() { return s_fBarrelDamageRangeMin; }
  static uint32_t GetBarrelLethalCrits() { return s_nBarrelLethalCrits; }
  // i from 0 to 2; unchecked.
  static float GetCameraZoom(uint32_t i) { return s_fCamZoom[i]; }
  static float GetOverView() { return s_fOverView; }
  static uint32_t GetLoadReplay() { return s_nLoadReplay; }
  // The password the account service signs the online account in with.
  static const XString& GetAccountPassword() { return s_AccountPassword; }
  static void SetAccountPassword(const XString& value) { s_AccountPassword = value; }
  static void SetLoadReplay(uint32_t value) { s_nLoadReplay = value; }
  static uint32_t GetUseMaskNumber() { return s_nUseMask; }

  static float GetElectromagnetMaxRange() { return s_fElectromagnetMaxRange; }
  static float GetElectromagnetForceAtMaxRange() { return s_fElectromagnetForceAtMaxRange; }
  static uint32_t GetElectromagnetInitialHealth() { return s_nElectromagnetInitialHealth; }
  static float GetBunkerBusterBurrowingSpeed() { return s_fBunkerBusterBurrowingSpeed; }
  static uint32_t GetBunkerBusterTimeLimit() { return s_nBunkerBusterTimeLimit; }
  static uint32_t GetPneumaticDrillDuration() { return s_nPneumaticDrillDuration; }
  static uint32_t GetPneumaticDrillSpeed() { return s_nPneumaticDrillSpeed; }
  static uint32_t GetPneumaticDrillObjectDamage() { return s_nPneumaticDrillObjectDamage; }
  static float GetPneumaticDrillHoleRadius() { return s_fPneumaticDrillHoleRadius; }
  // The drill's four options at once (as "GameOptions.txt" sets them).
  static void SetPneumaticDrill(uint32_t duration, uint32_t speed, uint32_t objectDamage, float holeRadius) {
    s_nPneumaticDrillDuration = duration;
    s_nPneumaticDrillSpeed = speed;
    s_nPneumaticDrillObjectDamage = objectDamage;
    s_fPneumaticDrillHoleRadius = holeRadius;
  }
  static float GetSentryGunMaxRange() { return s_fSentryGunMaxRange; }
  // Radians.
  static float GetSentryGunFiringError() { return s_fSentryGunFiringError; }
  static uint32_t GetSentryGunDamage() { return s_nSentryGunDamage; }
  static float GetSentryGunPush() { return s_fSentryGunPush; }
  // Radians per 16 ms logic step.
  static float GetSentryGunTrackingSpeed() { return s_fSentryGunTrackingSpeed; }
  static float GetSentryGunExplosionRadius() { return s_fSentryGunExplosionRadius; }
  static uint32_t GetSentryGunExplosionDamage() { return s_nSentryGunExplosionDamage; }
  static float GetSentryGunExplosionPush() { return s_fSentryGunExplosionPush; }
  static uint32_t GetSentryGunInitialHealth() { return s_nSentryGunInitialHealth; }
  static uint32_t GetSentryGunInitialAmmo() { return s_nSentryGunInitialAmmo; }
  static float GetBoomerangSwirlyWindRadius() { return s_fBoomerangSwirlyWindRadius; }
  static float GetFlameInitialSpeed() { return s_fFlameInitialSpeed; }
  static float GetFlameMaxSpeed() { return s_fFlameMaxSpeed; }
  static uint32_t GetFlameObjectDamage() { return s_nFlameObjectDamage; }
  static float GetFlameObjectPush() { return s_fFlameObjectPush; }
  // Milliseconds (the file gives seconds).
  static uint32_t GetFlameLandBurnTime() { return SecondsToMs(s_fFlameLandBurnTime); }
  static uint32_t GetNumArmageddonMeteors() { return s_nNumArmageddonMeteors; }
  static float GetArmageddonMeteorSpeed() { return s_fArmageddonMeteorSpeed; }
  // Milliseconds (the file gives seconds).
  static uint32_t GetArmageddonMeteorDelay() { return SecondsToMs(s_fArmageddonMeteorDelay); }
  static uint32_t GetFerretMoveRate() { return s_nFerretMoveRate; }
  // The ferret's move budget a logic step (as "GameOptions.txt" sets it).
  static void SetFerretMoveRate(uint32_t rate) { s_nFerretMoveRate = rate; }
  static uint32_t GetGasPumpFuel() { return s_nGasPumpFuel; }
  static uint32_t GetGasPumpTickDelay() { return s_nGasPumpTickDelay; }
  static float GetEarthquakeCameraShake() { return s_fEarthquakeCameraShake; }
  static float GetEarthquakeForce() { return s_fEarthquakeForce; }
  static uint32_t GetEarthquakeDuration() { return s_nEarthquakeDuration; }
  static float GetTermiteStepDistance() { return s_fTermiteStepDistance; }
  static uint32_t GetTermiteArcLength() { return s_nTermiteArcLength; }
  static float GetTermiteTurnRate() { return s_fTermiteTurnRate; }
  static uint32_t GetTermiteArcCount() { return s_nTermiteArcCount; }
  // The gas pump's, the earthquake's and the termite's options at once (as
  // "GameOptions.txt" sets them).
  static void SetGasPump(uint32_t fuel, uint32_t tickDelay) {
    s_nGasPumpFuel = fuel;
    s_nGasPumpTickDelay = tickDelay;
  }
  static void SetEarthquake(uint32_t duration, float force, float cameraShake) {
    s_nEarthquakeDuration = duration;
    s_fEarthquakeForce = force;
    s_fEarthquakeCameraShake = cameraShake;
  }
  static void SetTermite(float stepDistance, uint32_t arcLength, float turnRate, uint32_t arcCount) {
    s_fTermiteStepDistance = stepDistance;
    s_nTermiteArcLength = arcLength;
    s_fTermiteTurnRate = turnRate;
    s_nTermiteArcCount = arcCount;
  }
  // i from 0 to 49; unchecked.
  static float GetWeaponUtilChanceModifier(uint32_t i) { return s_fChanceMod[i]; }
  static bool GetDesignerPower() { return s_bDesignerPower; }

  // Seconds as whole milliseconds, truncated; negatives (and NaN) give 0.
  static uint32_t SecondsToMs(float seconds);

 private:
  static ExplosionTweaks s_BarrelExplosion;
  static ExplosionTweaks s_CrateExplosion;
  static ExplosionTweaks s_PlobExplosion;
  static uint8_t s_nCratesNumFires;
  static uint8_t s_nBarrelsNumFires;
  static uint8_t s_nCratesLifespanFires;
  static uint8_t s_nBarrelsLifespanFires;
  static uint32_t s_nFrontend;
  static uint32_t s_nPoisonDamage;
  static uint32_t s_nBarrelCritAnyCritAll;
  static uint32_t s_nBarrelCritOneCritAll;
  static float s_fBarrelCritChance;
  static float s_fBarrelCritMultiplier;
  static float s_fBarrelDamageRangeMax;
  static float s_fBarrelDamageRangeMin;
  static uint32_t s_nBarrelLethalCrits;
  static float s_fCamZoom[kNumCameraZooms];
  static float s_fOverView;
  static uint32_t s_nLoadReplay;
  static XString s_AccountPassword;
  static uint32_t s_nUseMask;
  static float s_fElectromagnetMaxRange;
  static float s_fElectromagnetForceAtMaxRange;
  static uint32_t s_nElectromagnetInitialHealth;
  static float s_fBunkerBusterBurrowingSpeed;
  static uint32_t s_nBunkerBusterTimeLimit;
  static uint32_t s_nPneumaticDrillDuration;
  static uint32_t s_nPneumaticDrillSpeed;
  static uint32_t s_nPneumaticDrillObjectDamage;
  static float s_fPneumaticDrillHoleRadius;
  static float s_fSentryGunMaxRange;
  static float s_fSentryGunFiringError;
  static uint32_t s_nSentryGunDamage;
  static float s_fSentryGunPush;
  static float s_fSentryGunTrackingSpeed;
  static float s_fSentryGunExplosionRadius;
  static uint32_t s_nSentryGunExplosionDamage;
  static float s_fSentryGunExplosionPush;
  static uint32_t s_nSentryGunInitialHealth;
  static uint32_t s_nSentryGunInitialAmmo;
  static float s_fBoomerangSwirlyWindRadius;
  static float s_fFlameInitialSpeed;
  static float s_fFlameMaxSpeed;
  static uint32_t s_nFlameObjectDamage;
  static float s_fFlameObjectPush;
  static float s_fFlameLandBurnTime;
  static uint32_t s_nNumArmageddonMeteors;
  static float s_fArmageddonMeteorSpeed;
  static float s_fArmageddonMeteorDelay;
  static uint32_t s_nFerretMoveRate;
  static uint32_t s_nGasPumpFuel;
  static uint32_t s_nGasPumpTickDelay;
  static float s_fEarthquakeCameraShake;
  static float s_fEarthquakeForce;
  static uint32_t s_nEarthquakeDuration;
  static float s_fTermiteStepDistance;
  static uint32_t s_nTermiteArcLength;
  static float s_fTermiteTurnRate;
  static uint32_t s_nTermiteArcCount;
  static float s_fChanceMod[kNumWeapons];
  static bool s_bDesignerPower;
};
