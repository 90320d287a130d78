/*
 * Holds the tunable gameplay numbers and fills them in one pass. Reset writes the defaults,
 * registers the tunables' addresses under text keys with ParserMan, lets the parser read the
 * options file over them and then converts two angle settings from degrees. The values are
 * class-wide statics that stay zero until Reset or a setter runs. The order default, register,
 * parse, convert must hold, because the parser overwrites in place and the conversion has to see
 * the final value.
 */
#include "core/GameOptions.h"

#include <cstdio>

#include "core/ParserMan.h"

// The index is the weapon id and the text is the stem of that weapon's key in the options file:
// entry 0 gives "BazookaChanceMod". Moving an entry shifts its modifier to another id, and
// renaming one changes the key the file must use. All 50 slots need a text, since a slot left out
// would hand snprintf a null pointer.
const char* const GameOptions::c_WeaponNames[kNumWeapons] = {
    "Bazooka",
    "HomingMissile",
    "Grenade",
    "ClusterBomb",
    "BananaBomb",
    "Dynamite",
    "AirStrike",
    "Shotgun",
    "Uzi",
    "FirePunch",
    "DragonBall",
    "Prod",
    "RuvaMine",
    "RuvaBall",
    "BlowTorch",
    "Mine",
    "Sheep",
    "Kamikaze",
    "ConcreteDonkey",
    "BunkerBuster",
    "HolyHandGrenade",
    "GasPump",
    "Termite",
    "Ferret",
    "SuperBunkerBuster",
    "GasStrike",
    "Totem",
    "MarkedForDeath",
    "Earthquake",
    "Steal",
    "SentryGun",
    "BaseballBat",
    "SuperSheep",
    "PetrolBomb",
    "BuffaloOfLies",
    "Armageddon",
    "NapalmStrike",
    "Electromagnet",
    "Rope",
    "Girder",
    "JetPack",
    "Teleport",
    "SkipGo",
    "Surrender",
    "PneumaticDrill",
    "Parachute",
    "LightningStrike",
    "BridgeKit",
    "EmergencyTeleport",
    "Invisibility",
};

// Reset writes no defaults for the explosions, the fire counts and lifespans, the front-end value
// or the ferret, gas pump, earthquake and termite settings. They start at zero here, and a key
// missing from the file leaves the previous value standing, also across a second Reset.
ExplosionTweaks GameOptions::s_BarrelExplosion = {};
ExplosionTweaks GameOptions::s_CrateExplosion = {};
ExplosionTweaks GameOptions::s_PlobExplosion = {};
uint8_t GameOptions::s_nCratesNumFires = 0;
uint8_t GameOptions::s_nBarrelsNumFires = 0;
uint8_t GameOptions::s_nCratesLifespanFires = 0;
uint8_t GameOptions::s_nBarrelsLifespanFires = 0;
uint32_t GameOptions::s_nFrontend = 0;
uint32_t GameOptions::s_nPoisonDamage = 0;
uint32_t GameOptions::s_nBarrelCritAnyCritAll = 0;
uint32_t GameOptions::s_nBarrelCritOneCritAll = 0;
float GameOptions::s_fBarrelCritChance = 0;
float GameOptions::s_fBarrelCritMultiplier = 0;
float GameOptions::s_fBarrelDamageRangeMax = 0;
float GameOptions::s_fBarrelDamageRangeMin = 0;
uint32_t GameOptions::s_nBarrelLethalCrits = 0;
float GameOptions::s_fCamZoom[kNumCameraZooms] = {};
float GameOptions::s_fOverView = 0;
uint32_t GameOptions::s_nLoadReplay = 0;
XString GameOptions::s_AccountPassword;
uint32_t GameOptions::s_nUseMask = 0;
float GameOptions::s_fElectromagnetMaxRange = 0;
float GameOptions::s_fElectromagnetForceAtMaxRange = 0;
uint32_t GameOptions::s_nElectromagnetInitialHealth = 0;
float GameOptions::s_fBunkerBusterBurrowingSpeed = 0;
uint32_t GameOptions::s_nBunkerBusterTimeLimit = 0;
uint32_t GameOptions::s_nPneumaticDrillDuration = 0;
uint32_t GameOptions::s_nPneumaticDrillSpeed = 0;
uint32_t GameOptions::s_nPneumaticDrillObjectDamage = 0;
float GameOptions::s_fPneumaticDrillHoleRadius = 0;
float GameOptions::s_fSentryGunMaxRange = 0;
float GameOptions::s_fSentryGunFiringError = 0;
uint32_t GameOptions::s_nSentryGunDamage = 0;
float GameOptions::s_fSentryGunPush = 0;
float GameOptions::s_fSentryGunTrackingSpeed = 0;
float GameOptions::s_fSentryGunExplosionRadius = 0;
uint32_t GameOptions::s_nSentryGunExplosionDamage = 0;
float GameOptions::s_fSentryGunExplosionPush = 0;
uint32_t GameOptions::s_nSentryGunInitialHealth = 0;
uint32_t GameOptions::s_nSentryGunInitialAmmo = 0;
float GameOptions::s_fBoomerangSwirlyWindRadius = 0;
float GameOptions::s_fFlameInitialSpeed = 0;
float GameOptions::s_fFlameMaxSpeed = 0;
uint32_t GameOptions::s_nFlameObjectDamage = 0;
float GameOptions::s_fFlameObjectPush = 0;
float GameOptions::s_fFlameLandBurnTime = 0;
uint32_t GameOptions::s_nNumArmageddonMeteors = 0;
float GameOptions::s_fArmageddonMeteorSpeed = 0;
float GameOptions::s_fArmageddonMeteorDelay = 0;
uint32_t GameOptions::s_nFerretMoveRate = 0;
uint32_t GameOptions::s_nGasPumpFuel = 0;
uint32_t GameOptions::s_nGasPumpTickDelay = 0;
float GameOptions::s_fEarthquakeCameraShake = 0;
float GameOptions::s_fEarthquakeForce = 0;
uint32_t GameOptions::s_nEarthquakeDuration = 0;
float GameOptions::s_fTermiteStepDistance = 0;
uint32_t GameOptions::s_nTermiteArcLength = 0;
float GameOptions::s_fTermiteTurnRate = 0;
uint32_t GameOptions::s_nTermiteArcCount = 0;
float GameOptions::s_fChanceMod[kNumWeapons] = {};
bool GameOptions::s_bDesignerPower = false;

