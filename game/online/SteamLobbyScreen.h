// SteamLobbyScreen: the game lobby in which the players of an online match
// gather once the online set-up has created or joined a Steam lobby. It
// shows four player slots (name, connection and ready state), the lobby
// chat with its entry line and the scheme's name; the owner has a start
// control. It owns the lobby's module state: the player table that the
// roster messages keep in step between the peers, the roster token and the
// state function of the ready hand-shake, which ends by handing over to the
// networked match.
//
// Every roster and ready message is judged by its recorded sender: the
// messages only the host may send act only when the lobby's starter sent
// them, and a member's own reports act only for the member itself.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "frontend/BaseScreen.h"
#include "input/KeyboardInputHelper.h"

class BackButton;
class BitmapMenuItem;
class ListBox;
class ScrolledMenu;
class StaticText;
class TeamData;
class WindowBox;
class XTextInstance;
namespace net {
class hMessage;
}

ZYM_DECLARE_CLASS(SteamLobbyScreen);

class SteamLobbyScreen : public BaseScreen, public KeyboardInputHelper {
  ZYM_CLASS_EX(SteamLobbyScreen, XEntityClass);

 public:
  static constexpr uint32_t kNumRows = 4;
  static constexpr uint32_t kMaxTeams = 15;
  static constexpr uint64_t kNoId = ~0ull;
  static constexpr uint32_t kNoDeadline = ~0u;
  static constexpr uint32_t kPingMs = 10000;
  static constexpr uint32_t kBrokenLobbyMs = 5000;
  static constexpr uint32_t kReadyWaitMs = 300000;
  static constexpr uint32_t kSchemeBlobSize = 6144;
  static constexpr uint32_t kMaxChatItems = 300;
  static constexpr float kChatWidth = 240.0f;
  static constexpr int32_t kLayoutFileIndex = 110;
  // The HUD's safe-zone fraction while a lobby screen exists; the one before
  // it is put back when it goes.
  static constexpr float kfSafeZone = 0.1f;

  // Session message types of the lobby.
  enum : uint8_t {
    kMsg_NewPlayer = 128,
    kMsg_ReadyRequest = 129,
    kMsg_ReadyRefused = 130,
    kMsg_ReadyAccepted = 131,
    kMsg_Withdrawal = 132,
    kMsg_WithdrawalDone = 133,
    kMsg_ReadyReset = 134,
    kMsg_Alliances = 158,
    kMsg_Affiliation = 161,
    kMsg_Status = 162,
    kMsg_Scheme = 170,
  };

  // Ready states of a row.
  enum : uint32_t { kReady_No = 0, kReady_Withdrawing = 1, kReady_Asked = 2, kReady_Yes = 3 };

  // One row of the player table.
  struct Row {
    uint32_t m_uReady = kReady_No;
    XString m_strName;
    uint64_t m_uId = kNoId;
    uint8_t m_uCompletion = 0xFF;
    uint32_t m_uAlliance = 0;
    uint32_t m_uCount = 0;
    uint64_t m_uRating = 0;
    uint8_t m_uAffiliation = 2;
    uint64_t m_uShownId = kNoId;
    void Reset() { *this = Row(); }
  };

  // The lobby's module state: one lobby at a time, reset by ScreenStackPush.
  struct Module {
    Row m_Rows[kNumRows];
    uint32_t m_uPlayerCount = 0;
    uint64_t m_uLocalPid = 0;
    uint32_t m_uToken = 0;
    std::vector<ZymPtr<TeamData>> m_Teams;
    XString m_strTeamName;
    uint32_t m_uAllianceCount = 0;
    bool m_bSelf = false;
    bool m_bTFAOpen = false;
    bool m_bTFAShown = false;
    bool m_bPlay = false;
    bool m_bFrozen = false;
    uint32_t m_uRevision = 0;
    uint32_t m_uPingSend = 0;
    uint32_t m_uReadyHack = kNoDeadline;
    bool m_bInvitationsSent = false;
    // The Steam lobby holds the session's lobby messages: set for a new
    // Steam lobby, cleared when a session lobby takes the session over.
    bool m_bInUse = false;
    // The token this player's last ready request carried.
    uint32_t m_uAskedToken = 0;
  };
  static Module& State();

