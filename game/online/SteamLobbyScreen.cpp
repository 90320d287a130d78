/*
 * Runs the lobby from entering it until the match starts or the player leaves. The Module from
 * State() holds the roster, the ready states and the roster's token and outlives the screen; the
 * screen holds the widgets and the current step, m_pState. LogicUpdate draws the slots, lets Pump
 * bring session players and messages into the roster, runs the step and then updates the controls.
 * The host decides alliances, set-up and ready requests, and members apply its answers. Leaving
 * goes through QuitLobbyScreen, and Update_Wait_Cancel_2 pops the screen once the session is down.
 */
#include "online/SteamLobbyScreen.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClock.h"
#include "XS/XImage.h"
#include "XS/XOglTextureMap.h"
#include "Xrm/GRM.h"
#include "Xrm/XBitmapInstance.h"
#include "Xrm/XTextInstance.h"
#include "base/PlobsVAZUnit.h"
#include "core/GameOptionFlags.h"
#include "data/CommonGameData.h"
#include "data/GamerData.h"
#include "data/SchemeData.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/StaticText.h"
#include "frontend/TextMan.h"
#include "match/LobbyHandshake.h"
#include "match/WiFiError.h"
#include "match/WiFiStats.h"
#include "match/api/IMatchStart.h"
#include "net/SessionMessages.h"
#include "net/confab.h"
#include "net/hFinder.h"
#include "net/hMessage.h"
#include "net/hPlayer.h"
#include "net/hSession.h"
#include "net/hString.h"
#include "net/mailer.h"
#include "net/net.h"
#include "net/prober.h"
#include "net/tPlayer.h"
#include "net/tPlayerIter.h"
#include "online/NetworkedMatchService.h"
#include "online/SteamFriendSelectScreen.h"
#include "online/api/INetwork.h"
#include "profile/UserProfileMan.h"
#include "shell/api/IApplication.h"
#include "sound/SoundService.h"
#include "steam/SteamApi.h"
#include "steamservice/NetSteam.h"
#include "steamservice/NetSteamImpl.h"
#include "widgets/AchievementRow.h"
#include "widgets/BackButton.h"
#include "widgets/BitmapMenuItem.h"
#include "widgets/ListBox.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"
#include "widgets/WindowBox.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(SteamLobbyScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x5B1E0C39,
                      0x2D47, 0x4A86, 0x9E21, 0x7C3F5A10B862);
ZYM_INTERFACE_MAP(SteamLobbyScreen, ZYM_INTERFACE(IXSerializable));

SteamLobbyScreen* SteamLobbyScreen::c_pTheInstance = nullptr;

namespace {

const XVector3 kLobbyWaitingAlertPos = {0.0f, -25.0f, 0.0f};
// The panel (the layout's "LobbyScreen" box) runs from x 5 to 475 and y 35
// to 285: the scheme and the four player rows on its left, the chat and
// its entry line on its right, the keys and the owner's start along its
// bottom.
const XVector3 kSchemePosition = {20.0f, 262.0f, 0.0f};
// The rows' centre lines, top to bottom; a row shows the picture, the
// name above the connection, the ready state and the voice.
const float kSlotY[SteamLobbyScreen::kNumRows] = {228.0f, 190.0f, 152.0f, 114.0f};
constexpr float kAvatarX = 34.0f;
constexpr float kNameX = 54.0f;
// Y grows upwards, so the name stands above the row's centre line and the connection below it: for
// the first row at 228 they are at 230 and 216.
constexpr float kNameRise = 2.0f;
constexpr float kStatusDrop = 12.0f;
constexpr float kNameWidth = 145.0f;
constexpr float kReadyX = 134.0f;
constexpr float kReadyDrop = 7.0f;
const XVector2f kReadySize = {56.0f, 16.0f};
// The voice indicator: on the connection's line, right of the ready state.
constexpr float kVoiceX = 168.0f;
// The chat: its box, the history inside from the top down, and the entry
// line's box under it.
const XVector3 kChatFrameCentre = {338.0f, 180.0f, 0.0f};
const XVector2f kChatFrameSize = {256.0f, 156.0f};
// The history shares its centre with the chat box, whose height is 156, which leaves a margin of 8
// above and below.
constexpr float kChatHeight = 140.0f;
const XVector3 kEntryFrameCentre = {338.0f, 84.0f, 0.0f};
const XVector2f kEntryFrameSize = {256.0f, 22.0f};
// The entry box is 256 wide around x 338, so its left edge is at 210 and the text starts 8 inside
// it.
const XVector3 kLobbyEntryPosition = {218.0f, 83.0f, 0.0f};
// The hint stands clear of the caret, which blinks at the entry's start
// while nothing is typed.
const XVector3 kEntryHintPosition = {kLobbyEntryPosition.x + 6.0f, kLobbyEntryPosition.y, 0.0f};
// The bottom line: the keys on the left, the start (the owner's) or what
// the lobby waits for on the right.
const XVector3 kLegendPosition = {20.0f, 48.0f, 0.0f};
const XVector3 kNotePosition = {20.0f, 64.0f, 0.0f};
const XVector3 kStartCentre = {420.0f, 52.0f, 0.0f};
const XVector2f kStartSize = {86.0f, 20.0f};
const XVector3 kSlotMenuPosition = {240.0f, 160.0f, 0.0f};
const XVector2f kSlotMenuSize = {320.0f, 140.0f};
constexpr float kSlotTextSize = 10.0f;
constexpr float kStatusTextSize = 9.0f;
constexpr float kChatTextSize = 9.0f;
const XColor4ub kOwnChatColour = {255, 255, 128, 255};
const XColor4ub kOtherChatColour = {192, 192, 192, 255};
const XColor4ub kHintColour = {150, 160, 190, 255};
// The avatars Steam gives, framed.
const XVector2f kAvatarSize = {28.0f, 28.0f};
constexpr const char* kAwaitingPicture = "AwaitingPlayer";
constexpr const char* kNoPlayerPicture = "NoPlayer";
constexpr uint32_t kAvatarSide = 64;
constexpr uint32_t kAvatarBytes = kAvatarSide * kAvatarSide * 4;

NetSteam& LobbySteam() { return *NetSteam::GetInstance(); }

// A golf game: each team is one golfer, and the hole's own level is the
// landscape.
bool IsGolfGame() { return CommonGameData::GetLogicType() == CommonGameData::kLogicType_Golf; }

// The default team size: one creature in game type 2 and in golf, otherwise four. New rows start
// with it, and OnChangedScheme puts it back into each row.
uint32_t CountOfGameType() { return CommonGameData::GetGameType() == 2 || IsGolfGame() ? 1u : 4u; }

bool IsWarZoneType() {
  const uint32_t type = CommonGameData::GetGameType();
  return type == 3 || type == 4 || g_bForceWarZone;
}

// Returns a pointer into m_Rows, valid only until Pump moves the rows together, so it must not be
// kept between updates. kNoId is refused first because it marks rows without a player.
SteamLobbyScreen::Row* FindRow(uint64_t id) {
  SteamLobbyScreen::Module& m = SteamLobbyScreen::State();
  if (id == SteamLobbyScreen::kNoId) return nullptr;
  for (uint32_t i = 0; i < m.m_uPlayerCount; ++i)
    if (m.m_Rows[i].m_uId == id) return &m.m_Rows[i];
  return nullptr;
}

// The "wfls" waiting alert, replacing the one on screen.
void ShowWaiting(const char* pText, const char* pOption1 = "", const char* pOption2 = "") {
  GenericScreen::HideAlertEx("wfls");
  if (GenericScreen* pAlerts = GenericScreen::GetInstanceEx())
    pAlerts->ShowAlert("wfls", pText, kLobbyWaitingAlertPos, pOption1, pOption2, "", "", true);
}

// Refresh stores this number and LogicUpdate compares it, so that a change in the session leads to
// one refresh. Outside infrastructure mode the mailer keeps the number instead of the session.
uint32_t SessionRevision() { return net::IsInfra() ? net::session.GetRevision() : net::mailer::GetRevision(); }

// A "Font" text at the chat's size that measures chat lines; never shown.
ZymPtr<XTextInstance> MakeMeasuringText(uint8_t layer) {
  ZymPtr<IXResourceInstance> pInstance;
  if (GRM::CreateInstance("Font", pInstance, layer, false) != ZYM_OK || !pInstance ||
      pInstance->GetResourceType() != kResourceDescriptorType_Text)
    return {};
  ZymPtr<XTextInstance> pText(static_cast<XTextInstance*>(pInstance.Get()));
  pText->SetScale(XVector3{kChatTextSize, kChatTextSize, kChatTextSize}, true);
  pText->SetVisibility(false);
  return pText;
}

}  // namespace

SteamLobbyScreen::Module& SteamLobbyScreen::State() {
  // Made on first use and kept until the program ends, so the roster is there for Pump even when
  // no lobby screen exists.
  static Module s_module;
  return s_module;
}

SteamLobbyScreen::SteamLobbyScreen() {
  c_pTheInstance = this;
  m_iLayoutFile = kLayoutFileIndex;
  State().m_bFrozen = false;
  State().m_bSelf = true;
  // The former value is kept so that the destructor can restore it; the lobby's own safe zone
  // holds for as long as this object lives.
  m_fPreviousSafeZone = g_App->GetSafeZonePc();
  g_App->SetSafeZonePc(kfSafeZone);
}

SteamLobbyScreen::~SteamLobbyScreen() {
  // Another lobby screen may have put itself here in the meantime; only the screen that is still
  // registered clears the pointer.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
  State().m_bSelf = false;
  g_App->SetSafeZonePc(m_fPreviousSafeZone);
}

void SteamLobbyScreen::ResetModule() {
  Module& m = State();
  // These three values are carried across the reset: whether a screen exists, the chosen team's
  // name and whether the invitations went out. Everything else starts from the defaults of Module.
  const bool bSelf = m.m_bSelf;
  const XString team = m.m_strTeamName;
  const bool bSent = m.m_bInvitationsSent;
  m = Module();
  m.m_bSelf = bSelf;
  m.m_strTeamName = team;
  m.m_bInvitationsSent = bSent;
  m.m_bInUse = true;
  // The token numbers the versions of the roster. The host starts at 1 and raises it for each new
  // player in Pump; a member starts at 0 and takes over the host's number from its messages.
  m.m_uToken = net::session.IsLocal() ? 1u : 0u;
}

void SteamLobbyScreen::ScreenStackPush() {
  // The reset comes before the push, so the new screen does not begin with the roster of the last
  // lobby.
  ResetModule();
  if (net::IsAdhoc()) net::mailer::Init();
  BaseScreen::ScreenStackPushT(ClsInfo<SteamLobbyScreen>(), "SteamLobbyScreen");
}

bool SteamLobbyScreen::IsFromHost(const net::hMessage& message) {
  // Outside infrastructure mode the sender is not examined and each message counts as the host's.
  // Otherwise the sender has to be the lobby's starter, and without a NetSteam instance nobody
  // passes.
  if (!net::IsInfra()) return true;
  const NetSteam* pSteam = NetSteam::PeekInstance();
  return pSteam && pSteam->GetImpl()->IsStarter(message.GetSender());
}

// ---- Roster ------------------------------------------------------------------------

