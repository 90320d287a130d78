/*
 * Searches for public lobbies and keeps the results as pages for a menu. Refresh sends the
 * filtered request, OnLobbyMatchListCallback stores the lobby ids and asks for the data of each,
 * and OnLobbyUpdatedCallback fills in the entries as the data comes. A running search blocks a new
 * one through m_bRefreshing, which is cleared once each result has had its update. The range from
 * m_uFirst up to, but not including, m_uEnd marks the current page in m_Entries, and FillScreen
 * builds its rows from that range.
 */
#include "online/SteamLobbyList.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "online/SteamMatchSetup.h"
#include "steam/SteamApi.h"
#include "steamservice/NetSteam.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TabularTextTemplate.h"

ZYM_DEFINE_CLASS_FULL(SteamLobbyList, XEntityClass, TaskObject, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x7A19C4E2,
                      0x5D30, 0x4B8E, 0x91F6, 0x3E07A2C85D14);
ZYM_INTERFACE_MAP(SteamLobbyList, ZYM_INTERFACE(IXSerializable));

SteamLobbyList* SteamLobbyList::c_pInstance = nullptr;

namespace {

// Copies at most size - 1 bytes of the text and terminates it.
void CopyBounded(char* pOut, size_t size, const char* pText) {
  // A size of 0 has no room even for the terminator. Otherwise the copy stops one short of the
  // size: "Forts" in a field of 4 becomes "For".
  if (size == 0) return;
  size_t n = 0;
  if (pText)
    for (; n + 1 < size && pText[n]; ++n) pOut[n] = pText[n];
  pOut[n] = 0;
}

// A game's row reads light at rest and takes the front end's focus gold
// (its box lit as well) while the cursor is on it, as every row of the
// front end does; the gold of a row at rest read as the cursor's.
constexpr XColor4ub kGameRowColour = {220, 220, 250, 255};
constexpr XColor4ub kGameRowCursorColour = {255, 180, 0, 255};

// Gives an empty text in place of null, so that callers may look at the first character without a
// check.
const char* LobbyData(uint64_t lobby, const char* pKey) {
  const char* pValue = SteamMatchmaking() ? SteamMatchmaking()->GetLobbyData(lobby, pKey) : nullptr;
  return pValue ? pValue : "";
}

}  // namespace

SteamLobbyList* SteamLobbyList::SpawnInstance() {
  if (!c_pInstance) {
    // The owner holds the one reference taken here and releases it.
    ZymPtr<SteamLobbyList> pList = ZymCreate<SteamLobbyList>();
    if (!pList) return nullptr;
    // pList lets go of its reference at the end of the block; the AddRef is what keeps the
    // instance alive behind the plain pointer.
    c_pInstance = pList.Get();
    c_pInstance->AddRef();
  }
  return c_pInstance;
}

SteamLobbyList::SteamLobbyList() = default;

SteamLobbyList::~SteamLobbyList() {
  // A search still under way must not deliver its result to a destroyed object.
  m_search.Cancel();
  if (c_pInstance == this) c_pInstance = nullptr;
}

