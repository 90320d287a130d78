// The default profile with its teams and schemes, the blank records of the
// editors, and the rope and patch tweaks.
#include <fstream>
#include <sstream>
#include <string>

#include "ProfileStoreTestSupport.h"
#include "TestDataPaths.h"
#include "data/CommonGameData.h"
#include "data/FlagData.h"
#include "data/HoleScoreData.h"
#include "data/PickupDataCource.h"
#include "data/PickupDataHole.h"
#include "data/PickupDataPick.h"
#include "data/PlayerScoreData.h"
#include "data/WeaponSchemeData.h"
#include "frontend/api/FrontEndFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "profile/Shop.h"
#include "visuals/api/EntityVisualsFallback.h"

using profiletest::StoreFixture;

namespace {

using UPM = UserProfileMan;

std::string NameOf(const StringName* p) { return p ? p->GetName().c_str() : "<none>"; }

// A value of a scheme script read straight from the file ("Name = value").
int ScriptValue(const char* pScript, const char* pName) {
  std::ifstream in(std::string(ZYM_SCRIPT_DATA_DIR) + "/" + pScript);
  std::string line;
  const std::string prefix = std::string(pName) + " = ";
  while (std::getline(in, line)) {
    // The name must open the line and be followed by exactly " = "; the first match wins. stoi
    // stops at the first character after the digits, so a carriage return left by getline does no
    // harm.
    if (line.compare(0, prefix.size(), prefix) == 0) return std::stoi(line.substr(prefix.size()));
  }
  // Stands for a missing file as well as a missing name, so a caller has to rule out -1 before
  // comparing with it.
  return -1;
}

// Stock flags 0 to 9 whose picture is three bytes: the flag index, 0xAB and
// 0xCD.
const FlagData* StockFlag(uint32_t flag) {
  // Each flag is created on first request and kept by the static array, so the raw pointers handed
  // out stay valid after the StockFlags object of a test is gone.
  static ZymPtr<FlagData> s_flags[10];
  if (flag >= 10) return nullptr;
  if (!s_flags[flag]) {
    s_flags[flag] = ZymCreate<FlagData>();
    unsigned char* p = s_flags[flag]->m_Data.Edit(3);
    p[0] = uint8_t(flag);
    p[1] = 0xAB;
    p[2] = 0xCD;
  }
  return s_flags[flag];
}

// Overrides only the flag look-up; the other calls keep the fallback's answers.
class StockFlags : public EntityVisualsFallback {
 public:
  const FlagData* GetFlag(uint32_t flag) override { return StockFlag(flag); }
};

}  // namespace

