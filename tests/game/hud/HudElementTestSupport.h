// Shared by the tests of the HUD elements that follow the creatures: a small
// game around them (the common game data, the collision and creature
// managers with two creatures, the second one current), the meta sprites
// started with a plain "HUD3D" sheet as their resource 13, and the
// manager's part of the creature tracker written by hand.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "XBase/ZymPtr.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "XS/XGroup.h"
#include "XS/XImage.h"
#include "XS/XOglTextureMap.h"
#include "XS/XShape.h"
#include "XS/XSpriteSet.h"
#include "XS/XTexFont.h"
#include "Xrm/XBitmapDescriptor.h"
#include "Xrm/XSpriteSetDescriptor.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "game/visuals/VisualsTestSupport.h"
#include "hud/PlobTracker.h"
#include "physics/CollisionMan.h"

namespace hudtest {

// The meta-sprite scene of the HUD.
constexpr unsigned char kHudScene = 18;

// The small game, for a fixture of the visuals tests (Base).
template <class Base>
class HudFixture : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    if (this->HasFatalFailure() || this->IsSkipped()) return;
    m_pData = std::make_unique<CommonGameData>();
    this->LoadMesh("flimzo", {{"Base", 1.0f}});
    LoadSpriteSet("HUD3D");
    StartGame();
  }
  void TearDown() override {
    StopGame();
    Base::TearDown();
  }

  // A bundle holding a sprite-set resource of the name as the game's
  // bundles make them: screen-aligned sprites under a font whose one stage
  // maps a white opaque picture, so that sprites show their own colour.
  void LoadSpriteSet(const char* pName) {
    ZymPtr<XImage> pImage(ZymCreate<XImage>());
    pImage->SetFormat(kImageFormat_A8R8G8B8);
    pImage->SetWidth(4);
    pImage->SetHeight(4);
    ASSERT_EQ(ZYM_OK, pImage->Initialize());
    uint8_t* pData = pImage->GetData().Edit(pImage->GetData().GetCount());
    std::memset(pData, 0xFF, pImage->GetData().GetCount());
    ZymPtr<XOglTextureMap> pStage(ZymCreate<XOglTextureMap>());
    pStage->SetEnable(true);
    pStage->SetTexture(pImage.Get());
    ZymPtr<XTexFont> pFont(ZymCreate<XTexFont>());
    pFont->SetTextureStage(pStage.Get());
    ZymPtr<XSpriteSet> pGeometry(ZymCreate<XSpriteSet>());
    ZymPtr<XShape> pShape(ZymCreate<XShape>());
    pShape->SetShader(pFont.Get());
    pShape->SetGeometry(pGeometry.Get());
    ZymPtr<XGroup> pGroup(ZymCreate<XGroup>());
    pGroup->GetChildren().Append(pShape.Get());
    ZymPtr<XSpriteSetDescriptor> p(ZymCreate<XSpriteSetDescriptor>());
    p->SetResourceId(pName);
    p->SetSectionId(1);
    p->SetStoredSceneIndex(kHudScene);
    p->SetGroup(pGroup.Get());
    p->SetShape(pShape.Get());
    p->SetFrameGrid(1, 1, 4, 4, 1);
    this->LoadBundle((std::string("bundles:/") + pName + ".bdl").c_str(), {{pName, p.Get()}});
  }

  // A bundle at the path holding a bitmap resource of the name, a blank
  // 4 x 4 picture in the meta-sprite scene, as a picture placeholder is.
  void LoadBitmap(const char* pName, const char* pBundle, unsigned char scene) {
    ZymPtr<XImage> pImage(ZymCreate<XImage>());
    pImage->SetWidth(4);
    pImage->SetHeight(4);
    pImage->SetMipLevels(1);
    pImage->SetFormat(kImageFormat_A8R8G8B8);
    ASSERT_EQ(ZYM_OK, pImage->Initialize());
    ZymPtr<XTexFont> pShader(ZymCreate<XTexFont>());
    ZymPtr<XOglTextureMap> pMap(ZymCreate<XOglTextureMap>());
    pMap->SetEnable(true);
    pMap->SetTexture(pImage.Get());
    pShader->GetTextureStages().Append(pMap.Get());
    ZymPtr<XBitmapDescriptor> p(ZymCreate<XBitmapDescriptor>());
    p->SetResourceId(pName);
    p->SetSectionId(1);
    p->SetStoredSceneIndex(scene);
    p->SetSpriteShader(pShader.Get());
    p->SetImageSize(4, 4);
    p->SetFrameGrid(1, 1, 4, 4, 1);
    this->LoadBundle(pBundle, {{pName, p.Get()}});
  }

  // The collision and creature managers, two creatures (index 1 current,
  // active, idle) and the meta sprites with resource 13.
  void StartGame();
  void StopGame();

  // The current creature at the world position, facing and aiming so,
  // holding the weapon.
  void Pose(const XVector3& position, uint32_t facing, float aimDegrees, uint32_t weapon);
  // The tracker's class-wide tables as the manager writes them: the HUD
  // position of creature index i and the HUD scale; every other entry far
  // away.
  static void Track(uint32_t index, const XVector2f& hud, const XVector2f& scale);

  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<CollisionMan> m_pCollisions;
  ZymPtr<PlobMan> m_pPlobs;
  Plob* m_pPlob = nullptr;
  PlobTracker m_Tracker;
};

// The two fixtures: without and with frames drawn.
using HudElementFixture = HudFixture<vistest::VisualsFixture>;
using HudDrawFixture = HudFixture<vistest::RenderFixture>;

// Starts and stops what the fixtures share.
void StartGame(std::unique_ptr<CommonGameData>& data, ZymPtr<CollisionMan>& collisions, ZymPtr<PlobMan>& plobs,
               Plob*& pPlob);
void StopGame(std::unique_ptr<CommonGameData>& data, ZymPtr<CollisionMan>& collisions, ZymPtr<PlobMan>& plobs,
              Plob*& pPlob);
void Pose(Plob* pPlob, const XVector3& position, uint32_t facing, float aimDegrees, uint32_t weapon);
void Track(uint32_t index, const XVector2f& hud, const XVector2f& scale);

template <class Base>
void HudFixture<Base>::StartGame() {
  hudtest::StartGame(m_pData, m_pCollisions, m_pPlobs, m_pPlob);
}
template <class Base>
void HudFixture<Base>::StopGame() {
  hudtest::StopGame(m_pData, m_pCollisions, m_pPlobs, m_pPlob);
}
template <class Base>
void HudFixture<Base>::Pose(const XVector3& position, uint32_t facing, float aimDegrees, uint32_t weapon) {
  hudtest::Pose(m_pPlob, position, facing, aimDegrees, weapon);
}
template <class Base>
void HudFixture<Base>::Track(uint32_t index, const XVector2f& hud, const XVector2f& scale) {
  hudtest::Track(index, hud, scale);
}

}  // namespace hudtest
