// The reticle drawn: under the headless video driver a frame of the HUD's
// meta-sprite scene shows the reticle in the team's colour on the circle
// around the creature at its aim angle, and on the other side once the
// creature faces the other way.
#include <GL/gl.h>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "HudElementTestSupport.h"
#include "core/ParserMan.h"
#include "hud/MetaSpriteMan.h"
#include "hud/ReticleHud.h"

namespace {

class ReticleDrawTest : public hudtest::HudDrawFixture {
 protected:
  // The fixture's cameras show (-10, -10) to (10, 10) over the frame.
  static int Column(float x) { return (int)std::floor((x + 10.0f) / 20.0f * (float)kFrameWidth); }
  static int Row(float y) { return (int)std::floor((y + 10.0f) / 20.0f * (float)kFrameHeight); }

  // One frame drawn on blue and read back, rows from the bottom.
  void Frame() {
    const XColor4f clear{0.0f, 0.0f, 1.0f, 1.0f};
    m_pRender->SetClearColorBuffer(true, &clear);
    ASSERT_EQ(ZYM_OK, m_pRender->RenderFrame(16));
    m_Pixels.assign(kFrameWidth * kFrameHeight * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kFrameWidth, kFrameHeight, GL_RGBA, GL_UNSIGNED_BYTE, m_Pixels.data());
  }
  bool IsColour(int column, int row, const uint8_t* rgb) const {
    const uint8_t* p = &m_Pixels[(row * kFrameWidth + column) * 4];
    return p[0] == rgb[0] && p[1] == rgb[1] && p[2] == rgb[2];
  }
  // The pixels of the colour, as HUD points at their centres.
  std::vector<XVector2f> PointsOf(const uint8_t* rgb) const {
    std::vector<XVector2f> points;
    for (int row = 0; row < (int)kFrameHeight; ++row)
      for (int column = 0; column < (int)kFrameWidth; ++column)
        if (IsColour(column, row, rgb))
          points.push_back(XVector2f{((float)column + 0.5f) / (float)kFrameWidth * 20.0f - 10.0f,
                                     ((float)row + 0.5f) / (float)kFrameHeight * 20.0f - 10.0f});
    return points;
  }
  // Steps with the component on, then the manager's pump.
  void Steps(ReticleHud& reticle, int n) {
    for (int i = 0; i < n; ++i) {
      reticle.Show(BaseHud::kTransition_Animated);
      reticle.LogicUpdate();
    }
    MetaSpriteMan::Pump();
  }

  std::vector<uint8_t> m_Pixels;
};

TEST_F(ReticleDrawTest, AFramesShowsTheReticleAtTheAimAngle) {
  ReticleHud reticle(&m_Tracker);
  vistest::Logged([&] { reticle.Initialize(); });
  ParserMan parser;
  reticle.InitTweaks(&parser);
  const char text[] = "ReticleLength = 6\r\nReticleSize = (1, 1)\r\n";
  parser.ParseBuffer(text, (uint32_t)std::strlen(text));
  reticle.DoneTweaks();

  // The creature at the world's origin is at (-2, -4) on the HUD, one HUD
  // unit a world unit; its aim origin is 2.5 above it, so the circle of
  // radius 6 is centred on (-2, -1.5).
  const float kDegrees = 40.0f;
  Pose(XVector3{0.0f, 0.0f, 0.0f}, 1, kDegrees, 0);
  Track(1, XVector2f{-2.0f, -4.0f}, XVector2f{1.0f, 1.0f});
  const XVector2f centre{-2.0f, -1.5f};
  const float a = kDegrees * 0.017453292f;
  const XVector2f ahead{centre.x + 6.0f * std::cos(a), centre.y + 6.0f * std::sin(a)};
  const XVector2f behind{centre.x - 6.0f * std::cos(a), ahead.y};
  const uint8_t* team = CommonGameData::GetTeamColours()[m_pPlob->m_uTeam];

  // Nothing before the reticle is shown.
  Steps(reticle, 0);
  Frame();
  EXPECT_TRUE(PointsOf(team).empty());

  Steps(reticle, 5);
  Frame();
  EXPECT_TRUE(IsColour(Column(ahead.x), Row(ahead.y), team)) << "no reticle on the circle at " << kDegrees;
  EXPECT_FALSE(IsColour(Column(behind.x), Row(behind.y), team));
  // Every pixel of its colour lies within the sprite, around the circle's
  // point at the aim angle.
  const std::vector<XVector2f> points = PointsOf(team);
  ASSERT_FALSE(points.empty());
  for (const XVector2f& p : points) {
    const float angle = std::atan2(p.y - centre.y, p.x - centre.x) / 0.017453292f;
    EXPECT_NEAR(angle, kDegrees, 15.0f) << p.x << ", " << p.y;
    EXPECT_NEAR(std::hypot(p.x - ahead.x, p.y - ahead.y), 0.0f, 1.7f) << p.x << ", " << p.y;
  }

  // Facing the other way: the same aim mirrored across the creature.
  m_pPlob->m_eFacing = 0;
  Steps(reticle, 1);
  Frame();
  EXPECT_TRUE(IsColour(Column(behind.x), Row(behind.y), team));
  EXPECT_FALSE(IsColour(Column(ahead.x), Row(ahead.y), team));

  // Hidden: nothing of it drawn.
  reticle.Hide(BaseHud::kTransition_Immediate);
  reticle.LogicUpdate();
  MetaSpriteMan::Pump();
  Frame();
  EXPECT_TRUE(PointsOf(team).empty());
}

}  // namespace
