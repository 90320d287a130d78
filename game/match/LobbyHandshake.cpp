/*
 * Runs a session lobby as a state machine: LogicUpdate deals with a connection error first, then
 * lets Pump bring the player table up to date and take the waiting messages, and then calls the
 * step held in m_update. The steps lead from idle through the ready waits to the match start, or
 * through the cancel and kick questions. They handle no incoming message themselves; they watch
 * the ready states, token and alliance count that Pump has just updated. ResetForPush has to come
 * before the first update, because it installs the idle step.
 */
#include "match/LobbyHandshake.h"

#include <cstring>

#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClock.h"
#include "base/PlobsVAZUnit.h"
#include "core/GameOptionFlags.h"
#include "data/CommonGameData.h"
#include "data/GamerData.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "input/GamePad.h"
#include "input/VPadStatus.h"
#include "match/WiFiError.h"
#include "match/WiFiGameMachine.h"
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
#include "online/api/INetwork.h"
#include "online/api/ISteamLobbyScreen.h"
#include "profile/UserProfileMan.h"
#include "steamservice/api/ILobbyService.h"
#include "widgets/basescreens/GenericScreen.h"

int32_t g_WifiFortsMode = 0;

namespace sm = SessionMessages;

namespace {

const XVector3 kWaitingAlertPos = {0.0f, -25.0f, 0.0f};

bool Released(LobbyHandshake::Screen& screen, uint32_t button) { return (screen.LobbyPad().m_uReleased & button) != 0; }

// Wipes the whole pad state, so that a press one step has used is not found again by code reading
// the same pad later.
void ClearPad(LobbyHandshake::Screen& screen) { screen.LobbyPad() = GamePad(); }

XString NameOf(const net::hString& name) { return XString(name.GetText() ? name.GetText() : ""); }

}  // namespace

// ---- Queries --------------------------------------------------------------------------

uint64_t LobbyHandshake::HostId() {
  // An unknown owner becomes 0, and the message handlers treat 0 as no host, so until the owner is
  // known no sender passes as the host.
  const uint64_t owner = g_LobbyService->GetLobbyOwnerID();
  return owner == ILobbyService::kNoId ? 0 : owner;
}

uint32_t LobbyHandshake::CurrentRevision() {
  return net::IsInfra() ? net::session.GetRevision() : net::mailer::GetRevision();
}

bool LobbyHandshake::IsHost() const { return net::session.IsLocal(); }

bool LobbyHandshake::IsWarGameType() {
  const uint32_t type = CommonGameData::GetGameType();
  return type == 3 || type == 4 || g_bForceWarZone;
}

// Null for a player without a slot. LocalSlot goes through here too, so it is null while the table
// is empty, and callers have to check it.
LobbySlot* LobbyHandshake::FindSlot(uint64_t id) {
  for (uint32_t i = 0; i < m_player_count && i < kSlots; ++i)
    if (m_player_array[i].m_id == id) return &m_player_array[i];
  return nullptr;
}

// Counts the accepted slots from the front and compares that run with the player count. Accepted,
// accepted, asked gives 2 of 3 and so false; an empty table is not ready either.
bool LobbyHandshake::AllReady() const {
  uint32_t leading = 0;
  while (leading < m_player_count && leading < kSlots && m_player_array[leading].m_ready == LobbySlot::kReady_Accepted)
    ++leading;
  return m_player_count > 0 && leading == m_player_count;
}

uint64_t LobbyHandshake::RatingOfPoints(int64_t points) {
  // The floor of 1 matters because 0 to 9 points would divide to 0, which TakeTeamMessage refuses
  // in an all-gamers match. 257 points give 25, and 10000000 or more give 1000000.
  const uint64_t p = (uint64_t)points;
  if (p >= (1ull << 32) || p > 10000000) return 1000000;
  if (p <= 9) return 1;
  return p / 10;
}

// ---- Push -----------------------------------------------------------------------------

void LobbyHandshake::ResetForPush() {
  // The lobby messages are this lobby's from now on: the Steam lobby's
  // roster step would otherwise take them first.
  g_SteamLobbyScreen->HandOverSession();
  if (net::IsAdhoc()) net::mailer::Init();
  m_update = &LobbyHandshake::Update_Idle;
  m_bTFAOpen = m_bTFAShown = m_play = m_error = false;
  m_popped = false;
  // Token 0 means that nothing has been heard from the host yet: Update_Idle sends no ready
  // request until a host message has raised it. The host itself starts at 1.
  m_token = IsHost() ? 1u : 0u;
  // A time of 0 lies in the past, so the first Pump broadcasts at once.
  m_ping_send = 0;
  // This field has two uses. While idle in the player-match lobby it is the earliest time for a
  // ready request, here 1500 ms from now; once a request is sent it is the deadline for the
  // answer.
  m_ready_hack = m_column == kColumn_Player ? ZymGetSystemTime() + kFirstRequestMs : kNoTime;
  if (m_column == kColumn_Player) m_ping_send_ready_flag = 0;
  if (m_column == kColumn_Player && g_Network->IsMatchActive() && WiFiGame::GetMode() == WiFiGame::kMode_Unranked) {
    // After a match with the session kept the table stays; only the ready
    // states start again.
    for (LobbySlot& slot : m_player_array) slot.m_ready = LobbySlot::kReady_No;
    return;
  }
  for (LobbySlot& slot : m_player_array) {
    slot.Reset();
    slot.m_teamSize = 0;
  }
  m_local_pid = 0;
  m_player_count = 0;
  m_alliance_count = 0;
  m_names_count = 0;
  for (ZymPtr<TeamData>& pTeam : m_teams) pTeam = nullptr;
  m_bOverflowLogged = false;
}

