// The banner's pictures: an event's images are loaded into the placeholder
// bitmaps and the banner mesh's textures are swapped for them by name (its
// three authored textures the first time, the placeholders' own names
// afterwards); textures of other names, placeholders without a picture and
// images that do not load leave the banner as it is.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "XBase/Vezed.h"
#include "XS/XGraphSet.h"
#include "XS/XGroup.h"
#include "XS/XImage.h"
#include "XS/XInteriorNode.h"
#include "XS/XOglTextureMap.h"
#include "XS/XResourceManager.h"
#include "XS/XShape.h"
#include "XS/XSimpleShader.h"
#include "XS/XTexFont.h"
#include "XSAnim/XAnimClipLibrary.h"
#include "XSAnim/XSAnimUnit.h"
#include "Xrm/XBitmapDescriptor.h"
#include "Xrm/XMeshDescriptor.h"
#include "data/CommonGameData.h"
#include "game/visuals/VisualsTestSupport.h"
#include "scoring/EventTexturesAction.h"
#include "scoring/EventsSFX.h"
#include "tasks/BaseManager.h"
#include "visuals/BaseMesh.h"

using vistest::Logged;

namespace {

ZymPtr<XImage> Image(const char* pName) {
  ZymPtr<XImage> pImage(ZymCreate<XImage>());
  pImage->SetWidth(4);
  pImage->SetHeight(4);
  pImage->SetMipLevels(1);
  pImage->SetFormat(kImageFormat_A8R8G8B8);
  EXPECT_EQ(ZYM_OK, pImage->Initialize());
  pImage->SetName(XString(pName));
  return pImage;
}

// The banner's textures: the three authored ones and one the swap leaves.
const char* const kBannerTextures[] = {"maya:Fairway_file17", "maya:Fairway_file18", "maya:file19", "Frame"};
constexpr uint32_t kNumBannerTextures = 4;

class EventBannerTexturesTest : public vistest::VisualsFixture {
 protected:
  void SetUp() override {
    vistest::VisualsFixture::SetUp();
    ASSERT_EQ(ZYM_OK, XBitmapDescriptor::SetMaxInstances(16));
    m_pData = std::make_unique<CommonGameData>();
    LoadBanner();
    for (uint32_t k = 1; k <= 3; ++k) LoadPlaceHolder(k);
  }
  void TearDown() override {
    if (m_pTaskMan) m_pTaskMan->KillAll();
    m_pData.reset();
    vistest::VisualsFixture::TearDown();
    XBitmapDescriptor::SetMaxInstances(0);
  }
  // The banner mesh "EventTexts": one shape per texture, and the clip the
  // events below play.
  void LoadBanner() {
    ZymPtr<XGroup> pRoot(ZymCreate<XGroup>());
    pRoot->SetName(XString("EventTexts"));
    for (uint32_t i = 0; i < kNumBannerTextures; ++i) {
      ZymPtr<XImage> pAuthored = Image(kBannerTextures[i]);
      ZymPtr<XOglTextureMap> pMap(ZymCreate<XOglTextureMap>());
      pMap->SetTexture(pAuthored.Get());
      ZymPtr<XSimpleShader> pShader(ZymCreate<XSimpleShader>());
      pShader->GetTextureStages().Append(pMap.Get());
      ZymPtr<XShape> pShape(ZymCreate<XShape>());
      pShape->SetShader(pShader.Get());
      pRoot->GetChildren().Append(pShape.Get());
    }
    ZymPtr<XMeshDescriptor> pMesh(ZymCreate<XMeshDescriptor>());
    pMesh->SetResourceId("EventTexts");
    pMesh->SetSectionId(1);
    ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
    pSet->AddItem(GUID_GeometryGraph, pRoot.Get(), XString("Geometry"));
    ZymPtr<XAnimClipLibrary> pClips(ZymCreate<XAnimClipLibrary>());
    AnimClipInfo info{XString("DropInDropOut"), 0.5f};
    pClips->AddClip(&info, nullptr, 0);
    pClips->Optimize();
    pSet->AddItem(GUID_AnimClipLibrary, pClips.Get(), XString("Clips"));
    ASSERT_EQ(ZYM_OK, pMesh->SetGraphSet(pSet.Get()));
    pMesh->SetStoredSceneIndex(3);
    LoadBundle("bundles:/EventTexts.bdl", {{"EventTexts", pMesh.Get()}});
  }
  // The placeholder bitmap "EventPlaceHolder<k>" with a picture of its own.
  void LoadPlaceHolder(uint32_t k) {
    const std::string name = "EventPlaceHolder" + std::to_string(k);
    ZymPtr<XImage> pPicture = Image(("blank" + std::to_string(k)).c_str());
    ZymPtr<XTexFont> pFont(ZymCreate<XTexFont>());
    ZymPtr<XOglTextureMap> pMap(ZymCreate<XOglTextureMap>());
    pMap->SetEnable(true);
    pMap->SetTexture(pPicture.Get());
    pFont->GetTextureStages().Append(pMap.Get());
    ZymPtr<XBitmapDescriptor> p(ZymCreate<XBitmapDescriptor>());
    p->SetResourceId(name.c_str());
    p->SetSectionId(1);
    p->SetStoredSceneIndex(0);
    p->SetSpriteShader(pFont.Get());
    p->SetImageSize(4, 4);
    p->SetFrameGrid(1, 1, 4, 4, 1);
    LoadBundle(("bundles:/" + name + ".bdl").c_str(), {{name, p.Get()}});
  }
  // An event image the game can load, by its path under the language
  // folder.
  XImage* Provide(const std::string& path) {
    ZymPtr<XImage> pImage = Image(path.c_str());
    EXPECT_EQ(ZYM_OK, ZymGetSingleton<XResourceManager>()->AddImage(path.c_str(), pImage.Get()));
    m_Provided.push_back(pImage);
    return pImage.Get();
  }
  EventsSFX* StartBanners() {
    m_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
    EventsSFX* p = ZymCreate<EventsSFX>();
    Logged([&] {
      p->Initialize();
      m_pTaskMan->AddChild(m_pTaskMan->GetRootTask(), p);
      m_pTaskMan->LogicUpdate(16);
    });
    return p;
  }
  // Runs the event and steps until it is over.
  std::string Show(EventsSFX& sfx, int32_t event) {
    const std::string log = Logged([&] { sfx.StartEvent(event); });
    EXPECT_EQ(sfx.GetCurrentEvent(), event);
    Logged([&] { sfx.EndCurrentEventNow(); });
    return log;
  }
  // The texture maps of the banner mesh's instance (its own copy of the
  // mesh's graph), one per shape in the order of the shapes.
  static void CollectMaps(XNode* pNode, std::vector<XOglTextureMap*>& maps) {
    if (XShape* pShape = dynamic_cast<XShape*>(pNode)) {
      XSimpleShader* pShader = dynamic_cast<XSimpleShader*>(pShape->GetShader());
      if (pShader && pShader->GetTextureStages().GetCount() != 0)
        if (XOglTextureMap* pMap = dynamic_cast<XOglTextureMap*>(pShader->GetTextureStages()[0])) maps.push_back(pMap);
    }
    if (XInteriorNode* pInterior = dynamic_cast<XInteriorNode*>(pNode)) {
      ZymMF<XNode*>& children = pInterior->GetChildren();
      for (uint32_t i = 0; i < children.GetCount(); ++i) CollectMaps(children[i], maps);
    }
  }
  static std::vector<XOglTextureMap*> BannerMaps(EventsSFX& sfx) {
    std::vector<XOglTextureMap*> maps;
    BaseMesh* pBanner = sfx.GetBannerMesh();
    if (pBanner && pBanner->m_pMesh) CollectMaps(pBanner->m_pMesh->GetRoot(), maps);
    return maps;
  }
  static void ClearChanged(const std::vector<XOglTextureMap*>& maps) {
    for (XOglTextureMap* p : maps) p->SetContainerFlags(0);
  }

