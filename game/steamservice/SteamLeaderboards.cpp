/*
 * Finds 40 Steam leaderboards, uploads scores to them and pages through their rows for a results
 * table. Look-ups form a chain: a found board stores its handle, lets waiting scores go out and
 * starts the next look-up, until no handle is missing. A page request starts an asynchronous
 * download; its result fills the shared row buffer and page range, from which the table is drawn.
 * All of this state is file-level, so one board is shown at a time.
 */
#include "steamservice/SteamLeaderboards.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "frontend/TextMan.h"
#include "steam/SteamApi.h"
#include "steam/SteamCallResult.h"
#include "steam/SteamCallbackRecords.h"
#include "steamservice/NetSteam.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TabularTextTemplate.h"

namespace {

// The order must match BoardOf: eight names for a kind, two for a course, weekly at even indices
// and ongoing at odd ones. GetFullLeaderboardName and the upload code rely on that parity.
const char* const l_pszLeaderboardNames[SteamLeaderboards::kNumLeaderboards] = {
    "board_skillshot1_weekly",  "board_skillshot1_ongoing",  "board_skillshot2_weekly",  "board_skillshot2_ongoing",
    "board_skillshot3_weekly",  "board_skillshot3_ongoing",  "board_skillshot4_weekly",  "board_skillshot4_ongoing",
    "board_timeattack1_weekly", "board_timeattack1_ongoing", "board_timeattack2_weekly", "board_timeattack2_ongoing",
    "board_timeattack3_weekly", "board_timeattack3_ongoing", "board_timeattack4_weekly", "board_timeattack4_ongoing",
    "board_chipin1_weekly",     "board_chipin1_ongoing",     "board_chipin2_weekly",     "board_chipin2_ongoing",
    "board_chipin3_weekly",     "board_chipin3_ongoing",     "board_chipin4_weekly",     "board_chipin4_ongoing",
    "board_target1_weekly",     "board_target1_ongoing",     "board_target2_weekly",     "board_target2_ongoing",
    "board_target3_weekly",     "board_target3_ongoing",     "board_target4_weekly",     "board_target4_ongoing",
    "board_keepups1_weekly",    "board_keepups1_ongoing",    "board_keepups2_weekly",    "board_keepups2_ongoing",
    "board_keepups3_weekly",    "board_keepups3_ongoing",    "board_keepups4_weekly",    "board_keepups4_ongoing"};

// The class-wide state.
SteamLeaderboard_t l_leaderboards[SteamLeaderboards::kNumLeaderboards] = {};
bool bAllLeaderboardsRetrieved = false;
// Zero means that nothing is waiting, so a score of 0 is never uploaded.
uint32_t uUploadLeaderboardScores[SteamLeaderboards::kNumLeaderboards] = {};
int32_t m_CurrentLeaderboardType = 0;
int32_t eCurrentDataScope = SteamLeaderboards::kStyle_AroundPlayer;
std::vector<LeaderboardEntry_t> m_leaderboardEntries;
int32_t iLeaderboardEntries = 0;
// The page range is 1-based and inclusive: global ranks for downloaded pages, positions in the
// list for the friends style.
int32_t iCurrentStartIndex = 1;
int32_t iCurrentEndIndex = SteamLeaderboards::kPageRows;
bool bLeaderboardEntriesReceived = false;
// The board whose look-up runs (-1 for none).
int32_t l_findingBoard = -1;

// The two call results: registering a new call drops the one outstanding.
class LeaderboardHelper {
 public:
  void OnFind(LeaderboardFindResult_t* p, bool bIOFailure) { SteamLeaderboards::OnFindLeaderboard(p, bIOFailure); }
  void OnDownload(LeaderboardScoresDownloaded_t* p, bool bIOFailure) {
    SteamLeaderboards::OnScoresDownloaded(p, bIOFailure);
  }
  CCallResult<LeaderboardHelper, LeaderboardFindResult_t> m_find;
  CCallResult<LeaderboardHelper, LeaderboardScoresDownloaded_t> m_download;
};
LeaderboardHelper l_helper;

bool ValidBoard(int32_t board) { return board >= 0 && board < SteamLeaderboards::kNumLeaderboards; }

// The civil date of a day count since 1970-01-01 (proleptic Gregorian).
void CivilFromDays(int64_t days, int64_t* pYear, uint32_t* pMonth, uint32_t* pDay) {
  // The origin moves to 0000-03-01, so that a leap day ends its year and 400-year eras of 146097
  // days line up. Day 0 becomes 719468: era 4, day 135080 of the era, year 369 of it and day 306
  // counted from March, which gives 1970-01-01.
  days += 719468;
  // Subtracting 146096 makes the division round down for negative days, since C++ division
  // truncates towards zero.
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const uint32_t doe = (uint32_t)(days - era * 146097);
  const uint32_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const uint32_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March here, 0 to 11; 10 and 11 are January and February, which belong to the
  // next civil year, hence the 1 added below.
  const uint32_t mp = (5 * doy + 2) / 153;
  *pDay = doy - (153 * mp + 2) / 5 + 1;
  *pMonth = mp < 10 ? mp + 3 : mp - 9;
  *pYear = (int64_t)yoe + era * 400 + (*pMonth <= 2 ? 1 : 0);
}

// The board's size as paging counts it.
int32_t BoardSize() {
  // The friends list is held in memory (up to kMaxEntries), so its size is the row count; for the
  // other styles the buffer holds one page, and Steam is asked for the total.
  if (eCurrentDataScope == SteamLeaderboards::kStyle_Friends) return iLeaderboardEntries;
  if (!ValidBoard(m_CurrentLeaderboardType) || !CheckSteamApi(NetSteam::kApi_UserStats)) return 0;
  return std::max(0, SteamUserStats()->GetLeaderboardEntryCount(l_leaderboards[m_CurrentLeaderboardType]));
}

// A new page of the current board: within the friends list, or downloaded.
void ShowPage(int32_t start, int32_t end) {
  if (eCurrentDataScope == SteamLeaderboards::kStyle_Friends) {
    iCurrentStartIndex = start;
    iCurrentEndIndex = end;
    bLeaderboardEntriesReceived = true;
    return;
  }
  // Paging away from the view around the player switches to the global style, because start and
  // end are absolute ranks. The range variables change only when the result arrives.
  SteamLeaderboards::GetNewLeaderboard(m_CurrentLeaderboardType, SteamLeaderboards::kStyle_Global, start, end);
}

}  // namespace