// ---- Logic update -------------------------------------------------------------------------

LobbyHandshake::eUpdate LobbyHandshake::LogicUpdate(Screen& screen) {
  m_popped = false;
  // The open lobby tries to leave at the first sight of the error, and m_error keeps it from
  // trying again. The other two only note the error here and act on it below, in the first update
  // where it is no longer busy.
  if (WiFiError::IsBusy()) {
    GenericScreen::HideAlertEx(kAlert);
    if (m_column == kColumn_Open) {
      if (!m_error) {
        m_error = true;
        Update_Wait_Cancel_2(screen);
      }
    } else {
      m_error = true;
    }
    return kUpdate_Stop;
  }
  if (m_error && m_column != kColumn_Open) {
    m_error = false;
    Update_Wait_Cancel_2(screen);
    return kUpdate_Stop;
  }
  Pump(&screen);
  if (m_update) {
    (this->*m_update)(screen);
    // A popped screen no longer exists, so this has to return before the Refresh below could touch
    // it.
    if (m_popped) return kUpdate_Stop;
    const uint32_t revision = CurrentRevision();
    // Compared after the step has run. Refresh stores the new revision, so one change of revision
    // rebuilds the rows once.
    if (revision != m_revision && !front_end_hack_the_umpteenth) Refresh(screen);
  }
  if (IsHost() && m_bTFAOpen) {
    const int32_t option = GenericScreen::GetOptionEx(kTooFew);
    // The notice closes when it is answered or when a second alliance appears. m_bTFAShown then
    // keeps UpdateAllianceCount from opening it again before the next push.
    if (m_alliance_count >= 2 || option != 0) {
      ClearPad(screen);
      m_bTFAOpen = false;
      m_bTFAShown = true;
      GenericScreen::HideAlertEx(kTooFew);
    }
  }
  return kUpdate_Base;
}

void LobbyHandshake::Refresh(Screen& screen) {
  if (front_end_hack_the_umpteenth) return;
  m_revision = CurrentRevision();
  screen.KeepSelection(m_player_count);
  screen.Repopulate();
}

// ---- Pump ---------------------------------------------------------------------------------

void LobbyHandshake::AddSlot(uint64_t id, const XString& name, bool bLocal, bool bInfra, bool bHost,
                             bool bSeen[kSlots]) {
  if (m_player_count >= kSlots) {
    // The table has four slots; a fifth player takes no part.
    if (!m_bOverflowLogged)
      g_PlobsVAZ_LogContext.Warning().PrintF("LobbyHandshake: a fifth session player %s is not in the table\n",
                                             name.c_str());
    m_bOverflowLogged = true;
    return;
  }
  const uint32_t k = m_player_count;
  // Marks the new slot as present; without this, the closing-up loop in Pump would drop it in the
  // same call.
  bSeen[k] = true;
  if (bInfra && bHost) SendReply(sm::kType_NewPlayer, id, false);
  LobbySlot& slot = m_player_array[k];
  slot.Reset();
  slot.m_name = name;
  slot.m_id = id;
  slot.m_teamSize = 4;
  // Only the k players already in the table are weighed. With alliances 0 and 2 taken the newcomer
  // gets 1; in fort mode, 0, 0 and 1 make two even against one odd, so it also gets 1. On a
  // machine that is not the host, this choice holds until a roster from the host overwrites it.
  slot.m_alliance = ChooseAlliance(
      k, [this](uint32_t i) { return m_player_array[i].m_alliance; }, g_WifiFortsMode != 0);
  if (bHost && (m_column != kColumn_Open || !bInfra)) {
    // Raising the token makes requests sent before the newcomer was known out of date: when it
    // goes from 3 to 4, a request still carrying 3 is refused.
    if (m_column != kColumn_Open) ++m_token;
    SendMessage(sm::kType_Roster);
  }
  if (bLocal) {
    m_local_pid = id;
  } else if (bInfra) {
    ZymPtr<GamerData> pGamer = ZymCreate<GamerData>();
    if (pGamer) {
      pGamer->SetName(name);
      UserProfileMan::InsertGamer(pGamer.Get());
    }
  }
  m_player_count = k + 1;
}

