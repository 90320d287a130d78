/*
 * Lets the player pick Steam friends from a menu and sends each picked one an invitation.
 * Initialize finds or makes the list box, gathers the friends and then builds the rows;
 * LogicUpdate polls the online states on a timer and rebuilds the rows only when a friend was
 * added. Row callbacks carry the Steam id, since sorting moves the entries of m_Friends, while
 * each entry holds a plain pointer to its row. m_uPicked must equal the number of entries with
 * m_bPicked set, because GraphicUpdate sizes the tick sprites by it.
 */
#include "online/SteamFriendSelectScreen.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XSpriteSetInstance.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "online/SteamLobbyScreen.h"
#include "steam/SteamApi.h"
#include "steamservice/NetSteam.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(SteamFriendSelectScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x6E3A1D52, 0x8B04, 0x4F19, 0xA3C7, 0x2D95E0B7F413);
ZYM_INTERFACE_MAP(SteamFriendSelectScreen, ZYM_INTERFACE(IXSerializable));

namespace {
const char kFriendTicks[] = "TickCross";
constexpr float kFriendItemSize = 15.0f;
constexpr float kFriendTickSize = 7.5f;
const XColor4ub kPlayingColour = {100, 255, 100, 255};
const XColor4ub kOnlineColour = {255, 100, 100, 255};
const XVector3 kFriendListPosition = {240.0f, 150.0f, 0.0f};
const XVector2f kFriendListSize = {300.0f, 200.0f};
}  // namespace

SteamFriendSelectScreen::SteamFriendSelectScreen() { m_iLayoutFile = kLayoutFileIndex; }

SteamFriendSelectScreen::~SteamFriendSelectScreen() {
  if (m_pTicks) m_pTicks->SetVisibility(false);
}

void SteamFriendSelectScreen::ScreenStackPush() {
  BaseScreen::ScreenStackPushT(ClsInfo<SteamFriendSelectScreen>(), "Steam Select Friends");
}

bool SteamFriendSelectScreen::FriendSortPred(const FriendInfo& a, const FriendInfo& b) {
  const char* pA = a.m_strName.c_str();
  const char* pB = b.m_strName.c_str();
  for (;; ++pA, ++pB) {
    // The casts keep bytes above 127 non-negative, as tolower requires. The shorter of two names
    // with the same start sorts first, because its final 0 is less than a letter. Equal names
    // reach ca == 0 and give false, which a sort predicate must do.
    const int ca = std::tolower((unsigned char)*pA), cb = std::tolower((unsigned char)*pB);
    if (ca != cb || ca == 0) return ca < cb;
  }
}

void SteamFriendSelectScreen::Initialize() {
  BaseScreen::Initialize();
  BaseWindow* pRoot = m_pRootWindow.Get();
  auto* pList = dynamic_cast<ListBox*>(pRoot ? pRoot->FindChild("SteamFriendProfileSelect") : nullptr);
  if (!pList && pRoot) {
    // Without the layout's list the screen makes its own where the layout
    // puts it.
    g_PlobsVAZ_LogContext.Warning().PrintF("SteamFriendSelectScreen: the layout has no friend list; one is made\n");
    ZymPtr<ListBox> pMade = ListBox::Create("SteamFriendProfileSelect", kFriendListPosition, "FEText.InviteFriends",
                                            kFriendListSize, kTextJustification_Left, true, pRoot, this);
    pList = pMade.Get();
  }
  m_pMenu = pList ? pList->pMenu() : nullptr;
  // This has to come before PopulateFriends: the first call finds m_Friends empty, adds the
  // friends and sorts them, and the rows are then made in that order.
  UpdateOnlineStatus();
  PopulateFriends();
  ZymPtr<IXResourceInstance> pInstance;
  if (ZYM_SUCCEEDED(GRM::CreateInstance(kFriendTicks, pInstance, GetFirstLayer(), false)) && pInstance &&
      pInstance->GetResourceType() == kResourceDescriptorType_SpriteSet) {
    m_pTicks = ZymPtr<XSpriteSetInstance>(static_cast<XSpriteSetInstance*>(pInstance.Get()));
    m_pTicks->SetNumSprites(0);
    m_pTicks->SetVisibility(true);
  } else {
    g_PlobsVAZ_LogContext.Warning().PrintF("SteamFriendSelectScreen: no sprite set \"%s\"; the ticks are not drawn\n",
                                           kFriendTicks);
  }
  // Zero means that no refresh is scheduled yet; the first LogicUpdate, which knows the time, sets
  // the deadline.
  m_uNextRefresh = 0;
}