void SteamLobbyList::Refresh() {
  if (m_bRefreshing) return;
  m_bRefreshing = true;
  // With the count at 0, late data for the former results matches no entry while the new search
  // runs.
  m_uCount = 0;
  if (!CheckSteamApi(NetSteam::kApi_Matchmaking)) return;
  ISteamMatchmaking* pMatch = SteamMatchmaking();
  // Steam applies the filters only to the next RequestLobbyList, so they are added afresh for each
  // search.
  pMatch->AddRequestLobbyListNumericalFilter("GameVersion", kBuildNumber, k_ELobbyComparisonEqual);
  pMatch->AddRequestLobbyListNumericalFilter("GameStyle", NetSteam::kStyle_JustForFun, k_ELobbyComparisonEqual);
  pMatch->AddRequestLobbyListStringFilter("GameInProgress", "false", k_ELobbyComparisonEqual);
  const int64_t serverTime = SteamUtils() ? (int64_t)SteamUtils()->GetServerRealTime() : 0;
  // At server time 1700000000 the oldest accepted UpdatedTime is 1699998200. The lower clamp
  // covers a time of 0, and the upper one keeps the value within the int that the filter takes.
  const int64_t oldest = std::max<int64_t>(serverTime - (int64_t)kMaxAgeSeconds, 0);
  pMatch->AddRequestLobbyListNumericalFilter("UpdatedTime", (int)std::min<int64_t>(oldest, INT32_MAX),
                                             k_ELobbyComparisonEqualToOrGreaterThan);
  pMatch->AddRequestLobbyListDistanceFilter((ELobbyDistanceFilter)g_eDistanceFilter);
  m_search.Cancel();
  m_search.Set(pMatch->RequestLobbyList(), this, &SteamLobbyList::OnLobbyMatchListCallback);
}

void SteamLobbyList::OnLobbyMatchListCallback(LobbyMatchList_t* pResult, bool) {
  m_uCount = pResult ? std::min<uint32_t>(pResult->m_nLobbiesMatching, kMaxLobbies) : 0;
  // The page number outlasts a search. With 30 results, page 2 covers 12 up to 24; with only 5,
  // m_uFirst is 12 and m_uEnd 5, and FillScreen reports an empty page.
  m_uFirst = (m_uPage - 1) * kPageSize;
  m_uEnd = std::min(m_uCount, m_uPage * kPageSize);
  ISteamMatchmaking* pMatch = SteamMatchmaking();
  for (uint32_t i = 0; i < m_uCount; ++i) {
    Entry& entry = m_Entries[i];
    m_bUpdated[i] = false;
    entry = Entry();
    entry.m_uLobby = pMatch ? pMatch->GetLobbyByIndex((int)i) : 0;
    // This name is a placeholder until the host's data arrives; a lobby without one is called by
    // the low 32 bits of its id.
    const char* pName = LobbyData(entry.m_uLobby, "name");
    if (pName[0])
      CopyBounded(entry.m_szName, sizeof entry.m_szName, pName);
    else
      std::snprintf(entry.m_szName, sizeof entry.m_szName, "Lobby %d", (int)(uint32_t)entry.m_uLobby);
    // The answer comes through OnLobbyUpdatedCallback, which then sets m_bUpdated[i].
    if (pMatch) pMatch->RequestLobbyData(entry.m_uLobby);
  }
  // No data updates follow an empty result, so nothing else would end the refresh.
  if (m_uCount == 0) m_bRefreshing = false;
}

void SteamLobbyList::OnLobbyUpdatedCallback(LobbyDataUpdate_t* pUpdate) {
  if (!pUpdate) return;
  bool bAny = false;
  for (uint32_t i = 0; i < m_uCount; ++i) {
    Entry& entry = m_Entries[i];
    // Updates also come for lobbies outside this list, such as the one the player is in; those
    // match no entry and change nothing.
    if (entry.m_uLobby != pUpdate->m_ulSteamIDLobby) continue;
    m_bUpdated[i] = true;
    TakeLobbyData(entry, LobbyData(entry.m_uLobby, "HostName"), LobbyData(entry.m_uLobby, "GameSettings"),
                  LobbyData(entry.m_uLobby, "SlotsFilled"), LobbyData(entry.m_uLobby, "AvailableSlots"));
    bAny = true;
  }
  if (!bAny) return;
  m_bDataUpdated = true;
  if (std::all_of(m_bUpdated, m_bUpdated + m_uCount, [](bool b) { return b; })) m_bRefreshing = false;
}

