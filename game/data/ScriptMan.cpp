/*
 * Reads text scripts for schemes, teams, missions, placed objects and rewards into data records. A
 * load registers record fields and members of ScriptMan as parser tokens, brings the file into one
 * shared buffer, lets the parser write through the tokens, and then copies the values held in
 * members to the record. Object scripts take another path and are read line by line against a
 * table of kinds. Buffer, weapon values and title are shared by the loads, so a mission must use
 * or copy what it read before it loads its team and object scripts.
 */
#include "data/ScriptMan.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "XApp/Message.h"
#include "XBase/XFile.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XCtr/XContainerClass.h"
#include "base/PlobsVAZUnit.h"
#include "core/GameOptions.h"
#include "core/ParserMan.h"
#include "data/StringName.h"
#include "data/WeaponSchemeData.h"

ZYM_DEFINE_CLASS_FULL(ScriptMan, XServiceClass, Service, PlobsVAZ, kCategory_Service, 0, nullptr, 0x3B7E0A52, 0xC419,
                      0x4E06, 0xA8D3, 0x71F2B94C05E8);
ZYM_INTERFACE_MAP(ScriptMan, ZYM_INTERFACE(IXSerializable), ZYM_INTERFACE(IXTypedObject));

ScriptMan* ScriptMan::c_pTheInstance = nullptr;