int32_t SteamFriendSelectScreen::LogicUpdate(uint32_t time) {
  if (m_uNextRefresh == 0) {
    m_uNextRefresh = time + kRefreshMs;
  } else if (time >= m_uNextRefresh) {
    const uint32_t result = UpdateOnlineStatus();
    if (result == 1) PopulateFriends();
    // A poll that finds nothing new is repeated after 1500 ms, one that finds a change after 5000
    // ms: a change seen at 10000 puts the next poll at 15000.
    m_uNextRefresh = time + (result == 0 ? kQuietRefreshMs : kRefreshMs);
  }
  if (m_pInvite) {
    // PopulateFriends leaves a new invite row disabled even if picks outlast the rebuild; this
    // check enables it again in the same update.
    if (m_uPicked > 0)
      m_pInvite->Enable();
    else
      m_pInvite->Disable();
  }
  BaseScreen::LogicUpdate(time);
  return 16;
}

int32_t SteamFriendSelectScreen::GraphicUpdate(uint32_t time) {
  BaseScreen::GraphicUpdate(time);
  if (!m_pTicks) return 0;
  // The count is set before the arrays are fetched, and s never reaches m_uPicked, so the writes
  // below stay within that count.
  if (m_pTicks->GetNumSprites() != m_uPicked) m_pTicks->SetNumSprites(m_uPicked);
  uint8_t* pFrames = m_pTicks->EditSpriteFrames();
  XCoord3f* pPositions = m_pTicks->EditSpritePositions();
  XVector2f* pSizes = m_pTicks->EditSpriteSizes();
  uint8_t* pVisible = m_pTicks->EditSpriteVisibilities();
  if (!pFrames || !pPositions || !pSizes || !pVisible) return 0;
  uint32_t s = 0;
  for (const FriendInfo& info : m_Friends) {
    if (!info.m_bPicked || s >= m_uPicked) continue;
    // A picked friend without a row still takes up a sprite, but an invisible one, so that the
    // sprites and m_uPicked keep matching.
    XVector3 at = {0.0f, 0.0f, 0.0f};
    bool bVisible = false;
    if (info.m_pItem) {
      at = info.m_pItem->AbsolutePosition();
      // The tick goes to the left of the row: for a row at x 240 that is 200 wide, 240 - 100 - 15
      // gives 125.
      at.x -= info.m_pItem->GetWidth() * 0.5f + 15.0f;
      bVisible = info.m_pItem->IsVisible();
    }
    pFrames[s] = 1;
    pPositions[s] = XCoord3f{at.x, at.y, at.z};
    pSizes[s] = XVector2f{kFriendTickSize, kFriendTickSize};
    pVisible[s] = bVisible ? 1 : 0;
    ++s;
  }
  return 0;
}

void SteamFriendSelectScreen::CleanUp() {
  // The rows are not owned here, so the plain pointers to them are cleared before the base class
  // cleans up the windows.
  for (FriendInfo& info : m_Friends) info.m_pItem = nullptr;
  m_pInvite = nullptr;
  m_pMenu = nullptr;
  BaseScreen::CleanUp();
}

uint32_t SteamFriendSelectScreen::GetFriendOnlineStatus(uint64_t id, uint32_t appId) {
  NetSteam& steam = *NetSteam::GetInstance();
  bool bFriend = false;
  const uint32_t count = steam.GetFriendCount();
  for (uint32_t i = 0; i < count && !bFriend; ++i) bFriend = steam.GetFriendIDByIndex(i) == id;
  // Somebody who is no longer in the friend list counts as offline, so the next poll also takes
  // the pick away.
  if (!bFriend || !steam.IsFriendOnline(id)) return kStatus_Offline;
  FriendGameInfo_t info{};
  // The low 24 bits of a Steam game id hold the app id; the mask leaves out the rest, which would
  // spoil the comparison.
  if (CheckSteamApi(NetSteam::kApi_Friends) && SteamFriends()->GetFriendGamePlayed(id, &info) &&
      (uint32_t)(info.m_gameID & 0xFFFFFF) == appId)
    return kStatus_PlayingThis;
  return kStatus_Online;
}

void SteamFriendSelectScreen::AddFriend(uint64_t id, uint32_t appId) {
  if (m_Friends.size() >= kMaxFriends) return;
  FriendInfo info;
  const char* pName = NetSteam::GetInstance()->GetFriendName(id);
  info.m_strName = XString(pName ? pName : "");
  info.m_uId = id;
  info.m_uStatus = GetFriendOnlineStatus(id, appId);
  m_Friends.push_back(info);
}