void SteamLobbyScreen::Pump(SteamLobbyScreen* pScreen) {
  // Brings the roster in line with the session in three stages: add rows for new players, drop the
  // rows of those who left, then take the waiting messages. The messages come last because they
  // refer to players by id and are ignored for ids without a row.
  Module& m = State();
  if (!g_Network->IsMatchActive()) return;
  // A call without a screen does the work only while the module is in use and no lobby screen
  // exists; otherwise the screen's own LogicUpdate does it.
  if (!pScreen && (m.m_bSelf || !m.m_bInUse)) return;
  // bSeen[i] tells whether the player of row i is still in the session. A row that stays false is
  // dropped after the loops, so addPlayer has to mark its new row as well.
  bool bSeen[kNumRows] = {};
  bool bChanged = false;
  const bool bHost = net::session.IsLocal();
  auto addPlayer = [&](uint64_t id, const XString& name, bool bLocal, bool bAnnounce) {
    // A player who finds the table full gets no row now; the next pump tries again, in case a row
    // has become free.
    if (m.m_uPlayerCount >= kNumRows) return;
    const uint32_t k = m.m_uPlayerCount;
    bSeen[k] = true;
    // Only the host sends this notice, and only for players found through the session, not for
    // those of the mailer's streams.
    if (bAnnounce && bHost) {
      net::hMessage message;
      message.Init(kMsg_NewPlayer);
      message.Set64(id);
      net::session.SendMessage(message);
    }
    Row& row = m.m_Rows[k];
    row.m_uReady = kReady_No;
    row.m_strName = name;
    row.m_uId = id;
    row.m_uCount = CountOfGameType();
    // k is both the index of the new row and the number of rows before it. The player count goes
    // up only afterwards, so the new row is not yet counted as one of the others.
    row.m_uAlliance = LobbyHandshake::ChooseAlliance(
        k, [&m](uint32_t i) { return m.m_Rows[i].m_uAlliance; }, CommonGameData::GetFortsModeAlliancesSet());
    m.m_uPlayerCount = k + 1;
    if (bHost) {
      // A new player makes a new version of the roster. If the token goes from 2 to 3, a ready
      // request that still carries 2 is refused in TakeReadyMessage. The alliances are sent after
      // the count went up, so that they include the new row.
      ++m.m_uToken;
      SendMessage(kMsg_Alliances);
    }
    if (bLocal) {
      m.m_uLocalPid = id;
    } else if (bAnnounce) {
      // A remote player found in the session is also entered among the profile manager's gamers
      // under that name; the local player is not.
      ZymPtr<GamerData> pGamer = ZymCreate<GamerData>();
      if (pGamer) {
        pGamer->SetName(name);
        UserProfileMan::InsertGamer(pGamer.Get());
      }
    }
    bChanged = true;
  };
  if (net::IsInfra()) {
    net::tPlayerIter it;
    for (it.Init(net::session); !it.Null(); it.Next()) {
      net::tPlayer* pPlayer = it.Player();
      const uint64_t id = pPlayer->GetId();
      bool bFound = false;
      // A player who already has a row keeps it with its alliance, team size and ready state; only
      // an unknown id leads to addPlayer.
      for (uint32_t i = 0; i < m.m_uPlayerCount && !bFound; ++i)
        if (m.m_Rows[i].m_uId == id) bFound = bSeen[i] = true;
      if (bFound) continue;
      net::hPlayer player(pPlayer);
      const net::hString name = player.GetName();
      addPlayer(id, XString(name.GetText() ? name.GetText() : ""), pPlayer->IsLocal(), true);
    }
  } else {
    for (uint32_t s = 0; s < kNumRows; ++s) {
      const uint64_t id = net::mailer::GetStreamId(s);
      if (id == 0) continue;
      bool bFound = false;
      for (uint32_t i = 0; i < m.m_uPlayerCount && !bFound; ++i)
        if (m.m_Rows[i].m_uId == id) bFound = bSeen[i] = true;
      if (bFound) continue;
      const net::hString name = net::mailer::GetStreamName(s);
      addPlayer(id, XString(name.GetText() ? name.GetText() : ""), false, false);
      // addPlayer was told that no stream is local, so the local id is set here, from the first
      // row, when stream 0 gets its row.
      if (s == 0) m.m_uLocalPid = m.m_Rows[0].m_uId;
    }
  }
  // Rows not seen are dropped and the rest close up.
  uint32_t kept = 0;
  // With rows A, B and C and B gone, C moves to index 1 and index 2 is reset below. Whole rows are
  // moved, so the alliance and the ready state stay with their player.
  for (uint32_t i = 0; i < m.m_uPlayerCount; ++i) {
    if (!bSeen[i]) {
      bChanged = true;
      continue;
    }
    if (kept != i) m.m_Rows[kept] = m.m_Rows[i];
    ++kept;
  }
  for (uint32_t i = kept; i < m.m_uPlayerCount; ++i) m.m_Rows[i].Reset();
  m.m_uPlayerCount = kept;
  // CheckTeamMessages counts again only if a message changed something, so arrivals and departures
  // need a count of their own here.
  UpdateAllianceCount();
  // The call stands to the left of || so that it runs even if bChanged is already true; the other
  // way round the messages would stay in the queue.
  bChanged = CheckTeamMessages(pScreen) || bChanged;
  if (pScreen) {
    // The newcomer notices are the roster's own; nothing else reads them.
    while (net::session.RecvMessage(kMsg_NewPlayer, kMsg_NewPlayer).IsValid()) {
    }
  }
  bChanged = CheckReadyMessages() || bChanged;
  CheckNewSchemeMessages();
  const uint32_t now = ZymGetSystemTime();
  // The player's status and side, and from the host the alliances, are repeated every kPingMs. A
  // member who had no row for someone when an earlier message came gets the values this way later.
  if (now > m.m_uPingSend) {
    m.m_uPingSend = now + kPingMs;
    SendMessage(kMsg_Status);
    SendMessage(kMsg_Affiliation);
    if (bHost) SendMessage(kMsg_Alliances);
  }
  // The roster is frozen once the match is entered or the screen is on its way out; from then on
  // the lobby is not redrawn.
  if (bChanged && pScreen && !m.m_bFrozen) pScreen->Refresh();
}

void SteamLobbyScreen::Refresh() {
  Module& m = State();
  // Storing the revision keeps LogicUpdate from refreshing again for the same change. The
  // selection goes back to the first row when players left and its index is past the end.
  m.m_uRevision = SessionRevision();
  if (m_uSelected >= m.m_uPlayerCount) m_uSelected = 0;
  PopulateLobby();
}

bool SteamLobbyScreen::CheckTeamMessages(SteamLobbyScreen* pScreen) {
  bool bChanged = false;
  // Empties the queue of this range in one go. A refused message is consumed like an accepted one,
  // so it cannot hold up those behind it.
  for (net::hMessage message = net::session.RecvMessage(kMsg_Alliances, kMsg_Status); message.IsValid();
       message = net::session.RecvMessage(kMsg_Alliances, kMsg_Status))
    bChanged = TakeTeamMessage(message, IsFromHost(message)) || bChanged;
  (void)pScreen;
  if (bChanged) UpdateAllianceCount();
  return bChanged;
}

namespace {

// A roster or ready message refused for its sender or for a field no
// honest member writes: logged; false.
bool RefuseMessage(const net::hMessage& message, const char* pWhy) {
  g_PlobsVAZ_LogContext.Warning().PrintF("SteamLobbyScreen: message %u from %llx refused: %s\n",
                                         (unsigned)message.GetType(), (unsigned long long)message.GetSender(), pWhy);
  return false;
}

}  // namespace

bool SteamLobbyScreen::TakeTeamMessage(net::hMessage& message, bool bFromHost) {
  namespace sm = SessionMessages;
  Module& m = State();
  const uint64_t sender = message.GetSender();
  // The checked readers refuse, with a log line, a message of the wrong
  // length or with a value no honest member sends; who may send what is
  // judged here, and logged too.
  const sm::Rights rights;
  switch (message.GetType()) {
    case kMsg_Affiliation: {
      sm::Affiliations sides;
      if (sm::Read(message, rights, &sides) != sm::kStatus_Ok) return false;
      // A member reports only its own side.
      for (uint32_t i = 0; i < sides.m_count; ++i)
        if (sides.m_rows[i].m_id != sender) return RefuseMessage(message, "it names another member");
      Row* pRow = FindRow(sender);
      if (!pRow) return false;
      // Each entry names the sender by now, so if there are several, the last one counts.
      for (uint32_t i = 0; i < sides.m_count; ++i) pRow->m_uAffiliation = sides.m_rows[i].m_affiliation;
      return true;
    }
    // A status may only raise the token, and only if it comes from the host: at token 5, a late
    // status with 3 leaves 5. Without that rule an old message could make this member ask for an
    // outdated roster.
    case kMsg_Status: {
      sm::Rating status;
      if (sm::Read(message, rights, &status) != sm::kStatus_Ok) return false;
      if (status.m_id != sender) return RefuseMessage(message, "it names another member");
      // In the all-gamers match a member rates itself by its points (at
      // least 1); in the others nobody rates.
      const bool bRated = NetworkedMatchService::Instance().GetMatchMode() == 1;
      if (bRated ? status.m_rating < 1 : status.m_rating != 0)
        return RefuseMessage(message,
                             bRated ? "a rating of 0 in a rated match" : "a rating in a match without ratings");
      Row* pRow = FindRow(status.m_id);
      if (!pRow) return false;
      pRow->m_uCompletion = status.m_completion;
      pRow->m_uRating = status.m_rating;
      // Only the host's token is the roster's version.
      if (bFromHost) m.m_uToken = std::max(m.m_uToken, status.m_token);
      return true;
    }
    case kMsg_Alliances: {
      sm::Roster roster;
      if (sm::Read(message, rights, &roster) != sm::kStatus_Ok) return false;
      if (!bFromHost) return RefuseMessage(message, "the alliances are the host's");
      // A member's row holds a team of 1 to 4 creatures; rows of members
      // not in the table yet change nothing.
      for (const sm::Roster::Row& entry : roster.m_rows)
        if (FindRow(entry.m_id) && entry.m_creatures < 1) return RefuseMessage(message, "a member's team holds none");
      // Applied in a second pass, after each row was checked, so that a refused message leaves the
      // table as it was instead of half changed.
      for (const sm::Roster::Row& entry : roster.m_rows) {
        Row* pRow = FindRow(entry.m_id);
        if (!pRow) continue;
        pRow->m_uAlliance = entry.m_alliance;
        pRow->m_uCount = entry.m_creatures;
      }
      return true;
    }
    default:
      return false;  // 159 and 160 are taken and dropped.
  }
}

bool SteamLobbyScreen::CheckReadyMessages() {
  bool bChanged = false;
  const bool bHost = net::session.IsLocal();
  // Handles the waiting messages in the order in which they came, so a request and a later
  // withdrawal end with the player not ready.
  for (net::hMessage message = net::session.RecvMessage(kMsg_ReadyRequest, kMsg_ReadyReset); message.IsValid();
       message = net::session.RecvMessage(kMsg_ReadyRequest, kMsg_ReadyReset))
    bChanged = TakeReadyMessage(message, IsFromHost(message), bHost) || bChanged;
  return bChanged;
}

