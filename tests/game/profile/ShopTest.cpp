// The fixed item tables, look-ups, random available rows and the seasonal
// windows.
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "ProfileStoreTestSupport.h"
#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "profile/Shop.h"
#include "steam/SteamContext.h"
#include "steam/hub/SteamHub.h"
#include "steam/hub/SteamHubStore.h"
#include "steam/hub/SteamLocalLink.h"

using profiletest::InitedStoreFixture;

namespace {

// Noon on a calendar day of 2026 as local time, so the day holds in any
// time zone the tests run in.
uint32_t LocalNoon(int day, int month) {
  std::tm tm = {};
  tm.tm_year = 2026 - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  return uint32_t(std::mktime(&tm));
}

// The Steam client's clock, set by the test.
// A hub of our Steam layer in this process, whose clock the test sets, and
// a signed-in client of it as the current one.
class SteamClock {
 public:
  SteamClock() {
    m_pStore = SteamHubStore::Open(":memory:");
    if (m_pStore) m_pHub = std::make_unique<SteamHub>(*m_pStore);
    if (m_pHub) m_pClient = SteamContext::Connect(std::make_unique<SteamLocalLink>(*m_pHub), "Shopper", 1000);
    SteamContext::MakeCurrent(m_pClient.get());
  }
  ~SteamClock() { SteamContext::MakeCurrent(nullptr); }
  // Moves the hub's clock and waits (at most ten seconds) until the client
  // has heard of it.
  bool Set(uint32_t now) {
    if (!m_pClient) return false;
    m_pHub->SetServerTime(now);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      m_pClient->RunCallbacks();
      const uint32_t seen = m_pClient->GetServerRealTime();
      if (seen >= now && seen < now + 60) return true;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      m_pClient->WaitForMessage(5);
    }
  }

 private:
  std::unique_ptr<SteamHubStore> m_pStore;
  std::unique_ptr<SteamHub> m_pHub;
  std::unique_ptr<SteamContext> m_pClient;
};

std::string SpecialDayName(SteamClock& clock, int day, int month) {
  if (!clock.Set(LocalNoon(day, month))) return "<no clock>";
  const Shop::ShopItem* p = Shop::IsSpecialDay();
  return p ? p->name : "<none>";
}

}  // namespace

TEST(ShopTables, TablesCoverTheGlobalIdsInOrderWithTheirCategories) {
  const uint32_t expectedCounts[Shop::kNumTables] = {10, 116, 71, 5, 5, 10, 6, 6, 26, 28, 5, 8, 40, 7, 4};
  std::set<uint32_t> ids;
  uint32_t rowsTotal = 0;
  for (uint32_t t = 0; t < Shop::kNumTables; ++t) {
    uint32_t count = 0;
    const Shop::ShopItem* rows = Shop::GetTable(t, &count);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(count, expectedCounts[t]) << t;
    rowsTotal += count;
    for (uint32_t r = 0; r < count; ++r) {
      if (!rows[r].name) continue;
      EXPECT_EQ(rows[r].category, t);
      ids.insert(rows[r].globalId);
    }
  }
  EXPECT_EQ(rowsTotal, 347u);
  // Every id but 153 and 343 has an item.
  EXPECT_EQ(ids.size(), 345u);
  EXPECT_EQ(ids.count(153), 0u);
  EXPECT_EQ(ids.count(343), 0u);
  EXPECT_EQ(*ids.rbegin(), 346u);
  uint32_t count = 0;
  EXPECT_EQ(Shop::GetTable(15, &count), nullptr);
  EXPECT_EQ(count, 0u);
}

TEST(ShopTables, LookupsById) {
  struct Case {
    uint32_t id;
    const char* name;
    bool hotelSoap;
  };
  const Case cases[] = {
      {0, "FEText.Skin1", true},
      {10, "FEText.HatNone", true},
      {43, "FEText.Hat33", false},  // sold in the shop
      {88, "FEText.Hat77", false},  // an extra item
      {103, "FEText.HatHalloween3", false},
      {143, "FEText.Dark", false},
      {152, "FEText.French", true},  // the first of the two rows with 152
      {153, "", false},
      {197, "Text.Armageddon", false},
      {231, "FEText.Fort4", true},
      {239, "FEText.Fort25", false},
      {245, "FEText.Fort7", true},  // forts, not hats, in the fort table
      {248, "FEText.Fort10", true},
      {276, "FEText.Gravestone22", true},
      {277, "FEText.Gravestone23", false},
      {283, "FEText.Healthbar1", true},
      {284, "FEText.Healthbar2", false},
      {342, "FEText.CustomHud6", true},
      {343, "", false},
      {346, "FEText.CustomParticle3", true},
      {347, "", false},
      {100000, "", false},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(Shop::GetItemName(c.id), c.name) << c.id;
    EXPECT_EQ(Shop::GetIsHotelSoap(c.id), c.hotelSoap) << c.id;
  }
  const Shop::ShopItem* pHat = Shop::FindItem(45);
  ASSERT_NE(pHat, nullptr);
  EXPECT_EQ(pHat->availability, Shop::kSold);
  EXPECT_EQ(pHat->shopIcon, 3u);
  EXPECT_EQ(pHat->price, 20u);
  EXPECT_EQ(Shop::FindItem(197)->price, 360u);
  EXPECT_EQ(Shop::FindItem(51)->price, 0u);  // row 41
}