// The players are matched before any message is taken, because messages take effect through
// FindSlot and one about a player without a slot changes nothing. With a null pScreen the table
// and the broadcasts are still kept up, but the newcomer notices stay queued and no rows are
// rebuilt.
void LobbyHandshake::Pump(Screen* pScreen) {
  if (!g_Network->IsMatchActive()) return;
  bool bSeen[kSlots] = {};
  bool bRefresh = false;
  const bool bHost = IsHost();
  const uint64_t host = HostId();
  // Looks up the id and, in the same pass, marks its slot as still in the session. Slots left
  // unmarked are dropped further down.
  auto seen = [&](uint64_t id) {
    for (uint32_t i = 0; i < m_player_count; ++i)
      if (m_player_array[i].m_id == id) return bSeen[i] = true;
    return false;
  };
  if (net::IsInfra()) {
    net::tPlayerIter it;
    for (it.Init(net::session); !it.Null(); it.Next()) {
      net::tPlayer* pPlayer = it.Player();
      const uint64_t id = pPlayer->GetId();
      if (seen(id)) continue;
      net::hPlayer player(pPlayer);
      // AddSlot adds nothing when the table is full, so the count is compared to tell whether the
      // rows really changed. A fifth player comes through here again in each pump, which is why
      // its warning is logged only once.
      const uint32_t before = m_player_count;
      AddSlot(id, NameOf(player.GetName()), pPlayer->IsLocal(), true, bHost, bSeen);
      bRefresh = bRefresh || m_player_count != before;
    }
  } else {
    for (int s = 0; s < (int)kSlots; ++s) {
      const uint64_t id = net::mailer::GetStreamId(s);
      if (id == 0) continue;
      if (!seen(id)) {
        const uint32_t before = m_player_count;
        AddSlot(id, NameOf(net::mailer::GetStreamName(s)), false, false, bHost, bSeen);
        bRefresh = bRefresh || m_player_count != before;
      }
      // Stream 0 is the local player's in ad hoc play. AddSlot is told false for bLocal there, so
      // the local id is set here.
      if (s == 0) m_local_pid = id;
    }
  }
  // The local player first.
  if (m_player_count > 0 && m_player_array[0].m_id != m_local_pid) {
    for (uint32_t i = 1; i < m_player_count; ++i) {
      if (m_player_array[i].m_id != m_local_pid) continue;
      std::swap(m_player_array[0], m_player_array[i]);
      // The marks have to move with the slots. If slot 0 has left and the local player sits in
      // slot 2, the marks no, yes, yes become yes, yes, no, and the loop below drops the right
      // one.
      std::swap(bSeen[0], bSeen[i]);
      break;
    }
  }
  // Slots of players who left are dropped; the rest close up.
  uint32_t kept = 0;
  // Closes the gaps without changing the order, so the local player stays in front. With A, B and
  // C where B has left, C moves to index 1, the count becomes 2 and index 2 is reset.
  for (uint32_t i = 0; i < m_player_count; ++i) {
    if (!bSeen[i]) {
      bRefresh = true;
      continue;
    }
    if (kept != i) m_player_array[kept] = m_player_array[i];
    ++kept;
  }
  for (uint32_t i = kept; i < m_player_count; ++i) m_player_array[i].Reset();
  m_player_count = kept;
  UpdateAllianceCount();

  // The handler stands before bRefresh in the or: the other way round, once one message had
  // changed something, the following ones would be received but never handled.
  for (net::hMessage message = net::session.RecvMessage(sm::kType_Roster, sm::kType_Rating); message.IsValid();
       message = net::session.RecvMessage(sm::kType_Roster, sm::kType_Rating))
    bRefresh = TakeTeamMessage(message, bHost, host) || bRefresh;
  if (pScreen) {
    // The newcomer notices are the table's own; nothing reads them.
    while (net::session.RecvMessage(sm::kType_NewPlayer, sm::kType_NewPlayer).IsValid()) {
    }
  }
  // Taken after the team messages, because a rating from the host can raise the own token, and an
  // acceptance counts only when its token equals the own one.
  for (net::hMessage message = net::session.RecvMessage(sm::kType_ReadyAsk, sm::kType_ReadyClearAll); message.IsValid();
       message = net::session.RecvMessage(sm::kType_ReadyAsk, sm::kType_ReadyClearAll))
    bRefresh = TakeReadyMessage(message, bHost, host) || bRefresh;
  // Counted again because a roster may just have moved players to other alliances, and the step
  // that runs next relies on the count.
  UpdateAllianceCount();

  const uint32_t now = ZymGetSystemTime();
  // The state is repeated every 500 ms in the open lobby and every 100 ms in the others. A
  // receiver that had no slot for a player yet therefore gets the same facts again in a later
  // round.
  if (now > m_ping_send) {
    m_ping_send = now + BroadcastPeriod();
    SendMessage(sm::kType_Rating);
    SendMessage(sm::kType_Affiliation);
    if (bHost) SendMessage(sm::kType_Roster);
  }
  if (m_column == kColumn_Player) {
    // An accepted player keeps asking every 500 ms, and the host judges each request anew by its
    // token. After the token has risen, the acceptance is thus either confirmed under the new
    // value or taken back.
    if (now > m_ping_send_ready_flag) {
      m_ping_send_ready_flag = now + kReadyResendMs;
      const LobbySlot* pLocal = LocalSlot();
      if (pLocal && pLocal->m_ready == LobbySlot::kReady_Accepted) SendMessage(sm::kType_ReadyAsk);
    }
    while (net::session.RecvMessage(sm::kType_TurnStart, sm::kType_TurnPad).IsValid()) {
    }
  }
  // One rebuild covers everything that changed in this pump, however many messages there were.
  if (bRefresh && pScreen) Refresh(*pScreen);
}

// ---- Messages -------------------------------------------------------------------------------

