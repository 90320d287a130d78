/*
 * Builds a menu whose items write straight into class-wide option indices, then steps through a
 * match search that uses them. Initialize finds the list box and Populate fills it, while
 * LogicUpdate calls whichever step m_step points at. A search leaves the idle step for a yes/no
 * question, then waits for the leaderboard viewer, then for the finder; the last step only
 * dismisses an error. The viewer must answer before the finder starts, because the rank window is
 * computed from its result. WriteSearchPage turns the indices into page values, each with a flag
 * that says whether the key counts.
 */
#include "online/WiFiFindSetupScreen.h"

#include <cstdio>
#include <cstring>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "data/SchemeData.h"
#include "data/StringName.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/ScreenDescriptor.h"
#include "frontend/ScreenStack.h"
#include "frontend/TextMan.h"
#include "match/WiFiData.h"
#include "match/WiFiError.h"
#include "match/WiFiStats.h"
#include "net/confab.h"
#include "net/hClan.h"
#include "net/mailer.h"
#include "net/net.h"
#include "net/prober.h"
#include "net/tMatchIter.h"
#include "online/WiFiFindGamesScreen.h"
#include "online/api/IBoardSocial.h"
#include "profile/UserProfileMan.h"
#include "screens/landscape/NewLandscapeScreen.h"
#include "tasks/TaskMan.h"
#include "widgets/ListBox.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(WiFiFindSetupScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x3C7E51A2,
                      0x94B0, 0x4D1F, 0x8A63, 0x2E5D90C4B713);
ZYM_INTERFACE_MAP(WiFiFindSetupScreen, ZYM_INTERFACE(IXSerializable));

// These are positions in the option lists, not the values shown: m_turn_time 3 stands for "30".
// Being static they outlive the screen, so Populate checks the ones whose lists vary in length
// before using them again.
uint32_t WiFiFindSetupScreen::m_play_mode = 0;
uint32_t WiFiFindSetupScreen::m_clan_mode = 0;
uint32_t WiFiFindSetupScreen::m_rank_mode = 0;
uint32_t WiFiFindSetupScreen::m_max_players = 0;
uint32_t WiFiFindSetupScreen::m_round_time = 0;
uint32_t WiFiFindSetupScreen::m_round_count = 0;
uint32_t WiFiFindSetupScreen::m_turn_time = 0;
uint32_t WiFiFindSetupScreen::m_land_mode = 0;
uint32_t WiFiFindSetupScreen::m_scheme_mode = 0;

const char* const WiFiFindSetupScreen::g_play_mode[3] = {"WiFi.Opt.DontCare", "WiFi.Opt.ForFun", "WiFi.Opt.ForPoints"};
const char* const WiFiFindSetupScreen::g_clan_mode[3] = {"WiFi.Opt.ClanMode1", "WiFi.Opt.ClanMode2",
                                                         "WiFi.Opt.ClanMode3"};
const char* const WiFiFindSetupScreen::g_rank_mode[5] = {
    "WiFi.Opt.DontCare", "WiFi.Opt.RankMode2", "WiFi.Opt.RankMode3", "WiFi.Opt.RankMode4", "WiFi.Opt.RankMode5"};
const char* const WiFiFindSetupScreen::g_max_players[4] = {"WiFi.Opt.DontCare", "2", "3", "4"};
const char* const WiFiFindSetupScreen::g_round_time[8] = {"WiFi.Opt.DontCare", "0", "5", "10", "15", "20", "25", "30"};
const char* const WiFiFindSetupScreen::g_round_count[4] = {"WiFi.Opt.DontCare", "1", "3", "5"};
const char* const WiFiFindSetupScreen::g_turn_time[7] = {"WiFi.Opt.DontCare", "15", "20", "30", "45", "60", "90"};
// Must match g_round_time entry by entry, since one index picks both the label and the value.
// Indices 0 and 1 both give 0 here; only the enable flag written beside the value tells don't care
// from the option "0".
const int32_t WiFiFindSetupScreen::g_round_time_values[8] = {0, 0, 5, 10, 15, 20, 25, 30};
const int32_t WiFiFindSetupScreen::g_round_count_values[4] = {0, 1, 3, 5};
const int32_t WiFiFindSetupScreen::g_turn_time_values[7] = {0, 15, 20, 30, 45, 60, 90};

