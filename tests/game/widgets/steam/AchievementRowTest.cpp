// The achievement rows over the Steam layer with its hub in this process:
// texts from the hub's achievement definitions, the icon fetched on first
// demand and taken at the first retry after it arrived, its rows flipped
// and framed by "AvatarBox", the texts made anew when a hidden row shows,
// and no row without the Steam service.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "TestDataPaths.h"
#include "XS/XImage.h"
#include "XS/XTexFont.h"
#include "Xrm/GRM.h"
#include "Xrm/XBitmapDescriptor.h"
#include "frontend/LimitedSizeText.h"
#include "game/widgets/MenuItemTestSupport.h"
#include "steam/SteamContext.h"
#include "steam/hub/SteamHub.h"
#include "steam/hub/SteamHubStore.h"
#include "steam/hub/SteamLocalLink.h"
#include "widgets/AchievementRow.h"
#include "widgets/BitmapMenuItem.h"
#include "widgets/MenuBox.h"

namespace achievementtest {

uint32_t g_now = 0;
uint32_t Clock() { return g_now; }

constexpr uint32_t kSide = 64;
// The frame's own colour where it covers the icon.
constexpr uint8_t kRim[4] = {10, 20, 30, 255};

class AchievementRowTest : public itemtest::ItemFixture {
 protected:
  void SetUp() override {
    m_pPoolSettings = kPools;
    itemtest::ItemFixture::SetUp();
    if (HasFatalFailure()) return;
    LoadTexts({{"FEText.Complete", "Done"}, {"FEText.Incomplete", "Not yet"}});
    for (uint32_t i = 0; i < 4; ++i) LoadBitmap(("Achievement" + std::to_string(i)).c_str(), 8, 8);
    m_pOldClock = AchievementRow::SetClock(&Clock);
    g_now = 1000;
    m_store = SteamHubStore::Open(":memory:");
    ASSERT_TRUE(m_store);
    ASSERT_TRUE(m_store->LoadDefinitions(ZYM_STEAM_DEFINITIONS_FILE));
    m_hub = std::make_unique<SteamHub>(*m_store);
    m_client = SteamContext::Connect(std::make_unique<SteamLocalLink>(*m_hub), "golfer", 1000);
    ASSERT_TRUE(m_client);
    SteamContext::MakeCurrent(m_client.get());
    ASSERT_TRUE(m_client->RequestCurrentStats());
    ASSERT_TRUE(PumpUntil([&] { return m_client->GetAchievementDisplayAttribute("FIRST_ROUND", "name")[0] != 0; }));
  }
  void TearDown() override {
    itemtest::ItemFixture::TearDown();
    SteamContext::MakeCurrent(nullptr);
    m_client.reset();
    m_hub.reset();
    m_store.reset();
    AchievementRow::SetClock(m_pOldClock);
  }