int32_t SteamLeaderboards::BoardOf(uint32_t kind, uint32_t course, uint32_t period) {
  if (kind < kFirstKind || kind >= kFirstKind + kNumKinds || course >= kNumCourses || period > 1) return -1;
  // Kind 4, course 2 and period 1 give 1 * 8 + 2 * 2 + 1 = 13, the entry
  // "board_timeattack3_ongoing".
  return (int32_t)((kind - kFirstKind) * 8 + course * 2 + period);
}

const char* SteamLeaderboards::GetBaseName(int32_t board) {
  return ValidBoard(board) ? l_pszLeaderboardNames[board] : "";
}

std::string SteamLeaderboards::WeekBeginning(uint32_t serverTime) {
  const int64_t days = serverTime / 86400;
  // 1970-01-01 was a Thursday (Sunday = 0).
  const int64_t weekday = (days + 4) % 7;
  int64_t year;
  uint32_t month, day;
  // The difference may go below zero, so the day counts are signed: day 0 is weekday 4 and yields
  // 1969/12/28, while day 3 is weekday 0 and yields itself, 1970/1/4.
  CivilFromDays(days - weekday, &year, &month, &day);
  char text[48];
  std::snprintf(text, sizeof text, " Week Beginning %lld/%u/%u", (long long)year, month, day);
  return text;
}

std::string SteamLeaderboards::GetFullLeaderboardName(int32_t board, uint32_t serverTime) {
  if (!ValidBoard(board)) return std::string();
  std::string name = l_pszLeaderboardNames[board];
  if (board % 2 == 0) name += WeekBeginning(serverTime);
  return name;
}

void SteamLeaderboards::Reset() {
  // The outstanding calls are cancelled first, so that no late result writes into the cleared
  // state.
  l_helper.m_find.Cancel();
  l_helper.m_download.Cancel();
  std::fill(std::begin(l_leaderboards), std::end(l_leaderboards), 0);
  std::fill(std::begin(uUploadLeaderboardScores), std::end(uUploadLeaderboardScores), 0u);
  bAllLeaderboardsRetrieved = false;
  m_CurrentLeaderboardType = 0;
  eCurrentDataScope = kStyle_AroundPlayer;
  m_leaderboardEntries.clear();
  iLeaderboardEntries = 0;
  iCurrentStartIndex = 1;
  iCurrentEndIndex = kPageRows;
  bLeaderboardEntriesReceived = false;
  l_findingBoard = -1;
}

// ---- Look-ups -------------------------------------------------------------

void SteamLeaderboards::RetrieveLeaderboardData() { FindNextLeaderboard(); }

