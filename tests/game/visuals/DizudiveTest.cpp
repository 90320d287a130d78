// The cosmetics store: the hat and club files it picks, the image pasting
// (placement, clipping, palettes, formats left alone), time formatting, the
// stock flags read from their files (hostile ones refused), the avatar
// frame's key colour, the flag sprite, and under the headless video driver a
// dressed creature mesh showing its skin and hat in a drawn frame and a
// team's avatar flag rendered from it.
#include <GL/gl.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BundleBuilder.h"
#include "BundleSource.h"
#include "TestDataPaths.h"
#include "VisualsTestSupport.h"
#include "XBase/Vezed.h"
#include "XRender/IXRenderManager.h"
#include "XS/XPalette.h"
#include "XS/XResourceManager.h"
#include "Xrm/GRM.h"
#include "Xrm/XBitmapDescriptor.h"
#include "Xrm/XSpriteSetInstance.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "visuals/BaseMesh.h"
#include "visuals/Dizudive.h"
#include "visuals/EntityVisualsService.h"
#include "visuals/RenderToTexture.h"
#include "visuals/api/EntityVisualsFallback.h"

namespace {

ZymPtr<XImage> Image32(uint16_t w, uint16_t h, uint32_t fill) {
  ZymPtr<XImage> p(ZymCreate<XImage>());
  p->SetFormat(kImageFormat_A8R8G8B8);
  p->SetWidth(w);
  p->SetHeight(h);
  EXPECT_EQ(ZYM_OK, p->Initialize());
  uint32_t* q = reinterpret_cast<uint32_t*>(p->GetData().Edit(p->GetData().GetCount()));
  for (uint32_t i = 0; i < (uint32_t)w * h; ++i) q[i] = fill;
  return p;
}

uint32_t Pixel(XImage* p, uint32_t x, uint32_t y) {
  return reinterpret_cast<const uint32_t*>(p->GetData().GetData())[y * p->GetWidth() + x];
}

ZymPtr<XImage> Paletted(uint8_t firstColour) {
  ZymPtr<XImage> p(ZymCreate<XImage>());
  p->SetFormat(kImageFormat_P8);
  p->SetWidth(4);
  p->SetHeight(4);
  *reinterpret_cast<uint32_t*>(p->GetData().Edit(16)) = 0x01010101u * firstColour;
  ZymPtr<XPalette> pPalette(ZymCreate<XPalette>());
  pPalette->SetIndexSize(8);
  pPalette->SetFormat(kPaletteFormat_R8G8B8A8);
  uint8_t* q = pPalette->GetData().Edit(1024);
  for (uint32_t i = 0; i < 1024; ++i) q[i] = (uint8_t)(firstColour + i / 4);
  p->SetPalette(pPalette.Get());
  return p;
}

TEST(DizudiveFiles, HatAndClubFiles) {
  struct Case {
    unsigned char hat;
    bool bFrontend, bCivilian;
    const char* file;
  };
  const Case cases[] = {
      {0, true, false, "common:/RuvaPlob/Hats_Large/Hat_None.tga"},
      {12, true, true, "common:/RuvaPlob/Hats_Large/Hat_12.tga"},
      {0, false, true, "common:/RuvaPlob/Hats/CivilianBritannia.tga"},
      {1, false, true, "common:/RuvaPlob/Hats/CivilianGraveyard.tga"},
      {2, false, true, "common:/RuvaPlob/Hats/CivilianPirate.tga"},
      {3, false, true, "common:/RuvaPlob/Hats/CivilianFunfair.tga"},
      {200, false, true, "common:/RuvaPlob/Hats/CivilianBritannia.tga"},
      {0, false, false, ""},
      {115, false, false, "common:/RuvaPlob/Hats/Hat_115.tga"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.file, Dizudive::HatFile(c.hat, c.bFrontend, c.bCivilian)) << (int)c.hat;
  EXPECT_EQ("common:/Cust/Clubs/club007ipad.tga", Dizudive::ClubFile(7));
  EXPECT_EQ("common:/Cust/Clubs/club120ipad.tga", Dizudive::ClubFile(120));
  // Every hat a team can wear and every club skin comes with the data.
  for (int hat = 1; hat < 116; ++hat) {
    const std::string file = Dizudive::HatFile((unsigned char)hat, false, false).substr(8);
    EXPECT_TRUE(std::filesystem::exists(std::string(ZYM_INSTALLED_COMMON_DIR) + "/" + file)) << file;
  }
  for (int club = 1; club <= 20; ++club) {
    const std::string file = Dizudive::ClubFile((unsigned char)club).substr(8);
    EXPECT_TRUE(std::filesystem::exists(std::string(ZYM_INSTALLED_COMMON_DIR) + "/" + file)) << file;
  }
}

TEST(DizudiveTime, MilliSecondsAsMinutesAndSeconds) {
  struct Case {
    float ms;
    const char* text;
  };
  const Case cases[] = {{75500.0f, "1:15.50"}, {5250.0f, "0:05.25"},   {9999.0f, "0:10.00"}, {59999.0f, "0:60.00"},
                        {999.0f, "0:01.00"},   {599999.0f, "9:60.00"}, {0.0f, "0:00.00"},    {600000.0f, "10:00.00"}};
  for (const Case& c : cases) {
    XString out;
    Dizudive::MilliSecToString(c.ms, out);
    EXPECT_STREQ(c.text, out.c_str()) << c.ms;
  }
}

TEST(DizudivePaste, HatRowsEndAtTheKindsPixelAndAreClippedToTheTarget) {
  vistest::StartEngine();
  struct Case {
    const char* what;
    uint16_t targetW, targetH, hatW, hatH;
    bool bLarge, bClub;
    uint32_t lastRow, column;
  };
  const Case cases[] = {
      {"creature", 256, 256, 8, 3, false, false, 192, 192},
      {"club", 256, 128, 8, 3, false, true, 64, 0},
      {"large", 512, 512, 8, 3, true, false, 384, 384},
      {"hat wider than the row", 256, 256, 80, 2, false, false, 192, 192},
      {"hat taller than the rows above", 256, 128, 4, 70, false, true, 64, 0},
      {"target shorter than the hat's row", 256, 100, 4, 4, false, false, 192, 192},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZymPtr<XImage> pTarget = Image32(c.targetW, c.targetH, 0x11111111u);
    ZymPtr<XImage> pHat = Image32(c.hatW, c.hatH, 0);
    uint32_t* q = reinterpret_cast<uint32_t*>(pHat->GetData().Edit(pHat->GetData().GetCount()));
    for (uint32_t r = 0; r < c.hatH; ++r)
      for (uint32_t x = 0; x < c.hatW; ++x) q[r * c.hatW + x] = 0xA0000000u | r << 12 | x;
    Dizudive::PasteHat(pTarget.Get(), pHat.Get(), c.bLarge, c.bClub);
    uint32_t changed = 0;
    for (uint32_t y = 0; y < c.targetH; ++y)
      for (uint32_t x = 0; x < c.targetW; ++x) {
        const uint32_t v = Pixel(pTarget.Get(), x, y);
        // Hat row r lands on target row lastRow - (H - 1 - r).
        const int64_t r = (int64_t)y - c.lastRow + c.hatH - 1;
        const bool bInside = x >= c.column && x < c.column + c.hatW && r >= 0 && r < c.hatH;
        if (bInside) {
          EXPECT_EQ(0xA0000000u | (uint32_t)r << 12 | (x - c.column), v) << x << "," << y;
          ++changed;
        } else {
          ASSERT_EQ(0x11111111u, v) << x << "," << y;
        }
      }
    const uint32_t rows = std::min<uint32_t>(c.hatH, c.lastRow + 1);
    const uint32_t columns = std::min<uint32_t>(c.hatW, c.targetW - c.column);
    EXPECT_EQ(c.lastRow < c.targetH ? rows * columns : 0u, changed);
  }
}

TEST(DizudivePaste, PalettesAndFormats) {
  vistest::StartEngine();
  // Paletted: the hat's first 128 colours become the target's last 128;
  // the pixels stay.
  ZymPtr<XImage> pTarget = Paletted(0), pHat = Paletted(100);
  Dizudive::PasteHat(pTarget.Get(), pHat.Get(), false, false);
  const uint8_t* pColours = pTarget->GetPalette()->GetData().GetData();
  EXPECT_EQ(0, pColours[0]);
  EXPECT_EQ(127, pColours[127 * 4]);
  EXPECT_EQ(100, pColours[128 * 4]);
  EXPECT_EQ(100 + 127, pColours[255 * 4 + 3]);
  EXPECT_EQ(0u, *reinterpret_cast<const uint32_t*>(pTarget->GetData().GetData()));

  // The skin's pixels and whole palette.
  ZymPtr<XImage> pSkinned = Paletted(0), pSkin = Paletted(50);
  Dizudive::PasteSkin(pSkinned.Get(), pSkin.Get());
  EXPECT_EQ(0x32323232u, *reinterpret_cast<const uint32_t*>(pSkinned->GetData().GetData()));
  EXPECT_EQ(50, pSkinned->GetPalette()->GetData().GetData()[0]);
  EXPECT_EQ((uint8_t)(50 + 255), pSkinned->GetPalette()->GetData().GetData()[1023]);

  // A 32-bit skin shorter than the target fills what it has.
  ZymPtr<XImage> pBig = Image32(4, 4, 0x22222222u), pSmall = Image32(2, 2, 0x33333333u);
  Dizudive::PasteSkin(pBig.Get(), pSmall.Get());
  EXPECT_EQ(0x33333333u, Pixel(pBig.Get(), 3, 0));
  EXPECT_EQ(0x22222222u, Pixel(pBig.Get(), 0, 1));

  // A hat of another format than the target leaves the target as it was.
  ZymPtr<XImage> pTrue = Image32(256, 256, 0x44444444u);
  Dizudive::PasteHat(pTrue.Get(), Paletted(9).Get(), false, false);
  Dizudive::PasteHat(pTarget.Get(), Image32(8, 8, 0x55555555u).Get(), false, false);
  for (uint32_t y = 0; y < 256; ++y)
    for (uint32_t x = 0; x < 256; ++x) ASSERT_EQ(0x44444444u, Pixel(pTrue.Get(), x, y));
  EXPECT_EQ(100, pTarget->GetPalette()->GetData().GetData()[128 * 4]);
}

TEST(DizudiveFlags, AvatarFrameKeepsOnlyTheKeyColour) {
  vistest::StartEngine();
  std::vector<uint8_t> avatar(Dizudive::kAvatarBytes, 7);
  ZymPtr<XImage> pBox = Image32(64, 64, 0);
  uint8_t* q = pBox->GetData().Edit(pBox->GetData().GetCount());
  const uint8_t key[4] = {255, 0, 255, 255}, otherAlpha[4] = {255, 0, 255, 254}, clear[4] = {0, 0, 0, 0};
  for (uint32_t i = 0; i < 64 * 64; ++i) std::memcpy(q + 4 * i, key, 4);
  std::memcpy(q + 4 * (3 * 64 + 5), otherAlpha, 4);
  std::memcpy(q + 4 * (63 * 64 + 63), clear, 4);
  Dizudive::FrameAvatar(avatar.data(), pBox.Get());
  for (uint32_t i = 0; i < 64 * 64; ++i) {
    const uint8_t* p = avatar.data() + 4 * i;
    if (i == 3 * 64 + 5)
      EXPECT_EQ(0, std::memcmp(p, otherAlpha, 4));
    else if (i == 63 * 64 + 63)
      EXPECT_EQ(0, std::memcmp(p, clear, 4));
    else
      ASSERT_EQ(7, p[0] + p[1] + p[2] + p[3] - 21) << i;
  }
  // A small box covers its own pixels only.
  std::vector<uint8_t> covered(Dizudive::kAvatarBytes, 7);
  Dizudive::FrameAvatar(covered.data(), Image32(2, 2, 0x01020304u).Get());
  EXPECT_EQ(0x01020304u, *reinterpret_cast<const uint32_t*>(&covered[64 * 4 + 4]));
  EXPECT_EQ(7, covered[2 * 4]);
  EXPECT_EQ(7, covered[2 * 64 * 4]);
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(DizudiveFlags, StockFlagsLoadUntilTheFirstMissingFile) {
  vistest::StartEngine();
  const std::string dir = vistest::MapCommonFolder();
  const std::string installed = std::string(ZYM_INSTALLED_COMMON_DIR) + "/Flags/";
  Dizudive store;
  // All ten as installed.
  for (int n = 0; n < 10; ++n)
    vistest::WriteFile(dir + "/Flags/Flag" + std::to_string(n) + ".flg",
                       ReadWhole(installed + "Flag" + std::to_string(n) + ".flg"));
  store.LoadFlags();
  for (uint32_t n = 0; n < 10; ++n) {
    const FlagData* pFlag = store.GetFlag(n);
    ASSERT_NE(nullptr, pFlag) << n;
    EXPECT_EQ(Dizudive::kAvatarFlagType, pFlag->GetType());
    // The stock pictures are 32 x 32 pixels of four bytes: a profile's team
    // carries one into a networked match's 8192 bytes of player data.
    EXPECT_EQ(32u * 32u * 4u, pFlag->m_Data.GetCount());
  }
  EXPECT_EQ(nullptr, store.GetFlag(10));
  // Flag 4 missing: 0 to 3 load, 4 to 9 are empty.
  std::filesystem::remove(dir + "/Flags/Flag4.flg");
  vistest::Logged([&] { store.LoadFlags(); });
  for (uint32_t n = 0; n < 10; ++n) EXPECT_EQ(n < 4, store.GetFlag(n) != nullptr) << n;
  // A file that is no flag archive stops the loading the same way.
  vistest::WriteFile(dir + "/Flags/Flag4.flg", ReadWhole(installed + "Flag4.flg"));
  vistest::WriteFile(dir + "/Flags/Flag2.flg", "not an archive");
  const std::string log = vistest::Logged([&] { store.LoadFlags(); });
  EXPECT_NE(std::string::npos, log.find("Flag2.flg refused")) << log;
  for (uint32_t n = 0; n < 10; ++n) EXPECT_EQ(n < 2, store.GetFlag(n) != nullptr) << n;
}

TEST(DizudiveFlags, ReadFlagRefusesOtherRootsAndCutArchives) {
  vistest::StartEngine();
  ZymPtr<FlagData> pFlag(ZymCreate<FlagData>());
  pFlag->SetType(2);
  *pFlag->m_Data.Edit(1) = 9;
  const std::string good = vistest::Archive(pFlag.Get());
  ZymPtr<FlagData> pRead = Dizudive::ReadFlag(reinterpret_cast<const uint8_t*>(good.data()), good.size(), "good");
  ASSERT_NE(nullptr, pRead);
  EXPECT_EQ(2, pRead->GetType());
  ASSERT_EQ(1u, pRead->m_Data.GetCount());
  EXPECT_EQ(9, pRead->m_Data[0]);
  ZymPtr<TeamData> pTeam(ZymCreate<TeamData>());
  const std::string team = vistest::Archive(pTeam.Get());
  vistest::Logged([&] {
    EXPECT_EQ(nullptr, Dizudive::ReadFlag(reinterpret_cast<const uint8_t*>(team.data()), team.size(), "team"));
    for (size_t cut = 0; cut < good.size(); cut += 7)
      EXPECT_EQ(nullptr, Dizudive::ReadFlag(reinterpret_cast<const uint8_t*>(good.data()), cut, "cut")) << cut;
  });
}

// A fixture drawing 128 x 128 frames, with the resources of the dressing
// built from a bundle description: a creature figure "flimzo" in the
// avatar's scene whose one node fills the view (the avatar's fixture puts
// it where the avatar's golfer stands), a blue figure, a green skin, a hat
// holder, the creatures' placeholders, the avatar box and a sprite set.
class DressingTest : public vistest::RenderFixture {
 protected:
  static constexpr uint32_t kSide = 128;
  DressingTest() { m_pPoolSettings = kPools; }
  uint32_t FrameWidth() const override { return kSide; }
  uint32_t FrameHeight() const override { return kSide; }

  void SetUp() override {
    vistest::RenderFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    BundleSource strings;
    std::string tables = "Bundle = bundles:/Test.bdl\n";
    for (unsigned i = 0; i < vistest::kSceneCount; ++i) tables += "Scene = Scene" + std::to_string(i) + "\n";
    std::string error;
    ASSERT_TRUE(strings.ParseStrings(tables, &error)) << error;
    BundleSource source;
    ASSERT_TRUE(source.Parse("[Paper flimzo]\nScene = Scene36\nColour = 0000FFFF\n" + m_Node +
                                 "\nClip = Base 1\n"
                                 "[Bitmap Skins00]\nScene = Scene30\nImage = 256 256\nColour = 00FF00FF\n"
                                 "[Bitmap TempHatHolder]\nScene = Scene30\nImage = 64 64\nColour = 00000000\n"
                                 "[Bitmap Plob2SkinPlaceholder]\nScene = Scene30\nImage = 256 256\nColour = 000000FF\n"
                                 "[Bitmap Plob5SkinPlaceholder]\nScene = Scene30\nImage = 256 256\nColour = 000000FF\n"
                                 "[Bitmap AvatarBox]\nScene = Scene30\nImage = 64 64\nColour = FF00FFFF\n"
                                 "[SpriteSet FlagSprite]\nScene = Scene30\nImage = 8 8\n"
                                 "[Bitmap ScorchFunFair]\nScene = Scene30\nImage = 16 8\nColour = 11223344\n"
                                 "[Bitmap CutOutFunFair]\nScene = Scene30\nImage = 8 8\n",
                             &error))
        << error;
    std::string bytes;
    vistest::Logged([&] { bytes = BundleBuilder(strings.GetStrings()).BuildBundle(source, &error); });
    ASSERT_FALSE(bytes.empty()) << error;
    ZRESULT r = ZYM_E_FAIL;
    const std::string log = vistest::Logged([&] {
      r = m_pGrm->LoadBundle("bundles:/Test.bdl", reinterpret_cast<uint8_t*>(bytes.data()), (uint32_t)bytes.size());
    });
    ASSERT_EQ(ZYM_OK, r) << log;
    // The hat file, red, in the image cache.
    m_pHat = Image32(64, 32, 0xFF0000FFu);  // bytes 255, 0, 0, 255
    ZymGetSingleton<XResourceManager>()->AddImage("common:/RuvaPlob/Hats/Hat_9.tga", m_pHat.Get());
  }

  void TearDown() override {
    if (m_pMesh) {
      m_pMesh->DestroyMesh();
      m_pMesh = nullptr;
    }
    vistest::RenderFixture::TearDown();
  }

  void MakeMesh() {
    m_pMesh = ZymCreate<BaseMesh>();
    m_pMesh->Initialize();
    m_pMesh->InitialiseMesh("flimzo");
    m_pMesh->CreateMesh(Dizudive::kAvatarScene);
    ASSERT_TRUE(m_pMesh->m_pMesh);
    ASSERT_TRUE(m_pMesh->m_pMesh->IsPaperMode());
  }

  // Counts the drawn frame's pixels that are mostly red, green and blue.
  struct Counts {
    uint32_t red = 0, green = 0, blue = 0;
  };
  Counts Draw() {
    ZymPtr<XImage> pFrame = Image32(kSide, kSide, 0);
    m_pRender->RenderFrame(0);
    EXPECT_EQ(ZYM_OK, RenderToTexture().CaptureBackBuffer(pFrame.Get()));
    Counts c;
    const uint8_t* p = pFrame->GetData().GetData();
    for (uint32_t i = 0; i < kSide * kSide; ++i, p += 4) {
      if (p[0] > 200 && p[1] < 60 && p[2] < 60) ++c.red;
      if (p[1] > 200 && p[0] < 60 && p[2] < 60) ++c.green;
      if (p[2] > 200 && p[0] < 60 && p[1] < 60) ++c.blue;
    }
    return c;
  }

  static constexpr ZymConfigVar kPools[] = {{"GRM.MaxMeshes", "8"},     {"GRM.MaxCustom", "8"},
                                            {"GRM.MaxSpriteSets", "8"}, {"GRM.MaxText", "8"},
                                            {"GRM.MaxBitmaps", "16"},   {nullptr, nullptr}};
  std::string m_Node = "Node = Body 0 0 10";
  ZymPtr<BaseMesh> m_pMesh;
  ZymPtr<XImage> m_pHat;
};

// The avatar's golfer is placed at (x0 + 32 / W x (x1 - x0) x 0.9, y0 + 32 / H
// x (y1 - y0) x 0.33333) in the avatar scene's view, scaled by about 1.07
// for this window and view, so the lower-left 64 x 64 pixels read show the
// figure's model square from (-4.2, 7.8) to (5.2, 17.2): the node covers
// it.
class AvatarTest : public DressingTest {
 protected:
  AvatarTest() { m_Node = "Node = Body 0 12.5 5"; }
};

TEST_F(DressingTest, DressedCreatureShowsItsSkinAndHat) {
  MakeMesh();
  const Counts bare = Draw();
  EXPECT_GT(bare.blue, kSide * kSide / 2);
  EXPECT_EQ(0u, bare.red + bare.green);

  Dizudive store;
  ZymPtr<XSimpleShader> pShader;
  vistest::Logged([&] { pShader = store.SetPlobHatAndSkin(9, 3, 1, m_pMesh.Get(), true, true); });
  ASSERT_NE(nullptr, pShader);
  EXPECT_EQ(pShader.Get(), m_pMesh->GetPaperShader());
  const Counts dressed = Draw();
  // The skin fills the view but for the hat's 64 x 32 of 256 x 256 texels.
  EXPECT_GT(dressed.green, kSide * kSide * 3 / 4);
  EXPECT_GT(dressed.red, kSide * kSide / 64);
  EXPECT_LT(dressed.red, kSide * kSide / 16);
  EXPECT_EQ(0u, dressed.blue);
  // Placeholder 2 took the dressing: slot 1.
  IXBaseResourceDescriptor* pTwo = GRM::GetResourceDescriptor("Plob2SkinPlaceholder");
  XImage* pTarget = dynamic_cast<XBitmapDescriptor*>(pTwo)->GetImage();
  EXPECT_EQ(0xFF0000FFu, Pixel(pTarget, 192, 192));
  EXPECT_EQ(0xFF00FF00u, Pixel(pTarget, 191, 192));

  // A hat file that does not load leaves the skin without hat.
  vistest::Logged([&] { pShader = store.SetPlobHatAndSkin(10, 0, 7, m_pMesh.Get(), false, false); });
  ASSERT_NE(nullptr, pShader);
  XImage* pFive = dynamic_cast<XBitmapDescriptor*>(GRM::GetResourceDescriptor("Plob5SkinPlaceholder"))->GetImage();
  EXPECT_EQ(0xFF00FF00u, Pixel(pFive, 192, 192));
  const Counts hatless = Draw();
  EXPECT_EQ(0u, hatless.red);
  EXPECT_GT(hatless.green, kSide * kSide * 3 / 4);
}

TEST_F(AvatarTest, TeamFlagIsTheFramedAvatarOfItsGolfer) {
  Dizudive store;
  ZymPtr<TeamData> pTeam(ZymCreate<TeamData>());
  pTeam->SetHelmet(9);
  ZymPtr<FlagData> pOld(ZymCreate<FlagData>());
  pTeam->SetFlagData(pOld.Get());
  const bool bSwap = m_pRender->GetSwapBuffers();
  vistest::Logged([&] { store.RenderTeamFlag(pTeam.Get()); });
  EXPECT_EQ(bSwap, m_pRender->GetSwapBuffers());
  EXPECT_EQ(0, m_pGrm->GetFirstRenderedScene());
  EXPECT_EQ(vistest::kSceneCount - 1, m_pGrm->GetLastRenderedScene());
  FlagData* pFlag = pTeam->GetFlagData();
  ASSERT_NE(pOld.Get(), pFlag);
  ASSERT_NE(nullptr, pFlag);
  EXPECT_EQ(3, pFlag->GetType());
  ASSERT_EQ(64u * 64u * 4u, pFlag->m_Data.GetCount());
  const uint8_t* p = pFlag->m_Data.GetData();
  // The box's rim (its colour three quarters strong) covers the edge; the
  // golfer shows inside, in its skin (green) with its hat (red).
  EXPECT_EQ(191, p[0]);
  EXPECT_EQ(0, p[1]);
  EXPECT_EQ(191, p[2]);
  uint32_t green = 0, red = 0;
  for (uint32_t y = 1; y < 63; ++y)
    for (uint32_t x = 1; x < 63; ++x) {
      const uint8_t* q = p + (y * 64 + x) * 4;
      if (q[1] > 200 && q[0] < 60) ++green;
      if (q[0] > 200 && q[1] < 60 && q[2] < 60) ++red;
    }
  EXPECT_GT(green, 62u * 62u / 2);
  EXPECT_GT(red, 0u);
  // The golfer's mesh is gone again.
  EXPECT_EQ(0u, Draw().green);

  // A window smaller than the avatar leaves the flag.
  XRender::DisplaySettings small = *m_pRender->GetDisplaySettings();
  small.m_nHeight = 63;
  m_pRender->SetDisplaySettings(&small);
  vistest::Logged([&] { store.RenderTeamFlag(pTeam.Get()); });
  EXPECT_EQ(pFlag, pTeam->GetFlagData());
}

TEST_F(DressingTest, FlagSpriteShowsForAFlagOnly) {
  ZymPtr<IXResourceInstance> p;
  ASSERT_EQ(ZYM_OK, GRM::CreateInstance("FlagSprite", p, 255, false));
  ZymPtr<XSpriteSetInstance> pSprite(static_cast<XSpriteSetInstance*>(p.Get()));
  pSprite->SetNumSprites(2);
  ZymPtr<FlagData> pFlag(ZymCreate<FlagData>());
  Dizudive::FannyFlag(pFlag, nullptr, pSprite);
  EXPECT_EQ(1, pSprite->EditSpriteVisibilities()[0]);
  Dizudive::FannyFlag(nullptr, nullptr, pSprite);
  EXPECT_EQ(0, pSprite->EditSpriteVisibilities()[0]);
  EXPECT_EQ(1, pSprite->EditSpriteVisibilities()[1]);
  Dizudive::FannyFlag(pFlag, nullptr, pSprite);
  EXPECT_EQ(1, pSprite->EditSpriteVisibilities()[0]);
}

TEST_F(DressingTest, ScorchAndCutOutOfTheTheme) {
  auto pGame = std::make_unique<CommonGameData>();
  CommonGameData::SetTheme(14);
  Dizudive store;
  vistest::Logged([&] { store.LoadScorch(); });
  ASSERT_NE(nullptr, store.GetScorchBitmap());
  ASSERT_NE(nullptr, store.GetCutOutBitmap());
  ASSERT_NE(nullptr, store.GetScorchPixels());
  EXPECT_EQ(16u, store.GetScorchWidth());
  EXPECT_EQ(8u, store.GetScorchHeight());
  // Bytes red, green, blue, alpha of the picture's inner pixels.
  EXPECT_EQ(0x44332211u, store.GetScorchPixels()[16 + 1]);
  // Another theme whose pictures the data lack: nothing is kept.
  CommonGameData::SetTheme(13);
  const std::string log = vistest::Logged([&] { store.LoadScorch(); });
  EXPECT_NE(std::string::npos, log.find("ScorchEngland")) << log;
  EXPECT_EQ(nullptr, store.GetScorchBitmap());
  EXPECT_EQ(nullptr, store.GetCutOutBitmap());
  EXPECT_EQ(nullptr, store.GetScorchPixels());
  EXPECT_EQ(0u, store.GetScorchWidth());
}

// The areas above the visuals dress creatures and clubs, load the theme's
// pictures and read the crater's through the visuals' service: each is
// the store's own; without a store the service answers as the fallback.
TEST_F(DressingTest, TheAreasAboveReachTheStoreThroughTheService) {
  EntityVisualsService& s = EntityVisualsService::Instance();
  MakeMesh();
  auto pGame = std::make_unique<CommonGameData>();
  CommonGameData::SetTheme(14);
  {
    Dizudive store;
    vistest::Logged([&] { EXPECT_TRUE(s.DressPlob(9, 3, 1, m_pMesh.Get(), false, false)); });
    ASSERT_NE(nullptr, m_pMesh->GetPaperShader());
    const Counts dressed = Draw();
    EXPECT_GT(dressed.green, kSide * kSide * 3 / 4);
    EXPECT_GT(dressed.red, kSide * kSide / 64);
    // A mesh that is not a paper mesh is not dressed.
    ZymPtr<BaseMesh> pBare(ZymCreate<BaseMesh>());
    EXPECT_FALSE(s.DressPlob(9, 3, 1, pBare.Get(), false, false));
    EXPECT_FALSE(s.DressClub(2, pBare.Get()));

    vistest::Logged([&] { s.LoadScorch(); });
    const uint8_t* pMask = reinterpret_cast<const uint8_t*>(1);
    const uint32_t* pScorch = nullptr;
    uint32_t mw = 9, mh = 9, sw = 0, sh = 0;
    EXPECT_TRUE(s.GetCraterPictures(pMask, mw, mh, pScorch, sw, sh));
    // No explosion pack is loaded: no mask; the theme's scorch picture.
    EXPECT_EQ(nullptr, pMask);
    EXPECT_EQ(0u, mw + mh);
    EXPECT_EQ(store.GetScorchPixels(), pScorch);
    EXPECT_EQ(16u, sw);
    EXPECT_EQ(8u, sh);
  }
  ASSERT_EQ(nullptr, Dizudive::c_pTheInstance);
  EntityVisualsFallback fallback;
  for (IEntityVisuals* p : {static_cast<IEntityVisuals*>(&s), static_cast<IEntityVisuals*>(&fallback)}) {
    EXPECT_FALSE(p->DressPlob(9, 3, 1, m_pMesh.Get(), false, false));
    EXPECT_FALSE(p->DressClub(2, m_pMesh.Get()));
    p->LoadScorch();
    const uint8_t* pMask = reinterpret_cast<const uint8_t*>(1);
    const uint32_t* pScorch = reinterpret_cast<const uint32_t*>(4);
    uint32_t mw = 9, mh = 9, sw = 9, sh = 9;
    EXPECT_FALSE(p->GetCraterPictures(pMask, mw, mh, pScorch, sw, sh));
    EXPECT_EQ(nullptr, pMask);
    EXPECT_EQ(nullptr, pScorch);
    EXPECT_EQ(0u, mw + mh + sw + sh);
  }
}

}  // namespace