  // One received lobby-chat line.
  struct ChatLine {
    uint64_t m_uSender = kNoId;
    XString m_strText;
    bool m_bTeam = false;
  };

  // The live screen, or null.
  static SteamLobbyScreen* c_pTheInstance;

  SteamLobbyScreen();
  ~SteamLobbyScreen() override;

  // Resets the module state and pushes the screen.
  static void ScreenStackPush();
  // The module state of a new lobby (what ScreenStackPush does first).
  static void ResetModule();
  static void SetLocalTeam(const XString& name) { State().m_strTeamName = name; }
  static void InvitationsSent(bool bSent) { State().m_bInvitationsSent = bSent; }
  // A session lobby takes the session over: the roster step without a
  // screen leaves the lobby messages to it until a new Steam lobby starts.
  static void HandOverSession() { State().m_bInUse = false; }

  // ---- Roster (without a screen, from the task manager) --------------------
  // The roster step: acts while the networked match is active and either a
  // screen is given or no lobby screen exists while the Steam lobby still
  // holds the session.
  static void Pump(SteamLobbyScreen* pScreen);
  static bool CheckTeamMessages(SteamLobbyScreen* pScreen);
  static bool CheckReadyMessages();
  static void CheckNewSchemeMessages();
  // One received message of each kind, judged by whether the lobby's
  // starter sent it and whether this machine hosts; true when the table
  // changed (for 170: when the blob is to be applied).
  static bool TakeTeamMessage(net::hMessage& message, bool bFromHost);
  static bool TakeReadyMessage(net::hMessage& message, bool bFromHost, bool bHost);
  static bool TakeSchemeMessage(net::hMessage& message, bool bFromHost, bool bHost, std::vector<uint8_t>& blob);
  // Loads the host's game set-up and drops the Steam readiness.
  static void ApplyScheme(const std::vector<uint8_t>& blob);
  static void UpdateAllianceCount();
  // The host's scheme change: counts and alliances reset, the new set-up
  // and the alliance table sent, readiness dropped.
  static void OnChangedScheme();
  // Sends one of the lobby's messages (129, 132, 158, 161, 162, 170).
  static void SendMessage(uint8_t type);
  // The lobby's starter sent it (the host's messages act only then).
  static bool IsFromHost(const net::hMessage& message);
  // The scheme mode published for the lobby search from a scheme title.
  static int32_t SchemeModeOfTitle(const char* pTitle, bool bPlayerMade);

  // ---- Chat -----------------------------------------------------------------
  // Breaks a line into pieces that fit the chat width: fit(rest) answers how
  // many leading characters of rest fit. A piece is cut back to its last
  // space (the space starting the next piece); a piece with no space after
  // its first character is cut at the width.
  static std::vector<std::string> BreakChatLine(const std::string& text,
                                                const std::function<uint32_t(const std::string&)>& fit);
  void QueueChatLine(const ChatLine& line) { m_ChatQueue.push_back(line); }
  void UpdateChatHistory();

  // ---- Task operations --------------------------------------------------------
  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  // ---- KeyboardInputHelper ---------------------------------------------------
  uint8_t GetLayer() override { return GetFirstLayer(); }
  void KeyboardOkay() override;
  void KeyboardCancel() override;

