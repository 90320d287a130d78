// ScriptMan: the service that reads the game's scripts under
// "common:/Scripts/": mission scripts (".mss") that set up the next game,
// team scripts that fill a team record, scheme scripts (".sch") that fill a
// scheme record, object scripts that place objects on the landscape and
// reward scripts that list rewards with their requirements. A script is
// loaded into the service's own buffer (at most 7168 bytes), parsed with the
// token parser's tokens or the section readers here, and what was read is
// applied to the caller's records. Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "XApp/Service.h"
#include "XBase/XString.h"
#include "XMath/XVector2.h"
#include "core/RewardRequirement.h"
#include "data/CommonGameData.h"

class SchemeData;
class TeamData;
class LandRefData;

ZYM_DECLARE_CLASS(ScriptMan);

class ScriptMan : public Service {
  ZYM_CLASS_EX(ScriptMan, XServiceClass);

 public:
  static constexpr uint32_t kBufferSize = 7168;
  static constexpr uint32_t kMaxScriptName = 47;
  static constexpr uint32_t kMaxScriptPath = 63;
  static constexpr uint32_t kNumWeapons = 50;
  static constexpr uint32_t kMaxRewards = 32;
  static constexpr uint32_t kNumObjectKinds = 11;

  static ScriptMan* c_pTheInstance;

  // Picks the theme of a mission whose script asks for a random one ("Theme"
  // 0); the result is the theme index. Without a chooser the theme is 0.
  using RandomThemeFn = uint32_t (*)();
  // Gives the next creature name for a team read from a script.
  using NameSourceFn = XString (*)();
  // Looks a text key up in the localised text tables.
  using TextLookupFn = XString (*)(const XString& key);

  ScriptMan();
  ~ScriptMan() override;

  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  ZRESULT HandleMessage(const Message* pMessage) override;
  ZRESULT Initialize() { return ZYM_OK; }
  ZRESULT CleanUp() { return ZYM_OK; }

  // Reads "common:/Scripts/<name>" into the buffer, at most kBufferSize
  // bytes. ZYM_E_FAIL (length 0) when the name is empty or too long or the
  // script cannot be opened or read. A longer script is cut at the buffer's
  // size (an error is logged) and WasTruncated() is true.
  ZRESULT LoadFile(const char* pName);
  const char* GetBuffer() const { return m_Buffer; }
  uint32_t GetLength() const { return m_nLength; }
  bool WasTruncated() const { return m_bTruncated; }

  // Readers of whole scripts. A script that cannot be read parses as empty.
  void LoadMissionScript(const char* pName, CommonGameData::GameData* pData, bool bWithScheme);
  void LoadTeamScript(const char* pName, TeamData* pTeam);
  void LoadSchemeScript(const char* pName, SchemeData* pScheme);
  // Fills at most capacity records (and never more than kMaxRewards); the
  // result is the number of reward sections stored.
  uint32_t LoadRewardScript(const char* pName, REWARD_REQUIREMENT* pRewards, uint32_t capacity = kMaxRewards);

  // Token groups for the next parse.
  void SetupSchemeTokens(SchemeData* pScheme);
  // Resets the 150 weapon entries to (0, 0) and the three tweaks to -1.
  void SetupWeaponTokens();
  void SetupLandRefTokens(LandRefData* pLandRef);
  void SetupTeamTokens(TeamData* pTeam);
  // Applies the weapon tables and tweaks to the scheme's three lists.
  void SetWeaponData(SchemeData* pScheme);

  // Object scripts.
  void ParseObjectBuffer(const char* pText, uint32_t length, CommonGameData::GameData* pData);
  uint32_t ParseObject(uint32_t kind, const char* pText, uint32_t length, CommonGameData::ObjectPlacement* pPlacement);
  static bool ParsePosition(const std::string& line, const char* pKey, CommonGameData::ObjectPlacement* pPlacement);

  // Reward scripts; the result is the number of reward sections stored.
  uint32_t ParseRewardsBuffer(const char* pText, uint32_t length, REWARD_REQUIREMENT* pRewards,
                              uint32_t capacity = kMaxRewards);
  void ParseReward(const char* pText, uint32_t length, REWARD_REQUIREMENT* pReward);

  const XVector2f* GetWeaponTable() const { return m_Weapons; }
  const XVector2f* GetDarkWeaponTable() const { return m_DarkWeapons; }
  const XVector2f* GetLightWeaponTable() const { return m_LightWeapons; }

  void SetRandomThemeChooser(RandomThemeFn fn) { m_pfnRandomTheme = fn; }
  void SetNameSource(NameSourceFn fn) { m_pfnNameSource = fn; }
  void SetTextLookup(TextLookupFn fn) { m_pfnTextLookup = fn; }

 private:
  // A tweak byte of scheme "WeaponData" entry index, grown as needed.
  static void SetPatchTweak(SchemeData* pScheme, uint32_t index, bool bTurnDelay, float value);

  char m_Buffer[kBufferSize];
  uint32_t m_nLength = 0;
  bool m_bTruncated = false;

  XVector2f m_Weapons[kNumWeapons];
  XVector2f m_DarkWeapons[kNumWeapons];
  XVector2f m_LightWeapons[kNumWeapons];
  float m_fShotgunAimer = -1.0f;
  float m_fSwingLimit = -1.0f;
  float m_fCrateRythmn = -1.0f;

  XString m_TeamFiles[CommonGameData::kNumGameSlots];
  XString m_ObjectFile;
  XString m_LandscapeFile;
  XString m_LandscapeFile2;
  uint32_t m_nWaterLevel = 20;
  XString m_Title;

  RandomThemeFn m_pfnRandomTheme = nullptr;
  NameSourceFn m_pfnNameSource = nullptr;
  TextLookupFn m_pfnTextLookup = nullptr;
};
