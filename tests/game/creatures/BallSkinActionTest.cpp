// The walk that skins the ball at a creature's feet: every texture map of
// a graph takes the placeholder bitmap's picture; without a placeholder
// picture the maps keep their textures.
#include <gtest/gtest.h>

#include "XS/XGroup.h"
#include "XS/XImage.h"
#include "XS/XOglTextureMap.h"
#include "XS/XShape.h"
#include "XS/XSimpleShader.h"
#include "XS/XTexFont.h"
#include "Xrm/GRM.h"
#include "Xrm/XBitmapDescriptor.h"
#include "Xrm/XBitmapInstance.h"
#include "creatures/BallSkinAction.h"
#include "game/visuals/VisualsTestSupport.h"

using namespace vistest;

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

class BallSkinActionTest : public VisualsFixture {
 protected:
  // The shared fixture makes no bitmap instances; the placeholder needs
  // one.
  void SetUp() override {
    VisualsFixture::SetUp();
    ASSERT_EQ(ZYM_OK, XBitmapDescriptor::SetMaxInstances(2));
  }
  void TearDown() override {
    m_pRoot = nullptr;
    VisualsFixture::TearDown();
    XBitmapDescriptor::SetMaxInstances(0);
  }
  // A group of two shapes, each with a texture map holding its own image.
  void MakeBall() {
    m_pRoot = ZymCreate<XGroup>();
    for (uint32_t i = 0; i < 2; ++i) {
      m_pImages[i] = Image(i == 0 ? "Dimples" : "Stripe");
      m_pMaps[i] = ZymCreate<XOglTextureMap>();
      m_pMaps[i]->SetTexture(m_pImages[i].Get());
      m_pMaps[i]->SetContainerFlags(0);
      ZymPtr<XSimpleShader> pShader(ZymCreate<XSimpleShader>());
      pShader->GetTextureStages().Append(m_pMaps[i].Get());
      ZymPtr<XShape> pShape(ZymCreate<XShape>());
      pShape->SetShader(pShader.Get());
      m_pRoot->GetChildren().Append(pShape.Get());
    }
  }
  // The placeholder bitmap resource, its picture the image.
  void LoadPlaceholder(XImage* pImage) {
    ZymPtr<XTexFont> pFont(ZymCreate<XTexFont>());
    ZymPtr<XOglTextureMap> pMap(ZymCreate<XOglTextureMap>());
    pMap->SetEnable(true);
    pMap->SetTexture(pImage);
    pFont->GetTextureStages().Append(pMap.Get());
    ZymPtr<XBitmapDescriptor> p(ZymCreate<XBitmapDescriptor>());
    p->SetResourceId(kBallPlaceholderName);
    p->SetSectionId(1);
    p->SetStoredSceneIndex(0);
    p->SetSpriteShader(pFont.Get());
    p->SetImageSize(4, 4);
    p->SetFrameGrid(1, 1, 4, 4, 1);
    LoadBundle("bundles:/Placeholder.bdl", {{kBallPlaceholderName, p.Get()}});
  }
  void Skin() {
    ZymPtr<BallSkinAction> pSkin(ZymCreate<BallSkinAction>());
    ASSERT_TRUE(pSkin);
    EXPECT_EQ(pSkin->Apply(m_pRoot.Get()), 0);
  }

  ZymPtr<XGroup> m_pRoot;
  ZymPtr<XImage> m_pImages[2];
  ZymPtr<XOglTextureMap> m_pMaps[2];
};

TEST_F(BallSkinActionTest, EveryMapTakesThePlaceholdersPicture) {
  MakeBall();
  ZymPtr<XImage> pBall = Image("ball003");
  LoadPlaceholder(pBall.Get());
  // The picture the loaded placeholder resource holds.
  XImage* pPicture = nullptr;
  {
    ZymPtr<IXResourceInstance> pHolder;
    ASSERT_GE(GRM::CreateInstance(kBallPlaceholderName, pHolder, 255, false), 0);
    ASSERT_EQ(pHolder->GetResourceType(), (uint32_t)kResourceDescriptorType_Bitmap);
    pPicture = static_cast<XBitmapInstance*>(pHolder.Get())->GetImage();
  }
  ASSERT_TRUE(pPicture);
  pPicture->SetContainerFlags(0);
  Skin();
  for (const ZymPtr<XOglTextureMap>& pMap : m_pMaps) {
    EXPECT_EQ(pMap->GetTexture(), pPicture);
    EXPECT_TRUE(pMap->GetContainerFlags() & kContainerFlag_Changed);
  }
  EXPECT_TRUE(pPicture->GetContainerFlags() & kContainerFlag_Changed);
  EXPECT_STREQ(pPicture->GetName().c_str(), kBallPlaceholderName);
}

TEST_F(BallSkinActionTest, WithoutAPlaceholderPictureTheMapsKeepTheirTextures) {
  MakeBall();
  // No placeholder resource at all, then one whose map holds no picture.
  for (bool bResource : {false, true}) {
    SCOPED_TRACE(bResource);
    if (bResource) LoadPlaceholder(nullptr);
    Skin();
    for (uint32_t i = 0; i < 2; ++i) {
      EXPECT_EQ(m_pMaps[i]->GetTexture(), m_pImages[i].Get());
      EXPECT_FALSE(m_pMaps[i]->GetContainerFlags() & kContainerFlag_Changed);
    }
    EXPECT_STREQ(m_pImages[0]->GetName().c_str(), "Dimples");
  }
}

}  // namespace