// The team editor lists a table's names as they stand: every fort row names
// a fort of its own, never another table's item (two fort rows once read
// "Competition winner's hat").
TEST(ShopTables, EveryFortRowNamesADistinctFort) {
  uint32_t count = 0;
  const Shop::ShopItem* rows = Shop::GetTable(Shop::kTable_Forts, &count);
  ASSERT_NE(rows, nullptr);
  std::set<std::string> names;
  for (uint32_t r = 0; r < count; ++r) {
    ASSERT_NE(rows[r].name, nullptr) << r;
    const std::string name = rows[r].name;
    EXPECT_EQ(name.rfind("FEText.Fort", 0), 0u) << "row " << r << ": " << name;
    EXPECT_TRUE(names.insert(name).second) << "row " << r << " repeats " << name;
  }
}

TEST(ShopSeasons, SpecialDaysSearchFromTheLastHat) {
  profiletest::StartEngine();
  struct Case {
    int day, month;
    const char* hat;
  };
  const Case cases[] = {
      {31, 10, "FEText.HatHalloween3"},
      {15, 4, "FEText.HatEaster2"},
      {16, 4, "<none>"},
      {20, 4, "FEText.HatStOrlwinsDay3"},
      {1, 1, "<none>"},
      {31, 12, "FEText.HatChristmas3"},
      {5, 12, "FEText.HatTarnik"},
      {7, 11, "FEText.HatPoppyDay"},
      {14, 3, "FEText.HatStPatricksDay2"},
      {2, 4, "FEText.HatAprilFools"},
      {3, 4, "FEText.HatEaster2"},
      {17, 2, "FEText.HatValentinesDay"},
  };
  SteamClock clock;
  for (const Case& c : cases) EXPECT_EQ(SpecialDayName(clock, c.day, c.month), c.hat) << c.day << "/" << c.month;
}

TEST(ShopSeasons, OnlySeasonalItemsHaveWindows) {
  const uint32_t halloween = LocalNoon(31, 10);
  EXPECT_TRUE(Shop::IsAvailableOnDate(Shop::FindItem(101), halloween));
  EXPECT_FALSE(Shop::IsAvailableOnDate(Shop::FindItem(101), LocalNoon(4, 11)));
  EXPECT_TRUE(Shop::IsAvailableOnDate(Shop::FindItem(101), LocalNoon(28, 10)));
  EXPECT_FALSE(Shop::IsAvailableOnDate(Shop::FindItem(101), LocalNoon(27, 10)));
  for (int month = 1; month <= 12; ++month) {
    EXPECT_FALSE(Shop::IsAvailableOnDate(Shop::FindItem(10), LocalNoon(15, month))) << month;
    EXPECT_FALSE(Shop::IsAvailableOnDate(Shop::FindItem(88), LocalNoon(15, month))) << month;
  }
  EXPECT_FALSE(Shop::IsAvailableOnDate(nullptr, halloween));
}

TEST_F(InitedStoreFixture, RandomAvailableRowsFavourRowZero) {
  TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
  std::map<uint32_t, uint32_t> seen;
  const uint32_t draws = 9000;
  for (uint32_t i = 0; i < draws; ++i) seen[Shop::GetRandomUnlocked(Shop::kTable_Skins, 10)]++;
  EXPECT_EQ(seen.size(), 8u);
  EXPECT_EQ(seen.rbegin()->first, 7u);
  // Draws 0 and 1 both give row 0: about 2/9 of the draws, each other row
  // about 1/9.
  EXPECT_NEAR(double(seen[0]) / draws, 2.0 / 9.0, 0.03);
  for (uint32_t r = 1; r < 8; ++r) EXPECT_NEAR(double(seen[r]) / draws, 1.0 / 9.0, 0.03) << r;

  // Gravestones 23 to 28 are sold: until unlocked a high draw falls back to
  // the last available row (21).
  std::set<uint32_t> graves;
  for (uint32_t i = 0; i < 3000; ++i) graves.insert(Shop::GetRandomUnlocked(Shop::kTable_Gravestones, 28));
  EXPECT_EQ(*graves.rbegin(), 21u);
  UserProfileMan::SetIsUnlocked(280, true);  // row 25
  graves.clear();
  for (uint32_t i = 0; i < 3000; ++i) graves.insert(Shop::GetRandomUnlocked(Shop::kTable_Gravestones, 28));
  EXPECT_EQ(*graves.rbegin(), 25u);
  EXPECT_EQ(graves.count(22), 0u);
}
