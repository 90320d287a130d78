/*
 * Runs the form for hosting an online match as a small state machine. Populate builds the menu
 * rows, which write the player's choices into member indices, and OnStartLobby moves m_pStep off
 * Update_Idle. LogicUpdate calls the current step once per update, through the confirmation and
 * the loading of a custom landscape, to StartLobby. Ad hoc play enters the lobby from there;
 * infrastructure play first reads the player's rank, then publishes the match and waits for the
 * session. EnterLobby and OnCancel pop the screen, so no member may be touched after them.
 */
#include "online/WiFiHostSetupScreen.h"

#include <cstdio>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClock.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "data/StringName.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/ScreenDescriptor.h"
#include "frontend/TextMan.h"
#include "landscape/LandscapeUtils.h"
#include "match/WiFiData.h"
#include "match/WiFiError.h"
#include "match/WiFiGameMachine.h"
#include "match/WiFiStats.h"
#include "net/confab.h"
#include "net/hClan.h"
#include "net/hDataPage.h"
#include "net/hPlayer.h"
#include "net/mailer.h"
#include "net/net.h"
#include "net/prober.h"
#include "net/tStatsIter.h"
#include "online/ChatMan.h"
#include "online/WiFiLobbyScreen.h"
#include "profile/MemStickUtil.h"
#include "profile/UserProfileMan.h"
#include "screens/landscape/LandscapeScreenWrapper.h"
#include "screens/landscape/NewLandscapeScreen.h"
#include "social/UserProfileUtils.h"
#include "tasks/TaskMan.h"
#include "widgets/ListBox.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(WiFiHostSetupScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x1B158FA9,
                      0xFF93, 0x41B9, 0xA03F, 0xB6A3A7B8FFAB);
ZYM_INTERFACE_MAP(WiFiHostSetupScreen, ZYM_INTERFACE(IXSerializable));

// The option tables of the form.
namespace hostsetup {

const char* g_play_mode[2] = {"WiFi.Opt.ForFun", "WiFi.Opt.ForPoints"};
const char* g_clan_mode[3] = {"WiFi.Opt.ClanMode1", "WiFi.Opt.ClanMode2", "WiFi.Opt.ClanMode3"};
const char* g_rank_mode[5] = {"WiFi.Opt.RankMode1", "WiFi.Opt.RankMode2", "WiFi.Opt.RankMode3", "WiFi.Opt.RankMode4",
                              "WiFi.Opt.RankMode5"};
// The stored choice is the index, so the player count is the index plus 2: index 0 is two players
// and index 2 is four.
const char* g_max_players[3] = {"2", "3", "4"};
// Here index and number agree. Only the first m_players + 2 entries are offered, since the host
// takes one place: three players (index 1) leave 0 to 2 friends.
const char* g_min_friends[4] = {"0", "1", "2", "3"};

}  // namespace hostsetup

namespace {

constexpr float kHostTextSize = 15.0f;
constexpr float kHostOptionWidth = 250.0f;
constexpr float kHostSplit = 0.5f;

// The half-widths of the rank windows of rank modes 1 to 4.
constexpr int64_t kHostRankHalfWidths[4] = {50, 100, 500, 1000};

net::hString HostNetText(const char* pText) {
  net::hString text;
  text.Init(pText ? pText : "");
  return text;
}

}  // namespace

WiFiHostSetupScreen::WiFiHostSetupScreen() { m_iLayoutFile = kLayoutFileIndex; }

WiFiHostSetupScreen::~WiFiHostSetupScreen() {
  m_viewer.Kill();
  m_viewer.Done();
}

// The screen object does not exist yet, so the game type travels in the descriptor and the lambda
// stores it in m_gameType, by which Populate picks schemes and landscapes.
void WiFiHostSetupScreen::ScreenStackPush(uint32_t gameType) {
  if (gameType > kGameType_RopeRace) {
    g_PlobsVAZ_LogContext.Warning().PrintF("WiFiHostSetupScreen: no game type %u; nothing pushed\n", gameType);
    return;
  }
  // Carries the game type until the screen is made from it.
  BaseScreen::PushDescriptor(NewScreenDescriptor<WiFiHostSetupScreen>(
      kDescriptorName, [](WiFiHostSetupScreen& screen, uint32_t type) { screen.m_gameType = type; }, gameType));
}