bool SteamLobbyScreen::TakeReadyMessage(net::hMessage& message, bool bFromHost, bool bHost) {
  namespace sm = SessionMessages;
  Module& m = State();
  const sm::Rights rights;
  const uint8_t type = message.GetType();
  uint64_t id = 0;
  uint32_t token = 0;
  if (type >= kMsg_ReadyRequest && type <= kMsg_Withdrawal) {
    // Read whole: the id and the token (a withdrawal may carry the id
    // alone), and nothing more.
    sm::Ready ready;
    if (sm::Read(message, rights, &ready) != sm::kStatus_Ok) return false;
    if (ready.m_slotCount != 0) return RefuseMessage(message, "more words than the lobby's request has");
    id = ready.m_id;
    token = ready.m_token;
  } else {
    // The remaining types carry an id and no token.
    sm::IdOnly only;
    if (sm::Read(message, rights, &only) != sm::kStatus_Ok) return false;
    id = only.m_id;
  }
  const uint64_t sender = message.GetSender();
  // A member asks and withdraws only for itself; the answers are the host's.
  if (type == kMsg_ReadyRequest || type == kMsg_Withdrawal) {
    if (id != sender) return RefuseMessage(message, "it names another member");
  } else if (!bFromHost) {
    return RefuseMessage(message, "only the host answers");
  }
  Row* pRow = FindRow(id);
  // Without a row for the named player there is nothing to change. This holds for kMsg_ReadyReset
  // too, whose id must name a row although it clears all of them.
  if (!pRow || m.m_uPlayerCount == 0) return false;
  switch (message.GetType()) {
    case kMsg_ReadyRequest: {
      // Only the host answers. It accepts a request made for its current roster while the match
      // has not started: at token 3, a request with 3 is accepted and one with 2 refused. The
      // reply carries the host's token so that the asker can catch up. No row changes here; that
      // happens when the answer itself is handled.
      if (!bHost) return false;
      net::hMessage reply;
      reply.Init(token == m.m_uToken && !m.m_bPlay ? kMsg_ReadyAccepted : kMsg_ReadyRefused);
      reply.Set64(id);
      reply.Set32(m.m_uToken);
      net::session.SendMessage(reply);
      return false;
    }
    case kMsg_ReadyRefused: {
      // A refusal with a lower token than the one known here belongs to an earlier roster and no
      // longer matters.
      if (token < m.m_uToken) return false;
      pRow->m_uReady = kReady_No;
      // Refused for an older roster than the host's (the host's status
      // line with its token had not come yet): this player takes the
      // host's token and asks again, so that one press is enough. A
      // refusal at the host's own token (the start is under way) stands.
      if (id == m.m_uLocalPid && token > m.m_uAskedToken && !bHost) {
        // For example, a member who asked at 2 is refused with 3, takes 3 and asks again.
        // SendMessage then stores 3 as the asked token, so another refusal at 3 does not ask once
        // more and the exchange ends.
        m.m_uToken = token;
        SendMessage(kMsg_ReadyRequest);
      }
      return true;
    }
    case kMsg_ReadyAccepted: {
      // An acceptance counts only if the profile has a team to hand over and the token is not
      // older than the one known here.
      if (m.m_Teams.empty() || !m.m_Teams[0] || token < m.m_uToken) return false;
      // An acceptance at a newer roster than this member has heard of (the
      // host's status with its token had not come yet) is the host's
      // current word: the member takes the token, so that it sees who is
      // ready as the host does.
      if (token > m.m_uToken) {
        // The host is the source of the token and does not take a higher one from a message.
        if (bHost) return false;
        m.m_uToken = token;
      }
      pRow->m_uReady = kReady_Yes;
      // Every member marks the accepted player's row, but only the player concerned hands a team
      // to the game.
      if (id == m.m_uLocalPid) HandOverLocalTeam(*pRow);
      return true;
    }
    case kMsg_Withdrawal: {
      // Once the match is starting, a withdrawal comes too late and is ignored. Before that the
      // host clears the row itself and sends kMsg_WithdrawalDone, on which the members clear
      // theirs.
      if (!bHost || m.m_bPlay) return false;
      pRow->m_uReady = kReady_No;
      net::hMessage reply;
      reply.Init(kMsg_WithdrawalDone);
      reply.Set64(id);
      net::session.SendMessage(reply);
      return true;
    }
    case kMsg_WithdrawalDone:
      pRow->m_uReady = kReady_No;
      return true;
    case kMsg_ReadyReset:
      // Clears the marks but returns false, so this message alone causes no Refresh; the labels
      // follow anyway, since they are set from the rows on each update.
      if (bHost) return false;
      for (uint32_t i = 0; i < m.m_uPlayerCount; ++i) m.m_Rows[i].m_uReady = kReady_No;
      return false;
    default:
      return false;
  }
}

void SteamLobbyScreen::HandOverLocalTeam(const Row& row) {
  // The first of the profile's teams whose title begins with the chosen
  // name, copied with the lobby's choices.
  const Module& m = State();
  const XString& want = m.m_strTeamName;
  for (const ZymPtr<TeamData>& pTeam : m.m_Teams) {
    if (!pTeam || !pTeam->GetTitle()) continue;
    const XString& title = pTeam->GetTitle()->GetName();
    // Only as many characters as the chosen name has are compared: "Red" also matches a team
    // titled "Redcoats", and an empty name matches the first team with a title.
    if (std::strncmp(title.c_str(), want.c_str(), std::strlen(want.c_str())) != 0) continue;
    // The lobby's choices go into a clone, so that the alliance and team size picked here do not
    // change the team in the player's profile.
    ZymPtr<TeamData> pCopy(static_cast<TeamData*>(pTeam->CreateClone()));
    if (!pCopy) return;
    // The rows count alliances from 0, the allied groups from 1: alliance 2 becomes group 3.
    pCopy->SetAlliedGroup((unsigned char)(row.m_uAlliance + 1));
    pCopy->SetNumPlobs((unsigned char)row.m_uCount);
    if (IsWarZoneType()) pCopy->SetAffiliation(row.m_uAffiliation);
    if (CommonGameData* pData = CommonGameData::c_pTheInstance) {
      if (IsGolfGame()) pData->SetupGolfTeam(pCopy.Get());
      // The list is emptied first, so that a second acceptance, after a withdrawal or a new
      // set-up, replaces the local team instead of adding it twice.
      pData->ClearGameTeams();
      pData->AppendGameSlot(pCopy.Get(), 0, row.m_strName);
    }
    return;
  }
}

void SteamLobbyScreen::CheckNewSchemeMessages() {
  const bool bHost = net::session.IsLocal();
  // Each valid message overwrites the block, so when several set-ups are waiting only the last one
  // is loaded.
  std::vector<uint8_t> blob;
  bool bAny = false;
  for (net::hMessage message = net::session.RecvMessage(kMsg_Scheme, kMsg_Scheme); message.IsValid();
       message = net::session.RecvMessage(kMsg_Scheme, kMsg_Scheme))
    bAny = TakeSchemeMessage(message, IsFromHost(message), bHost, blob) || bAny;
  if (bAny) ApplyScheme(blob);
}

bool SteamLobbyScreen::TakeSchemeMessage(net::hMessage& message, bool bFromHost, bool bHost,
                                         std::vector<uint8_t>& blob) {
  namespace sm = SessionMessages;
  // The host keeps its own set-up; a member follows only the host's (the
  // others send theirs when a slot of their screen is newly taken).
  if (bHost || !bFromHost) return false;
  // Read whole: one block of at most the set-up's size, and nothing more.
  static sm::GameSetup s_setup;
  if (sm::Read(message, sm::Rights(), &s_setup) != sm::kStatus_Ok) return false;
  Module& m = State();
  blob.assign(s_setup.m_bytes, s_setup.m_bytes + std::min(s_setup.m_length, kSchemeBlobSize));
  // The players agreed to the former set-up, so a new one takes back their ready marks, and they
  // have to signal again.
  for (uint32_t i = 0; i < m.m_uPlayerCount; ++i) m.m_Rows[i].m_uReady = kReady_No;
  return true;
}

void SteamLobbyScreen::ApplyScheme(const std::vector<uint8_t>& blob) {
  LobbySteam().SetPlayerReady(false);
  if (CommonGameData* pData = CommonGameData::c_pTheInstance) {
    // Load reports failure by a negative value. A set-up that cannot be read is only logged, and
    // the scheme line is rewritten either way from what CommonGameData holds.
    if (blob.empty() || pData->Load(blob.data(), (uint32_t)blob.size()) < 0)
      g_Global_LogContext.Warning().PrintF("SteamLobbyScreen: the host's game set-up (%u bytes) did not read\n",
                                           (unsigned)blob.size());
  }
  if (c_pTheInstance) c_pTheInstance->UpdateSchemeName();
}

void SteamLobbyScreen::UpdateAllianceCount() {
  Module& m = State();
  m.m_uAllianceCount =
      LobbyHandshake::CountAlliances(m.m_uPlayerCount, [&m](uint32_t i) { return m.m_Rows[i].m_uAlliance; });
  // The question comes up on the host when two or more players form fewer than two alliances.
  // m_bTFAOpen marks it as on screen, and m_bTFAShown, set once it closes, keeps it from appearing
  // again for this module.
  if (c_pTheInstance && net::session.IsLocal() && !m.m_bTFAOpen && !m.m_bTFAShown && m.m_uAllianceCount < 2 &&
      m.m_uPlayerCount > 1) {
    m.m_bTFAOpen = true;
    if (GenericScreen* pAlerts = GenericScreen::GetInstanceEx())
      pAlerts->ShowAlert("tfa", "FEText.TooFewAlliances", kLobbyWaitingAlertPos, "FEText.Yes", "FEText.No", "", "",
                         true);
  }
}

int32_t SteamLobbyScreen::SchemeModeOfTitle(const char* pTitle, bool bPlayerMade) {
  // The position in this table gives the mode: "FEText.Beginner" is 1, "FEText.BnG" is 9. Titles
  // that are not listed give 0, and so does a player's own scheme, even if it bears one of these
  // names. The order is fixed, since OnChangedScheme casts the result to NetSteam::SchemeModeEnum.
  static const char* const kTitles[] = {"FEText.Beginner", "FEText.Intermediate", "FEText.Pro",
                                        "Full Plobage",    "FEText.Racing",       "FEText.Forts",
                                        "FEText.Shopper",  "FEText.WarZone1",     "FEText.BnG"};
  if (bPlayerMade || !pTitle) return 0;
  for (int32_t i = 0; i < 9; ++i)
    if (std::strcmp(pTitle, kTitles[i]) == 0) return i + 1;
  return 0;
}

void SteamLobbyScreen::OnChangedScheme() {
  Module& m = State();
  const uint32_t type = CommonGameData::GetGameType();
  for (Row& row : m.m_Rows) row.m_uCount = CountOfGameType();
  if (type == 1) {
    // Game type 1 has only alliances 0 and 1, so the others are folded onto them: 2 becomes 0 and
    // 3 becomes 1.
    for (uint32_t i = 0; i < m.m_uPlayerCount; ++i) m.m_Rows[i].m_uAlliance %= 2;
  }
  CommonGameData::SetFortsModeAlliances(type == 1);
  SendMessage(kMsg_Scheme);
  // Members clear their marks when the set-up arrives, but TakeSchemeMessage ignores it on the
  // host, so the host clears its own table here.
  for (uint32_t i = 0; i < m.m_uPlayerCount; ++i) m.m_Rows[i].m_uReady = kReady_No;
  SendMessage(kMsg_Alliances);
  const SchemeData* pScheme = CommonGameData::GetScheme();
  const StringName* pTitle = pScheme ? pScheme->GetTitle() : nullptr;
  const bool bPlayerMade = pScheme && pScheme->GetDataSource() == 2;
  LobbySteam().SetSchemeMode(
      (NetSteam::SchemeModeEnum)SchemeModeOfTitle(pTitle ? pTitle->GetName().c_str() : nullptr, bPlayerMade));
  UpdateAllianceCount();
}

void SteamLobbyScreen::SendMessage(uint8_t type) {
  Module& m = State();
  net::hMessage message;
  switch (type) {
    case kMsg_ReadyRequest:
    case kMsg_Withdrawal: {
      message.Init(type);
      bool bAny = false;
      for (uint32_t i = 0; i < m.m_uPlayerCount; ++i) {
        Row& row = m.m_Rows[i];
        // Only the local player's row goes into the message. If it has none yet, bAny stays false
        // and nothing is sent, because an id is needed for the answer.
        if (row.m_uId != m.m_uLocalPid) continue;
        message.Set64(row.m_uId);
        message.Set32(m.m_uToken);
        // Remembered so that TakeReadyMessage can tell a refusal for an outdated roster from one
        // for the roster that was asked about.
        if (type == kMsg_ReadyRequest) m.m_uAskedToken = m.m_uToken;
        // The row takes an in-between state until the host answers. The labels treat kReady_Asked
        // as ready, so the press is seen at once, and a refusal sets the row back to kReady_No.
        row.m_uReady = type == kMsg_ReadyRequest ? kReady_Asked : kReady_Withdrawing;
        bAny = true;
      }
      if (!bAny) return;
      break;
    }
    case kMsg_Alliances:
      message.Init(type);
      // The message has kNumRows entries however many players there are. Unused ones carry kNoId,
      // for which FindRow gives null, so the receiver skips them.
      for (uint32_t i = 0; i < kNumRows; ++i) {
        const Row& row = m.m_Rows[i];
        const bool bUsed = i < m.m_uPlayerCount;
        message.Set64(bUsed ? row.m_uId : kNoId);
        message.Set8(bUsed ? (uint8_t)row.m_uAlliance : 0);
        message.Set8(bUsed ? (uint8_t)row.m_uCount : 4);
      }
      break;
    case kMsg_Affiliation: {
      message.Init(type);
      bool bAny = false;
      for (uint32_t i = 0; i < m.m_uPlayerCount; ++i) {
        if (m.m_Rows[i].m_uId != m.m_uLocalPid) continue;
        message.Set64(m.m_Rows[i].m_uId);
        message.Set8(m.m_Rows[i].m_uAffiliation);
        bAny = true;
      }
      if (!bAny) return;
      break;
    }
    case kMsg_Status: {
      // The rating is the ranked stake: the permanent all-gamers points
      // over ten, at least 1 and capped.
      uint64_t rating = 0;
      // Outside match mode 1 the rating stays 0. TakeTeamMessage refuses any other value there,
      // and in mode 1 it refuses 0, so both ends have to keep to the same rule.
      if (NetworkedMatchService::Instance().GetMatchMode() == 1)
        rating = LobbyHandshake::RatingOfPoints(WiFiStats::AllGamersPoints(WiFiStats::kNumModes - 1));
      message.Init(type);
      message.Set64(m.m_uLocalPid);
      message.Set8((uint8_t)WiFiStats::GetCompletionRate());
      message.Set64(rating);
      message.Set32(m.m_uToken);
      break;
    }
    case kMsg_Scheme: {
      const CommonGameData* pData = CommonGameData::c_pTheInstance;
      if (!pData) return;
      std::unique_ptr<uint8_t[]> pBlob(new uint8_t[kSchemeBlobSize]);
      // Only the bytes that Save used are sent. A size of 0 means that the set-up did not fit the
      // buffer; then nothing goes out and the members keep the one they have.
      const uint32_t size = pData->Save(pBlob.get(), kSchemeBlobSize);
      if (size == 0) {
        g_Global_LogContext.Warning().PrintF("SteamLobbyScreen: the game set-up does not fit %u bytes\n",
                                             (unsigned)kSchemeBlobSize);
        return;
      }
      message.Init(type);
      message.SetBlob(pBlob.get(), size);
      break;
    }
    default:
      return;
  }
  net::session.SendMessage(message);
}