namespace {

template <class T, size_t N>
constexpr uint32_t CountOf(const T (&)[N]) {
  return uint32_t(N);
}

// An index into a table, the last entry for one past its end.
template <class T, size_t N>
T Entry(const T (&table)[N], uint32_t index) {
  return table[index < N ? index : N - 1];
}

}  // namespace

WiFiFindSetupScreen::WiFiFindSetupScreen() { m_iLayoutFile = kLayoutFileIndex; }

WiFiFindSetupScreen::~WiFiFindSetupScreen() = default;

void WiFiFindSetupScreen::ScreenStackPush(uint32_t gameType) {
  // Carries the game type until the screen is made from it.
  BaseScreen::PushDescriptor(NewScreenDescriptor<WiFiFindSetupScreen>(
      "WiFiFindSetupScreen", [](WiFiFindSetupScreen& screen, uint32_t type) { screen.m_gameType = type; }, gameType));
}

int64_t WiFiFindSetupScreen::MiddleRank(uint64_t topRank, uint64_t boardRows) {
  // The limit is tested while the value is still unsigned, so one too large for int64_t becomes
  // kMaxRank instead of turning negative in the cast.
  const uint64_t middle = topRank != 0 ? topRank : boardRows;
  // Ranks beyond the highest window bound mean the same as that bound.
  return middle > uint64_t(kMaxRank) ? kMaxRank : int64_t(middle);
}

void WiFiFindSetupScreen::RankWindow(uint32_t rankMode, int64_t middle, int64_t* pMinimum, int64_t* pMaximum) {
  static constexpr int64_t kHalfWidths[4] = {50, 100, 500, 1000};
  // The half-width table is indexed by mode minus one, so mode 0 and modes above 4 must leave here
  // before it is read.
  if (rankMode == 0 || rankMode > 4) {
    *pMinimum = 0;
    *pMaximum = kMaxRank;
    return;
  }
  // Mode 2 around rank 30 gives -70 to 130, which becomes 0 to 130. The window is cut at the
  // limits, not shifted, so it is narrower near them.
  const int64_t half = kHalfWidths[rankMode - 1];
  *pMinimum = middle - half;
  *pMaximum = middle + half;
  if (*pMinimum < 0) *pMinimum = 0;
  if (*pMaximum > kMaxRank) *pMaximum = kMaxRank;
}

int32_t WiFiFindSetupScreen::SchemeTitleCode(const char* pTitleName) {
  // The position plus one is the code that ends up in the search page, so reordering or inserting
  // titles changes what is searched for.
  static const char* const kTitles[6] = {"FEText.Beginner", "FEText.Intermediate", "FEText.Pro",
                                         "Full Plobage",    "FEText.Racing",       "FEText.Forts"};
  // A null name never enters the loop and gets 7, the same as a title that is not listed.
  for (int32_t i = 0; pTitleName && i < 6; ++i)
    if (std::strcmp(pTitleName, kTitles[i]) == 0) return i + 1;
  return 7;
}

void WiFiFindSetupScreen::Initialize() {
  BaseScreen::Initialize();
  // A child of another type comes out of the cast as null, so the test below catches it together
  // with a missing root window.
  m_pList = GetRootWindow() ? dynamic_cast<ListBox*>(GetRootWindow()->FindChild(kListName)) : nullptr;
  if (!m_pList || !m_pList->pMenu()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("WiFiFindSetupScreen: the layout has no list box \"%s\"\n", kListName);
    // Also clears a list box that was found but has no menu. Populate tests only m_pList before it
    // uses the menu, so this keeps it from dereferencing a null one.
    m_pList = nullptr;
    return;
  }
  m_pList->SetCallbackOnCircle(FE::Bind(&WiFiFindSetupScreen::OnCancel, this));
  m_pList->SetDefButtonText(XString("FEText.Back"));
  Populate();
}