TEST_F(StoreFixture, ANewProfileHoldsTheDefaultTeamsInOrder) {
  StockFlags flags;
  // Has to be in place before CreateProfile, because the teams draw their flag pictures while the
  // profile is built.
  ScopedGameInterface<IEntityVisuals> useFlags(g_Visuals, &flags);
  ZymPtr<UserProfileData> p = UPM::CreateProfile();
  ASSERT_EQ(p->m_TeamList.GetCount(), 2u);
  const char* titles[] = {"Flimzo", "Wumble"};
  for (uint32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    TeamData* t = p->m_TeamList[i];
    EXPECT_EQ(NameOf(t->GetTitle()), titles[i]);
    EXPECT_FALSE(t->GetTitle()->GetTranslatable());
    EXPECT_EQ(t->GetDataSource(), kDataSource_Default);
    EXPECT_EQ(t->GetIdent(), 0u);
    ASSERT_EQ(t->m_PlobNames.GetCount(), 4u);
    // Both teams expect the same four name keys, Team.T0.W0 to Team.T0.W3; the T0 does not follow
    // the team's position.
    for (uint32_t n = 0; n < 4; ++n) EXPECT_EQ(std::string(t->m_PlobNames[n].c_str()), "Team.T0.W" + std::to_string(n));
    EXPECT_EQ(t->GetNumPlobs(), 4);
    const unsigned zeros[] = {t->GetSpeechBank(), t->GetControl(),    t->GetFort(),      t->GetHelmet(),
                              t->GetSkin(),       t->GetGraveStone(), t->GetHealthBar(), t->GetFlag()};
    for (unsigned z : zeros) EXPECT_EQ(z, 0u);
    EXPECT_EQ(t->GetVictoryDance(), 1);
    EXPECT_TRUE(t->GetGolfer());
    EXPECT_EQ(t->GetGameSlot(), -1);
    EXPECT_EQ(t->GetCurrentUtility(), 7);
    ASSERT_EQ(t->m_UtilitySlots.GetCount(), 6u);
    for (uint32_t s = 0; s < 6; ++s) EXPECT_EQ(t->m_UtilitySlots[s], 7);
    // The drawn flag's picture stays although the flag number is 0.
    ASSERT_NE(t->GetFlagData(), nullptr);
    EXPECT_EQ(t->GetFlagData()->GetType(), 2);
    ASSERT_EQ(t->GetFlagData()->m_Data.GetCount(), 3u);
    // The flag is drawn, so its index is not known here. Byte 0 below 10 together with the 0xAB
    // marker shows that the picture came from one of the stock flags.
    EXPECT_LT(t->GetFlagData()->m_Data[0], 10);
    EXPECT_EQ(t->GetFlagData()->m_Data[1], 0xAB);
  }
}

TEST_F(StoreFixture, ANewProfileHoldsTheElevenDefaultSchemesInOrder) {
  ZymPtr<UserProfileData> p = UPM::CreateProfile();
  struct Row {
    const char* script;
    const char* title;
    int delay50, ammo50, delay51;  // -1: the entry is not required
    bool tweaks;
  };
  // The order of the rows is the expected order in the scheme list. Warzone1.sch appears twice on
  // purpose of the check: two schemes share the script and differ in title.
  const Row rows[] = {
      {"Ruva.sch", "FEText.Ruva", -1, -1, -1, false},
      {"Beginner.sch", "FEText.Beginner", 1, -1, -1, false},
      {"Intermediate.sch", "FEText.Intermediate", -1, -1, -1, true},
      {"Pro.sch", "FEText.Pro", -1, 1, 1, true},
      {"Racing.sch", "FEText.Racing", -1, 2, -1, true},
      {"Forts.sch", "FEText.Forts", -1, -1, 1, true},
      {"Shopper.sch", "FEText.Shopper", -1, -1, -1, true},
      {"BnG.sch", "FEText.BnG", -1, -1, -1, true},
      {"FullPlobage.sch", "Full Plobage", -1, -1, -1, true},
      {"Warzone1.sch", "FEText.WarZone1", -1, -1, -1, true},
      {"Warzone1.sch", "FEText.WarZone", -1, -1, -1, true},
  };
  ASSERT_EQ(p->m_SchemeList.GetCount(), 11u);
  for (uint32_t i = 0; i < 11; ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.script);
    SchemeData* s = p->m_SchemeList[i];
    EXPECT_EQ(NameOf(s->GetTitle()), row.title);
    EXPECT_TRUE(s->GetTitle()->GetTranslatable());
    EXPECT_EQ(s->GetDataSource(), kDataSource_Default);
    EXPECT_EQ(s->GetIdent(), 0u);
    // The script was read.
    const int turnTime = ScriptValue(row.script, "TurnTime");
    // Without this, a script that cannot be read would give -1 as the expected turn time and blur
    // the cause of the failure.
    ASSERT_GE(turnTime, 0);
    EXPECT_EQ(s->GetTurnTime(), turnTime);
    if (row.delay50 >= 0) {
      // The last argument picks the value of an entry: false reads the delay, true the ammo.
      EXPECT_EQ(UPM::GetPatchTweak(s, 50, false), row.delay50);
    }
    if (row.ammo50 >= 0) {
      EXPECT_EQ(UPM::GetPatchTweak(s, 50, true), row.ammo50);
    }
    if (row.delay51 >= 0) {
      EXPECT_EQ(UPM::GetPatchTweak(s, 51, false), row.delay51);
    }
    if (row.tweaks) {
      ASSERT_GE(s->m_WeaponData.GetCount(), 57u);
      // Ten tweaks fill entries 52 to 56, two per entry: k / 2 picks the entry and k & 1 delay or
      // ammo. For k = 3 that is the ammo of entry 53.
      for (uint32_t k = 0; k < 10; ++k) EXPECT_EQ(UPM::GetPatchTweak(s, 52 + k / 2, k & 1), g_RopeTweaks[k]) << k;
    } else {
      // Fewer than 53 entries means that entry 52, the first one with a rope tweak, does not
      // exist. A delay in entry 50 still fits.
      EXPECT_LT(s->m_WeaponData.GetCount(), 53u);
    }
  }
}

