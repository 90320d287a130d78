/*
 * Turns a bank and a sound index into a name such as Misc/SUDDENDEATH and asks the audio manager
 * to play it or to create an instance of it; it also runs the music. The name tables link the
 * numbers callers use to the audio data, so positions in them matter. LoadMusic and
 * LoadRandomMusic only select a track, PlayMusic starts it as a looping BaseSound, and FreeMusic
 * has to come before another PlayMusic can act. While m_bFrozen is set, selecting and freeing do
 * nothing, so the current music stays.
 */
#include "sound/SoundMan.h"

#include <cstdio>
#include <cstring>

#include "XApp/Message.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClock.h"
#include "XSound/IXAudioManager.h"
#include "base/MissedNames.h"
#include "base/PlobsVAZUnit.h"
#include "sound/BaseSound.h"
#include "tasks/TaskMan.h"

ZYM_DEFINE_CLASS_FULL(SoundMan, XServiceClass, Service, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x6F1D2A94, 0xC3B7,
                      0x4E05, 0x8A6E, 0x93D15B27C0F8);
ZYM_INTERFACE_MAP(SoundMan, ZYM_INTERFACE(IXSerializable), ZYM_INTERFACE(IXTypedObject));

// Set by PlayMusic and cleared by FreeMusic, not by the sound ending; while it is true PlayMusic
// returns at once.
bool g_bIsMusicPlaying = false;
// Set by the constructor; StartSuddenDeath tests it for null before touching the music.
SoundMan* SoundMan::c_pTheInstance = nullptr;
SoundMan::ClockFn SoundMan::c_pClock = nullptr;

// The position is the bank id and the text is the first half of a sound name, so both order and
// spelling count. The speech banks have to stay in front, since FindTable takes the first
// kNumSpeechBanks entries as voices that share one table. The backgounds bank has no table, so no
// index in it names a sound.
const char* const SoundMan::_BankNames[kNumBanks] = {
    "English",    "French",      "Italian", "German",   "Spanish",       "AngryScots",    "USSports",
    "Scouser",    "Advertising", "SoulMan", "Cad",      "StiffUpperLip", "DrillSergeant", "Alien",
    "SurferBabe", "Ruvovododu",  "Misc",    "FrontEnd", "Game",          "RuvaGame",      "Shop",
    "backgounds", "Cave",        "England", "Funfair",  "Graveyard",     "Music",
};

// Runs parallel to the front of _BankNames: entry 6 here and entry 6 there both belong to
// USSports. A voice added to one list needs its entry at the same place in the other.
const char* const SoundMan::_BankNamesTextDB[kNumSpeechBanks] = {
    "FEText.English",       "FEText.French",     "FEText.Italian",    "FEText.German",
    "FEText.Spanish",       "FEText.AngryScots", "FEText.USSports",   "FEText.Scouser",
    "FEText.Advertising",   "FEText.SoulMan",    "FEText.Cad",        "FEText.StiffUpperLip",
    "FEText.DrillSergeant", "FEText.Alien",      "FEText.SurferBabe", "FEText.RuvovOdodu",
};

// England, Graveyard, PirateCave and Carnival.
const int32_t SoundMan::kRandomMusic[4] = {kMusic_England, kMusic_Graveyard, kMusic_PirateCave, kMusic_Carnival};

// One list serves the speech banks, so index 1 is English/boring in one voice and French/boring in
// another. The strings go into the sound name unchanged, so uneven spellings such as ooff1 beside
// oof2 cannot be tidied here alone.
const char* const g_sSpeechBankIDNames[kNumSpeechBankIDNames] = {
    "amazing",          // 0
    "boring",           // 1
    "brillant",         // 2
    "bummer",           // 3
    "byebye",           // 4
    "collect",          // 5
    "comeonthen",       // 6
    "coward",           // 7
    "dragonpunch",      // 8
    "drop",             // 9
    "excellent",        // 10
    "fatality",         // 11
    "fire",             // 12
    "fireball",         // 13
    "firstball",        // 14
    "flawless",         // 15
    "goaway",           // 16
    "grenade",          // 17
    "hello",            // 18
    "hmm",              // 19
    "hurry",            // 20
    "illgetyou",        // 21
    "incoming",         // 22
    "jump1",            // 23
    "jump2",            // 24
    "justyouwait",      // 25
    "kamikaze",         // 26
    "laugh",            // 27
    "leavemealone",     // 28
    "missed",           // 29
    "nooo",             // 30
    "ohdear",           // 31
    "oinutter",         // 32
    "ooff1",            // 33
    "oof2",             // 34
    "oof3",             // 35
    "oops",             // 36
    "orders",           // 37
    "ouch",             // 38
    "ow1",              // 39
    "ow2",              // 40
    "ow3",              // 41
    "perfect",          // 42
    "revenge",          // 43
    "runaway",          // 44
    "stupid",           // 45
    "takecover",        // 46
    "traitor",          // 47
    "uh",               // 48
    "victory",          // 49
    "watchthis",        // 50
    "whatthe",          // 51
    "yessir",           // 52
    "youllregretthat",  // 53
};

