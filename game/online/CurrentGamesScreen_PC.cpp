#include "online/CurrentGamesScreen_PC.h"

#include <algorithm>
#include <string>

#include "base/PlobsVAZUnit.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/FrontendMan.h"
#include "frontend/StaticText.h"
#include "frontend/TextMan.h"
#include "online/SteamLobbyList.h"
#include "steamservice/NetSteam.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TabularTextTemplate.h"

ZYM_DEFINE_CLASS_FULL(CurrentGamesScreen_PC, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x3C8E5F21, 0x4A77, 0x4E02, 0xB5D9, 0x81C26F0A3E47);
ZYM_INTERFACE_MAP(CurrentGamesScreen_PC, ZYM_INTERFACE(IXSerializable));

namespace {
const XVector3 kGamesListPosition = {240.0f, 137.0f, 0.0f};
const XVector2f kGamesListSize = {400.0f, 140.0f};
const XVector3 kGamesSearchingPosition = {200.0f, 235.0f, 0.0f};
const XVector3 kGamesDistancePosition = {240.0f, 240.0f, 0.0f};
constexpr float kGamesNavY = 50.0f;
constexpr float kGamesTextSize = 12.0f;
}  // namespace

CurrentGamesScreen_PC::CurrentGamesScreen_PC() { m_iLayoutFile = kLayoutFileIndex; }

CurrentGamesScreen_PC::~CurrentGamesScreen_PC() = default;

void CurrentGamesScreen_PC::ScreenStackPush() {
  BaseScreen::ScreenStackPushT(ClsInfo<CurrentGamesScreen_PC>(), "CurrentGamesScreen_PC");
}

void CurrentGamesScreen_PC::Initialize() {
  BaseScreen::Initialize();
  BaseWindow* pRoot = m_pRootWindow.Get();
  const uint8_t layer = GetFirstLayer();
  // The distance choice: region, far, world (the filter's values 1 to 3).
  static const char* const kDistances[] = {"FEText.Region", "FEText.Far", "FEText.World"};
  m_uDistance = (uint32_t)std::clamp<int32_t>(g_eDistanceFilter - 1, 0, 2);
  ZymPtr<ListBox> pDistance = ListBox::Create("CurrentGames", kGamesDistancePosition, "", XVector2f{320.0f, 30.0f},
                                              kTextJustification_Left, false, pRoot, this);
  if (pDistance && pDistance->pMenu())
    pDistance->pMenu()->AddOptionItem("FilterDistance", "FEText.FilterDistance", const_cast<const char**>(kDistances),
                                      3, 300.0f, &m_uDistance, kGamesTextSize, nullptr,
                                      FE::Bind(&CurrentGamesScreen_PC::OnFilterDistChange, this), 0.5f);
  ZymPtr<ListBox> pList = ListBox::Create("CurrentGames.List", kGamesListPosition, "", kGamesListSize,
                                          kTextJustification_Left, true, pRoot, this);
  m_pResults = pList ? pList->pMenu() : nullptr;
  // Paging controls under the list.
  const struct {
    const char* pId;
    const char* pKey;
    void (CurrentGamesScreen_PC::*pOn)();
  } paging[] = {{"Begining", "FEText.FirstPage", &CurrentGamesScreen_PC::ViewFirstPage},
                {"Previous", "FEText.PreviousPage", &CurrentGamesScreen_PC::ViewPreviousPage},
                {"Next", "FEText.NextPage", &CurrentGamesScreen_PC::ViewNextPage},
                {"Last", "FEText.LastPage", &CurrentGamesScreen_PC::ViewLastPage}};
  float x = 90.0f;
  for (const auto& p : paging) {
    if (StaticText* pItem = StaticText::Create(p.pId, p.pKey, XVector3{x, kGamesNavY, 0.0f}, true,
                                               kTextJustification_Left, kGamesTextSize, pRoot, layer)) {
      pItem->SetCallbackOnCross(FE::Bind(p.pOn, this));
      pItem->SetCallbackOnLMB(FE::Bind(p.pOn, this));
    }
    x += 80.0f;
  }
  m_pSearching = StaticText::Create("Searching", "", kGamesSearchingPosition, false, kTextJustification_Left,
                                    kGamesTextSize, pRoot, layer);
  m_uDots = 0;
  if (SteamLobbyList* pBrowser = SteamLobbyList::SpawnInstance()) {
    ShowSearching();
    pBrowser->Refresh();
  }
  if (pRoot) pRoot->SetCallbackOnCircle(FE::Bind(&CurrentGamesScreen_PC::PopScreen, this));
  m_uRefreshTimer = 0;
  m_uDotsTimer = 0;
}

