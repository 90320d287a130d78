// A scheme: the rule set of a game (times, rounds to win, win condition,
// wind, creature health, crates, mines, barrels and other hazards) and
// three per-weapon lists indexed by weapon id 0 to 49. "WeaponData"
// continues past the weapons with the scheme tweaks.
#pragma once

#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"
#include "XCtr/ZymArray.h"
#include "data/DataSource.h"
#include "data/StringName.h"
#include "data/WeaponSchemeData.h"

ZYM_DECLARE_CLASS(SchemeData);
ZYM_DECLARE_SUBTYPE(SchemeData);

// The numbers sit behind plain setters, while the three weapon lists are public and changed
// directly by ScriptMan. A scheme script is read into an existing record that ScriptMan does not
// reset first, so the initial values below matter for whatever the script leaves out. Weapon
// entries 0 to 49 are the exception, as they are rewritten on each load.
class SchemeData : public XContainer {
  ZYM_CONTAINER(SchemeData);

 public:
  // A derived class can hand its own class id through to XContainer; a plain SchemeData uses the
  // id of c_class.
  explicit SchemeData(uint32_t id = c_class.GetId()) : XContainer(id) {}
  ~SchemeData() override;

  StringName* GetTitle() const { return m_pTitle; }
  // The title is replaced through ZymSet and not by a plain assignment, because m_pTitle is a raw
  // pointer to a container. New code that changes the title should take the same route.
  void SetTitle(StringName* value) { ZymSet(m_pTitle, value); }
  unsigned int GetIdent() const { return m_nIdent; }
  void SetIdent(unsigned int value) { m_nIdent = value; }
  DataSource GetDataSource() const { return m_eDataSource; }
  void SetDataSource(DataSource value) { m_eDataSource = value; }
  unsigned char GetHotSeatTime() const { return m_nHotSeatTime; }
  // Stores the byte as given, without a range check, as the byte setters after it do. A wider
  // argument is cut to its low 8 bits on the way in: 300 arrives as 44 and -1 as 255.
  void SetHotSeatTime(unsigned char value) { m_nHotSeatTime = value; }
  unsigned char GetRoundTime() const { return m_nRoundTime; }
  void SetRoundTime(unsigned char value) { m_nRoundTime = value; }
  unsigned char GetTurnTime() const { return m_nTurnTime; }
  void SetTurnTime(unsigned char value) { m_nTurnTime = value; }
  unsigned char GetRetreatTime() const { return m_nRetreatTime; }
  void SetRetreatTime(unsigned char value) { m_nRetreatTime = value; }
  unsigned char GetRoundsToWin() const { return m_nRoundsToWin; }
  void SetRoundsToWin(unsigned char value) { m_nRoundsToWin = value; }
  unsigned char GetWinCondition() const { return m_nWinCondition; }
  void SetWinCondition(unsigned char value) { m_nWinCondition = value; }
  unsigned char GetWindSpeed() const { return m_nWindSpeed; }
  // By the coding noted at m_nWindSpeed, 5 stands for strength (5 - 1) * 0.25 = 1.0, and 2, the
  // lowest fixed strength, for 0.25.
  void SetWindSpeed(unsigned char value) { m_nWindSpeed = value; }
  unsigned char GetWindDirection() const { return m_nWindDirection; }
  void SetWindDirection(unsigned char value) { m_nWindDirection = value; }
  unsigned char GetLandscapeIndestructible() const { return m_nLandscapeIndestructible; }
  void SetLandscapeIndestructible(unsigned char value) { m_nLandscapeIndestructible = value; }
  unsigned char GetMineFuseTime() const { return m_nMineFuseTime; }
  void SetMineFuseTime(unsigned char value) { m_nMineFuseTime = value; }
  bool GetMineRandomFuseTime() const { return m_bMineRandomFuseTime; }
  // The bool parameter turns a non-zero argument into true, whereas the on/off values held as
  // bytes keep the low 8 bits: 256 is true here but 0 there.
  void SetMineRandomFuseTime(bool value) { m_bMineRandomFuseTime = value; }
  bool GetDisableMineDuds() const { return m_bDisableMineDuds; }
  void SetDisableMineDuds(bool value) { m_bDisableMineDuds = value; }
  unsigned char GetRopeRetreatTime() const { return m_nRopeRetreatTime; }
  void SetRopeRetreatTime(unsigned char value) { m_nRopeRetreatTime = value; }
  unsigned char GetSuddenDeathType() const { return m_nSuddenDeathType; }
  void SetSuddenDeathType(unsigned char value) { m_nSuddenDeathType = value; }
  unsigned char GetJetPackFuel() const { return m_nJetPackFuel; }
  void SetJetPackFuel(unsigned char value) { m_nJetPackFuel = value; }
  unsigned char GetFallDamage() const { return m_nFallDamage; }
  void SetFallDamage(unsigned char value) { m_nFallDamage = value; }
  unsigned char GetDisableSpecialEvents() const { return m_nDisableSpecialEvents; }
  void SetDisableSpecialEvents(unsigned char value) { m_nDisableSpecialEvents = value; }
  unsigned char GetDisableElectroMagnets() const { return m_nDisableElectroMagnets; }
  void SetDisableElectroMagnets(unsigned char value) { m_nDisableElectroMagnets = value; }
  unsigned char GetDisableSentryGuns() const { return m_nDisableSentryGuns; }
  void SetDisableSentryGuns(unsigned char value) { m_nDisableSentryGuns = value; }
  unsigned char GetDisableMines() const { return m_nDisableMines; }
  void SetDisableMines(unsigned char value) { m_nDisableMines = value; }
  unsigned char GetDisableOilDrums() const { return m_nDisableOilDrums; }
  void SetDisableOilDrums(unsigned char value) { m_nDisableOilDrums = value; }
  unsigned char GetDisableCrates() const { return m_nDisableCrates; }
  void SetDisableCrates(unsigned char value) { m_nDisableCrates = value; }
  unsigned char GetDisableFires() const { return m_nDisableFires; }
  void SetDisableFires(unsigned char value) { m_nDisableFires = value; }
  unsigned char GetHealthInCrates() const { return m_nHealthInCrates; }
  void SetHealthInCrates(unsigned char value) { m_nHealthInCrates = value; }
  unsigned char GetNumMines() const { return m_nNumMines; }
  void SetNumMines(unsigned char value) { m_nNumMines = value; }
  unsigned char GetNumBarrels() const { return m_nNumBarrels; }
  void SetNumBarrels(unsigned char value) { m_nNumBarrels = value; }
  unsigned char GetCratesPerTurn() const { return m_nCratesPerTurn; }
  void SetCratesPerTurn(unsigned char value) { m_nCratesPerTurn = value; }
  unsigned char GetGameType() const { return m_nGameType; }
  void SetGameType(unsigned char value) { m_nGameType = value; }
  unsigned char GetPlobHealth() const { return m_nPlobHealth; }
  void SetPlobHealth(unsigned char value) { m_nPlobHealth = value; }
  unsigned char GetWeaponCrateChancePC() const { return m_nWeaponCrateChancePC; }
  void SetWeaponCrateChancePC(unsigned char value) { m_nWeaponCrateChancePC = value; }
  unsigned char GetHealthCrateChancePC() const { return m_nHealthCrateChancePC; }
  void SetHealthCrateChancePC(unsigned char value) { m_nHealthCrateChancePC = value; }
  unsigned char GetUtilityCrateChancePC() const { return m_nUtilityCrateChancePC; }
  void SetUtilityCrateChancePC(unsigned char value) { m_nUtilityCrateChancePC = value; }
  unsigned char GetArtilleryMode() const { return m_nArtilleryMode; }
  void SetArtilleryMode(unsigned char value) { m_nArtilleryMode = value; }
  unsigned char GetPlobSelect() const { return m_nPlobSelect; }
  void SetPlobSelect(unsigned char value) { m_nPlobSelect = value; }