// ---- Chat ------------------------------------------------------------------------

std::vector<std::string> SteamLobbyScreen::BreakChatLine(const std::string& text,
                                                         const std::function<uint32_t(const std::string&)>& fit) {
  std::vector<std::string> pieces;
  std::string rest = text;
  for (;;) {
    // fit tells how many leading bytes of the text have room. With 10 bytes fitting, "hello big
    // world" has its last usable space at 9: the first piece is "hello big", and the rest is "
    // world", which keeps its leading space and fits whole.
    const uint32_t n = std::min<uint32_t>(fit(rest), (uint32_t)rest.size());
    if (n >= rest.size()) break;
    // At least one character per piece, so a line always ends.
    uint32_t cut = std::max<uint32_t>(n, 1);
    // The cut goes back to the last space within the part that fits. A space at the very start is
    // not used, since a cut of 0 would leave the rest as long as before and the loop would not
    // end.
    const size_t space = n > 1 ? rest.rfind(' ', n - 1) : std::string::npos;
    if (space != std::string::npos && space > 0) cut = (uint32_t)space;
    pieces.push_back(rest.substr(0, cut));
    rest = rest.substr(cut);
  }
  // The last piece takes what remains (an empty line stays one piece).
  if (!rest.empty() || pieces.empty()) pieces.push_back(rest);
  return pieces;
}

void SteamLobbyScreen::UpdateChatHistory() {
  if (!m_pChatHistory) {
    // With no window to show them, the lines are thrown away; otherwise the queue would grow for
    // as long as the lobby is open.
    m_ChatQueue.clear();
    return;
  }
  const uint64_t local = LobbySteam().GetLocalPlayerID();
  // The bytes of the characters that fit: the measuring text counts
  // characters, the line is cut in bytes of UTF-8.
  auto fit = [this](const std::string& rest) -> uint32_t {
    // If the text cannot be measured, the whole line counts as fitting and is shown in one piece
    // rather than lost.
    if (!m_pMeasure || ZYM_FAILED(m_pMeasure->SetUTF8String(rest.c_str(), nullptr))) return (uint32_t)rest.size();
    uint32_t chars = m_pMeasure->GetNumCharsInWidth(kChatWidth);
    size_t at = 0;
    // Each round takes one lead byte and the continuation bytes after it, so a character is never
    // split. For two characters, a letter of two bytes followed by "a" gives 3.
    while (at < rest.size() && chars > 0) {
      ++at;
      while (at < rest.size() && ((uint8_t)rest[at] & 0xC0) == 0x80) ++at;
      --chars;
    }
    return (uint32_t)at;
  };
  auto add = [this](const char* pText, const XColor4ub& colour) {
    char id[24];
    std::snprintf(id, sizeof id, "line %u", (unsigned)m_uChatCounter++);
    // Typed text is shown as it is, never looked up as a key.
    TextMenuItem* pItem = m_pChatHistory->AddTextItem(id, "", kChatTextSize, nullptr);
    if (!pItem) return;
    pItem->SetValue(XString(pText));
    pItem->SetShadeColour(colour);
  };
  for (const ChatLine& line : m_ChatQueue) {
    if (line.m_uSender == kNoId) continue;
    const XColor4ub& colour = line.m_uSender == local ? kOwnChatColour : kOtherChatColour;
    // The speaker's name is put on a line of its own only when the speaker changes, or when the
    // line is marked as a team line. Further lines by the same player follow without it.
    if (line.m_uSender != m_uLastChatSender || line.m_bTeam) {
      const char* pName = LobbySteam().GetFriendName(line.m_uSender);
      std::string header = pName ? pName : "";
      header += ": ";
      add(header.c_str(), colour);
      m_uLastChatSender = line.m_uSender;
    }
    for (const std::string& piece : BreakChatLine(line.m_strText.c_str(), fit)) add(piece.c_str(), colour);
  }
  m_ChatQueue.clear();
  while (m_pChatHistory->CountItems() > kMaxChatItems) m_pChatHistory->RemoveHead();
}

// ---- Screen --------------------------------------------------------------------------

void SteamLobbyScreen::Initialize() {
  BaseScreen::Initialize();
  Module& m = State();
  if (LobbySteam().GetGameStyle() != NetSteam::kStyle_Ranked) g_Network->ResetMatch(4);
  m_tBrokenLobbyTimeout = 0;
  m_uLastMemberCount = 0;
  // The widgets are new, so the next UpdatePlayerGraphics has to fill each slot even where the
  // member is the one shown before.
  m_uRedoSlots = 1;
  m_pState = &SteamLobbyScreen::Update_Idle;
  BaseWindow* pRoot = m_pRootWindow.Get();
  BaseWindow* pLobby = pRoot ? pRoot->FindChild("LobbyScreen") : nullptr;
  if (pLobby) {
    // The panel gets the cursor, so the pad's buttons arrive at these callbacks. Square is bound
    // only in the war zone types, where a player has a side to change.
    pLobby->SetCallbackOnCircle(FE::Bind(&SteamLobbyScreen::OnCancel, this));
    pLobby->SetCallbackOnLeft(FE::Bind(&SteamLobbyScreen::OnLeft, this));
    pLobby->SetCallbackOnRight(FE::Bind(&SteamLobbyScreen::OnRight, this));
    pLobby->SetCallbackOnCross(FE::Bind(&SteamLobbyScreen::OnPlayer, this));
    if (IsWarZoneType()) pLobby->SetCallbackOnSquare(FE::Bind(&SteamLobbyScreen::OnToggleAffiliation, this));
    SetCursor(pLobby);
    // The title stands centred over the panel.
    if (WindowBox* pBox = dynamic_cast<WindowBox*>(pLobby))
      if (StaticText* pTitle = pBox->GetTitle()) pTitle->SetJustification(kTextJustification_Bottom);
  }
  // The module outlives the screen, so teams from an earlier visit are dropped first. The
  // references kept here are the ones that HandOverLocalTeam searches.
  m.m_Teams.clear();
  UserProfileMan::TeamIter teams(UserProfileMan::kDataAccess_Current);
  for (TeamData* pTeam = teams.Next(); pTeam && m.m_Teams.size() < kMaxTeams; pTeam = teams.Next())
    m.m_Teams.push_back(ZymPtr<TeamData>(pTeam));
  // The layout comes before the calls below, which write into its widgets and skip those that are
  // still null.
  BuildLayout(pRoot, GetFirstLayer());
  CommonGameData::SetFortsModeAlliances(CommonGameData::GetGameType() == 1);
  UpdateSchemeName();
  PopulateLobby();
  UpdateControls();
}

StaticText* SteamLobbyScreen::MakeButton(const char* pIdentifier, const char* pTextKey, const XVector3& at,
                                         const XVector2f& size, BaseWindow* pRoot, uint8_t layer,
                                         const ZymPtr<FrontEndCallback>& pCallback, WindowBox*& pFrame) {
  char id[32];
  std::snprintf(id, sizeof id, "%sBox", pIdentifier);
  ZymPtr<WindowBox> pBox = WindowBox::Create(id, at, "", size, kSlotTextSize, layer, pRoot, this);
  pFrame = pBox.Get();
  if (!pFrame) return nullptr;
  pFrame->SetHighlightWhenActive(true);
  pFrame->SetSelectable(true);
  // Box and label both get the callback, so the button works wherever it is hit. One click may
  // therefore call it twice, which OnReadyControl allows for. pFrame and the returned label are
  // plain pointers that hold no reference, so CleanUp has to clear them.
  pFrame->SetCallbackOnLMB(pCallback);
  pFrame->SetCallbackOnCross(pCallback);
  StaticText* pLabel = StaticText::Create(pIdentifier, pTextKey, XVector3{0.0f, 0.0f, 0.0f}, true,
                                          kTextJustification_Centre, kSlotTextSize, pFrame, pFrame->GetLayer());
  if (pLabel) {
    pLabel->SetMaxWidth(size.x - 8.0f);
    pLabel->SetCallbackOnLMB(pCallback);
    pLabel->SetCallbackOnCross(pCallback);
  }
  return pLabel;
}