// Runs from Initialize and again after a failed search, so it resets both counts and clears the
// menu before filling them. The option arrays are completed first because the menu items are
// created from them.
void WiFiFindSetupScreen::Populate() {
  if (!m_pList) return;
  m_landCount = 0;
  m_schemeCount = 0;

  uint32_t schemeType = m_gameType;
  switch (m_gameType) {
    case kGameType_Deathmatch:
      for (const char* p : {"WiFi.Opt.DontCare", "WiFi.Opt.Random", "WiFi.Opt.Custom"})
        m_landOptions[m_landCount++] = p;
      break;
    case kGameType_Fort:
      m_landOptions[m_landCount++] = "WiFi.Opt.Random";
      break;
    case kGameType_RopeRace:
      m_landOptions[m_landCount++] = "WiFi.Opt.DontCare";
      m_landOptions[m_landCount++] = "WiFi.Opt.Random";
      // The ten race names land at options 2 to 11, after don't care and random, and custom
      // follows at 12. That makes 13 of the 16 places in m_landOptions.
      for (uint32_t i = 0; i < kLandNames; ++i) {
        char key[32];
        // The order table decides which race is listed where. Its entries count from 0 and the
        // text keys from 1, so an entry of 0 reads "Text.Land.Race1".
        std::snprintf(key, sizeof(key), "Text.Land.Race%d", int(NewLandscapeScreen::g_uRopeRaceFannyOrder[i]) + 1);
        m_landNames[i] = TextMan::GetText(key);
        // Points into the string just stored in m_landNames, so the name must be assigned first
        // and left alone while this pointer is in use.
        m_landOptions[m_landCount++] = m_landNames[i].c_str();
      }
      m_landOptions[m_landCount++] = "WiFi.Opt.Custom";
      break;
    default:
      // Only the three game types exist; anything else searches for any
      // landscape of the random kind.
      g_PlobsVAZ_LogContext.Warning().PrintF("WiFiFindSetupScreen: unknown game type %u\n", m_gameType);
      m_landOptions[m_landCount++] = "WiFi.Opt.Random";
      break;
  }

  // The built-in schemes of the game type between don't care and custom;
  // the entries hold at most kMaxSchemes of them.
  m_schemes[0] = nullptr;
  // The scheme arrays run in parallel: one index gives the scheme, its name and its option text.
  // The first and last entries are choices without a scheme, hence the null pointers there.
  m_schemeNames[0] = XString();
  m_schemeOptions[m_schemeCount++] = "WiFi.Opt.DontCare";
  bool bMore = false;
  UserProfileMan::SchemeIter it(UserProfileMan::kDataAccess_Shared);
  while (SchemeData* pScheme = it.Next()) {
    if (pScheme->GetDataSource() != kDataSource_Default || pScheme->GetGameType() != schemeType) continue;
    // The count already includes don't care, so schemes fill slots 1 to 28 and the loop stops at a
    // count of 29. Slot 29 is thereby kept for custom, the last of the 30 entries. The warning
    // flag is set only when a further matching scheme turns up.
    if (m_schemeCount > kMaxSchemes) {
      bMore = true;
      break;
    }
    const StringName* pTitle = pScheme->GetTitle();
    XString name;
    // A translatable title is a text key and is looked up; any other is shown as it stands. A
    // scheme without a title is listed with an empty name.
    if (pTitle) name = pTitle->GetTranslatable() ? TextMan::GetText(pTitle->GetName().c_str()) : pTitle->GetName();
    m_schemes[m_schemeCount] = pScheme;
    m_schemeNames[m_schemeCount] = name;
    m_schemeOptions[m_schemeCount] = m_schemeNames[m_schemeCount].c_str();
    ++m_schemeCount;
  }
  if (bMore)
    g_PlobsVAZ_LogContext.Warning().PrintF(
        "WiFiFindSetupScreen: more than %u schemes of game type %u; the first are "
        "listed\n",
        kMaxSchemes, schemeType);
  m_schemes[m_schemeCount] = nullptr;
  m_schemeNames[m_schemeCount] = XString();
  m_schemeOptions[m_schemeCount++] = "WiFi.Opt.Custom";

  ScrolledMenu* pMenu = m_pList->pMenu();
  pMenu->ClearItems();
  m_pLandItem = nullptr;
  m_pClanItem = nullptr;
  const char** pPlay = const_cast<const char**>(g_play_mode);
  // Unlike the other option items this one has callbacks, because its value decides whether the
  // landscape can be chosen.
  pMenu->AddLROptionItem("", "WiFi.Hdr.PlayMode", pPlay, CountOf(g_play_mode), 250.0f, &m_play_mode, 15.0f, nullptr,
                         FE::Bind(&WiFiFindSetupScreen::OnPlayMode, this),
                         FE::Bind(&WiFiFindSetupScreen::OnPlayMode, this), 0.5f);
  net::hClan clan;
  g_BoardSocial->GetClan(clan);
  const bool bClan = clan.IsValid();
  // A clan mode kept from an earlier visit must not survive without a clan: the item is disabled
  // below, so the player could not change it, yet the search would still use a clan description.
  if (!bClan) m_clan_mode = 0;
  m_pClanItem = pMenu->AddMenuItem("", "WiFi.Hdr.ClanMode", const_cast<const char**>(g_clan_mode), CountOf(g_clan_mode),
                                   250.0f, &m_clan_mode, 15.0f, nullptr, nullptr, 0.5f);
  if (m_pClanItem && !bClan) m_pClanItem->Disable();
  pMenu->AddMenuItem("", "WiFi.Hdr.RankMode", const_cast<const char**>(g_rank_mode), CountOf(g_rank_mode), 250.0f,
                     &m_rank_mode, 15.0f, nullptr, nullptr, 0.5f);
  pMenu->AddMenuItem("", "WiFi.Hdr.MaxPlayers", const_cast<const char**>(g_max_players), CountOf(g_max_players), 250.0f,
                     &m_max_players, 15.0f, nullptr, nullptr, 0.5f);
  pMenu->AddMenuItem("", "FEText.RoundTime", const_cast<const char**>(g_round_time), CountOf(g_round_time), 250.0f,
                     &m_round_time, 15.0f, nullptr, nullptr, 0.5f);
  pMenu->AddMenuItem("", "FEText.RoundsToWin", const_cast<const char**>(g_round_count), CountOf(g_round_count), 250.0f,
                     &m_round_count, 15.0f, nullptr, nullptr, 0.5f);
  pMenu->AddMenuItem("", "FEText.TurnTime", const_cast<const char**>(g_turn_time), CountOf(g_turn_time), 250.0f,
                     &m_turn_time, 15.0f, nullptr, nullptr, 0.5f);
  // The list length depends on the game type and the schemes found, so an index kept from a longer
  // list falls back to don't care.
  if (m_scheme_mode >= m_schemeCount) m_scheme_mode = 0;
  pMenu->AddMenuItem("", "WiFi.Hdr.Scheme", m_schemeOptions, m_schemeCount, 250.0f, &m_scheme_mode, 15.0f, nullptr,
                     nullptr, 0.5f);
  // Option 12 of the rope race list, for example, lies beyond the three deathmatch options and
  // becomes 0. With the single fort option the index is always 0 after this.
  if (m_land_mode >= m_landCount) m_land_mode = 0;
  m_pLandItem = pMenu->AddMenuItem("", "WiFi.Hdr.Landscape", m_landOptions, m_landCount, 250.0f, &m_land_mode, 15.0f,
                                   nullptr, nullptr, 0.5f);
  if (TextMenuItem* pSearch =
          pMenu->AddTextItem("", "WiFi.Hdr.Search", 15.0f, FE::Bind(&WiFiFindSetupScreen::OnSearch, this)))
    pSearch->SetDefButtonText(2, "FEText.Select", "FEText.Back");
  SetCursor(m_pList);
  // Has to follow the creation of the landscape item, which it may disable according to the play
  // mode kept from the last visit.
  ApplyLandRule();
}