TEST_F(StoreFixture, ANewProfileHasTheDefaultRecordsAndOptions) {
  // The shop catalogue: items 0 to 5 ids 500 + i, free for the even ones.
  std::unique_ptr<CommonGameData> pGame = std::make_unique<CommonGameData>();
  // The catalogue is filled before CreateProfile, which looks through it for free items. Items 0,
  // 2 and 4 cost nothing and have ids 500, 502 and 504; the odd ones cost 25.
  for (uint32_t i = 0; i < 6; ++i) {
    pGame->GetShopItemInfo(i)->m_GlobalItemID = 500 + i;
    pGame->GetShopItemInfo(i)->m_Cost = i % 2 ? 25 : 0;
  }
  // Three records fill only the first of the ten time-attack slots, so the check at the end can
  // tell read values from the zeros after them.
  LoadTexts({{9, "record = 1.5\r\nrecord = 2.5\r\nrecord = 3.5\r\n"}});
  ZymPtr<UserProfileData> p = UPM::CreateProfile();
  EXPECT_TRUE(p->GetNeedsSaved());
  EXPECT_EQ(NameOf(p->GetTitle()), "");
  EXPECT_TRUE(p->GetIsAutoSave());
  EXPECT_EQ(p->GetLongitude(), -15.0f);
  EXPECT_EQ(p->GetLatitude(), 62.0f);
  EXPECT_EQ(p->GetSfxVolume(), 1.0f);
  EXPECT_EQ(p->GetMusicVolume(), 0.75f);
  EXPECT_EQ(p->GetLanguageId(), 14u);
  EXPECT_EQ(p->GetDataSource(), kDataSource_Shared);
  // As many entries as there are global shop ids, 0 to 346.
  EXPECT_EQ(p->m_UnlockableList.GetCount(), 347u);
  EXPECT_EQ(p->m_CurrentRetries.GetCount(), 30u);

  ASSERT_EQ(p->m_LandRefList.GetCount(), 1u);
  LandRefData* pLand = p->m_LandRefList[0];
  EXPECT_EQ(NameOf(pLand->GetTitle()), "Wifi.Opt.Random");
  EXPECT_TRUE(pLand->GetTitle()->GetTranslatable());
  EXPECT_EQ(pLand->GetLandscapeType(), kLandRefType_ElectRand);
  EXPECT_EQ(pLand->GetDataSource(), kDataSource_Default);

  ASSERT_EQ(p->m_ChatStrings.GetCount(), 8u);
  for (uint32_t i = 0; i < 8; ++i) {
    EXPECT_EQ(NameOf(p->m_ChatStrings[i]), "FEText.ChatDefault" + std::to_string(i + 1));
    EXPECT_TRUE(p->m_ChatStrings[i]->GetTranslatable());
  }

  // An ASSERT inside the lambda leaves only the lambda, so the checks after a failed call still
  // run. Each card holds 23 holes per player, and the last one, index 22, is looked at to show
  // that the list is filled to its end.
  auto checkCards = [](const ZymMF<GameScoreData*>& cards, uint32_t players) {
    ASSERT_EQ(cards.GetCount(), 4u);
    for (uint32_t c = 0; c < 4; ++c) {
      ASSERT_EQ(cards[c]->m_PlayerData.GetCount(), players);
      for (uint32_t pl = 0; pl < players; ++pl) {
        ASSERT_EQ(cards[c]->m_PlayerData[pl]->m_HoleData.GetCount(), 23u);
        EXPECT_EQ(cards[c]->m_PlayerData[pl]->m_HoleData[22]->GetStrokes(), 0u);
      }
    }
  };
  // Campaign cards hold one player, tournament cards four.
  checkCards(p->m_CampaignScoreCards, 1);
  checkCards(p->m_TournamentScoreCards, 4);

  ASSERT_EQ(p->m_PickupData.GetCount(), 1u);
  PickupDataCon* pPickups = p->m_PickupData[0];
  ASSERT_EQ(pPickups->m_Courses.GetCount(), 4u);
  for (uint32_t c = 0; c < 4; ++c) {
    ASSERT_EQ(pPickups->m_Courses[c]->m_Holes.GetCount(), 23u);
    // 4 courses of 23 holes with 40 picks make 3680 pickup records, which must all exist in a new
    // profile; the status check below takes the very last of them.
    for (uint32_t h = 0; h < 23; ++h) ASSERT_EQ(pPickups->m_Courses[c]->m_Holes[h]->m_Picks.GetCount(), 40u);
  }
  EXPECT_EQ(pPickups->m_Courses[3]->m_Holes[22]->m_Picks[39]->GetStatus(), kNotCollected);

  ASSERT_EQ(p->m_RuvaCourseProgressionData.GetCount(), 4u);
  for (uint32_t c = 0; c < 4; ++c) {
    RuvaCourseProgressionDataContainer* r = p->m_RuvaCourseProgressionData[c];
    EXPECT_EQ(r->m_uCurrentPar.GetCount(), 23u);
    EXPECT_EQ(r->m_bHolePlayedDirty.GetCount(), 23u);
    EXPECT_FALSE(r->m_bHolePlayed[22]);
  }

  ASSERT_EQ(p->m_RuvaDateTrophyAward.GetCount(), 10u);
  // The expected value is this literal text, stored in an award that has not been won.
  EXPECT_STREQ(p->m_RuvaDateTrophyAward[9].c_str(), "ASSERT!");
  EXPECT_STREQ(p->m_PlobGolferNameTrophyAward[0].c_str(), "ASSERT!");
  EXPECT_EQ(p->m_RuvaScoreTrophyAward.GetCount(), 10u);
  EXPECT_EQ(p->m_ChipInScores.GetCount(), 4u);
  EXPECT_EQ(p->m_KeepUpBestTime.GetCount(), 4u);

  // The free catalogue items are recorded as bought, the others not.
  ASSERT_EQ(p->m_ShopItemsBought.GetCount(), 100u);
  // Ids are packed from the front and not stored by catalogue position: item 2 lands in slot 1 and
  // item 4 in slot 2. The first unused slot is 0.
  EXPECT_EQ(p->m_ShopItemsBought[0], 500);
  EXPECT_EQ(p->m_ShopItemsBought[1], 502);
  EXPECT_EQ(p->m_ShopItemsBought[2], 504);
  EXPECT_EQ(p->m_ShopItemsBought[3], 0);

  ASSERT_EQ(p->m_TimeAttackRecords.GetCount(), 30u);
  EXPECT_EQ(p->m_TimeAttackRecords[0], 1.5f);
  EXPECT_EQ(p->m_TimeAttackRecords[2], 3.5f);
  // The fourth record is the first one the text did not supply.
  EXPECT_EQ(p->m_TimeAttackRecords[3], 0.0f);
}

