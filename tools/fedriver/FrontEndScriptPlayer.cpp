/*
 * Plays a script's actions in order against the running game and writes a transcript of what
 * happened. Play picks the handler for an action; handlers that need time to pass call Step, which
 * moves the game one logic step at a time and notes new screens, turns and holed balls as they
 * appear. Waits poll a condition between steps up to the action's limit. A failed expectation is
 * remembered while the script goes on, but a game that has ended stops it. Marks kept between
 * actions (screens already matched, whether play has been out of a turn) stop one event from
 * satisfying two expectations.
 */
#include "FrontEndScriptPlayer.h"

#include <cstring>
#include <string>
#include <utility>

#include "XRender/IXRenderManager.h"
#include "ZymHelp/Zym3dAppBase.h"
#include "backdrop/RuvaBackgroundMan.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "frontend/BaseScreen.h"
#include "frontend/FocusHelper.h"
#include "frontend/FrontendMan.h"
#include "frontend/LimitedSizeText.h"
#include "golf/RuvaFlagMan.h"
#include "golf/ScoreCardMan.h"
#include "hud/IntroCameraMan.h"
#include "online/CurrentGamesScreen_PC.h"
#include "online/SteamLobbyScreen.h"
#include "online/api/INetwork.h"
#include "profile/ControlMappingItem.h"
#include "profile/UserProfileMan.h"
#include "screens/settings/ControllerScreenPC.h"
#include "steamservice/NetSteam.h"
#include "turns/TeamLogic.h"
#include "turns/TurnLogic.h"
#include "widgets/BaseGridItem.h"
#include "widgets/BaseMenuItem.h"
#include "widgets/EditMenuItem.h"
#include "widgets/GridList.h"
#include "widgets/PlayerGridItem.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"
#include "widgets/basescreens/GenericScreen.h"

namespace {

// An XString can hold a null pointer, which neither std::string nor a %s may be given.
const char* Text(const XString& text) { return text.c_str() ? text.c_str() : ""; }

// What a list's row shows: its label, and an option row's value after " = ".
std::string Shown(BaseWindow* pRow) {
  // The casts give null for a null row or one of another type, so a row without a text label
  // yields an empty string. A label Sound with the value Off comes out as "Sound = Off".
  const TextMenuItem* pText = dynamic_cast<const TextMenuItem*>(pRow);
  std::string shown = pText && pText->GetText() ? Text(pText->GetText()->GetText()) : "";
  const EditMenuItem* pEdit = dynamic_cast<const EditMenuItem*>(pRow);
  if (pEdit && pEdit->GetValueText()) shown += std::string(" = ") + Text(pEdit->GetValueText()->GetText());
  return shown;
}

}  // namespace

FrontEndScriptPlayer::FrontEndScriptPlayer(const FrontEndScript& script, std::string outFolder, FILE* pOut)
    : m_Script(script), m_OutFolder(std::move(outFolder)), m_pOut(pOut) {}

// The count of printed entries is kept between calls, so a screen is written once however often
// this runs. Screens built during the same step share its number, and "by" is meant literally: the
// log is looked at after the step.
void FrontEndScriptPlayer::NoteScreens(const FrontEndHarness& harness) {
  const std::vector<std::string>& screens = harness.GetScreenLog();
  for (; m_uScreensPrinted < screens.size(); ++m_uScreensPrinted)
    std::fprintf(m_pOut, "screen %s built by step %u\n", screens[m_uScreensPrinted].c_str(), harness.GetSteps());
}

