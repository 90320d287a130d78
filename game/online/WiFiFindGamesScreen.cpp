/*
 * Lists the games found by a finder or heard by the prober, and joins the one picked. Row
 * callbacks show a question and set m_step; LogicUpdate then runs that step once per update, and
 * each step polls the alert or the network and either waits, names the next step or clears m_step.
 * The alerts share one identifier, so a step hides the current alert before the next is shown.
 * g_finder and g_leaving live outside the screen, so they can still be read after a join has
 * popped it.
 */
#include "online/WiFiFindGamesScreen.h"

#include <cinttypes>
#include <cstdio>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/ScreenDescriptor.h"
#include "frontend/ScreenStack.h"
#include "frontend/TextMan.h"
#include "match/WiFiError.h"
#include "match/WiFiGameMachine.h"
#include "net/confab.h"
#include "net/despatch.h"
#include "net/hDataPage.h"
#include "net/hPlayer.h"
#include "net/hSession.h"
#include "net/mailer.h"
#include "net/net.h"
#include "net/prober.h"
#include "net/tMatchIter.h"
#include "online/ChatMan.h"
#include "online/WiFiLobbyScreen.h"
#include "online/WiFiMatchDetailsScreen.h"
#include "online/api/IBoardSocial.h"
#include "profile/UserProfileMan.h"
#include "steamservice/api/ILobbyService.h"
#include "tasks/TaskMan.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TabularTextTemplate.h"
#include "widgets/TextMenuItem.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(WiFiFindGamesScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x8B2F64D1,
                      0x5A0C, 0x4E93, 0xA7D2, 0x61C3F85E90B4);
ZYM_INTERFACE_MAP(WiFiFindGamesScreen, ZYM_INTERFACE(IXSerializable));

namespace {

// The finder whose matches are listed, taken over from the layer's handle.
net::hFinder g_finder;
// Set while the screen is leaving (cancel or join): the list is no longer
// rebuilt.
bool g_leaving = false;

}  // namespace

WiFiFindGamesScreen::WiFiFindGamesScreen() {
  m_iLayoutFile = kLayoutFileIndex;
  // The flag outlives each screen, so a value left by an earlier visit must be cleared or this
  // list would never be filled.
  g_leaving = false;
  // The hold lasts as long as the screen object; the destructor releases it.
  WiFiError::SetHoldForFindGames(true);
}

WiFiFindGamesScreen::~WiFiFindGamesScreen() { WiFiError::SetHoldForFindGames(false); }

void WiFiFindGamesScreen::ScreenStackPush() {
  if (net::IsAdhoc()) net::prober::Init();
  if (ChatMan* pChat = ChatMan::c_pTheInstance) pChat->Reset();
  // The copy must come before Done, which gives up the layer's handle; afterwards g_finder alone
  // stands for the search here.
  g_finder = net::finder;
  net::finder.Done();
  // Ends the search of the listed matches when the entry leaves the stack.
  BaseScreen::PushDescriptor(NewLeavingScreenDescriptor<WiFiFindGamesScreen>(
      "WiFiFindGamesScreen", [](WiFiFindGamesScreen&) {},
      [] {
        g_finder.Kill();
        g_finder.Done();
      }));
}

const net::hFinder& WiFiFindGamesScreen::GetFinder() { return g_finder; }
bool WiFiFindGamesScreen::IsLeaving() { return g_leaving; }
void WiFiFindGamesScreen::PushOpenLobby() { WiFiLobbyScreen::ScreenStackPush(); }

bool WiFiFindGamesScreen::JoinMode(int32_t playMode, int32_t clanMode, uint32_t* pMode) {
  // A play mode of 0 means the lobby whatever the clan mode; otherwise the clan mode decides, so
  // play mode 1 with clan mode 2 gives kMode_InterClan.
  if (playMode == 0) {
    *pMode = WiFiGame::kMode_Lobby;
    return true;
  }
  switch (clanMode) {
    case 0:
      *pMode = WiFiGame::kMode_AllGamers;
      return true;
    case 1:
      *pMode = WiFiGame::kMode_IntraClan;
      return true;
    case 2:
      *pMode = WiFiGame::kMode_InterClan;
      return true;
    default:
      // *pMode is left unwritten here, so the caller must test the result before using it.
      return false;
  }
}