TEST_F(StoreFixture, TheLanguageComesFromTheTextService) {
  // Without it: 14, the text service's default.
  EXPECT_EQ(UPM::CreateProfile()->GetLanguageId(), 14u);
  class Language3 : public FrontEndFallback {
   public:
    uint32_t GetLanguage() override { return 3; }
  } text;
  // Installed only after the first profile was made, so that one shows the default and the next
  // one the service's answer. The language is read when a profile is created.
  ScopedGameInterface<IFrontEnd> useText(g_FrontEnd, &text);
  EXPECT_EQ(UPM::CreateProfile()->GetLanguageId(), 3u);
}

TEST(UserProfileManTweaks, PatchTweaksReadZeroBeyondTheArrayAndGrowIt) {
  // This test uses no fixture: it needs the registered classes to create a scheme, but no storage,
  // scripts or store.
  profiletest::StartEngine();
  ZymPtr<SchemeData> s(ZymCreate<SchemeData>());
  // A new scheme has no entry 55 yet, and reading past the array gives 0 instead of failing.
  EXPECT_EQ(UPM::GetPatchTweak(s, 55, false), 0);
  UPM::Entweakify(s);
  ASSERT_EQ(s->m_WeaponData.GetCount(), 57u);
  // With two values per entry from 52 on, these four are tweaks 6, 7, 0 and 9: entry 55 starts at
  // (55 - 52) * 2 = 6. The numbers hold only while g_RopeTweaks has its default values, so a test
  // that changes the table must restore it.
  EXPECT_EQ(UPM::GetPatchTweak(s, 55, false), 110);
  EXPECT_EQ(UPM::GetPatchTweak(s, 55, true), 100);
  EXPECT_EQ(UPM::GetPatchTweak(s, 52, false), 28);
  EXPECT_EQ(UPM::GetPatchTweak(s, 56, true), 80);

  // Writing entry 60 grows the array from 57 to 61. The skipped entries 57 to 59 read 0, and so
  // does the delay of entry 60, since only its ammo was set.
  UPM::SetPatchTweak(s, 60, true, 9);
  ASSERT_EQ(s->m_WeaponData.GetCount(), 61u);
  for (uint32_t e = 57; e <= 60; ++e) {
    EXPECT_EQ(UPM::GetPatchTweak(s, e, false), 0) << e;
    EXPECT_EQ(UPM::GetPatchTweak(s, e, true), e == 60 ? 9 : 0) << e;
  }
  EXPECT_EQ(UPM::GetPatchTweak(s, 61, true), 0);

  // A copy sharing the weapon entries is not changed by a tweak of the
  // original.
  ZymPtr<SchemeData> pCopy(static_cast<SchemeData*>(s->CreateClone()));
  // The write has to give the original an entry of its own. Writing through the shared entry would
  // turn the copy's 100 into 1 as well.
  UPM::SetPatchTweak(s, 55, true, 1);
  EXPECT_EQ(UPM::GetPatchTweak(s, 55, true), 1);
  EXPECT_EQ(UPM::GetPatchTweak(pCopy, 55, true), 100);
}