void WiFiHostSetupScreen::Initialize() {
  BaseScreen::Initialize();
  if (ChatMan* pChat = ChatMan::c_pTheInstance) pChat->Reset();
  m_pList = GetRootWindow() ? dynamic_cast<ListBox*>(GetRootWindow()->FindChild(kListName)) : nullptr;
  if (!m_pList || !m_pList->pMenu()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("WiFiHostSetupScreen: the layout has no list box \"%s\"\n", kListName);
    m_pList = nullptr;
    return;
  }
  m_pList->SetCallbackOnCircle(FE::Bind(&WiFiHostSetupScreen::OnCancel, this));
  m_pList->SetDefButtonText(1, "FEText.Back");
  m_playMode = 0;
  m_clanMode = 0;
  m_rankMode = 0;
  m_players = 2;
  m_privateSlots = 0;
  m_scheme = 0;
  m_landscape = 0;
  Populate();
}

// Rebuilds the option lists and the menu, also on a live form after a failed start. Choices
// survive unless they no longer fit. Each option row gets the address of the member that holds its
// choice.
void WiFiHostSetupScreen::Populate() {
  m_landCount = 0;
  m_schemeCount = 0;
  // Landscape options by game type; no don't-care option.
  m_landOptions[m_landCount++] = "WiFi.Opt.Random";
  // Rope race is the fullest case: random, ten named courses and custom make 12 entries, exactly
  // kMaxLandOptions. Raising kRaceNames alone would overrun m_landOptions.
  if (m_gameType == kGameType_RopeRace) {
    for (uint32_t i = 0; i < kRaceNames; ++i) {
      char key[32];
      std::snprintf(key, sizeof(key), "Text.Land.Race%d", int(NewLandscapeScreen::g_uRopeRaceFannyOrder[i]) + 1);
      m_landNames[i] = TextMan::GetText(key);
      m_landOptions[m_landCount++] = m_landNames[i].c_str();
    }
  }
  // Custom has to stay the last entry: Update_Wait_StartLobby and StartLobby recognise it by its
  // place, index 1 for deathmatch and 11 for rope race. Fort has random alone.
  if (m_gameType != kGameType_Fort) m_landOptions[m_landCount++] = "WiFi.Opt.Custom";

  // Every visible scheme of the game type, from any source, the first ones
  // that fit.
  UserProfileMan::SchemeIter it(UserProfileMan::kDataAccess_Shared);
  bool bCut = false;
  for (SchemeData* pScheme = it.Next(); pScheme; pScheme = it.Next()) {
    if (pScheme->GetGameType() != m_gameType) continue;
    if (m_schemeCount >= kMaxSchemes) {
      bCut = true;
      break;
    }
    const StringName* pTitle = pScheme->GetTitle();
    XString name;
    // A translatable title holds a text key and is looked up. A scheme without a title is still
    // listed, under an empty name.
    if (pTitle) name = pTitle->GetTranslatable() ? TextMan::GetText(pTitle->GetName().c_str()) : pTitle->GetName();
    m_schemes[m_schemeCount] = pScheme;
    m_schemeNames[m_schemeCount] = name;
    m_schemeOptions[m_schemeCount] = m_schemeNames[m_schemeCount].c_str();
    ++m_schemeCount;
  }
  if (bCut)
    g_PlobsVAZ_LogContext.Warning().PrintF("WiFiHostSetupScreen: only the first %u schemes of game type %u listed\n",
                                           kMaxSchemes, m_gameType);
  // Brings choices from an earlier fill back into range. The private places go last because their
  // limit depends on the player count: two players (index 0) allow at most 1.
  if (m_scheme >= m_schemeCount) m_scheme = 0;
  if (m_landscape >= m_landCount) m_landscape = 0;
  if (m_players > 2) m_players = 2;
  if (m_privateSlots > m_players + 1) m_privateSlots = m_players + 1;

  // ClearItems drops the old rows, so the pointers to them are cleared first. In ad hoc mode, or
  // without a list, m_pPrivateItem then stays null.
  m_pPrivateItem = nullptr;
  m_pLandItem = nullptr;
  m_pStartItem = nullptr;
  if (!m_pList) return;
  ScrolledMenu* pMenu = m_pList->pMenu();
  pMenu->ClearItems();
  const bool bInfra = net::IsInfra();
  if (bInfra) {
    pMenu->AddMenuItem("", "WiFi.Hdr.PlayMode", hostsetup::g_play_mode, 2, kHostOptionWidth, &m_playMode, kHostTextSize,
                       nullptr, FE::Bind(&WiFiHostSetupScreen::OnPlayModeChanged, this), kHostSplit);
    // A player without a clan cannot choose a clan match, so the choice is forced to 0 and the row
    // is shown disabled.
    const bool bClan = UserProfileUtils::GetClan().IsValid();
    if (!bClan) m_clanMode = 0;
    OptionMenuItem* pClan = pMenu->AddMenuItem("", "WiFi.Hdr.ClanMode", hostsetup::g_clan_mode, 3, kHostOptionWidth,
                                               &m_clanMode, kHostTextSize, nullptr, nullptr, kHostSplit);
    if (pClan && !bClan) pClan->Disable();
    pMenu->AddMenuItem("", "WiFi.Hdr.RankMode", hostsetup::g_rank_mode, 5, kHostOptionWidth, &m_rankMode, kHostTextSize,
                       nullptr, nullptr, kHostSplit);
  }
  pMenu->AddMenuItem("", "WiFi.Hdr.MaxPlayers", hostsetup::g_max_players, 3, kHostOptionWidth, &m_players,
                     kHostTextSize, nullptr, FE::Bind(&WiFiHostSetupScreen::OnMaxPlayersChanged, this), kHostSplit);
  if (bInfra)
    m_pPrivateItem = pMenu->AddMenuItem("", "WiFi.Hdr.MinFriends", hostsetup::g_min_friends, m_players + 2,
                                        kHostOptionWidth, &m_privateSlots, kHostTextSize, nullptr, nullptr, kHostSplit);
  pMenu->AddMenuItem("", "WiFi.Hdr.Scheme", m_schemeOptions, m_schemeCount, kHostOptionWidth, &m_scheme, kHostTextSize,
                     nullptr, nullptr, kHostSplit);
  m_pLandItem = pMenu->AddMenuItem("", "WiFi.Hdr.Landscape", m_landOptions, m_landCount, kHostOptionWidth, &m_landscape,
                                   kHostTextSize, nullptr, nullptr, kHostSplit);
  m_pStartItem =
      pMenu->AddTextItem("", "WiFi.Hdr.StartLobby", kHostTextSize, FE::Bind(&WiFiHostSetupScreen::OnStartLobby, this));
  if (m_pStartItem) {
    m_pStartItem->SetDefButtonText(2, "FEText.Select", "FEText.Back");
    // Without a scheme of the game type there is nothing to host.
    if (m_schemeCount == 0) m_pStartItem->Disable();
  }
  SetCursor(pMenu);
  // Runs after the rows are made, since it works on the new landscape row and may reset
  // m_landscape.
  ApplyLandscapeRule();
}