void WiFiFindGamesScreen::DescribeMatch(const net::hMatch& match, const char* pIcons, XString* pHost,
                                        XString* pColumns) {
  // pColumns must have room for three strings: icons with host name, completion, and occupancy.
  // pIcons may be null.
  const net::hDataPage page = match.GetDataPage();
  net::hString host;
  page.GetString("aHostName", &host);
  int32_t completion = 0;
  page.GetSint32("aHostComp", &completion);
  *pHost = XString(host.GetText() ? host.GetText() : "");
  pColumns[0] = XString(pIcons ? pIcons : "");
  pColumns[0] += *pHost;
  char text[48];
  std::snprintf(text, sizeof(text), "%d%%", int(completion));
  pColumns[1] = XString(text);
  // The counts come from the match's publisher: their sum is taken wide.
  const int64_t used = match.GetUsedSlots();
  const int64_t open = match.GetOpenSlots();
  // The second number is the total, not the free slots: 3 used and 5 open give "3/8". Two 64-bit
  // values of at most 20 characters, the slash and the terminator fit in the 48 bytes.
  std::snprintf(text, sizeof(text), "%" PRId64 "/%" PRId64, used, used + open);
  pColumns[2] = XString(text);
}

bool WiFiFindGamesScreen::IsOwnWelcome(net::hMessage& message, uint64_t ownId, uint64_t hostId, bool bCheckHost) {
  if (!message.IsValid() || message.GetType() != kMsg_Welcome) return false;
  // The sender is checked before the payload is read, so a welcome from anyone but the host is
  // refused whatever id it carries.
  if (bCheckHost && message.GetSender() != hostId) return false;
  uint64_t id = 0;
  message.Get64(&id);
  // An id of 0 is refused even when ownId is 0 too, so a gamer without an id is never let in.
  return id != 0 && id == ownId;
}

void WiFiFindGamesScreen::Initialize() {
  BaseScreen::Initialize();
  m_pList = GetRootWindow() ? dynamic_cast<ListBox*>(GetRootWindow()->FindChild(kListName)) : nullptr;
  if (!m_pList || !m_pList->pMenu()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("WiFiFindGamesScreen: the layout has no list box \"%s\"\n", kListName);
    m_pList = nullptr;
    return;
  }
  m_pList->SetCallbackOnCircle(FE::Bind(&WiFiFindGamesScreen::OnCancel, this));
  if (!g_leaving) {
    // The revision is noted before the list is built, so a change that comes later differs from it
    // and makes LogicUpdate rebuild.
    m_proberRevision = net::prober::GetRevision();
    Populate();
  }
}

void WiFiFindGamesScreen::Populate() {
  if (!m_pList) return;
  if (net::IsInfra())
    Populate_Infra();
  else
    Populate_Adhoc();
}

void WiFiFindGamesScreen::Pad() {
  ScrolledMenu* pMenu = m_pList->pMenu();
  while (pMenu->CountItems() < kMinItems) {
    TextMenuItem* p = pMenu->AddTextItem("space", " ", 15.0f, nullptr);
    // If an item cannot be added the count stops growing, and without this exit the loop would not
    // end.
    if (!p) break;
    // Blank rows are skipped by the cursor. Their identifier "space" is longer than one character,
    // so RowOf would refuse it as well.
    p->SetNavigable(false);
  }
}

void WiFiFindGamesScreen::Populate_Infra() {
  ScrolledMenu* pMenu = m_pList->pMenu();
  pMenu->ClearItems();
  // Handles from the previous list are released first; a shorter new list would otherwise leave
  // old matches held in the slots past its end.
  for (net::hMatch& match : m_matches) match.Done();
  m_matchCount = 0;
  TabularTextTemplate layout(300.0f);
  layout.AddColumn(0.6f, kTextJustification_Left, 15.0f);
  layout.AddColumn(0.2f, kTextJustification_Centre, 15.0f);
  layout.AddColumn(0.2f, kTextJustification_Right, 15.0f);
  const net::hString own = net::gamer.GetName();
  net::tMatchIter it;
  for (it.Init(g_finder); !it.Null() && m_matchCount < kMaxRows; it.Next()) {
    const net::hMatch match = it.Match();
    net::hString host;
    match.GetDataPage().GetString("aHostName", &host);
    // The local machine's own published game carries the gamer's own name
    // object.
    if (host.Get() && host.Get() == own.Get()) continue;
    // A match without a host name is still listed: the null test above keeps it from counting as
    // the gamer's own when both names are null.
    XString name;
    XString columns[3];
    DescribeMatch(match, g_BoardSocial->GetIcons(host.GetText()).c_str(), &name, columns);
    // The identifier is one character, 32 plus the row: row 0 is a space and row 24, the last
    // possible, is "8". RowOf turns it back into the row.
    const char id[2] = {char(32 + m_matchCount), 0};
    const char* texts[3] = {columns[0].c_str(), columns[1].c_str(), columns[2].c_str()};
    TabularTextItem* pRow =
        pMenu->AddTabularTextItem(id, layout, texts, 3, FE::Bind(&WiFiFindGamesScreen::OnGame, this));
    // The count has not moved yet, so the next match takes over this identifier and slot, and rows
    // and m_matches stay in step.
    if (!pRow) continue;
    pRow->SetCallbackOnCross(FE::Bind(&WiFiFindGamesScreen::OnGame, this));
    pRow->SetCallbackOnStart(FE::Bind(&WiFiFindGamesScreen::OnGame, this));
    pRow->SetCallbackOnTriangle(FE::Bind(&WiFiFindGamesScreen::OnDetails, this));
    pRow->SetDefButtonText(3, "WiFi.Use.Details", "FEText.Select", "FEText.Back");
    m_matches[m_matchCount++] = match;
  }
  Pad();
  pMenu->AddTextItem("", "WiFi.Hdr.SearchAgain", 15.0f, FE::Bind(&WiFiFindGamesScreen::OnSearchAgain, this));
  SetCursor(m_pList);
}