// GetMusicTrack returns positions in this table. The null entries at the end lie inside the count,
// so a range check alone does not prove that a track exists; PlayMusic and GetSoundNameFromID test
// the entry as well.
const char* const g_sMusicBankIDNames[kNumMusicBankIDNames] = {
    "Carnival",        // 0
    "Challenge",       // 1
    "England",         // 2
    "FrontendNormal",  // 3
    "Graveyard",       // 4
    "PirateCave",      // 5
    "SuddenDeath",     // 6
    nullptr,           // 7
    nullptr,           // 8
    nullptr,           // 9
};

// Sounds are asked for by plain index, as kSuddenDeathSound does for entry 14, so a name inserted
// in the middle would shift the sounds after it. Numbered variants need not lie in order:
// Explosion_2 to Explosion_6 are 46 to 50, while Explosion_1 is 51.
const char* const g_sMiscBankIDNames[kNumMiscBankIDNames] = {
    "Twang3",           // 0
    "WalkExpand",       // 1
    "MINEDUD",          // 2
    "MINETICK",         // 3
    "NinjaRopeFire",    // 4
    "NinjaRopeImpact",  // 5
    "OilDrumImpact",    // 6
    "PAUSETICK",        // 7
    "ReloadClick",      // 8
    "ROCKETPOWERUP",    // 9
    "ROCKETRELEASE",    // 10
    "ShotGunFire",      // 11
    "SHOTGUNRELOAD",    // 12
    "StartRound",       // 13
    "SUDDENDEATH",      // 14
    "TIMERTICK",        // 15
    "UZIFIRE",          // 16
    "waterHeightDown",  // 17
    "waterHeightUp",    // 18
    "WEAPONHOMING",     // 19
    "PLOBIMPACT",       // 20
    "PlobLanding",      // 21
    "PLOBPOP",          // 22
    "PLOBSPRING",       // 23
    "AIRSTRIKE",        // 24
    "BananaImpact",     // 25
    "BandageRip",       // 26
    "BlowTorch",        // 27
    "CameraPan",        // 28
    "CrateImpact",      // 29
    "Crossimpact",      // 30
    "Crowd1",           // 31
    "Crowd2",           // 32
    "CursorSelect",     // 33
    "DragonImpact",     // 34
    "DragonRelease",    // 35
    "ExitFX",           // 36
    "FirePunchImpact",  // 37
    "Fuse",             // 38
    "GIRDERIMPACT",     // 39
    "KAMIKAZERELEASE",  // 40
    "KerChing",         // 41
    "LandDrop",         // 42
    "landGen1",         // 43
    "landGen2",         // 44
    "MineArm",          // 45
    "Explosion_2",      // 46
    "Explosion_3",      // 47
    "Explosion_4",      // 48
    "Explosion_5",      // 49
    "Explosion_6",      // 50
    "Explosion_1",      // 51
    "HockeyJingle",     // 52
    "Zoom_Out",         // 53
    "Zoom_In",          // 54
    "landGenNew",       // 55
    "PowerUp",          // 56
    "MINEIMPACT",       // 57
    "Splash",           // 58
    "Splish",           // 59
    nullptr,            // 60
    nullptr,            // 61
    nullptr,            // 62
    nullptr,            // 63
};

