// Shared by the interactive object tests: the course kinds' golf world on
// the entity-visuals fixture (the ball in flight, the turn logic in its
// ending-turn state, the match statistics and golf scoring), with the
// aiming path dots, a landscape of half-unit pixels with flat ground from
// row kGroundRow down on its left half, the "Null" node resource, and
// object meshes whose "Enter", "Exit" and "Hand" locators sit at given
// places. A test object records its captures and releases.
#pragma once

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "XS/XGraphSet.h"
#include "XS/XGroup.h"
#include "XS/XTransform.h"
#include "XSAnim/XAnimClipLibrary.h"
#include "XSAnim/XSAnimUnit.h"
#include "Xrm/XMeshDescriptor.h"
#include "Xrm/XNullDescriptor.h"
#include "camera/PathDots.h"
#include "course/InteractiveObj.h"
#include "game/course/kinds/CourseKindsTestSupport.h"
#include "landscape/LandscapeMan.h"
#include "visuals/BaseMesh.h"

namespace objtest {

// A locator node of a test mesh, at (x, y) from the mesh's origin.
struct Locator {
  std::string name;
  float x;
  float y;
};

// An object whose kind is chosen by the test; it counts the captures and
// releases that reach it and does nothing else of its own.
class TestObj : public InteractiveObj {
 public:
  uint32_t m_uType = kType_Plain;
  uint32_t m_uCaptures = 0;
  uint32_t m_uReleases = 0;
  uint32_t GetType() override { return m_uType; }
  using InteractiveObj::Activate;
  void Activate(Round* pRound) override {
    ++m_uCaptures;
    InteractiveObj::Activate(pRound);
  }
  void Deactivate() override {
    ++m_uReleases;
    InteractiveObj::Deactivate();
  }
  // Lets go of the held ball without touching it.
  void DropAndForget() { DropHeldRound(); }
};

class ObjectsFixture : public coursekinds::KindsFixture {
 public:
  static constexpr float kUnit = 0.5f;
  static constexpr int32_t kWidth = 512;
  static constexpr int32_t kHeight = 256;
  static constexpr int32_t kGroundRow = 200;
  static constexpr int32_t kGroundColumns = 256;
  // The test meshes' locators: "Enter" up and to the right of the origin,
  // "Exit" up and to the left, "Hand" below the enter point.
  static constexpr float kEnterX = 2.0f, kEnterY = 3.0f;
  static constexpr float kExitX = -4.0f, kExitY = 5.0f;
  static constexpr float kHandX = 2.0f, kHandY = 1.0f;

 protected:
  void SetUp() override {
    m_pPoolSettings = kPools;
    coursekinds::KindsFixture::SetUp();
    if (HasFatalFailure()) return;
    m_pDots = std::make_unique<PathDots>();
    m_pLand = ZymCreate<LandscapeMan>();
    BaseLandscape& land = m_pLand->GetLandscape();
    land.SetBaseWorldUnitsPerPixel(kUnit);
    golftest::Quiet([&] { ASSERT_TRUE(land.CreateBlankLandscape(kWidth, kHeight, false, XColor4ub{0, 0, 0, 0})); });
    for (int32_t row = kGroundRow; row < kHeight; ++row)
      for (int32_t x = 0; x < kGroundColumns; ++x) land.SetPixel(x, row, XColor4ub{90, 60, 30, 255});
    for (uint32_t i = 0; i < 9; ++i) land.UpdateCollisionMap();
    ZymPtr<XNullDescriptor> pNull(ZymCreate<XNullDescriptor>());
    pNull->SetResourceId("Null");
    LoadBundle("bundles:/ObjectsNull.bdl", {{"Null", pNull.Get()}});
  }
  void TearDown() override {
    for (ZymPtr<InteractiveObj>& p : m_Made) p->CleanUp();
    m_Made.clear();
    m_pLand = nullptr;
    m_pDots.reset();
    coursekinds::KindsFixture::TearDown();
  }