// The game is moved one step at a time, even for long waits, because turns and holed balls are
// found by comparing the state after one step with the state after the step before. Stepping in
// larger strides would lose a turn that starts and ends in between.
void FrontEndScriptPlayer::Step(FrontEndHarness& harness, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    harness.Step();
    NoteScreens(harness);
    const bool bInTurn = IsInTurn();
    // This mark stays set until AwaitTurn takes a turn. A turn that began during an earlier wait
    // or key press therefore still counts as new when the script comes to ask for it.
    if (!bInTurn) m_bOutOfTurn = true;
    // Every turn is noted as it starts, the computer's, the other peer's
    // and the player's apart: the computer and the peer play their turns
    // by themselves, the player's are played by the script's keys.
    const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
    if (bInTurn && !m_bWasInTurn && pPlob) {
      const bool bPlayer = !IsComputerGolfer() && !IsPeersGolfer();
      // A peer's turn shares the counter of the computer's turns: a computer's turn followed by a
      // peer's is written as computer's turn 1, then peer's turn 2. The player's turns have a
      // count of their own.
      const uint32_t turns = bPlayer ? ++m_uPlayerTurns : ++m_uComputerTurns;
      std::fprintf(m_pOut, "%s turn %u up at step %u, its golfer at %.1f %.1f\n", GolferOwner(), turns,
                   harness.GetSteps(), double(pPlob->GetPosition().x), double(pPlob->GetPosition().y));
    }
    m_bWasInTurn = bInTurn;
    // A ball that drops into the hole is noted with the golfer whose turn
    // it is.
    const bool bInHole = RuvaFlagMan::c_pTheInstance && RuvaFlagMan::c_pTheInstance->IsBallInHole();
    // The ball stays in the hole for a number of steps; comparing with the step before writes the
    // line once, and again only after the ball has been out.
    if (bInHole && !m_bWasInHole) NoteBallInHole(harness);
    m_bWasInHole = bInHole;
  }
}

void FrontEndScriptPlayer::NoteBallInHole(const FrontEndHarness& harness) {
  const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  const ScoreCardMan* pCards = ScoreCardMan::c_pTheInstance;
  // Team 0 is a mere filler when there is no current golfer, since bNamed is then false and "?" is
  // printed. The comparison with the card's player count keeps the name lookup within the card.
  const uint32_t team = pPlob ? pPlob->m_uTeam : 0;
  const bool bNamed = pPlob && pCards && team < pCards->GetNumPlayersInScoreCard(ScoreCardMan::kScoreCard_CurrentGame);
  std::fprintf(m_pOut, "ball in the hole at step %u, played by the %s golfer %s\n", harness.GetSteps(), GolferOwner(),
               bNamed ? pCards->GetPlayerName(ScoreCardMan::kScoreCard_CurrentGame, team).c_str() : "?");
}

// A help text that has been dismissed no longer counts, even while the camera's state is still the
// help text. Like the other conditions Play hands to Await by name, this has to stay a static
// function taking no arguments.
bool FrontEndScriptPlayer::IsHelpShown() {
  const IntroCameraMan* pIntro = IntroCameraMan::c_pTheInstance;
  return pIntro && pIntro->GetState() == IntroCameraMan::kState_HelpText && !pIntro->m_bDismissed;
}

// With no turn logic yet, the answer is no, so steps taken before a match also set m_bOutOfTurn
// and its first turn counts as new.
bool FrontEndScriptPlayer::IsInTurn() {
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  return pTurn && pTurn->m_eMainState == TurnLogic::InTurn;
}

// The hot-seat state alone is not enough: while an intro sequence is in progress the question does
// not count as asked, so a script's key is not sent during the camera's run.
bool FrontEndScriptPlayer::IsAskingReady() {
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  const IntroCameraMan* pIntro = IntroCameraMan::c_pTheInstance;
  // The computer answers the question for its own golfers: only one put to
  // a golfer the player plays waits for the player's key.
  return pTurn && pTurn->m_eMainState == TurnLogic::HotSeat && !(pIntro && pIntro->IsSequenceInProgress()) &&
         !IsComputerGolfer() && !IsPeersGolfer();
}

bool FrontEndScriptPlayer::IsComputerGolfer() {
  const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  return pPlob && pPlob->IsAI();
}

// A computer golfer is never a peer's, even when its team belongs to another machine, so
// GolferOwner calls it the computer's. Outside an active match no golfer is a peer's, whatever the
// team logic says of its team.
bool FrontEndScriptPlayer::IsPeersGolfer() {
  const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return pPlob && pTeams && g_Network->IsMatchActive() && !pPlob->IsAI() && !pTeams->IsTeamLocal(pPlob->m_uTeam);
}

const char* FrontEndScriptPlayer::GolferOwner() {
  return IsComputerGolfer() ? "computer's" : IsPeersGolfer() ? "peer's" : "player's";
}

