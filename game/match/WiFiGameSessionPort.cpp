/*
 * Carries the networked match's port calls into the running game. Messages, members and session
 * control go to the net layer, beats and the starter to the lobby service, clocks to the engine
 * and the task manager, and slots and teams to the common game data. Most of the work is plain
 * forwarding; the state held here is the two resource instances of the stall display and one
 * statistics editor. ShowStall creates the instances on demand and HideStall drops them. PostStats
 * starts a save, which IsStatsBusy and KillStats then follow or stop.
 */
#include "match/WiFiGameSessionPort.h"

#include <cstdio>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClock.h"
#include "Xrm/GRM.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XSpriteSetInstance.h"
#include "Xrm/XTextInstance.h"
#include "data/CommonGameData.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "flow/GameFlow.h"
#include "flow/GameFlowService.h"
#include "flow/PauseUtil.h"
#include "frontend/TextMan.h"
#include "match/WiFiData.h"
#include "match/WiFiError.h"
#include "match/WiFiGameMachine.h"
#include "match/WiFiStats.h"
#include "match/WiFiThrottle.h"
#include "net/confab.h"
#include "net/despatch.h"
#include "net/hFinder.h"
#include "net/hPlayer.h"
#include "net/hSession.h"
#include "net/mailer.h"
#include "net/net.h"
#include "net/prober.h"
#include "net/tPlayer.h"
#include "net/tPlayerIter.h"
#include "social/UserProfileUtils.h"
#include "steamservice/SteamAchievements.h"
#include "steamservice/api/ILobbyService.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "turns/TeamLogic.h"
#include "turns/TurnsService.h"
#include "widgets/basescreens/GenericScreen.h"

// Built on the first call and kept until the program exits, so every caller shares the same stall
// display and statistics editor.
WiFiGameSessionPort& WiFiGameSessionPort::Instance() {
  static WiFiGameSessionPort s_port;
  return s_port;
}

// A lost hub starts the network error here, so that the match that ends
// with it shows why rather than a plain "no longer available".
bool WiFiGameSessionPort::IsOnline() { return !WiFiError::CheckHub() && (net::IsInfra() || net::IsAdhoc()); }

// An invalid message is dropped without a word: the caller gets no sign that nothing was sent.
void WiFiGameSessionPort::Send(const net::hMessage& message) {
  if (message.IsValid()) net::session.SendMessage(message);
}

net::hMessage WiFiGameSessionPort::Recv(uint8_t low, uint8_t high) { return net::session.RecvMessage(low, high); }

// Returns how many members there are, not how many were written: entries past capacity are counted
// but not stored. With capacity 2 and three members, two entries are filled and 3 comes back, so a
// caller must hold the result to its capacity before it walks the arrays.
uint32_t WiFiGameSessionPort::GetMembers(uint64_t* pIds, bool* pLocal, uint32_t capacity) {
  uint32_t n = 0;
  if (!net::IsInfra()) {
    // The ad-hoc membership's four connections; the first is this machine.
    for (int i = 0; i < 4; ++i) {
      const uint64_t id = net::confab::GetConnectionId(i);
      // An id of 0 marks a connection without a member. Skipping it keeps the output packed, so an
      // index in pIds is not a connection number; that is why the local test below uses i and not
      // n.
      if (id == 0) continue;
      if (n < capacity) {
        pIds[n] = id;
        pLocal[n] = i == 0;
      }
      ++n;
    }
    return n;
  }
  net::tPlayerIter it;
  for (it.Init(net::session); !it.Null(); it.Next()) {
    if (n < capacity) {
      pIds[n] = it.Player()->GetId();
      pLocal[n] = it.Player()->IsLocal();
    }
    ++n;
  }
  return n;
}

// The lobby service's own "no id" value is turned into 0, so callers have one value to test for
// when there is no owner.
uint64_t WiFiGameSessionPort::GetStarterId() {
  const uint64_t owner = g_LobbyService->GetLobbyOwnerID();
  return owner == ILobbyService::kNoId ? 0 : owner;
}