void SteamLobbyScreen::BuildLayout(BaseWindow* pRoot, uint8_t layer) {
  // While NetSteam reports a maximum of 0 players, the slots start without the waiting text and
  // with the picture for no player.
  const bool bSlots = LobbySteam().GetMaxPlayers() != 0;
  for (uint32_t i = 0; i < kNumRows; ++i) {
    m_uSlotId[i] = kNoId;
    char id[16];
    std::snprintf(id, sizeof id, "Slot%u", (unsigned)i);
    m_pNames[i] =
        StaticText::Create(id, bSlots ? "FEText.Lobby.Waiting" : "", XVector3{kNameX, kSlotY[i] + kNameRise, 0.0f},
                           false, kTextJustification_Left, kSlotTextSize, pRoot, layer);
    if (m_pNames[i]) m_pNames[i]->SetMaxWidth(kNameWidth);
    m_pStatus[i] = StaticText::Create("ATS", "", XVector3{kNameX, kSlotY[i] - kStatusDrop, 0.0f}, false,
                                      kTextJustification_Left, kStatusTextSize, pRoot, layer);
    if (m_pStatus[i]) {
      // Choosing the connection line of a slot opens its menu. The callback is set for everyone,
      // because ModifySelectedTeam checks for itself whether this player owns the lobby.
      m_pStatus[i]->SetCallbackOnCross(FE::Bind(&SteamLobbyScreen::ModifySelectedTeam, this, i));
      m_pStatus[i]->SetCallbackOnLMB(FE::Bind(&SteamLobbyScreen::ModifySelectedTeam, this, i));
      m_pStatus[i]->SetVisible(false);
    }
    // The others' ready state, as text; this player's own is the framed
    // control below.
    std::snprintf(id, sizeof id, "Ready%u", (unsigned)i);
    m_pReady[i] = StaticText::Create(id, "FEText.Lobby.NotReady", XVector3{kReadyX, kSlotY[i] - kReadyDrop, 0.0f},
                                     false, kTextJustification_Centre, kStatusTextSize, pRoot, layer);
    if (m_pReady[i]) m_pReady[i]->SetVisible(false);
    std::snprintf(id, sizeof id, "Voice%u", (unsigned)i);
    m_pVoice[i] = StaticText::Create(id, "FEText.Lobby.Talking", XVector3{kVoiceX, kSlotY[i] - kStatusDrop, 0.0f},
                                     false, kTextJustification_Left, kStatusTextSize, pRoot, layer);
    if (m_pVoice[i]) m_pVoice[i]->SetVisible(false);
    MakeAvatar(i, bSlots, pRoot, layer);
  }
  // The controls the pointer clicks stand in the panel: the pointer finds
  // the deepest selectable window under it, and the panel (selectable, for
  // its keys) would otherwise take every click over them.
  BaseWindow* pPanel = pRoot ? pRoot->FindChild("LobbyScreen") : nullptr;
  BaseWindow* pControls = pPanel ? pPanel : pRoot;
  // The positions at the top are given in the root's coordinates, while a child of the panel is
  // placed relative to the panel. The panel's own position is the difference; it is 0 when the
  // controls stand directly in the root.
  m_vControlOffset = pPanel ? pPanel->RelativePosition() : XVector3{0.0f, 0.0f, 0.0f};
  m_pReadyButton =
      MakeButton("ReadyControl", "FEText.Lobby.NotReady", InPanel(XVector3{kReadyX, kSlotY[0], 0.0f}), kReadySize,
                 pControls, layer, FE::Bind(&SteamLobbyScreen::OnReadyControl, this), m_pReadyFrame);
  if (m_pReadyFrame) m_pReadyFrame->SetVisible(false);
  ZymPtr<ListBox> pSlotList =
      ListBox::Create("SlotMenu", kSlotMenuPosition, "", kSlotMenuSize, kTextJustification_Left, false, pRoot, this);
  m_pSlotList = pSlotList.Get();
  if (m_pSlotList) {
    m_pSlotList->SetCallbackOnCircle(FE::Bind(&SteamLobbyScreen::HideSlotMenu, this));
    m_pSlotList->SetVisible(false);
  }
  m_pScheme =
      StaticText::Create("Scheme", "", kSchemePosition, false, kTextJustification_Left, kSlotTextSize, pRoot, layer);
  // The chat: its box with the history in it, and the entry line's box.
  ZymPtr<WindowBox> pChatFrame =
      WindowBox::Create("ChatBox", kChatFrameCentre, "", kChatFrameSize, kSlotTextSize, layer, pRoot, this);
  m_pChatFrame = pChatFrame.Get();
  // The history and the entry line stand on their boxes' layers, over
  // the boxes' backgrounds.
  const uint8_t chatLayer = m_pChatFrame ? m_pChatFrame->GetLayer() : layer;
  ZymPtr<ScrolledMenu> pChat = ScrolledMenu::Create("ChatHistory", kChatFrameCentre, true, kChatHeight,
                                                    kTextJustification_Left, chatLayer, pRoot);
  m_pChatHistory = pChat.Get();
  if (m_pChatHistory) m_pChatHistory->SetSize(XVector2f{kChatWidth, kChatHeight});
  ZymPtr<WindowBox> pEntryFrame =
      WindowBox::Create("ChatEntryBox", kEntryFrameCentre, "", kEntryFrameSize, kSlotTextSize, layer, pRoot, this);
  m_pEntryFrame = pEntryFrame.Get();
  const uint8_t entryLayer = m_pEntryFrame ? m_pEntryFrame->GetLayer() : layer;
  InitKeyboard();
  m_pEntry = StaticText::Create("ChatEntry", "", kLobbyEntryPosition, false, kTextJustification_Left, kChatTextSize,
                                pRoot, entryLayer);
  SetTextItem(m_pEntry);
  SetMaxWidth(kChatWidth);
  m_pEntryHint = StaticText::Create("ChatEntryHint", "FEText.Lobby.TypeToChat", kEntryHintPosition, false,
                                    kTextJustification_Left, kChatTextSize, pRoot, entryLayer);
  if (m_pEntryHint) m_pEntryHint->SetColour(kHintColour);
  // The measuring text: the chat font at the chat's size, never shown (the
  // entry's own text shows what is typed, not what is measured).
  m_pMeasure = MakeMeasuringText(layer);
  // The bottom: what the lobby waits for, the keys, the owner's start.
  m_pNote =
      StaticText::Create("LobbyNote", "", kNotePosition, false, kTextJustification_Left, kStatusTextSize, pRoot, layer);
  m_pLegend = StaticText::Create("LobbyKeys", "", kLegendPosition, false, kTextJustification_Left, kStatusTextSize,
                                 pRoot, layer);
  m_pStart = MakeButton("Start", "FEText.StartGame", InPanel(kStartCentre), kStartSize, pControls, layer,
                        FE::Bind(&SteamLobbyScreen::OnStart, this), m_pStartFrame);
  // The button starts disabled and is enabled by Update_Idle once the players are ready. Its box
  // shows for the owner only.
  if (m_pStart) m_pStart->Disable();
  if (m_pStartFrame) m_pStartFrame->SetVisible(LobbySteam().IsThisMyLobby());
  // The back arrow leaves, as Escape does.
  m_pBack = BackButton::Add(this, pRoot, FE::Bind(&SteamLobbyScreen::OnCancel, this));
}

int32_t SteamLobbyScreen::LogicUpdate(uint32_t time) {
  // A state may pop the screen, which the stack alone would free at once:
  // held until this update returns, and nothing more is done once it left.
  ZymPtr<SteamLobbyScreen> self(this);
  Module& m = State();
  m_bReadyToggled = false;
  // A network error (the connection to the online service lost, the host
  // gone) has torn the session down under the lobby: the lobby goes, with
  // no alert of its own, and the error's alert tells the player why.
  if (!m_bQuitting && WiFiError::CheckHub()) {
    for (const char* pAlert : {"slwfc", "slwfcc", "sls", "slpk", "slk", "tfa"}) GenericScreen::HideAlertEx(pAlert);
    // This sets m_bQuitting, so the error check is passed over while the session closes down.
    QuitLobbyScreen();
  }
  UpdatePlayerGraphics(time);
  if (GenericScreen::IsOnScreen()) {
    // While an alert is up the keyboard is not read, and the held key is forgotten, so that it
    // does not go on repeating into the chat line afterwards.
    m_uHeldKey = kKey_None;
    m_bKeyHeld = 0;
    m_bRepeating = 0;
  } else {
    TickKeyboard();
  }
  Pump(this);
  // Outside a lobby the flag has no meaning, and if it stayed set, OnCancel would refuse to let
  // the player leave.
  if (!LobbySteam().IsInLobby()) m.m_bPlay = false;
  if (m_pState) {
    (this->*m_pState)();
    // The step popped the screen. self keeps the object alive, but its windows may be gone, so
    // nothing below may run.
    if (m_bPopped) return 16;
    if (SessionRevision() != m.m_uRevision && !m.m_bFrozen) Refresh();
  }
  CheckTooFewAlliances();
  CheckKick();
  UpdateControls();
  const uint32_t members = LobbySteam().GetLobbyMemberCount();
  // The stored count starts at 0, so entering a lobby plays the sound as well, not only later
  // arrivals and departures.
  if (members != m_uLastMemberCount) {
    SoundService::Instance()->PlayFrontendSound(1);
    m_uLastMemberCount = members;
  }
  BaseScreen::LogicUpdate(time);
  return 16;
}

void SteamLobbyScreen::MakeAvatar(uint32_t slot, bool bSlots, BaseWindow* pRoot, uint8_t layer) {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BitmapMenuItem);
  m_pAvatar[slot] = ZymPtr<BitmapMenuItem>(pObject ? ZymFromPrimaryInterface<BitmapMenuItem>(pObject.Get()) : nullptr);
  m_bAvatarLoaded[slot] = false;
  BitmapMenuItem* pAvatar = m_pAvatar[slot].Get();
  if (!pAvatar || !pRoot) return;
  // There is nobody to look up in an empty slot, so the picture takes no clicks until SetImageData
  // has filled it.
  pAvatar->Disable();
  pAvatar->SetLayer(layer);
  pAvatar->m_nBitmapLayer = layer;
  pAvatar->SetSize(kAvatarSize);
  pAvatar->m_strBitmapName = bSlots ? kAwaitingPicture : kNoPlayerPicture;
  pAvatar->SetCallbackOnCross(FE::Bind(&SteamLobbyScreen::OnClickedAvatar, this, slot));
  pAvatar->SetCallbackOnLMB(FE::Bind(&SteamLobbyScreen::OnClickedAvatar, this, slot));
  pAvatar->SetCallbackOnRMB(FE::Bind(&SteamLobbyScreen::ModifySelectedTeam, this, slot));
  pRoot->AddChildWindow(pAvatar);
  pAvatar->SetRelativePosition(XVector3{kAvatarX, kSlotY[slot], 0.0f});
}

void SteamLobbyScreen::ResetAvatarImage(uint32_t slot) {
  if (slot >= kNumRows) return;
  // Clearing the flag makes UpdatePlayerGraphics try to load a picture again for as long as the
  // slot has a member.
  m_bAvatarLoaded[slot] = false;
  BitmapMenuItem* pAvatar = m_pAvatar[slot].Get();
  if (!pAvatar) return;
  const NetSteam* pSteam = NetSteam::PeekInstance();
  // Slots count from 0: with a maximum of 2 players, slots 0 and 1 keep a picture, and slots 2 and
  // 3 are hidden.
  if (pSteam && slot + 1 > pSteam->GetMaxPlayers()) {
    // No slot past the lobby's maximum: no picture.
    pAvatar->Hide();
    pAvatar->Disable();
    return;
  }
  pAvatar->m_strBitmapName = kAwaitingPicture;
  pAvatar->CreateResource();
  pAvatar->Show();
  pAvatar->Disable();
}

bool SteamLobbyScreen::SetImageData(uint32_t slot, uint64_t member) {
  BitmapMenuItem* pAvatar = slot < kNumRows ? m_pAvatar[slot].Get() : nullptr;
  NetSteam* pSteam = NetSteam::PeekInstance();
  if (!pAvatar || !pSteam) return false;
  // GetLobbyPlayerImage is given no size, so the buffer must hold a whole picture: 64 x 64 pixels
  // of 4 bytes are 16384 bytes.
  std::vector<uint8_t> pixels(kAvatarBytes);
  // The avatar comes once Steam has it; until then the slot keeps waiting.
  if (!pSteam->GetLobbyPlayerImage(member, pixels.data())) return false;
  ZymPtr<XImage> pImage(ZymCreate<XImage>());
  const char* pName = pSteam->GetLobbyPlayerName(member);
  const std::string name = std::string("Avatar image for ") + (pName ? pName : "");
  pImage->SetName(name.c_str());
  pImage->SetFormat(kImageFormat_A8R8G8B8);
  pImage->SetWidth(kAvatarSide);
  pImage->SetHeight(kAvatarSide);
  pImage->SetMipLevels(1);
  // The size of the image's data is checked before the copy, which always writes kAvatarBytes.
  if (ZYM_FAILED(pImage->Initialize()) || pImage->GetData().GetCount() < kAvatarBytes) return false;
  std::memcpy(pImage->GetData().Edit(kAvatarBytes), pixels.data(), kAvatarBytes);
  char resource[16];
  // Each slot has a name of its own, "LobbyMember1" for slot 0, so that one member's picture does
  // not replace another's.
  std::snprintf(resource, sizeof resource, "LobbyMember%u", (unsigned)(slot + 1));
  pAvatar->m_strBitmapName = resource;
  if (!pAvatar->CreateResource()) return false;
  // The frame goes into the image before the transparency is analysed and before the texture takes
  // it, so both see the finished picture.
  AchievementRow::ApplyFrame(pImage.Get());
  pImage->AnalyzeTransparency();
  XBitmapInstance* pBitmap = pAvatar->GetBitmap();
  XOglTextureMap* pTexture = pBitmap ? pBitmap->GetTexture() : nullptr;
  if (!pTexture) return false;
  pTexture->SetTexture(pImage.Get());
  pAvatar->Enable();
  // Set only when all the steps worked. After any earlier return the flag is still false, and the
  // next update tries again.
  m_bAvatarLoaded[slot] = true;
  return true;
}

void SteamLobbyScreen::CleanUp() {
  GenericScreen::HideAlertEx("wfls");
  GenericScreen::HideAlertEx("tfa");
  // The keyboard lets go of the entry line before the pointer to it is dropped and the base class
  // cleans up the windows.
  SetTextItem(nullptr);
  m_pMeasure = nullptr;
  m_pChatHistory = nullptr;
  m_pSlotList = nullptr;
  m_pStart = m_pScheme = m_pEntry = m_pEntryHint = m_pReadyButton = m_pLegend = m_pNote = nullptr;
  m_pStartFrame = m_pReadyFrame = m_pEntryFrame = m_pChatFrame = nullptr;
  m_pBack = nullptr;
  for (uint32_t i = 0; i < kNumRows; ++i) {
    // The waiting picture is put back while the pointer is still set, since ResetAvatarImage does
    // nothing to the widget once it is null.
    ResetAvatarImage(i);
    m_pAvatar[i] = nullptr;
    m_pNames[i] = m_pStatus[i] = m_pReady[i] = m_pVoice[i] = nullptr;
  }
  BaseScreen::CleanUp();
}

