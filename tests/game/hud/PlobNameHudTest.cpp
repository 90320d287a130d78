// The creature-name labels: renaming and fitting a label to 124 HUD units
// and its margin, shrinking by 0.8 a step.
#include <gtest/gtest.h>
#include <string>

#include "ElementsTestSupport.h"
#include "Xrm/XTextInstance.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "hud/PlobNameHud.h"

using namespace elementstest;

namespace {

class PlobNameHudTest : public ElementsFixture {
 protected:
  void TearDown() override {
    m_Names.CleanUp();
    ElementsFixture::TearDown();
  }
  PlobNameHud m_Names;
};

TEST_F(PlobNameHudTest, ALabelTakesTheNewNameAndShrinksUntilItFits) {
  LoadFont();
  MakePlobs({"Al", "Bo"});
  m_Names.m_fBaseScale = 2.0f;
  vistest::Logged([&] { m_Names.Initialize(); });
  ASSERT_NE(m_Names.GetLabel(0), nullptr);
  ASSERT_NE(m_Names.GetLabel(1), nullptr);
  EXPECT_EQ(m_Names.GetLabel(2), nullptr) << "two creatures, two labels";
  EXPECT_FALSE(m_Names.GetLabel(0)->GetVisibility());

  // With the test font 'A' measures one unit per unit of scale, 'B' half.
  struct Case {
    std::string name;
    float scale;
    float width;
  } cases[] = {
      {"", 2.0f, 4.0f},
      // Measured 124: 128 with the margin is not above 128.
      {std::string(62, 'A'), 2.0f, 128.0f},
      // Measured 125: shrunk once.
      {std::string(62, 'A') + "B", 1.6f, 62.5f * 1.6f + 4.0f},
      // 200, 160, 128 and then 102.4: three times.
      {std::string(100, 'A'), 1.024f, 102.4f + 4.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.size());
    m_pPlobs->GetPlob(1)->m_sPlobName.Set(c.name.c_str());
    m_Names.PlobNameChanged(1);
    auto* pLabel = static_cast<XTextInstance*>(m_Names.GetLabel(1));
    EXPECT_EQ(pLabel->GetTextLength(), c.name.size());
    EXPECT_FLOAT_EQ(pLabel->GetScale().x, c.scale);
    EXPECT_FLOAT_EQ(pLabel->GetScale().y, c.scale);
    EXPECT_FLOAT_EQ(pLabel->GetScale().z, c.scale);
    EXPECT_FLOAT_EQ(m_Names.GetLabelWidth(1), c.width);
  }
  // The other label keeps its name and fit.
  EXPECT_EQ(static_cast<XTextInstance*>(m_Names.GetLabel(0))->GetTextLength(), 2u);
  EXPECT_FLOAT_EQ(m_Names.GetLabelWidth(0), 1.5f * 2.0f + 4.0f);

  // Indices without a creature or a label change nothing.
  m_Names.PlobNameChanged(2);
  m_Names.PlobNameChanged(16);
  m_Names.PlobNameChanged(0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(m_Names.GetLabelWidth(0), 7.0f);

  m_Names.CleanUp();
  EXPECT_EQ(m_Names.GetLabel(0), nullptr);
  m_Names.PlobNameChanged(0);
  EXPECT_EQ(m_Names.GetLabelWidth(0), 0.0f);
}

TEST_F(PlobNameHudTest, WithoutAFontTheNamesAreNotMeasured) {
  MakePlobs({"Al"});
  vistest::Logged([&] { m_Names.Initialize(); });
  EXPECT_EQ(m_Names.GetLabel(0), nullptr);
  m_Names.PlobNameChanged(0);
  EXPECT_EQ(m_Names.GetLabelWidth(0), 0.0f);
}

}  // namespace