  // A bitmap resource of the name over a picture of the size.
  XImage* LoadBitmap(const char* pName, uint16_t width, uint16_t height) {
    ZymPtr<XSpriteSetDescriptor> pSheet = itemtest::Sheet(pName, width, height);
    ZymPtr<XBitmapDescriptor> p(ZymCreate<XBitmapDescriptor>());
    p->SetResourceId(pName);
    p->SetImageSize(width, height);
    p->SetFrameGrid(1, 1, width, height, width);
    p->SetStoredSceneIndex(39);
    p->SetSpriteShader(static_cast<XTexFont*>(pSheet->GetShape()->GetShader()));
    LoadBundle((std::string("bundles:/") + pName + ".bdl").c_str(), {{pName, p.Get()}});
    // The image of the resource as loaded.
    IXBaseResourceDescriptor* pLoaded = GRM::GetResourceDescriptor(pName);
    return pLoaded ? static_cast<XBitmapDescriptor*>(pLoaded)->GetImage() : nullptr;
  }
  // "AvatarBox": magenta (the see-through colour) on the left half, the rim
  // colour on the right half.
  void LoadFrame() {
    XImage* pFrame = LoadBitmap("AvatarBox", kSide, kSide);
    ASSERT_NE(nullptr, pFrame);
    uint8_t* p = pFrame->GetData().Edit(pFrame->GetData().GetCount());
    for (uint32_t y = 0; y < kSide; ++y)
      for (uint32_t x = 0; x < kSide; ++x) {
        uint8_t* q = p + (y * kSide + x) * 4;
        if (x < kSide / 2) {
          q[0] = 255, q[1] = 0, q[2] = 255, q[3] = 255;
        } else {
          for (int c = 0; c < 4; ++c) q[c] = kRim[c];
        }
      }
  }
  bool PumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 2000; ++i) {
      m_client->RunCallbacks();
      if (done()) return true;
      m_client->WaitForMessage(5);
    }
    return false;
  }
  ZymPtr<AchievementRow> Make(uint32_t achievement) {
    ZymPtr<AchievementRow> p = AchievementRow::Create(achievement, 30, m_pMenu);
    EXPECT_TRUE(p);
    return p;
  }
  // The Steam pixels of the achievement's icon, rows top first.
  std::vector<uint8_t> SteamPixels(const char* pApiName) {
    std::vector<uint8_t> pixels(kSide * kSide * 4);
    const int handle = m_client->GetAchievementIcon(pApiName);
    EXPECT_TRUE(handle > 0 && m_client->GetImageRGBA(handle, pixels.data(), (int)pixels.size()));
    return pixels;
  }
  // The row's child tasks.
  static size_t Children(TaskObject* p) {
    size_t n = 0;
    for (TaskObject* c = p->GetFirstChild(); c; c = c->GetNextSibling()) ++n;
    return n;
  }
  static std::string Text(LimitedSizeText* p) { return p ? p->GetText().c_str() : "<none>"; }

  static constexpr ZymConfigVar kPools[] = {{"GRM.MaxMeshes", "8"},  {"GRM.MaxSpriteSets", "12"}, {"GRM.MaxText", "40"},
                                            {"GRM.MaxNulls", "700"}, {"GRM.MaxBitmaps", "16"},    {nullptr, nullptr}};
  std::unique_ptr<SteamHubStore> m_store;
  std::unique_ptr<SteamHub> m_hub;
  std::unique_ptr<SteamContext> m_client;
  AchievementRow::ClockFn m_pOldClock = nullptr;
};

TEST_F(AchievementRowTest, TheRowShowsTheAchievementsTextsAndProgressFromSteam) {
  ZymPtr<AchievementRow> p = Make(3);
  ASSERT_TRUE(p);
  EXPECT_STREQ("AchievementRow3", p->GetIdentifier().c_str());
  EXPECT_EQ(m_pMenu, p->GetParent());
  EXPECT_EQ(32.0f, p->GetItemHeight());
  EXPECT_EQ(335.0f, p->GetMinWidth());
  EXPECT_EQ("First Round", Text(p->GetNameText()));
  EXPECT_EQ(m_client->GetAchievementDisplayAttribute("FIRST_ROUND", "desc"), Text(p->GetDescriptionText()));
  EXPECT_EQ("Not yet", Text(p->GetProgressText()));
  for (LimitedSizeText* pText : {p->GetNameText(), p->GetDescriptionText(), p->GetProgressText()})
    EXPECT_EQ(kTextJustification_Left, pText->GetJustification());
  // Hidden, the texts go; shown, they are made anew and the progress read
  // again.
  ASSERT_TRUE(m_client->SetAchievement("FIRST_ROUND"));
  const size_t before = Children(p.Get());
  p->SetVisible(false);
  EXPECT_EQ(before - 3, Children(p.Get())) << "only the three texts go";
  ASSERT_NE(nullptr, p->GetBackgroundBox());
  bool bFrameKept = false;
  for (TaskObject* c = p->GetFirstChild(); c; c = c->GetNextSibling()) bFrameKept |= c == p->GetBackgroundBox();
  EXPECT_TRUE(bFrameKept) << "the row's background frame stays";
  EXPECT_EQ(nullptr, p->GetNameText());
  EXPECT_EQ(nullptr, p->GetProgressText());
  p->SetVisible(true);
  ASSERT_NE(nullptr, p->GetProgressText());
  EXPECT_EQ("Done", Text(p->GetProgressText()));
  EXPECT_EQ(before, Children(p.Get()));
  EXPECT_EQ("First Round", Text(p->GetNameText()));
  // Beyond the table there is no row.
  EXPECT_FALSE(AchievementRow::Create(AchievementRow::kNumAchievements, 30, m_pMenu));
}