bool LobbyHandshake::TakeTeamMessage(net::hMessage& message, bool bHost, uint64_t host) {
  const uint64_t sender = message.GetSender();
  const bool bFromHost = host != 0 && sender == host;
  const sm::Rights rights;
  switch (message.GetType()) {
    case sm::kType_Roster: {
      sm::Roster roster;
      if (sm::Read(message, rights, &roster) != sm::kStatus_Ok) return false;
      if (!bFromHost) return Refuse(message, "the roster is the host's");
      // Every row of a player in the table holds a team of 1 to 4
      // creatures; rows of players not in the table yet change nothing.
      for (const sm::Roster::Row& record : roster.m_rows)
        if (FindSlot(record.m_id) && record.m_creatures < 1)
          return Refuse(message, "a player's team holds no creature");
      // A second pass, begun only once all rows have been checked, so a refused roster leaves the
      // table as it was instead of half applied.
      for (const sm::Roster::Row& record : roster.m_rows) {
        LobbySlot* pSlot = FindSlot(record.m_id);
        if (!pSlot) continue;
        pSlot->m_alliance = record.m_alliance;
        pSlot->m_teamSize = record.m_creatures;
      }
      return true;
    }
    case sm::kType_Affiliation: {
      // A player not yet in its own table sends the type alone.
      if (message.GetUnread() == 0) return false;
      sm::Affiliations sides;
      if (sm::Read(message, rights, &sides) != sm::kStatus_Ok) return false;
      // A player has one slot, and reports only its own side.
      if (sides.m_count != 1) return Refuse(message, "a player reports one side");
      if (sides.m_rows[0].m_id != sender) return Refuse(message, "it names another player");
      LobbySlot* pSlot = FindSlot(sender);
      if (!pSlot) return false;
      pSlot->m_affiliation = sides.m_rows[0].m_affiliation;
      return true;
    }
    case sm::kType_Rating: {
      sm::Rating rating;
      if (sm::Read(message, rights, &rating) != sm::kStatus_Ok) return false;
      // A player reports only its own status.
      if (rating.m_id != sender) return Refuse(message, "it names another player");
      // In the all-gamers match every player rates itself by its points
      // (at least 1); in the others nobody rates.
      const bool bRated = g_Network->IsMatchActive() && WiFiGame::GetMode() == WiFiGame::kMode_AllGamers;
      if (bRated ? rating.m_rating < 1 : rating.m_rating != 0)
        return Refuse(message, bRated ? "a rating of 0 in a rated match" : "a rating in a match without ratings");
      LobbySlot* pSlot = FindSlot(rating.m_id);
      if (!pSlot) return false;
      pSlot->m_completion = rating.m_completion;
      pSlot->m_rating = rating.m_rating;
      // Only the host's token is the lobby's version; the host keeps its own.
      if (bFromHost && !bHost && rating.m_token > m_token) m_token = rating.m_token;
      return true;
    }
    // Nothing of this message is read; the true result only makes Pump rebuild the rows.
    case 159:
      return true;
    default:
      return false;  // 160 is taken and dropped.
  }
}

bool LobbyHandshake::Refuse(const net::hMessage& message, const char* pWhy) {
  g_PlobsVAZ_LogContext.Warning().PrintF("LobbyHandshake: message %u from %llx refused: %s\n",
                                         (unsigned)message.GetType(), (unsigned long long)message.GetSender(), pWhy);
  return false;
}

void LobbyHandshake::SendReply(uint8_t type, uint64_t id, bool bToken) {
  net::hMessage reply;
  reply.Init(type);
  reply.Set64(id);
  if (bToken) reply.Set32(m_token);
  net::session.SendMessage(reply);
}

bool LobbyHandshake::TakeReadyMessage(net::hMessage& message, bool bHost, uint64_t host) {
  const uint64_t sender = message.GetSender();
  const bool bFromHost = host != 0 && sender == host;
  const sm::Rights rights;
  const uint8_t type = message.GetType();
  uint64_t id = 0;
  uint32_t token = 0;
  bool bHasToken = false;
  uint32_t reserved = 0;
  bool bHasReserved = false;
  uint32_t slotCount = 0;
  // The request, its two answers and the withdrawal share one layout. A withdrawal is sent without
  // a token, so whether one was present is kept separately. The remaining types carry an id alone.
  if (type >= sm::kType_ReadyAsk && type <= sm::kType_ReadyWithdraw) {
    sm::Ready ready;
    if (sm::Read(message, rights, &ready) != sm::kStatus_Ok) return false;
    id = ready.m_id;
    token = ready.m_token;
    bHasToken = ready.m_bHasToken;
    slotCount = ready.m_slotCount;
    bHasReserved = ready.m_slotCount == 1;
    reserved = ready.m_slots[0];
  } else {
    sm::IdOnly only;
    if (sm::Read(message, rights, &only) != sm::kStatus_Ok) return false;
    id = only.m_id;
  }
  // Who may send what: a player asks and withdraws only for itself, and
  // the answers are the host's.
  switch (type) {
    case sm::kType_ReadyAsk:
      if (id != sender) return Refuse(message, "it asks for another player");
      if (!bHasToken) return Refuse(message, "a request without the lobby's token");
      // Only the player-match lobby's request carries the player's one
      // reserved word.
      if (slotCount > (m_column == kColumn_Player ? 1u : 0u)) return Refuse(message, "more words than a request has");
      break;
    case sm::kType_ReadyWithdraw:
      if (id != sender) return Refuse(message, "it withdraws another player");
      break;
    default:
      if (!bFromHost) return Refuse(message, "only the host answers");
      break;
  }
  LobbySlot* pSlot = FindSlot(id);
  if (m_player_count == 0 || !pSlot) return false;
  switch (type) {
    case sm::kType_ReadyAsk: {
      if (m_column == kColumn_Player && bHasReserved) pSlot->m_reserved = reserved;
      // The host does not mark the slot here; its state changes when the answer itself is handled.
      // The answer carries the host's token: a request with 4 against 5 is refused with 5, from
      // which the asker can catch up. Once the start is decided, every request is refused.
      if (bHost) SendReply(token != m_token || m_play ? sm::kType_ReadyRefused : sm::kType_ReadyAccepted, id, true);
      return false;
    }
    case sm::kType_ReadyRefused:
      if (m_column == kColumn_Open) {
        // In the open lobby a refusal older than the own token is out of date and ignored. In the
        // other lobbies a guest takes over the host's higher token, so that its next request can
        // match.
        if (token < m_token) return false;
      } else if (!bHost && token > m_token) {
        // The host keeps its own token.
        m_token = token;
      }
      pSlot->m_ready = LobbySlot::kReady_No;
      return true;
    case sm::kType_ReadyAccepted:
      // An acceptance for another token belongs to a different state of the lobby and leaves the
      // slot as it is.
      if (token == m_token) pSlot->m_ready = LobbySlot::kReady_Accepted;
      return true;
    case sm::kType_ReadyWithdraw:
      // Once the start is decided a player can no longer withdraw. Otherwise the host clears the
      // slot at once and tells the rest with the withdrawn reply.
      if (!bHost || m_play) return false;
      pSlot->m_ready = LobbySlot::kReady_No;
      SendReply(sm::kType_ReadyWithdrawn, id, false);
      return true;
    case sm::kType_ReadyWithdrawn:
      pSlot->m_ready = LobbySlot::kReady_No;
      return true;
    case sm::kType_ReadyClearAll:
      if (bHost) return false;
      for (uint32_t i = 0; i < m_player_count; ++i) m_player_array[i].m_ready = LobbySlot::kReady_No;
      return false;
    default:
      return false;
  }
}

