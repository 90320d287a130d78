// CustomMatchSetUp: the online custom match set-up. On Start it either
// searches the current session (three tries) and joins it, or, for a
// private match or once the searches failed and the player agrees,
// publishes a lobby of its own with the chosen scheme; then it gives way
// to the player or ranked lobby. A network error ends it: once the error
// pop-up is gone the front end starts again from the profile task.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "online/XboxLiveMatchSetUp.h"

class SchemeData;

ZYM_DECLARE_CLASS(CustomMatchSetUp);

class CustomMatchSetUp : public XboxLiveMatchSetUp {
  ZYM_CLASS_EX(CustomMatchSetUp, XEntityClass);

 public:
  static constexpr uint32_t kMaxHostSchemes = 30;
  static constexpr uint32_t kSearchRetries = 1;
  static constexpr const char* kAskAlert = "cmsu";
  static constexpr const char* kSearchAlert = "wffgs";
  static constexpr const char* kHostAlert = "wfhsus";

  using Step = void (CustomMatchSetUp::*)();

  CustomMatchSetUp();
  ~CustomMatchSetUp() override;

  static void ScreenStackPush();

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;
  void Start() override;

  void StartLobby();

  void Update_Idle();
  void Update_Wait_User_SearchReq();
  void Update_WaitSessionSearch();
  void Update_Wait_Infra_1();
  void Update_Wait_Infra_2();
  void Update_Wait_User_HostReq();
  void Update_WaitSessionHost();
  void Update_Wait_StartLobby();
  void Update_Wait_InfraLobby_1();
  void Update_Wait_InfraLobby_2();
  void Update_Fail_StartLobby_1();
  void Update_Fail_StartLobby_2();

  // ---- Queries -----------------------------------------------------------
  Step GetStep() const { return m_pStep; }
  uint32_t GetSearchRetries() const { return m_uSearchRetries; }
  uint32_t GetHostPlayers() const { return m_uHostPlayers; }
  uint32_t GetHostPrivateSlots() const { return m_uHostPrivateSlots; }
  uint32_t GetHostSchemeIndex() const { return m_uHostSchemeIndex; }
  uint32_t GetSchemeMode() const { return m_uSchemeMode; }
  uint32_t GetGameMode() const { return m_uGameMode; }
  uint32_t GetHostSchemeCount() const { return m_uHostSchemeCount; }
  SchemeData* GetHostScheme(uint32_t i) const;
  const XString& GetHostSchemeName(uint32_t i) const;
  bool HasSeenNetworkError() const { return m_bNetworkErrorSeen; }

 protected:
  // The host parameters from the form's choices, and the table of schemes
  // of the chosen kind.
  void ComputeHostParameters();
  // The lobby screen for the match type, after this screen is popped.
  void GiveWayToLobby();
  void HideAlerts();

  Step m_pStep = &CustomMatchSetUp::Update_Idle;
  uint32_t m_uSearchRetries = 0;
  uint32_t m_uHostPlayers = 0;
  uint32_t m_uHostPrivateSlots = 0;
  uint32_t m_uHostSchemeIndex = 0;
  uint32_t m_uSchemeMode = 0;
  uint32_t m_uGameMode = 0;
  uint32_t m_uHostSchemeCount = 0;
  ZymPtr<SchemeData> m_HostSchemes[kMaxHostSchemes];
  XString m_HostSchemeNames[kMaxHostSchemes];
  bool m_bNetworkErrorSeen = false;
};