TEST_F(StoreFixture, RopeTweakOptionReachesSchemesCreatedOrSelectedAfterwards) {
  // g_RopeTweaks is global and outlives the test, so the old value is kept for the end.
  const uint8_t saved = g_RopeTweaks[3];
  // Tweak 3 belongs to entry 52 + 3 / 2 = 53, and as 3 is odd it is the ammo, which the checks
  // below read with true.
  g_RopeTweaks[3] = 40;
  ZymPtr<SchemeData> pNew = UPM::CreateScheme();
  EXPECT_EQ(UPM::GetPatchTweak(pNew, 53, true), 40);
  // Init runs after the change, so the current profile's schemes must pick up the 40. That
  // includes schemes such as Beginner, which CreateProfile alone leaves without rope tweaks.
  UPM::Init();
  for (uint32_t i = 0; i < UPM::GetCurrent()->m_SchemeList.GetCount(); ++i)
    EXPECT_EQ(UPM::GetPatchTweak(UPM::GetCurrent()->m_SchemeList[i], 53, true), 40) << i;
  // StoreFixture does not stop the store, so a test that calls Init itself must also call Kill
  // before the parser and script reader go.
  UPM::Kill();
  g_RopeTweaks[3] = saved;
}

TEST_F(StoreFixture, ANewSchemeIsTheBeginnerSchemeWithEditorTimes) {
  ZymPtr<SchemeData> s = UPM::CreateScheme();
  EXPECT_EQ(NameOf(s->GetTitle()), "");
  EXPECT_FALSE(s->GetTitle()->GetTranslatable());
  EXPECT_EQ(s->GetDataSource(), kDataSource_Default);
  // These five times and counts are fixed by the editor and do not follow the script, unlike the
  // health checked at the end.
  EXPECT_EQ(s->GetRetreatTime(), 5);
  EXPECT_EQ(s->GetHotSeatTime(), 5);
  EXPECT_EQ(s->GetTurnTime(), 60);
  EXPECT_EQ(s->GetRoundsToWin(), 5);
  EXPECT_EQ(s->GetRoundTime(), 5);
  EXPECT_EQ(UPM::GetPatchTweak(s, 50, false), 1);
  // The default Beginner scheme stops before entry 52; a scheme made for the editor carries the
  // rope tweaks too, which end at entry 56.
  EXPECT_EQ(s->m_WeaponData.GetCount(), 57u);
  EXPECT_EQ(s->GetPlobHealth(), ScriptValue("Beginner.sch", "PlobHealth"));
}

