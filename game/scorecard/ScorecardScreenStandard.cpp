// The standings page of ScorecardScreen after a hole of a hot-seat match:
// one row per player with the strokes against par on the hole and over the
// match, best total first, the leaders' numbers pulsing.
#include <algorithm>
#include <cmath>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/XBitmapInstance.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "frontend/LimitedSizeText.h"
#include "frontend/TextMan.h"
#include "golf/ScoreCardMan.h"
#include "golf/WeaponsService.h"
#include "profile/UserProfileMan.h"
#include "scorecard/ScorecardScreen.h"
#include "scoring/StatsService.h"
#include "tasks/TaskMan.h"
#include "widgets/GridList.h"
#include "widgets/MenuBox.h"
#include "widgets/PlayerGridItem.h"

namespace {

constexpr uint32_t kMatchCard = ScoreCardMan::kScoreCard_CurrentGame;
constexpr uint32_t kMaxRoster = 16;
constexpr uint32_t kBlankGolfer = 99;
// Portrait poses: a leader while the match goes on, the winner of a
// finished match, everyone else.
constexpr uint32_t kPoseLeader = 1;
constexpr uint32_t kPoseWinner = 2;
constexpr uint32_t kPoseOther = 3;

// The roster position of the first golfer team named so; failing that, of
// the first team of any kind named so (a local match also plays the
// profile's battle and computer teams, which have no golfer of their own:
// their row shows the team's own cell, its name and its plob); else
// kBlankGolfer.
uint32_t RosterPosition(const XString& name, uint32_t rosterSize) {
  uint32_t firstTeam = kBlankGolfer;
  UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
  uint32_t position = 0;
  for (TeamData* pTeam = it.Next(); pTeam && position < rosterSize; pTeam = it.Next(), ++position) {
    if (!pTeam->GetTitle()) continue;
    const XString& title = pTeam->GetTitle()->GetName();
    if (title.GetLength() != name.GetLength() || !(title == name)) continue;
    if (pTeam->GetGolfer()) return position;
    if (firstTeam == kBlankGolfer) firstTeam = position;
  }
  return firstTeam;
}

}  // namespace

std::vector<ScorecardScreen::PlayerStanding> ScorecardScreen::GatherStandings() {
  std::vector<PlayerStanding> standings;
  WeaponsService* pCards = WeaponsService::ScoreCards();
  if (!pCards) return standings;
  const uint32_t course = CommonGameData::GetCurrentCourse();
  const uint32_t current = CommonGameData::GetCurrentHole();
  const uint32_t first = CommonGameData::GetFirstHole();
  const uint32_t last = CommonGameData::GetLastHole();
  uint32_t count = pCards->GetNumPlayersInScoreCard(kMatchCard);
  if (count > kMaxStandings) {
    g_PlobsVAZ_LogContext.Warning().PrintF("ScorecardScreen: %u players on the match card; %u are shown\n",
                                           (unsigned)count, (unsigned)kMaxStandings);
    count = kMaxStandings;
  }
  for (uint32_t p = 0; p < count; ++p) {
    PlayerStanding row;
    row.m_Name = pCards->GetScoreCardPlayerName(kMatchCard, p);
    row.m_uPlayerIndex = p;
    const uint32_t strokes = pCards->GetScoreCardStrokes(kMatchCard, p, current);
    const int32_t par = int32_t(HolePar(course, current));
    row.m_iHoleDifference = strokes != 0 ? int32_t(strokes) - par : 0;
    for (uint32_t h = first; h <= last && h < RuvaCourseCatalogue::kNumHoleSlots; ++h) {
      const uint32_t s = pCards->GetScoreCardStrokes(kMatchCard, p, h);
      if (s != 0) row.m_iTotalDifference += int32_t(s) - int32_t(HolePar(course, h));
    }
    standings.push_back(row);
  }
  return standings;
}

void ScorecardScreen::SortStandings(std::vector<PlayerStanding>& standings) {
  std::stable_sort(standings.begin(), standings.end(), [](const PlayerStanding& a, const PlayerStanding& b) {
    return a.m_iTotalDifference < b.m_iTotalDifference;
  });
}