bool WiFiGameSessionPort::IsSessionHost() { return net::session.IsLocal(); }

void WiFiGameSessionPort::EnterSessionPlay() { net::session.EnterPlay(); }

// Mode 0 pauses the objects; every other value pauses the whole game.
void WiFiGameSessionPort::SetPauseMode(uint32_t mode) {
  PauseUtil::SetMode(mode == 0 ? PauseUtil::kMode_Objects : PauseUtil::kMode_Whole);
}

// The result speaks for the session alone. False means the session was still busy after Kill and
// Done has not been called on it, so another call is needed to finish it. With bAll the other
// network services are shut down at once, whether or not the session was ready.
bool WiFiGameSessionPort::EndSession(bool bAll) {
  net::session.Kill();
  const bool bDone = !net::session.IsBusy();
  if (bDone) net::session.Done();
  if (bAll) {
    net::finder.Kill();
    net::finder.Done();
    net::prober::Done();
    net::confab::Done();
    net::mailer::Done();
    net::despatch::Done();
  }
  return bDone;
}

void WiFiGameSessionPort::TellBeat(const ILobbyService::Beat& beat) { g_LobbyService->SetLocalBeat(beat); }

ILobbyService::Beat WiFiGameSessionPort::GetMemberBeat(uint64_t member) {
  return g_LobbyService->GetMemberBeat(member);
}

uint32_t WiFiGameSessionPort::GetSystemTime() { return ZymGetSystemTime(); }

// Reads 0 while there is no task manager, which a caller cannot tell from a clock that stands at
// 0.
uint32_t WiFiGameSessionPort::GetGameClock() {
  return TaskMan::c_pTheInstance ? TaskMan::c_pTheInstance->m_uGameClock : 0;
}

void WiFiGameSessionPort::SetGameClock(uint32_t time) {
  // The game clock only: the step clock keeps counting steps.
  WiFiThrottle::SetTime(time);
}

uint32_t WiFiGameSessionPort::SaveGameData(uint8_t* pBuffer, uint32_t capacity) {
  CommonGameData* p = CommonGameData::c_pTheInstance;
  return p ? p->Save(pBuffer, capacity) : 0;
}

// Load reports failure with a negative value; having no game data to load into counts as a failure
// too.
bool WiFiGameSessionPort::LoadGameData(const uint8_t* pBytes, uint32_t size) {
  CommonGameData* p = CommonGameData::c_pTheInstance;
  return p && p->Load(pBytes, size) >= 0;
}

uint32_t WiFiGameSessionPort::GetGameSlotCount() {
  return CommonGameData::c_pTheInstance ? CommonGameData::GetGameSlotCount() : 0;
}

TeamData* WiFiGameSessionPort::GetGameSlotTeam(uint32_t slot) {
  // The instance is tested first, since the slot count is only asked for while the game data
  // exists.
  if (!CommonGameData::c_pTheInstance || slot >= CommonGameData::GetGameSlotCount()) return nullptr;
  return CommonGameData::GetGameSlotTeam(slot);
}

void WiFiGameSessionPort::ClearGameTeams() {
  if (CommonGameData* p = CommonGameData::c_pTheInstance) p->ClearGameTeams();
}

bool WiFiGameSessionPort::AppendGameSlot(TeamData* pTeam, uint32_t control, uint64_t id) {
  // The slot's title is the team's own name; a team without one is named
  // by its peer's identifier.
  XString title;
  if (pTeam && pTeam->GetTitle() && !pTeam->GetTitle()->GetName().IsEmpty()) {
    title = pTeam->GetTitle()->GetName();
  } else {
    char text[24];
    // Sixteen hexadecimal digits with leading zeros and the terminator take 17 of the 24 bytes. An
    // id of 0x1F becomes "000000000000001f".
    snprintf(text, sizeof text, "%016llx", (unsigned long long)id);
    title = text;
  }
  CommonGameData* p = CommonGameData::c_pTheInstance;
  return p && p->AppendGameSlot(pTeam, control, title);
}