  // ---- Controls ---------------------------------------------------------------
  void OnCancel();
  void OnLeft();
  void OnRight();
  void OnPlayer() {}
  void OnToggleAffiliation();
  // The local slot's ready control: withdraws when ready, else asks.
  void OnClickedReady(uint32_t slot);
  // This player's framed ready control, clicked: its own slot's toggle,
  // once a step (a click reaches both the label and its frame).
  void OnReadyControl();
  // A named member's picture: the Steam overlay opens on its profile.
  void OnClickedAvatar(uint32_t slot);
  // The slot menu (lobby owner, not in ranked play): the member's alliance
  // and creature count, and its removal after a confirmation.
  void ModifySelectedTeam(uint32_t slot);
  void PopulateModifyTeam(uint32_t slot);
  void OnAllianceChange() { m_bAllianceChanged = true; }
  void OnSlotMenuDone();
  void OnKick();
  // Removes the member from the session and, through the lobby's
  // administration line, from the Steam lobby.
  static void KickMember(uint64_t member);
  void MakeAvatar(uint32_t slot, bool bSlots, BaseWindow* pRoot, uint8_t layer);
  // The slot's waiting picture (a slot past the lobby's maximum shows
  // none); its avatar not loaded.
  void ResetAvatarImage(uint32_t slot);
  // The member's avatar in the slot's "LobbyMember" picture, framed; false
  // (tried again next step) while the avatar has not come.
  bool SetImageData(uint32_t slot, uint64_t member);
  // The start of the match from the lobby (the owner's start; a member's
  // once the owner has started).
  void OnGo();
  // The owner's start control, pressed or clicked: the start, while it may.
  void OnStart();
  // Whether the owner may start now: the start control shows and is
  // enabled (everybody is ready), and no start or leaving is under way.
  bool CanStart() const;
  // The slot that shows this player (kNumRows while none does).
  uint32_t LocalSlot() const;
  bool IsTimeToPlay();
  void QuitLobbyScreen();

  // ---- State read by tests ------------------------------------------------------
  using StateFn = void (SteamLobbyScreen::*)();
  StateFn GetStateFn() const { return m_pState; }
  uint32_t GetSelected() const { return m_uSelected; }
  bool IsQuitting() const { return m_bQuitting; }
  ScrolledMenu* GetChatHistory() const { return m_pChatHistory; }
  StaticText* GetStartControl() const { return m_pStart; }
  // This player's ready control (on its own row) and the line of keys.
  StaticText* GetReadyControl() const { return m_pReadyButton; }
  StaticText* GetEntryHint() const { return m_pEntryHint; }
  StaticText* GetKeyLegend() const { return m_pLegend; }
  StaticText* GetChatEntry() const { return m_pEntry; }
  StaticText* GetSlotName(uint32_t slot) const { return slot < kNumRows ? m_pNames[slot] : nullptr; }
  StaticText* GetSlotReady(uint32_t slot) const { return slot < kNumRows ? m_pReady[slot] : nullptr; }
  StaticText* GetSlotVoice(uint32_t slot) const { return slot < kNumRows ? m_pVoice[slot] : nullptr; }
  BitmapMenuItem* GetSlotAvatar(uint32_t slot) const { return slot < kNumRows ? m_pAvatar[slot].Get() : nullptr; }
  bool IsAvatarLoaded(uint32_t slot) const { return slot < kNumRows && m_bAvatarLoaded[slot]; }
  uint64_t GetSlotMember(uint32_t slot) const { return slot < kNumRows ? m_uSlotId[slot] : kNoId; }
  ScrolledMenu* GetSlotMenu() const;
  uint64_t GetKickTarget() const { return m_uKickTarget; }
  uint32_t& SlotMenuAlliance() { return m_uSlotAlliance; }
  uint32_t& SlotMenuCount() { return m_uSlotCount; }

  // ---- States -------------------------------------------------------------------
  void Update_Idle();
  void Update_WaitForInvitations();
  void Update_Wait_Ready_Master();
  void Update_Wait_Ready_Slave();
  void Update_Wait_Ready_3();
  void Update_Wait_Ready_4();
  void Update_Wait_Cancel_1();
  void Update_Wait_Cancel_2();
  void Update_Wait_NoLobby();
  void Update_Wait_Kicked();

