// The fade service: made by its class name as the start-up service makes
// it, the progress of a fade out and a fade in over time, the requests it
// refuses, and the entity visuals' StartFade reaching it.
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "VisualsTestSupport.h"
#include "XBase/ZymPtr.h"
#include "tasks/ClassFactory.h"
#include "visuals/EntityVisualsService.h"
#include "visuals/FadeMan.h"

namespace {

class FadeManTest : public testing::Test {
 protected:
  void SetUp() override {
    vistest::StartEngine();
    m_pFade = ZymCreate<FadeMan>();
    ASSERT_EQ(FadeMan::c_pTheInstance, m_pFade.Get());
  }
  void TearDown() override {
    m_pFade = nullptr;
    EXPECT_EQ(FadeMan::c_pTheInstance, nullptr);
  }
  ZymPtr<FadeMan> m_pFade;
};

TEST_F(FadeManTest, TheStartUpServiceCanMakeItByItsClassName) {
  m_pFade = nullptr;
  ZymPtr<BaseTask> pService;
  pService.Attach(ClassFactory::CreateService("FadeMan"));
  ASSERT_TRUE(pService);
  EXPECT_TRUE(pService->GetClass()->IsA(&FadeMan::c_class));
  EXPECT_EQ(FadeMan::c_pTheInstance, static_cast<FadeMan*>(pService.Get()));
  EXPECT_EQ(pService->LogicUpdate(16), 16);
  pService = nullptr;
  EXPECT_EQ(FadeMan::c_pTheInstance, nullptr);
}

TEST_F(FadeManTest, AFadeCoversAndClearsOverItsDuration) {
  // Before any fade the screen is clear.
  EXPECT_EQ(m_pFade->GetCover(0), 0.0f);
  EXPECT_EQ(m_pFade->GetState(123456), FadeMan::kState_Clear);

  // The game's fades: half a second, from 1000 ms.
  m_pFade->StartFadeAt(FadeMan::kFade_Out, FadeMan::kDefaultFadeTime, 1000);
  EXPECT_EQ(m_pFade->GetDuration(), 500u);
  struct Case {
    uint32_t time;
    float cover;
    FadeMan::eFadeState state;
  };
  const Case outCases[] = {
      {1000, 0.0f, FadeMan::kState_FadingOut},
      {1125, 0.25f, FadeMan::kState_FadingOut},
      {1499, 499.0f / 500.0f, FadeMan::kState_FadingOut},
      {1500, 1.0f, FadeMan::kState_Covered},
      {90000, 1.0f, FadeMan::kState_Covered},
  };
  for (const Case& c : outCases) {
    EXPECT_FLOAT_EQ(m_pFade->GetCover(c.time), c.cover) << "out at " << c.time;
    EXPECT_EQ(m_pFade->GetState(c.time), c.state) << "out at " << c.time;
  }

  m_pFade->StartFadeAt(FadeMan::kFade_In, FadeMan::kDefaultFadeTime, 2000);
  const Case inCases[] = {
      {2000, 1.0f, FadeMan::kState_FadingIn},
      {2250, 0.5f, FadeMan::kState_FadingIn},
      {2500, 0.0f, FadeMan::kState_Clear},
  };
  for (const Case& c : inCases) {
    EXPECT_FLOAT_EQ(m_pFade->GetCover(c.time), c.cover) << "in at " << c.time;
    EXPECT_EQ(m_pFade->GetState(c.time), c.state) << "in at " << c.time;
  }
}

TEST_F(FadeManTest, BadRequestsFadeAtOnceOrChangeNothing) {
  // Durations that are no positive number fade at once; huge ones are cut.
  struct Case {
    float seconds;
    uint32_t duration;
  };
  const Case cases[] = {
      {0.0f, 0},
      {-3.0f, 0},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {1.0e30f, FadeMan::kMaxFadeTime},
      {std::numeric_limits<float>::infinity(), FadeMan::kMaxFadeTime},
      {0.0004f, 0},
      {2.0f, 2000},
  };
  for (const Case& c : cases) {
    m_pFade->StartFadeAt(FadeMan::kFade_Out, c.seconds, 50);
    EXPECT_EQ(m_pFade->GetDuration(), c.duration) << c.seconds;
    if (c.duration == 0) {
      EXPECT_EQ(m_pFade->GetCover(50), 1.0f) << c.seconds;
    }
  }
  // An unknown kind leaves the last fade as it was.
  m_pFade->StartFadeAt(FadeMan::kFade_In, 1.0f, 100);
  for (uint32_t kind : {0u, 3u, 0xFFFFFFFFu}) {
    vistest::Logged([&] { m_pFade->StartFadeAt(kind, 0.5f, 700); });
    EXPECT_EQ(m_pFade->GetKind(), (uint32_t)FadeMan::kFade_In) << kind;
    EXPECT_FLOAT_EQ(m_pFade->GetCover(600), 0.5f) << kind;
  }
}

TEST_F(FadeManTest, TheEntityVisualsStartTheRunningFade) {
  EntityVisualsService& visuals = EntityVisualsService::Instance();
  visuals.StartFade(FadeMan::kFade_Out, 0.25f, true, false);
  EXPECT_EQ(m_pFade->GetKind(), (uint32_t)FadeMan::kFade_Out);
  EXPECT_EQ(m_pFade->GetDuration(), 250u);
  // Without the service the request goes nowhere.
  m_pFade = nullptr;
  visuals.StartFade(FadeMan::kFade_In, 0.25f, true, false);
}

}  // namespace
