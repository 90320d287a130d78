// The weapon id table, the weapon definitions' free functions, the
// defaults of the weapon records and their tuning files.
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

#include "GolfDataTestSupport.h"
#include "TestDataPaths.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "flow/api/GameFlowFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "golf/WeaponData.h"
#include "landscape/LandscapeMan.h"
#include "online/api/NetworkFallback.h"
#include "profile/UserProfileMan.h"

using golfdata::Logged;

namespace {

// The names are spot checks along the table. The reticle bit is compared for every id.
TEST(WeaponInfo, NamesAndReticleBits) {
  EXPECT_STREQ(gf_GetWeaponName(0), "Bazooka");
  EXPECT_STREQ(gf_GetWeaponName(12), "RuvaMine");
  EXPECT_STREQ(gf_GetWeaponName(13), "RuvaBall");
  EXPECT_STREQ(gf_GetWeaponName(22), "Termite");
  EXPECT_STREQ(gf_GetWeaponName(37), "Electromagnet");
  EXPECT_STREQ(gf_GetWeaponName(38), "Rope");
  EXPECT_STREQ(gf_GetWeaponName(49), "Invisibility");
  // The weapons with the aiming reticle.
  const uint32_t kReticle[] = {0, 2, 3, 4, 7, 8, 12, 13, 14, 17, 20, 31, 33};
  // The loop checks both ways: a listed weapon that loses the bit fails, and so does an unlisted
  // one that gains it. Id 1 must give false and id 2 true.
  for (uint32_t id = 0; id < kNumWeaponIds; ++id) {
    bool expected = false;
    for (uint32_t r : kReticle) expected |= r == id;
    EXPECT_EQ(WeaponUtilitySetting(id, kWeaponInfo_Reticle), expected) << id;
  }
}

TEST(WeaponInfo, UtilitySettingEdges) {
  EXPECT_TRUE(WeaponUtilitySetting(13, 1));
  EXPECT_FALSE(WeaponUtilitySetting(1, 1));
  // The cast gives 4294967295, far outside the table. The mask is 0, which a real id meets, so the
  // refusal can come from the id alone.
  EXPECT_FALSE(WeaponUtilitySetting(static_cast<uint32_t>(-1), 0));
  // An empty mask is met by every real id; a bit no weapon has by none.
  EXPECT_TRUE(WeaponUtilitySetting(1, 0));
  // A mask is met only when all its bits are set: weapon 13 meets mask 1 above but lacks the
  // second bit of mask 3.
  EXPECT_FALSE(WeaponUtilitySetting(13, 3));
}

// Id 50 directly follows 49, the highest id named above. The call runs in a child process, so its
// abort does not end the test run.
TEST(WeaponInfoDeathTest, NameOutsideTheTableAsserts) { EXPECT_DEATH(gf_GetWeaponName(50), ""); }

TEST(WeaponInfo, ShopWeaponsFollowTheirUnlocks) {
  golfdata::StartEngine();
  UserProfileMan::Init();
  struct Case {
    uint32_t id;
    uint32_t item;
  };
  // The items 197 to 202 are not in the order of the weapon ids. A weapon tied to another's item
  // would ignore its own and fail one of the two checks in the loop, whichever state the other
  // item is in.
  const Case kShop[] = {{4, 202}, {18, 198}, {20, 200}, {32, 199}, {34, 201}, {35, 197}};
  for (const Case& c : kShop) {
    // The unlock state is kept by static functions and shared by all cases, so each case puts back
    // what it found.
    const bool bWas = UserProfileMan::GetIsUnlocked(c.item);
    UserProfileMan::SetIsUnlocked(c.item, false);
    EXPECT_FALSE(gf_WeaponPurchased(c.id)) << c.id;
    UserProfileMan::SetIsUnlocked(c.item, true);
    EXPECT_TRUE(gf_WeaponPurchased(c.id)) << c.id;
    UserProfileMan::SetIsUnlocked(c.item, bWas);
  }
  for (const Case& c : kShop) UserProfileMan::SetIsUnlocked(c.item, false);
  // Other weapons need no unlock, even with every shop item locked.
  EXPECT_TRUE(gf_WeaponPurchased(13));
  EXPECT_TRUE(gf_WeaponPurchased(0));
  UserProfileMan::Kill();
}

// Answers the flow query with a state the test can change between two checks. The rest is left to
// the fallback.
class FlowInState : public GameFlowFallback {
 public:
  bool GetState(uint32_t& state) override {
    state = m_uState;
    return true;
  }
  // The test below takes 5 as a game in progress and 2 as the front end.
  uint32_t m_uState = 5;
};

// The flag is read at each call, so the test can start and end a match without binding the
// interface again.
class Match : public NetworkFallback {
 public:
  bool IsMatchActive() override { return m_bActive; }
  bool m_bActive = false;
};

TEST(WeaponInfo, ValidWeaponsByGameAndLandscape) {
  golfdata::StartEngine();
  FlowInState flow;
  Match match;
  // Both bindings are declared after the objects they point at and so are destroyed before them.
  ScopedGameInterface<IGameFlow> useFlow(g_Flow, &flow);
  ScopedGameInterface<INetwork> useNetwork(g_Network, &match);
  // A local game in progress: no stealing, no invisibility.
  EXPECT_FALSE(gf_IsValidWeapon(29));
  EXPECT_FALSE(gf_IsValidWeapon(49));
  EXPECT_TRUE(gf_IsValidWeapon(28));
  // A network match, or the front end: both allowed.
  match.m_bActive = true;
  EXPECT_TRUE(gf_IsValidWeapon(29));
  EXPECT_TRUE(gf_IsValidWeapon(49));
  // The match ends before the flow state changes, so only the front end can be what allows weapon
  // 29 in the next check.
  match.m_bActive = false;
  flow.m_uState = 2;
  EXPECT_TRUE(gf_IsValidWeapon(29));
  // Termites only where the land can be eaten.
  EXPECT_TRUE(gf_IsValidWeapon(22));
  // The check above ran before this test made a landscape, so weapon 22 is also valid without one.
  // From here its answer depends on the landscape's indestructible flag.
  ZymPtr<LandscapeMan> pLand;
  Logged([&] { pLand = ZymCreate<LandscapeMan>(); });
  ASSERT_EQ(LandscapeMan::c_pTheInstance, pLand.Get());
  EXPECT_TRUE(gf_IsValidWeapon(22));
  pLand->SetIndestructible(true);
  EXPECT_FALSE(gf_IsValidWeapon(22));
  // Weapon 21 stays valid on the same land, so the flag does not shut out its neighbour in the
  // table.
  EXPECT_TRUE(gf_IsValidWeapon(21));
  Logged([&] { pLand = nullptr; });
}

// ---- Defaults ---------------------------------------------------------------

class WeaponDataTest : public golfdata::ParserTest {
 protected:
  // The scheme must be in place before a test calls Initialise, because records 15 and 26 copy its
  // mine fuse time while they are being filled.
  void SetUp() override {
    golfdata::ParserTest::SetUp();
    m_pData = std::make_unique<CommonGameData>();
    m_pScheme = ZymCreate<SchemeData>();
    // 4 differs from the golf mine's tabled fuse of 3, so a record that took the wrong source
    // shows up.
    m_pScheme->SetMineFuseTime(4);
    CommonGameData::SetScheme(m_pScheme.Get());
  }
  void TearDown() override {
    // The scheme is a member and is released only after this, so it outlives the common data that
    // was given its raw pointer.
    m_pData.reset();
    golfdata::ParserTest::TearDown();
  }
  // Fills all the records and returns what was logged meanwhile, so a test can search the text for
  // a warning.
  std::string Initialise() {
    return Logged([&] { WeaponData::InitialiseRecords(m_Records); });
  }

  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<SchemeData> m_pScheme;
  WeaponData m_Records[kNumWeaponRecords];
};

TEST_F(WeaponDataTest, GolfRecordsAsTabled) {
  Initialise();
  const WeaponData& ball = m_Records[13];
  const WeaponData& mine = m_Records[12];
  struct Row {
    const char* pName;
    float ball, mine;
  };
  const Row kRows[] = {
      {"min shot power", ball.m_fMinShotPower, mine.m_fMinShotPower},
      {"max shot power", ball.m_fMaxShotPower, mine.m_fMaxShotPower},
      {"max aim", ball.m_fMaxAimAngle, mine.m_fMaxAimAngle},
      {"initial aim", ball.m_fInitialAimAngle, mine.m_fInitialAimAngle},
      {"fire delay", ball.m_fFireDelay, mine.m_fFireDelay},
      {"wind", ball.m_fWindFactor, mine.m_fWindFactor},
      {"air", ball.m_fAirResistance, mine.m_fAirResistance},
      {"gravity", ball.m_fGravityFactor, mine.m_fGravityFactor},
      {"friction", ball.m_fFriction, mine.m_fFriction},
      {"magnets", ball.m_fAffectedByMagnets, mine.m_fAffectedByMagnets},
      {"magnus", ball.m_fMagnusFactor, mine.m_fMagnusFactor},
      {"fuse", ball.m_round.fFuseTime, mine.m_round.fFuseTime},
      {"mass", ball.m_round.fMass, mine.m_round.fMass},
      {"restitution", ball.m_round.fRestitution, mine.m_round.fRestitution},
      {"outer damage", ball.m_round.fOuterDamageRadius, mine.m_round.fOuterDamageRadius},
      {"max damage", ball.m_round.fMaxDamage, mine.m_round.fMaxDamage},
      {"max push", ball.m_round.fMaxPush, mine.m_round.fMaxPush},
  };
  // Both arrays follow the order of kRows position by position. Index 8 is friction, 0.25 for the
  // ball and 0.02 for the mine. A new row needs a value at the same index in both, since the loop
  // runs to the size of kRows.
  const float kBall[] = {70, 235, 90, 30, 0, 0, 0.0015f, 0, 0.25f, 1, 0.0035f, 0, 10, 0.15f, 10, 30, 10};
  const float kMine[] = {70, 80, 130, 30, 0.5f, 1, 0.001f, 1, 0.02f, 1, 0, 3, 1, 0.45f, 10, 30, 10};
  for (size_t i = 0; i < std::size(kRows); ++i) {
    EXPECT_EQ(kRows[i].ball, kBall[i]) << kRows[i].pName;
    EXPECT_EQ(kRows[i].mine, kMine[i]) << kRows[i].pName;
  }
  EXPECT_EQ(ball.m_fireSpeechSound, 17);
  EXPECT_EQ(mine.m_fireSpeechSound, -1);
  EXPECT_EQ(ball.m_settings, 0u);
  // The whole settings word is compared, so any further flag on the golf mine would fail here.
  EXPECT_EQ(mine.m_settings, WeaponData::kSetting_ManagerFuse);
  EXPECT_EQ(ball.m_round.orientationMode, 2);
  EXPECT_EQ(ball.m_round.impactMode, 0);
  EXPECT_STREQ(mine.m_resources.names[WeaponData::kRes_Name].c_str(), "Mine");
  EXPECT_STREQ(ball.m_resources.names[WeaponData::kRes_DrawAnim].c_str(), "ClubIdle1");
  EXPECT_TRUE(mine.m_resources.names[WeaponData::kRes_DrawAnim].IsEmpty());
}

TEST_F(WeaponDataTest, BattleRecordsFollowThePattern) {
  Initialise();
  for (uint32_t id = 0; id < kNumWeaponRecords; ++id) {
    const WeaponData& w = m_Records[id];
    EXPECT_EQ(w.m_id, int32_t(id));
    // The golf records have values of their own, such as the ball's friction of 0.25, and are
    // checked in the test above. Their ids are still checked before the skip.
    if (id == 12 || id == 13) continue;
    EXPECT_EQ(w.m_fFriction, 0.02f) << id;
    EXPECT_EQ(w.m_cameraZoomLevel, 0u) << id;
    // Without tuning the damage range shrinks to one value: both ends equal the round's maximum
    // damage, and a critical multiplier of 1 leaves it as it is.
    EXPECT_EQ(w.m_extra.fDamageRangeMin, w.m_round.fMaxDamage) << id;
    EXPECT_EQ(w.m_extra.fDamageRangeMax, w.m_round.fMaxDamage) << id;
    EXPECT_EQ(w.m_extra.fCritMultiplier, 1.0f) << id;
    EXPECT_EQ(w.m_extraSubRound.fDamageRangeMax, w.m_subRound.fMaxDamage) << id;
    // Only records 3 and 4 have sub rounds by default. Their values are checked one by one below.
    if (id != 3 && id != 4) {
      EXPECT_EQ(w.m_numSubRounds, 0u) << id;
      EXPECT_EQ(w.m_subRound.impactMode, -1) << id;
    }
    // The manager's fuse time serves the grenades and the golf mine only.
    EXPECT_EQ((w.m_settings & WeaponData::kSetting_ManagerFuse) != 0, id >= 2 && id <= 4) << id;
  }
  const WeaponData& bazooka = m_Records[0];
  EXPECT_EQ(bazooka.m_fMaxShotPower, 200.0f);
  EXPECT_EQ(bazooka.m_fMinAimAngle, -90.0f);
  EXPECT_EQ(bazooka.m_round.impactMode, 1);
  EXPECT_EQ(bazooka.m_round.orientationMode, 3);
  EXPECT_EQ(m_Records[3].m_fWindFactor, 0.0f);
  EXPECT_EQ(m_Records[3].m_numSubRounds, 5u);
  EXPECT_EQ(m_Records[3].m_fSubRoundMaxSpeed, 100.0f);
  EXPECT_EQ(m_Records[3].m_subRound.fMaxDamage, 10.0f);
  EXPECT_EQ(m_Records[4].m_subRound.fRestitution, 1.0f);
  EXPECT_EQ(m_Records[7].m_burstCount, 2u);
  EXPECT_EQ(m_Records[7].m_round.fMinDamage, 1.0f);
  EXPECT_EQ(m_Records[6].m_shotsPerBurst, 5u);
  EXPECT_EQ(m_Records[23].m_shotsPerBurst, 3u);
  EXPECT_EQ(m_Records[33].m_round.fireCount, 1u);
  EXPECT_EQ(m_Records[33].m_round.fireLifespan, 3u);
  EXPECT_EQ(m_Records[36].m_round.fLandscapeCutRadius, 10.0f);
  // The battle mine and the totem take the scheme's mine fuse time.
  EXPECT_EQ(m_Records[15].m_round.fFuseTime, 4.0f);
  EXPECT_EQ(m_Records[26].m_round.fFuseTime, 4.0f);
  EXPECT_EQ(m_Records[15].m_round.fMinPush, 80.0f);
  // The held weapons' rounds: damage and push a step or a strike.
  struct Held {
    uint32_t id;
    float maxDamage, minDamage, maxPush, minPush;
  };
  for (const Held& h :
       {Held{7, 10.0f, 1.0f, 150.0f, 0.0f}, Held{8, 8.0f, 4.0f, 8.0f, 4.0f}, Held{9, 30.0f, 30.0f, 100.0f, 100.0f},
        Held{11, 0.0f, 0.0f, 30.0f, 30.0f}, Held{14, 1.0f, 0.0f, 4.0f, 0.0f}, Held{31, 40.0f, 40.0f, 200.0f, 200.0f}}) {
    // The trace adds the weapon id to a failure of any of the four checks.
    SCOPED_TRACE(h.id);
    const WeaponData::DamageData_t& r = m_Records[h.id].m_round;
    EXPECT_EQ(r.fMaxDamage, h.maxDamage);
    EXPECT_EQ(r.fMinDamage, h.minDamage);
    EXPECT_EQ(r.fMaxPush, h.maxPush);
    EXPECT_EQ(r.fMinPush, h.minPush);
  }
}

TEST_F(WeaponDataTest, SetDefaultsClearsWhatWasThere) {
  WeaponData w;
  // The three fields set here are all zero or empty in weapon 0's defaults, so a value that
  // outlived the call would be seen.
  w.m_fMagnusFactor = 9.0f;
  w.m_fMaxRange = 5.0f;
  w.m_resources.names[WeaponData::kRes_SubRoundMesh] = "Left over";
  w.SetDefaultWeaponData(0);
  EXPECT_EQ(w.m_fMagnusFactor, 0.0f);
  EXPECT_EQ(w.m_fMaxRange, 0.0f);
  EXPECT_TRUE(w.m_resources.names[WeaponData::kRes_SubRoundMesh].IsEmpty());
}

// ---- Tuning files -----------------------------------------------------------

TEST_F(WeaponDataTest, MineFileChangesTheGolfMineOnly) {
  // Text 0 feeds record 12 and text 1 feeds record 13. Record 15 is the battle mine, which must
  // not pick up the golf mine's file.
  LoadTexts({{0, "Min Shot Power = 55\r\nRound Fuse Time = 2.5\r\nPDLC SR Lethal Crits = 3\r\n"},
             {1, "Gravity Factor = 1.5\r\n"}});
  const std::string log = Initialise();
  EXPECT_EQ(m_Records[12].m_fMinShotPower, 55.0f);
  EXPECT_EQ(m_Records[12].m_round.fFuseTime, 2.5f);
  EXPECT_EQ(m_Records[12].m_extraSubRound.lethalCrits, 3u);
  EXPECT_EQ(m_Records[15].m_fMinShotPower, 0.0f);
  EXPECT_EQ(m_Records[15].m_round.fFuseTime, 4.0f);
  EXPECT_EQ(m_Records[13].m_fGravityFactor, 1.5f);
  // Keys the files lack keep their defaults.
  EXPECT_EQ(m_Records[13].m_fMaxShotPower, 235.0f);
  // The ball's default gravity factor is 0 and would be reported. The file's 1.5 must be in place
  // before that check is made.
  EXPECT_EQ(log.find("gravity factor is 0"), std::string::npos);
}

TEST_F(WeaponDataTest, PowerUpTimeIsNotReadForGolfShots) {
  LoadTexts({{0, "Power Up Time = 3\r\n"}, {1, "Power Up Time = 2\r\nGravity Factor = 1\r\n"}});
  Initialise();
  EXPECT_EQ(m_Records[12].m_fPowerUpTime, 0.0f);
  EXPECT_EQ(m_Records[13].m_fPowerUpTime, 0.0f);
  // A battle record's file would be read: the key works there.
  WeaponData grenade;
  // The defaults come first because they overwrite the whole record. Set after the parse, they
  // would wipe the values just read.
  grenade.SetDefaultWeaponData(2);
  grenade.RegisterTweakTokens(m_pParser.Get());
  const char kText[] = "Power Up Time = 3\r\nSubround Max Damage = 7\r\n";
  // The length leaves out the literal's closing zero, so the parser sees only the text.
  ASSERT_TRUE(m_pParser->ParseBuffer(kText, sizeof(kText) - 1));
  EXPECT_EQ(grenade.m_fPowerUpTime, 3.0f);
  EXPECT_EQ(grenade.m_subRound.fMaxDamage, 7.0f);
}

TEST_F(WeaponDataTest, BallWithoutGravityIsReported) {
  // No texts are loaded here, so the ball keeps its tabled gravity factor of 0 and the log must
  // name the file that should have set it.
  const std::string log = Initialise();
  EXPECT_EQ(m_Records[13].m_fGravityFactor, 0.0f);
  EXPECT_NE(log.find("Weapons/RuvaBall.txt"), std::string::npos) << log;
  // Without the files the loads report nothing read.
  EXPECT_EQ(m_Records[0].LoadTweaks(), 0);
}

// The game's own weapon files: the ball (whose record has neither) falls
// and feels a tenth of the wind; the golf mine's file keeps its tabled
// motion.
TEST_F(WeaponDataTest, TheGamesOwnWeaponFilesAreRead) {
  // Binary mode keeps the line ends as they are on disk. A file that cannot be opened reads as an
  // empty text, and the ball's gravity would then stay 0 and fail below.
  auto read = [](const char* pName) {
    std::ifstream in(std::string(ZYM_TEXT_DATA_DIR) + "/" + pName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  LoadTexts({{0, read("Weapons/Mine.txt")}, {1, read("Weapons/RuvaBall.txt")}});
  const std::string log = Initialise();
  EXPECT_EQ(m_Records[13].m_fGravityFactor, 1.0f);
  EXPECT_EQ(m_Records[13].m_fWindFactor, 0.1f);
  EXPECT_EQ(m_Records[12].m_fGravityFactor, 1.0f);
  EXPECT_EQ(m_Records[12].m_fWindFactor, 1.0f);
  EXPECT_EQ(m_Records[12].m_fFriction, 0.02f);
  EXPECT_EQ(log.find("gravity factor is 0"), std::string::npos) << log;
}

}  // namespace