// Zero stands both for no Steam instance and for not being in a lobby, so a wait for members can
// start before either exists.
uint32_t FrontEndScriptPlayer::CountLobbyMembers() {
  const NetSteam* pSteam = NetSteam::PeekInstance();
  return pSteam && pSteam->IsInLobby() ? pSteam->GetLobbyMemberCount() : 0;
}

// Games are counted from the list on the active screen. While another screen is in front the count
// is 0, so a wait for games also waits for the games screen to open.
uint32_t FrontEndScriptPlayer::CountGamesListed() {
  const FrontendMan* pMan = FrontendMan::c_pTheInstance;
  const CurrentGamesScreen_PC* pGames =
      pMan ? dynamic_cast<const CurrentGamesScreen_PC*>(pMan->GetActiveScreen()) : nullptr;
  const ScrolledMenu* pList = pGames ? pGames->GetResults() : nullptr;
  uint32_t games = 0;
  for (uint32_t i = 0; pList && i < pList->CountItems(); ++i) {
    const BaseMenuItem* pRow = pList->GetItem(i);
    // The title row names the columns; every other row is a game.
    if (pRow && pRow->GetIdentifier().c_str() && std::strcmp(pRow->GetIdentifier().c_str(), "sName") == 0) ++games;
  }
  return games;
}

uint32_t FrontEndScriptPlayer::CountChatLines() {
  const SteamLobbyScreen* pLobby = SteamLobbyScreen::c_pTheInstance;
  const ScrolledMenu* pChat = pLobby ? pLobby->GetChatHistory() : nullptr;
  return pChat ? pChat->CountItems() : 0;
}

// A player who has merely been asked, or is withdrawing, does not count: of two players, one ready
// and one asked, the result is 1. The row bound guards the fixed table against a larger player
// count.
uint32_t FrontEndScriptPlayer::CountReadyPlayers() {
  if (!SteamLobbyScreen::c_pTheInstance) return 0;
  const SteamLobbyScreen::Module& lobby = SteamLobbyScreen::State();
  uint32_t ready = 0;
  for (uint32_t i = 0; i < lobby.m_uPlayerCount && i < SteamLobbyScreen::kNumRows; ++i)
    if (lobby.m_Rows[i].m_uReady == SteamLobbyScreen::kReady_Yes) ++ready;
  return ready;
}

void FrontEndScriptPlayer::PrintLobbyRows(const FrontEndScript::Action& action) {
  // What a failed wait on the lobby found: each row's player, ready state
  // (0 not ready, 1 withdrawing, 2 asked, 3 ready) and the roster token.
  const SteamLobbyScreen::Module& lobby = SteamLobbyScreen::State();
  for (uint32_t i = 0; i < lobby.m_uPlayerCount && i < SteamLobbyScreen::kNumRows; ++i)
    std::fprintf(m_pOut, "line %u: lobby row %u: %s, ready state %u%s\n", action.m_uLine, i,
                 lobby.m_Rows[i].m_strName.c_str() ? lobby.m_Rows[i].m_strName.c_str() : "", lobby.m_Rows[i].m_uReady,
                 lobby.m_Rows[i].m_uId == lobby.m_uLocalPid ? " (this player)" : "");
  std::fprintf(m_pOut, "line %u: lobby roster token %u, %u profile teams\n", action.m_uLine, lobby.m_uToken,
               (unsigned)lobby.m_Teams.size());
}

// The condition is tested before the first step, so one that already holds takes no time at all. A
// limit of 3 means at most three steps and four tests, the last one after the third step; a limit
// of 0 tests once. The wait also ends early when the game stops running. As the template's body is
// in this file, its callers must be here too.
template <class Condition>
bool FrontEndScriptPlayer::Await(FrontEndHarness& harness, const FrontEndScript::Action& action, const char* pWhat,
                                 Condition condition) {
  for (uint32_t waited = 0;; ++waited) {
    if (condition()) {
      std::fprintf(m_pOut, "line %u: %s at step %u\n", action.m_uLine, pWhat, harness.GetSteps());
      return true;
    }
    if (waited == action.m_uCount || !harness.IsRunning()) break;
    Step(harness, 1);
  }
  std::fprintf(m_pOut, "line %u: FAILED: no %s within %u steps (step %u)\n", action.m_uLine, pWhat, action.m_uCount,
               harness.GetSteps());
  return false;
}