namespace {

const char kScriptPrefix[] = "common:/Scripts/";

// Reads one line from pos with tabs kept: the line ends at a carriage return
// (the character after it is skipped unread) or at the end of the text.
// Returns whether the line is the last one.
bool ReadRawLine(const char* pText, uint32_t length, uint32_t& pos, std::string& line) {
  // Clearing comes first because callers reuse one string for successive lines. With "AB\r\nCD"
  // the first call gives AB, moves pos to 4 and returns false; the second gives CD, moves pos to 6
  // and returns true.
  line.clear();
  for (uint32_t i = pos; i < length; ++i) {
    if (pText[i] == '\r') {
      // The sum is made in 64 bits so that it cannot wrap near the top of the 32-bit range. A line
      // end that closes the text makes next equal to the length, so no extra empty line follows.
      uint64_t next = uint64_t(i) + 2;
      pos = next >= length ? length : uint32_t(next);
      return next >= length;
    }
    line.push_back(pText[i]);
  }
  pos = length;
  return true;
}

bool StartsWith(const std::string& line, const char* pPrefix) {
  // A line shorter than the prefix compares unequal, so no length check is needed. The match is
  // case-sensitive and ignores what follows the prefix.
  return line.compare(0, std::strlen(pPrefix), pPrefix) == 0;
}

// A script number as a byte: truncated towards zero, then its low 8 bits
// (-1 gives 255). Values outside the 32-bit range saturate first.
uint8_t ToByte(float value) {
  // NaN is sorted out first: it fails both range tests below, and converting it to an integer
  // would be undefined.
  if (std::isnan(value)) return 0;
  double d = std::trunc(double(value));
  if (d < -2147483648.0) d = -2147483648.0;
  if (d > 2147483647.0) d = 2147483647.0;
  // The low 8 bits are kept, not the nearest byte value: 300.7 is truncated to 300 and gives 44,
  // while 1e10 saturates at 2147483647 and gives 255.
  return uint8_t(uint32_t(int32_t(d)) & 0xFF);
}

WeaponSchemeData* NewWeapon(const XVector2f& v) {
  // The pair is (ammunition, turn delay), so (3, 2) gives ammunition 3 and delay 2. Callers put
  // the new object into a ZymPtr at once.
  WeaponSchemeData* p = ZymCreate<WeaponSchemeData>();
  p->SetAmmo(ToByte(v.x));
  p->SetTurnDelay(ToByte(v.y));
  return p;
}

// Sets element i of a weapon list, or appends when the list is shorter.
void PutWeapon(ZymMF<WeaponSchemeData*>& list, uint32_t i, const XVector2f& v) {
  // A new object replaces the old entry instead of being edited in place. Append adds at the end,
  // which is position i only because SetWeaponData counts i upwards from 0 without gaps.
  ZymPtr<WeaponSchemeData> p(NewWeapon(v));
  if (list.GetCount() > i)
    list.Set(i, p.Get());
  else
    list.Append(p.Get());
}

bool IsPositionSeparator(unsigned char c) {
  // The parameter has to be unsigned: as a signed 8-bit char, the byte 0xFD would be -3 and would
  // not match.
  return c == ' ' || c == '=' || c == '\t' || c == ',' || c == 0xFD || c == '\r';
}

// One row of the table that drives object parsing. Key p of a row is stored in m_nParam[p], so a
// parameter's meaning depends on the kind: Health is index 0 for :Plob, 1 for :HealthCrate and 2
// for :SentryGun. Reordering keys changes what readers of the placements get.
struct ObjectKind {
  const char* m_pHeader;
  // Keys of parameters 1 to 3 (null when the kind has none) and whether the
  // kind takes a name.
  const char* m_pKeys[3];
  bool m_bName;
};

// Tried in this order; a kind's index is its placement kind.
const ObjectKind kObjectKinds[ScriptMan::kNumObjectKinds] = {
    {":Plob", {"Health", "Direction", "Randomise"}, true},
    {":WeaponCrate", {"SnapToGround", "Contents", "SpawnTurn"}, false},
    {":HealthCrate", {"SnapToGround", "Health", "SpawnTurn"}, false},
    {":Mine", {"Dud", nullptr, nullptr}, false},
    {":Barrel", {nullptr, nullptr, nullptr}, false},
    {":Fire", {nullptr, nullptr, nullptr}, false},
    {":ElectroMagnet", {"Attracts", "Health", nullptr}, false},
    {":SentryGun", {"AlliedGroup", "Direction", "Health"}, false},
    {":Target", {nullptr, nullptr, nullptr}, false},
    {":ExitPoint", {nullptr, nullptr, nullptr}, false},
    {":Trigger", {"Type", "Radius", nullptr}, false},
};

// Start offsets of the lines that begin with the header (tabs kept; comment
// lines never count), plus the end of the text as the last entry.
std::vector<uint32_t> FindSections(const char* pText, uint32_t length, const char* pHeader) {
  std::vector<uint32_t> starts;
  uint32_t pos = 0;
  std::string line;
  bool bLast = length == 0;
  while (!bLast) {
    uint32_t start = pos;
    bLast = ReadRawLine(pText, length, pos, line);
    if (!line.empty() && line[0] != '/' && StartsWith(line, pHeader)) starts.push_back(start);
  }
  // The closing entry lets callers take section j as starts[j] to starts[j + 1]. Two headers at 0
  // and 40 in a text of 90 bytes give 0, 40, 90; with no header the list holds just the length,
  // and the callers' loops do not run.
  starts.push_back(length);
  return starts;
}

// Registers the fields of a record as tokens, except the names listed.
void RegisterRecordFields(ParserMan* pParser, XContainer* pRecord, const char* const* ppSkip, uint32_t nSkip) {
  XContainerClass* pClass = pRecord->GetContainerClass();
  if (!pClass) return;
  for (uint32_t i = 0; i < pClass->GetEnumFieldCount(); ++i) {
    const XFieldDescriptor* pDesc = pClass->GetEnumField(i);
    if (!pDesc) continue;
    bool bSkip = false;
    // Names are compared whole, so leaving out "WeaponData" does not also leave out
    // "DarkWeaponData".
    for (uint32_t k = 0; k < nSkip && !bSkip; ++k) bSkip = std::strcmp(pDesc->GetName(), ppSkip[k]) == 0;
    if (!bSkip) pParser->SetTokenContainerDesc(pDesc, pRecord);
  }
}

}  // namespace