  std::unique_ptr<CommonGameData> m_pData;
  std::vector<ZymPtr<XImage>> m_Provided;
};

TEST_F(EventBannerTexturesTest, TexturesAreFoundByTheirAuthoredOrPlaceHolderNames) {
  struct Case {
    const char* texture;
    const char* placeHolder;
  };
  const Case cases[] = {
      {"maya:Fairway_file17", "EventPlaceHolder1"},
      {"maya:Fairway_file18", "EventPlaceHolder2"},
      {"maya:file19", "EventPlaceHolder3"},
      {"EventPlaceHolder2", "EventPlaceHolder2"},
      {"EventPlaceHolder7", "EventPlaceHolder7"},
      {"maya:Fairway_file19", nullptr},
      {"maya:file17", nullptr},
      {"Frame", nullptr},
      {"", nullptr},
      {"eventPlaceHolder1", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texture);
    const char* p = EventPlaceHolderFor(c.texture);
    if (c.placeHolder)
      EXPECT_STREQ(p, c.placeHolder);
    else
      EXPECT_EQ(p, nullptr);
  }
  EXPECT_EQ(EventPlaceHolderFor(nullptr), nullptr);
}

TEST_F(EventBannerTexturesTest, AnEventsImagesReplaceTheBannersTexturesAndTheNextEventFindsThemAgain) {
  // Event 18 has three images, event 4 one.
  XImage* pLeft = Provide("common:/ET/En/green Left.tga");
  XImage* pRight = Provide("common:/ET/En/green Right.tga");
  XImage* pShadow = Provide("common:/ET/En/shaddow.tga");
  XImage* pOverdrive = Provide("common:/ET/En/Action/event_overdrive.tga");
  EventsSFX* pSfx = StartBanners();
  ASSERT_TRUE(pSfx->GetBannerMesh() && pSfx->GetBannerMesh()->m_pMesh);

  std::vector<XOglTextureMap*> maps = BannerMaps(*pSfx);
  ASSERT_EQ(maps.size(), kNumBannerTextures);
  ClearChanged(maps);
  // The loaded bundle holds its own copies of the authored pictures.
  XImage* pFrame = maps[3]->GetTexture();
  Show(*pSfx, 18);
  const XImage* after18[kNumBannerTextures] = {pLeft, pRight, pShadow, pFrame};
  const char* names18[kNumBannerTextures] = {"EventPlaceHolder1", "EventPlaceHolder2", "EventPlaceHolder3", "Frame"};
  for (uint32_t i = 0; i < kNumBannerTextures; ++i) {
    SCOPED_TRACE(kBannerTextures[i]);
    EXPECT_EQ(maps[i]->GetTexture(), after18[i]);
    EXPECT_STREQ(maps[i]->GetTexture()->GetName().c_str(), names18[i]);
    EXPECT_EQ((maps[i]->GetContainerFlags() & kContainerFlag_Changed) != 0, i < 3);
  }

  // The next event loads its one image into the first placeholder; the
  // texture swapped before is found by the placeholder's name.
  ClearChanged(maps);
  Show(*pSfx, 4);
  EXPECT_EQ(maps[0]->GetTexture(), pOverdrive);
  EXPECT_STREQ(pOverdrive->GetName().c_str(), "EventPlaceHolder1");
  EXPECT_TRUE(maps[0]->GetContainerFlags() & kContainerFlag_Changed);
  EXPECT_EQ(maps[3]->GetTexture(), pFrame);
  EXPECT_FALSE(maps[3]->GetContainerFlags() & kContainerFlag_Changed);
}

TEST_F(EventBannerTexturesTest, AnImageThatDoesNotLoadLeavesTheBannerAsItIs) {
  // Event 19's image is nowhere.
  EventsSFX* pSfx = StartBanners();
  std::vector<XOglTextureMap*> maps = BannerMaps(*pSfx);
  ASSERT_EQ(maps.size(), kNumBannerTextures);
  ClearChanged(maps);
  std::vector<XImage*> before;
  for (XOglTextureMap* pMap : maps) before.push_back(pMap->GetTexture());
  const std::string log = Show(*pSfx, 19);
  EXPECT_NE(log.find("common:/ET/En/SurfaceType/event_green.tga"), std::string::npos) << log;
  for (uint32_t i = 0; i < kNumBannerTextures; ++i) {
    SCOPED_TRACE(kBannerTextures[i]);
    EXPECT_EQ(maps[i]->GetTexture(), before[i]);
    EXPECT_STREQ(maps[i]->GetTexture()->GetName().c_str(), kBannerTextures[i]);
    EXPECT_FALSE(maps[i]->GetContainerFlags() & kContainerFlag_Changed);
  }
}

TEST_F(EventBannerTexturesTest, APlaceHolderWithoutAPictureLeavesItsTexture) {
  // The walk itself over a graph whose placeholder 3 is missing: the other
  // two swap, the third keeps its texture.
  ZymPtr<XGroup> pRoot(ZymCreate<XGroup>());
  ZymPtr<XImage> pOwn[3];
  ZymPtr<XOglTextureMap> pMaps[3];
  const char* const names[3] = {"maya:Fairway_file17", "maya:Fairway_file18", "EventPlaceHolder9"};
  for (uint32_t i = 0; i < 3; ++i) {
    pOwn[i] = Image(names[i]);
    pMaps[i] = ZymCreate<XOglTextureMap>();
    pMaps[i]->SetTexture(pOwn[i].Get());
    ZymPtr<XSimpleShader> pShader(ZymCreate<XSimpleShader>());
    pShader->GetTextureStages().Append(pMaps[i].Get());
    ZymPtr<XShape> pShape(ZymCreate<XShape>());
    pShape->SetShader(pShader.Get());
    pRoot->GetChildren().Append(pShape.Get());
  }
  ZymPtr<EventTexturesAction> pSwap(ZymCreate<EventTexturesAction>());
  ASSERT_TRUE(pSwap);
  Logged([&] { EXPECT_EQ(pSwap->Apply(pRoot.Get()), 0); });
  EXPECT_NE(pMaps[0]->GetTexture(), pOwn[0].Get());
  EXPECT_STREQ(pMaps[0]->GetTexture()->GetName().c_str(), "EventPlaceHolder1");
  EXPECT_NE(pMaps[1]->GetTexture(), pOwn[1].Get());
  EXPECT_STREQ(pMaps[1]->GetTexture()->GetName().c_str(), "EventPlaceHolder2");
  EXPECT_EQ(pMaps[2]->GetTexture(), pOwn[2].Get());
  EXPECT_STREQ(pOwn[2]->GetName().c_str(), "EventPlaceHolder9");
}

}  // namespace