// The counts are lower limits, not exact values: a wait for 2 members also succeeds with 3, which
// matters when two join between tests. The text of each case lives in a local string, because
// Await takes a bare pointer and prints it after the waiting is over.
bool FrontEndScriptPlayer::AwaitOnline(FrontEndHarness& harness, const FrontEndScript::Action& action) {
  const uint32_t want = action.m_uWhich;
  switch (action.m_eKind) {
    case FrontEndScript::kMembers: {
      const std::string what = "Steam lobby of " + std::to_string(want) + " members";
      return Await(harness, action, what.c_str(), [want] { return CountLobbyMembers() >= want; });
    }
    case FrontEndScript::kGames: {
      const std::string what = std::to_string(want) + " games listed";
      return Await(harness, action, what.c_str(), [want] { return CountGamesListed() >= want; });
    }
    case FrontEndScript::kChat: {
      const std::string what = std::to_string(want) + " lines of lobby chat";
      return Await(harness, action, what.c_str(), [want] { return CountChatLines() >= want; });
    }
    case FrontEndScript::kReadied: {
      const std::string what = std::to_string(want) + " lobby players ready";
      if (Await(harness, action, what.c_str(), [want] { return CountReadyPlayers() >= want; })) return true;
      // The rows are printed after the wait has failed, so they show the lobby as it stood at the
      // last test.
      PrintLobbyRows(action);
      return false;
    }
    // The networked match is the one kind Play sends here without a case of its own. A new online
    // kind needs its own case, or it would wait for a match in play.
    default:
      return Await(harness, action, "networked match in play", [] { return g_Network->IsMatchInPlay(); });
  }
}

// Screens are matched in the order they were built, beginning after the last one matched, and
// those already in the log count without a step. With a log of A, B, C, expecting C moves the mark
// to 3, so a later expectation of B needs B to be built again. A failed expectation leaves the
// mark where it was.
bool FrontEndScriptPlayer::ExpectScreen(FrontEndHarness& harness, const FrontEndScript::Action& action) {
  const std::vector<std::string>& screens = harness.GetScreenLog();
  for (uint32_t waited = 0;; ++waited) {
    for (size_t i = m_uScreensMatched; i < screens.size(); ++i) {
      if (screens[i] != action.m_Text) continue;
      m_uScreensMatched = i + 1;
      std::fprintf(m_pOut, "line %u: screen %s as expected by step %u\n", action.m_uLine, action.m_Text.c_str(),
                   harness.GetSteps());
      return true;
    }
    if (waited == action.m_uCount || !harness.IsRunning()) break;
    Step(harness, 1);
  }
  std::fprintf(m_pOut, "line %u: FAILED: screen %s not built within %u steps (step %u)\n", action.m_uLine,
               action.m_Text.c_str(), action.m_uCount, harness.GetSteps());
  return false;
}

bool FrontEndScriptPlayer::Shoot(FrontEndHarness& harness, const FrontEndScript::Action& action) {
  // The two parts are simply joined, so a folder must come with its closing slash; an empty one
  // means the working folder.
  const std::string path = m_OutFolder + action.m_Text;
  FrontEndHarness::Frame frame;
  // The frame is drawn first so that the picture shows the present state even when steps are not
  // being drawn; if drawing fails, no file is attempted.
  if (!harness.DrawFrame(frame) || !harness.SaveScreenshot(path.c_str())) {
    std::fprintf(m_pOut, "line %u: FAILED: shot %s not written\n", action.m_uLine, action.m_Text.c_str());
    return false;
  }
  std::fprintf(m_pOut, "line %u: shot %s, %u x %u, at step %u\n", action.m_uLine, action.m_Text.c_str(), frame.m_uWidth,
               frame.m_uHeight, harness.GetSteps());
  return true;
}