bool SteamLeaderboards::AreAllLeaderboardsRetrieved() { return bAllLeaderboardsRetrieved; }

SteamLeaderboard_t SteamLeaderboards::GetHandle(int32_t board) { return ValidBoard(board) ? l_leaderboards[board] : 0; }

void SteamLeaderboards::FindNextLeaderboard() {
  for (int32_t b = 0; b < kNumLeaderboards; ++b) {
    // The search for a missing handle starts afresh each time, so after a failed look-up
    // RetrieveLeaderboardData can resume the chain at the board where it stopped.
    if (l_leaderboards[b] == 0) {
      FindLeaderboard(b);
      return;
    }
  }
  bAllLeaderboardsRetrieved = true;
}

void SteamLeaderboards::FindLeaderboard(int32_t board) {
  if (!ValidBoard(board) || !CheckSteamApi(NetSteam::kApi_UserStats | NetSteam::kApi_Utils)) return;
  // The week comes from Steam's server time, so a weekly board's name does not depend on the
  // player's clock. A new week gives a new name, and FindOrCreateLeaderboard makes that board if
  // it does not exist.
  const std::string name = GetFullLeaderboardName(board, SteamUtils()->GetServerRealTime());
  const SteamAPICall_t call = SteamUserStats()->FindOrCreateLeaderboard(
      name.c_str(), k_ELeaderboardSortMethodDescending, k_ELeaderboardDisplayTypeNumeric);
  l_findingBoard = board;
  l_helper.m_find.Set(call, &l_helper, &LeaderboardHelper::OnFind);
}

void SteamLeaderboards::OnFindLeaderboard(const LeaderboardFindResult_t* p, bool bIOFailure) {
  const int32_t looked = l_findingBoard;
  l_findingBoard = -1;
  if (!p || bIOFailure || !p->m_bLeaderboardFound || p->m_hSteamLeaderboard == 0 ||
      !CheckSteamApi(NetSteam::kApi_UserStats)) {
    // A board that was not found is not looked up again.
    g_Global_LogContext.Warning().PrintF("SteamLeaderboards: the board %s was not found\n", GetBaseName(looked));
    return;
  }
  // The handle is filed under the name Steam reports, not under the board that was asked for.
  const char* pName = SteamUserStats()->GetLeaderboardName(p->m_hSteamLeaderboard);
  bool bAny = false;
  if (pName) {
    for (int32_t b = 0; b < kNumLeaderboards; ++b) {
      const char* pBase = l_pszLeaderboardNames[b];
      // The base name is a prefix of the found name, ending there or
      // followed by the week's suffix (so that no base name takes another
      // board's handle).
      const size_t n = std::strlen(pBase);
      if (std::strncmp(pName, pBase, n) == 0 && (pName[n] == 0 || pName[n] == ' ')) {
        l_leaderboards[b] = p->m_hSteamLeaderboard;
        bAny = true;
      }
    }
  }
  if (!bAny) {
    g_Global_LogContext.Warning().PrintF("SteamLeaderboards: a found board has a name of no board of ours\n");
    return;
  }
  // Scores that waited for their board go now.
  if (!g_bFilesHaveBeenModified) UploadPending();
  FindNextLeaderboard();
}

// ---- Uploads ----------------------------------------------------------------

uint32_t SteamLeaderboards::GetPendingScore(int32_t board) {
  return ValidBoard(board) ? uUploadLeaderboardScores[board] : 0;
}

void SteamLeaderboards::UploadRuvaLeaderboardScore(uint32_t kind, uint32_t course, uint32_t score) {
  std::printf("UploadRuvaLeaderboardScore challenge %d course %d score %d\n", (int)kind, (int)course, (int)score);
  const int32_t weekly = BoardOf(kind, course, 0);
  if (weekly < 0) {
    g_Global_LogContext.Warning().PrintF("SteamLeaderboards: no board for challenge %u course %u\n", kind, course);
    return;
  }
  uUploadLeaderboardScores[weekly] = score;
  uUploadLeaderboardScores[weekly + 1] = score;
  // While g_bFilesHaveBeenModified is set, the score stays in the array and nothing is sent; the
  // look-up chain and SubmitLeaderboardData make the same check.
  if (!g_bFilesHaveBeenModified) UploadPending();
}

bool SteamLeaderboards::SubmitLeaderboardData() {
  if (!g_bFilesHaveBeenModified) UploadPending();
  return true;
}