// Drops the pad's input, so that the press which answered an alert does not also act on the lobby
// under it.
void SteamLobbyScreen::ClearPad() { m_Pad = GamePad(); }

void SteamLobbyScreen::CheckTooFewAlliances() {
  Module& m = State();
  if (!m.m_bTFAOpen) return;
  const int32_t option = GenericScreen::GetOptionEx("tfa");
  // The alert stays only while there are too few alliances and nobody has answered. It closes by
  // itself when a second alliance comes up, and either answer merely closes it.
  if (m.m_uAllianceCount < 2 && option == 0) return;
  ClearPad();
  m.m_bTFAOpen = false;
  m.m_bTFAShown = true;
  GenericScreen::HideAlertEx("tfa");
}

void SteamLobbyScreen::PopulateLobby() {
  BaseWindow* pRoot = m_pRootWindow.Get();
  if (!pRoot) return;
  // The hint for signalling ready is offered only from two alliances on, since the lobby does not
  // start with fewer. The number passed first is the count of texts that follow.
  const bool bTwo = State().m_uAllianceCount >= 2;
  if (IsWarZoneType()) {
    if (bTwo)
      pRoot->SetDefButtonText(4, "WiFi.Use.SignalReady", "WiFi.Use.ToggleSide", "WiFi.Use.LeaveLobby", "FEText.Select");
    else
      pRoot->SetDefButtonText(3, "WiFi.Use.ToggleSide", "WiFi.Use.LeaveLobby", "FEText.Select");
  } else if (bTwo) {
    pRoot->SetDefButtonText(3, "WiFi.Use.SignalReady", "WiFi.Use.LeaveLobby", "FEText.Select");
  } else {
    pRoot->SetDefButtonText(2, "WiFi.Use.LeaveLobby", "FEText.Select");
  }
}

void SteamLobbyScreen::UpdateSchemeName() {
  if (!m_pScheme) return;
  const SchemeData* pScheme = CommonGameData::GetScheme();
  const StringName* pTitle = pScheme ? pScheme->GetTitle() : nullptr;
  // "Scheme: " and its title, localised when the title is a text key.
  std::string line = TextMan::GetText("FEText.Scheme").c_str();
  line += ": ";
  if (pTitle && pTitle->GetName().c_str()) {
    const XString text = TextMan::GetText(pTitle->GetName().c_str());
    line += text.IsEmpty() ? pTitle->GetName().c_str() : text.c_str();
  }
  m_pScheme->SetUntranslatedLabel(line.c_str());
}

void SteamLobbyScreen::UpdatePlayerGraphics(uint32_t time) {
  Module& m = State();
  NetSteam& steam = LobbySteam();
  if (m_bQuitting || !steam.IsInLobby()) return;
  (void)time;
  const uint64_t local = steam.GetLocalPlayerID();
  const uint32_t members = steam.GetLobbyMemberCount();
  const uint32_t maxPlayers = steam.GetMaxPlayers();
  // Whether the local user holds a shown slot at all: a user moving down
  // the table is not taken for removed when its old slot is passed first.
  bool bLocalFound = false;
  for (uint32_t i = 0; i < kNumRows && i < members; ++i) bLocalFound = bLocalFound || m.m_Rows[i].m_uId == local;
  for (uint32_t i = 0; i < kNumRows; ++i) {
    Row& row = m.m_Rows[i];
    uint64_t member = kNoId;
    if (i < members) {
      // The slots follow the rows of the roster, but only as many as the Steam lobby has members.
      // A row whose id is still kNoId is drawn as a slot that waits.
      member = row.m_uId;
      if (m_pReady[i]) {
        // This player's own state is its framed control (UpdateControls).
        m_pReady[i]->SetVisible(member != kNoId && member != local);
        m_pReady[i]->SetLabel(row.m_uReady >= kReady_Asked ? "FEText.Lobby.Ready" : "FEText.Lobby.NotReady");
      }
      if (member != kNoId && member == local) {
        // With g_bAlwaysReady set, the request is sent again on each update until the row has
        // moved past kReady_Withdrawing.
        if (row.m_uReady <= kReady_Withdrawing && g_bAlwaysReady) SendMessage(kMsg_ReadyRequest);
      }
      if (m_pStatus[i]) {
        const bool bConnected = member != kNoId && (member == local || steam.AmIConnectedTo(member));
        m_pStatus[i]->SetLabel(member == kNoId ? ""
                               : bConnected    ? "FEText.Lobby.Connected"
                                               : "FEText.Lobby.Connecting");
        m_pStatus[i]->SetVisible(true);
      }
    } else {
      if (m_pReady[i]) m_pReady[i]->SetVisible(false);
      if (m_pStatus[i]) m_pStatus[i]->SetVisible(false);
    }
    // The voice indicator follows the member's voice, heard or sent.
    if (m_pVoice[i]) m_pVoice[i]->SetVisible(member != kNoId && steam.IsPlayerTalking(member));
    // Names and pictures are redone only when the member changed or m_uRedoSlots stands at 1. The
    // counter drops by one per update, so a value of 5 forces this on the fifth update.
    if (member != row.m_uShownId || m_uRedoSlots == 1) {
      const char* pName = member == kNoId ? "" : steam.GetLobbyPlayerName(member);
      const bool bNamed = pName && pName[0];
      if (m_uSlotId[i] != kNoId && m_uSlotId[i] == local && !bLocalFound && member != local) {
        // The local user's slot emptied: this player was removed.
        GenericScreen::ShowAlertEx("slpk", "FEText.Lobby.Kicked", "FEText.Okay", "", "", "", true);
        m_pState = &SteamLobbyScreen::Update_Wait_Kicked;
      }
      if (m_pNames[i]) {
        if (bNamed)
          m_pNames[i]->SetUntranslatedLabel(pName);
        else
          m_pNames[i]->SetLabel(i + 1 > maxPlayers ? "" : "FEText.Lobby.Waiting");
      }
      if (m_uKickTarget != 0 && m_uSlotId[i] == m_uKickTarget) m_uKickTarget = 0;
      // A member gone, unnamed or replaced: the waiting picture again.
      if (!bNamed || m_uSlotId[i] != kNoId || i + 1 > maxPlayers) ResetAvatarImage(i);
      // The slot keeps its own copy of the id next to the row's. The copy shows in later updates
      // who stood here before, and LocalSlot and the avatar clicks read it too.
      m_uSlotId[i] = member;
      row.m_uShownId = member;
      if (bNamed && member != kNoId) {
        // Every newcomer hears the host's current set-up.
        if (net::session.IsLocal()) SendMessage(kMsg_Scheme);
        row.m_uCount = CountOfGameType();
      }
    }
  }
  for (uint32_t i = 0; i < kNumRows; ++i)
    if (m_uSlotId[i] != kNoId && !m_bAvatarLoaded[i] && i < maxPlayers) SetImageData(i, m_uSlotId[i]);
  if (m_uRedoSlots) --m_uRedoSlots;
  uint64_t sender = 0;
  XString text;
  bool bTeam = false;
  bool bAny = false;
  // All waiting lines are collected first, so the history is laid out once per update however many
  // came in.
  while (steam.GetChatLine(sender, text, bTeam)) {
    m_ChatQueue.push_back(ChatLine{sender, text, bTeam});
    bAny = true;
  }
  if (bAny) UpdateChatHistory();
}

void SteamLobbyScreen::UpdateControls() {
  const Module& m = State();
  NetSteam& steam = LobbySteam();
  const bool bOwner = steam.IsInLobby() && steam.IsThisMyLobby();
  const uint32_t slot = LocalSlot();
  const Row* pLocal = FindRow(m.m_uLocalPid);
  const bool bReady = pLocal && pLocal->m_uReady >= kReady_Asked;
  // This player's ready control stands on its own row.
  if (m_pReadyFrame) {
    // Without a slot of its own in the table, or while leaving, the player sees no ready control;
    // the test also keeps slot below kNumRows for the kSlotY access.
    const bool bShown = slot < kNumRows && pLocal && !m_bQuitting;
    m_pReadyFrame->SetVisible(bShown);
    if (bShown) m_pReadyFrame->SetRelativePosition(InPanel(XVector3{kReadyX, kSlotY[slot] - kReadyDrop, 0.0f}), true);
  }
  if (m_pReadyButton) m_pReadyButton->SetLabel(bReady ? "FEText.Lobby.Ready" : "FEText.Lobby.NotReady");
  if (m_pStartFrame) m_pStartFrame->SetVisible(bOwner && !m_bQuitting);
  // The keys that act now: Return starts once the owner may, else marks
  // this player ready or not; Escape leaves.
  if (m_pLegend) {
    // This choice follows the order in KeyboardOkay, start first and then the ready toggle, so the
    // two have to be changed together.
    const char* pReturn = CanStart() ? "FEText.StartGame"
                          : bReady   ? "FEText.Lobby.CancelReady"
                                     : "WiFi.Use.SignalReady";
    std::string keys = TextMan::GetText("FEText.Key.Return").c_str();
    keys += ": ";
    keys += TextMan::GetText(pReturn).c_str();
    keys += "      ";
    keys += TextMan::GetText("FEText.Key.Escape").c_str();
    keys += ": ";
    keys += TextMan::GetText("WiFi.Use.LeaveLobby").c_str();
    // The texts are compared first, so the label is not set again on each update for the same
    // words.
    if (keys != m_pLegend->GetLabel().c_str()) m_pLegend->SetUntranslatedLabel(keys.c_str());
  }
  // What the lobby waits for: the players to be ready, then the owner.
  if (m_pNote) {
    const char* pNote = "";
    if (m.m_uPlayerCount > 1 && !m_bQuitting)
      pNote = AllReady(m.m_uPlayerCount) ? (bOwner ? "WiFi.Host.Ready" : "WiFi.Join.Waiting") : "WiFi.Host.Waiting";
    // This compares pointers, not texts. It is enough because pNote points to one of the literals
    // above; at worst the same label is set once more.
    if (pNote != m_pNoteKey) m_pNote->SetLabel(pNote);
    m_pNoteKey = pNote;
  }
  if (m_pEntryHint) m_pEntryHint->SetVisible(GetText().IsEmpty());
}

bool SteamLobbyScreen::AllReady(uint32_t n) {
  const Module& m = State();
  // A single player is never enough. A request that is still open passes, since only kReady_No
  // holds the lobby up, and rows without an id are skipped. n is the caller's count and may exceed
  // the table, hence the second bound.
  if (n <= 1) return false;
  for (uint32_t i = 0; i < n && i < kNumRows; ++i)
    if (m.m_Rows[i].m_uId != kNoId && m.m_Rows[i].m_uReady == kReady_No) return false;
  return true;
}

// ---- Controls --------------------------------------------------------------------------

void SteamLobbyScreen::KeyboardOkay() {
  // The text is copied before SetText clears the entry line.
  const std::string text = GetText().c_str() ? GetText().c_str() : "";
  SetText("");
  // A line of something but spaces is said; an empty line is the lobby's
  // own Return: the owner's start once everybody is ready, else this
  // player's ready toggle.
  if (text.find_first_not_of(' ') != std::string::npos) {
    LobbySteam().SendChatLine(text.c_str());
  } else if (CanStart()) {
    OnGo();
  } else {
    OnClickedReady(LocalSlot());
  }
}

uint32_t SteamLobbyScreen::LocalSlot() const {
  NetSteam* pSteam = NetSteam::PeekInstance();
  const uint64_t local = pSteam ? pSteam->GetLocalPlayerID() : kNoId;
  for (uint32_t i = 0; i < kNumRows; ++i)
    if (local != kNoId && m_uSlotId[i] == local) return i;
  // kNumRows stands for no slot. Callers have to compare with it before they use the result as an
  // index.
  return kNumRows;
}

bool SteamLobbyScreen::CanStart() const {
  // Update_Idle enables the button when the players are ready, and this reads that decision back.
  // Return, a click and the key legend all ask here, so they agree on when the owner may start.
  return m_pStart && m_pStart->IsVisible() && m_pStart->IsEnabled() && !m_bQuitting &&
         m_pState == &SteamLobbyScreen::Update_Idle && !GenericScreen::IsOnScreen();
}