  // A mesh of the name with the clips and the locators (and the descriptor
  // flags given).
  void LoadObjectMesh(const char* pName, const std::vector<vistest::Clip>& clips,
                      const std::vector<Locator>& locators = {{"Enter", kEnterX, kEnterY},
                                                              {"Exit", kExitX, kExitY},
                                                              {"Hand", kHandX, kHandY}},
                      uint16_t flags = 0) {
    ZymPtr<XMeshDescriptor> pMesh(ZymCreate<XMeshDescriptor>());
    pMesh->SetResourceId(pName);
    pMesh->SetSectionId(1);
    pMesh->SetFlags(flags);
    ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
    ZymPtr<XGroup> pRoot(ZymCreate<XGroup>());
    pRoot->SetName(XString(pName));
    for (const Locator& l : locators) {
      ZymPtr<XGroup> pNode(ZymCreate<XGroup>());
      pNode->SetName(XString(l.name.c_str()));
      ZymPtr<XTransform> pTransform(ZymCreate<XTransform>());
      pTransform->SetTranslate({l.x, l.y, 0.0f});
      pNode->SetCore(pTransform.Get());
      pRoot->GetChildren().Append(pNode.Get());
    }
    pSet->AddItem(GUID_GeometryGraph, pRoot.Get(), XString("Geometry"));
    ZymPtr<XAnimClipLibrary> pClips;
    if (!clips.empty()) {
      pClips = ZymCreate<XAnimClipLibrary>();
      for (const vistest::Clip& clip : clips) {
        AnimClipInfo info{XString(clip.name.c_str()), clip.length};
        pClips->AddClip(&info, nullptr, 0);
      }
      pClips->Optimize();
      pSet->AddItem(GUID_AnimClipLibrary, pClips.Get(), XString("Clips"));
    }
    ASSERT_EQ(ZYM_OK, pMesh->SetGraphSet(pSet.Get()));
    pMesh->SetStoredSceneIndex(3);
    const std::string bundle = std::string("bundles:/") + pName + ".bdl";
    LoadBundle(bundle.c_str(), {{pName, pMesh.Get()}});
  }

  // An object of the class set up as the manager does (names, collision
  // box, Initialize), placed at the point with the capture radius.
  template <class T = TestObj>
  T& Make(const char* pResource, XVector3 at, float radius = 16.0f) {
    ZymPtr<T> p = ZymCreate<T>();
    p->SetNames(XString(pResource), XString(""), XString("Events/Object"));
    p->SetCollisionAttributes(2.0f, 2.0f, XVector3{0.0f, 1.0f, 0.0f});
    golftest::Quiet([&] { p->Initialize(); });
    p->SetCaptureRadius(radius);
    p->m_fGravityFactor = 0.0f;
    p->SetPosition(at, true);
    p->SetStartPosition(at);
    m_Made.push_back(ZymPtr<InteractiveObj>(p.Get()));
    return *p;
  }
  // One frame and one logic step of the object at the time, as the task
  // tree runs them (the graphic update places the mesh, the logic step
  // reads its locators).
  void Step(InteractiveObj& object, uint32_t time) {
    golftest::Quiet([&] {
      object.GraphicUpdate(time);
      object.LogicUpdate(time);
    });
  }
  // The first byte at which two records differ (or their common length
  // when one ends early), -1 when they are equal.
  static long FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i)
      if (a[i] != b[i]) return (long)i;
    return a.size() == b.size() ? -1 : (long)n;
  }
  // Enter and exit points of an object at (x, y) with the test mesh.
  static XVector3 EnterOf(const XVector3& at) { return XVector3{at.x + kEnterX, at.y + kEnterY, 0.0f}; }
  static XVector3 ExitOf(const XVector3& at) { return XVector3{at.x + kExitX, at.y + kExitY, 0.0f}; }

  static constexpr ZymConfigVar kPools[] = {{"GRM.MaxMeshes", "32"}, {"GRM.MaxCustom", "8"}, {"GRM.MaxSpriteSets", "8"},
                                            {"GRM.MaxText", "20"},   {"GRM.MaxNulls", "32"}, {nullptr, nullptr}};

  std::unique_ptr<PathDots> m_pDots;
  ZymPtr<LandscapeMan> m_pLand;
  std::vector<ZymPtr<InteractiveObj>> m_Made;
};

}  // namespace objtest