void SteamLeaderboards::UploadPending() {
  if (!CheckSteamApi(NetSteam::kApi_UserStats)) return;
  for (int32_t b = 0; b < kNumLeaderboards; ++b) {
    // A score for a board not found yet waits for its board.
    if (uUploadLeaderboardScores[b] == 0 || l_leaderboards[b] == 0) continue;
    // Steam takes a signed score, so the unsigned one is capped: 3000000000 goes up as 2147483647
    // instead of turning negative. KeepBest leaves a better score already on the board in place.
    SteamUserStats()->UploadLeaderboardScore(l_leaderboards[b], k_ELeaderboardUploadScoreMethodKeepBest,
                                             (int32_t)std::min<uint32_t>(uUploadLeaderboardScores[b], INT32_MAX),
                                             nullptr, 0);
    uUploadLeaderboardScores[b] = 0;
  }
}

// ---- Downloads and paging -------------------------------------------------------

void SteamLeaderboards::GetNewLeaderboard(int32_t board, int32_t style, int32_t start, int32_t end) {
  bLeaderboardEntriesReceived = false;
  if (!ValidBoard(board) || !CheckSteamApi(NetSteam::kApi_UserStats)) return;
  ELeaderboardDataRequest request = k_ELeaderboardDataRequestGlobal;
  if (style == kStyle_Friends) {
    request = k_ELeaderboardDataRequestFriends;
  } else if (style == kStyle_AroundPlayer) {
    request = k_ELeaderboardDataRequestGlobalAroundUser;
    // These are offsets from the player's rank: four rows before, the player and five after, ten
    // in all like kPageRows. The caller's start and end are ignored, so FocusOnPlayer can pass -1
    // for both.
    start = -4;
    end = 5;
  }
  const SteamAPICall_t call = SteamUserStats()->DownloadLeaderboardEntries(l_leaderboards[board], request, start, end);
  // This replaces a download still running, so only the newest request reports back, and the board
  // and style set below are those its result belongs to.
  l_helper.m_download.Set(call, &l_helper, &LeaderboardHelper::OnDownload);
  m_CurrentLeaderboardType = board;
  eCurrentDataScope = style;
}

void SteamLeaderboards::OnScoresDownloaded(const LeaderboardScoresDownloaded_t* p, bool bIOFailure) {
  iLeaderboardEntries = 0;
  // The flag is set for a failed or empty result too, so that a screen waiting on it gets a table
  // without rows instead of waiting on.
  bLeaderboardEntriesReceived = true;
  const int32_t count = p && !bIOFailure ? p->m_cEntryCount : 0;
  if (count > 0 && CheckSteamApi(NetSteam::kApi_UserStats)) {
    const int32_t kept = std::min(count, kMaxEntries);
    if (kept < count)
      g_Global_LogContext.Warning().PrintF("SteamLeaderboards: %d rows downloaded, %d kept\n", count, kept);
    m_leaderboardEntries.assign((size_t)kept, LeaderboardEntry_t{});
    int32_t got = 0;
    for (int32_t i = 0; i < kept; ++i) {
      // A row that cannot be read leaves got unchanged, so the next one takes its slot: if row 1
      // of 3 fails, rows 0 and 2 end up in slots 0 and 1, and the resize drops the spare slot.
      if (SteamUserStats()->GetDownloadedLeaderboardEntry(p->m_hSteamLeaderboardEntries, i,
                                                          &m_leaderboardEntries[(size_t)got], nullptr, 0))
        ++got;
    }
    m_leaderboardEntries.resize((size_t)got);
    iLeaderboardEntries = got;
    if (eCurrentDataScope == kStyle_Friends) {
      iCurrentStartIndex = 1;
      iCurrentEndIndex = std::min(got, kPageRows);
    } else if (got > 0) {
      // The range follows the first row's rank, so a page around the player can be paged on from:
      // a first rank of 37 gives 37 to 46, even if fewer rows came.
      iCurrentStartIndex = m_leaderboardEntries[0].m_nGlobalRank;
      iCurrentEndIndex = iCurrentStartIndex + kPageRows - 1;
    }
    return;
  }
  m_leaderboardEntries.clear();
  if (eCurrentDataScope == kStyle_AroundPlayer) {
    // The player is not on the board: the first global page instead.
    GetNewLeaderboard(m_CurrentLeaderboardType, kStyle_Global, 1, kPageRows);
    bLeaderboardEntriesReceived = false;
  }
}

void SteamLeaderboards::GoToFirstPage() { ShowPage(1, kPageRows); }

void SteamLeaderboards::GoToLastPage() {
  const int32_t size = BoardSize();
  ShowPage(size < kPageRows ? 1 : size - (kPageRows - 1), size);
}

