// The credits roll: its set-up, the lines of the credits text scrolling one
// unit per step and wrapping round the text, the pictures shown in turn and
// growing, the leave buttons, and the clean-up.
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FlowTestSupport.h"
#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "flow/Credits.h"
#include "flow/GameFlow.h"
#include "frontend/api/FrontEndFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "input/PlayerMan.h"
#include "shell/api/ApplicationFallback.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"
#include "tasks/TaskMan.h"

using namespace flowtest;

namespace {

// The three coordinates, for comparisons.
std::vector<float> V(const XVector3& v) { return {v.x, v.y, v.z}; }

// What the stand-ins saw, and the credits text they hand out.
struct Seen {
  // Kept in the order of the calls, so a test can compare the whole sequence and notice an extra
  // or missing one.
  std::vector<std::string> calls;
  std::string text;
};
Seen g_Seen;

class CreditsFrontEnd : public FrontEndFallback {
 public:
  // Hands out the same text whatever key is asked for; the logged key lets a test check which one
  // it was.
  XString GetText(const char* pKey) override {
    g_Seen.calls.push_back(std::string("text ") + pKey);
    return XString(g_Seen.text.c_str());
  }
};

class CreditsApplication : public ApplicationFallback {
 public:
  void ResetClearColour() override { g_Seen.calls.push_back("reset clear"); }
};

// The fonts of the lines and every picture.
std::vector<const char*> CreditsResources() {
  // All lines share the one font, while each picture has its own resource name. A name missing
  // here would be unknown to the resource manager when the roll asks for it.
  std::vector<const char*> names{"Font"};
  for (uint32_t i = 0; i < CreditsDefs::kNumImages; ++i) names.push_back(CreditsDefs::kImageResourceId[i]);
  return names;
}

class CreditsTest : public testing::Test {
 protected:
  // The engine comes first because FakeResources registers its names with the graphical resource
  // manager. The live count is static and is set to 0 here, so the leak check in TearDown covers
  // this test alone.
  void SetUp() override {
    StartEngine();
    g_Seen = Seen();
    FakeInstance::s_nLive = 0;
    m_pResources.reset(new FakeResources(CreditsResources()));
  }
  // A test that has already cleaned up sets m_pCredits to null, and the CleanUp here is then
  // skipped. Either way the instance pointer has to be null and no fake instance may be left
  // before the resources are taken out again.
  void TearDown() override {
    if (m_pCredits) {
      m_pCredits->CleanUp();
      m_pCredits = nullptr;
    }
    EXPECT_EQ(Credits::c_pTheInstance, nullptr);
    EXPECT_EQ(FakeInstance::s_nLive, 0);
    m_pResources.reset();
  }
  // Starts the roll; what it logged.
  std::string Start(const std::string& text) {
    // The text has to be in place before Initialize, which fetches it from the front end.
    g_Seen.text = text;
    m_pCredits = ZymCreate<Credits>();
    EXPECT_EQ(Credits::c_pTheInstance, m_pCredits.Get());
    return Logged([&] { m_pCredits->Initialize(); });
  }
  const char* Line(uint32_t i) { return m_pCredits->GetLine(i).m_szText; }
  // The cast holds because the resources registered by the fixture create FakeInstance objects.
  FakeInstance* Text(uint32_t line) { return static_cast<FakeInstance*>(m_pCredits->GetLine(line).m_pText.Get()); }
  FakeInstance* Picture() { return static_cast<FakeInstance*>(m_pCredits->GetPicture()); }