namespace {

// Registers the nine keys of one explosion ("<Prefix> Radius LandscapeCut" …).
void RegisterExplosion(ParserMan* pParser, const char* pPrefix, ExplosionTweaks& data) {
  // One buffer serves all nine keys: AddToken puts the name into the token's own XString, so the
  // next snprintf does not disturb a registered key.
  char key[64];
  auto add = [&](const char* pSuffix, float* pTarget) {
    // "Barrel" and "Min Damage" give "Barrel Min Damage". The longest key, "Barrel Radius
    // LandscapeCut", has 26 characters; one that outgrew the buffer would be cut and no longer
    // match the file.
    std::snprintf(key, sizeof(key), "%s %s", pPrefix, pSuffix);
    pParser->SetTokenFloat(key, pTarget, 1);
  };
  add("Radius LandscapeCut", &data.m_fLandscapeCutRadius);
  add("Inner Radius Damage", &data.m_fInnerDamageRadius);
  add("Outer Radius Damage", &data.m_fOuterDamageRadius);
  add("Min Damage", &data.m_fMinDamage);
  add("Max Damage", &data.m_fMaxDamage);
  add("Inner Radius Push", &data.m_fInnerPushRadius);
  add("Outer Radius Push", &data.m_fOuterPushRadius);
  add("Min Push", &data.m_fMinPush);
  add("Max Push", &data.m_fMaxPush);
}

}  // namespace

uint32_t GameOptions::SecondsToMs(float seconds) {
  float ms = seconds * 1000.0f;
  // Written as a negated test so that NaN, which fails the comparison, also returns 0.
  if (!(ms > 0.0f)) return 0;
  // The float constant rounds up to 4294967296, so this catches the values the cast cannot
  // represent, infinity included. An ordinary 1.2345 seconds goes on to the cast and gives 1234.
  if (ms >= 4294967295.0f) return 0xFFFFFFFFu;
  return uint32_t(ms);
}

