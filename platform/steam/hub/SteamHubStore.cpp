#include "steam/hub/SteamHubStore.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sqlite3.h>
#include <sstream>

#include "steam/SteamTypes.h"

namespace {

// One prepared statement, finalised when it goes.
class Statement {
 public:
  Statement(sqlite3* pDb, const char* pSql) {
    if (sqlite3_prepare_v2(pDb, pSql, -1, &m_p, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "steamhub: database: %s\n", sqlite3_errmsg(pDb));
      m_p = nullptr;
    }
  }
  ~Statement() { sqlite3_finalize(m_p); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool Ok() const { return m_p != nullptr; }
  Statement& Int(int i, int64_t v) {
    if (m_p) sqlite3_bind_int64(m_p, i, v);
    return *this;
  }
  Statement& Text(int i, const std::string& v) {
    if (m_p) sqlite3_bind_text(m_p, i, v.data(), (int)v.size(), SQLITE_TRANSIENT);
    return *this;
  }
  // True while a row is there.
  bool Row() { return m_p && sqlite3_step(m_p) == SQLITE_ROW; }
  bool Run() {
    if (!m_p) return false;
    const int rc = sqlite3_step(m_p);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
  }
  int64_t Col(int i) { return sqlite3_column_int64(m_p, i); }
  std::string ColText(int i) {
    const unsigned char* p = sqlite3_column_text(m_p, i);
    return p ? std::string(reinterpret_cast<const char*>(p)) : std::string();
  }

 private:
  sqlite3_stmt* m_p = nullptr;
};

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS users(account INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT UNIQUE NOT NULL);"
    "CREATE TABLE IF NOT EXISTS friends(a INTEGER NOT NULL, b INTEGER NOT NULL, PRIMARY KEY(a, b));"
    "CREATE TABLE IF NOT EXISTS stats(account INTEGER NOT NULL, name TEXT NOT NULL, value INTEGER NOT NULL,"
    " PRIMARY KEY(account, name));"
    "CREATE TABLE IF NOT EXISTS achieved(account INTEGER NOT NULL, name TEXT NOT NULL, PRIMARY KEY(account, name));"
    "CREATE TABLE IF NOT EXISTS boards(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT UNIQUE NOT NULL,"
    " sort INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS scores(board INTEGER NOT NULL, account INTEGER NOT NULL, score INTEGER NOT NULL,"
    " stamp INTEGER NOT NULL, PRIMARY KEY(board, account));";

bool ValidName(const std::string& s) {
  if (s.empty() || s.size() > SteamLimits::kMaxKey) return false;
  for (char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

}  // namespace

std::unique_ptr<SteamHubStore> SteamHubStore::Open(const char* pPath) {
  sqlite3* pDb = nullptr;
  if (sqlite3_open(pPath, &pDb) != SQLITE_OK) {
    std::fprintf(stderr, "steamhub: cannot open the database %s: %s\n", pPath, pDb ? sqlite3_errmsg(pDb) : "?");
    sqlite3_close(pDb);
    return nullptr;
  }
  std::unique_ptr<SteamHubStore> p(new SteamHubStore(pDb));
  if (!p->Exec(kSchema)) return nullptr;
  return p;
}

SteamHubStore::~SteamHubStore() { sqlite3_close(m_pDb); }

bool SteamHubStore::Exec(const char* pSql) {
  char* pError = nullptr;
  if (sqlite3_exec(m_pDb, pSql, nullptr, nullptr, &pError) != SQLITE_OK) {
    std::fprintf(stderr, "steamhub: database: %s\n", pError ? pError : "?");
    sqlite3_free(pError);
    return false;
  }
  return true;
}

bool SteamHubStore::LoadDefinitions(const char* pPath) {
  std::ifstream in(pPath, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "steamhub: cannot read the definitions %s\n", pPath);
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return LoadDefinitionsText(text.str());
}

bool SteamHubStore::LoadDefinitionsText(const std::string& text) {
  std::vector<std::string> stats;
  std::vector<Achievement> achievements;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream fields(line.substr(first));
    std::string kind, name;
    fields >> kind >> name;
    std::string rest;
    std::getline(fields, rest);
    const size_t start = rest.find_first_not_of(" \t");
    rest = start == std::string::npos ? std::string() : rest.substr(start);
    if (kind == "stat" && ValidName(name) && rest.empty()) {
      stats.push_back(name);
    } else if (kind == "achievement" && ValidName(name)) {
      const size_t bar = rest.find('|');
      achievements.push_back({name, rest.substr(0, bar), bar == std::string::npos ? "" : rest.substr(bar + 1)});
    } else {
      std::fprintf(stderr, "steamhub: definitions line %d is malformed\n", number);
      return false;
    }
  }
  if (stats.size() > SteamLimits::kMaxStats || achievements.size() > SteamLimits::kMaxStats) return false;
  m_statNames = std::move(stats);
  m_achievements = std::move(achievements);
  return true;
}

uint32_t SteamHubStore::UserAccount(const std::string& name) {
  {
    Statement s(m_pDb, "SELECT account FROM users WHERE name = ?");
    s.Text(1, name);
    if (s.Row()) return (uint32_t)s.Col(0);
  }
  Statement s(m_pDb, "INSERT INTO users(name) VALUES(?)");
  s.Text(1, name);
  if (!s.Run()) return 0;
  const int64_t id = sqlite3_last_insert_rowid(m_pDb);
  return id > 0 && id <= 0xFFFFFFFF ? (uint32_t)id : 0;
}

std::vector<std::pair<uint32_t, std::string>> SteamHubStore::Users() {
  std::vector<std::pair<uint32_t, std::string>> out;
  Statement s(m_pDb, "SELECT account, name FROM users ORDER BY account");
  while (s.Row()) out.push_back({(uint32_t)s.Col(0), s.ColText(1)});
  return out;
}

bool SteamHubStore::ListedFriends(uint32_t account, std::vector<uint32_t>* pOut) {
  pOut->clear();
  Statement s(m_pDb, "SELECT b FROM friends WHERE a = ?1 UNION SELECT a FROM friends WHERE b = ?1");
  s.Int(1, account);
  while (s.Row()) pOut->push_back((uint32_t)s.Col(0));
  return !pOut->empty();
}

void SteamHubStore::AddFriendship(uint32_t a, uint32_t b) {
  Statement s(m_pDb, "INSERT OR IGNORE INTO friends(a, b) VALUES(?, ?)");
  s.Int(1, a).Int(2, b).Run();
}

std::map<std::string, int32_t> SteamHubStore::Stats(uint32_t account) {
  std::map<std::string, int32_t> out;
  for (const std::string& name : m_statNames) out[name] = 0;
  Statement s(m_pDb, "SELECT name, value FROM stats WHERE account = ?");
  s.Int(1, account);
  while (s.Row()) {
    auto it = out.find(s.ColText(0));
    if (it != out.end()) it->second = (int32_t)s.Col(1);
  }
  return out;
}

std::map<std::string, bool> SteamHubStore::Achieved(uint32_t account) {
  std::map<std::string, bool> out;
  for (const Achievement& a : m_achievements) out[a.name] = false;
  Statement s(m_pDb, "SELECT name FROM achieved WHERE account = ?");
  s.Int(1, account);
  while (s.Row()) {
    auto it = out.find(s.ColText(0));
    if (it != out.end()) it->second = true;
  }
  return out;
}

bool SteamHubStore::StoreStats(uint32_t account, const std::map<std::string, int32_t>& stats,
                               const std::map<std::string, bool>& achieved) {
  if (!Exec("BEGIN")) return false;
  bool ok = true;
  for (const auto& [name, value] : stats) {
    if (std::find(m_statNames.begin(), m_statNames.end(), name) == m_statNames.end()) continue;
    Statement s(m_pDb, "INSERT OR REPLACE INTO stats(account, name, value) VALUES(?, ?, ?)");
    ok = s.Int(1, account).Text(2, name).Int(3, value).Run() && ok;
  }
  for (const auto& entry : achieved) {
    const std::string& name = entry.first;
    if (std::none_of(m_achievements.begin(), m_achievements.end(),
                     [&](const Achievement& a) { return a.name == name; }))
      continue;
    Statement s(m_pDb, entry.second ? "INSERT OR IGNORE INTO achieved(account, name) VALUES(?, ?)"
                                    : "DELETE FROM achieved WHERE account = ? AND name = ?");
    ok = s.Int(1, account).Text(2, name).Run() && ok;
  }
  return Exec(ok ? "COMMIT" : "ROLLBACK") && ok;
}

bool SteamHubStore::ResetStats(uint32_t account, bool achievementsToo) {
  Statement s(m_pDb, "DELETE FROM stats WHERE account = ?");
  bool ok = s.Int(1, account).Run();
  if (achievementsToo) {
    Statement a(m_pDb, "DELETE FROM achieved WHERE account = ?");
    ok = a.Int(1, account).Run() && ok;
  }
  return ok;
}

SteamHubStore::Board SteamHubStore::FindBoard(const std::string& name, bool create, int32_t sort) {
  Board b;
  {
    Statement s(m_pDb, "SELECT id, name, sort FROM boards WHERE name = ?");
    s.Text(1, name);
    if (s.Row()) return {(uint64_t)s.Col(0), s.ColText(1), (int32_t)s.Col(2)};
  }
  if (!create) return b;
  if (sort != k_ELeaderboardSortMethodAscending) sort = k_ELeaderboardSortMethodDescending;
  Statement s(m_pDb, "INSERT INTO boards(name, sort) VALUES(?, ?)");
  if (!s.Text(1, name).Int(2, sort).Run()) return b;
  return {(uint64_t)sqlite3_last_insert_rowid(m_pDb), name, sort};
}

bool SteamHubStore::BoardById(uint64_t id, Board* pOut) {
  Statement s(m_pDb, "SELECT id, name, sort FROM boards WHERE id = ?");
  s.Int(1, (int64_t)id);
  if (!s.Row()) return false;
  *pOut = {(uint64_t)s.Col(0), s.ColText(1), (int32_t)s.Col(2)};
  return true;
}

std::vector<SteamHubStore::Score> SteamHubStore::Ranked(uint64_t board) {
  Board b;
  std::vector<Score> out;
  if (!BoardById(board, &b)) return out;
  // Better scores first; among equal scores the earlier upload.
  Statement s(m_pDb, b.sort == k_ELeaderboardSortMethodAscending
                         ? "SELECT account, score FROM scores WHERE board = ? ORDER BY score ASC, stamp ASC"
                         : "SELECT account, score FROM scores WHERE board = ? ORDER BY score DESC, stamp ASC");
  s.Int(1, (int64_t)board);
  while (s.Row()) out.push_back({(uint32_t)s.Col(0), (int32_t)out.size() + 1, (int32_t)s.Col(1)});
  return out;
}

int32_t SteamHubStore::BoardCount(uint64_t board) {
  Statement s(m_pDb, "SELECT COUNT(*) FROM scores WHERE board = ?");
  s.Int(1, (int64_t)board);
  return s.Row() ? (int32_t)s.Col(0) : 0;
}

int32_t SteamHubStore::RankOf(uint64_t board, uint32_t account) {
  for (const Score& sc : Ranked(board))
    if (sc.account == account) return sc.rank;
  return 0;
}

bool SteamHubStore::Upload(uint64_t board, uint32_t account, int32_t score, bool force, bool* pChanged,
                           int32_t* pOldRank, int32_t* pNewRank) {
  Board b;
  *pChanged = false;
  *pOldRank = *pNewRank = 0;
  if (!BoardById(board, &b)) return false;
  *pOldRank = RankOf(board, account);
  bool better = true;
  {
    Statement s(m_pDb, "SELECT score FROM scores WHERE board = ? AND account = ?");
    s.Int(1, (int64_t)board).Int(2, account);
    if (s.Row() && !force) {
      const int32_t old = (int32_t)s.Col(0);
      better = b.sort == k_ELeaderboardSortMethodAscending ? score < old : score > old;
    }
  }
  if (better) {
    int64_t stamp = 0;
    {
      Statement s(m_pDb, "SELECT COALESCE(MAX(stamp), 0) + 1 FROM scores");
      if (s.Row()) stamp = s.Col(0);
    }
    Statement s(m_pDb, "INSERT OR REPLACE INTO scores(board, account, score, stamp) VALUES(?, ?, ?, ?)");
    if (!s.Int(1, (int64_t)board).Int(2, account).Int(3, score).Int(4, stamp).Run()) return false;
    *pChanged = true;
  }
  *pNewRank = RankOf(board, account);
  return true;
}

std::vector<SteamHubStore::Score> SteamHubStore::Range(uint64_t board, int32_t first, int32_t last) {
  std::vector<Score> out;
  for (const Score& sc : Ranked(board))
    if (sc.rank >= first && sc.rank <= last) out.push_back(sc);
  return out;
}

std::vector<SteamHubStore::Score> SteamHubStore::OfAccounts(uint64_t board, const std::vector<uint32_t>& accounts) {
  std::vector<Score> out;
  const std::set<uint32_t> wanted(accounts.begin(), accounts.end());
  for (const Score& sc : Ranked(board))
    if (wanted.count(sc.account)) out.push_back(sc);
  return out;
}