void WiFiFindSetupScreen::ApplyLandRule() {
  // Play mode 2 is the for-points option. It takes the landscape choice away, and the index is
  // reset as well so that an earlier choice does not reach the search page.
  if (m_play_mode == 2) {
    m_land_mode = 0;
    if (m_pLandItem) m_pLandItem->Disable();
  } else if (m_gameType != kGameType_Fort && m_pLandItem) {
    // Fort is left out because its list has one entry, so an enabled item would offer no other
    // choice.
    m_pLandItem->Enable();
  }
}

void WiFiFindSetupScreen::OnPlayMode() { ApplyLandRule(); }

int32_t WiFiFindSetupScreen::LogicUpdate(uint32_t time) {
  // While the network error is busy neither the search step nor the base update runs, and m_step
  // stays where it was. Only this screen's own alert is taken down.
  if (WiFiError::IsBusy()) {
    GenericScreen::HideAlertEx(kAlert);
    return 16;
  }
  (this->*m_step)();
  BaseScreen::LogicUpdate(time);
  return 16;
}

void WiFiFindSetupScreen::CleanUp() {
  // A screen that leaves during a search takes its request and alert along.
  if (!IsIdle()) GenericScreen::HideAlertEx(kAlert);
  m_step = &WiFiFindSetupScreen::Update_Idle;
  // Runs whatever the step, so it also covers leaving while the leaderboard request is still
  // pending.
  m_viewer.Kill();
  m_viewer.Done();
  BaseScreen::CleanUp();
}