void WiFiFindGamesScreen::Populate_Adhoc() {
  ScrolledMenu* pMenu = m_pList->pMenu();
  pMenu->ClearItems();
  const int count = net::prober::GetGameCount();
  m_gameCount = 0;
  // Rows past kMaxRows are dropped, since the nonce and name arrays hold no more.
  for (int i = 0; i < count && m_gameCount < kMaxRows; ++i) {
    // The nonce and the name go into the same slot, so the row's identifier finds both: the name
    // for the question, the nonce for the join.
    m_nonces[m_gameCount] = net::prober::GetGameNonce(i);
    m_names[m_gameCount] = net::prober::GetGameName(i);
    const char id[2] = {char(32 + m_gameCount), 0};
    const char* pName = m_names[m_gameCount].GetText();
    pMenu->AddTextItem(id, pName ? pName : "", 15.0f, FE::Bind(&WiFiFindGamesScreen::OnGame, this));
    ++m_gameCount;
  }
  if (m_gameCount == 0) {
    // The notice has no callback and cannot be selected, so an empty list offers Back alone.
    if (TextMenuItem* p = pMenu->AddTextItem("nogames", "WiFi.Err.SearchEntry", 15.0f, nullptr)) p->SetNavigable(false);
    m_pList->SetDefButtonText(XString("FEText.Back"));
  }
  Pad();
  SetCursor(m_pList);
}

int32_t WiFiFindGamesScreen::LogicUpdate(uint32_t time) {
  // While an error is being handled the screen's own alert is taken down and no step runs. m_step
  // is kept, so the step resumes once the error is over.
  if (WiFiError::IsBusy()) {
    GenericScreen::HideAlertEx(kAlert);
    return 16;
  }
  if (m_step) {
    // A step may pop the screen: nothing of it is touched afterwards.
    const bool bLeft = g_leaving;
    (this->*m_step)();
    // A flag that turned true during the step means Leave has popped this screen, so even
    // m_proberRevision may no longer be read. Comparing with the value from before singles out
    // that case.
    if (!bLeft && g_leaving) return 16;
  }
  const uint32_t revision = net::prober::GetRevision();
  // This follows the prober only; new results of the finder are listed by the search steps
  // themselves.
  if (revision != m_proberRevision && !g_leaving) {
    m_proberRevision = revision;
    Populate();
  }
  BaseScreen::LogicUpdate(time);
  return 16;
}

void WiFiFindGamesScreen::CleanUp() {
  // The alert belongs to the steps, so it is hidden only when one is running.
  if (m_step) GenericScreen::HideAlertEx(kAlert);
  m_step = nullptr;
  BaseScreen::CleanUp();
}

void WiFiFindGamesScreen::OnCancel() {
  // A repeated cancel would pop one screen too many.
  if (m_bCancelled) return;
  m_bCancelled = true;
  // Cancelling shuts down the listening, the membership and the messaging; Leave does not do this,
  // since the lobby follows a join.
  net::prober::Done();
  net::confab::Done();
  net::mailer::Done();
  net::despatch::Done();
  g_leaving = true;
  FrontEndService::Instance().ScreenStackPop(1);
}