  CreditsFrontEnd m_FrontEnd;
  CreditsApplication m_Application;
  ScopedGameInterface<IFrontEnd> m_UseFrontEnd{g_FrontEnd, &m_FrontEnd};
  ScopedGameInterface<IApplication> m_UseApplication{g_App, &m_Application};
  std::unique_ptr<FakeResources> m_pResources;
  ZymPtr<Credits> m_pCredits;
};

TEST_F(CreditsTest, InitializeSetsUpTheRoll) {
  // The separator in the credits text is a backslash followed by the letter n, two characters, not
  // a line feed.
  const std::string log = Start("A\\nB\\nC\\n");
  EXPECT_NE(log.find("bundles:/Credits.bdl"), std::string::npos) << log;
  EXPECT_EQ(g_Seen.calls, (std::vector<std::string>{"text FEText.FullCredits"}));
  ASSERT_EQ(FakeInstance::s_nLive, 25);
  const char* expected[] = {"A", "B", "C"};
  for (uint32_t i = 0; i < 25; ++i) {
    SCOPED_TRACE(i);
    FakeInstance* t = Text(i);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_Name, "Font");
    EXPECT_EQ(t->m_nScene, 23);
    EXPECT_TRUE(t->m_bVisible);
    EXPECT_EQ(V(t->m_Scale), V(XVector3{15.0f, 15.0f, 15.0f}));
    EXPECT_EQ(V(t->m_Position), V(XVector3{30.0f, 280.0f - 18.0f * (float)i, 0.0f}));
    EXPECT_EQ(Line(i), std::string(expected[i % 3]));
  }
  EXPECT_EQ(m_pCredits->GetLine(24).m_Position.y, -152.0f);
  EXPECT_EQ(m_pCredits->GetImageIndex(), 0u);
  // A due time of 0 makes the first picture appear on the first step with a later time.
  EXPECT_EQ(m_pCredits->GetNextImageTime(), 0u);
  EXPECT_EQ(m_pCredits->GetImageScale(), 0.0f);
  EXPECT_EQ(m_pCredits->GetPicture(), nullptr);
}

TEST_F(CreditsTest, LinesScrollUpOneUnitPerStepAndWrapThroughTheBand) {
  Start("A\\nB\\nC\\n");
  EXPECT_EQ(m_pCredits->LogicUpdate(16), 16);
  // Line 0 passed the top: it drops to the bottom with the next text line
  // (the 26th taken from the text, which is B).
  EXPECT_EQ(m_pCredits->GetLine(0).m_Position.y, -170.0f);
  EXPECT_EQ(Text(0)->m_Position.y, -170.0f);
  EXPECT_EQ(Line(0), std::string("B"));
  EXPECT_EQ(Text(1)->m_Position.y, 263.0f);
  EXPECT_EQ(Line(1), std::string("B"));
  EXPECT_EQ(Text(24)->m_Position.y, -151.0f);
  // Line 1 reaches 281 after 18 more steps and takes C.
  for (uint32_t t = 2; t <= 18; ++t) m_pCredits->LogicUpdate(16 * t);
  // Exactly 280 is still inside the band, since a line drops only once it is above that.
  EXPECT_EQ(Text(1)->m_Position.y, 280.0f);
  EXPECT_EQ(Line(1), std::string("B"));
  m_pCredits->LogicUpdate(16 * 19);
  EXPECT_EQ(Text(1)->m_Position.y, -170.0f);
  EXPECT_EQ(Line(1), std::string("C"));
  // A full band later line 0 is back at the top with the same x.
  for (uint32_t t = 20; t <= 451; ++t) m_pCredits->LogicUpdate(16 * t);
  EXPECT_EQ(V(Text(0)->m_Position), V(XVector3{30.0f, 280.0f, 0.0f}));
}