  // The array fields: read directly, edited copy-on-write (ZymMF).
  // Ammunition and delay per weapon id 0 to 49, then the scheme tweaks from entry 50 on.
  ZymMF<WeaponSchemeData*> m_WeaponData;
  // Second and third per-weapon lists, weapon ids 0 to 49.
  ZymMF<WeaponSchemeData*> m_DarkWeaponData;
  // ScriptMan fills entry i from the script key made of "L" and the weapon's name, and the list
  // before it from the key with "D". Unlike m_WeaponData, these two lists get no tweak entries
  // from the script reader, so code must not look for entry 50 or 51 here.
  ZymMF<WeaponSchemeData*> m_LightWeaponData;

 private:
  // Null until a title is set, so users of GetTitle must expect null. Scheme scripts do not fill
  // it, since SetupSchemeTokens leaves Title, Ident and DataSource out of the registered fields.
  StringName* m_pTitle = nullptr;
  unsigned int m_nIdent = 0;
  DataSource m_eDataSource = kDataSource_Default;
  unsigned char m_nHotSeatTime = 5;
  unsigned char m_nRoundTime = 10;
  unsigned char m_nTurnTime = 30;
  unsigned char m_nRetreatTime = 5;
  unsigned char m_nRoundsToWin = 3;
  unsigned char m_nWinCondition = 0;
  // 0 random strength, 1 no wind, n from 2 on strength (n - 1) * 0.25.
  unsigned char m_nWindSpeed = 0;
  // 0 random, 1 towards +x, 2 towards -x.
  unsigned char m_nWindDirection = 0;
  unsigned char m_nLandscapeIndestructible = 0;
  unsigned char m_nMineFuseTime = 3;
  // Separate from m_nMineFuseTime: switching this on leaves the stored time as it was, so
  // switching it off again brings the same time back.
  bool m_bMineRandomFuseTime = false;
  bool m_bDisableMineDuds = false;
  unsigned char m_nRopeRetreatTime = 5;
  unsigned char m_nSuddenDeathType = 0;
  // The default needs the unsigned type: in a signed 8-bit value, 200 would read as -56.
  unsigned char m_nJetPackFuel = 200;
  unsigned char m_nFallDamage = 1;
  unsigned char m_nDisableSpecialEvents = 0;
  // The Disable values work in reverse, 1 meaning off. A fresh scheme starts with 1 here, for
  // sentry guns and for fires, and with 0 for special events, mines, oil drums and crates.
  unsigned char m_nDisableElectroMagnets = 1;
  unsigned char m_nDisableSentryGuns = 1;
  unsigned char m_nDisableMines = 0;
  unsigned char m_nDisableOilDrums = 0;
  unsigned char m_nDisableCrates = 0;
  unsigned char m_nDisableFires = 1;
  unsigned char m_nHealthInCrates = 25;
  unsigned char m_nNumMines = 3;
  unsigned char m_nNumBarrels = 4;
  unsigned char m_nCratesPerTurn = 1;
  unsigned char m_nGameType = 0;
  unsigned char m_nPlobHealth = 100;
  // Weights of the crate kinds in a crate drop, per cent.
  unsigned char m_nWeaponCrateChancePC = 50;
  // The three defaults add up to 150, so they cannot be shares of one hundred. Taken as weights,
  // 50 out of 150 gives each kind one third, and raising one value lowers the share of the other
  // two.
  unsigned char m_nHealthCrateChancePC = 50;
  unsigned char m_nUtilityCrateChancePC = 50;
  unsigned char m_nArtilleryMode = 0;
  unsigned char m_nPlobSelect = 0;
};