// Can run again to reread the file: writing the defaults first also puts the two angle settings
// back into degrees, so the conversion at the end is not applied twice to one value.
void GameOptions::Reset() {
  s_bDesignerPower = false;
  s_nPoisonDamage = 5;
  s_nBarrelCritAnyCritAll = 0;
  s_nBarrelCritOneCritAll = 0;
  s_fBarrelCritChance = 0.0f;
  s_fBarrelCritMultiplier = 1.0f;
  s_fBarrelDamageRangeMax = 8.0f;
  s_fBarrelDamageRangeMin = 8.0f;
  s_nBarrelLethalCrits = 0;
  s_fCamZoom[0] = 200.0f;
  s_fCamZoom[1] = 400.0f;
  s_fCamZoom[2] = 600.0f;
  s_fOverView = 16.0f;
  s_nLoadReplay = 0;
  s_AccountPassword = "52840736";
  s_nUseMask = 0xFFFFFFFFu;
  s_fElectromagnetMaxRange = 80.0f;
  s_fElectromagnetForceAtMaxRange = 150.0f;
  s_nElectromagnetInitialHealth = 50;
  s_fBunkerBusterBurrowingSpeed = 20.0f;
  s_nBunkerBusterTimeLimit = 100;
  s_nPneumaticDrillDuration = 3000;
  s_nPneumaticDrillSpeed = 2;
  s_nPneumaticDrillObjectDamage = 15;
  s_fPneumaticDrillHoleRadius = 4.0f;
  s_fSentryGunMaxRange = 80.0f;
  // Degrees here and in the file, as is the tracking speed below, which is in degrees per second.
  s_fSentryGunFiringError = 8.0f;
  s_nSentryGunDamage = 8;
  s_fSentryGunPush = 8.0f;
  s_fSentryGunTrackingSpeed = 90.0f;
  s_fSentryGunExplosionRadius = 6.0f;
  s_nSentryGunExplosionDamage = 20;
  s_fSentryGunExplosionPush = 100.0f;
  s_nSentryGunInitialHealth = 50;
  s_nSentryGunInitialAmmo = 80;
  s_fBoomerangSwirlyWindRadius = 16.0f;
  s_fFlameInitialSpeed = 15.0f;
  s_fFlameMaxSpeed = 30.0f;
  s_nFlameObjectDamage = 10;
  s_fFlameObjectPush = 50.0f;
  // Seconds, like the meteor delay below; the statics keep seconds and the getters convert.
  s_fFlameLandBurnTime = 3.0f;
  s_nNumArmageddonMeteors = 20;
  s_fArmageddonMeteorSpeed = 100.0f;
  s_fArmageddonMeteorDelay = 0.7f;

  // Null while no ParserMan exists: the parser steps below are then skipped and the defaults
  // stand, but the angle conversion still runs.
  ParserMan* p = ParserMan::c_pTheInstance;
  if (p) {
    // Reset registers 133 tokens: 27 for the explosions, 56 by the single calls that follow and 50
    // chance modifiers. AddToken logs and drops whatever exceeds kMaxTokens, and a dropped setting
    // would ignore the file, so new keys must fit that limit.
    RegisterExplosion(p, "Barrel", s_BarrelExplosion);
    RegisterExplosion(p, "Crate", s_CrateExplosion);
    RegisterExplosion(p, "Plob", s_PlobExplosion);
    // Byte targets take the low 8 bits of the number, so 256 in the file is stored as 0.
    p->SetTokenUint8("Crates Num Fires", &s_nCratesNumFires, 1);
    p->SetTokenUint8("Barrels Num Fires", &s_nBarrelsNumFires, 1);
    p->SetTokenUint8("Crates Lifespan Fires", &s_nCratesLifespanFires, 1);
    p->SetTokenUint8("Barrels Lifespan Fires", &s_nBarrelsLifespanFires, 1);
    p->SetTokenUint("Frontend", &s_nFrontend, 1);
    p->SetTokenUint("PoisonDamage", &s_nPoisonDamage, 1);
    p->SetTokenUint("PDLC_BarrelCritAnyCritAll", &s_nBarrelCritAnyCritAll, 1);
    p->SetTokenUint("PDLC_BarrelCritOneCritAll", &s_nBarrelCritOneCritAll, 1);
    p->SetTokenFloat("PDLC_BarrelCritChance", &s_fBarrelCritChance, 1);
    p->SetTokenFloat("PDLC_BarrelCritMultiplier", &s_fBarrelCritMultiplier, 1);
    p->SetTokenFloat("PDLC_BarrelDamageRangeMax", &s_fBarrelDamageRangeMax, 1);
    p->SetTokenFloat("PDLC_BarrelDamageRangeMin", &s_fBarrelDamageRangeMin, 1);
    p->SetTokenUint("PDLC_BarrelLethalCrits", &s_nBarrelLethalCrits, 1);
    // Each "CamZoom = " line fills the next element in file order. A single line with 250 gives
    // 250, 400 and 600; a fourth line would be matched but stored nowhere.
    p->SetTokenFloat("CamZoom", s_fCamZoom, kNumCameraZooms);
    p->SetTokenFloat("OverView", &s_fOverView, 1);
    p->SetTokenUint("LoadReplay", &s_nLoadReplay, 1);
    p->SetTokenString("AccountPassword", &s_AccountPassword, 1);
    p->SetTokenUint("UseMask", &s_nUseMask, 1);
    p->SetTokenFloat("ElectromagnetMaxRange", &s_fElectromagnetMaxRange, 1);
    p->SetTokenFloat("ElectromagnetForceAtMaxRange", &s_fElectromagnetForceAtMaxRange, 1);
    p->SetTokenUint("ElectromagnetInitialHealth", &s_nElectromagnetInitialHealth, 1);
    p->SetTokenFloat("BunkerBusterBurrowingSpeed", &s_fBunkerBusterBurrowingSpeed, 1);
    p->SetTokenUint("BunkerBusterTimeLimit", &s_nBunkerBusterTimeLimit, 1);
    p->SetTokenUint("PneumaticDrillDuration", &s_nPneumaticDrillDuration, 1);
    p->SetTokenUint("PneumaticDrillSpeed", &s_nPneumaticDrillSpeed, 1);
    p->SetTokenUint("PneumaticDrillObjectDamage", &s_nPneumaticDrillObjectDamage, 1);
    p->SetTokenFloat("PneumaticDrillHoleRadius", &s_fPneumaticDrillHoleRadius, 1);
    p->SetTokenFloat("SentryGunMaxRange", &s_fSentryGunMaxRange, 1);
    p->SetTokenFloat("SentryGunFiringError", &s_fSentryGunFiringError, 1);
    p->SetTokenUint("SentryGunDamage", &s_nSentryGunDamage, 1);
    p->SetTokenFloat("SentryGunPush", &s_fSentryGunPush, 1);
    p->SetTokenFloat("SentryGunTrackingSpeed", &s_fSentryGunTrackingSpeed, 1);
    p->SetTokenFloat("SentryGunExplosionRadius", &s_fSentryGunExplosionRadius, 1);
    p->SetTokenUint("SentryGunExplosionDamage", &s_nSentryGunExplosionDamage, 1);
    p->SetTokenFloat("SentryGunExplosionPush", &s_fSentryGunExplosionPush, 1);
    p->SetTokenUint("SentryGunInitialHealth", &s_nSentryGunInitialHealth, 1);
    p->SetTokenUint("SentryGunInitialAmmo", &s_nSentryGunInitialAmmo, 1);
    p->SetTokenFloat("BoomerangSwirlyWindRadius", &s_fBoomerangSwirlyWindRadius, 1);
    p->SetTokenFloat("FlameInitialSpeed", &s_fFlameInitialSpeed, 1);
    p->SetTokenFloat("FlameMaxSpeed", &s_fFlameMaxSpeed, 1);
    p->SetTokenUint("FlameObjectDamage", &s_nFlameObjectDamage, 1);
    p->SetTokenFloat("FlameObjectPush", &s_fFlameObjectPush, 1);
    p->SetTokenFloat("FlameLandBurnTime", &s_fFlameLandBurnTime, 1);
    p->SetTokenUint("NumArmageddonMeteors", &s_nNumArmageddonMeteors, 1);
    p->SetTokenFloat("ArmageddonMeteorSpeed", &s_fArmageddonMeteorSpeed, 1);
    p->SetTokenFloat("ArmageddonMeteorDelay", &s_fArmageddonMeteorDelay, 1);
    p->SetTokenUint("FerretMoveRate", &s_nFerretMoveRate, 1);
    p->SetTokenUint("GasPumpFuel", &s_nGasPumpFuel, 1);
    p->SetTokenUint("GasPumpTickDelay", &s_nGasPumpTickDelay, 1);
    p->SetTokenFloat("EarthquakeCameraShake", &s_fEarthquakeCameraShake, 1);
    p->SetTokenFloat("EarthquakeForce", &s_fEarthquakeForce, 1);
    p->SetTokenUint("EarthquakeDuration", &s_nEarthquakeDuration, 1);
    p->SetTokenFloat("TermiteStepDistance", &s_fTermiteStepDistance, 1);
    p->SetTokenUint("TermiteArcLength", &s_nTermiteArcLength, 1);
    p->SetTokenFloat("TermiteTurnRate", &s_fTermiteTurnRate, 1);
    p->SetTokenUint("TermiteArcCount", &s_nTermiteArcCount, 1);
  }
  char key[64];
  for (uint32_t i = 0; i < kNumWeapons; ++i) {
    // Set before the parser test, so that a missing parser still leaves each modifier at 1.
    s_fChanceMod[i] = 1.0f;
    if (!p) continue;
    std::snprintf(key, sizeof(key), "%sChanceMod", c_WeaponNames[i]);
    p->SetTokenFloat(key, &s_fChanceMod[i], 1);
  }
  // The result can be ignored: if the file is not loaded, no target is touched. ParserMan empties
  // its token list either way, so the next reader starts without these keys.
  if (p) p->ParseFile(kFileId);

  // The factor is pi / 180: the default 8 degrees becomes about 0.1396 radians. This must follow
  // ParseFile, or a value from the file would stay in degrees.
  s_fSentryGunFiringError = s_fSentryGunFiringError * 0.017453292f;
  // The further factor 0.016 turns a second into one step: 90 degrees per second is about 1.5708
  // radians per second, or 0.0251 per step.
  s_fSentryGunTrackingSpeed = s_fSentryGunTrackingSpeed * 0.017453292f * 0.016f;
}