// Some variants lie together, such as GrenadeBounce_1 to GrenadeBounce_5 at 60 to 64, and depend
// on staying so if an offset is added to the first. Entry 79 is null, so asking for it plays
// nothing and is reported.
const char* const g_sGameBankIDNames[kNumGameBankIDNames] = {
    "Armageddon_Incoming",     // 0
    "bfloSnort1",              // 1
    "bfloSnort2",              // 2
    "Emergency_Teleport",      // 3
    "Ferret_Loop",             // 4
    "Ferret_Trigger",          // 5
    "Fire_Hiss",               // 6
    "Gas_Hiss",                // 7
    "Gas_Pump",                // 8
    "gas_pump_Loop",           // 9
    "holyHandBounce1",         // 10
    "holyHandBounce2",         // 11
    "holyHandHal",             // 12
    "Invis_In",                // 13
    "Invis_Out",               // 14
    "lightningHit",            // 15
    "lightningThund",          // 16
    "magnetDrop",              // 17
    "ParachuteClose",          // 18
    "ParachuteOpen",           // 19
    "Petrol_Bomb_Impact",      // 20
    "Prod",                    // 21
    "sentryBeeps2",            // 22
    "sheepFanfare",            // 23
    "sheepFlapoLoop",          // 24
    "Teleport_In",             // 25
    "Teleport_Out",            // 26
    "Termite_Dig",             // 27
    "Termite_Run",             // 28
    "WeaponLaunch_1",          // 29
    "WeaponLaunch_2",          // 30
    "WeaponLaunch_3",          // 31
    "WeaponLaunch_4",          // 32
    "Plob_Hit_Land",           // 33
    "Plob_Recover",            // 34
    "Worship_SFX",             // 35
    "CrateHitPlast",           // 36
    "CrateHitWood",            // 37
    "Critical_Strike",         // 38
    "bunkBustDrill",           // 39
    "bunkBustFall",            // 40
    "crateHitMetal",           // 41
    "donkeyImpact_1",          // 42
    "donkeyImpact_2",          // 43
    "donkeyImpact_3",          // 44
    "donkeyLaunch",            // 45
    "Earthquake_Loop",         // 46
    "EndTurnCount",            // 47
    "Armageddon_Rumble_Loop",  // 48
    "JetPack_Loop",            // 49
    "JetPack_Off",             // 50
    "JetPack_Idle",            // 51
    "pneuDrillLoop",           // 52
    "sentryFireLoop",          // 53
    "sentryServoLoop",         // 54
    "sentryPlace",             // 55
    "StartTurnCount",          // 56
    "SheepBaa_1",              // 57
    "SheepBaa_2",              // 58
    "SheepBaa_3",              // 59
    "GrenadeBounce_1",         // 60
    "GrenadeBounce_2",         // 61
    "GrenadeBounce_3",         // 62
    "GrenadeBounce_4",         // 63
    "GrenadeBounce_5",         // 64
    "Petrol_Bomb_Fire_Loop",   // 65
    "Target",                  // 66
    "Steal_SFX",               // 67
    "Plunger",                 // 68
    "BaseBallBat",             // 69
    "bfloLoop",                // 70
    "bfloLaunch",              // 71
    "SheepChargeLoop",         // 72
    "Petrol_Bomb_Ignite",      // 73
    "Scream_1",                // 74
    "Cough_1",                 // 75
    "EndTurnBeep",             // 76
    "Swoosh_1",                // 77
    "SkipGo",                  // 78
    nullptr,                   // 79
};

