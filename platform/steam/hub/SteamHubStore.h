// The hub's database (SQLite): users by name with their account numbers,
// explicit friendships, the statistics and achievements the game defines
// (read from our data file) with every user's values, and leaderboards with
// their scores. ":memory:" keeps everything for the hub's life only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

class SteamHubStore {
 public:
  struct Achievement {
    std::string name;
    std::string display;
    std::string desc;
  };
  struct Score {
    uint32_t account;
    int32_t rank;  // 1-based
    int32_t score;
  };
  struct Board {
    uint64_t id = 0;
    std::string name;
    int32_t sort = 0;  // ELeaderboardSortMethod
  };

  // Null (and a log line) when the database cannot be opened or set up.
  static std::unique_ptr<SteamHubStore> Open(const char* pPath);
  ~SteamHubStore();
  SteamHubStore(const SteamHubStore&) = delete;
  SteamHubStore& operator=(const SteamHubStore&) = delete;

  // Reads the definitions: lines "stat NAME" and "achievement NAME
  // Display name|Description"; '#' starts a comment. False for a file that
  // cannot be read or a malformed line.
  bool LoadDefinitions(const char* pPath);
  bool LoadDefinitionsText(const std::string& text);
  const std::vector<std::string>& StatNames() const { return m_statNames; }
  const std::vector<Achievement>& Achievements() const { return m_achievements; }

  // The account of the name, made when new; 0 on failure.
  uint32_t UserAccount(const std::string& name);
  // Every known user: account and name.
  std::vector<std::pair<uint32_t, std::string>> Users();
  // The accounts the user is friends with when the database lists any for
  // it; false when it lists none (the user is friends with everyone).
  bool ListedFriends(uint32_t account, std::vector<uint32_t>* pOut);
  void AddFriendship(uint32_t a, uint32_t b);

  // Every defined statistic and achievement with the user's value (0 and
  // not achieved when never stored).
  std::map<std::string, int32_t> Stats(uint32_t account);
  std::map<std::string, bool> Achieved(uint32_t account);
  // Stores the values of defined names; other names are ignored.
  bool StoreStats(uint32_t account, const std::map<std::string, int32_t>& stats,
                  const std::map<std::string, bool>& achieved);
  bool ResetStats(uint32_t account, bool achievementsToo);

  // The board of the name, made when create is set and it is missing.
  Board FindBoard(const std::string& name, bool create, int32_t sort);
  bool BoardById(uint64_t id, Board* pOut);
  int32_t BoardCount(uint64_t board);
  // Uploads a score (keep best unless force); outputs whether it changed
  // and the ranks before (0 when none) and after.
  bool Upload(uint64_t board, uint32_t account, int32_t score, bool force, bool* pChanged, int32_t* pOldRank,
              int32_t* pNewRank);
  // Rows of ranks first to last (1-based, inclusive), or of the given
  // accounts, in rank order.
  std::vector<Score> Range(uint64_t board, int32_t first, int32_t last);
  std::vector<Score> OfAccounts(uint64_t board, const std::vector<uint32_t>& accounts);
  int32_t RankOf(uint64_t board, uint32_t account);

 private:
  explicit SteamHubStore(sqlite3* pDb) : m_pDb(pDb) {}
  bool Exec(const char* pSql);
  std::vector<Score> Ranked(uint64_t board);

  sqlite3* m_pDb;
  std::vector<std::string> m_statNames;
  std::vector<Achievement> m_achievements;
};