void LobbyHandshake::SendMessage(uint8_t type) {
  net::hMessage message;
  switch (type) {
    case sm::kType_ReadyAsk: {
      // This form adds the slot's reserved word, which the other lobbies refuse as one word too
      // many. Update_Idle builds their request itself.
      if (m_column != kColumn_Player) return;
      message.Init(type);
      message.Set64(m_local_pid);
      message.Set32(m_token);
      if (const LobbySlot* pLocal = LocalSlot()) message.Set32(pLocal->m_reserved);
      break;
    }
    case sm::kType_Roster:
      message.Init(type);
      // The roster always has four rows. Unused rows carry kNoId, which matches no player in the
      // receiver's table, so they are passed over there.
      for (uint32_t i = 0; i < kSlots; ++i) {
        const LobbySlot& slot = m_player_array[i];
        const bool bUsed = i < m_player_count;
        message.Set64(bUsed ? slot.m_id : kNoId);
        message.Set8(bUsed ? (uint8_t)slot.m_alliance : 0);
        message.Set8(bUsed ? (uint8_t)slot.m_teamSize : 4);
      }
      break;
    case sm::kType_Affiliation:
      message.Init(type);
      if (const LobbySlot* pLocal = LocalSlot()) {
        message.Set64(m_local_pid);
        message.Set8(pLocal->m_affiliation);
      }
      break;
    case sm::kType_Rating: {
      // Stays 0 outside the all-gamers match, because receivers refuse any other rating there.
      uint64_t rating = 0;
      if (g_Network->IsMatchActive() && WiFiGame::GetMode() == WiFiGame::kMode_AllGamers)
        rating = RatingOfPoints(WiFiStats::g_allgamers_points[WiFiStats::kMode_Permanent]);
      message.Init(type);
      message.Set64(m_local_pid);
      message.Set8((uint8_t)WiFiStats::GetCompletionRate());
      message.Set64(rating);
      // Each player sends its token, but receivers take it over only from the host.
      message.Set32(m_token);
      break;
    }
    default:
      return;
  }
  net::session.SendMessage(message);
}

void LobbyHandshake::UpdateAllianceCount() {
  // Alliances 0, 0 and 2 count as two. The notice is for a host with at least one other player
  // while everyone shares a single alliance; it needs m_self and opens at most once per push.
  m_alliance_count = CountAlliances(m_player_count, [this](uint32_t i) { return m_player_array[i].m_alliance; });
  if (m_self && IsHost() && !m_bTFAOpen && !m_bTFAShown && m_alliance_count < 2 && m_player_count > 1) {
    m_bTFAOpen = true;
    if (GenericScreen* pAlerts = GenericScreen::GetInstanceEx())
      pAlerts->ShowAlert(kTooFew, "FEText.TooFewAlliances", kWaitingAlertPos, "FEText.Yes", "FEText.No", "", "", true);
  }
}

// ---- The local team -----------------------------------------------------------------------------