// A match for points is played on a random landscape: the choice goes back to 0 and the row is
// locked. Play for fun unlocks it, except for fort, whose list has no second entry.
void WiFiHostSetupScreen::ApplyLandscapeRule() {
  if (m_playMode != 0) {
    m_landscape = 0;
    if (m_pLandItem) m_pLandItem->Disable();
  } else if (m_gameType != kGameType_Fort) {
    if (m_pLandItem) m_pLandItem->Enable();
  }
}

void WiFiHostSetupScreen::OnPlayModeChanged() { ApplyLandscapeRule(); }

// Private places are cut before the row gets its shorter list. Going from four players with 3
// private places to two sets m_players to 0, cuts the places to 1 and leaves the options 0 and 1.
void WiFiHostSetupScreen::OnMaxPlayersChanged() {
  if (m_players > 2) m_players = 2;
  if (m_privateSlots > m_players + 1) m_privateSlots = m_players + 1;
  if (m_pPrivateItem) m_pPrivateItem->SetOptions(hostsetup::g_min_friends, m_players + 2);
}

int32_t WiFiHostSetupScreen::LogicUpdate(uint32_t time) {
  if (WiFiError::IsBusy()) {
    GenericScreen::HideAlertEx(kAlert);
    return 16;
  }
  BaseScreen::LogicUpdate(time);
  // The step runs last: a step that enters the lobby pops (and frees) this
  // screen.
  (this->*m_pStep)();
  return 16;
}