// A name may stand at two indices: Swing_Putt is 1 and 9, Mine_Arm is 67 and 89, and either index
// gives the same name. Variants can also lie far apart, as CrowdCheerHi_2 at 72 and CrowdCheerHi_1
// at 116 do, so an index cannot be worked out from a neighbour.
const char* const g_sRuvaGameBankIDNames[kNumRuvaGameBankIDNames] = {
    "Swing_Iron_Good",    // 0
    "Swing_Putt",         // 1
    "Swing_Rough",        // 2
    "Swing_Sand",         // 3
    "Swing_Drvr_Bad",     // 4
    "Swing_Drvr_Best",    // 5
    "Swing_Drvr_Good",    // 6
    "Swing_Iron_Bad",     // 7
    "Swing_Iron_Best",    // 8
    "Swing_Putt",         // 9
    "PowerUp",            // 10
    "Impact_Fairway_1",   // 11
    "Impact_Fairway_2",   // 12
    "Impact_Rough_1",     // 13
    "Impact_Rough_2",     // 14
    "Impact_Rough_3",     // 15
    "Impact_Bunker_1",    // 16
    "Impact_Bunker_2",    // 17
    "Impact_Bunker_3",    // 18
    "Impact_Stone_1",     // 19
    "Impact_Stone_2",     // 20
    "Impact_Stone_3",     // 21
    "Impact_Stone_4",     // 22
    "Impact_Coins_1",     // 23
    "Impact_Coins_2",     // 24
    "Impact_Coins_3",     // 25
    "Impact_Dirt_1",      // 26
    "Impact_Dirt_2",      // 27
    "Impact_Dirt_3",      // 28
    "Impact_Fence_1",     // 29
    "Impact_Fence_2",     // 30
    "Impact_Fence_3",     // 31
    "Impact_Gem_1",       // 32
    "Impact_Gem_2",       // 33
    "Impact_Gem_3",       // 34
    "Impact_Track_1",     // 35
    "Impact_Track_2",     // 36
    "Impact_Track_3",     // 37
    "Impact_Tree_1",      // 38
    "Impact_Tree_2",      // 39
    "Impact_Tree_3",      // 40
    "Impact_Bone_1",      // 41
    "Impact_Bone_2",      // 42
    "Impact_Bone_3",      // 43
    "Impact_Bone_4",      // 44
    "Impact_Tent_1",      // 45
    "Impact_Tent_2",      // 46
    "Impact_Tent_3",      // 47
    "Impact_Rock_1",      // 48
    "Impact_Rock_2",      // 49
    "Impact_Rock_3",      // 50
    "Impact_Metal_1",     // 51
    "Impact_Metal_2",     // 52
    "Impact_Metal_3",     // 53
    "Impact_Metal_4",     // 54
    "Impact_Metal_5",     // 55
    "Impact_Bones_1",     // 56
    "Impact_Bones_2",     // 57
    "Impact_Bones_3",     // 58
    "Sheep_Impact_1",     // 59
    "Sheep_Impact_2",     // 60
    "Sheep_Impact_3",     // 61
    "SheepBaa1",          // 62
    "SheepBaa2",          // 63
    "SheepBaa3",          // 64
    "SheepPanicBaa",      // 65
    "ExplosionSheep",     // 66
    "Mine_Arm",           // 67
    "ExplosionMuffled",   // 68
    "SheepEatBall",       // 69
    "ChompChomp",         // 70
    "CrowdCheerHi_3",     // 71
    "CrowdCheerHi_2",     // 72
    "CrowdCheerLo_3",     // 73
    "CrowdClapHi_3",      // 74
    "CrowdClapHi_1",      // 75
    "CrowdClapLo_1",      // 76
    "CrowdDisLo_1",       // 77
    "CrowdDisLo_2",       // 78
    "CrowdDisLo_3",       // 79
    "CrowdDisHi_1",       // 80
    "CrowdDisHi_3",       // 81
    "Game_Hud_In",        // 82
    "Game_Hud_Out",       // 83
    "Game_Hud_Cycle",     // 84
    "Parachute_Open",     // 85
    "Parachute_Loop",     // 86
    "Parachute_Close",    // 87
    "Mine_Tick",          // 88
    "Mine_Arm",           // 89
    "Mole_Steal",         // 90
    "Mole_Dig",           // 91
    "Mole_Disappear",     // 92
    "OldLady_Swing",      // 93
    "OldLady_Vox_01",     // 94
    "OldLady_Vox_02",     // 95
    "OldLady_Vox_03",     // 96
    "OldLady_Vox_04",     // 97
    "OldLady_Vox_05",     // 98
    "PickupCoin",         // 99
    "PickupStart",        // 100
    "PickupGift",         // 101
    "Impact_Water_1",     // 102
    "Impact_Water_2",     // 103
    "Impact_Water_3",     // 104
    "ScoreModStart",      // 105
    "ScoreModLoop",       // 106
    "ScoreModRel",        // 107
    "Bat_Squeak_01",      // 108
    "Bat_Squeak_02",      // 109
    "Bat_Squeak_03",      // 110
    "Switch_On",          // 111
    "Switch_Off",         // 112
    "Balloon_Pop",        // 113
    "Wind_Light",         // 114
    "Wind_Heavy",         // 115
    "CrowdCheerHi_1",     // 116
    "Tally_Unlock",       // 117
    "Tally_Stat",         // 118
    "Tally_Crate",        // 119
    "Tally_Tick",         // 120
    "Impact_Cup_1",       // 121
    "Impact_Cup_2",       // 122
    "Impact_Cup_3",       // 123
    "Impact_Mug_1",       // 124
    "Impact_Mug_2",       // 125
    "Impact_Mug_3",       // 126
    "Impact_Duck_1",      // 127
    "Impact_Duck_2",      // 128
    "Impact_Duck_3",      // 129
    "Impact_Cust_1",      // 130
    "Impact_Cust_2",      // 131
    "Impact_Cust_3",      // 132
    "Impact_Icing_1",     // 133
    "Impact_Icing_2",     // 134
    "Impact_Icing_3",     // 135
    "Impact_TrTop_1",     // 136
    "Impact_TrTop_2",     // 137
    "Impact_TrTop_3",     // 138
    "St_Activate",        // 139
    "St_Deactivate",      // 140
    "RG_Activate",        // 141
    "RG_Deactivate",      // 142
    "RG_Loop",            // 143
    "HB_Activate",        // 144
    "HB_Deactivate",      // 145
    "HB_Impact_01",       // 146
    "HB_Impact_02",       // 147
    "HB_Impact_03",       // 148
    "RB_Activate",        // 149
    "RB_Impact",          // 150
    "RB_Deactivate",      // 151
    "Blast_Shot_01",      // 152
    "Blast_Shot_02",      // 153
    "Blast_Shot_03",      // 154
    "Rock_Explode_1",     // 155
    "Rock_Explode_2",     // 156
    "Rock_Explode_3",     // 157
    "Barrel_Explode_01",  // 158
    "Barrel_Explode_02",  // 159
    "Extra_Time",         // 160
    "CrowdClapHi_2",      // 161
    "CrowdCheerLo_1",     // 162
    "CrowdCheerLo_2",     // 163
    "Object_Appear",      // 164
    "Plob_Impact",        // 165
    "FireworksLoop",      // 166
    "Explosion_1",        // 167
    "Explosion_2",        // 168
    "Explosion_3",        // 169
    "Grass_Shot",         // 170
    "Sand_Shot",          // 171
};