bool SteamLeaderboards::GoToNextPage() {
  const int32_t size = BoardSize();
  if (iCurrentEndIndex >= size) return false;
  int32_t start = iCurrentStartIndex + kPageRows;
  int32_t end = iCurrentEndIndex + kPageRows;
  // The friends range is pulled back to stay full: with 23 friends, 11 to 20 is followed by 14 to
  // 23, not 21 to 30. A global range may run past the end, and the check above then refuses the
  // next step.
  if (eCurrentDataScope == kStyle_Friends && end > size) {
    end = size;
    start = std::max(1, size - (kPageRows - 1));
  }
  ShowPage(start, end);
  return true;
}

bool SteamLeaderboards::GoToPreviousPage() {
  if (iCurrentStartIndex < 2) return false;
  // A start of 5 would step back to -5, so any start up to 10 goes to the first page instead.
  if (iCurrentStartIndex < kPageRows + 1)
    ShowPage(1, kPageRows);
  else
    ShowPage(iCurrentStartIndex - kPageRows, iCurrentEndIndex - kPageRows);
  return true;
}

void SteamLeaderboards::FocusOnPlayer() { GetNewLeaderboard(m_CurrentLeaderboardType, kStyle_AroundPlayer, -1, -1); }

bool SteamLeaderboards::IsLeaderboardDisplayReady() { return bLeaderboardEntriesReceived; }

int32_t SteamLeaderboards::GetCurrentBoard() { return m_CurrentLeaderboardType; }
int32_t SteamLeaderboards::GetCurrentStyle() { return eCurrentDataScope; }
int32_t SteamLeaderboards::GetStartIndex() { return iCurrentStartIndex; }
int32_t SteamLeaderboards::GetEndIndex() { return iCurrentEndIndex; }
int32_t SteamLeaderboards::GetEntryCount() { return iLeaderboardEntries; }
int32_t SteamLeaderboards::GetBoardSize() { return BoardSize(); }

// The index counts from 0 within the rows held, not by rank. The pointer goes stale once a later
// download result or Reset changes the vector.
const LeaderboardEntry_t* SteamLeaderboards::GetEntry(int32_t index) {
  return index >= 0 && index < iLeaderboardEntries ? &m_leaderboardEntries[(size_t)index] : nullptr;
}

void SteamLeaderboards::FillResultsScreen(ScrolledMenu* pMenu) {
  if (!pMenu) return;
  pMenu->ClearItems();
  const XString players = TextMan::GetText("FEText.NumPlayers");
  char count[160];
  std::snprintf(count, sizeof count, "%s %d", players.c_str(), (int)BoardSize());
  pMenu->AddTextItem("Players", count, 10.0f, nullptr);
  pMenu->AddMenuItem_Padding("Pad", 15.0f);

  TabularTextTemplate layout(230.0f);
  for (float share : {0.18f, 0.05f, 0.52f, 0.05f, 0.2f}) layout.AddColumn(share, kTextJustification_Left, 10.0f);
  const char* title[5] = {"FEText.Rank", "", "FEText.PlayerName", "", "FEText.Score"};
  if (TabularTextItem* pTitle = pMenu->AddTabularTextItem("sTitle", layout, title, 5, nullptr))
    pTitle->SetColour(XColor4ub{255, 255, 255, 255});
  pMenu->AddMenuItem_Padding("Pad", 5.0f);

  int32_t first = 0, last = iLeaderboardEntries;
  if (eCurrentDataScope == kStyle_Friends) {
    // The friends range is 1-based and inclusive, the loop half-open from 0, so 11 to 20 becomes
    // 10 up to 20. The end is clamped because the first page is set to 1 to 10 even for a shorter
    // list.
    first = std::max(0, iCurrentStartIndex - 1);
    last = std::min(iCurrentEndIndex, iLeaderboardEntries);
  }
  const bool bFriends = CheckSteamApi(NetSteam::kApi_Friends);
  for (int32_t i = first; i < last; ++i) {
    const LeaderboardEntry_t& e = m_leaderboardEntries[(size_t)i];
    char rank[16], score[16];
    std::snprintf(rank, sizeof rank, "%i", (int)e.m_nGlobalRank);
    std::snprintf(score, sizeof score, "%i", (int)e.m_nScore);
    const char* pName = bFriends ? SteamFriends()->GetFriendPersonaName(e.m_steamIDUser) : "";
    const char* row[5] = {rank, "", pName ? pName : "", "", score};
    if (TabularTextItem* pRow = pMenu->AddTabularTextItem("sName", layout, row, 5, nullptr))
      pRow->SetColour(XColor4ub{255, 255, 225, 255});
  }
}