void LobbyHandshake::ListProfileTeams() {
  // m_teams and m_names share their index, so both are filled together. Teams beyond the sixteenth
  // are left out.
  m_names_count = 0;
  for (ZymPtr<TeamData>& pTeam : m_teams) pTeam = nullptr;
  UserProfileMan::TeamIter iter(UserProfileMan::kDataAccess_Current);
  for (TeamData* pTeam = iter.Next(); pTeam && m_names_count < kMaxTeams; pTeam = iter.Next()) {
    m_teams[m_names_count] = ZymPtr<TeamData>(pTeam);
    const StringName* pTitle = pTeam->GetTitle();
    XString name;
    // A translatable title holds the key of a text, which is looked up; any other title is shown
    // as it is.
    if (pTitle) name = pTitle->GetTranslatable() ? TextMan::GetText(pTitle->GetName().c_str()) : pTitle->GetName();
    m_names[m_names_count] = name;
    ++m_names_count;
  }
}

void LobbyHandshake::MakeLocalTeam() {
  m_localTeam = nullptr;
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (pData) pData->ClearGameTeams();
  // Only as many characters as m_sTeamName has are compared, so "Red" would also match a team
  // called "Redbacks" if that one is listed first. The search runs over m_teams, so
  // ListProfileTeams has to have filled it.
  const size_t length = std::strlen(m_sTeamName.c_str());
  TeamData* pChosen = nullptr;
  TeamData* pFirst = nullptr;
  for (const ZymPtr<TeamData>& pTeam : m_teams) {
    if (!pTeam) continue;
    if (!pFirst) pFirst = pTeam.Get();
    const StringName* pTitle = pTeam->GetTitle();
    const char* pText = pTitle ? pTitle->GetName().c_str() : "";
    if (std::strncmp(pText, m_sTeamName.c_str(), length) == 0) {
      pChosen = pTeam.Get();
      break;
    }
  }
  // A team name that matches no team takes the first team.
  if (!pChosen) pChosen = pFirst;
  // Without a team m_localTeam stays null, and ApplyLocalSlot then does nothing.
  if (!pChosen) {
    g_PlobsVAZ_LogContext.Warning().PrintF("LobbyHandshake: the profile has no team for the lobby's game slot\n");
    return;
  }
  // The lobby's alliance, size and side are written to a clone, so the team held in m_teams keeps
  // its own values.
  m_localTeam = ZymPtr<TeamData>(static_cast<TeamData*>(pChosen->CreateClone()));
  if (m_localTeam && pData) pData->AppendGameSlot(m_localTeam.Get(), 0, XString(""));
}

void LobbyHandshake::ApplyLocalSlot() {
  if (!m_localTeam) return;
  // With an empty table LocalSlot would be null, so the first slot's values are used instead.
  const LobbySlot* pSlot = m_player_count == 0 ? &m_player_array[0] : LocalSlot();
  if (!pSlot) return;
  // Slots number alliances from 0 and the team numbers its groups from 1: alliance 0 becomes group
  // 1, and 3 becomes 4.
  m_localTeam->SetAlliedGroup((unsigned char)(pSlot->m_alliance + 1));
  m_localTeam->SetNumPlobs((unsigned char)pSlot->m_teamSize);
  const bool bSide = m_column == kColumn_Ranked ? FrontEndService::Instance().GetSkin() != 0 : IsWarGameType();
  if (bSide) m_localTeam->SetAffiliation(pSlot->m_affiliation);
}

// ---- Start and leaving ---------------------------------------------------------------------------

bool LobbyHandshake::IsTimeToPlay(Screen& screen) {
  (void)screen;
  // The open lobby builds its team only at the start, further down. The others bring the existing
  // copy up to date on each call, whether or not the match is due.
  if (m_column != kColumn_Open) ApplyLocalSlot();
  // The host sets m_play itself in Update_Wait_Ready_2; a guest learns of the start here, from the
  // network reporting the match in play.
  m_play = m_play || g_Network->IsMatchInPlay();
  if (m_play && m_update) {
    if (m_column == kColumn_Open) {
      MakeLocalTeam();
      ApplyLocalSlot();
    }
    GenericScreen::HideAlertEx(kAlert);
    if (CommonGameData* pData = CommonGameData::c_pTheInstance) {
      const uint32_t type = CommonGameData::GetGameType();
      const bool bWar = pData->GetSinglePlayerMode() == 4 || type == 3 || type == 4 || g_bForceWarZone;
      pData->SetReturnScreen(bWar ? 7 : 2);
    }
    net::prober::Stop();
    net::confab::Play();
    // From here on Refresh does nothing, so the lobby's rows are not rebuilt once the match is
    // starting.
    front_end_hack_the_umpteenth = true;
    m_ready_hack = kNoTime;
    // The start runs once: afterwards the lobby has no step.
    m_update = nullptr;
    g_MatchStart->EnterPlay();
  }
  return m_play;
}

void LobbyHandshake::OnCancel() {
  // Ignored while GenericScreen is up, so that m_update is not taken away from a step waiting for
  // its own answer.
  if (m_play || GenericScreen::IsOnScreen()) return;
  ShowAlert("WiFi.Req.LeaveLobby", true);
  m_update = &LobbyHandshake::Update_Wait_Cancel_1;
}

void LobbyHandshake::ToggleAffiliation(Screen& screen) {
  LobbySlot* pLocal = LocalSlot();
  if (!pLocal) return;
  pLocal->m_affiliation = pLocal->m_affiliation == 2 ? 1 : 2;
  SendMessage(sm::kType_Affiliation);
  Refresh(screen);
}