int32_t WiFiGameSessionPort::GetCurrentPlayerID() { return TurnsService::Instance().GetCurrentPlayerID(); }

// A negative team stands for no team and must not reach the cast: -1 would turn into team
// 4294967295.
uint32_t WiFiGameSessionPort::GetTotalEnemyStrength(int32_t team) {
  return team >= 0 ? TurnsService::Instance().GetTotalEnemyStrength((uint32_t)team) : 0;
}

void WiFiGameSessionPort::LoadGame() { GameFlowService::Instance().ChangeStateRequest(GameFlow::kRequest_LoadGame); }

void WiFiGameSessionPort::TakeSnapshot(DataSnapshot& snapshot) {
  snapshot.Snapshot(DataSnapshot::kFlagKind2 | DataSnapshot::kFlagCalcCrcs, 1);
}

// Names the same kind of data as TakeSnapshot. The checksum flag is passed only when a snapshot is
// taken.
void WiFiGameSessionPort::RestoreSnapshot(DataSnapshot& snapshot, uint32_t tag) {
  snapshot.Restore(DataSnapshot::kFlagKind2, tag);
}

void WiFiGameSessionPort::ShowError(const char* pText) {
  g_Global_LogContext.Error().PrintF("WiFiGame: the match ended: %s\n", pText);
  // The network error sequence tears the layer down, takes the player back
  // to the front end and shows the text.
  WiFiError::SetError(pText);
}

void WiFiGameSessionPort::MatchEnded() {
  const int32_t winner = TurnsService::Instance().GetWinner();
  // A winner past the last slot is handled like a negative one, which also keeps the slot lookup
  // below in range. The team index from the turn logic serves directly as the game slot index.
  if (winner < 0 || (uint32_t)winner >= CommonGameData::GetGameSlotCount()) {
    // A draw: the game counts, nobody takes the pot.
    SteamAchievements::MatchWon(kNoWinner, false);
    return;
  }
  SteamAchievements::MatchWon((uint32_t)winner, CommonGameData::GetGameSlotControl((uint32_t)winner) == kLocalControl);
}

// ---- Waiting -----------------------------------------------------------------

namespace {

constexpr uint8_t kStallScene = 21;
// InitPopUp and DonePopUp must share this name, so that hiding closes the alert that was shown.
constexpr const char* kPopUpAlert = "wfg";

// Gives an empty pointer when the resource manager is absent or not initialised, or when the
// creation fails. ShowStall does without that part of the display and tries again on its next
// call.
ZymPtr<IXResourceInstance> CreateStallInstance(const char* pName) {
  XGraphicalResourceManager* pGrm = XGraphicalResourceManager::c_pInstance;
  ZymPtr<IXResourceInstance> p;
  if (!pGrm || !pGrm->IsInitialised() || ZYM_FAILED(GRM::CreateInstance(pName, p, kStallScene, false)) || !p) {
    g_Global_LogContext.Warning().PrintF("WiFiGame: no \"%s\" instance for the stall display\n", pName);
    return {};
  }
  return p;
}

}  // namespace

XString WiFiGameSessionPort::StallText(const WiFiGame::Stall& stall) {
  XString text = TextMan::GetText(stall.m_pKey);
  // A negative board means the stall does not concern a statistics board, so the text has no
  // placeholders to fill.
  if (stall.m_board < 0) return text;
  const XString board = TextMan::GetText(WiFiStats::GetBoardName((WiFiStats::eBoard)stall.m_board));
  const net::hClan clan = UserProfileUtils::GetClan();
  const char* pClan = clan.IsValid() ? clan.GetName().GetText() : nullptr;
  text = TextMan::SearchReplace(text, "STAT", board.c_str());
  return TextMan::SearchReplace(text, "CLAN", pClan ? pClan : "");
}