// Waits for a turn that no earlier action has taken. Two turn actions in a row therefore need two
// turns: after the first succeeds, the second cannot hold until some step has been seen outside a
// turn. A peer's turn satisfies the plain turn action, but neither the player's nor the
// computer's.
bool FrontEndScriptPlayer::AwaitTurn(FrontEndHarness& harness, const FrontEndScript::Action& action) {
  const FrontEndScript::Kind kind = action.m_eKind;
  const char* pWhat = kind == FrontEndScript::kPlayerTurn     ? "player's golfer's turn up"
                      : kind == FrontEndScript::kComputerTurn ? "computer's golfer's turn up"
                                                              : "golfer's turn up";
  // A turn of the other kind is passed over: it is not the one waited for,
  // and once it ends the next turn counts as new.
  const bool bTurn = Await(harness, action, pWhat, [this, kind] {
    if (!m_bOutOfTurn || !IsInTurn()) return false;
    if (kind == FrontEndScript::kTurn) return true;
    if (kind == FrontEndScript::kComputerTurn) return IsComputerGolfer();
    return !IsComputerGolfer() && !IsPeersGolfer();
  });
  if (!bTurn) return false;
  // The turn is marked as taken only on success, so a failed wait does not use up a turn that
  // comes later.
  m_bOutOfTurn = false;
  // Where the golfer plays from, and the flag, for a person writing the
  // strokes.
  if (const Plob* pPlob = PlobMan::GetRunningCurrentPlob()) {
    std::fprintf(m_pOut, "line %u: the golfer stands at %.1f %.1f", action.m_uLine, double(pPlob->GetPosition().x),
                 double(pPlob->GetPosition().y));
    XVector3 flag;
    // The flag's position is left out of the line when the game has none to give.
    if (RuvaFlagMan::GetRunningFlagPosition(flag))
      std::fprintf(m_pOut, ", the flag at %.1f %.1f", double(flag.x), double(flag.y));
    std::fprintf(m_pOut, "\n");
  }
  return true;
}

// Makes the golfer with the given number the computer's. Numbers start at 1, and 0 matches nobody
// and fails.
bool FrontEndScriptPlayer::HandToComputer(const FrontEndScript::Action& action) {
  UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
  uint32_t golfers = 0;
  for (uint32_t i = 0; i < UserProfileMan::kMaxTeams; ++i) {
    TeamData* pTeam = it.Next();
    if (!pTeam) break;
    // Teams without a golfer are passed over before the count goes up. With a golfer in the first
    // and third teams, number 2 skips the first (1 != 2), does not count the second, and picks the
    // third.
    if (!pTeam->GetGolfer() || ++golfers != action.m_uWhich) continue;
    pTeam->SetControl(1);
    const StringName* pTitle = pTeam->GetTitle();
    std::fprintf(m_pOut, "line %u: golfer %u, %s, is the computer's\n", action.m_uLine, action.m_uWhich,
                 pTitle ? pTitle->GetName().c_str() : "");
    return true;
  }
  std::fprintf(m_pOut, "line %u: FAILED: the profile has no golfer %u\n", action.m_uLine, action.m_uWhich);
  return false;
}

// Prints one line for each player on the current game's card, and fails when there is no card or
// nobody on it. The game counts holes from 0, so the strokes are looked up with that number while
// the line shows it plus one: index 0 is printed as hole 1.
bool FrontEndScriptPlayer::PrintCard(const FrontEndScript::Action& action) {
  const ScoreCardMan* pCards = ScoreCardMan::c_pTheInstance;
  const uint32_t hole = CommonGameData::GetCurrentHole();
  const uint32_t players = pCards ? pCards->GetNumPlayersInScoreCard(ScoreCardMan::kScoreCard_CurrentGame) : 0;
  if (players == 0) {
    std::fprintf(m_pOut, "line %u: FAILED: no scorecard of the game\n", action.m_uLine);
    return false;
  }
  for (uint32_t p = 0; p < players; ++p)
    std::fprintf(m_pOut, "line %u: card of hole %u: %s, %u strokes\n", action.m_uLine, hole + 1,
                 pCards->GetPlayerName(ScoreCardMan::kScoreCard_CurrentGame, p).c_str(),
                 pCards->GetStrokes(ScoreCardMan::kScoreCard_CurrentGame, p, hole));
  return true;
}

bool FrontEndScriptPlayer::IsAlertShown() {
  const GenericScreen* pAlerts = GenericScreen::GetInstance();
  return pAlerts && pAlerts->GetAlertCount() > 0;
}

