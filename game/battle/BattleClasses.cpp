#include "battle/BattleClasses.h"

#include "XBase/ZymClassManager.h"
#include "battle/AirStrikeRound.h"
#include "battle/ArmageddonRound.h"
#include "battle/BananaRound.h"
#include "battle/BaseballBatRound.h"
#include "battle/BazookaRound.h"
#include "battle/BlowTorchRound.h"
#include "battle/BoomerangRound.h"
#include "battle/BuffaloRound.h"
#include "battle/BunkerBusterRound.h"
#include "battle/ClusterRound.h"
#include "battle/ConcreteDonkeyRound.h"
#include "battle/DirectFireRound.h"
#include "battle/DragonBallRound.h"
#include "battle/DynamiteRound.h"
#include "battle/EarthquakeRound.h"
#include "battle/ElectromagnetRound.h"
#include "battle/FerretRound.h"
#include "battle/FirePunchRound.h"
#include "battle/FiringRange.h"
#include "battle/Flame.h"
#include "battle/GasPumpRound.h"
#include "battle/GasStrikeRound.h"
#include "battle/GrenadeRound.h"
#include "battle/HolyHandGrenadeRound.h"
#include "battle/HomingRound.h"
#include "battle/KamikazeRound.h"
#include "battle/MineRound.h"
#include "battle/NapalmStrikeRound.h"
#include "battle/NinjaRope.h"
#include "battle/PetrolBombRound.h"
#include "battle/ProdRound.h"
#include "battle/SheepRound.h"
#include "battle/ShotgunRound.h"
#include "battle/TargetMan.h"
#include "battle/TermiteRound.h"
#include "battle/TotemRound.h"
#include "battle/UziRound.h"
#include "battle/WeaponTarget.h"

void RegisterBattleClasses() {
  // The battle rounds.
  ZymClassManager::RegisterClass(AirStrikeRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(ArmageddonRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(BananaRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(BazookaRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(ClusterRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(DynamiteRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(GasStrikeRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(GrenadeRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(NapalmStrikeRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(PetrolBombRound_GetRegistrationClass());
  // The homing missile, the holy hand grenade, the kamikaze, the dragon
  // ball, the flames and the target cursor.
  ZymClassManager::RegisterClass(HomingRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(HolyHandGrenadeRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(KamikazeRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(DragonBallRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(Flame_GetRegistrationClass());
  ZymClassManager::RegisterClass(TargetMan_GetRegistrationClass());
  // The practice targets and the practice range.
  ZymClassManager::RegisterClass(WeaponTarget_GetRegistrationClass());
  ZymClassManager::RegisterClass(FiringRange_GetRegistrationClass());
  // The direct-fire rounds: the base, the guns and the melee rounds.
  ZymClassManager::RegisterClass(DirectFireRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(ShotgunRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(UziRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(BaseballBatRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(ProdRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(FirePunchRound_GetRegistrationClass());
  // The rope: the creature manager makes the real and the phantom rope.
  ZymClassManager::RegisterClass(NinjaRope_GetRegistrationClass());
  // The blow torch, the gas pump and the termite on the direct-fire base,
  // the totem and the earthquake.
  ZymClassManager::RegisterClass(BlowTorchRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(GasPumpRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(TermiteRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(TotemRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(EarthquakeRound_GetRegistrationClass());
  // The mine, the electromagnet, the bunker buster, the concrete donkey and
  // the boomerang.
  ZymClassManager::RegisterClass(MineRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(ElectromagnetRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(BunkerBusterRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(ConcreteDonkeyRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(BoomerangRound_GetRegistrationClass());
  // The sheep, the buffalo and the ferrets.
  ZymClassManager::RegisterClass(SheepRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(BuffaloRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(FerretRound_GetRegistrationClass());
}
