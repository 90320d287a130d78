// The camera area's services and the collision manager's: the game flow
// makes and finds the camera manager through the entity visuals; the
// landscape reaches the collision manager's bodies and course areas and has
// the game camera frame a newly loaded landscape. Without a manager each answers as the fallback does.
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "CameraTestSupport.h"
#include "camera/CameraMan.h"
#include "camera/CamerasService.h"
#include "camera/RuvaCamera.h"
#include "data/CommonGameData.h"
#include "physics/CollidableEntity.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"

using namespace cameratest;

namespace {

class CameraServicesTest : public CameraFixture {
 protected:
  void TearDown() override {
    if (m_pCameras) m_pCameras->CleanUp();
    m_pCameras = nullptr;
    m_Bodies.clear();
    m_pCollisions = nullptr;
    CameraFixture::TearDown();
  }
  // A resting body with a volume of the class at the point.
  void Body(float x, float y, uint32_t collisionClass) {
    ZymPtr<CollidableEntity> p(ZymCreate<CollidableEntity>());
    p->Initialize();
    p->SetPosition(x, y, false);
    CollisionVolume v;
    v.m_fHalfWidth = 1.0f;
    v.m_fHalfHeight = 1.0f;
    v.m_vCentre = XVector3{x, y, 0.0f};
    p->AddCollisionVolume(v);
    p->SetCollisionClass(collisionClass);
    p->EnableCollisions(CollisionMan::kMaskEverything);
    m_Bodies.push_back(p);
  }

  ZymPtr<TaskObject> m_pCameras;
  ZymPtr<CollisionMan> m_pCollisions;
  std::vector<ZymPtr<CollidableEntity>> m_Bodies;
};

TEST_F(CameraServicesTest, TheFlowMakesAndFindsTheCameraManager) {
  CamerasService& service = CamerasService::Instance();
  EXPECT_EQ(service.GetCameraMan(), nullptr);
  m_pCameras = ZymPtr<TaskObject>(service.CreateCameraMan(m_pEngineCamera));
  ASSERT_TRUE(m_pCameras);
  EXPECT_EQ(service.GetCameraMan(), m_pCameras.Get());
  EXPECT_EQ(CameraMan::c_pTheInstance, m_pCameras.Get());
  // Made but not initialised: the golf camera comes with the initialisation.
  EXPECT_EQ(CameraMan::GetTheCamera(), nullptr);
  m_pCameras->Initialize();
  EXPECT_NE(CameraMan::GetTheCamera(), nullptr);
  m_pCameras->CleanUp();
  m_pCameras = nullptr;
  EXPECT_EQ(service.GetCameraMan(), nullptr);
}

TEST_F(CameraServicesTest, PlacementsSeeTheCollisionManagersBodies) {
  CollisionsService& service = CollisionsService::Instance();
  float xs[2] = {-1.0f, -1.0f};
  uint32_t classes[2] = {99, 99};
  EXPECT_EQ(service.FindBodies(XVector3{0.0f, 0.0f, 0.0f}, 10.0f, xs, classes, 2), 0u);
  m_pCollisions = ZymCreate<CollisionMan>();
  m_pCollisions->Initialize();
  EXPECT_EQ(service.FindBodies(XVector3{0.0f, 0.0f, 0.0f}, 10.0f, xs, classes, 2), 0u);
  Body(1.0f, 0.0f, 0x4);
  Body(3.0f, 0.0f, 0x8);
  Body(5.0f, 0.0f, 0x10);
  Body(90.0f, 0.0f, 0x4);
  // Three in reach, the first two written.
  EXPECT_EQ(service.FindBodies(XVector3{3.0f, 0.0f, 0.0f}, 4.0f, xs, classes, 2), 2u);
  EXPECT_EQ(xs[0], 1.0f);
  EXPECT_EQ(xs[1], 3.0f);
  EXPECT_EQ(classes[0], 0x4u);
  EXPECT_EQ(classes[1], 0x8u);
  EXPECT_EQ(service.FindBodies(XVector3{3.0f, 0.0f, 0.0f}, 4.0f, nullptr, nullptr, 8), 3u);
  EXPECT_EQ(service.FindBodies(XVector3{50.0f, 0.0f, 0.0f}, 4.0f, xs, classes, 2), 0u);
}

TEST_F(CameraServicesTest, ANewLandscapeSetsUpTheCourseAreasAndFramesTheCamera) {
  CollisionsService& collisions = CollisionsService::Instance();
  CamerasService& cameras = CamerasService::Instance();
  collisions.SetUpCollisionAreas();
  cameras.FitCameraToLandscape();

  MakeLand(1024, 512);
  // One area on the current hole, in level pixels.
  auto pData = std::make_unique<CommonGameData>();
  pData->GetGameData().m_nCurrentCourse = 1;
  pData->GetGameData().m_nCurrentHole = 2;
  auto pCourse = std::make_unique<RuvaCourseCatalogue::CourseInfo>();
  pCourse->m_NumCollisionAreas[2] = 1;
  RuvaCourseCatalogue::CollisionArea& area = pCourse->m_CollisionAreas[2][RuvaCourseCatalogue::kMaxCollisionAreas - 1];
  area = RuvaCourseCatalogue::CollisionArea{};
  area.m_fLevelX = 100.0f;
  area.m_fLevelY = 50.0f;
  area.m_nDiameter = 50;
  area.m_bActive = 1;
  m_pCollisions = ZymCreate<CollisionMan>();
  m_pCollisions->Initialize();
  m_pCollisions->SetCourseInfo(pCourse.get());
  collisions.SetUpCollisionAreas();
  EXPECT_FLOAT_EQ(area.m_fWorldX, 100.0f * 0.24f);
  EXPECT_EQ(area.m_nWorldDiameter, 12u);

  m_pCameras = ZymCreate<CameraMan>();
  m_pCameras->Initialize();
  RuvaCamera* pCamera = CameraMan::GetTheCamera();
  ASSERT_TRUE(pCamera);
  static_cast<CameraMan*>(m_pCameras.Get())->SetCamera(m_pEngineCamera);
  cameras.FitCameraToLandscape();
  EXPECT_FLOAT_EQ(pCamera->m_fBoundsCentreX, 1024.0f * 0.24f * 0.5f);
  EXPECT_EQ(pCamera->m_fZoomDistance, GameOptions::GetCameraZoom(2));
  m_pCollisions->SetCourseInfo(nullptr);
}

}  // namespace
