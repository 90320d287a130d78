#include "online/CurrentGamesScreen_PC.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Xrm/GRM.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/StaticText.h"
#include "frontend/TextMan.h"
#include "online/SteamLobbyList.h"
#include "shell/api/IApplication.h"
#include "steamservice/NetSteam.h"
#include "widgets/BackButton.h"
#include "widgets/BaseMenuItem.h"
#include "widgets/GridBox.h"
#include "widgets/GridMenu.h"
#include "widgets/ListBox.h"
#include "widgets/MeshMenuItem.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TabularTextTemplate.h"
#include "widgets/WindowBox.h"

ZYM_DEFINE_CLASS_FULL(CurrentGamesScreen_PC, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x3C8E5F21, 0x4A77, 0x4E02, 0xB5D9, 0x81C26F0A3E47);
ZYM_INTERFACE_MAP(CurrentGamesScreen_PC, ZYM_INTERFACE(IXSerializable));

namespace {
// Inside the screen's box (centre 240, 158; 440 x 244): the distance at
// the top, the games below it, the searching text in the games' box and
// the paging along the bottom.
const XVector3 kGamesListPosition = {240.0f, 137.0f, 0.0f};
const XVector2f kGamesListSize = {400.0f, 140.0f};
const XVector3 kGamesSearchingPosition = {196.0f, 140.0f, 0.0f};
const XVector3 kGamesDistancePosition = {240.0f, 240.0f, 0.0f};
// The distance row fills its box: the row's frame is laid from the box's
// left edge and its arrows about the box's middle, so a narrower row would
// put its right arrow on its frame.
constexpr float kGamesDistanceWidth = 320.0f;
// The page controls' meshes, items and hot areas (hot area i at x = 30 i -
// 60 in the grid's box).
constexpr const char* kNavMeshes[CurrentGamesScreen_PC::kNumNavMeshes] = {"Begining", "Previous", "Home", "Next",
                                                                          "Last"};
const XVector2f kNavItemSize = {15.0f, 15.0f};
// The page meshes are two units across (half size 1): scaled by half the
// item's width they fill their items and stay clear of the list above.
constexpr float kNavMeshScale = 0.5f * 15.0f;
const XVector2f kNavHotSize = {20.0f, 20.0f};
constexpr float kNavHotStep = 30.0f;
constexpr float kNavHotLeft = -60.0f;
constexpr float kNavHotY = 4.0f;
constexpr const char* kNavClip = "anim";
constexpr float kGamesTextSize = 12.0f;
constexpr const char* kGameRow = "sName";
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
  ZymPtr<ListBox> pDistance =
      ListBox::Create("CurrentGames", kGamesDistancePosition, "", XVector2f{kGamesDistanceWidth, 30.0f},
                      kTextJustification_Left, false, pRoot, this);
  m_pDistanceBox = pDistance.Get();
  // The distance row is framed by itself: its box's own frame stays away.
  if (m_pDistanceBox) m_pDistanceBox->SetFrameTransparent(true);
  if (ScrolledMenu* pMenu = pDistance ? pDistance->pMenu() : nullptr) {
    // Down past the distance goes to the games.
    if (OptionMenuItem* pItem = pMenu->AddOptionItem(
            "FilterDistance", "FEText.FilterDistance", const_cast<const char**>(kDistances), 3, kGamesDistanceWidth,
            &m_uDistance, kGamesTextSize, nullptr, FE::Bind(&CurrentGamesScreen_PC::OnFilterDistChange, this), 0.5f))
      pItem->SetCallbackOnDown(FE::Bind(&CurrentGamesScreen_PC::OnDistanceDown, this));
  }
  ZymPtr<ListBox> pList = ListBox::Create("CurrentGames.List", kGamesListPosition, "", kGamesListSize,
                                          kTextJustification_Left, true, pRoot, this);
  m_pResultsBox = pList.Get();
  m_pResults = pList ? pList->pMenu() : nullptr;
  // The page controls: five meshes in the layout's "DVDMenu" grid, each
  // under a hot area that plays its clip when the pointer comes over it.
  // "Home" pages nowhere.
  void (CurrentGamesScreen_PC::*const actions[kNumNavMeshes])() = {
      &CurrentGamesScreen_PC::ViewFirstPage, &CurrentGamesScreen_PC::ViewPreviousPage, nullptr,
      &CurrentGamesScreen_PC::ViewNextPage, &CurrentGamesScreen_PC::ViewLastPage};
  m_pNavigation = pRoot ? dynamic_cast<GridBox*>(pRoot->FindChild("DVDMenu")) : nullptr;
  if (GridMenu* pGrid = m_pNavigation ? m_pNavigation->GetMenu() : nullptr) {
    m_pNavigation->SetFrameTransparent(true);
    pGrid->ClearItems();
    for (uint32_t i = 0; i < kNumNavMeshes; ++i) {
      ZymPtr<IXResourceInstance> pInstance;
      if (GRM::CreateInstance(kNavMeshes[i], pInstance, layer, false) == ZYM_OK && pInstance &&
          pInstance->GetResourceType() == kResourceDescriptorType_Mesh)
        m_aNavMeshes[i] = ZymPtr<XMeshInstance>(static_cast<XMeshInstance*>(pInstance.Get()));
      ZymPtr<FrontEndCallback> pAction = actions[i] ? FE::Bind(actions[i], this) : nullptr;
      // The pointer finds an item before the hot area around it (the grid
      // comes first among the box's windows), and the keys move over the
      // items alone: an item the cursor comes over swells as its hot area
      // does.
      if (MeshMenuItem* pItem = pGrid->AddMeshItem(kNavMeshes[i], kNavMeshes[i], m_aNavMeshes[i], kNavItemSize,
                                                   kNavMeshScale, pAction, nullptr, false))
        pItem->SetCallbackOnCursorOver(FE::Bind(&CurrentGamesScreen_PC::PlayNavIconAnim, this, i));
      m_pNavigation->AddHotArea(kNavMeshes[i], XVector2f{kNavHotStep * (float)i + kNavHotLeft, kNavHotY}, kNavHotSize,
                                pAction, FE::Bind(&CurrentGamesScreen_PC::PlayNavIconAnim, this, i), nullptr);
    }
  }
  m_pSearching = StaticText::Create("Searching", "", kGamesSearchingPosition, false, kTextJustification_Left,
                                    kGamesTextSize, pRoot, layer);
  m_uDots = 0;
  if (SteamLobbyList* pBrowser = SteamLobbyList::SpawnInstance()) {
    ShowSearching();
    pBrowser->Refresh();
  }
  if (pRoot) {
    pRoot->SetCallbackOnCircle(FE::Bind(&CurrentGamesScreen_PC::PopScreen, this));
    // The title stands centred over the box.
    if (WindowBox* pBox = dynamic_cast<WindowBox*>(pRoot->FindChild("CurrentGamesScreen")))
      if (StaticText* pTitle = pBox->GetTitle()) pTitle->SetJustification(kTextJustification_Bottom);
  }
  m_pBack = BackButton::Add(this, pRoot, FE::Bind(&CurrentGamesScreen_PC::PopScreen, this));
  // The cursor starts on the distance; the games take it with Down.
  if (m_pDistanceBox) SetCursor(m_pDistanceBox);
  // The grid's meshes joined the front end's windows: the cameras are set
  // up again for them.
  g_App->RefreshCameras();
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
      if (Fill())
        m_uDots = 0;
      else
        ShowSearching();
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
  m_pResultsBox = m_pDistanceBox = nullptr;
  m_pSearching = nullptr;
  m_pNavigation = nullptr;
  for (ZymPtr<XMeshInstance>& p : m_aNavMeshes) p = nullptr;
  m_pBack = nullptr;
  BaseScreen::CleanUp();
}

