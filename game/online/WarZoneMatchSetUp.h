// WarZoneMatchSetUp: the online set-up of a two-player war-zone match.
// The player picks a team and a search distance; Start asks whether to
// search, tries three times to join the current session (joining once the
// session's host names this gamer in its new-player message) and then
// offers to host: one of the war-zone schemes, picked by the clock, a lobby
// with one public slot, and the ranked lobby.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "online/XboxLiveMatchSetUp.h"

class SchemeData;

ZYM_DECLARE_CLASS(WarZoneMatchSetUp);

class WarZoneMatchSetUp : public XboxLiveMatchSetUp {
  ZYM_CLASS_EX(WarZoneMatchSetUp, XEntityClass);

 public:
  static constexpr uint32_t kMaxWarZoneSchemes = 30;
  static constexpr uint32_t kSearchRetries = 1;
  static constexpr uint32_t kWarZoneTheme = 5;
  static constexpr uint8_t kWarZoneGameType = 3;
  static constexpr const char* kWarZonePrefix = "FEText.WarZone";
  static constexpr const char* kAskAlert = "cmsu";
  static constexpr const char* kSearchAlert = "wffgs";
  static constexpr const char* kHostAlert = "wfhsus";

  using Step = void (WarZoneMatchSetUp::*)();

  WarZoneMatchSetUp();
  ~WarZoneMatchSetUp() override;

  static void ScreenStackPush();

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;
  void Start() override;

  void Update_Idle();
  void Update_Wait_SearchReq();
  void Update_Search();
  void Update_Wait_Session_1();
  void Update_Wait_Session_2();
  void Update_Wait_HostReq();
  void Update_Host();
  void Update_Wait_StartLobby();
  void StartLobby();
  void Update_Wait_HostedLobby_1();
  void Update_Wait_HostedLobby_2();
  void Update_LobbyFailed();
  void Update_Ack_Failure();

  // ---- Queries -----------------------------------------------------------
  Step GetStep() const { return m_pStep; }
  uint32_t GetAttempts() const { return m_uAttempts; }
  uint32_t GetWarZoneSchemeCount() const { return m_uWarZoneSchemeCount; }
  SchemeData* GetWarZoneScheme(uint32_t i) const;
  const XString& GetWarZoneSchemeName(uint32_t i) const;
  uint32_t GetChosenScheme() const { return m_uChosenScheme; }
  uint32_t GetPublicSlotsPlusOne() const { return m_uPublicSlotsPlusOne; }
  uint32_t GetPrivateSlots() const { return m_uPrivateSlots; }

 private:
  uint32_t m_uLandscapeKind = 0;
  uint32_t m_uLandscapeSlots = 0;
  Step m_pStep = &WarZoneMatchSetUp::Update_Idle;
  uint32_t m_uAttempts = 0;
  uint32_t m_uWarZoneSchemeCount = 0;
  ZymPtr<SchemeData> m_WarZoneSchemes[kMaxWarZoneSchemes];
  XString m_WarZoneSchemeNames[kMaxWarZoneSchemes];
  uint32_t m_uPublicSlotsPlusOne = 2;
  uint32_t m_uPrivateSlots = 0;
  uint32_t m_uChosenScheme = 0;
  uint32_t m_uLandscapeChoice = 0;
  const uint8_t* m_pLandscapeBuffer = nullptr;
  uint32_t m_uLandscapeBufferSize = 0;
};