// Writes the stacked questions from the bottom up, the top one last. With none on the stack it
// prints nothing, so it can follow a failed wait.
void FrontEndScriptPlayer::PrintAlerts(const FrontEndScript::Action& action) {
  const GenericScreen* pAlerts = GenericScreen::GetInstance();
  const int32_t count = pAlerts ? pAlerts->GetAlertCount() : 0;
  for (int32_t i = 0; i < count; ++i) {
    const GenericScreen::AlertInfo& alert = pAlerts->GetAlert(static_cast<uint32_t>(i));
    // The top one's cursor: the button Return would press.
    const GridList* pChoices = i + 1 == count ? pAlerts->GetChoices() : nullptr;
    // Choices are fetched for the top question alone, so the cursor part is left out for those
    // below it and when no button is current.
    const BaseGridItem* pCurrent = pChoices ? pChoices->GetCurrentItem() : nullptr;
    std::fprintf(m_pOut, "line %u: question %s on the stack: \"%s\"%s%s\n", action.m_uLine, Text(alert.m_strIdentifier),
                 Text(alert.m_strText), pCurrent ? ", the cursor on " : "",
                 pCurrent ? Text(pCurrent->GetIdentifier()) : "");
  }
}

// The size arrives in the action's two coordinates, and whole numbers of this range are held
// exactly by a float. The change is only requested here; whether it happened is read back
// afterwards.
bool FrontEndScriptPlayer::SwitchDisplay(FrontEndHarness& harness, const FrontEndScript::Action& action) {
  ZymHelp::Zym3dAppBase* pApp = ZymHelp::Zym3dAppBase::Instance();
  // The reader took whole sizes from 320 to 4096.
  const uint32_t width = uint32_t(action.m_fX), height = uint32_t(action.m_fY);
  if (pApp) {
    pApp->ChangeDisplayTo(width, height, false, false, 0);
    pApp->OnFocusGained();
  }
  // The new mode is taken up by the next steps; the golf backdrop then
  // fits itself to the display's shape, as after Apply.
  Step(harness, kDisplaySteps);
  if (RuvaBackgroundMan* pBackground = RuvaBackgroundMan::c_pTheInstance) pBackground->PositionBackgroundMesh();
  IXRenderManager* pRender = pApp ? pApp->GetRenderManager() : nullptr;
  const XRender::DisplaySettings* pDisplay = pRender ? pRender->GetDisplaySettings() : nullptr;
  // Success is judged by the size the renderer reports after the steps, not by the request having
  // been made. Without an application, a renderer or its settings the action fails.
  const bool bSwitched = pDisplay && uint32_t(pDisplay->m_nWidth) == width && uint32_t(pDisplay->m_nHeight) == height;
  if (bSwitched)
    std::fprintf(m_pOut, "line %u: display %ux%u\n", action.m_uLine, width, height);
  else
    std::fprintf(m_pOut, "line %u: FAILED: the display did not switch to %ux%u\n", action.m_uLine, width, height);
  return bSwitched;
}

void FrontEndScriptPlayer::PrintKeys(const FrontEndScript::Action& action) {
  // The live keys, and while the controls screen is open the keys it is
  // changing.
  const bool bEditing = ControllerScreenPC::s_pInstance != nullptr;
  // The live table comes first; the table of pending changes follows only while the controls
  // screen exists. An action is written with the same index into the key table and into the
  // screen's row names, so the two must keep the same order.
  for (const bool bPending : {false, true}) {
    if (bPending && !bEditing) break;
    const ControlMappingItem::KeyMap& map =
        bPending ? ControlMappingItem::c_DummyControlChanges : ControlMappingItem::s_ControlMappingInfo;
    for (uint32_t a = 0; a < ControlMappingItem::kNumActions; ++a) {
      XString name;
      ControlMappingItem::GetDisplayStringFromControlMappingInfo(map[ControlMappingItem::kSet_GameKeyboard][a], name);
      std::fprintf(m_pOut, "line %u: %skey of %s: %s\n", action.m_uLine, bPending ? "changed " : "",
                   ControllerScreenPC::kRowNames[a], name.IsEmpty() ? "unmapped" : name.c_str());
    }
  }
}