void WiFiFindSetupScreen::OnCancel() {
  // In ad-hoc mode leaving the form also shuts down these three network services, before the pop.
  // Otherwise only the screen goes.
  if (net::IsAdhoc()) {
    net::prober::Done();
    net::mailer::Done();
    net::confab::Done();
  }
  FrontEndService::Instance().ScreenStackPop(1);
}

void WiFiFindSetupScreen::ShowAlert(const char* pKey) {
  // The question, the pending notice and the error all share this one alert and its two answers.
  // The steps that wait for the network do not read the answer.
  GenericScreen::ShowAlertEx(kAlert, TextMan::GetText(pKey).c_str(), "FEText.Yes", "FEText.No", nullptr, nullptr, true);
}

void WiFiFindSetupScreen::OnSearch() {
  // A second press during a search is ignored; otherwise it would send m_step back to the question
  // while a request is under way.
  if (!IsIdle()) return;
  ShowAlert("WiFi.Req.Search");
  m_step = &WiFiFindSetupScreen::Update_Wait_Search_1;
}

void WiFiFindSetupScreen::Update_Idle() {}

void WiFiFindSetupScreen::Update_Wait_Search_1() {
  // Answer 1 goes ahead and 2 backs out; anything else means no decision yet, and the step runs
  // again on the next update.
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer == 2) {
    GenericScreen::HideAlertEx(kAlert);
    m_step = &WiFiFindSetupScreen::Update_Idle;
    return;
  }
  if (answer != 1) return;
  GenericScreen::HideAlertEx(kAlert);
  ShowAlert("WiFi.Pen.Search");
  const int64_t board = WiFiStats::GetBoardId(WiFiStats::kBoard_AllGamers, WiFiStats::kMode_Permanent);
  // Starts the leaderboard request that the next step polls. The search cannot be set up yet,
  // since the middle of the rank window depends on the reply.
  m_viewer.Init(uint64_t(board), WiFiStats::GetDataDesc(uint64_t(board)), net::gamer, 1);
  m_step = &WiFiFindSetupScreen::Update_Wait_Search_2;
}

int32_t WiFiFindSetupScreen::GetSchemeCode() const {
  if (m_scheme_mode == 0) return 0;
  // Custom is the last option. With five schemes listed the count is 7, so index 6 returns 7 here,
  // while 1 to 5 go on to the title lookup.
  if (m_scheme_mode + 1 >= m_schemeCount) return 7;
  const SchemeData* pScheme = m_schemes[m_scheme_mode];
  const StringName* pTitle = pScheme ? pScheme->GetTitle() : nullptr;
  return SchemeTitleCode(pTitle ? pTitle->GetName().c_str() : nullptr);
}

void WiFiFindSetupScreen::WriteSearchPage(net::hDataPage& page, int64_t minimum, int64_t middle,
                                          int64_t maximum) const {
  // Each key gets both a value and an enable flag. A criterion the player left open is still given
  // 0, and its flag is what keeps that 0 from counting.
  const int32_t schemeCode = GetSchemeCode();
  page.SetSint32("aGameMode", int32_t(m_gameType));
  page.Enable("aGameMode", true);
  // Index 0 is don't care, so the written values start one lower: for fun (1) becomes 0 and for
  // points (2) becomes 1.
  page.SetSint32("aPlayMode", m_play_mode != 0 ? int32_t(m_play_mode) - 1 : 0);
  page.Enable("aPlayMode", m_play_mode != 0);
  // The clan list has no don't care entry, so its index is written unshifted and always enabled.
  page.SetSint32("aClanMode", int32_t(m_clan_mode));
  page.Enable("aClanMode", true);
  int32_t land = int32_t(m_land_mode);
  // Deathmatch and rope race lists begin with don't care, which is taken off here: custom in rope
  // race, option 12, is written as 11. The fort list has no such entry.
  if (m_gameType != kGameType_Fort && land > 0) land -= 1;
  page.SetSint32("aLandMode", land);
  page.Enable("aLandMode", m_land_mode != 0);
  // Codes 1 to 7 are written as 0 to 6, so "FEText.Intermediate" goes out as 1 and custom as 6.
  page.SetSint32("aSchemeMode", schemeCode != 0 ? schemeCode - 1 : 0);
  page.Enable("aSchemeMode", schemeCode != 0);
  // Option 1 reads "2", so the number of players is the index plus one; option 3 writes 4.
  page.SetSint32("aMaxPlayers", m_max_players != 0 ? int32_t(m_max_players) + 1 : 0);
  page.Enable("aMaxPlayers", m_max_players != 0);
  page.SetSint32("aRoundCount", Entry(g_round_count_values, m_round_count));
  page.Enable("aRoundCount", m_round_count != 0);
  page.SetSint32("aRoundTimer", Entry(g_round_time_values, m_round_time));
  page.Enable("aRoundTimer", m_round_time != 0);
  page.SetSint32("aTurnTimer", Entry(g_turn_time_values, m_turn_time));
  page.Enable("aTurnTimer", m_turn_time != 0);
  // Rank is left out only for games for fun. With play mode don't care the keys stay on, and rank
  // mode 0 then gives the full range from 0 to kMaxRank.
  const bool bRank = m_play_mode != 1;
  page.SetSint64("aMinRank", minimum);
  page.Enable("aMinRank", bRank);
  page.SetSint64("aMidRank", middle);
  page.Enable("aMidRank", bRank);
  page.SetSint64("aMaxRank", maximum);
  page.Enable("aMaxRank", bRank);
  // Only the two clan descriptions have the clan's id.
  if (m_clan_mode != 0) {
    net::hClan clan;
    g_BoardSocial->GetClan(clan);
    page.SetSint64("aClanId", int64_t(clan.GetId()));
    page.Enable("aClanId", true);
  }
}