const char* const g_sFrontEndBankIDNames[kNumFrontEndBankIDNames] = {
    "HighlightShift",  // 0
    "CatSelect",       // 1
    "Accept",          // 2
    "Select",          // 3
    "SaveFail",        // 4
    "SaveComplete",    // 5
    "Reject",          // 6
    nullptr,           // 7
    nullptr,           // 8
    nullptr,           // 9
    nullptr,           // 10
    nullptr,           // 11
};

// The Cave, England, Funfair and Graveyard banks share names but not positions: Teleport is 23
// here, 19 in England, 15 in Funfair and 21 in Graveyard. An index therefore has a meaning only
// together with its bank.
const char* const g_sCaveBankIDNames[kNumCaveBankIDNames] = {
    "Ambience",        // 0
    "BatCry_1",        // 1
    "BatCry_2",        // 2
    "Bat_1",           // 3
    "Bat_2",           // 4
    "Bat_3",           // 5
    "Bat_4",           // 6
    "BigDrop_1",       // 7
    "BigDrop_2",       // 8
    "BigDrop_3",       // 9
    "BigDrop_4",       // 10
    "FlyPast_1",       // 11
    "FlyPast_2",       // 12
    "ShipCreak_1",     // 13
    "ShipCreak_2",     // 14
    "ShipCreak_3",     // 15
    "ShipCreak_4",     // 16
    "ShipCreak_5",     // 17
    "CannonBlast",     // 18
    "CannonActivate",  // 19
    "CannonStartup",   // 20
    "CableCarStart",   // 21
    "CableCarEject",   // 22
    "Teleport",        // 23
};

// CannonStartup, CannonActivate and CannonBlast are 17, 16 and 15 here but 10, 11 and 12 in the
// Funfair table, so the two banks cannot be stepped through in the same direction. Indices 20 to
// 23 are null.
const char* const g_sEnglandBankIDNames[kNumEnglandBankIDNames] = {
    "CableCarStart",     // 0
    "CableCarEject",     // 1
    "Ambience",          // 2
    "Birds_1",           // 3
    "Birds_2",           // 4
    "Birds_3",           // 5
    "Birds_4",           // 6
    "Birds_5",           // 7
    "Birds_6",           // 8
    "Birds_7",           // 9
    "Birds_8",           // 10
    "Birds_9",           // 11
    "AirplanePassby",    // 12
    "AirplanePassby_2",  // 13
    "AirplanePassby_3",  // 14
    "CannonBlast",       // 15
    "CannonActivate",    // 16
    "CannonStartup",     // 17
    "ChurchBell",        // 18
    "Teleport",          // 19
    nullptr,             // 20
    nullptr,             // 21
    nullptr,             // 22
    nullptr,             // 23
};

// The X entries at 7 to 9 are ordinary strings, not null, so index 7 passes the lookup and gives
// Funfair/X. Removing them would move CannonStartup and the entries after it.
const char* const g_sFunFairBankIDNames[kNumFunFairBankIDNames] = {
    "Ambience",        // 0
    "CoasterClose",    // 1
    "CoasterDist_1",   // 2
    "CoasterDist_2",   // 3
    "CoasterDist_3",   // 4
    "CoasterDist_4",   // 5
    "MerryMusic",      // 6
    "X",               // 7
    "X",               // 8
    "X",               // 9
    "CannonStartup",   // 10
    "CannonActivate",  // 11
    "CannonBlast",     // 12
    "CableCarStart",   // 13
    "CableCarEject",   // 14
    "Teleport",        // 15
};