TEST_F(AchievementRowTest, AnIconDeliveredLateAppearsAtTheFirstRetryFlippedAndFramed) {
  LoadFrame();
  ZymPtr<AchievementRow> p = Make(2);
  ASSERT_TRUE(p);
  // Steam had no icon yet: the row waits 5 s.
  EXPECT_TRUE(p->IsIconPending());
  EXPECT_EQ(nullptr, p->GetIcon());
  EXPECT_EQ(6000.0f, p->GetRetryTime());
  // It arrives now, but the row looks again only when the time has come.
  ASSERT_TRUE(PumpUntil([&] { return m_client->GetAchievementIcon("RETAIL_THERAPY") > 0; }));
  g_now = 5999;
  p->LogicUpdate(0);
  EXPECT_EQ(nullptr, p->GetIcon());
  g_now = 6000;
  p->LogicUpdate(0);
  EXPECT_FALSE(p->IsIconPending());
  ASSERT_NE(nullptr, p->GetIcon());
  EXPECT_STREQ("Achievement2", p->GetIcon()->m_strBitmapName.c_str());
  EXPECT_EQ(m_pMenu, p->GetIcon()->GetParent());
  ASSERT_NE(nullptr, p->GetIcon()->GetBitmap());
  XImage* pIcon = p->GetIcon()->GetBitmap()->GetImage();
  ASSERT_NE(nullptr, pIcon);
  ASSERT_EQ(kSide, pIcon->GetWidth());
  ASSERT_EQ(kSide * kSide * 4, pIcon->GetData().GetCount());
  // Steam's top row ends at the bottom; the frame's magenta lets the icon
  // through and its other pixels cover it.
  const std::vector<uint8_t> steam = SteamPixels("RETAIL_THERAPY");
  const uint8_t* pData = pIcon->GetData().GetData();
  uint32_t through = 0, covered = 0;
  for (uint32_t r = 0; r < kSide; ++r)
    for (uint32_t x = 0; x < kSide; ++x) {
      const uint8_t* pGot = pData + (r * kSide + x) * 4;
      const uint8_t* pWant = x < kSide / 2 ? &steam[((kSide - 1 - r) * kSide + x) * 4] : kRim;
      ASSERT_EQ(0, std::memcmp(pGot, pWant, 4)) << "row " << r << " column " << x;
      (x < kSide / 2 ? through : covered)++;
    }
  EXPECT_EQ(through, covered);
  // The flip shows: the icon's pattern is not the same upside down.
  EXPECT_NE(0, std::memcmp(steam.data(), steam.data() + (kSide - 1) * kSide * 4, kSide * 2));
  // The next update changes nothing more.
  g_now = 20000;
  BitmapMenuItem* pItem = p->GetIcon();
  p->LogicUpdate(0);
  EXPECT_EQ(pItem, p->GetIcon());
}

TEST_F(AchievementRowTest, WithoutAFrameTheIconIsUnframedAndWithoutSteamNoRowIsMade) {
  ZymPtr<AchievementRow> p = Make(0);
  ASSERT_TRUE(p);
  ASSERT_TRUE(PumpUntil([&] { return m_client->GetAchievementIcon("FEEL_THE_POWER") > 0; }));
  g_now = 6000;
  p->LogicUpdate(0);
  ASSERT_NE(nullptr, p->GetIcon());
  XImage* pIcon = p->GetIcon()->GetBitmap() ? p->GetIcon()->GetBitmap()->GetImage() : nullptr;
  ASSERT_NE(nullptr, pIcon);
  const std::vector<uint8_t> steam = SteamPixels("FEEL_THE_POWER");
  for (uint32_t r = 0; r < kSide; ++r)
    ASSERT_EQ(0,
              std::memcmp(pIcon->GetData().GetData() + r * kSide * 4, &steam[(kSide - 1 - r) * kSide * 4], kSide * 4))
        << r;
  SteamContext::MakeCurrent(nullptr);
  EXPECT_FALSE(AchievementRow::Create(1, 30, m_pMenu));
}

}  // namespace achievementtest