TEST_F(CreditsTest, TextLinesWrapRoundTheText) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;  // the first lines, in order
  };
  // The text wraps the same way with or without a separator at its end. Blank lines and leading
  // spaces are kept. A line of 100 characters is cut to 80 and its rest is dropped, so the next
  // line is short and not the remaining 20.
  const Case cases[] = {
      {"One\\nTwo", {"One", "Two", "One", "Two"}},
      {"Solo", {"Solo", "Solo"}},
      {"", {"", ""}},
      {"X\\n\\nY\\n", {"X", "", "Y", "X"}},
      {"multi word line\\n  indented\\n", {"multi word line", "  indented", "multi word line"}},
      {"a\nb\\nc", {"a\nb", "c", "a\nb"}},  // a line feed is no separator
      {std::string(100, 'x') + "\\nshort", {std::string(80, 'x'), "short", std::string(80, 'x')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Start(c.text);
    for (uint32_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(Line(i), c.lines[i]) << i;
    // Start makes a new Credits and expects it to be the current instance, so the old one is
    // cleaned up and released first.
    m_pCredits->CleanUp();
    m_pCredits = nullptr;
  }
}

TEST_F(CreditsTest, WithoutAFrontEndTheLinesAreEmpty) {
  // Takes the place of the fixture's front end, so no text can be fetched and the log of calls
  // stays empty.
  ScopedGameInterface<IFrontEnd> none(g_FrontEnd, nullptr);
  Start("ignored");
  EXPECT_TRUE(g_Seen.calls.empty());
  for (uint32_t i = 0; i < 25; ++i) EXPECT_EQ(Line(i), std::string());
  m_pCredits->LogicUpdate(16);
  EXPECT_EQ(Line(0), std::string());
}

TEST_F(CreditsTest, PicturesComeInTurnAndGrow) {
  Start("A\\n");
  const int fonts = FakeInstance::s_nLive;
  m_pCredits->LogicUpdate(16);
  ASSERT_EQ(FakeInstance::s_nLive, fonts + 1);
  FakeInstance* first = Picture();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_Name, "intro01");
  EXPECT_EQ(first->m_nScene, 22);
  EXPECT_TRUE(first->m_bVisible);
  // The place is random, so only its range is checked: x from 250 up to 400 and y from 60 up to
  // 210, upper ends excluded.
  EXPECT_GE(first->m_Position.x, 250.0f);
  EXPECT_LT(first->m_Position.x, 400.0f);
  EXPECT_GE(first->m_Position.y, 60.0f);
  EXPECT_LT(first->m_Position.y, 210.0f);
  EXPECT_EQ(first->m_Position.z, 0.0f);
  // The picture already grows in the step that creates it, from 0 to 8. The third scale value
  // stays 0.
  EXPECT_EQ(V(first->m_Scale), V(XVector3{8.0f, 8.0f, 0.0f}));
  // The next picture is due 3000 ms after the step that showed this one: 16 + 3000.
  EXPECT_EQ(m_pCredits->GetNextImageTime(), 3016u);
  // It grows by 8 a step up to 70.
  const float scales[] = {16, 24, 32, 40, 48, 56, 64, 70, 70};
  for (uint32_t i = 0; i < 9; ++i) {
    m_pCredits->LogicUpdate(32 + 16 * i);
    EXPECT_EQ(first->m_Scale.x, scales[i]);
    EXPECT_EQ(first->m_Scale.z, 0.0f);
  }
  // The next one is due only after 3000 ms.
  m_pCredits->LogicUpdate(3016);
  EXPECT_EQ(Picture(), first);
  m_pCredits->LogicUpdate(3032);
  ASSERT_NE(Picture(), first);
  EXPECT_EQ(Picture()->m_Name, "intro02");
  EXPECT_EQ(V(Picture()->m_Scale), V(XVector3{8.0f, 8.0f, 0.0f}));
  EXPECT_EQ(m_pCredits->GetNextImageTime(), 6032u);
  // The picture was replaced and released.
  EXPECT_EQ(FakeInstance::s_nLive, 25 + 1);
}

TEST_F(CreditsTest, AfterTheLastPictureTheFirstComesAgain) {
  Start("A\\n");
  std::vector<std::string> names;
  // Calls the picture change directly, without waiting for the due times. There are 51 pictures,
  // so call 52 starts over and call 53 shows the second one again.
  for (int i = 0; i < 53; ++i) {
    m_pCredits->DisplayNextImage();
    names.push_back(Picture()->m_Name);
  }
  EXPECT_EQ(names[0], "intro01");
  EXPECT_EQ(names[13], "intro14");
  EXPECT_EQ(names[14], "gallintro01");
  EXPECT_EQ(names[26], "gallintro13");
  EXPECT_NE(names[50], "");
  EXPECT_EQ(names[51], "intro01");
  EXPECT_EQ(names[52], "intro02");
  EXPECT_EQ(CreditsDefs::kImageResourceId[51], std::string());
}

TEST_F(CreditsTest, APictureThatCannotBeMadeLeavesThePreviousOne) {
  Start("A\\n");
  m_pCredits->LogicUpdate(16);
  FakeInstance* first = Picture();
  // Nine steps in all are enough to reach the full size of 70, so ten more leave no doubt that the
  // later 8 is a fresh start.
  for (int i = 0; i < 10; ++i) m_pCredits->LogicUpdate(32 + 16 * i);
  ASSERT_EQ(first->m_Scale.x, 70.0f);
  // From here on the fake descriptor refuses to create instances. The next FakeResources sets the
  // flag back.
  FakeResources::s_bFail = true;
  m_pCredits->LogicUpdate(5000);
  // Placed and grown again from 0, and the index moved on.
  EXPECT_EQ(Picture(), first);
  EXPECT_EQ(first->m_Scale.x, 8.0f);
  // The index moves with each attempt, failed or not: 1 after the first picture, 2 after this one.
  // A picture that cannot be made is therefore passed over, not tried again at once.
  EXPECT_EQ(m_pCredits->GetImageIndex(), 2u);
}

TEST_F(CreditsTest, LeaveButtonsReturnToTheFrontEnd) {
  // The update phase is global to the program, so the old value is kept and put back at the end.
  uint32_t saved = TaskManager::g_TaskManagerUpdateTypeShadow;
  TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
  ZymPtr<PlayerMan> pPlayers(ZymCreate<PlayerMan>());
  pPlayers->Initialize();
  Player* pPad0 = pPlayers->GetPhysicalPlayerFromID(0);
  ASSERT_NE(pPad0, nullptr);
  // The game flow the requests go to (not started).
  ZymPtr<GameFlow> pFlow(ZymCreate<GameFlow>());
  ASSERT_EQ(GameFlow::c_pTheInstance, pFlow.Get());
  Start("A\\n");
  const uint32_t buttons[] = {0x200, 0x400, 0x800, 0x1000, 0x8000, 0x10000, 0x1, 0x100, 0x2000, 0x4000, 0x20000};
  for (uint32_t b : buttons) {
    SCOPED_TRACE(b);
    // The request is cleared for each button, so one left by the previous button cannot pass for a
    // new one.
    pFlow->m_nRequest = GameFlow::kRequest_None;
    pPad0->m_Current.m_uButtons = b;
    // PlayerMan has to take over the raw pad state before ProcessInput can see the button.
    pPlayers->LogicUpdate(0);
    m_pCredits->ProcessInput(0, 0, 0);
    bool bLeave = (b & Credits::kLeaveButtons) != 0;
    EXPECT_EQ(pFlow->m_nRequest, bLeave ? (uint32_t)GameFlow::kRequest_Frontend : (uint32_t)GameFlow::kRequest_None);
  }
  // Another pad's buttons do not count.
  pFlow->m_nRequest = GameFlow::kRequest_None;
  // Pad 0 is released first, so that a request could come only from pad 1.
  pPad0->m_Current.m_uButtons = 0;
  pPlayers->GetPhysicalPlayerFromID(1)->m_Current.m_uButtons = 0x200;
  pPlayers->LogicUpdate(0);
  m_pCredits->ProcessInput(0, 0, 0);
  EXPECT_EQ(pFlow->m_nRequest, (uint32_t)GameFlow::kRequest_None);
  pFlow = nullptr;
  // Without a game flow a leave button goes nowhere.
  pPad0->m_Current.m_uButtons = 0x200;
  pPlayers->LogicUpdate(0);
  m_pCredits->ProcessInput(0, 0, 0);
  pPlayers = nullptr;
  TaskManager::g_TaskManagerUpdateTypeShadow = saved;
}

TEST_F(CreditsTest, TheCreditsMusicPlaysWhenTheSoundServiceRuns) {
  ZymPtr<SoundMan> pSound(ZymCreate<SoundMan>());
  pSound->Initialize();
  // Cleared first, so finding it set afterwards shows that Start began the music.
  g_bIsMusicPlaying = false;
  Start("A\\n");
  EXPECT_EQ(pSound->GetCurrentMusic(), 34);
  EXPECT_TRUE(g_bIsMusicPlaying);
  ASSERT_NE(pSound->GetMusic(), nullptr);
  EXPECT_EQ(pSound->GetMusic()->m_uSoundIndex, 6u);
  // The music is given back while the sound service still exists.
  pSound->FreeMusic();
  pSound = nullptr;
}

TEST_F(CreditsTest, CleanUpReleasesThePictureAndTheBundle) {
  Start("A\\nB\\n");
  m_pCredits->LogicUpdate(16);
  ASSERT_NE(Picture(), nullptr);
  // Drops the calls made during the set-up, leaving only those of CleanUp for the comparison.
  g_Seen.calls.clear();
  const std::string log = Logged([&] { m_pCredits->CleanUp(); });
  EXPECT_NE(log.find("bundles:/Credits.bdl"), std::string::npos) << log;
  EXPECT_EQ(g_Seen.calls, (std::vector<std::string>{"reset clear"}));
  EXPECT_EQ(m_pCredits->GetPicture(), nullptr);
  EXPECT_TRUE(m_pCredits->GetText().empty());
  // CleanUp releases the picture but not the 25 text instances; these go when the Credits object
  // itself is released.
  EXPECT_EQ(FakeInstance::s_nLive, 25);
  m_pCredits = nullptr;
  EXPECT_EQ(FakeInstance::s_nLive, 0);
}

}  // namespace
