// Shared by the tests of the cannon, teleport, warp and cable car: the
// interactive objects' world (ObjectsTestSupport.h) with the object
// manager made over a hole without placements (its pad and power-up club
// are what the kinds read), a logic clock stepping the objects with their
// meshes as the task tree runs them, and the ball's speed and direction.
#pragma once

#include <cmath>
#include <initializer_list>

#include "course/InteractiveObjMan.h"
#include "game/course/objects/ObjectsTestSupport.h"

namespace objkindstest {

class ObjKindsFixture : public objtest::ObjectsFixture {
 public:
  static constexpr uint32_t kCourse = 1;
  static constexpr uint32_t kHole = 7;
  static constexpr uint32_t kStep = 16;

 protected:
  void SetUp() override {
    ObjectsFixture::SetUp();
    if (HasFatalFailure()) return;
    m_pData->GetGameData().m_nCurrentCourse = kCourse;
    m_pData->GetGameData().m_nCurrentHole = kHole;
    RuvaCourseCatalogue::CourseInfo& course = *m_pData->GetCourseInfo(kCourse);
    course.m_NumObjectTypes = 0;
    course.m_NumObjects[kHole] = 0;
    course.m_NumWaypoints[kHole] = 0;
    m_pMan = ZymCreate<InteractiveObjMan>();
    golftest::Quiet([&] { m_pMan->Initialize(); });
  }
  void TearDown() override {
    m_pMan = nullptr;
    ObjectsFixture::TearDown();
  }
  // The action button of the manager's pad.
  void Hold(bool bHeld) {
    if (bHeld)
      m_pMan->GetPad().m_uHeld |= InteractiveObjMan::kActionButton;
    else
      m_pMan->GetPad().m_uHeld &= ~InteractiveObjMan::kActionButton;
  }
  // One logic step of the clock for each object in order: its frame, its
  // step, then its meshes' steps (children after their parent).
  void Tick(std::initializer_list<InteractiveObj*> objects) {
    m_uNow += kStep;
    for (InteractiveObj* p : objects) {
      Step(*p, m_uNow);
      golftest::Quiet([&] {
        for (TaskObject* pChild = p->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
          pChild->LogicUpdate(m_uNow);
      });
    }
  }
  float BallSpeed() const {
    const XVector3& v = m_pBall->GetVelocity();
    return std::sqrt(v.x * v.x + v.y * v.y);
  }
  bool BallHeld() const { return (m_pBall->m_uRoundFlags & Round::kInCourseObject) != 0; }

  ZymPtr<InteractiveObjMan> m_pMan;
  uint32_t m_uNow = 1000;
};

}  // namespace objkindstest
