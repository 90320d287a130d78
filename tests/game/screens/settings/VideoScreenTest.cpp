// The display settings: the sizes each aspect offers from a fixed list of
// display modes, the line that says why an aspect without sizes greys the
// resolution and Apply out, Apply and its 15-second confirmation, the
// options a confirmed mode writes to "local.cfg" and reading them back as a
// restart does.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "XBase/ZymClock.h"
#include "Xrm/XTextInstance.h"
#include "ZymHelp/ZymConfigOptions.h"
#include "ZymHelp/ZymTaskAppBase.h"
#include "ZymHelp/ZymUserDocPath.h"
#include "core/GameOptionFlags.h"
#include "frontend/ClsInfo.h"
#include "frontend/LimitedSizeText.h"
#include "game/screens/SettingsScreensTestSupport.h"
#include "screens/settings/VideoScreen.h"
#include "widgets/GridList.h"
#include "widgets/OptionsGridItem.h"

namespace videotest {

// The application base, not started: its display change waits for a frame
// that Settle stands for.
class DisplayApp : public ZymHelp::ZymTaskAppBase {
 public:
  ZRESULT UpdateScene(uint32_t) override { return ZYM_OK; }
  void Settle() { m_uDisplayFlags &= ~kDisplay_ChangePending; }
};

// The display's modes, as the platform lists them (largest first), with
// repeats at other refresh rates.
const PlatformDisplayMode kModes[] = {
    {1920, 1080, 60}, {1680, 1050, 60}, {1280, 1024, 60}, {1280, 800, 60}, {1280, 720, 60}, {1152, 864, 75},
    {1024, 768, 75},  {1024, 768, 60},  {800, 600, 60},   {640, 480, 60},  {0, 0, 60},
};
ZRESULT ListModes(PlatformDisplayMode* pModes, uint32_t capacity, uint32_t* pCount) {
  const uint32_t n = sizeof kModes / sizeof kModes[0];
  for (uint32_t i = 0; i < n && i < capacity; ++i) pModes[i] = kModes[i];
  *pCount = n;
  return ZYM_OK;
}

// A display of one size, as a virtual screen has.
ZRESULT ListOneMode(PlatformDisplayMode* pModes, uint32_t capacity, uint32_t* pCount) {
  if (capacity > 0) pModes[0] = PlatformDisplayMode{1024, 768, 60};
  *pCount = 1;
  return ZYM_OK;
}

uint32_t g_uNow = 1000;
uint32_t Now() { return g_uNow; }

// Every option of a configuration file, as a restart reads them.
struct Reader : ZymHelp::ZymCommandHandler {
  void OnCommand(const char* pName, const char* pValue) override { m_Options[pName] = pValue ? pValue : ""; }
  std::map<std::string, std::string> m_Options;
};

class VideoScreenTest : public screentest::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    if (HasFatalFailure()) return;
    char pattern[] = "/tmp/videoscreenXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    m_strFolder = std::string(pattern) + "/";
    std::snprintf(g_UserDocPath, sizeof g_UserDocPath, "%s", m_strFolder.c_str());
    VideoScreen::c_pListModes = &ListModes;
    g_uNow = 1000;
    ZymSetClockSource(&Now);
    m_App.ChangeDisplayTo(1024, 768, false, true, 60);
    m_App.Settle();
    m_bBlur = g_bEnableBackgroundBlur;
    g_bEnableBackgroundBlur = true;
    BaseScreen::ScreenStackPushT(ClsInfo<RuvaBaseScreen>(), "RuvaBaseScreen");
  }
  void TearDown() override {
    ZymSetClockSource(nullptr);
    VideoScreen::c_pListModes = &PlatformDisplay::ListDisplayModes;
    g_bEnableBackgroundBlur = m_bBlur;
    ScreenFixture::TearDown();
    std::remove((m_strFolder + "local.cfg").c_str());
    std::remove((m_strFolder + "default.cfg").c_str());
    std::remove(m_strFolder.c_str());
    g_UserDocPath[0] = 0;
  }
  VideoScreen* Open() {
    VideoScreen::ScreenStackPush();
    VideoScreen* p = Active<VideoScreen>();
    EXPECT_NE(nullptr, p);
    if (p) Step(p);
    return p;
  }
  static OptionsGridItem* Cell(VideoScreen* p, uint32_t id) {
    return p && p->GetGridList() ? dynamic_cast<OptionsGridItem*>(p->GetGridList()->GetItemByID(id)) : nullptr;
  }
  static BaseGridItem* Apply(VideoScreen* p) { return p->GetGridList()->GetItemByID(3); }
  static std::string Sizes(VideoScreen* p) {
    std::string s;
    for (const VideoScreen::ScreenResInfo& r : p->GetResolutions())
      s += std::to_string(r.m_uWidth) + "x" + std::to_string(r.m_uHeight) + " ";
    return s;
  }
  std::string LocalConfig() const {
    std::ifstream in(m_strFolder + "local.cfg", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  DisplayApp m_App;
  std::string m_strFolder;
  bool m_bBlur = false;
};

TEST_F(VideoScreenTest, EachAspectOffersItsSizesOnceAndSelectsTheNearest) {
  VideoScreen* p = Open();
  ASSERT_NE(nullptr, p);
  ASSERT_NE(nullptr, Cell(p, 0));
  EXPECT_EQ(1u, p->GetAspectIndex()) << "1024 x 768 opens as 4:3";
  struct Case {
    uint32_t m_uAspect;
    const char* m_pSizes;
    const char* m_pSelected;
  } cases[] = {
      {0, "1280x1024 ", "1280x1024"},
      {1, "1024x768 1152x864 ", "1024x768"},
      {2, "1280x720 1920x1080 ", "1280x720"},
      {3, "1280x800 1680x1050 ", "1280x800"},
  };
  // The aspects step from 5:4 up to 16:10 through the cell.
  while (p->GetAspectIndex() > 0) Cell(p, 0)->OnLeft();
  Drain();
  for (const Case& c : cases) {
    SCOPED_TRACE(VideoScreen::kAspectNames[c.m_uAspect]);
    while (p->GetAspectIndex() < c.m_uAspect) Cell(p, 0)->OnRight();
    Drain();
    Step(p);
    EXPECT_EQ(c.m_pSizes, Sizes(p));
    EXPECT_STREQ(c.m_pSelected, Cell(p, 1)->GetValueString().c_str());
    EXPECT_TRUE(Cell(p, 1)->IsEnabled());
  }
  // Back on 4:3 nothing differs from the mode shown: Apply is off.
  Cell(p, 0)->OnLeft();
  Cell(p, 0)->OnLeft();
  Drain();
  EXPECT_EQ(1u, p->GetAspectIndex());
  EXPECT_FALSE(Apply(p)->IsEnabled());
  // Vertical sync alone turns it on, and back off.
  Cell(p, 2)->OnLeft();
  Drain();
  EXPECT_TRUE(Apply(p)->IsEnabled());
  Cell(p, 2)->OnRight();
  Drain();
  EXPECT_FALSE(Apply(p)->IsEnabled());
  // The ordering of sizes: width, then height.
  EXPECT_EQ(-1, VideoScreen::ScreenResInfo::Compare({800, 600}, {1024, 480}));
  EXPECT_EQ(1, VideoScreen::ScreenResInfo::Compare({800, 600}, {800, 480}));
  EXPECT_EQ(0, VideoScreen::ScreenResInfo::Compare({800, 600}, {800, 600}));
}

// An aspect the display has no size of greyed the resolution and Apply out
// with nothing on the screen saying why.
TEST_F(VideoScreenTest, AnAspectWithoutSizesSaysSoUnderTheSettings) {
  VideoScreen::c_pListModes = &ListOneMode;
  VideoScreen* p = Open();
  ASSERT_NE(nullptr, p);
  LimitedSizeText* pNote = p->GetNoSizeNote();
  ASSERT_NE(nullptr, pNote);
  EXPECT_STREQ("FEText.NoResolutionForAspect", pNote->GetText().c_str()) << "the fixture's table has no texts";
  const auto shown = [pNote] { return pNote->GetTextInstance() && pNote->GetTextInstance()->GetVisibility(); };
  struct Case {
    uint32_t m_uAspect;
    bool m_bSizes;
  } cases[] = {{2, false}, {3, false}, {0, false}, {1, true}};
  EXPECT_FALSE(shown()) << "4:3 has the display's size";
  for (const Case& c : cases) {
    SCOPED_TRACE(VideoScreen::kAspectNames[c.m_uAspect]);
    // The aspect steps stop at either end of the list.
    for (uint32_t n = 0; n < VideoScreen::kNumAspects && p->GetAspectIndex() != c.m_uAspect; ++n)
      if (p->GetAspectIndex() < c.m_uAspect)
        Cell(p, 0)->OnRight();
      else
        Cell(p, 0)->OnLeft();
    Drain();
    Step(p);
    ASSERT_EQ(c.m_uAspect, p->GetAspectIndex());
    EXPECT_EQ(c.m_bSizes, Cell(p, 1)->IsEnabled());
    EXPECT_FALSE(Apply(p)->IsEnabled());
    EXPECT_EQ(!c.m_bSizes, shown());
  }
}

TEST_F(VideoScreenTest, AnUnconfirmedModeComesBackAfterFifteenSecondsAndWritesNothing) {
  VideoScreen* p = Open();
  ASSERT_NE(nullptr, p);
  Cell(p, 1)->OnRight();
  Drain();
  ASSERT_TRUE(Apply(p)->IsEnabled());
  Apply(p)->OnCross();
  Drain();
  EXPECT_TRUE(GenericScreen::IsInStack(VideoScreen::kConfirmAlert));
  EXPECT_EQ(1152u, m_App.GetWidth());
  EXPECT_EQ(864u, m_App.GetHeight());
  m_App.Settle();
  g_uNow += 14999;
  Step(p);
  EXPECT_TRUE(GenericScreen::IsInStack(VideoScreen::kConfirmAlert)) << "still waiting";
  EXPECT_EQ(1152u, m_App.GetWidth());
  g_uNow += 2;
  Step(p);
  EXPECT_FALSE(GenericScreen::IsInStack(VideoScreen::kConfirmAlert));
  EXPECT_EQ(1024u, m_App.GetWidth());
  EXPECT_EQ(768u, m_App.GetHeight());
  EXPECT_EQ("", LocalConfig()) << "nothing written";
  EXPECT_TRUE(Apply(p)->IsEnabled()) << "the choice still differs";
  // Back with Apply on asks first; No keeps the screen, Yes pops.
  const int32_t depth = m_pManager->GetStackSize();
  p->OnCancel();
  EXPECT_TRUE(GenericScreen::IsInStack(VideoScreen::kExitAlert));
  Answer(2);
  Step(p);
  EXPECT_EQ(depth, m_pManager->GetStackSize());
  p->OnCancel();
  Answer(1);
  Step(p);
  EXPECT_EQ(depth - 1, m_pManager->GetStackSize());
}

TEST_F(VideoScreenTest, YesWritesTheModeAndARestartReadsItBack) {
  VideoScreen* p = Open();
  ASSERT_NE(nullptr, p);
  // 16:9, the nearest size 1280 x 720, and vertical sync off.
  Cell(p, 0)->OnRight();
  Cell(p, 2)->OnLeft();
  Drain();
  Apply(p)->OnCross();
  Drain();
  m_App.Settle();
  g_uNow += 3000;
  ASSERT_TRUE(GenericScreen::IsInStack(VideoScreen::kConfirmAlert));
  Answer(1);
  Step(p);
  EXPECT_FALSE(GenericScreen::IsInStack(VideoScreen::kConfirmAlert));
  EXPECT_FALSE(Apply(p)->IsEnabled()) << "the mode shown is the applied one";
  const std::string text = LocalConfig();
  ASSERT_FALSE(text.empty());
  Reader restart;
  ZymHelp::ZymConfigOptions options;
  options.ParseConfigFile(restart, (m_strFolder + "local.cfg").c_str());
  EXPECT_EQ("1280", restart.m_Options["/W"]) << text;
  EXPECT_EQ("720", restart.m_Options["/H"]) << text;
  EXPECT_EQ("0", restart.m_Options["/VSynchEnabled"]) << text;
  EXPECT_EQ(std::to_string(g_eGraphicalPerformance), restart.m_Options["/PERFORMANCE"]) << text;
  EXPECT_EQ("60", restart.m_Options["/REFRESH"]) << text;
  EXPECT_EQ(1u, restart.m_Options.count("/WIN")) << text;
  EXPECT_EQ(0u, restart.m_Options.count("/FS")) << text;
  EXPECT_EQ(1u, restart.m_Options.count("/BACKGROUNDBLUR")) << text;
  // The shell's option table takes the blur back.
  g_bEnableBackgroundBlur = false;
  EXPECT_TRUE(HandleGameOption("/BACKGROUNDBLUR", ""));
  EXPECT_TRUE(g_bEnableBackgroundBlur);
}

}  // namespace videotest