// Entry 11 passes the lookup in the same way, as Graveyard/X. This table has a CannonReset and no
// CannonActivate, unlike Cave, England and Funfair.
const char* const g_sGraveyardBankIDNames[kNumGraveyardBankIDNames] = {
    "Ambience",         // 0
    "ChurchBell",       // 1
    "Crow_1",           // 2
    "Crow_2",           // 3
    "Crow_3",           // 4
    "ThunderRumble",    // 5
    "ThunderRumble_2",  // 6
    "WolfHowl",         // 7
    "WolfHowl_2",       // 8
    "WolfPack_1",       // 9
    "WolfPack_2",       // 10
    "X",                // 11
    "Monster_1",        // 12
    "Monster_2",        // 13
    "Monster_3",        // 14
    "OwlHoot",          // 15
    "CannonStartup",    // 16
    "CannonBlast",      // 17
    "CannonReset",      // 18
    "CableCarStart",    // 19
    "CableCarEject",    // 20
    "Teleport",         // 21
};

const char* const g_sShopBankIDNames[kNumShopBankIDNames] = {
    "InsFunds",      // 0
    "purchaseItem",  // 1
};

namespace {

// The shared result buffer of GetSoundNameFromID.
char g_sBuffer[kSoundNameBufferSize];

// Ties a bank name to its list of sounds, so FindTable can return one kind of result both for the
// fixed tables and for the speech table it fills in on demand.
struct NamedTable {
  const char* m_pBankName;
  const char* const* m_pNames;
  // Counts null entries too, so an index below it can still be without a name.
  uint32_t m_nCount;
};

// Matched in this order; the speech banks follow.
const NamedTable kTables[] = {
    {"Music", g_sMusicBankIDNames, kNumMusicBankIDNames},
    {"Misc", g_sMiscBankIDNames, kNumMiscBankIDNames},
    {"RuvaGame", g_sRuvaGameBankIDNames, kNumRuvaGameBankIDNames},
    {"FrontEnd", g_sFrontEndBankIDNames, kNumFrontEndBankIDNames},
    {"Game", g_sGameBankIDNames, kNumGameBankIDNames},
    {"Graveyard", g_sGraveyardBankIDNames, kNumGraveyardBankIDNames},
    {"England", g_sEnglandBankIDNames, kNumEnglandBankIDNames},
    {"Cave", g_sCaveBankIDNames, kNumCaveBankIDNames},
    {"Funfair", g_sFunFairBankIDNames, kNumFunFairBankIDNames},
    {"Shop", g_sShopBankIDNames, kNumShopBankIDNames},
};

// The name table of a bank name, or null.
const NamedTable* FindTable(const char* pBankName, NamedTable& speech) {
  // The comparison is exact and case matters.
  for (const NamedTable& t : kTables)
    if (std::strcmp(pBankName, t.m_pBankName) == 0) return &t;
  for (uint32_t i = 0; i < SoundMan::kNumSpeechBanks; ++i) {
    if (std::strcmp(pBankName, SoundMan::_BankNames[i]) == 0) {
      // The result lies in the caller's own object, so the returned pointer is good only as long
      // as that object lives.
      speech = {SoundMan::_BankNames[i], g_sSpeechBankIDNames, kNumSpeechBankIDNames};
      return &speech;
    }
  }
  return nullptr;
}

// The name of a sound by bank id; null for a bank id beyond the banks.
const char* NameOf(uint32_t bank, uint32_t index) {
  if (bank >= SoundMan::kNumBanks) return nullptr;
  return GetSoundNameFromID(SoundMan::_BankNames[bank], index);
}

// The sounds asked for by a bank and index that name none.
MissedNames g_MissedSounds;

// The name of a sound asked for by a bank id and index; a pair without a
// name plays nothing, which is said once per pair, so that a wrong number
// in a course object's, a hazard's or a surface's sounds is seen.
const char* NamedOrReported(uint32_t bank, uint32_t index) {
  const char* pName = NameOf(bank, index);
  // The bank goes above the low 16 bits of the key: bank 18 and index 79 give 0x12004F. Different
  // pairs keep different keys while both numbers stay below 65536. FirstMiss is asked only when
  // there is no name, so sounds that exist are not entered in g_MissedSounds.
  if (!pName && g_MissedSounds.FirstMiss(bank * 0x10000u ^ index)) {
    if (bank < SoundMan::kNumBanks)
      g_PlobsVAZ_LogContext.Error().PrintF("SoundMan: sound %u of bank %s has no name: nothing plays\n", index,
                                           SoundMan::_BankNames[bank]);
    else
      g_PlobsVAZ_LogContext.Error().PrintF("SoundMan: sound %u of bank %u has no name: nothing plays\n", index, bank);
  }
  return pName;
}

}  // namespace