TEST_F(StoreFixture, BattleTeamsDrawAvailableCosmeticsAndGolferTeamsNone) {
  // The store has to run first, as GetIsUnlocked below asks it which items are open.
  UPM::Init();
  // Cosmetics are drawn at random, so one team could miss a locked item by luck; 40 teams make a
  // wrong draw likely to show.
  for (int round = 0; round < 40; ++round) {
    ZymPtr<TeamData> t = UPM::CreateTeam();
    EXPECT_FALSE(t->GetGolfer());
    struct Pick {
      uint32_t table;
      uint32_t row;
    };
    const Pick picks[] = {{Shop::kTable_Gravestones, t->GetGraveStone()},
                          {Shop::kTable_Hats, t->GetHelmet()},
                          {Shop::kTable_Skins, t->GetSkin()},
                          {Shop::kTable_Forts, t->GetFort()},
                          {Shop::kTable_Speech, t->GetSpeechBank()}};
    for (const Pick& pick : picks) {
      uint32_t count = 0;
      const Shop::ShopItem* rows = Shop::GetTable(pick.table, &count);
      // Stops the test before a row outside the table would be read.
      ASSERT_LT(pick.row, count);
      const Shop::ShopItem& item = rows[pick.row];
      // Row 0 is what a draw of 0 gives, whatever its availability.
      if (pick.row != 0) {
        EXPECT_TRUE(item.availability == Shop::kAlwaysOwned || UPM::GetIsUnlocked(item.globalId))
            << pick.table << " " << pick.row;
      }
    }
  }
  ZymPtr<TeamData> g = UPM::CreateGolferTeam();
  EXPECT_TRUE(g->GetGolfer());
  // The values are unsigned, so the sum is 0 only when each of the five is 0.
  EXPECT_EQ(g->GetGraveStone() + g->GetHelmet() + g->GetSkin() + g->GetFort() + g->GetSpeechBank(), 0);
  EXPECT_EQ(g->GetDataSource(), kDataSource_Profile);
  EXPECT_EQ(g->m_PlobNames.GetCount(), 4u);
  UPM::Kill();
}