// Meant to be called again for as long as the stall lasts: the instances are created and set up
// once, while the text, the dot positions and the colours are renewed on each call.
void WiFiGameSessionPort::ShowStall(const WiFiGame::Stall& stall, uint32_t now) {
  if (!m_pWaitText) {
    m_pWaitText = CreateStallInstance("Font");
    if (XTextInstance* p = dynamic_cast<XTextInstance*>(m_pWaitText.Get())) {
      p->SetScale(XVector3{15.0f, 15.0f, 0.0f}, false);
      p->SetVisibility(true);
      p->SetJustification(kTextJustification_Centre);
      p->SetUTF8String(TextMan::GetText("WiFi.Waiting").c_str(), nullptr);
      p->SetPosition(XVector3{240.0f, 136.0f, 0.0f}, false);
    }
  }
  if (!m_pWaitDots) {
    m_pWaitDots = CreateStallInstance("HUD3D");
    if (XSpriteSetInstance* p = dynamic_cast<XSpriteSetInstance*>(m_pWaitDots.Get())) {
      // One frame is enough, because all the dots draw the same picture and differ only in
      // position and alpha.
      p->SetNumFrames(1);
      p->SetNumSprites(WiFiGame::Stall::kDots);
      p->EditFramePositions()[0] = XCoord2f{0.71875f, 0.34375f};
      p->EditFrameSizes()[0] = XVector2f{0.25f, 0.25f};
    }
  }
  // Stays 0 when there is no text instance; LayoutDot then puts all the dots at x = 240.
  float width = 0.0f;
  if (XTextInstance* p = dynamic_cast<XTextInstance*>(m_pWaitText.Get())) {
    // The new text has to be set before the width is read, since the dots are spread over the
    // width of the text now on show.
    p->SetUTF8String(StallText(stall).c_str(), nullptr);
    width = p->GetWidth();
  }
  if (XSpriteSetInstance* p = dynamic_cast<XSpriteSetInstance*>(m_pWaitDots.Get())) {
    for (uint32_t k = 0; k < WiFiGame::Stall::kDots; ++k) {
      const WiFiGame::Stall::Dot d = WiFiGame::Stall::LayoutDot(k, width, stall.m_colour, now);
      p->EditSpritePositions()[k] = XCoord3f{d.m_x, d.m_y, 0.0f};
      p->EditSpriteSizes()[k] = XVector2f{8.0f, 8.0f};
      p->EditSpriteVisibilities()[k] = 1;
      p->EditSpriteFrames()[k] = 0;
      p->EditSpriteColors()[k] = XColor4ub{d.m_rgba[0], d.m_rgba[1], d.m_rgba[2], d.m_rgba[3]};
    }
  }
}

// Dropping the references also discards the one-time setup, so the next ShowStall starts from new
// instances.
void WiFiGameSessionPort::HideStall() {
  m_pWaitText = nullptr;
  m_pWaitDots = nullptr;
}

void WiFiGameSessionPort::InitPopUp(const char* pKey, int32_t progress) {
  XString text = TextMan::GetText(pKey);
  // A negative progress means there is none to show, and the text is used as it stands. Otherwise
  // 42 fills the placeholder with "42%".
  if (progress >= 0) {
    char percent[16];
    snprintf(percent, sizeof percent, "%d%%", (int)progress);
    text = TextMan::SearchReplace(text, "PROGRESS", percent);
  }
  GenericScreen::ShowAlertEx(kPopUpAlert, text.c_str(), "", "", "", "", true);
}

void WiFiGameSessionPort::DonePopUp() { GenericScreen::HideAlertEx(kPopUpAlert); }

// ---- Statistics --------------------------------------------------------------

namespace {

// The gamer of the session's local player (empty without one).
net::hGamer LocalPlayersGamer() {
  // The search stops at the first local player, so a second one on this machine is not considered.
  net::tPlayerIter it;
  for (it.Init(net::session); !it.Null(); it.Next())
    if (it.Player()->IsLocal()) return net::hPlayer(it.Player()).GetGamer();
  return {};
}

}  // namespace

bool WiFiGameSessionPort::IsInfrastructure() { return net::IsInfra(); }

// Tests the gamer and not the player: a local player whose gamer handle is invalid counts as none.
bool WiFiGameSessionPort::HasLocalPlayer() { return LocalPlayersGamer().IsValid(); }