 private:
  void PopulateLobby();
  // The panel's widgets: the rows, the chat with its entry line, the
  // controls and the line of keys.
  void BuildLayout(BaseWindow* pRoot, uint8_t layer);
  // A framed control: a box with a selectable label on it that lights the
  // box while the pointer is on it; both answer the callback.
  StaticText* MakeButton(const char* pIdentifier, const char* pTextKey, const XVector3& at, const XVector2f& size,
                         BaseWindow* pRoot, uint8_t layer, const ZymPtr<FrontEndCallback>& pCallback,
                         WindowBox*& pFrame);
  // The controls as the lobby stands: this player's ready control on its
  // row, the owner's start, the line of keys, the note of what the lobby
  // waits for, and the entry line's hint while nothing is typed.
  void UpdateControls();
  void UpdatePlayerGraphics(uint32_t time);
  void UpdateSchemeName();
  void CheckTooFewAlliances();
  void CheckKick();
  void HideSlotMenu();
  void Refresh();
  void ClearPad();
  // Whether every used row (of the first n) is ready (state other than 0).
  static bool AllReady(uint32_t n);
  // The local team handed to the game data once the host accepted.
  static void HandOverLocalTeam(const Row& row);

  StateFn m_pState = nullptr;
  // The safe-zone fraction before the screen was made.
  float m_fPreviousSafeZone = 0.0f;
  uint32_t m_uSelected = 0;
  bool m_bQuitting = false;
  // The screen has popped itself (its update stops there).
  bool m_bPopped = false;
  bool m_bBeenInLobby = false;
  uint32_t m_uChatCounter = 0;
  uint64_t m_uLastChatSender = 0;
  uint32_t m_uLastMemberCount = 0;
  uint32_t m_uInviteCountDown = 5;
  uint32_t m_tBrokenLobbyTimeout = 0;
  uint32_t m_uRedoSlots = 0;
  bool m_bHandedOver = false;
  // The ready control has toggled in this step.
  bool m_bReadyToggled = false;
  // The member list announced with the owner's start: the wait gives up
  // only when one of them has left.
  std::vector<uint64_t> m_StartMembers;
  std::vector<ChatLine> m_ChatQueue;
  StaticText* m_pNames[kNumRows] = {};
  StaticText* m_pStatus[kNumRows] = {};
  StaticText* m_pReady[kNumRows] = {};
  // Shown while the slot's member talks.
  StaticText* m_pVoice[kNumRows] = {};
  // The slot's picture: the member's avatar in the "AvatarBox" frame once
  // it has come, else the waiting picture.
  ZymPtr<BitmapMenuItem> m_pAvatar[kNumRows];
  bool m_bAvatarLoaded[kNumRows] = {};
  uint64_t m_uSlotId[kNumRows] = {kNoId, kNoId, kNoId, kNoId};
  // Where the panel the clickable controls stand in (the root while there
  // is none) stands in the root.
  XVector3 m_vControlOffset = {0.0f, 0.0f, 0.0f};
  // A point of the screen's root as the control parent places it.
  XVector3 InPanel(const XVector3& at) const {
    return XVector3{at.x - m_vControlOffset.x, at.y - m_vControlOffset.y, at.z - m_vControlOffset.z};
  }
  StaticText* m_pStart = nullptr;
  WindowBox* m_pStartFrame = nullptr;
  // This player's ready control, on its row, framed.
  StaticText* m_pReadyButton = nullptr;
  WindowBox* m_pReadyFrame = nullptr;
  StaticText* m_pScheme = nullptr;
  StaticText* m_pEntry = nullptr;
  WindowBox* m_pEntryFrame = nullptr;
  // Shown in the entry line while nothing is typed.
  StaticText* m_pEntryHint = nullptr;
  WindowBox* m_pChatFrame = nullptr;
  // The keys that act now, and what the lobby waits for.
  StaticText* m_pLegend = nullptr;
  StaticText* m_pNote = nullptr;
  const char* m_pNoteKey = nullptr;
  ZymPtr<BackButton> m_pBack;
  ScrolledMenu* m_pChatHistory = nullptr;
  ListBox* m_pSlotList = nullptr;
  uint32_t m_uSlotAlliance = 0;
  uint32_t m_uSlotCount = 0;
  uint32_t m_uEditSlot = 0;
  bool m_bAllianceChanged = false;
  uint64_t m_uKickTarget = 0;
  ZymPtr<XTextInstance> m_pMeasure;
};
