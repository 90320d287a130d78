/*
 * Maps panel positions to weapons and back from one constant table whose row order is the panel
 * order. Finding a weapon's position searches the rows, while reading the id or jetpack flag of a
 * position goes straight to its row and wraps at the end.
 */
#include "hud/PanelHud.h"

// Ids are unique apart from the two closing kNoWeapon rows, which keep all 50 places filled.
// Moving a row changes the index found for its weapon.
const PanelHud::Entry PanelHud::c_Entries[kNumEntries] = {
    {0, "Text.Bazooka", true},
    {13, "Text.RuvaBall", true},
    {38, "Text.Rope", false},
    {9, "Text.FirePunch", false},
    {5, "Text.Dynamite", true},
    {12, "Text.RuvaMine", true},
    {14, "Text.BlowTorch", false},
    {26, "Text.Totem", false},
    {6, "Text.AirStrike", false},
    {19, "Text.BunkerBuster", false},
    {1, "Text.HomingMissile", false},
    {3, "Text.ClusterBomb", true},
    {40, "Text.JetPack", false},
    {31, "Text.BaseballBat", false},
    {16, "Text.Sheep", true},
    {32, "Text.SuperSheep", false},
    {44, "Text.PneumaticDrill", true},
    {27, "Text.MarkedForDeath", false},
    {36, "Text.NapalmStrike", false},
    {24, "Text.SuperBunkerBuster", false},
    {7, "Text.Shotgun", false},
    {33, "Text.PetrolBomb", true},
    {45, "Text.Parachute", true},
    {10, "Text.DragonBall", false},
    {30, "Text.SentryGun", true},
    {37, "Text.Electromagnet", true},
    {39, "Text.Girder", false},
    {29, "Text.Steal", false},
    {25, "Text.GasStrike", false},
    {28, "Text.Earthquake", false},
    {8, "Text.Uzi", false},
    {20, "Text.HHG", true},
    {41, "Text.Teleport", false},
    {11, "Text.Prod", false},
    {18, "Text.ConcreteDonkey", false},
    {34, "Text.BuffaloOfLies", false},
    {47, "Text.BridgeKit", false},
    {49, "Text.Invisibility", false},
    {46, "Text.LightningStrike", false},
    {35, "Text.Armageddon", false},
    {21, "Text.GasPump", false},
    {4, "Text.BananaBomb", true},
    {48, "Text.EmergencyTeleport", false},
    {17, "Text.Kamikaze", false},
    {22, "Text.Termite", false},
    {23, "Text.Ferret", false},
    {42, "Text.SkipGo", false},
    {43, "Text.Surrender", false},
    {kNoWeapon, "Text.Surrender", false},
    {kNoWeapon, "Text.Surrender", false},
};

// Searching for kNoWeapon gives 48, the first of its two rows. Test for -1 before passing the
// result to the lookups below: as an unsigned it is 4294967295, which modulo 50 picks row 45.
int PanelHud::GetIndexOfWeapon(unsigned id) {
  for (uint32_t i = 0; i < kNumEntries; ++i)
    if (c_Entries[i].m_uWeaponId == id) return (int)i;
  return -1;
}

// Index 50 wraps to row 0, so a forward step needs no range test.
uint32_t PanelHud::GetWeaponIdForIndex(unsigned index) { return c_Entries[index % kNumEntries].m_uWeaponId; }

bool PanelHud::CanIndexBeUsedOnJetpack(unsigned index) { return c_Entries[index % kNumEntries].m_bJetpack; }
