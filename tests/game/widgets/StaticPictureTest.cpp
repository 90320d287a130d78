// The static pictures: a static graphic's frame, colour, selectability and
// pulse as the focus and its enabled state change; a static mesh's
// animations, pulse and visibility, and its mesh swap.
#include <gtest/gtest.h>
#include <string>

#include "Xrm/XMeshInstance.h"
#include "Xrm/XSpriteSetInstance.h"
#include "game/widgets/MenuItemTestSupport.h"
#include "widgets/StaticGraphic.h"
#include "widgets/StaticMesh.h"

namespace staticpicture {

using itemtest::V;

// Places the picture under test directly on the fixture's menu. The tests move the focus or change
// the enabled state, then call GraphicUpdate by hand, since that is where the pictures take on
// their new look.
class StaticPictureTest : public itemtest::ItemFixture {
 protected:
  void FocusOn(BaseWindow* pWindow) { m_pManager->GetFocusHelper().FocusOn(pWindow); }
};

TEST_F(StaticPictureTest, AStaticGraphicFollowsTheFocusAndItsEnabledState) {
  ZymPtr<XSpriteSetDescriptor> pSheet = itemtest::Sheet("Pic", 64, 64);
  LoadBundle("bundles:/Pic.bdl", {{"Pic", pSheet.Get()}});
  // Frame 2 is shown at rest and frame 7 with the focus. The scale holds half extents, so 6 by 3
  // gives a window of 12 by 6.
  ZymPtr<StaticGraphic> p = StaticGraphic::Create("Pic1", "Pic", XVector3{4.0f, 5.0f, 0.0f}, XVector3{6.0f, 3.0f, 1.0f},
                                                  2, 7, m_pMenu, nullptr);
  ASSERT_TRUE(p);
  XSpriteSetInstance* pSprites = p->GetGraphic();
  ASSERT_NE(nullptr, pSprites);
  EXPECT_STREQ("Pic1", p->GetIdentifier().c_str());
  EXPECT_EQ(m_pMenu, p->GetParent());
  EXPECT_EQ("(4, 5, 0)", V(p->RelativePosition()));
  EXPECT_EQ("(12, 6)", V(p->GetSize()));
  EXPECT_EQ(1u, pSprites->GetNumSprites());

  struct Step {
    const char* pName;
    bool bFocus;
    // The steps share one graphic and build on each other: a 0 keeps the state left by the step
    // before, and "enabled again" relies on the step that disabled it.
    int enable;  // 1 enable, -1 disable, 0 leave
    uint8_t frame;
    uint8_t grey;
    bool bSelectable;
    const char* pScale;
  };
  // At time 0 the pulse is at its top: a sixth of the x scale, the y scale
  // following the x scale.
  const Step steps[] = {
      {"at rest", false, 0, 2, 220, true, "(6, 3, 1)"},       {"with the focus", true, 0, 7, 255, true, "(7, 7, 1)"},
      {"focus gone", false, 0, 2, 220, true, "(6, 3, 1)"},    {"disabled", false, -1, 2, 100, false, "(6, 3, 1)"},
      {"enabled again", false, 1, 2, 220, true, "(6, 3, 1)"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.pName);
    // Focus leaves the graphic by going to the menu. The cast gives both branches of the
    // conditional a common pointer type.
    FocusOn(s.bFocus ? static_cast<BaseWindow*>(p.Get()) : m_pMenu);
    if (s.enable > 0) p->Enable();
    if (s.enable < 0) p->Disable();
    p->GraphicUpdate(0);
    EXPECT_EQ(s.frame, pSprites->EditSpriteFrames()[0]);
    const XColor4ub colour = pSprites->EditSpriteColors()[0];
    EXPECT_EQ((XColor4ub{s.grey, s.grey, s.grey, 255}), colour);
    EXPECT_EQ(s.bSelectable, p->IsSelectable());
    // With the focus the x scale is 6 + 6 / 6 = 7, and y takes the same 7 instead of growing from
    // its own 3.
    EXPECT_EQ(s.pScale, V(pSprites->GetScale()));
    EXPECT_EQ(1, pSprites->EditSpriteVisibilities()[0]);
  }
  // New frames show at once; a hidden parent hides the graphic.
  p->ChangeIndexes(4, 5);
  EXPECT_EQ(4, pSprites->EditSpriteFrames()[0]);
  // The parent's visibility reaches the sprites only with the next GraphicUpdate, in both
  // directions.
  m_pMenu->SetVisible(false);
  p->GraphicUpdate(0);
  EXPECT_FALSE(pSprites->GetVisibility());
  m_pMenu->SetVisible(true);
  p->GraphicUpdate(0);
  EXPECT_TRUE(pSprites->GetVisibility());
}

TEST_F(StaticPictureTest, AStaticMeshPlaysItsHoverAnimationOrElsePulses) {
  // The two meshes differ in their number of clips, which later proves that the swap really
  // changed the mesh.
  LoadMesh("Ball", {{"Idle", 1.0f}, {"Hover", 1.0f}});
  LoadMesh("Cube", {{"Idle", 1.0f}});
  for (const char* pHover : {"", "Hover"}) {
    SCOPED_TRACE(pHover);
    // On the second pass this takes the focus back, so that the new mesh starts at rest.
    FocusOn(m_pMenu);
    ZymPtr<StaticMesh> p = StaticMesh::Create("Mesh", "Ball", XVector3{0.0f, 0.0f, 0.0f}, XVector2f{30.0f, 20.0f},
                                              XVector3{5.0f, 2.0f, 1.0f}, "Idle", pHover, m_pMenu, nullptr);
    ASSERT_TRUE(p);
    XMeshInstance* pMesh = p->GetMesh();
    ASSERT_NE(nullptr, pMesh);
    EXPECT_EQ("(30, 20)", V(p->GetSize()));
    const uint32_t idle = p->GetAnimHandle();
    EXPECT_NE(StaticMesh::kNoAnim, idle) << "the idle animation starts with the window";
    p->GraphicUpdate(0);
    EXPECT_EQ("(5, 2, 1)", V(pMesh->GetScale()));
    EXPECT_TRUE(pMesh->GetVisibility());

    FocusOn(p.Get());
    p->GraphicUpdate(0);
    // With a hover clip the focus swaps animations and leaves the scale alone. Without one the
    // idle animation stops and the mesh pulses: x is 5 + 5 / 5 = 6 at time 0, and y follows x.
    if (*pHover) {
      EXPECT_NE(StaticMesh::kNoAnim, p->GetAnimHandle());
      EXPECT_NE(idle, p->GetAnimHandle()) << "the hover animation replaces the idle one";
      EXPECT_EQ("(5, 2, 1)", V(pMesh->GetScale())) << "no pulse with a hover animation";
    } else {
      EXPECT_EQ(StaticMesh::kNoAnim, p->GetAnimHandle()) << "no hover animation to play";
      EXPECT_EQ("(6, 6, 1)", V(pMesh->GetScale())) << "a fifth of the x scale at the pulse's top";
    }

    // The current name keeps the mesh and its animation; another swaps it.
    const uint32_t handle = p->GetAnimHandle();
    p->ChangeMesh("Ball");
    EXPECT_EQ(pMesh, p->GetMesh());
    EXPECT_EQ(handle, p->GetAnimHandle());
    p->ChangeMesh("Cube");
    ASSERT_NE(nullptr, p->GetMesh());
    EXPECT_STREQ("Cube", p->GetResourceName().c_str());
    EXPECT_EQ(1u, p->GetMesh()->GetNumAnims()) << "the cube's one clip, not the ball's two";
    // The swap does not carry the running animation over, so the new mesh starts with none.
    EXPECT_EQ(StaticMesh::kNoAnim, p->GetAnimHandle());
    // The new instance must hang below the window's own resource, or it would not move with the
    // window.
    EXPECT_EQ(p->GetWindowPart().GetResource(), p->GetMesh()->GetParent());

    // Disabled, the mesh hides.
    p->Disable();
    // Disabling takes effect on the mesh with this update. A static graphic in the same state
    // stays visible and only turns grey.
    p->GraphicUpdate(0);
    EXPECT_FALSE(p->GetMesh()->GetVisibility());
    // Takes the window off the menu, so that the next pass does not add a second child with the
    // same name.
    m_pMenu->RemoveChildWindow(p.Get());
  }
}

}  // namespace staticpicture