void SteamLobbyScreen::OnStart() {
  if (CanStart()) OnGo();
}

void SteamLobbyScreen::KeyboardCancel() {
  // The first Escape only clears what was typed; with an empty line it asks about leaving.
  if (!GetText().IsEmpty())
    SetText("");
  else
    OnCancel();
}

void SteamLobbyScreen::OnLeft() {
  const uint32_t count = State().m_uPlayerCount;
  if (count == 0) return;
  // The selection wraps around: with 3 players, 0 goes to 2 and 2 goes to 1.
  m_uSelected = (m_uSelected == 0 ? count : m_uSelected) - 1;
}

void SteamLobbyScreen::OnRight() {
  const uint32_t count = State().m_uPlayerCount;
  // The test for count > 0 comes first, because count - 1 is unsigned and would wrap to a huge
  // number for an empty roster.
  m_uSelected = count > 0 && m_uSelected < count - 1 ? m_uSelected + 1 : 0;
}

void SteamLobbyScreen::OnToggleAffiliation() {
  Module& m = State();
  // Switches between sides 1 and 2; any value other than 2 becomes 2. The row changes at once, and
  // the others learn of it from the message.
  for (uint32_t i = 0; i < m.m_uPlayerCount; ++i)
    if (m.m_Rows[i].m_uId == m.m_uLocalPid) m.m_Rows[i].m_uAffiliation = m.m_Rows[i].m_uAffiliation == 2 ? 1 : 2;
  SendMessage(kMsg_Affiliation);
  if (!m.m_bFrozen) Refresh();
}

void SteamLobbyScreen::OnClickedAvatar(uint32_t slot) {
  if (slot >= kNumRows || m_uSlotId[slot] == kNoId) return;
  NetSteam* pSteam = NetSteam::PeekInstance();
  const char* pName = pSteam ? pSteam->GetLobbyPlayerName(m_uSlotId[slot]) : nullptr;
  if (!pName || !pName[0] || !CheckSteamApi(NetSteam::kApi_Friends)) return;
  SteamFriends()->ActivateGameOverlayToUser("steamid", m_uSlotId[slot]);
}

void SteamLobbyScreen::OnReadyControl() {
  // The second call of one click would undo the first: a click on "Ready"
  // would withdraw and at once ask again.
  if (m_bReadyToggled) return;
  // LogicUpdate clears this at its start, so the control acts at most once per update.
  m_bReadyToggled = true;
  OnClickedReady(LocalSlot());
}

void SteamLobbyScreen::OnClickedReady(uint32_t slot) {
  Module& m = State();
  // The control works only for the player's own slot. The slot is checked against the Steam id,
  // the row is then found by the session's local id, and both have to exist.
  if (slot >= kNumRows || m_uSlotId[slot] == kNoId || m_uSlotId[slot] != LobbySteam().GetLocalPlayerID()) return;
  Row* pRow = FindRow(m.m_uLocalPid);
  if (!pRow) return;
  // Only an accepted player withdraws. While the request is still open, another press simply asks
  // again.
  SendMessage(pRow->m_uReady == kReady_Yes ? kMsg_Withdrawal : kMsg_ReadyRequest);
}

void SteamLobbyScreen::OnCancel() {
  // Once the match is starting the player can no longer leave this way, and a question is not put
  // on top of another alert.
  if (State().m_bPlay || GenericScreen::IsOnScreen()) return;
  ShowWaiting("WiFi.Req.LeaveLobby", "FEText.Yes", "FEText.No");
  m_pState = &SteamLobbyScreen::Update_Wait_Cancel_1;
}

void SteamLobbyScreen::OnGo() {
  Module& m = State();
  NetSteam& steam = LobbySteam();
  // The first option is left empty and "No" is the second, which is why the waiting steps test for
  // option 2.
  GenericScreen::ShowAlertEx("slwfc", "FEText.Lobby.WaitingForConnections", "", "FEText.No", "", "", true);
  if (steam.IsThisMyLobby()) {
    // The members are noted by id, so Update_Wait_Ready_Master notices that one of them left even
    // if somebody else has joined since.
    m_StartMembers.clear();
    for (uint32_t i = 0; i < steam.GetLobbyMemberCount(); ++i) m_StartMembers.push_back(steam.GetLobbyPlayerID(i));
    steam.StartGame();
    m_pState = &SteamLobbyScreen::Update_Wait_Ready_Master;
  } else {
    if (steam.GetGameStyle() != NetSteam::kStyle_Private) CommonGameData::SetGameType((uint8_t)steam.GetGameMode());
    m_pState = &SteamLobbyScreen::Update_Wait_Ready_Slave;
  }
  // The rows are marked locally, without a message. Update_Wait_Ready_Slave goes past its ready
  // check only while the local row stands at kReady_Yes.
  for (uint32_t i = 0; i < m.m_uPlayerCount; ++i) m.m_Rows[i].m_uReady = kReady_Yes;
}

bool SteamLobbyScreen::IsTimeToPlay() {
  Module& m = State();
  // The match starts either because a step set the flag or because the network reports it in play,
  // and the flag then stays set for later calls.
  m.m_bPlay = m.m_bPlay || g_Network->IsMatchInPlay();
  if (m.m_bPlay) {
    GenericScreen::HideAlertEx("wfls");
    if (CommonGameData* pData = CommonGameData::c_pTheInstance) pData->SetReturnScreen(0);
    net::prober::Stop();
    net::confab::Play();
    m.m_bFrozen = true;
    // Lifts the time limit that Update_Wait_Ready_4 checks, since the match has been reached.
    m.m_uReadyHack = kNoDeadline;
    // A battle's landscape is chosen on the landscape set-up; a golf
    // hole's is its level.
    if (CommonGameData::GetLandRefData() && !IsGolfGame()) CommonGameData::SetLandscapeType((LandRefType)0);
    // The owner passes here again on its way out of the start states; the
    // match is entered once.
    if (!m_bHandedOver) g_MatchStart->EnterPlay();
    m_bHandedOver = true;
    // LogicUpdate runs no step while this is null. Update_Wait_Ready_Master puts in a new one
    // after this returns.
    m_pState = nullptr;
  }
  return m.m_bPlay;
}

void SteamLobbyScreen::QuitLobbyScreen() {
  ShowWaiting("WiFi.Pen.LeaveLobby");
  g_Network->LeavePlay();
  net::session.Kill();
  net::finder.Kill();
  LobbySteam().LeaveLobby();
  // The session and the finder may still be busy after Kill, so the screen is not popped here but
  // in the next step, once both are done.
  m_pState = &SteamLobbyScreen::Update_Wait_Cancel_2;
  // From here on Update_Idle does nothing, the error check is skipped, and the start and ready
  // controls are hidden.
  m_bQuitting = true;
}

// ---- States ----------------------------------------------------------------------------

void SteamLobbyScreen::Update_Idle() {
  Module& m = State();
  NetSteam& steam = LobbySteam();
  if (m_bQuitting) return;
  // The owner of a private lobby picks the friends to invite, once per
  // lobby screen, on the fifth idle step.
  if (!m.m_bInvitationsSent && steam.IsThisMyLobby() && steam.IsPrivateLobby() && m_uInviteCountDown > 0) {
    if (--m_uInviteCountDown > 0) return;
    m_uRedoSlots = 5;
    SteamFriendSelectScreen::ScreenStackPush();
    m_pState = &SteamLobbyScreen::Update_WaitForInvitations;
  }
  if (steam.WasIKicked()) {
    GenericScreen::ShowAlertEx("slpk", "FEText.Lobby.Kicked", "FEText.Okay", "", "", "", true);
    m_pState = &SteamLobbyScreen::Update_Wait_Kicked;
    return;
  }
  if (GenericScreen::GetOptionEx("slwfcc") == 1) GenericScreen::HideAlertEx("slwfcc");
  const uint32_t now = ZymGetSystemTime();
  if (steam.IsInLobby()) {
    m_bBeenInLobby = true;
    const uint32_t n = steam.GetLobbyMemberCount();
    if (steam.IsStarterPresent()) {
      // Each step with the starter present moves the limit forward, so it runs out only after the
      // starter has been away for kBrokenLobbyMs without a break.
      m_tBrokenLobbyTimeout = now + kBrokenLobbyMs;
    } else {
      // If the starter has not been seen at all, the time starts with the first step inside the
      // lobby.
      if (m_tBrokenLobbyTimeout == 0) m_tBrokenLobbyTimeout = now + kBrokenLobbyMs;
      if (now >= m_tBrokenLobbyTimeout) {
        GenericScreen::ShowAlertEx("sls", "FEText.Lobby.NotAvailable", "FEText.Okay", "", "", "", true);
        m_pState = &SteamLobbyScreen::Update_Wait_NoLobby;
        return;
      }
    }
    // n counts the members of the Steam lobby, while the alliances are counted from the roster;
    // both have to be satisfied.
    bool bReadyToGo = AllReady(n) && m.m_uAllianceCount > 1;
    const bool bOwner = steam.IsThisMyLobby();
    const uint32_t maxPlayers = steam.GetMaxPlayers();
    if (bOwner) {
      if (m_pStart) {
        m_pStart->SetVisible(true);
        if (bReadyToGo)
          m_pStart->Enable();
        else
          m_pStart->Disable();
      }
      // This comes after the button was set: the button depends on readiness alone, while the
      // automatic start below also needs the lobby to be full. With 3 of 4 players ready the
      // button is enabled, but nothing starts by itself.
      if (maxPlayers != NetSteam::kMaxPlayersAny) bReadyToGo = bReadyToGo && n >= maxPlayers;
    }
    // In a private lobby, or one without a fixed number of players, the start is left to the
    // owner. The other members follow when NetSteam begins to connect the players.
    if (steam.IsPrivateLobby() || maxPlayers == NetSteam::kMaxPlayersAny) {
      if (!bOwner && steam.IsTryingToConnectToPlayers()) OnGo();
    } else if (bReadyToGo) {
      OnGo();
    }
    return;
  }
  if (steam.IsWaitingToEnterLobby()) return;
  // The player is neither in a lobby nor on the way into one, so entering failed or the lobby was
  // lost. The last error only decides which text explains it.
  const bool bConflict = steam.GetLastError() == NetSteam::kError_MismatchedVersions;
  GenericScreen::ShowAlertEx("sls", bConflict ? "FEText.VersionConflict" : "FEText.Lobby.NotAvailable", "FEText.Okay",
                             "", "", "", true);
  m_pState = &SteamLobbyScreen::Update_Wait_NoLobby;
}

void SteamLobbyScreen::Update_WaitForInvitations() {
  FrontEndService* pMan = FrontEndService::Running();
  // The friend picker lies over the lobby until it pops itself; the lobby goes on only when it is
  // the active screen again.
  if (!pMan || pMan->GetActiveScreen() != this) return;
  m_uRedoSlots = 1;
  m_pState = &SteamLobbyScreen::Update_Idle;
}

void SteamLobbyScreen::Update_Wait_Ready_Master() {
  Module& m = State();
  NetSteam& steam = LobbySteam();
  if (GenericScreen::GetOptionEx("slwfc") == 2) {
    GenericScreen::HideAlertEx("slwfc");
    m_pState = &SteamLobbyScreen::Update_Idle;
    steam.EndGame();
    QuitLobbyScreen();
    return;
  }
  if (!steam.AreConnectionsReady()) {
    bool bSomebodyLeft = false;
    if (steam.GetMaxPlayers() == NetSteam::kMaxPlayersAny) {
      // Any of two to four: only a member named in the start has left.
      for (uint64_t id : m_StartMembers) {
        bool bPresent = false;
        for (uint32_t i = 0; i < steam.GetLobbyMemberCount() && !bPresent; ++i)
          bPresent = steam.GetLobbyPlayerID(i) == id;
        bSomebodyLeft = bSomebodyLeft || !bPresent;
      }
    } else {
      // In a lobby of fixed size, fewer members than the maximum are enough to call the start off.
      bSomebodyLeft = steam.GetLobbyMemberCount() < steam.GetMaxPlayers();
    }
    if (bSomebodyLeft) {
      GenericScreen::HideAlertEx("slwfc");
      GenericScreen::ShowAlertEx("slwfcc", "FEText.Lobby.SomebodyLeft", "FEText.Okay", "", "", "", true);
      m_pState = &SteamLobbyScreen::Update_Idle;
    }
    return;
  }
  // The flag makes IsTimeToPlay enter the match within this call. That call clears m_pState, so
  // the next step has to be set after it and not before.
  m.m_bPlay = true;
  IsTimeToPlay();
  m_pState = &SteamLobbyScreen::Update_Wait_Ready_3;
  GenericScreen::HideAlertEx("slwfc");
}