void WiFiHostSetupScreen::CleanUp() { BaseScreen::CleanUp(); }

// The alerts of this screen share one identifier and the same two buttons; GetOptionEx reports yes
// as 1 and no as 2.
void WiFiHostSetupScreen::ShowAlert(const char* pText) {
  GenericScreen::ShowAlertEx(kAlert, pText, "FEText.Yes", "FEText.No", "", "", true);
}

void WiFiHostSetupScreen::OnCancel() {
  g_uRopeRaceFannyLevel = LandscapeScreenWrapper::kNoRace;
  if (net::IsAdhoc()) {
    net::prober::Done();
    net::mailer::Done();
    net::confab::Done();
  }
  // The pop frees this screen: nothing after it.
  FrontEndService::Instance().ScreenStackPop(1);
}

// ---- Starting ------------------------------------------------------------------

void WiFiHostSetupScreen::OnStartLobby() {
  // A second press while a start is under way is ignored; otherwise it would throw the running
  // step back to the question.
  if (m_pStep != &WiFiHostSetupScreen::Update_Idle) return;
  if (m_schemeCount == 0 || m_scheme >= m_schemeCount) {
    g_PlobsVAZ_LogContext.Warning().PrintF("WiFiHostSetupScreen: no scheme of game type %u to host with\n", m_gameType);
    return;
  }
  ShowAlert("WiFi.Req.StartLobby");
  m_pStep = &WiFiHostSetupScreen::Update_Wait_StartLobby;
}

void WiFiHostSetupScreen::Update_Idle() {}

void WiFiHostSetupScreen::Update_Wait_StartLobby() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer == 2) {
    GenericScreen::HideAlertEx(kAlert);
    m_pStep = &WiFiHostSetupScreen::Update_Idle;
    return;
  }
  if (answer != 1) return;
  GenericScreen::HideAlertEx(kAlert);
  ShowAlert("WiFi.Pen.StartLobby");
  // Custom is the last landscape entry. Fort must be excluded because its only entry, random, is
  // also its last: m_landCount is 1, so m_landscape 0 would match.
  if (m_gameType != kGameType_Fort && m_landCount > 0 && m_landscape == m_landCount - 1) {
    // The read goes on after this call, so the buffer is a member and must stay alive until
    // Update_Load_StartLobby sees that the memory stick is no longer busy.
    m_pLandBuffer = std::make_unique<uint8_t[]>(kLandBufferSize);
    m_landSize = kLandBufferSize;
    LandscapeUtils::Load(m_pLandBuffer.get(), m_landSize);
    m_pStep = &WiFiHostSetupScreen::Update_Load_StartLobby;
    return;
  }
  StartLobby();
}

void WiFiHostSetupScreen::Update_Load_StartLobby() {
  if (MemStickUtil::IsBusy()) return;
  // A failed access and an oversized result both end up as size 0, which sends the player back to
  // the form.
  m_landSize = MemStickUtil::IsOkay() ? LandscapeUtils::GetSize() : 0;
  if (m_landSize >= kLandBufferSize) {
    // A failed read reports the whole buffer: there is no saved landscape.
    g_PlobsVAZ_LogContext.Warning().PrintF("WiFiHostSetupScreen: the saved landscape could not be read\n");
    m_landSize = 0;
  }
  if (m_landSize == 0) {
    GenericScreen::HideAlertEx(kAlert);
    m_pLandBuffer.reset();
    m_pStep = &WiFiHostSetupScreen::Update_Idle;
    return;
  }
  // A rope race needs a landscape with at least one exit point; deathmatch takes any landscape
  // that was read.
  if (m_gameType != kGameType_RopeRace || LandscapeUtils::GetNumExitPoints(m_pLandBuffer.get(), m_landSize) > 0) {
    WiFiGame::SetLandData(m_pLandBuffer.get(), m_landSize);
    m_pLandBuffer.reset();
    StartLobby();
    return;
  }
  GenericScreen::HideAlertEx(kAlert);
  ShowAlert("Text.LandCantRace");
  m_pLandBuffer.reset();
  m_pStep = &WiFiHostSetupScreen::Update_Fail_Load;
}