// The steps depend on their order: Init ties the editor to the gamer, board and schema, the rating
// and fields are then filled in, and Save comes last. There is a single editor, so a post that is
// still busy must end before the next one starts.
void WiFiGameSessionPort::PostStats(const WiFiGame::StatsPost& post) {
  const net::hGamer gamer = post.m_bPlayersGamer ? LocalPlayersGamer() : net::hGamer(net::gamer);
  // The standard flag overrides the schema that the board id would select.
  const net::hDataDesc schema =
      post.m_bStandard ? WiFiData::GetStandardStats() : WiFiStats::GetDataDesc((uint64_t)post.m_board);
  m_editor.Init(gamer, (uint64_t)post.m_board, schema, false);
  m_editor.SetRating(post.m_rating);
  net::hDataPage page = m_editor.GetDataPage();
  // Fields past kMaxFields are ignored, which keeps the reads inside the post's arrays.
  for (uint32_t i = 0; i < post.m_fields && i < WiFiGame::StatsPost::kMaxFields; ++i) {
    // The schema decides the width. A narrow value has to fit 32 bits, or the cast keeps only the
    // low part: 4294967301 would be stored as 5.
    if (post.m_bNarrow)
      page.SetSint32(post.m_pNames[i], (int32_t)post.m_values[i]);
    else
      page.SetSint64(post.m_pNames[i], post.m_values[i]);
  }
  const net::hClan clan = post.m_bClan ? UserProfileUtils::GetClan() : net::hClan();
  // Any save mode other than 1 selects kSaveMode_0. Without a clan, an empty handle is passed.
  m_editor.Save(post.m_saveMode == 1 ? net::hStatsEditor::kSaveMode_1 : net::hStatsEditor::kSaveMode_0, clan);
}

bool WiFiGameSessionPort::IsStatsBusy() { return m_editor.IsBusy(); }

void WiFiGameSessionPort::KillStats() {
  if (m_editor.IsValid()) m_editor.Kill();
}

// Collects the facts that WiFiGame::Decide works from. Whatever cannot be found out keeps the
// default of Outcome; without the game data only m_bTeamLogic is filled in.
WiFiGame::Outcome WiFiGameSessionPort::GetOutcome() {
  WiFiGame::Outcome o;
  TurnsService* pLogic = TurnsService::Teams();
  o.m_bTeamLogic = pLogic != nullptr;
  if (!pLogic || !CommonGameData::c_pTheInstance) return o;
  o.m_slots = CommonGameData::GetGameSlotCount();
  // The loop does not stop at a match, so the last local slot is taken: with slots 1 and 3 played
  // here, m_localSlot is 3.
  for (uint32_t n = 0; n < o.m_slots; ++n)
    if (CommonGameData::GetGameSlotControl(n) == kLocalControl) o.m_localSlot = (int32_t)n;
  o.m_gameType = CommonGameData::GetGameType();
  o.m_liveGroups = pLogic->GetNumLiveGroups();
  const int32_t winner = pLogic->GetWinner();
  // The lookup returns the group through this variable. It is copied only after the winner proves
  // to be a real team and the lookup succeeds, so group 0 is not mistaken for a winner.
  uint32_t group = 0;
  if (winner >= 0 && (uint32_t)winner < pLogic->GetNumTeams() && pLogic->GetTeamAlliedGroup((uint32_t)winner, group))
    o.m_winnerGroup = (int32_t)group;
  if (o.m_localSlot >= 0) {
    o.m_localGroup = (int32_t)CommonGameData::GetGameSlotAlliedGroup((uint32_t)o.m_localSlot);
    // Counts the local slot as well as its allies. With groups 0, 1, 0, 1 and local slot 2 it adds
    // 2, the number WinnersShare later divides the pots by.
    for (uint32_t n = 0; n < o.m_slots; ++n)
      if ((int32_t)CommonGameData::GetGameSlotAlliedGroup(n) == o.m_localGroup) ++o.m_localGroupSlots;
  }
  return o;
}
