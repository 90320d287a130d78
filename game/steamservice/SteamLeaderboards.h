// SteamLeaderboards: the Steam leaderboards of the five golf challenge
// kinds, one weekly and one ongoing board for each kind and course (40 in
// all). At start-up every board is looked up (or made) on Steam one at a
// time; a new personal best in a challenge is kept pending for both boards
// of its kind and course and uploaded (keeping the best) once their boards
// are known; the leaderboards screen downloads one page of one board at a
// time and has the table filled from it. Class-wide state, no objects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "steam/SteamTypes.h"

class ScrolledMenu;
struct LeaderboardFindResult_t;
struct LeaderboardScoresDownloaded_t;

class SteamLeaderboards {
 public:
  // Board b = (challenge kind - 3) * 8 + course * 2 + period (0 weekly,
  // 1 ongoing); kinds 3 skill shot to 7 keepie-uppies, courses 0 to 3.
  enum ELeaderboardTypes : int32_t { kNumLeaderboards = 40 };
  enum ELeaderboardDataStyle : int32_t {
    kStyle_Friends = 0,
    kStyle_Global = 1,
    kStyle_AroundPlayer = 2,
  };
  static constexpr uint32_t kFirstKind = 3;
  static constexpr uint32_t kNumKinds = 5;
  static constexpr uint32_t kNumCourses = 4;
  static constexpr int32_t kPageRows = 10;
  // The rows one download keeps at most (a page around the player or a
  // global page is 10; a friends list may be longer).
  static constexpr int32_t kMaxEntries = 1000;

  // The board of a kind, course and period; -1 outside the ranges.
  static int32_t BoardOf(uint32_t kind, uint32_t course, uint32_t period);
  static const char* GetBaseName(int32_t board);
  // The name Steam knows the board by: an ongoing board's base name, a
  // weekly board's base name with " Week Beginning Y/M/D" of the Sunday on
  // or before the day of the server time (UTC).
  static std::string GetFullLeaderboardName(int32_t board, uint32_t serverTime);
  static std::string WeekBeginning(uint32_t serverTime);

  // Looks up the first board without a handle (once at start-up).
  static void RetrieveLeaderboardData();
  static bool AreAllLeaderboardsRetrieved();
  static SteamLeaderboard_t GetHandle(int32_t board);
  // A new best for a kind and course: pending for both of its boards, then
  // every pending score whose board is known is uploaded.
  static void UploadRuvaLeaderboardScore(uint32_t kind, uint32_t course, uint32_t score);
  // Uploads every pending score whose board is known; true.
  static bool SubmitLeaderboardData();
  static uint32_t GetPendingScore(int32_t board);

  // Downloads and paging of one board.
  static void GetNewLeaderboard(int32_t board, int32_t style, int32_t start, int32_t end);
  static void GoToFirstPage();
  static void GoToLastPage();
  static bool GoToNextPage();
  static bool GoToPreviousPage();
  static void FocusOnPlayer();
  static bool IsLeaderboardDisplayReady();
  static void FillResultsScreen(ScrolledMenu* pMenu);

  // What the last download and the page shown are.
  static int32_t GetCurrentBoard();
  static int32_t GetCurrentStyle();
  static int32_t GetStartIndex();
  static int32_t GetEndIndex();
  static int32_t GetEntryCount();
  static const LeaderboardEntry_t* GetEntry(int32_t index);
  // The board's size as paging counts it.
  static int32_t GetBoardSize();

  // Forgets every handle, pending score and download (the application's
  // clean-up, and a fresh start).
  static void Reset();

  // The results of a look-up and of a download.
  static void OnFindLeaderboard(const LeaderboardFindResult_t* p, bool bIOFailure);
  static void OnScoresDownloaded(const LeaderboardScoresDownloaded_t* p, bool bIOFailure);

 private:
  static void FindLeaderboard(int32_t board);
  static void FindNextLeaderboard();
  static void UploadPending();
};