void SteamLobbyScreen::Update_Wait_Ready_Slave() {
  Module& m = State();
  NetSteam& steam = LobbySteam();
  if (GenericScreen::GetOptionEx("slwfc") == 2) {
    GenericScreen::HideAlertEx("slwfc");
    m_pState = &SteamLobbyScreen::Update_Idle;
    steam.EndGame();
    QuitLobbyScreen();
    return;
  }
  // Sends the local id without a token, which TakeReadyMessage accepts for a withdrawal. It does
  // not go through SendMessage, so the local row does not change to kReady_Withdrawing.
  auto withdraw = [&m]() {
    net::hMessage message;
    message.Init(kMsg_Withdrawal);
    message.Set64(m.m_uLocalPid);
    net::session.SendMessage(message);
  };
  if (steam.AreConnectionsReady()) {
    GenericScreen::HideAlertEx("slwfc");
    withdraw();
    // The member now waits for the match to come into play, for kReadyWaitMs at first.
    m.m_uReadyHack = ZymGetSystemTime() + kReadyWaitMs;
    m_pState = &SteamLobbyScreen::Update_Wait_Ready_4;
    return;
  }
  const Row* pLocal = FindRow(m.m_uLocalPid);
  if (!pLocal || pLocal->m_uReady != kReady_Yes) return;
  if (net::session.IsLocal() && m.m_uAllianceCount < 2) {
    ShowWaiting("FEText.TooFewAlliances", "FEText.Yes", "FEText.No");
    withdraw();
    m_pState = &SteamLobbyScreen::Update_Wait_Ready_3;
    return;
  }
  // The answer is read before ShowWaiting, further down, replaces the alert it belongs to.
  const int32_t option = GenericScreen::GetOptionEx("wfls");
  if (option == 3) {
    ClearPad();
    ShowWaiting("WiFi.Join.Waiting", "FEText.Yes", "FEText.No");
    withdraw();
    m.m_uReadyHack = ZymGetSystemTime() + kReadyWaitMs;
    m_pState = &SteamLobbyScreen::Update_Wait_Ready_4;
    return;
  }
  if (net::session.IsLocal()) {
    bool bAll = true;
    // This is stricter than AllReady: a player whose request is still open does not count as ready
    // here.
    for (uint32_t i = 0; i < m.m_uPlayerCount; ++i) bAll = bAll && m.m_Rows[i].m_uReady == kReady_Yes;
    ShowWaiting(bAll ? "WiFi.Host.Ready" : "WiFi.Host.Waiting");
    if (bAll && option == 1) m.m_bPlay = true;
  }
  IsTimeToPlay();
}

void SteamLobbyScreen::Update_Wait_Ready_3() {
  if (!net::session.IsConnectedToHost())
    WiFiError::SetError("FEText.Lobby.NotAvailable");
  else
    ShowWaiting("WiFi.Join.Waiting");
  // This step runs once: it puts up the waiting alert or sets the error, and the next step does
  // the waiting, so the alert is not rebuilt on each update.
  m_pState = &SteamLobbyScreen::Update_Wait_Ready_4;
}

void SteamLobbyScreen::Update_Wait_Ready_4() {
  Module& m = State();
  if (!net::session.IsConnectedToHost() || ZymGetSystemTime() > m.m_uReadyHack) {
    // The condition stays true on each further update, so IsBusy keeps the error from being set
    // again while one is under way.
    if (!WiFiError::IsBusy()) WiFiError::SetError("FEText.Lobby.NotAvailable");
    return;
  }
  if (IsTimeToPlay()) return;
  // Once the local player has a row, the time limit is lifted, and only losing the connection to
  // the host ends the wait.
  if (FindRow(m.m_uLocalPid)) m.m_uReadyHack = kNoDeadline;
}

void SteamLobbyScreen::Update_Wait_Cancel_1() {
  const int32_t option = GenericScreen::GetOptionEx("wfls");
  // No branch fits while nobody has answered, so the step simply runs again on the next update.
  if (option == 2) {
    ClearPad();
    GenericScreen::HideAlertEx("wfls");
    m_pState = &SteamLobbyScreen::Update_Idle;
  } else if (option == 1) {
    ClearPad();
    GenericScreen::HideAlertEx("wfls");
    QuitLobbyScreen();
  }
}

void SteamLobbyScreen::Update_Wait_Cancel_2() {
  // The match is reset and the screen popped only when both have finished closing; until then the
  // waiting alert stays up.
  if (net::session.IsBusy() || net::finder.IsBusy()) return;
  g_Network->ResetMatch(5);
  GenericScreen::HideAlertEx("wfls");
  State().m_bFrozen = true;
  m_pState = &SteamLobbyScreen::Update_Idle;
  m_bPopped = true;
  FrontEndService::Instance().ScreenStackPop(1);
}

void SteamLobbyScreen::Update_Wait_NoLobby() {
  if (GenericScreen::GetOptionEx("sls") != 1) return;
  GenericScreen::HideAlertEx("sls");
  QuitLobbyScreen();
}

void SteamLobbyScreen::Update_Wait_Kicked() {
  if (GenericScreen::GetOptionEx("slpk") != 1) return;
  GenericScreen::HideAlertEx("slpk");
  QuitLobbyScreen();
}

// ---- Slot menu and removal ---------------------------------------------------------

ScrolledMenu* SteamLobbyScreen::GetSlotMenu() const { return m_pSlotList ? m_pSlotList->pMenu() : nullptr; }

void SteamLobbyScreen::ModifySelectedTeam(uint32_t slot) {
  NetSteam& steam = LobbySteam();
  // Only the owner may change another player's row, and in a ranked lobby nobody may.
  if (!steam.IsThisMyLobby() || steam.GetGameStyle() == NetSteam::kStyle_Ranked) return;
  if (slot >= State().m_uPlayerCount) return;
  PopulateModifyTeam(slot);
  if (m_pSlotList) {
    m_pSlotList->SetVisible(true);
    SetCursor(m_pSlotList);
  }
}

void SteamLobbyScreen::PopulateModifyTeam(uint32_t slot) {
  static const char* const kAlliances[] = {"FEText.Alliance1", "FEText.Alliance2", "FEText.Alliance3",
                                           "FEText.Alliance4"};
  static const char* const kCounts[] = {"1", "2", "3", "4"};
  const Row& row = State().m_Rows[slot];
  m_bAllianceChanged = false;
  // The menu stays open over many updates while players may leave, so OnSlotMenuDone and OnKick
  // check this index against the player count again.
  m_uEditSlot = slot;
  ScrolledMenu* pMenu = GetSlotMenu();
  if (!pMenu) return;
  pMenu->ClearItems();
  std::string title = TextMan::GetText("FEText.ModifyTeamName").c_str();
  const size_t at = title.find("TeamName");
  // The placeholder has 8 letters. A translation without it is shown as it is.
  if (at != std::string::npos) title.replace(at, 8, row.m_strName.c_str());
  if (TextMenuItem* pTitle = pMenu->AddTextItem("title", "", kSlotTextSize * 1.5f, nullptr)) {
    pTitle->SetValue(XString(title.c_str()));
    pTitle->Disable();
  }
  const bool bForts = CommonGameData::GetFortsModeAlliancesSet();
  // The option rows write into m_uSlotAlliance and m_uSlotCount, not into the roster, so closing
  // the menu without confirming discards the choice. With two alliances on offer, alliance 3 is
  // shown as 1.
  m_uSlotAlliance = bForts ? row.m_uAlliance % 2 : row.m_uAlliance;
  if (OptionMenuItem* p = pMenu->AddOptionItem("alliance", "FEText.Alliance", const_cast<const char**>(kAlliances),
                                               bForts ? 2 : 4, 300.0f, &m_uSlotAlliance, 15.0f, nullptr,
                                               FE::Bind(&SteamLobbyScreen::OnAllianceChange, this), 0.5f))
    p->SetDefButtonText(XString("FEText.Back"), 1);
  // A team in the racing game has one creature.
  const bool bOne = CommonGameData::GetGameType() == 2;
  // The option's index is one less than the team size, so 3 creatures give 2. A size outside 1 to
  // 4 is shown as 4.
  m_uSlotCount = bOne ? 0 : (row.m_uCount >= 1 && row.m_uCount <= 4 ? row.m_uCount - 1 : 3);
  pMenu->AddOptionItem("count", "FEText.Creatures", const_cast<const char**>(kCounts), bOne ? 1 : 4, 300.0f,
                       &m_uSlotCount, 15.0f, nullptr, nullptr, 0.5f);
  // The entry for removing a player is left out on this player's own row, and OnKick checks the
  // same again.
  if (row.m_uId != State().m_uLocalPid)
    pMenu->AddTextItem("kick", "FEText.Kick", 15.0f, FE::Bind(&SteamLobbyScreen::OnKick, this));
  pMenu->AddTextItem("done", "FEText.Okay", 15.0f, FE::Bind(&SteamLobbyScreen::OnSlotMenuDone, this));
}

void SteamLobbyScreen::HideSlotMenu() {
  if (m_pSlotList) m_pSlotList->SetVisible(false);
  BaseWindow* pRoot = m_pRootWindow.Get();
  // The cursor goes back to the panel; otherwise the pad's buttons would still go to the hidden
  // list.
  if (BaseWindow* pLobby = pRoot ? pRoot->FindChild("LobbyScreen") : nullptr) SetCursor(pLobby);
}

void SteamLobbyScreen::OnSlotMenuDone() {
  // The host's table is what the alliance table distributes.
  Module& m = State();
  HideSlotMenu();
  if (m_uEditSlot >= m.m_uPlayerCount || !net::session.IsLocal()) return;
  Row& row = m.m_Rows[m_uEditSlot];
  row.m_uAlliance = std::min<uint32_t>(m_uSlotAlliance, 3);
  // Turns the option's index back into a size: index 2 gives 3 creatures. The limits keep the row
  // within what TakeTeamMessage expects from a member's team.
  row.m_uCount = CommonGameData::GetGameType() == 2 ? 1 : std::min<uint32_t>(m_uSlotCount, 3) + 1;
  SendMessage(kMsg_Alliances);
  UpdateAllianceCount();
  if (!m.m_bFrozen) Refresh();
}

void SteamLobbyScreen::OnKick() {
  const Module& m = State();
  if (m_uEditSlot >= m.m_uPlayerCount) return;
  const uint64_t id = m.m_Rows[m_uEditSlot].m_uId;
  if (id == kNoId || id == m.m_uLocalPid) return;
  HideSlotMenu();
  // The id is kept rather than the slot, because the rows may close up while the question is open
  // and the slot could then hold somebody else.
  m_uKickTarget = id;
  GenericScreen::ShowAlertEx("slk", "FEText.Lobby.KickConfirm", "FEText.Yes", "FEText.No", "", "", true);
}

void SteamLobbyScreen::CheckKick() {
  if (m_uKickTarget == 0) return;
  const int32_t option = GenericScreen::GetOptionEx("slk");
  // Zero means no answer yet. Any other answer ends the question, but only the first option
  // removes the member.
  if (option == 0) return;
  GenericScreen::HideAlertEx("slk");
  ClearPad();
  if (option == 1) KickMember(m_uKickTarget);
  m_uKickTarget = 0;
}

void SteamLobbyScreen::KickMember(uint64_t member) {
  // Ownership is checked again, since time has passed between opening the menu and the answer.
  if (!LobbySteam().IsThisMyLobby()) return;
  net::tPlayerIter it;
  for (it.Init(net::session); !it.Null(); it.Next()) {
    if (it.Player()->GetId() != member) continue;
    net::hPlayer player(it.Player());
    net::session.Kick(player);
    // The loop ends right after the kick, so the iterator is not used on a list that may have
    // changed.
    break;
  }
  // The session's kick ends the member's player; the line takes it out of
  // the Steam lobby.
  LobbySteam().KickPlayer(member);
}