int32_t CurrentGamesScreen_PC::LogicUpdate(uint32_t time) {
  SteamLobbyList* pBrowser = SteamLobbyList::c_pInstance;
  if (pBrowser) {
    m_uRefreshTimer += 16;
    m_uDotsTimer += 16;
    if (m_uDotsTimer >= kDotsMs) {
      m_uDots = m_uDots + 1 > kMaxDots ? 0 : m_uDots + 1;
      ShowProgress();
      m_uDotsTimer = 0;
    }
    if (m_uRefreshTimer >= kRefreshMs) {
      pBrowser->Refresh();
      if (pBrowser->FillScreen(m_pResults)) {
        m_uDots = 0;
        if (m_pSearching) m_pSearching->SetVisible(false);
      } else {
        ShowSearching();
      }
      m_uRefreshTimer = 0;
    }
    if (pBrowser->TakeDataUpdated() || m_bRefill) {
      Fill();
      m_bRefill = false;
    }
  }
  BaseScreen::LogicUpdate(time);
  return 16;
}

void CurrentGamesScreen_PC::CleanUp() {
  // The browser lives as long as the screen.
  if (SteamLobbyList* pBrowser = SteamLobbyList::c_pInstance) {
    SteamLobbyList::c_pInstance = nullptr;
    pBrowser->Release();
  }
  m_pResults = nullptr;
  m_pSearching = nullptr;
  BaseScreen::CleanUp();
}

void CurrentGamesScreen_PC::Fill() {
  SteamLobbyList* pBrowser = SteamLobbyList::c_pInstance;
  if (pBrowser && pBrowser->FillScreen(m_pResults) && m_pSearching) m_pSearching->SetVisible(false);
}

bool CurrentGamesScreen_PC::IsSearchingShown() const { return m_pSearching && m_pSearching->IsVisible(); }

void CurrentGamesScreen_PC::ShowProgress() {
  if (!m_pSearching) return;
  std::string text = TextMan::GetText("FEText.Searching").c_str();
  text.append(m_uDots, '.');
  m_pSearching->SetUntranslatedLabel(text.c_str());
}

void CurrentGamesScreen_PC::ShowSearching() {
  if (m_pSearching) m_pSearching->SetVisible(true);
  ShowProgress();
  if (!m_pResults) return;
  m_pResults->ClearItems();
  TabularTextTemplate layout(400.0f);
  layout.AddColumn(1.0f, kTextJustification_Left, 11.0f);
  const char* columns[1] = {""};
  m_pResults->AddTabularTextItem("sTitle", layout, columns, 1, nullptr);
}

void CurrentGamesScreen_PC::ViewFirstPage() {
  m_bRefill = true;
  if (SteamLobbyList* p = SteamLobbyList::c_pInstance) p->GoToFirstPage();
}

void CurrentGamesScreen_PC::ViewLastPage() {
  m_bRefill = true;
  if (SteamLobbyList* p = SteamLobbyList::c_pInstance) p->GoToLastPage();
}

void CurrentGamesScreen_PC::ViewNextPage() {
  if (SteamLobbyList* p = SteamLobbyList::c_pInstance) m_bRefill = p->GoToNextPage() || m_bRefill;
}

void CurrentGamesScreen_PC::ViewPreviousPage() {
  if (SteamLobbyList* p = SteamLobbyList::c_pInstance) m_bRefill = p->GoToPreviousPage() || m_bRefill;
}

void CurrentGamesScreen_PC::OnFilterDistChange() {
  g_eDistanceFilter = (int32_t)std::min<uint32_t>(m_uDistance, 2) + 1;
  if (m_pResults) m_pResults->ClearItems();
  m_uRefreshTimer += kDistanceHeadStartMs;
  if (SteamLobbyList* p = SteamLobbyList::c_pInstance) {
    p->ClearLobbies();
    m_bRefill = true;
    p->GoToFirstPage();
  }
}