void WiFiFindSetupScreen::Update_Wait_Search_2() {
  if (m_viewer.IsBusy()) return;
  // A failed leaderboard request ends the search here, before the finder is touched, and the last
  // step waits for the player to dismiss the error.
  if (m_viewer.IsDead()) {
    GenericScreen::HideAlertEx(kAlert);
    ShowAlert("WiFi.Err.Search");
    m_step = &WiFiFindSetupScreen::Update_Wait_Search_4;
    return;
  }
  // The ranks are read before the viewer is killed and finished below, as its result is needed for
  // the window.
  const int64_t middle = MiddleRank(m_viewer.GetTopRank(), m_viewer.GetBoardRows());
  int64_t minimum = 0;
  int64_t maximum = 0;
  RankWindow(m_rank_mode, middle, &minimum, &maximum);
  m_viewer.Kill();
  m_viewer.Done();
  // Drops whatever an earlier search left in the finder before it is set up again.
  net::finder.Kill();
  // The clan choice picks the match description here and, by the same index, whether
  // WriteSearchPage adds the clan id, so the two must agree.
  switch (m_clan_mode) {
    case 1:
      net::finder.Init(3, WiFiData::GetIntraClanDesc(), WiFiData::GetHostDataDesc());
      break;
    case 2:
      net::finder.Init(2, WiFiData::GetInterClanDesc(), WiFiData::GetHostDataDesc());
      break;
    default:
      net::finder.Init(1, WiFiData::GetAllGamersDesc(), WiFiData::GetHostDataDesc());
      break;
  }
  net::finder.SetOpenPubSlots(0);
  net::finder.SetOpenPriSlots(0);
  net::hDataPage page = net::finder.GetDataPage();
  WriteSearchPage(page, minimum, middle, maximum);
  // Comes last because the description, slot counts and criteria must be in place before the
  // search starts.
  net::finder.Discover();
  m_step = &WiFiFindSetupScreen::Update_Wait_Search_3;
}

void WiFiFindSetupScreen::Update_Wait_Search_3() {
  if (net::finder.IsBusy()) return;
  GenericScreen::HideAlertEx(kAlert);
  net::tMatchIter it;
  it.Init(net::finder);
  if (!it.Null()) {
    // Set before the pop, while the object still exists. It also makes the screen idle, so CleanUp
    // does not hide the alert a second time.
    m_step = &WiFiFindSetupScreen::Update_Idle;
    // The pop frees this screen; the results screen takes the finder over.
    FrontEndService::Instance().ScreenStackPop(1);
    WiFiFindGamesScreen::ScreenStackPush();
    return;
  }
  // A search that finishes without a match shows the same error text as a failed leaderboard
  // request.
  ShowAlert("WiFi.Err.Search");
  m_step = &WiFiFindSetupScreen::Update_Wait_Search_4;
}

void WiFiFindSetupScreen::Update_Wait_Search_4() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  // Either answer dismisses the error. The form is then rebuilt with the player's choices intact,
  // since the indices are static.
  if (answer != 1 && answer != 2) return;
  GenericScreen::HideAlertEx(kAlert);
  Populate();
  m_step = &WiFiFindSetupScreen::Update_Idle;
}