void ScorecardScreen::Populate_HoleTally_Standard() {
  // 1. The panel narrows; the title moves.
  if (m_pPanelBox) m_pPanelBox->SetSize(283.0f, 204.0f);
  if (m_pTitleBitmap) m_pTitleBitmap->SetPosition(XVector3{116.0f, 292.0f, 0.0f}, false);

  // 2. The portrait grid.
  m_pPlayersGrid = GridList::Create("PlayersList", XVector3{214.5f, 142.0f, 0.0f}, XVector2f{44.6f, 164.0f}, 4.0f, 1.0f,
                                    m_pRootWindow.Get(), this, kGridPadX, kGridPadY);
  if (m_pPlayersGrid) {
    m_pPlayersGrid->ShowBackground(false);
    m_pPlayersGrid->EnableGrid(false);
    m_pPlayersGrid->SetSelectable(false);
    m_pPlayersGrid->ClearItems();
  }

  // 3 to 6. The standings.
  uint32_t rosterSize = UserProfileMan::GetTeamCount(UserProfileMan::kDataAccess_Current);
  if (rosterSize > kMaxRoster) rosterSize = kMaxRoster;
  std::vector<PlayerStanding> standings = GatherStandings();
  m_uPlayerCount = uint32_t(standings.size());
  SortStandings(standings);
  for (uint32_t i = 0; i < kMaxStandings; ++i)
    m_bLeaders[i] =
        i == 0 || (m_uPlayerCount > i && standings[0].m_iTotalDifference >= standings[i].m_iTotalDifference);

  // 7. The rows: a portrait and two numbers in the player's colour.
  const uint8_t(*pColours)[4] = CommonGameData::GetTeamColours();
  for (uint32_t r = 0; r < kMaxStandings; ++r) {
    m_uPortraitGolfer[r] = kBlankGolfer;
    m_uPortraitStatus[r] = 0;
  }
  for (uint32_t r = 0; r < m_uPlayerCount; ++r) {
    const PlayerStanding& row = standings[r];
    const float y = 202.5f - 42.5f * float(r);
    m_uPortraitGolfer[r] = RosterPosition(row.m_Name, rosterSize);
    m_uPortraitStatus[r] = m_bLeaders[r] ? (m_pNextHoleCallback ? kPoseLeader : kPoseWinner) : kPoseOther;
    if (m_pPlayersGrid) {
      const bool bFound = m_uPortraitGolfer[r] != kBlankGolfer;
      // Large cells: the golfer's name stands beside the portrait, in the
      // Golfers column, in the team's colour.
      PlayerGridItem* pCell =
          m_pPlayersGrid->AddPlayerGridItem(bFound ? "Golfer" : "BlankGolfer", int32_t(m_uPortraitGolfer[r]), true,
                                            ZymPtr<FrontEndCallback>(), GridList::kNextIdentifier);
      if (pCell && bFound) pCell->SetMood(int32_t(m_uPortraitStatus[r]));
    }
    const uint32_t colourIndex = row.m_uPlayerIndex < kMaxStandings ? row.m_uPlayerIndex : 0;
    const XColor4ub colour = {pColours[colourIndex][0], pColours[colourIndex][1], pColours[colourIndex][2],
                              pColours[colourIndex][3]};
    m_pStandingsTexts[r] = MakeText(TextDeltaStrokesString(row.m_iHoleDifference).c_str(), 40.0f, 15.0f, kTallyScene,
                                    XVector3{385.5f, y, 0.0f}, colour, kTextJustification_Centre, true);
    m_pStandingsTexts[kMaxStandings + r] =
        MakeText(TextDeltaStrokesString(row.m_iTotalDifference).c_str(), 40.0f, 15.0f, kTallyScene,
                 XVector3{433.5f, y, 0.0f}, colour, kTextJustification_Centre, true);
  }
  // 8. Four portrait cells whatever the number of players.
  while (m_pPlayersGrid && m_pPlayersGrid->GetItemCount() < kMaxStandings) {
    if (!m_pPlayersGrid->AddPlayerGridItem("BlankGolfer", int32_t(kBlankGolfer), true, ZymPtr<FrontEndCallback>(),
                                           GridList::kNextIdentifier))
      break;
  }

  // 9. The headers.
  m_pHeaders[0] = MakeText(TextMan::GetText("FEText.Golfers").c_str(), 150.0f, 12.0f, kTallyScene,
                           XVector3{276.5f, 232.0f, 0.0f}, kWhite, kTextJustification_Centre, true);
  m_pHeaders[1] = MakeText(TextMan::GetText("FEText.Par").c_str(), 40.0f, 12.0f, kTallyScene,
                           XVector3{385.5f, 232.0f, 0.0f}, kWhite, kTextJustification_Centre, true);
  m_pHeaders[2] = MakeText(TextMan::GetText("Text.Total").c_str(), 40.0f, 12.0f, kTallyScene,
                           XVector3{433.5f, 232.0f, 0.0f}, kWhite, kTextJustification_Centre, true);

  // 10. Which hole of how many.
  const uint32_t current = CommonGameData::GetCurrentHole();
  const uint32_t first = CommonGameData::GetFirstHole();
  const uint32_t last = CommonGameData::GetLastHole();
  XString holes = TextMan::GetText(current == first ? "FEText.HolesFrom1" : "FEText.HolesFrom2");
  XString number;
  number.PrintF("%d", int(current) - int(first) + 1);
  holes = TextMan::SearchReplace(holes, "hole", number.c_str());
  number.PrintF("%d", int(last) - int(first) + 1);
  holes = TextMan::SearchReplace(holes, "numberofholes", number.c_str());
  m_pHolesLine = MakeText(holes.c_str(), 200.0f, 15.0f, kTallyScene, XVector3{325.0f, 262.0f, 0.0f}, kWhite,
                          kTextJustification_Centre, true);

  // 11. The crowd, and fireworks for a finished match.
  PlayRuvaSound("CrowdCheerHi_1");
  if (!m_pNextHoleCallback) StatsService::Instance().StartFireworks();

  // 12. The buttons take input at once.
  if (m_pGridList) {
    if (m_pRootWindow) m_pRootWindow->SetDefButtonText(XString("FEText.Select"), 1);
    m_pGridList->EnableGrid(true);
  }
  SetCursor(m_pGridList);
}

void ScorecardScreen::Update_HoleTally_Standard(uint32_t) {
  const uint32_t t = TaskMan::c_pTheInstance ? TaskMan::c_pTheInstance->m_uStepClock : 0;
  const float a = float(t) / 110.0f;
  const XVector3 scale = {15.0f, 15.0f + 1.5f * std::cos(a), 0.0f};
  for (uint32_t r = 0; r < kMaxStandings; ++r) {
    LimitedSizeText* pHole = m_pStandingsTexts[r].Get();
    LimitedSizeText* pTotal = m_pStandingsTexts[kMaxStandings + r].Get();
    if (!m_bLeaders[r] || !pHole || !pTotal) continue;
    pHole->SetScale(scale, true);
    pTotal->SetScale(scale, true);
  }
}
