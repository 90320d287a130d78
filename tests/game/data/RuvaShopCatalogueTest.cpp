/*
 * Checks the shop catalogue that is read from a text file of "token = value" lines. A test hands
 * the text to Load and then calls SetupShopInfo, which fills the records; look-ups by slot, id,
 * type or utility kind follow. The lines are not grouped by item: the first line with a given
 * token belongs to record 0, the second to record 1 and so on, separately for each token. The last
 * test runs the project's own file through the same path and checks that its contents agree with
 * the rest of the game data.
 */
#include <cctype>
#include <memory>
#include <set>
#include <string>

#include "RuvaCatalogueTestSupport.h"
#include "data/RuvaShopCatalogue.h"
#include "frontend/api/FrontEndFallback.h"
#include "game/base/ScopedGameInterface.h"

namespace {

using ruvatest::Str;

class RuvaShopCatalogueTest : public ruvatest::RuvaTest {
 protected:
  // Each item is one line per token, in the order given.
  static std::string Item(uint32_t id, uint32_t type, uint32_t typeId, uint32_t prerequisite = 0) {
    // Gives only the four numeric tokens, so the other fields keep their defaults unless a test
    // appends lines for them.
    return "GlobalItemID = " + std::to_string(id) + "\r\nItemType = " + std::to_string(type) +
           "\r\nItemTypeID = " + std::to_string(typeId) + "\r\nUnlockPrerequisite = " + std::to_string(prerequisite) +
           "\r\n";
  }
  std::unique_ptr<RuvaShopCatalogue> m_pShop = std::make_unique<RuvaShopCatalogue>();
};

TEST_F(RuvaShopCatalogueTest, FileIdNamesShopItems) {
  // Ties the numeric file id to its name, since the other tests pick the file by id alone.
  EXPECT_STREQ(kTxtFilenames[RuvaShopCatalogue::kShopItemsFileId], "ShopItems.txt");
}

TEST_F(RuvaShopCatalogueTest, ReadsEveryFieldAndLeavesUnfilledSlotsAtDefaults) {
  // The reader's token for the small image is spelt SmalImage. The line with SmallImage matches no
  // token and leaves S0 in place, so the spelling here and in the data file must stay in step with
  // the reader.
  std::string text =
      "/ first item\r\nGlobalItemID = 70000\r\nItemType = 9\r\nItemTypeID = 2\r\nCost = 450\r\n"
      "UnlockPrerequisite = 20302\r\nItemName = N0\r\nItemDesc = D0\r\nSmalImage = S0\r\nLargeImage = L0\r\n"
      "ImageCenterY = 0.25\r\nScaleAdjuster = 1.5\r\nSmallImage = ignored\r\n";
  // Adds 39 items after the first, so slots 0 to 39 are filled and slot i holds id i + 1.
  for (uint32_t i = 1; i < 40; ++i) text += Item(i + 1, 0, i % 5);
  Load({{RuvaShopCatalogue::kShopItemsFileId, text}});
  m_pShop->SetupShopInfo();

  const RuvaShopCatalogue::ShopItemInfo* p = m_pShop->GetShopItemInfo(0);
  EXPECT_EQ(p->m_GlobalItemID, 4464u);  // the low 16 bits of 70000
  EXPECT_EQ(p->m_ItemType, 9u);
  EXPECT_EQ(p->m_ItemTypeID, 2u);
  EXPECT_EQ(p->m_Cost, 450u);
  EXPECT_EQ(p->m_UnlockPrerequisite, 20302u);
  EXPECT_EQ(Str(p->m_ItemName), "N0");
  EXPECT_EQ(Str(p->m_ItemDesc), "D0");
  EXPECT_EQ(Str(p->m_SmallImage), "S0");
  EXPECT_EQ(Str(p->m_LargeImage), "L0");
  EXPECT_FLOAT_EQ(p->m_ImageCenterY, 0.25f);
  EXPECT_FLOAT_EQ(p->m_ScaleAdjuster, 1.5f);
  // Slot 1 has no strings or floats in the file: defaults.
  EXPECT_EQ(m_pShop->GetShopItemInfo(1)->m_GlobalItemID, 2u);
  EXPECT_FLOAT_EQ(m_pShop->GetShopItemInfo(1)->m_ImageCenterY, 0.5f);
  EXPECT_FLOAT_EQ(m_pShop->GetShopItemInfo(1)->m_ScaleAdjuster, 1.0f);
  EXPECT_EQ(m_pShop->GetShopItemInfo(39)->m_GlobalItemID, 40u);
  // An id of 0 together with a type of 0xFFFFFFFF marks a slot that no line has filled.
  for (uint32_t k = 40; k < RuvaShopCatalogue::kNumShopItems; ++k) {
    const RuvaShopCatalogue::ShopItemInfo* q = m_pShop->GetShopItemInfo(k);
    EXPECT_EQ(q->m_GlobalItemID, 0u) << k;
    EXPECT_EQ(q->m_ItemType, 0xFFFFFFFFu) << k;
    EXPECT_TRUE(q->m_ItemName.IsEmpty()) << k;
  }
  EXPECT_DEATH(m_pShop->GetShopItemInfo(RuvaShopCatalogue::kNumShopItems), "");
}

TEST_F(RuvaShopCatalogueTest, LinesBeyondOneHundredItemsAreDropped) {
  std::string text;
  for (uint32_t i = 0; i < 130; ++i) text += Item(i + 1, 8, i);
  Load({{RuvaShopCatalogue::kShopItemsFileId, text}});
  m_pShop->SetupShopInfo();
  EXPECT_EQ(m_pShop->GetShopItemInfo(99)->m_GlobalItemID, 100u);
  // Type id i goes with global id i + 1, so 99 finds id 100. Type id 100 belonged to the 101st
  // item, which was not stored.
  EXPECT_EQ(m_pShop->GetShopItemGlobalID(8, 99), 100u);
  EXPECT_EQ(m_pShop->GetShopItemGlobalID(8, 100), RuvaShopCatalogue::kNoShopItem);
}

TEST_F(RuvaShopCatalogueTest, LookUpsByIdAndByType) {
  Load({{RuvaShopCatalogue::kShopItemsFileId,
         Item(7, 0, 1) + Item(8, 0, 1) + Item(7, 3, 4) + "Cost = 10\r\nCost = 20\r\nCost = 30\r\n"}});
  m_pShop->SetupShopInfo();
  // The first record with the id.
  EXPECT_EQ(m_pShop->GetShopItemFromID(7), m_pShop->GetShopItemInfo(0));
  // The three Cost lines come after all the items, yet the second one lands in the second record,
  // because tokens are counted separately.
  EXPECT_EQ(m_pShop->GetShopItemFromID(8)->m_Cost, 20u);
  // No record has the id: the last slot.
  EXPECT_EQ(m_pShop->GetShopItemFromID(9), m_pShop->GetShopItemInfo(99));
  // Records 0 and 1 both have type 0 and type id 1; the first match wins, giving 7 and not 8.
  EXPECT_EQ(m_pShop->GetShopItemGlobalID(0, 1), 7u);
  EXPECT_EQ(m_pShop->GetShopItemGlobalID(3, 4), 7u);
  EXPECT_EQ(m_pShop->GetShopItemGlobalID(3, 3), 0xFFFFFFFFu);
  EXPECT_EQ(m_pShop->GetShopItemGlobalID(2, 0), 0xFFFFFFFFu);
}

TEST_F(RuvaShopCatalogueTest, UtilityTableTakesTheLastItemOfEachKind) {
  // Two kind-2 utilities (the later wins), one with id 0, one beyond the
  // table and an item of another type with type id 3.
  Load({{RuvaShopCatalogue::kShopItemsFileId, Item(11, 9, 2) + Item(12, 9, 2) + Item(0, 9, 0) + Item(13, 9, 6) +
                                                  Item(14, 8, 3) + Item(15, 9, 4000000000u)}});
  m_pShop->SetupShopInfo();
  // Here the later record wins, the opposite of the look-ups by id and type. An item with id 0
  // still gets its entry.
  EXPECT_EQ(m_pShop->GetRuvaUtilityItem(2), m_pShop->GetShopItemInfo(1));
  EXPECT_EQ(m_pShop->GetRuvaUtilityItem(0), m_pShop->GetShopItemInfo(2));
  EXPECT_EQ(m_pShop->GetRuvaUtilityItem(3), nullptr);
  EXPECT_EQ(m_pShop->GetRuvaUtilityItem(5), nullptr);
  // A kind outside the table gives null, whereas GetShopItemInfo ends the process on a bad index.
  EXPECT_EQ(m_pShop->GetRuvaUtilityItem(6), nullptr);
  // A second read starts the table afresh.
  Load({{RuvaShopCatalogue::kShopItemsFileId, Item(21, 9, 5)}});
  m_pShop->SetupShopInfo();
  EXPECT_EQ(m_pShop->GetRuvaUtilityItem(2), nullptr);
  EXPECT_EQ(m_pShop->GetRuvaUtilityItem(5), m_pShop->GetShopItemInfo(0));
}

TEST_F(RuvaShopCatalogueTest, MalformedLinesStoreNothingOutOfRange) {
  // A line without spaces around the equals sign, or one that starts with a slash, is skipped and
  // uses up no record. An unreadable number or an empty value does use one up: junk leaves id 0 in
  // record 0, so 12 goes to record 1, and the empty name pushes x to record 1 as well. The last
  // line needs no line end.
  Load({{RuvaShopCatalogue::kShopItemsFileId,
         "GlobalItemID=9\r\n/GlobalItemID = 99\r\nGlobalItemID = junk\r\nGlobalItemID = 12\r\n"
         "ItemType = -1\r\nItemType = 9\r\nItemTypeID = 4294967301\r\nItemTypeID = 70\r\n"
         "ItemName = \r\nItemName = x\r\nCost = 7"}});
  m_pShop->SetupShopInfo();
  const RuvaShopCatalogue::ShopItemInfo* p0 = m_pShop->GetShopItemInfo(0);
  const RuvaShopCatalogue::ShopItemInfo* p1 = m_pShop->GetShopItemInfo(1);
  EXPECT_EQ(p0->m_GlobalItemID, 0u);
  EXPECT_EQ(p0->m_ItemType, 0xFFFFFFFFu);
  // 4294967301 is 2^32 + 5.
  EXPECT_EQ(p0->m_ItemTypeID, 5u);  // the low 32 bits
  EXPECT_EQ(p0->m_Cost, 7u);
  EXPECT_TRUE(p0->m_ItemName.IsEmpty());
  EXPECT_EQ(p1->m_GlobalItemID, 12u);
  EXPECT_EQ(p1->m_ItemType, 9u);
  EXPECT_EQ(p1->m_ItemTypeID, 70u);
  EXPECT_EQ(Str(p1->m_ItemName), "x");
  EXPECT_EQ(m_pShop->GetShopItemInfo(2)->m_GlobalItemID, 0u);
  // A utility kind beyond the table has no entry.
  for (uint32_t u = 0; u < RuvaShopCatalogue::kNumRuvaUtilities; ++u)
    EXPECT_EQ(m_pShop->GetRuvaUtilityItem(u), nullptr);
  // The record itself is kept and can be found by type; only the utility table leaves it out.
  EXPECT_EQ(m_pShop->GetShopItemGlobalID(9, 70), 12u);
}

// A text service that gives a key in capitals.
class UpperText : public FrontEndFallback {
 public:
  XString GetText(const char* pKey) override {
    std::string s(pKey);
    // The cast matters because toupper is undefined for negative values other than EOF, which a
    // plain char may hold.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return XString(s.c_str());
  }
};

TEST_F(RuvaShopCatalogueTest, GalleryTitlesAreLocalisedTypeKeys) {
  const char* keys[] = {"FEText.DriversGallery",
                        "FEText.IronsGallery",
                        "FEText.WedgeGallery",
                        "FEText.PuttersGallery",
                        "NO BADGES",
                        "NO WATCHES",
                        "FEText.BallsGallery",
                        "NO TEES",
                        "FEText.HatGallery",
                        "FEText.UtilityGallery",
                        "FEText.SpeechBankGallery",
                        "FEText.Control"};
  // No text service has been put in place yet, so the keys come back unchanged.
  for (uint32_t t = 0; t < 12; ++t) EXPECT_EQ(Str(RuvaShopCatalogue::GetItemTypeTitles(t)), keys[t]);
  UpperText text;
  ScopedGameInterface<IFrontEnd> useText(g_FrontEnd, &text);
  EXPECT_EQ(Str(RuvaShopCatalogue::GetItemTypeTitles(9)), "FETEXT.UTILITYGALLERY");
  EXPECT_TRUE(RuvaShopCatalogue::GetItemTypeTitles(12).IsEmpty());
}

// The project's catalogue: CR LF lines, unique ids, real types, an item for
// every golf utility and club, and prerequisites that name real holes.
TEST_F(RuvaShopCatalogueTest, ProjectShopFileIsConsistent) {
  std::string text = ruvatest::ReadText("ShopItems.txt");
  ASSERT_TRUE(ruvatest::AllLinesCrLf(text));
  Load({{RuvaShopCatalogue::kShopItemsFileId, text}});
  m_pShop->SetupShopInfo();
  std::set<uint32_t> ids;
  uint32_t filled = 0;
  for (uint32_t k = 0; k < RuvaShopCatalogue::kNumShopItems; ++k) {
    const RuvaShopCatalogue::ShopItemInfo* p = m_pShop->GetShopItemInfo(k);
    // Skips the slots the file did not fill, as they keep id 0.
    if (p->m_GlobalItemID == 0) continue;
    ++filled;
    // insert reports false in second for an id already seen. A duplicate would be unreachable
    // through GetShopItemFromID, which stops at the first record.
    EXPECT_TRUE(ids.insert(p->m_GlobalItemID).second) << k;
    // Types 0 to 11 are the ones GetItemTypeTitles has a title for.
    EXPECT_LT(p->m_ItemType, 12u) << k;
    EXPECT_FALSE(p->m_ItemName.IsEmpty() || p->m_ItemDesc.IsEmpty() || p->m_SmallImage.IsEmpty() ||
                 p->m_LargeImage.IsEmpty())
        << k;
    // The number packs a course from 1 to 4 and a hole from 1 to 23: 20302 gives course 2 and hole
    // 3. The last two digits are not checked here.
    const uint32_t pre = p->m_UnlockPrerequisite;
    if (pre != 0) {
      EXPECT_GE(pre / 10000, 1u) << k;
      EXPECT_LE(pre / 10000, 4u) << k;
      EXPECT_GE((pre % 10000) / 100, 1u) << k;
      EXPECT_LE((pre % 10000) / 100, 23u) << k;
    }
  }
  // Without this, a file that filled no records would pass the loop above unchecked.
  EXPECT_GT(filled, 20u);
  for (uint32_t u = 0; u < RuvaShopCatalogue::kNumRuvaUtilities; ++u)
    EXPECT_NE(m_pShop->GetRuvaUtilityItem(u), nullptr);
  for (uint32_t kind = 0; kind < 4; ++kind)
    for (uint32_t club = 0; club < 5; ++club) EXPECT_NE(m_pShop->GetShopItemGlobalID(kind, club), 0xFFFFFFFFu);
}

}  // namespace