// Gives the bank and sound name joined by a slash, or null when either cannot be found. The text
// lies in one static buffer, so the next successful call overwrites it; a caller that needs it
// longer copies it first.
const char* GetSoundNameFromID(const char* pBankName, uint32_t index) {
  if (!pBankName) return nullptr;
  NamedTable speech;
  const NamedTable* pTable = FindTable(pBankName, speech);
  // A bank without a table, an index beyond the table or an empty entry
  // would name a sound that does not exist (or read past the table).
  if (!pTable || index >= pTable->m_nCount || !pTable->m_pNames[index]) return nullptr;
  // For Misc and 14 this writes Misc/SUDDENDEATH. snprintf cuts a name that is too long for the
  // buffer and still ends it with a zero.
  std::snprintf(g_sBuffer, sizeof g_sBuffer, "%s/%s", pBankName, pTable->m_pNames[index]);
  return g_sBuffer;
}

// Hands back the previous clock so a caller can put it in place again; passing null returns
// LoadRandomMusic to the system time.
SoundMan::ClockFn SoundMan::SetClock(ClockFn pClock) {
  ClockFn pOld = c_pClock;
  c_pClock = pClock;
  return pOld;
}

SoundMan::SoundMan() {
  c_pTheInstance = this;
  // Made here and not in Initialize, so the parent exists before PlayMusic hangs a track under it.
  m_pMusicParent = ZymCreate<TaskObject>();
  ClearBanks();
}

SoundMan::~SoundMan() {
  // Tested first, because a SoundMan constructed later may have taken the pointer over.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
  m_pMusic = nullptr;
  m_pMusicParent = nullptr;
}

ZRESULT SoundMan::HandleMessage(const Message* pMessage) {
  switch (pMessage->GetType()) {
    case kMsgTaskBirth:
      // Birth goes to the base class first, and Initialize is skipped when that fails. Death runs
      // the other way round, with CleanUp before the base class handles it.
      if (Service::HandleMessage(pMessage) < 0) return ZYM_E_FAIL;
      Initialize();
      return ZYM_OK;
    case kMsgTaskDeath:
      CleanUp();
      return Service::HandleMessage(pMessage);
    default:
      return Service::HandleMessage(pMessage);
  }
}

void SoundMan::Initialize() {
  ClearBanks();
  // PlaySound and CreateSound do not use this pointer; they ask for the audio manager at each
  // call.
  m_pAudio = ZymGetAudioManager();
}

void SoundMan::ClearBanks() {
  for (BankSlot& s : m_BankSlots) s = {0, -1};
  for (int32_t& h : m_BankHandles) h = -1;
  m_nBankCount = 0;
}

void SoundMan::GarbageCollect() {
  // No bank is ever loaded, so no slot is ever marked for release.
}

// A bank that is neither FrontEnd nor Music counts as game effects, speech included, and so does a
// number beyond the banks.
eAudioCategory SoundMan::GetCategory(uint32_t bank) {
  if (bank == kBank_FrontEnd) return kAudioCategory_FrontEnd;
  if (bank == kBank_Music) return kAudioCategory_Music;
  return kAudioCategory_GameSfx;
}

void SoundMan::PlaySound(BankID bank, uint32_t index) {
  IXAudioManager* pAudio = ZymGetAudioManager();
  // The name is looked up before the manager is tested, so a wrong pair is reported even when no
  // audio runs.
  const char* pName = NamedOrReported(bank, index);
  if (!pAudio || !pName) return;
  pAudio->PlaySound(0, pName, nullptr, GetCategory(bank));
}

// Returns an empty pointer when there is no audio manager or no such sound, which
// BaseSound::Initialize has to expect. The category is not given here; BaseSound::Play passes it
// when the sound starts.
ZymPtr<SoundInstance> SoundMan::CreateSound(BankID bank, uint32_t index) {
  IXAudioManager* pAudio = ZymGetAudioManager();
  const char* pName = NamedOrReported(bank, index);
  if (!pAudio || !pName) return ZymPtr<SoundInstance>();
  return pAudio->CreateSound(pName);
}

