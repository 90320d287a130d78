// Shared by the camera tests: fake neighbours (turn state, the current
// creature, the club, the intro, the golf ball, sheep hits, the pointer
// frame), and a fixture with an engine
// camera whose frustum is 1 wide and 0.6 high, a landscape of the given
// size and a replay manager that can be put into replaying.
#pragma once

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "XBase/Vezed.h"
#include "XS/IXCamera.h"
#include "XS/XCamera.h"
#include "core/GameOptions.h"
#include "creatures/api/CreaturesFallback.h"
#include "frontend/api/WindowsFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "game/visuals/VisualsTestSupport.h"
#include "golf/api/WeaponsFallback.h"
#include "hud/api/HudFallback.h"
#include "input/ReplayMan.h"
#include "landscape/LandscapeMan.h"
#include "scoring/api/StatsFallback.h"
#include "turns/api/TurnsFallback.h"

namespace cameratest {

// The world around the cameras, through every slot they ask: the turn
// logic, the current creature, the weapon manager, the intro fly-over and
// the shot's sheep hits and the pointer's frame.
class FakeNeighbours : public TurnsFallback,
                       public CreaturesFallback,
                       public WeaponsFallback,
                       public HudFallback,
                       public StatsFallback,
                       public WindowsFallback {
 public:
  uint32_t m_uTurnState = 0;
  bool m_bBlocked = false;
  bool m_bPlob = false;
  XVector3 m_vPlob{0.0f, 0.0f, 0.0f};
  uint32_t m_uFacing = 1;
  uint32_t m_uClub = 0;
  bool m_bIntro = false;
  uint32_t m_uIntroState = 0;
  int32_t m_nBall = -1;
  uint32_t m_uSheep = 0;
  std::vector<uint32_t> m_PointerFrames;

  uint32_t GetTurnState() override { return m_uTurnState; }
  bool IsCameraInputBlocked() override { return m_bBlocked; }
  bool GetCurrentPlobFacing(XVector3& position, uint32_t& facing) override {
    position = m_vPlob;
    facing = m_uFacing;
    return m_bPlob;
  }
  uint32_t GetCurrentClub() override { return m_uClub; }
  bool IsIntroSequenceInProgress(uint32_t& state) override {
    state = m_uIntroState;
    return m_bIntro;
  }
  int32_t GetGolfBallTrackableId() override { return m_nBall; }
  uint32_t GetSheepHitCount() override { return m_uSheep; }
  void SetPointerFrame(uint32_t frame) override { m_PointerFrames.push_back(frame); }
};

inline ZymPtr<IXCamera> NewEngineCamera(float fw = 1.0f, float fh = 0.6f) {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_XCamera);
  ZymPtr<IXCamera> pCamera;
  void* pv = nullptr;
  if (pObject != nullptr && ZYM_SUCCEEDED(pObject->QueryInterface(IID_IXCamera, &pv)))
    pCamera.Attach(static_cast<IXCamera*>(pv));
  if (pCamera) {
    XFrustum f = XFrustum::Default;
    f.Left = -fw * 0.5f;
    f.Right = fw * 0.5f;
    f.Bottom = -fh * 0.5f;
    f.Top = fh * 0.5f;
    pCamera->SetFrustum(&f);
  }
  return pCamera;
}

class CameraFixture : public vistest::VisualsFixture {
 protected:
  void SetUp() override {
    VisualsFixture::SetUp();
    GameOptions::Reset();
    m_pEngineCamera = NewEngineCamera();
    ASSERT_TRUE(m_pEngineCamera);
  }
  void TearDown() override {
    m_pReplay = nullptr;
    m_pLand = nullptr;
    m_pEngineCamera = nullptr;
    VisualsFixture::TearDown();
  }
  // A blank landscape of the size in pixels at 0.24 world units a pixel.
  void MakeLand(int32_t width, int32_t height) {
    m_pLand = ZymCreate<LandscapeMan>();
    BaseLandscape& land = m_pLand->GetLandscape();
    land.SetBaseWorldUnitsPerPixel(0.24f);
    vistest::Logged([&] { ASSERT_TRUE(land.CreateBlankLandscape(width, height, false, XColor4ub{0, 0, 0, 0})); });
  }
  // A replay manager playing a recording of one step.
  void StartReplay() {
    m_pReplay = ZymCreate<ReplayMan>();
    m_pReplay->Initialize();
    std::vector<uint8_t> file(4 + 4 + ReplayMan::kRecordSize, 0);
    file[0] = 1;
    file[4] = 1;
    file[8] = 1;
    file[8 + ReplayMan::kSourceOffset] = 3;
    ASSERT_EQ(m_pReplay->LoadSegmentedReplay(file.data(), (uint32_t)file.size()), ZYM_OK);
    ASSERT_EQ(m_pReplay->PlayReplay(0, false), ZYM_OK);
    ASSERT_EQ(m_pReplay->GetState(), ReplayMan::kState_Replaying);
  }

  FakeNeighbours m_Fake;
  ScopedGameInterface<ITurns> m_UseTurn{g_Turns, &m_Fake};
  ScopedGameInterface<ICreatures> m_UsePlob{g_Creatures, &m_Fake};
  ScopedGameInterface<IWeapons> m_UseWeapons{g_Weapons, &m_Fake};
  ScopedGameInterface<IHud> m_UseIntro{g_Hud, &m_Fake};
  ScopedGameInterface<IStats> m_UseSheep{g_Stats, &m_Fake};
  ScopedGameInterface<IWindows> m_UsePointer{g_Windows, &m_Fake};
  ZymPtr<IXCamera> m_pEngineCamera;
  ZymPtr<LandscapeMan> m_pLand;
  ZymPtr<ReplayMan> m_pReplay;
};

}  // namespace cameratest