bool CurrentGamesScreen_PC::Fill() {
  SteamLobbyList* pBrowser = SteamLobbyList::c_pInstance;
  if (!pBrowser || !m_pResults) return false;
  // A new search's page comes every few seconds: the cursor stays where
  // the player put it.
  const bool bHeld = m_pResultsBox && BaseWindow::HasCursorOver(m_pResultsBox);
  const uint32_t cursor = m_pResults->GetCursor();
  if (!pBrowser->FillScreen(m_pResults)) {
    if (bHeld && m_pDistanceBox) SetCursor(m_pDistanceBox);
    return false;
  }
  if (m_pSearching) m_pSearching->SetVisible(false);
  const uint32_t count = m_pResults->CountItems();
  const uint32_t first = FirstGameRow();
  // Up past the first game goes back to the distance.
  if (first < count)
    if (BaseMenuItem* pRow = m_pResults->GetItem(first))
      pRow->SetCallbackOnUp(FE::Bind(&CurrentGamesScreen_PC::OnResultsUp, this));
  if (bHeld) {
    if (first < count) {
      SetCursor(m_pResultsBox);
      m_pResults->SetCursor(std::clamp(cursor, first, count - 1));
    }
  }
  return true;
}

uint32_t CurrentGamesScreen_PC::FirstGameRow() const {
  const uint32_t count = m_pResults ? m_pResults->CountItems() : 0;
  for (uint32_t i = 0; i < count; ++i) {
    const BaseMenuItem* pRow = m_pResults->GetItem(i);
    if (pRow && pRow->GetIdentifier().c_str() && std::strcmp(pRow->GetIdentifier().c_str(), kGameRow) == 0) return i;
  }
  return count;
}

void CurrentGamesScreen_PC::OnDistanceDown() {
  const uint32_t first = FirstGameRow();
  if (!m_pResultsBox || first >= m_pResults->CountItems()) return;
  SetCursor(m_pResultsBox);
  m_pResults->SetCursor(first);
}

void CurrentGamesScreen_PC::OnResultsUp() {
  if (m_pDistanceBox) SetCursor(m_pDistanceBox);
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
  if (m_pResultsBox && BaseWindow::HasCursorOver(m_pResultsBox) && m_pDistanceBox) SetCursor(m_pDistanceBox);
  m_pResults->ClearItems();
  TabularTextTemplate layout(400.0f);
  layout.AddColumn(1.0f, kTextJustification_Left, 11.0f);
  const char* columns[1] = {""};
  m_pResults->AddTabularTextItem("sTitle", layout, columns, 1, nullptr);
}

void CurrentGamesScreen_PC::PlayNavIconAnim(uint32_t i) {
  XMeshInstance* pMesh = GetNavMesh(i);
  uint32_t id = 0;
  if (pMesh) pMesh->PlayAnim(kNavClip, id, 1.0f, 0.0f, 0.0f, false, false);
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