ScriptMan::ScriptMan() {
  std::memset(m_Buffer, 0, sizeof(m_Buffer));
  for (uint32_t i = 0; i < kNumWeapons; ++i) m_Weapons[i] = m_DarkWeapons[i] = m_LightWeapons[i] = XVector2f{0, 0};
  c_pTheInstance = this;
}

ScriptMan::~ScriptMan() {
  // The pointer is cleared only if it still refers to this object, so destroying an older instance
  // does not cut off a newer one.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

int32_t ScriptMan::LogicUpdate(uint32_t) { return -1; }

int32_t ScriptMan::GraphicUpdate(uint32_t) { return -1; }

ZRESULT ScriptMan::HandleMessage(const Message* pMessage) {
  if (pMessage->GetType() == kMsgTaskBirth) {
    // The base service handles birth before Initialize runs, and a failure there skips Initialize.
    // Death goes the other way round: CleanUp comes first, then the base.
    if (ZYM_FAILED(Service::HandleMessage(pMessage))) return ZYM_E_FAIL;
    Initialize();
    return ZYM_OK;
  }
  if (pMessage->GetType() == kMsgTaskDeath) {
    CleanUp();
    return Service::HandleMessage(pMessage);
  }
  return Service::HandleMessage(pMessage);
}

ZRESULT ScriptMan::LoadFile(const char* pName) {
  // The length is cleared before anything can fail. The loaders ignore the result and go on to
  // parse m_nLength bytes, so a failed load reads as an empty script and not as the previous one,
  // whose bytes may still be in the buffer.
  m_nLength = 0;
  m_bTruncated = false;
  if (!pName || !*pName || std::strlen(pName) > kMaxScriptName) return ZYM_E_FAIL;
  char path[kMaxScriptPath + 1];
  int n = std::snprintf(path, sizeof(path), "%s%s", kScriptPrefix, pName);
  // snprintf returns the length the full path would have had, so a larger value means the path was
  // cut.
  if (n < 0 || uint32_t(n) > kMaxScriptPath) return ZYM_E_FAIL;
  XFile file;
  if (ZYM_FAILED(file.Open(path, kXStreamRead))) return ZYM_E_FAIL;
  XStreamStats stats = {};
  bool bStat = ZYM_SUCCEEDED(file.Stat(&stats));
  uint32_t done = 0;
  ZRESULT hr = file.Read(m_Buffer, kBufferSize, &done);
  file.Close();
  // Reaching the end of the stream is normal for a script shorter than the buffer, so that result
  // is accepted.
  if (ZYM_FAILED(hr) && hr != ZYM_E_ENDOFSTREAM) return ZYM_E_FAIL;
  m_nLength = done > kBufferSize ? kBufferSize : done;
  // A script of exactly kBufferSize bytes fits and is not reported. If Stat failed, the size is
  // unknown and a cut goes unreported.
  if (bStat && stats.m_nSize > kBufferSize) {
    m_bTruncated = true;
    g_Global_LogContext.Error().PrintF("%s: script longer than %u bytes, cut\n", path, kBufferSize);
  }
  return ZYM_OK;
}

void ScriptMan::SetupWeaponTokens() {
  ParserMan* pParser = ParserMan::c_pTheInstance;
  // The members still hold the values of the last script, so they are reset before each parse. A
  // weapon the script does not name therefore ends with ammunition 0 and delay 0.
  for (uint32_t i = 0; i < kNumWeapons; ++i) m_Weapons[i] = m_DarkWeapons[i] = m_LightWeapons[i] = XVector2f{0, 0};
  // -1 marks a tweak as not given; SetWeaponData applies values from 0 upwards, so 0 remains a
  // usable setting.
  m_fShotgunAimer = m_fSwingLimit = m_fCrateRythmn = -1.0f;
  if (!pParser) return;
  char name[64];
  for (uint32_t i = 0; i < kNumWeapons; ++i) {
    const char* pWeapon = GameOptions::c_WeaponNames[i];
    pParser->SetTokenVector2(pWeapon, &m_Weapons[i], 1);
    std::snprintf(name, sizeof(name), "D%s", pWeapon);
    pParser->SetTokenVector2(name, &m_DarkWeapons[i], 1);
    std::snprintf(name, sizeof(name), "L%s", pWeapon);
    pParser->SetTokenVector2(name, &m_LightWeapons[i], 1);
  }
  pParser->SetTokenFloat("ShotgunAimer", &m_fShotgunAimer, 1);
  pParser->SetTokenFloat("SwingLimit", &m_fSwingLimit, 1);
  pParser->SetTokenFloat("CrateRythmn", &m_fCrateRythmn, 1);
}

void ScriptMan::SetupSchemeTokens(SchemeData* pScheme) {
  ParserMan* pParser = ParserMan::c_pTheInstance;
  if (pParser && pScheme) {
    // The three lists are left out because their values arrive through the weapon tokens and
    // SetWeaponData. The count passed below is written by hand and must grow with this table.
    static const char* const kSkip[] = {"WeaponData", "DarkWeaponData", "LightWeaponData",
                                        "Title",      "Ident",          "DataSource"};
    RegisterRecordFields(pParser, pScheme, kSkip, 6);
  }
  SetupWeaponTokens();
}

void ScriptMan::SetupLandRefTokens(LandRefData* pLandRef) {
  ParserMan* pParser = ParserMan::c_pTheInstance;
  if (!pParser || !pLandRef) return;
  // The two file names and the water level are read into members by LoadMissionScript and put into
  // the record at its end.
  static const char* const kSkip[] = {"Title", "Ident", "DataSource", "LandscapeFile", "LandscapeFile2", "WaterLevel"};
  RegisterRecordFields(pParser, pLandRef, kSkip, 6);
}

void ScriptMan::SetupTeamTokens(TeamData* pTeam) {
  ParserMan* pParser = ParserMan::c_pTheInstance;
  if (pParser && pTeam) {
    static const char* const kSkip[] = {
        "Title",    "Ident",       "PlobNames", "DataSource", "GameSlot", "CurrentChallenge", "WeaponDataOverride",
        "FlagData", "UtilitySlots"};
    RegisterRecordFields(pParser, pTeam, kSkip, 9);
    // An empty title after parsing tells LoadTeamScript that the script gave none, and the team
    // then keeps the title it had.
    m_Title = "";
    pParser->SetTokenString("Title", &m_Title, 1);
  }
  SetupWeaponTokens();
}

void ScriptMan::SetPatchTweak(SchemeData* pScheme, uint32_t index, bool bTurnDelay, float value) {
  // Missing positions are filled with new entries: index 51 in a list of 50 adds entries 50 and
  // 51.
  while (pScheme->m_WeaponData.GetCount() <= index) {
    ZymPtr<WeaponSchemeData> p(ZymCreate<WeaponSchemeData>());
    pScheme->m_WeaponData.Append(p.Get());
  }
  // A fresh entry, so a list shared with another scheme is not changed.
  WeaponSchemeData* pOld = pScheme->m_WeaponData[index];
  ZymPtr<WeaponSchemeData> p(ZymCreate<WeaponSchemeData>());
  if (pOld) {
    // Both halves are carried over because one entry serves two tweaks: ShotgunAimer sets the
    // delay of entry 50, then SwingLimit its ammunition. Without the copy the second call would
    // lose the first value.
    p->SetAmmo(pOld->GetAmmo());
    p->SetTurnDelay(pOld->GetTurnDelay());
  }
  if (bTurnDelay)
    p->SetTurnDelay(ToByte(value));
  else
    p->SetAmmo(ToByte(value));
  pScheme->m_WeaponData.Set(index, p.Get());
}

void ScriptMan::SetWeaponData(SchemeData* pScheme) {
  if (!pScheme) return;
  for (uint32_t i = 0; i < kNumWeapons; ++i) {
    PutWeapon(pScheme->m_WeaponData, i, m_Weapons[i]);
    PutWeapon(pScheme->m_DarkWeaponData, i, m_DarkWeapons[i]);
    PutWeapon(pScheme->m_LightWeaponData, i, m_LightWeapons[i]);
  }
  // A tweak below 0 is skipped, so the scheme keeps what entry 50 or 51 already held. ShotgunAimer
  // = 3.9 stores 3 as the delay of entry 50.
  if (m_fShotgunAimer >= 0.0f) SetPatchTweak(pScheme, 50, true, m_fShotgunAimer);
  if (m_fSwingLimit >= 0.0f) SetPatchTweak(pScheme, 50, false, m_fSwingLimit);
  if (m_fCrateRythmn >= 0.0f) SetPatchTweak(pScheme, 51, true, m_fCrateRythmn);
}

void ScriptMan::LoadSchemeScript(const char* pName, SchemeData* pScheme) {
  if (!pScheme) return;
  // Tokens must be registered before the parse, as they tell the parser where to write, and the
  // weapon values reach the scheme only in the last step.
  SetupSchemeTokens(pScheme);
  LoadFile(pName);
  if (ParserMan::c_pTheInstance) ParserMan::c_pTheInstance->ParseBuffer(m_Buffer, m_nLength);
  SetWeaponData(pScheme);
}

void ScriptMan::LoadTeamScript(const char* pName, TeamData* pTeam) {
  if (!pTeam) return;
  SetupTeamTokens(pTeam);
  LoadFile(pName);
  if (ParserMan::c_pTheInstance) ParserMan::c_pTheInstance->ParseBuffer(m_Buffer, m_nLength);

  if (!m_Title.IsEmpty()) {
    ZymPtr<StringName> pTitle(ZymCreate<StringName>());
    pTitle->SetName(m_Title);
    // Marks the title as a text key, which makes LoadMissionScript pass it through the text
    // lookup, if one is set, before showing it in a slot.
    pTitle->SetTranslatable(true);
    pTeam->SetTitle(pTitle.Get());
  }
  // Just the main weapon values are taken over; those read from keys with "D" or "L" are not used
  // for a team.
  if (pTeam->GetTeamWeaponOverride() != 0) {
    for (uint32_t i = 0; i < kNumWeapons; ++i) {
      ZymPtr<WeaponSchemeData> p(NewWeapon(m_Weapons[i]));
      pTeam->m_WeaponDataOverride.Append(p.Get());
    }
  }
  if (m_pfnNameSource) {
    uint32_t count = pTeam->m_PlobNames.GetCount();
    if (count) {
      XString* pNames = pTeam->m_PlobNames.Edit(count);
      for (uint32_t i = 0; i < count; ++i) pNames[i] = m_pfnNameSource();
    }
  }
  // The stored helmet is one above the value the record holds after parsing: 0 becomes 1, and 255
  // wraps to 0.
  pTeam->SetHelmet(uint8_t(pTeam->GetHelmet() + 1));
}

void ScriptMan::LoadMissionScript(const char* pName, CommonGameData::GameData* pData, bool bWithScheme) {
  if (!pData) return;
  ParserMan* pParser = ParserMan::c_pTheInstance;
  // 0 stands for "no theme given" and is resolved near the end of this method.
  pData->m_nTheme = 0;
  SchemeData* pScheme = bWithScheme ? pData->m_pScheme.Get() : nullptr;
  if (pScheme) SetupSchemeTokens(pScheme);
  for (XString& s : m_TeamFiles) s = "";
  m_ObjectFile = "";
  m_LandscapeFile = "";
  m_LandscapeFile2 = "";
  m_nWaterLevel = 20;
  for (XString& s : pData->m_RetryTips) s = "";
  if (pParser) {
    pParser->SetTokenUint("NumTeams", &pData->m_nNumTeams, 1);
    pParser->SetTokenUint("Theme", &pData->m_nTheme, 1);
    pParser->SetTokenUint("RoundTimeType", &pData->m_nRoundTimeType, 1);
    pParser->SetTokenUint("HumanTeamDeathType", &pData->m_nHumanTeamDeathType, 1);
    pParser->SetTokenUint("ConvertLandscapeFile", &pData->m_nConvertLandscape, 1);
    SetupLandRefTokens(pData->m_pLandRef.Get());
    pParser->SetTokenString("LandscapeFile", &m_LandscapeFile, 1);
    pParser->SetTokenString("LandscapeFile2", &m_LandscapeFile2, 1);
    pParser->SetTokenUint("WaterLevel", &m_nWaterLevel, 1);
    pParser->SetTokenString("ShowCommentary", &pData->m_IntroText, 1);
    pParser->SetTokenString("BriefingText", &pData->m_BriefingText, 1);
    char name[32];
    for (uint32_t i = 0; i < 3; ++i) {
      std::snprintf(name, sizeof(name), "RetryTipString%u", i + 1);
      pParser->SetTokenString(name, &pData->m_RetryTips[i], 1);
    }
    for (uint32_t i = 0; i < CommonGameData::kNumGameSlots; ++i) {
      std::snprintf(name, sizeof(name), "Team%uFile", i + 1);
      pParser->SetTokenString(name, &m_TeamFiles[i], 1);
    }
    pParser->SetTokenString("ObjectFile", &m_ObjectFile, 1);
  }
  LoadFile(pName);
  if (pParser) pParser->ParseBuffer(m_Buffer, m_nLength);
  // This has to come before the team scripts, because LoadTeamScript resets the weapon members and
  // fills them with the team's own values.
  if (pScheme) SetWeaponData(pScheme);

  // Only four game slots exist, whatever the script asks for.
  if (pData->m_nNumTeams > CommonGameData::kNumGameSlots) {
    g_Global_LogContext.Error().PrintF("%s: NumTeams %u limited to %u\n", pName ? pName : "", pData->m_nNumTeams,
                                       CommonGameData::kNumGameSlots);
    pData->m_nNumTeams = CommonGameData::kNumGameSlots;
  }

  // The names are copied: reading a team script reuses the buffer and the
  // token table.
  XString teamFiles[CommonGameData::kNumGameSlots];
  for (uint32_t k = 0; k < CommonGameData::kNumGameSlots; ++k) teamFiles[k] = m_TeamFiles[k];
  XString objectFile = m_ObjectFile;
  XString landscapeFile = m_LandscapeFile;
  XString landscapeFile2 = m_LandscapeFile2;
  uint32_t waterLevel = m_nWaterLevel;

  bool bTeamRead = false;
  for (uint32_t k = 0; k < pData->m_nNumTeams; ++k) {
    CommonGameData::GameSlot& slot = pData->m_Slots[k];
    if (teamFiles[k].IsEmpty() || !slot.m_pTeam) continue;
    LoadTeamScript(teamFiles[k], slot.m_pTeam.Get());
    bTeamRead = true;
    StringName* pTitle = slot.m_pTeam->GetTitle();
    if (pTitle) {
      if (pTitle->GetTranslatable() && m_pfnTextLookup)
        slot.m_Title = m_pfnTextLookup(pTitle->GetName());
      else
        slot.m_Title = pTitle->GetName();
    }
  }

  // Without an object file the placements already in the game data stay. A named file that fails
  // to load leaves an empty buffer, and parsing that sets their count to 0.
  if (!objectFile.IsEmpty()) {
    LoadFile(objectFile);
    ParseObjectBuffer(m_Buffer, m_nLength, pData);
  }

  // Script themes count from 1 and stored ones from 0: 1 becomes 0, 5 becomes 4 and 8 becomes 7,
  // while 6 and 7 both become 4. For 0 the random source picks, or 0 stays if there is none.
  uint32_t theme = pData->m_nTheme;
  if (theme == 0)
    pData->m_nTheme = m_pfnRandomTheme ? m_pfnRandomTheme() : 0;
  else if (theme == 6 || theme == 7)
    pData->m_nTheme = 4;
  else
    pData->m_nTheme = theme - 1;

  if (LandRefData* pLand = pData->m_pLandRef.Get()) {
    pLand->SetLandscapeFile(landscapeFile);
    pLand->SetLandscapeFile2(landscapeFile2);
    // Keeps the low 16 bits and reads them as signed: 20 stays 20, 65516 becomes -20.
    pLand->SetWaterLevel(short(uint16_t(waterLevel)));
  }

  // One team script read is enough to set the control of each slot that has a team, even those
  // whose own script was not read. If none was read, the controls stay as they were.
  if (bTeamRead) {
    for (CommonGameData::GameSlot& slot : pData->m_Slots)
      if (slot.m_pTeam) slot.m_nControl = slot.m_pTeam->GetControl() != 0 ? 2 : 0;
  }
}

bool ScriptMan::ParsePosition(const std::string& line, const char* pKey, CommonGameData::ObjectPlacement* pPlacement) {
  if (!StartsWith(line, pKey)) return false;
  size_t i = std::strlen(pKey) + 1;  // past the opening parenthesis
  float values[2] = {0, 0};
  // For "Position = (120, 45.5)" reading starts at index 12. The first text is 120, ended by the
  // comma; the space is skipped, and the second text is "45.5)", since a closing parenthesis is
  // not a separator.
  for (float& value : values) {
    std::string text;
    while (i < line.size() && !IsPositionSeparator((unsigned char)line[i])) text.push_back(line[i++]);
    value = ParserMan::ParseFloat(text.c_str());
    if (i < line.size()) ++i;  // the separator
    while (i < line.size() && (line[i] == ' ' || line[i] == '=' || line[i] == '\t')) ++i;
  }
  pPlacement->m_fX = values[0];
  pPlacement->m_fY = values[1];
  return true;
}

uint32_t ScriptMan::ParseObject(uint32_t kind, const char* pText, uint32_t length,
                                CommonGameData::ObjectPlacement* pPlacement) {
  if (kind >= kNumObjectKinds || !pPlacement) return 0;
  const ObjectKind& objectKind = kObjectKinds[kind];
  uint32_t pos = 0;
  std::string line;
  bool bLast = length == 0;
  while (!bLast) {
    uint32_t start = pos;
    bLast = ReadRawLine(pText, length, pos, line);
    // The next header is not consumed: its start offset is returned, so ParseObjectBuffer reads
    // that line again as a new object.
    if (!line.empty() && line[0] == ':') return start;
    if (ParsePosition(line, "Position = ", pPlacement)) continue;
    bool bMatched = false;
    for (uint32_t p = 0; p < 3 && !bMatched; ++p) {
      if (!objectKind.m_pKeys[p]) continue;
      std::string key = std::string(objectKind.m_pKeys[p]) + " = ";
      if (StartsWith(line, key.c_str())) {
        // The value starts right after the key: for "Health = 75" that is index 9. If a key is
        // repeated in a section, the last line wins.
        pPlacement->m_nParam[p] = ParserMan::ParseInt(line.c_str() + key.size());
        bMatched = true;
      }
    }
    if (!bMatched && objectKind.m_bName && StartsWith(line, "Name = ")) {
      // At most 15 characters; the rest of a longer name is dropped.
      std::snprintf(pPlacement->m_Name, sizeof(pPlacement->m_Name), "%s", line.c_str() + 7);
    }
  }
  return pos;
}

void ScriptMan::ParseObjectBuffer(const char* pText, uint32_t length, CommonGameData::GameData* pData) {
  if (!pData) return;
  pData->m_nNumPlacements = 0;
  uint32_t pos = 0;
  std::string line;
  bool bLast = length == 0;
  while (!bLast) {
    bLast = ReadRawLine(pText, length, pos, line);
    // Lines outside a known section match no header and are passed over, so the body of an unknown
    // kind is ignored.
    if (line.empty() || line[0] == '/') continue;
    for (uint32_t kind = 0; kind < kNumObjectKinds; ++kind) {
      if (!StartsWith(line, kObjectKinds[kind].m_pHeader)) continue;
      // Sections past the last placement are read into a scratch record so
      // that their lines are still consumed.
      CommonGameData::ObjectPlacement scratch;
      CommonGameData::ObjectPlacement* pPlacement = &scratch;
      if (pData->m_nNumPlacements < CommonGameData::kMaxObjectPlacements)
        pPlacement = &pData->m_Placements[pData->m_nNumPlacements++];
      else
        g_Global_LogContext.Error().PrintF("Object script: more than %u objects, %s dropped\n",
                                           CommonGameData::kMaxObjectPlacements, kObjectKinds[kind].m_pHeader);
      *pPlacement = CommonGameData::ObjectPlacement();
      pPlacement->m_nKind = kind;
      if (!bLast) {
        // ParseObject counts from the text it is given, so its result is added to pos. When the
        // next header follows directly it returns 0, and the loop goes on with that header.
        pos += ParseObject(kind, pText + pos, length - pos, pPlacement);
        bLast = pos >= length;
      }
      break;
    }
  }
  // The crates that drop in a later turn.
  CommonGameData::BuildCrateDropList(*pData);
}

void ScriptMan::ParseReward(const char* pText, uint32_t length, REWARD_REQUIREMENT* pReward) {
  ParserMan* pParser = ParserMan::c_pTheInstance;
  if (!pParser || !pReward) return;
  pParser->SetTokenString("Name", &pReward->m_Name, 1);
  pParser->SetTokenString("Prize", pReward->m_Prizes, REWARD_REQUIREMENT::kMaxPrizes);
  // The first parse covers the whole section for the name and prizes. Each requirement is then
  // parsed alone, because Type, Subset and Amount repeat and their tokens must point at a
  // different record each time.
  pParser->ParseBuffer(pText, length);
  std::vector<uint32_t> sections = FindSections(pText, length, ":Requirement");
  for (uint32_t j = 0; j + 1 < sections.size(); ++j) {
    if (j >= REWARD_REQUIREMENT::kMaxRequirements) {
      g_Global_LogContext.Error().PrintF("Reward script: more than %u requirements, the rest dropped\n",
                                         REWARD_REQUIREMENT::kMaxRequirements);
      break;
    }
    REWARD_REQUIREMENT::Requirement& r = pReward->m_Requirements[j];
    pParser->SetTokenUint("Type", &r.m_nType, 1);
    pParser->SetTokenString("Subset", &r.m_Subset, 1);
    pParser->SetTokenUint("Amount", &r.m_nAmount, 1);
    pParser->ParseBuffer(pText + sections[j], sections[j + 1] - sections[j]);
  }
}

uint32_t ScriptMan::ParseRewardsBuffer(const char* pText, uint32_t length, REWARD_REQUIREMENT* pRewards,
                                       uint32_t capacity) {
  if (!pRewards) return 0;
  // The caller's array size is held to kMaxRewards. With room for 2 and three sections, two are
  // stored, the third is logged as dropped and the result is 2.
  if (capacity > kMaxRewards) capacity = kMaxRewards;
  std::vector<uint32_t> sections = FindSections(pText, length, ":Reward");
  uint32_t stored = 0;
  for (uint32_t i = 0; i + 1 < sections.size(); ++i) {
    if (i >= capacity) {
      g_Global_LogContext.Error().PrintF("Reward script: more than %u rewards, the rest dropped\n", capacity);
      break;
    }
    ParseReward(pText + sections[i], sections[i + 1] - sections[i], &pRewards[i]);
    ++stored;
  }
  return stored;
}

uint32_t ScriptMan::LoadRewardScript(const char* pName, REWARD_REQUIREMENT* pRewards, uint32_t capacity) {
  // A failed load is not reported separately: the length is then 0, no section is found and the
  // result is 0 rewards, with the caller's array untouched.
  LoadFile(pName);
  return ParseRewardsBuffer(m_Buffer, m_nLength, pRewards, capacity);
}