// Maps a music id to its position in g_sMusicBankIDNames: kMusic_Graveyard gives 4, the entry
// Graveyard. An id outside the list gives -1, which PlayMusic tests before it uses the value as an
// index.
int32_t SoundMan::GetMusicTrack(int32_t id) {
  switch (id) {
    case kMusic_FrontEnd:
      return 3;
    case kMusic_England:
      return 2;
    case kMusic_Graveyard:
      return 4;
    case kMusic_PirateCave:
      return 5;
    case kMusic_Carnival:
      return 0;
    case kMusic_Challenge:
      return 1;
    case kMusic_Credits:
      return 6;
    case kMusic_SuddenDeath:
      return 7;
    default:
      return -1;
  }
}

// Only notes the choice; nothing is heard until PlayMusic. In a frozen game the earlier choice
// stays.
void SoundMan::LoadMusic(BankID id) {
  if (m_bFrozen) return;
  m_nSelectedMusic = (int32_t)id;
}

void SoundMan::LoadRandomMusic() {
  // The divisor has to match the four entries of kRandomMusic. A clock value of 4001 gives 1,
  // Graveyard; if that is the last or the current music, the choice moves on to 2, PirateCave.
  // Taking the remainder again after adding 1 turns 3 into 0.
  uint32_t i = (c_pClock ? c_pClock() : ZymGetSystemTime()) % 4;
  if (kRandomMusic[i] == m_nLastMusic || kRandomMusic[i] == m_nCurrentMusic) i = (i + 1) % 4;
  if (m_bFrozen) return;
  m_nSelectedMusic = kRandomMusic[i];
}

namespace {
// "SUDDENDEATH" of the miscellaneous bank.
constexpr uint32_t kSuddenDeathSound = 14;
}  // namespace

void SoundMan::StartSuddenDeath() {
  PlaySound(kBank_Misc, kSuddenDeathSound);
  if (SoundMan* pSound = c_pTheInstance) {
    // FreeMusic comes first because it clears g_bIsMusicPlaying, and PlayMusic returns at once
    // while that is set. LoadMusic comes next because PlayMusic takes the id it left in
    // m_nSelectedMusic.
    pSound->FreeMusic();
    pSound->LoadMusic(kMusic_SuddenDeath);
    pSound->PlayMusic();
  }
}

void SoundMan::PlayMusic() {
  if (g_bIsMusicPlaying) return;
  int32_t id = m_nSelectedMusic;
  // A selection is used up when it becomes the current music, so m_nSelectedMusic goes back to
  // kNoMusic. When it equals the current id it is left as it is.
  if (m_nCurrentMusic != id) {
    m_nCurrentMusic = id;
    m_nSelectedMusic = kNoMusic;
  }
  // An id without a track (or with an empty entry) plays nothing.
  int32_t track = GetMusicTrack(id);
  // This return comes before the old task is touched and before the flag is set, so that task
  // stays and a later PlayMusic can try again.
  if (track < 0 || !g_sMusicBankIDNames[track]) return;
  if (m_pMusic) {
    // The music left from a frozen game gives way to the new one.
    if (m_pMusic->IsPlaying()) m_pMusic->Stop();
    if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->KillChild(m_pMusicParent, m_pMusic);
  }
  // Created as looping, so BaseSound::LogicUpdate starts the track again if its instance ends.
  m_pMusic = BaseSound::Create((uint32_t)track, kBank_Music, true, m_pMusicParent);
  if (m_pMusic) m_pMusic->Play(false);
  // Set even when no task or instance could be made, so further calls do nothing until FreeMusic.
  g_bIsMusicPlaying = true;
}

void SoundMan::FreeMusic() {
  // A frozen game keeps its music: the task, the ids and the flag all stay.
  if (m_bFrozen) return;
  if (m_pMusic) {
    if (m_pMusic->IsPlaying()) m_pMusic->Stop();
    // Taken out of the music parent's list too, so finished music tasks do
    // not pile up under it.
    if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->KillChild(m_pMusicParent, m_pMusic);
    m_pMusic = nullptr;
  }
  if (m_nCurrentMusic != kNoMusic) {
    // m_nLastMusic is what LoadRandomMusic steps past, and these three ids do not replace it.
    // After England and then the front end music it still holds England, so a random choice that
    // lands on England moves on.
    if (m_nCurrentMusic != 27 && m_nCurrentMusic != kMusic_FrontEnd && m_nCurrentMusic != kMusic_Credits)
      m_nLastMusic = m_nCurrentMusic;
    m_nCurrentMusic = kNoMusic;
  }
  g_bIsMusicPlaying = false;
}