// Walks the window tree depth first and writes the rows of the menus and grids it meets. Finding
// one ends the descent on that branch, so windows inside a list are not searched; windows of other
// kinds print nothing themselves and are only passed through. The null check lets the recursion
// take a child without testing it.
void FrontEndScriptPlayer::PrintRows(const FrontEndScript::Action& action, BaseWindow* pWindow) {
  if (!pWindow) return;
  if (const ScrolledMenu* pMenu = dynamic_cast<const ScrolledMenu*>(pWindow)) {
    for (uint32_t i = 0; i < pMenu->CountItems(); ++i) {
      BaseMenuItem* pRow = pMenu->GetItem(i);
      if (!pRow) continue;
      // The string Shown returns lasts until the call is over, so its characters can be passed on
      // directly.
      std::fprintf(m_pOut, "line %u: row %s: %s%s%s\n", action.m_uLine, Text(pRow->GetIdentifier()),
                   Shown(pRow).c_str(), pRow->IsEnabled() ? "" : " (greyed)",
                   i == pMenu->GetCursor() ? " (cursor)" : "");
    }
    return;
  }
  if (const GridList* pGrid = dynamic_cast<const GridList*>(pWindow)) {
    for (uint32_t i = 0; i < pGrid->GetItemCount(); ++i) {
      BaseGridItem* pCell = pGrid->GetItem(i);
      if (!pCell) continue;
      // A golfer's cell names the profile's golfer it shows (none: an
      // empty place); a button its done and locked marks.
      std::string shows;
      if (const PlayerGridItem* pPlayer = dynamic_cast<const PlayerGridItem*>(pCell)) {
        const int32_t team = pPlayer->GetTeamIndex();
        // Teams are counted from 0 but shown from 1: index 0 gives " = 1", while -1, or an index
        // at or past the limit, gives " = none".
        shows = " = " + (team >= 0 && team < int32_t(UserProfileMan::kMaxTeams) ? std::to_string(team + 1) : "none");
      }
      std::fprintf(m_pOut, "line %u: cell %s of %s%s%s%s%s%s\n", action.m_uLine, Text(pCell->GetIdentifier()),
                   Text(pGrid->GetIdentifier()), shows.c_str(), pCell->IsEnabled() ? "" : " (greyed)",
                   pCell->QueryStatus(BaseGridItem::eStatusTicked) ? " (done)" : "",
                   pCell->QueryStatus(BaseGridItem::eStatusLocked) ? " (locked)" : "",
                   i == pGrid->GetCurrentIndex() ? " (cursor)" : "");
    }
    return;
  }
  for (uint32_t i = 0; i < pWindow->GetChildCount(); ++i) PrintRows(action, pWindow->GetChild(i));
}

// Windows are compared by address, so two windows with the same identifier are not confused. A
// null on either side is never found.
bool FrontEndScriptPlayer::IsInTree(const BaseWindow* pRoot, const BaseWindow* pWindow) {
  if (!pRoot || !pWindow) return false;
  if (pRoot == pWindow) return true;
  for (uint32_t i = 0; i < pRoot->GetChildCount(); ++i)
    if (IsInTree(pRoot->GetChild(i), pWindow)) return true;
  return false;
}

// Lists the active screen's rows, then the window with the focus. The focus is looked up apart
// from the screen, and may rest on a window outside its tree; the last line tells which, as keys
// may then not act on the rows just printed.
void FrontEndScriptPlayer::PrintRows(const FrontEndScript::Action& action) {
  FrontendMan* pMan = FrontendMan::c_pTheInstance;
  BaseScreen* pScreen = pMan ? pMan->GetActiveScreen() : nullptr;
  BaseWindow* pRoot = pScreen ? pScreen->GetRootWindow() : nullptr;
  PrintRows(action, pRoot);
  BaseWindow* pFocus = pMan ? pMan->GetFocusHelper().GetFocusedWindow() : nullptr;
  if (!pFocus) {
    std::fprintf(m_pOut, "line %u: no window has the focus\n", action.m_uLine);
    return;
  }
  std::fprintf(m_pOut, "line %u: focus on %s, %s\n", action.m_uLine, Text(pFocus->GetIdentifier()),
               IsInTree(pRoot, pFocus) ? "a window of the screen on show" : "no window of the screen on show");
}

