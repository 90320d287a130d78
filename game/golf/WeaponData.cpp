#include "golf/WeaponData.h"

#include "XBase/ZymBase.h"

const WeaponInfo g_weapon_info[kNumWeaponIds] = {
    {"Bazooka", 1},        {"HomingMissile", 0},     {"Grenade", 1},         {"ClusterBomb", 1},
    {"BananaBomb", 1},     {"Dynamite", 0},          {"AirStrike", 0},       {"Shotgun", 1},
    {"Uzi", 1},            {"FirePunch", 0},         {"DragonBall", 0},      {"Prod", 0},
    {"RuvaMine", 1},       {"RuvaBall", 1},          {"BlowTorch", 1},       {"Mine", 0},
    {"Sheep", 0},          {"Kamikaze", 1},          {"ConcreteDonkey", 0},  {"BunkerBuster", 0},
    {"HolyHandGrenade", 1}, {"GasPump", 0},          {"Termite", 0},         {"Ferret", 0},
    {"SuperBunkerBuster", 0}, {"GasStrike", 0},      {"Totem", 0},           {"MarkedForDeath", 0},
    {"Earthquake", 0},     {"Steal", 0},             {"SentryGun", 0},       {"BaseballBat", 1},
    {"SuperSheep", 0},     {"PetrolBomb", 1},        {"BuffaloOfLies", 0},   {"Armageddon", 0},
    {"NapalmStrike", 0},   {"Electromagnet", 0},     {"Rope", 0},            {"Girder", 0},
    {"JetPack", 0},        {"Teleport", 0},          {"SkipGo", 0},          {"Surrender", 0},
    {"PneumaticDrill", 0}, {"Parachute", 0},         {"LightningStrike", 0}, {"BridgeKit", 0},
    {"EmergencyTeleport", 0}, {"Invisibility", 0},
};

const char* gf_GetWeaponName(uint32_t id) {
  ZYM_ASSERT(id < kNumWeaponIds);
  if (id >= kNumWeaponIds) return "";
  return g_weapon_info[id].pName;
}

bool WeaponUtilitySetting(uint32_t id, uint32_t mask) {
  if (id == static_cast<uint32_t>(kWeaponId_None) || id >= kNumWeaponIds) return false;
  return (g_weapon_info[id].settings & mask) == mask;
}