bool WiFiFindGamesScreen::RowOf(const char* pIdentifier, uint32_t* pRow) const {
  // The first character is tested before the second is read, so an empty identifier is refused
  // without reading past its terminator.
  if (!pIdentifier || pIdentifier[0] < 32 || pIdentifier[1] != 0) return false;
  // For example "#" is 35 and names row 3, which is accepted when at least four rows are listed.
  const uint32_t row = uint32_t(uint8_t(pIdentifier[0])) - 32;
  if (row >= (net::IsInfra() ? m_matchCount : m_gameCount)) return false;
  *pRow = row;
  return true;
}

void WiFiFindGamesScreen::ShowAlert(const XString& text) {
  GenericScreen::ShowAlertEx(kAlert, text.c_str(), "FEText.Yes", "FEText.No", nullptr, nullptr, true);
}

void WiFiFindGamesScreen::OnGame(const char* pIdentifier) {
  uint32_t row = 0;
  // One step runs at a time, so a press while a question or a join is pending is ignored.
  if (m_step || g_leaving || !RowOf(pIdentifier, &row)) return;
  const XString question = TextMan::GetText("WiFi.Req.SearchJoin");
  if (net::IsInfra()) {
    // The chosen match gets its own handle because a rebuild of the list calls Done on the entries
    // of m_matches while the question is still open.
    m_chosen = m_matches[row];
    net::hString host;
    m_chosen.GetDataPage().GetString("aHostName", &host);
    ShowAlert(TextMan::SearchReplace(question, "GAME", host.GetText() ? host.GetText() : ""));
    m_step = &WiFiFindGamesScreen::Update_Wait_Infra_1;
  } else {
    m_chosenIndex = row;
    const char* pName = m_names[row].GetText();
    ShowAlert(TextMan::SearchReplace(question, "GAME", pName ? pName : ""));
    m_step = &WiFiFindGamesScreen::Update_Wait_Adhoc_1;
  }
}

void WiFiFindGamesScreen::OnDetails(const char* pIdentifier) {
  uint32_t row = 0;
  // Details need a match handle, and ad-hoc rows have only a name and a nonce.
  if (m_step || !net::IsInfra() || !RowOf(pIdentifier, &row)) return;
  WiFiMatchDetailsScreen::Create(this, m_matches[row]);
}

void WiFiFindGamesScreen::OnSearchAgain() {
  if (m_step || g_leaving) return;
  ShowAlert(TextMan::GetText("WiFi.Req.Search"));
  m_step = &WiFiFindGamesScreen::Update_Wait_SearchAgain_1;
}

void WiFiFindGamesScreen::Leave() {
  // Members are written before the pop, as they cannot be touched after it.
  m_step = nullptr;
  g_leaving = true;
  // The pop frees this screen.
  FrontEndService::Instance().ScreenStackPop(1);
  // The function is static and needs nothing of the freed screen. Pushing after the pop puts the
  // lobby in this screen's place instead of on top of it.
  PushOpenLobby();
}

// First step of an infrastructure join: 2 drops the question and returns to the list, 1 starts the
// join, and anything else leaves the step waiting for the next update.
void WiFiFindGamesScreen::Update_Wait_Infra_1() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer == 2) {
    GenericScreen::HideAlertEx(kAlert);
    m_step = nullptr;
    return;
  }
  if (answer != 1) return;
  GenericScreen::HideAlertEx(kAlert);
  ShowAlert(TextMan::GetText("WiFi.Pen.SearchJoin"));
  const net::hDataPage page = m_chosen.GetDataPage();
  int32_t playMode = 0;
  int32_t clanMode = 0;
  page.GetSint32("aPlayMode", &playMode);
  page.GetSint32("aClanMode", &clanMode);
  uint32_t mode = 0;
  // The mode is set before the session starts. A clan mode outside 0 to 2 leaves the current mode
  // alone, and the join goes on.
  if (JoinMode(playMode, clanMode, &mode)) WiFiGame::Reset(WiFiGame::eMode(mode));
  net::session.Init(m_chosen);
  net::hPlayer player;
  // The local gamer is entered as a player of the session, so the session must have been
  // initialised from the match first.
  player.Init(net::session, net::gamer);
  m_step = &WiFiFindGamesScreen::Update_Wait_Infra_2;
}

void WiFiFindGamesScreen::Update_Wait_Infra_2() {
  if (net::session.IsBusy()) return;
  if (net::session.IsDead()) {
    GenericScreen::HideAlertEx(kAlert);
    net::session.Done();
    // This undoes the mode set when the join began; the player then dismisses the error and
    // Update_Wait_User brings the list back.
    WiFiGame::Reset(WiFiGame::kMode_Offline);
    ShowAlert(TextMan::GetText("WiFi.Err.SearchJoin"));
    m_step = &WiFiFindGamesScreen::Update_Wait_User;
    return;
  }
  // A live session is not yet admission: the next step waits for the host's welcome.
  m_step = &WiFiFindGamesScreen::Update_Wait_Infra_3;
}