uint32_t SteamFriendSelectScreen::UpdateOnlineStatus() {
  NetSteam& steam = *NetSteam::GetInstance();
  const uint32_t appId = CheckSteamApi(NetSteam::kApi_Utils) ? (uint32_t)SteamUtils()->GetAppID() : 0;
  uint32_t result = 0;
  const uint32_t count = steam.GetFriendCount();
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t id = steam.GetFriendIDByIndex(i);
    const bool bListed =
        std::any_of(m_Friends.begin(), m_Friends.end(), [id](const FriendInfo& f) { return f.m_uId == id; });
    if (bListed || m_Friends.size() >= kMaxFriends) continue;
    AddFriend(id, appId);
    result = 1;
  }
  // Entries are not removed in this method: a friend who is gone stays listed and turns offline.
  for (FriendInfo& info : m_Friends) {
    const uint32_t status = GetFriendOnlineStatus(info.m_uId, appId);
    if (status == info.m_uStatus) continue;
    if (status == kStatus_Offline && info.m_bPicked) {
      info.m_bPicked = false;
      --m_uPicked;
    }
    // An addition outranks a status change, because 1 makes the caller rebuild the rows, which
    // colours them too. With 2 the rows are already up to date through ColourItem.
    if (result != 1) result = 2;
    info.m_uStatus = status;
    ColourItem(info);
  }
  // Sorting moves the entries with their picks and row pointers, so the menu's order no longer
  // matches; PopulateFriends must follow, as both callers see to.
  if (result == 1) std::stable_sort(m_Friends.begin(), m_Friends.end(), &FriendSortPred);
  return result;
}

void SteamFriendSelectScreen::ColourItem(FriendInfo& info) {
  if (!info.m_pItem) return;
  if (info.m_uStatus == kStatus_Offline) {
    info.m_pItem->Disable();
    return;
  }
  info.m_pItem->SetShadeColour(info.m_uStatus == kStatus_PlayingThis ? kPlayingColour : kOnlineColour);
  info.m_pItem->Enable();
}

void SteamFriendSelectScreen::PopulateFriends() {
  m_pInvite = nullptr;
  // ClearItems drops the rows, so the pointers to them go first. Without a menu they stay null,
  // and ColourItem and GraphicUpdate allow for that.
  for (FriendInfo& info : m_Friends) info.m_pItem = nullptr;
  if (!m_pMenu) return;
  m_pMenu->ClearItems();
  if (m_Friends.empty()) {
    if (TextMenuItem* pItem = m_pMenu->AddTextItem("No Friends", "FEText.NoFriends", kFriendItemSize, nullptr))
      pItem->Disable();
    return;
  }
  m_pInvite = m_pMenu->AddTextItem("Invite", "FEText.Invite", kFriendItemSize,
                                   FE::Bind(&SteamFriendSelectScreen::OnInvite, this));
  if (m_pInvite) m_pInvite->Disable();
  for (FriendInfo& info : m_Friends) {
    char id[32];
    std::snprintf(id, sizeof id, "Friend%" PRIx64, info.m_uId);
    // A friend's name is shown as it is, never looked up as a text key.
    info.m_pItem = m_pMenu->AddTextItem(id, "", kFriendItemSize,
                                        FE::Bind(&SteamFriendSelectScreen::OnClickFriend, this, info.m_uId));
    if (!info.m_pItem) continue;
    info.m_pItem->SetValue(info.m_strName);
    ColourItem(info);
  }
}

void SteamFriendSelectScreen::OnClickFriend(uint64_t id) {
  for (FriendInfo& info : m_Friends) {
    if (info.m_uId != id) continue;
    // An offline friend cannot be picked.
    if (!info.m_bPicked && info.m_uStatus == kStatus_Offline) return;
    info.m_bPicked = !info.m_bPicked;
    if (info.m_bPicked)
      ++m_uPicked;
    else
      --m_uPicked;
    return;
  }
}

void SteamFriendSelectScreen::OnInvite() {
  NetSteam& steam = *NetSteam::GetInstance();
  for (const FriendInfo& info : m_Friends)
    if (info.m_bPicked) steam.InviteUser(info.m_uId);
  // The lobby is told before the pop gives control back to it, since its idle step opens this
  // picker only while m_bInvitationsSent is unset.
  SteamLobbyScreen::InvitationsSent(true);
  FrontEndService::Instance().ScreenStackPop(1);
}