void LobbyHandshake::StartKick(uint64_t id, const XString& name) {
  // The id is kept rather than the slot's index, because the slots can close up before the
  // question is answered.
  m_kick_pid = id;
  const XString text = TextMan::SearchReplace(TextMan::GetText("WiFi.Req.Kick"), "GAMER", name.c_str());
  ShowAlert(text.c_str(), true);
  m_update = &LobbyHandshake::Update_Wait_Kick_1;
}

// ---- Steps ------------------------------------------------------------------------------------------

void LobbyHandshake::ShowAlert(const char* pText, bool bYesNo) {
  if (GenericScreen* pAlerts = GenericScreen::GetInstanceEx())
    pAlerts->ShowAlert(kAlert, pText, kWaitingAlertPos, bYesNo ? "FEText.Yes" : "", bYesNo ? "FEText.No" : "", "", "",
                       true);
}

// Raises the error as well as returning false, so the steps that ignore the result still report a
// lost host.
bool LobbyHandshake::ConnectionCheck() {
  if (net::session.IsConnectedToHost()) return true;
  WiFiError::SetError(WiFiError::kError_NotAvailable);
  return false;
}

void LobbyHandshake::Update_Idle(Screen& screen) {
  ConnectionCheck();
  if (m_token == 0) return;
  const uint32_t button = m_column == kColumn_Open ? VPadStatus::kTriangle : VPadStatus::kCross;
  if (!Released(screen, button)) return;
  const uint32_t now = ZymGetSystemTime();
  // Outside the open lobby nobody can ask to be ready while all players share one alliance.
  if (m_column != kColumn_Open && m_alliance_count <= 1) return;
  if (m_column == kColumn_Player && now < m_ready_hack) return;
  ClearPad(screen);
  ShowAlert(IsHost() ? "WiFi.Host.Waiting" : "WiFi.Join.Waiting", true);
  if (m_column == kColumn_Player) {
    SendMessage(sm::kType_ReadyAsk);
  } else {
    net::hMessage message;
    message.Init(sm::kType_ReadyAsk);
    message.Set64(m_local_pid);
    message.Set32(m_token);
    net::session.SendMessage(message);
  }
  // Update_Wait_Ready_1 waits for exactly this state to change, which happens when Pump handles
  // the host's answer.
  if (LobbySlot* pLocal = LocalSlot()) pLocal->m_ready = LobbySlot::kReady_Asked;
  m_ready_hack = now + kReadyWaitMs;
  m_update = &LobbyHandshake::Update_Wait_Ready_1;
}

void LobbyHandshake::BackToIdleAfterWait() {
  if (LobbySlot* pLocal = LocalSlot()) pLocal->m_ready = LobbySlot::kReady_No;
  // 0 allows a new request at once in the player-match lobby, where Update_Idle compares the time
  // with this field.
  m_ready_hack = m_column == kColumn_Player ? 0 : kNoTime;
  GenericScreen::HideAlertEx(kAlert);
  m_update = &LobbyHandshake::Update_Idle;
}

void LobbyHandshake::Update_Wait_Ready_1(Screen&) {
  if (!ConnectionCheck()) return;
  const uint32_t now = ZymGetSystemTime();
  // An unanswered request ends differently by lobby: after 20 seconds the open lobby raises the
  // connection error, while the others quietly go back to idle and can ask again.
  if (m_column == kColumn_Open && now > m_ready_hack) {
    WiFiError::SetError(WiFiError::kError_NotAvailable);
    return;
  }
  LobbySlot* pLocal = LocalSlot();
  if (!pLocal) return;
  if (m_column != kColumn_Open && now > m_ready_hack) {
    BackToIdleAfterWait();
    return;
  }
  if (pLocal->m_ready == LobbySlot::kReady_Asked) return;
  // kNoTime is the largest 32-bit value, so no time is later than it and the deadline is off.
  m_ready_hack = kNoTime;
  GenericScreen::HideAlertEx(kAlert);
  if (pLocal->m_ready == LobbySlot::kReady_Accepted) {
    ShowAlert(IsHost() ? "WiFi.Host.Waiting" : "WiFi.Join.Ready", true);
    m_update = &LobbyHandshake::Update_Wait_Ready_2;
  } else {
    if (m_column == kColumn_Player) m_ready_hack = 0;
    m_update = &LobbyHandshake::Update_Idle;
  }
}

void LobbyHandshake::Update_Wait_Ready_2(Screen& screen) {
  if (!ConnectionCheck()) return;
  LobbySlot* pLocal = LocalSlot();
  if (!pLocal) return;
  // The acceptance can be lost while waiting, for instance when a repeated request is refused; the
  // player then has to ask again.
  if (pLocal->m_ready != LobbySlot::kReady_Accepted) {
    GenericScreen::HideAlertEx(kAlert);
    if (m_column == kColumn_Player) m_ready_hack = 0;
    m_update = &LobbyHandshake::Update_Idle;
    return;
  }
  const bool bHost = IsHost();
  if (!bHost || m_alliance_count >= 2) {
    // Read before the host's alert is hidden and shown anew below, which happens in each update of
    // this step.
    int32_t option = GenericScreen::GetOptionEx(kAlert);
    if (bHost) {
      const bool bAll = AllReady();
      // The host confirms the start with Cross on the alert, which answers
      // it as option 1. The alert screen's pad takes input only while it is
      // the front end's active screen; otherwise the press reaches the
      // lobby screen's own pad, which counts the same.
      if (option == 0 && bAll) {
        GenericScreen* pAlerts = GenericScreen::GetInstanceEx();
        if ((pAlerts && (pAlerts->GetPad().m_uReleased & VPadStatus::kCross) != 0) ||
            Released(screen, VPadStatus::kCross))
          option = 1;
      }
      GenericScreen::HideAlertEx(kAlert);
      ShowAlert(bAll ? "WiFi.Host.Ready" : "WiFi.Host.Waiting", false);
      const bool bAlliances = m_column == kColumn_Open || m_alliance_count > 1;
      if (bAll && bAlliances && option == 1) m_play = true;
    }
    IsTimeToPlay(screen);
    return;
  }
  GenericScreen::HideAlertEx(kAlert);
  ShowAlert("FEText.TooFewAlliances", true);
  net::hMessage message;
  // The alliances fell below two after the host was accepted, so it withdraws its own request.
  // Update_Wait_Ready_3 then waits for the notice to be answered.
  message.Init(sm::kType_ReadyWithdraw);
  message.Set64(m_local_pid);
  net::session.SendMessage(message);
  m_update = &LobbyHandshake::Update_Wait_Ready_3;
}

