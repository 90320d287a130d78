// SteamMatchSetup: the online match set-up over Steam lobbies. The form of
// the set-up base chooses team, players, match type and scheme; "Start"
// searches for a lobby to join, "CreateLobby" hosts one, and a private
// match joins the lobby an invitation or the lobby browser chose (or hosts
// a friends-only lobby). A state machine drives the finder, the session and
// the Steam service until this player is in a lobby, then the game lobby
// screen is pushed. The start-up options "/AUTOSTARTMATCH",
// "/AUTOCREATELOBBY", "/MATCHTYPE", "/NUMPLAYERS", "/GAMESTYLE" and
// "/TEAMNAME" preset and drive it without input.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "online/CustomMatchSetUp.h"

class BackButton;
class SchemeData;

ZYM_DECLARE_CLASS(SteamMatchSetup);

class SteamMatchSetup : public CustomMatchSetUp {
  ZYM_CLASS_EX(SteamMatchSetup, XEntityClass);

 public:
  static constexpr const char* kLeaveAlert = "wfls";
  static constexpr const char* kFailAlert = "slf";
  static constexpr uint32_t kSearchWaitMs = 1500;
  static constexpr uint32_t kPrivateSearchWaitMs = 1000;
  static constexpr uint32_t kPrivateOpenSlots = 4;
  // The players choice of a private match: "2-4".
  static constexpr uint32_t kPrivatePlayersChoice = 2;

  using State = void (SteamMatchSetup::*)();

  // Whether Initialize restores the remembered choices.
  static bool c_bDoStickyInit;
  // A lobby the player chose to join (0 none).
  static uint64_t g_uAutoLobbyID;
  // Set while a host request is under way.
  static bool g_bCreateLobbyOnly;
  // Logic updates left before the automatic start of "/AUTOSTARTMATCH".
  static uint32_t l_uAutoStartCountdown;

  SteamMatchSetup();
  ~SteamMatchSetup() override;

  static void ScreenStackPush();
  // A join request: the next set-up opens as the join form for the lobby,
  // a private search for it; the form's other choices are left as they are.
  static void SetLobbyToJoin(uint64_t lobby);
  static void SetPublicLobbyToJoin(uint64_t lobby);
  // The lobby's scheme mode for a scheme: player-made schemes are custom,
  // the stock ones by their name key.
  static int32_t SchemeModeOf(const SchemeData* pScheme);
  // Whether a scheme is the stock golf scheme, whose network game is golf
  // on a course's hole (the other schemes' games are the battles).
  static bool IsGolfScheme(const SchemeData* pScheme);
  // The match type a lobby to join was set up as, by the style its host
  // published (private when unknown).
  static uint32_t JoinedMatchType(uint64_t lobby);

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;
  void Start() override;
  void Create() override;
  void OnTeamClicked() override;
  void OnSchemeChanged() override;
  void OnMatchTypeChanged() override;

  void Update_Idle();
  void Update_Wait_SessionSearch();
  void Update_Wait_PrivateSessionSearch();
  void Update_Wait_User_HostReq();
  void Update_Wait_StartLobby();
  void Update_Wait_PrivateStartLobby();
  void Update_Sub_KillSession1();
  void Update_Sub_KillSession2();

  // ---- Queries -----------------------------------------------------------
  State GetState() const { return m_pState; }
  State GetSubState() const { return m_pSubState; }
  uint32_t GetStartTime() const { return m_uStartTime; }
  uint32_t GetOpenPublicSlots() const { return m_uOpenPublicSlots; }
  // Whether the form is the join form of a lobby chosen to join.
  bool IsJoinForm() const { return m_bJoinForm; }

 protected:
  // On the join form only the team: the rest is the join's, not the
  // player's choice.
  void WriteHandOver() const override;

 private:
  void StartOrCreate(bool bCreate);
  // The lobby is entered (or creation failed) behind the host alert; the
  // failure alert has Yes and No for a private lobby.
  void WaitForLobby(bool bPrivate);
  void ApplyForcedChoices();
  void ApplyJoinForm();
  // The remembered team (forgotten once applied when asked), and all the
  // remembered choices (team, match type, scheme, players), each forgotten
  // once applied.
  void ApplyStickyTeam(bool bForget);
  void ApplyStickyChoices();
  // Search cancelled: the session is torn down behind "wfls".
  bool CancelledSearch();

  State m_pState = &SteamMatchSetup::Update_Idle;
  State m_pSubState = nullptr;
  uint32_t m_uStartTime = 0;
  uint32_t m_uNow = 0;
  bool m_bClockKnown = false;
  bool m_bStartTimePending = false;
  uint32_t m_uOpenPublicSlots = 0;
  bool m_bJoinForm = false;
  // The back arrow: the form is left as Escape leaves it.
  ZymPtr<BackButton> m_pBack;
};