void SteamLobbyList::TakeLobbyData(Entry& entry, const char* pHost, const char* pSettings, const char* pFilled,
                                   const char* pAvailable) {
  CopyBounded(entry.m_szName, sizeof entry.m_szName, pHost);
  // The host publishes the settings' text key, which may be longer than the
  // field ("FEText.CustomMatch"): the field keeps the key's text, so that a
  // cut never leaves a broken key for the list to show as it is.
  const XString settings = TextMan::GetText(pSettings);
  CopyBounded(entry.m_szSettings, sizeof entry.m_szSettings, settings.c_str());
  CopyBounded(entry.m_szFilled, sizeof entry.m_szFilled, pFilled);
  CopyBounded(entry.m_szAvailable, sizeof entry.m_szAvailable, pAvailable);
}

void SteamLobbyList::GoToFirstPage() {
  m_uPage = 1;
  m_uFirst = 0;
  m_uEnd = std::min(kPageSize, m_uCount);
}

bool SteamLobbyList::GoToNextPage() {
  if (m_uEnd >= m_uCount) return false;
  ++m_uPage;
  m_uFirst += kPageSize;
  // The last page may be short: with 30 results, page 3 starts at 24 and ends at 30 instead of 36.
  m_uEnd = std::min(m_uCount, m_uPage * kPageSize);
  return true;
}

bool SteamLobbyList::GoToPreviousPage() {
  if (m_uPage < 2) return false;
  --m_uPage;
  m_uFirst -= kPageSize;
  m_uEnd = m_uPage * kPageSize;
  return true;
}

void SteamLobbyList::GoToLastPage() {
  // This rounds up: 24 results give page 2 and 25 give page 3. An empty list still has page 1.
  m_uPage = m_uCount == 0 ? 1 : (m_uCount - 1) / kPageSize + 1;
  m_uFirst = (m_uPage - 1) * kPageSize;
  m_uEnd = m_uCount;
}

bool SteamLobbyList::FillScreen(ScrolledMenu* pMenu) {
  if (!pMenu) return false;
  pMenu->ClearItems();
  if (m_uFirst >= m_uEnd) return false;
  TabularTextTemplate layout(400.0f);
  for (float share : {0.36f, 0.0f, 0.41f, 0.0f, 0.24f}) layout.AddColumn(share, (TextJustificationEnum)4, 11.0f);
  const char* title[5] = {"FEText.Host", "", "FEText.GameSetting", "", "FEText.Slots"};
  pMenu->AddTabularTextItem("sTitle", layout, title, 5, nullptr);
  for (uint32_t i = m_uFirst; i < m_uEnd && i < kMaxLobbies; ++i) {
    const Entry& entry = m_Entries[i];
    char slots[8];
    std::snprintf(slots, sizeof slots, "%s/%s", entry.m_szFilled, entry.m_szAvailable);
    const char* columns[5] = {entry.m_szName, "", entry.m_szSettings, "", slots};
    if (TabularTextItem* pRow =
            pMenu->AddTabularTextItem("sName", layout, columns, 5, FE::Bind(&SteamLobbyList::OnRowChosen, this, i))) {
      pRow->SetNavigable(true);
      pRow->SetCallbackOnLMB(FE::Bind(&SteamLobbyList::OnRowChosen, this, i));
      pRow->SetColour(kGameRowColour);
      pRow->SetHighlightColour(kGameRowCursorColour);
    }
  }
  return true;
}

void SteamLobbyList::OnRowChosen(uint32_t index) {
  // A row is bound to its index, so one left over from a longer list is ignored when its index
  // lies past the new count.
  if (index < m_uCount) SetLobbyToJoin(m_Entries[index].m_uLobby);
}

void SteamLobbyList::SetLobbyToJoin(uint64_t lobby) {
  // The set-up joins the lobby taken as the search's result.
  NetSteam::GetInstance()->ForceLobbyFound(lobby);
  SteamMatchSetup::SetPublicLobbyToJoin(lobby);
  FrontEndService::Instance().ScreenStackPop(1);
}