void WiFiHostSetupScreen::Update_Fail_Load() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer != 1 && answer != 2) return;
  GenericScreen::HideAlertEx(kAlert);
  m_pStep = &WiFiHostSetupScreen::Update_Idle;
}

void WiFiHostSetupScreen::StartLobby() {
  // Here the clan mode counts only when playing for points; for fun the mode is kMode_Lobby
  // whatever m_clanMode holds.
  WiFiGame::eMode mode = WiFiGame::kMode_Lobby;
  if (m_playMode != 0)
    mode = m_clanMode == 0 ? WiFiGame::kMode_AllGamers
                           : (m_clanMode == 1 ? WiFiGame::kMode_IntraClan : WiFiGame::kMode_InterClan);
  WiFiGame::Reset(mode);
  if (CommonGameData* pData = CommonGameData::c_pTheInstance) {
    pData->SetupWifi();
    CommonGameData::SetScheme(m_schemes[m_scheme]);
    CommonGameData::SetRandomSeed(uint32_t(ZymGetHiresTime()));
  }
  // The rope-race landscape: a landscape name fixes it, random and custom
  // do not.
  g_uRopeRaceFannyLevel = LandscapeScreenWrapper::kNoRace;
  // With 12 entries the named courses are 1 to 10 and give levels 0 to 9; 0 (random) and 11
  // (custom) keep kNoRace.
  if (m_gameType == kGameType_RopeRace && m_landscape != 0 && m_landscape + 1 < m_landCount)
    g_uRopeRaceFannyLevel = uint8_t(m_landscape - 1);

  if (net::IsInfra()) {
    // The player's rank is needed first, because the rank window published with the match is
    // centred on it. The query is only started here; Update_Wait_InfraLobby_1 collects the result.
    const int64_t boardId = WiFiStats::GetBoardId(WiFiStats::kBoard_AllGamers, WiFiStats::kMode_Permanent);
    m_viewer.Init(uint64_t(boardId), WiFiStats::GetDataDesc(uint64_t(boardId)), net::gamer, 1);
    m_pStep = &WiFiHostSetupScreen::Update_Wait_InfraLobby_1;
    return;
  }
  const XString name = UserProfileMan::GetDisplayName();
  const net::hString netName = HostNetText(name.c_str());
  net::prober::Init(netName);
  net::confab::InitH(netName, int(m_players + 2));
  m_pStep = &WiFiHostSetupScreen::Update_Idle;
  EnterLobby();
}

void WiFiHostSetupScreen::EnterLobby() {
  GenericScreen::HideAlertEx(kAlert);
  // The pop frees this screen: only statics after it.
  FrontEndService::Instance().ScreenStackPop(1);
  WiFiLobbyScreen::ScreenStackPush();
}

void WiFiHostSetupScreen::Update_Wait_InfraLobby_1() {
  if (m_viewer.IsBusy()) return;
  if (m_viewer.IsDead()) {
    m_pStep = &WiFiHostSetupScreen::Update_Fail_StartLobby_1;
    return;
  }
  const net::tStatsIter it(m_viewer);
  // A player without a row on the board counts as last: with 5000 rows the middle rank becomes
  // 5000.
  const int64_t mid = it.Null() ? int64_t(m_viewer.GetBoardRows()) : int64_t(it.GetRank());
  m_viewer.Kill();
  m_viewer.Done();
  PublishMatch(mid);
  m_pStep = &WiFiHostSetupScreen::Update_Wait_InfraLobby_2;
}

// Mode 0, or a mode above 4, gives the full span from 0 to kMaxRank. Otherwise the window is
// clipped to that span: mode 2 around rank 40 has a half-width of 100, so -60 becomes 0 and the
// result is 0 to 140.
void WiFiHostSetupScreen::GetRankWindow(uint32_t rankMode, int64_t mid, int64_t& min, int64_t& max) {
  if (rankMode == 0 || rankMode > 4) {
    min = 0;
    max = kMaxRank;
    return;
  }
  const int64_t half = kHostRankHalfWidths[rankMode - 1];
  min = mid - half;
  max = mid + half;
  if (min < 0) min = 0;
  if (max > kMaxRank) max = kMaxRank;
}