void LobbyHandshake::Update_Wait_Ready_3(Screen& screen) {
  ConnectionCheck();
  const int32_t option = GenericScreen::GetOptionEx(kAlert);
  // Either answer leads on; 0 means the notice is still open.
  if (option != 1 && option != 2) return;
  ClearPad(screen);
  GenericScreen::HideAlertEx(kAlert);
  ShowAlert("WiFi.Join.Waiting", true);
  m_update = &LobbyHandshake::Update_Wait_Ready_4;
}

void LobbyHandshake::Update_Wait_Ready_4(Screen& screen) {
  if (!ConnectionCheck() || ZymGetSystemTime() > m_ready_hack) {
    WiFiError::SetError(WiFiError::kError_NotAvailable);
    return;
  }
  // After a start m_update is null. Going on from here could put the idle step back and bring the
  // finished lobby to life again.
  if (IsTimeToPlay(screen)) return;
  LobbySlot* pLocal = LocalSlot();
  if (!pLocal) return;
  m_ready_hack = kNoTime;
  if (pLocal->m_ready != LobbySlot::kReady_Accepted) {
    GenericScreen::HideAlertEx(kAlert);
    if (m_column == kColumn_Player) m_ready_hack = 0;
    m_update = &LobbyHandshake::Update_Idle;
  }
}

void LobbyHandshake::Update_Wait_Cancel_1(Screen& screen) {
  const int32_t option = GenericScreen::GetOptionEx(kAlert);
  if (option == 2) {
    ClearPad(screen);
    GenericScreen::HideAlertEx(kAlert);
    m_update = &LobbyHandshake::Update_Idle;
  } else if (option == 1) {
    ClearPad(screen);
    GenericScreen::HideAlertEx(kAlert);
    ShowAlert("WiFi.Pen.LeaveLobby", true);
    // The match is left before the session and the finder are closed down. Both may stay busy for
    // a while, so the next step waits for them before popping the screen.
    g_Network->LeavePlay();
    net::session.Kill();
    net::finder.Kill();
    m_update = &LobbyHandshake::Update_Wait_Cancel_2;
  }
}

void LobbyHandshake::Update_Wait_Cancel_2(Screen&) {
  // Called as a step and also straight from LogicUpdate's error path. While either is still busy
  // it changes nothing.
  if (net::session.IsBusy() || net::finder.IsBusy()) return;
  g_Network->ResetMatch(WiFiGame::kMode_Offline);
  GenericScreen::HideAlertEx(kAlert);
  front_end_hack_the_umpteenth = true;
  m_update = &LobbyHandshake::Update_Idle;
  // Set before the pop so that LogicUpdate, on return, knows the screen is gone. The flag belongs
  // to this object, which outlives the screen.
  m_popped = true;
  // The pop frees the screen: nothing of it is touched afterwards.
  FrontEndService::Instance().ScreenStackPop(1);
}

void LobbyHandshake::Update_Wait_Kick_1(Screen& screen) {
  const int32_t option = GenericScreen::GetOptionEx(kAlert);
  if (option == 2) {
    ClearPad(screen);
    GenericScreen::HideAlertEx(kAlert);
    m_ready_hack = 0;
    m_update = &LobbyHandshake::Update_Idle;
  } else if (option == 1) {
    ClearPad(screen);
    GenericScreen::HideAlertEx(kAlert);
    if (net::IsAdhoc()) {
      net::confab::Kick(m_kick_pid);
    } else {
      // In a session the player is looked up again by id. One who has left in the meantime is not
      // found, and nobody is kicked.
      net::tPlayerIter it;
      for (it.Init(net::session); !it.Null(); it.Next()) {
        if (it.Player()->GetId() != m_kick_pid) continue;
        net::hPlayer player(it.Player());
        net::session.Kick(player);
        break;
      }
    }
    ShowAlert("WiFi.Pen.Kick", true);
    m_update = &LobbyHandshake::Update_Wait_Kick_2;
  }
}

void LobbyHandshake::Update_Wait_Kick_2(Screen&) {
  // Does not wait for the kick to finish: the pending notice goes at the next update, and Pump
  // drops the slot once the player is no longer in the session.
  GenericScreen::HideAlertEx(kAlert);
  m_ready_hack = 0;
  m_update = &LobbyHandshake::Update_Idle;
}
