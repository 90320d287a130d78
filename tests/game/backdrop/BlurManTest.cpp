// The blur overlays: three slots of blur-effect nodes in scene roots, the
// theme tint dimmed for replays and put back, the dark overlay made once
// however often it is asked for, updates that never fill a free slot, and
// slot numbers beyond the three ignored.
#include <cstdint>
#include <gtest/gtest.h>

#include "XS/XBlurEffect.h"
#include "XS/XGroup.h"
#include "backdrop/BlurMan.h"
#include "game/visuals/VisualsTestSupport.h"

namespace {

class BlurManTest : public vistest::VisualsFixture {
 protected:
  // The blur effects among the children of the scene's root.
  uint32_t EffectsIn(unsigned char scene) {
    XContainer* pRoot = m_pGrm->GetSceneRoot(scene);
    if (!pRoot || !pRoot->GetClass()->IsA(&XGroup::c_class)) return 0;
    const ZymMF<XNode*>& children = static_cast<XGroup*>(pRoot)->GetChildren();
    uint32_t n = 0;
    for (uint32_t i = 0; i < children.GetCount(); ++i)
      if (children[i] && children[i]->GetClass() == &XBlurEffect::c_class) ++n;
    return n;
  }
  static bool Same(const XColor4ub& a, const XColor4ub& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
  }
};

TEST_F(BlurManTest, AReplayDimsTheTintTwiceAndOneRestoreBringsItBack) {
  ZymPtr<BlurMan> pBlur(ZymCreate<BlurMan>());
  EXPECT_EQ(pBlur.Get(), BlurMan::c_pTheInstance);
  pBlur->CreateBlurEffect(0, XColor4ub{206, 206, 206, 206}, XColor4ub{255, 255, 255, 240}, 1, 2);
  EXPECT_EQ(1u, EffectsIn(2));
  XBlurEffect* pEffect = pBlur->GetSlot(0)->m_pEffect.Get();
  ASSERT_NE(nullptr, pEffect);
  EXPECT_TRUE(Same(XColor4ub{255, 255, 255, 240}, pEffect->GetFeedbackColour()));
  EXPECT_EQ(1u, pEffect->GetBlurSeparation());
  EXPECT_EQ(kUpdateModeStatic, pEffect->GetBoundMode());
  EXPECT_GT(pEffect->GetBounds().Radius, 99999.0f);

  const uint8_t steps[] = {103, 51};
  for (uint8_t expected : steps) {
    pBlur->MultiplyBlurEffect(0, 0.5f);
    EXPECT_TRUE(Same(XColor4ub{expected, expected, expected, 206}, pEffect->GetBlendColour())) << (int)expected;
  }
  // The slot keeps what was made.
  EXPECT_TRUE(Same(XColor4ub{206, 206, 206, 206}, pBlur->GetSlot(0)->m_BlendColour));
  pBlur->RestoreBlurEffect(0);
  EXPECT_TRUE(Same(XColor4ub{206, 206, 206, 206}, pEffect->GetBlendColour()));
}

TEST_F(BlurManTest, FreeSlotsAreLeftAloneAndSlotsBeyondTwoIgnored) {
  ZymPtr<BlurMan> pBlur(ZymCreate<BlurMan>());
  pBlur->UpdateBlurEffect(2, XColor4ub{1, 2, 3, 4}, XColor4ub{5, 6, 7, 8}, 3);
  pBlur->MultiplyBlurEffect(2, 0.5f);
  pBlur->RestoreBlurEffect(2);
  pBlur->DestroyBlurEffect(2);
  EXPECT_FALSE(pBlur->GetSlot(2)->m_pEffect);
  pBlur->CreateBlurEffect(3, 17);
  pBlur->UpdateBlurEffect(7, XColor4ub{1, 2, 3, 4}, XColor4ub{5, 6, 7, 8}, 3);
  pBlur->MultiplyBlurEffect(0xFFFFFFFFu, 0.5f);
  pBlur->DestroyBlurEffect(3);
  EXPECT_EQ(nullptr, pBlur->GetSlot(3));
  EXPECT_EQ(0u, EffectsIn(17));

  // The white blur, then an update of the filled slot.
  pBlur->CreateBlurEffect(2, 17);
  EXPECT_EQ(1u, EffectsIn(17));
  XBlurEffect* pEffect = pBlur->GetSlot(2)->m_pEffect.Get();
  EXPECT_TRUE(Same(XColor4ub{255, 255, 255, 128}, pEffect->GetBlendColour()));
  pBlur->UpdateBlurEffect(2, XColor4ub{1, 2, 3, 4}, XColor4ub{5, 6, 7, 8}, 3);
  EXPECT_TRUE(Same(XColor4ub{1, 2, 3, 4}, pEffect->GetBlendColour()));
  EXPECT_TRUE(Same(XColor4ub{5, 6, 7, 8}, pEffect->GetFeedbackColour()));
  EXPECT_EQ(3u, pEffect->GetBlurSeparation());
  EXPECT_TRUE(Same(XColor4ub{1, 2, 3, 4}, pBlur->GetSlot(2)->m_BlendColour));
}

TEST_F(BlurManTest, TheDarkOverlayIsOneNodeInSceneThirtyNine) {
  ZymPtr<BlurMan> pBlur(ZymCreate<BlurMan>());
  pBlur->CreateDarkOverlay();
  pBlur->CreateDarkOverlay();
  EXPECT_EQ(1u, EffectsIn(39));
  EXPECT_TRUE(Same(XColor4ub{128, 128, 128, 255}, pBlur->GetSlot(1)->m_pEffect->GetBlendColour()));
  pBlur->DestroyDarkOverlay();
  EXPECT_EQ(0u, EffectsIn(39));
  EXPECT_FALSE(pBlur->GetSlot(1)->m_pEffect);

  // The service's end takes its effects out of the scenes.
  pBlur->CreateDarkOverlay();
  pBlur->CreateBlurEffect(2, 17);
  pBlur = nullptr;
  EXPECT_EQ(nullptr, BlurMan::c_pTheInstance);
  EXPECT_EQ(0u, EffectsIn(39));
  EXPECT_EQ(0u, EffectsIn(17));
}

}  // namespace