void WiFiFindGamesScreen::Update_Wait_Infra_3() {
  if (net::session.IsDead()) {
    GenericScreen::HideAlertEx(kAlert);
    m_step = nullptr;
    return;
  }
  net::hMessage message = net::session.RecvMessage(kMsg_Welcome, kMsg_Welcome);
  // No welcome has come yet, so the alert stays up and the step runs again on the next update.
  if (!message.IsValid()) return;
  // Only the host lets a player in; a welcome for another player, or one
  // that another member sends, is consumed and ignored.
  const uint64_t host = g_LobbyService->GetLobbyOwnerID();
  if (!IsOwnWelcome(message, net::gamer.GetId(), host, true)) return;
  GenericScreen::HideAlertEx(kAlert);
  // Leave comes last because the screen no longer exists when it returns.
  Leave();
}

void WiFiFindGamesScreen::Update_Wait_Adhoc_1() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer == 2) {
    GenericScreen::HideAlertEx(kAlert);
    m_step = nullptr;
    return;
  }
  if (answer != 1) return;
  GenericScreen::HideAlertEx(kAlert);
  ShowAlert(TextMan::GetText("WiFi.Pen.SearchJoin"));
  WiFiGame::Reset(WiFiGame::kMode_Lobby);
  net::hString name;
  name.Init(UserProfileMan::GetDisplayName().c_str());
  // The nonce tells the membership which of the heard games to join; the index test keeps the read
  // inside the array.
  net::confab::InitJ(name, m_nonces[m_chosenIndex < kMaxRows ? m_chosenIndex : 0]);
  m_step = &WiFiFindGamesScreen::Update_Wait_Adhoc_2;
}

void WiFiFindGamesScreen::Update_Wait_Adhoc_2() {
  if (net::confab::IsBusy()) return;
  // The waiting alert goes in either outcome, before the error text or the lobby appears.
  GenericScreen::HideAlertEx(kAlert);
  if (net::confab::IsDead()) {
    ShowAlert(TextMan::GetText("WiFi.Err.SearchJoin"));
    m_step = &WiFiFindGamesScreen::Update_Wait_User;
    return;
  }
  // Listening stops only once the join has succeeded; after a failure the prober keeps running for
  // the list the player returns to.
  net::prober::Done();
  Leave();
}

void WiFiFindGamesScreen::Update_Wait_SearchAgain_1() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer == 2) {
    GenericScreen::HideAlertEx(kAlert);
    m_step = nullptr;
    return;
  }
  if (answer != 1) return;
  GenericScreen::HideAlertEx(kAlert);
  // The same finder searches again, so the list that is rebuilt from g_finder afterwards shows the
  // new matches.
  g_finder.Discover();
  ShowAlert(TextMan::GetText("WiFi.Pen.Search"));
  m_step = &WiFiFindGamesScreen::Update_Wait_SearchAgain_2;
}

void WiFiFindGamesScreen::Update_Wait_SearchAgain_2() {
  if (g_finder.IsBusy()) return;
  GenericScreen::HideAlertEx(kAlert);
  net::tMatchIter it;
  it.Init(g_finder);
  // The iterator serves only to ask whether anything was found. With no match the error is shown
  // first, and the list is rebuilt when the player dismisses it.
  if (it.Null()) {
    ShowAlert(TextMan::GetText("WiFi.Err.Search"));
    m_step = &WiFiFindGamesScreen::Update_Wait_SearchAgain_3;
    return;
  }
  m_step = nullptr;
  if (!g_leaving) {
    // Noting the prober's revision here spares LogicUpdate a second rebuild right after this one.
    m_proberRevision = net::prober::GetRevision();
    Populate();
  }
}

void WiFiFindGamesScreen::Update_Wait_SearchAgain_3() { Update_Wait_User(); }

// Ends the error alerts: both answers mean the same, as there is nothing to decide, and the list
// is filled anew unless the screen is leaving.
void WiFiFindGamesScreen::Update_Wait_User() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer != 1 && answer != 2) return;
  GenericScreen::HideAlertEx(kAlert);
  m_step = nullptr;
  if (!g_leaving) {
    m_proberRevision = net::prober::GetRevision();
    Populate();
  }
}