// Compares the stored title name, not its translation, so the code does not depend on the
// language. The place in kTitles is the published code, so their order matters; no scheme, no
// title or another title gives 6.
int32_t WiFiHostSetupScreen::GetSchemeCode(const SchemeData* pScheme) {
  static const char* const kTitles[6] = {"FEText.Beginner", "FEText.Intermediate", "FEText.Pro",
                                         "Full Plobage",    "FEText.Racing",       "FEText.Forts"};
  const StringName* pTitle = pScheme ? pScheme->GetTitle() : nullptr;
  if (!pTitle) return 6;
  for (int32_t i = 0; i < 6; ++i)
    if (pTitle->GetName() == kTitles[i]) return i;
  return 6;
}

void WiFiHostSetupScreen::PublishMatch(int64_t midRank) {
  int64_t minRank = 0;
  int64_t maxRank = 0;
  GetRankWindow(m_rankMode, midRank, minRank, maxRank);
  const SchemeData* pScheme = m_schemes[m_scheme];

  net::finder.Init(WiFiData::GetHostDataDesc());
  // The host takes one of the m_players + 2 places, so m_players + 1 remain to be split. With four
  // players (index 2) and 1 private place, 2 are public.
  net::finder.SetOpenPubSlots(int32_t(m_players + 1 - m_privateSlots));
  net::finder.SetOpenPriSlots(int32_t(m_privateSlots));
  net::hDataPage page = net::finder.GetDataPage();
  const net::hString gamerName = net::gamer.GetName();
  page.SetSint32("aGameMode", int32_t(m_gameType));
  page.SetSint32("aPlayMode", int32_t(m_playMode));
  page.SetSint32("aClanMode", int32_t(m_clanMode));
  page.SetSint32("aLandMode", int32_t(m_landscape));
  page.SetString("aLandFile", gamerName);
  page.SetSint32("aSchemeMode", GetSchemeCode(pScheme));
  page.SetSint32("aMaxPlayers", int32_t(m_players + 2));
  page.SetSint32("aRoundCount", pScheme ? int32_t(pScheme->GetRoundsToWin()) : 0);
  page.SetSint32("aRoundTimer", pScheme ? int32_t(pScheme->GetRoundTime()) : 0);
  page.SetSint32("aTurnTimer", pScheme ? int32_t(pScheme->GetTurnTime()) : 0);
  page.SetSint64("aClanId", int64_t(UserProfileUtils::GetClan().GetId()));
  page.SetSint64("aMinRank", minRank);
  page.SetSint64("aMidRank", midRank);
  page.SetSint64("aMaxRank", maxRank);
  // WiFiMatchDetailsScreen reads this key and aHostComp back, so the spelling must agree there.
  page.SetString("aHostName", gamerName);
  page.SetSint32("aHostComp", WiFiStats::GetCompletionRate());
  net::finder.Publish();
  net::session.Init(net::finder, m_clanMode == 2);
  net::hPlayer player;
  player.Init(net::session, net::gamer);
}

void WiFiHostSetupScreen::Update_Wait_InfraLobby_2() {
  if (net::session.IsBusy()) return;
  if (net::session.IsDead()) {
    m_pStep = &WiFiHostSetupScreen::Update_Fail_StartLobby_1;
    return;
  }
  m_pStep = &WiFiHostSetupScreen::Update_Idle;
  EnterLobby();
}

// Shared by a failed rank query and a failed session, so it clears up viewer, finder and session
// whichever failed, and undoes the race level set by StartLobby.
void WiFiHostSetupScreen::Update_Fail_StartLobby_1() {
  m_viewer.Kill();
  m_viewer.Done();
  net::finder.Kill();
  net::finder.Done();
  net::session.Kill();
  net::session.Done();
  g_uRopeRaceFannyLevel = LandscapeScreenWrapper::kNoRace;
  GenericScreen::HideAlertEx(kAlert);
  ShowAlert("WiFi.Err.StartLobby");
  m_pStep = &WiFiHostSetupScreen::Update_Fail_StartLobby_2;
}

void WiFiHostSetupScreen::Update_Fail_StartLobby_2() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer != 1 && answer != 2) return;
  GenericScreen::HideAlertEx(kAlert);
  Populate();
  m_pStep = &WiFiHostSetupScreen::Update_Idle;
}