bool FrontEndScriptPlayer::Play(FrontEndHarness& harness) {
  bool bGood = true;
  // Screens built before the first action are written at once, ahead of that action's own lines.
  NoteScreens(harness);
  for (const FrontEndScript::Action& action : m_Script.GetActions()) {
    // Once the game has ended the remaining actions cannot be carried out; the first of them is
    // reported and the script stops there, whatever went well before.
    if (!harness.IsRunning()) {
      std::fprintf(m_pOut, "line %u: FAILED: the game ended before it\n", action.m_uLine);
      return false;
    }
    switch (action.m_eKind) {
      case FrontEndScript::kWait:
        Step(harness, action.m_uCount);
        break;
      case FrontEndScript::kKey: {
        const FrontEndHarness::Key key = FrontEndHarness::Key(action.m_uWhich);
        harness.KeyDown(key);
        Step(harness, action.m_uCount);
        // The key is released after its hold time and one more step follows, so that the game runs
        // a step with the key up. Without it, two presses of the same key in a row could look like
        // one long hold.
        harness.KeyUp(key);
        Step(harness, 1);
        break;
      }
      case FrontEndScript::kMouse:
        harness.MoveMouse(action.m_fX, action.m_fY);
        Step(harness, 1);
        break;
      case FrontEndScript::kClick: {
        const FrontEndHarness::Button button = action.m_uWhich == FrontEndScript::kRightButton
                                                   ? FrontEndHarness::kRightButton
                                                   : FrontEndHarness::kLeftButton;
        harness.MouseDown(button);
        // Press and release get a step each; both within one step could go unseen by a game that
        // looks at the button's state once a step.
        Step(harness, 1);
        harness.MouseUp(button);
        Step(harness, 1);
        break;
      }
      case FrontEndScript::kScreen:
        // The call stands to the left of && on purpose: written the other way round, the first
        // failure would keep later expectations from running, along with the steps they take. The
        // same order is used in the cases below.
        bGood = ExpectScreen(harness, action) && bGood;
        break;
      case FrontEndScript::kShot:
        bGood = Shoot(harness, action) && bGood;
        break;
      case FrontEndScript::kHelp:
        bGood = Await(harness, action, "help text shown", IsHelpShown) && bGood;
        break;
      case FrontEndScript::kReady:
        bGood = Await(harness, action, "player's hot-seat golfer asked whether ready", IsAskingReady) && bGood;
        break;
      case FrontEndScript::kTurn:
      case FrontEndScript::kPlayerTurn:
      case FrontEndScript::kComputerTurn:
        bGood = AwaitTurn(harness, action) && bGood;
        break;
      case FrontEndScript::kComputer:
        bGood = HandToComputer(action) && bGood;
        break;
      case FrontEndScript::kCard:
        bGood = PrintCard(action) && bGood;
        break;
      case FrontEndScript::kAlert:
        bGood = Await(harness, action, "question shown", IsAlertShown) && bGood;
        // The questions are printed whether or not the wait succeeded, so a transcript shows which
        // one came up.
        PrintAlerts(action);
        break;
      case FrontEndScript::kNoAlert: {
        const bool bGone = Await(harness, action, "question gone", [] { return !IsAlertShown(); });
        // Here they are printed only on failure, to name the question that is still up.
        if (!bGone) PrintAlerts(action);
        bGood = bGone && bGood;
        break;
      }
      case FrontEndScript::kKeys:
        PrintKeys(action);
        break;
      case FrontEndScript::kRows:
        PrintRows(action);
        break;
      case FrontEndScript::kDisplay:
        bGood = SwitchDisplay(harness, action) && bGood;
        break;
      case FrontEndScript::kType:
        // The word was checked when the script was read.
        harness.TypeText(action.m_Text);
        // Typing does not pass through this class's Step, so screens built meanwhile are noted
        // here.
        NoteScreens(harness);
        break;
      case FrontEndScript::kMembers:
      case FrontEndScript::kGames:
      case FrontEndScript::kChat:
      case FrontEndScript::kReadied:
      case FrontEndScript::kNetPlay:
        bGood = AwaitOnline(harness, action) && bGood;
        break;
    }
    // The transcript so far, for a check that follows it while the game
    // runs (one that ends the Steam hub once the players are in a lobby).
    std::fflush(m_pOut);
  }
  return bGood;
}
