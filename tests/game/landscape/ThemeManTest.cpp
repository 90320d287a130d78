// The theme service: names, lava and original-pack themes; the start with
// England and nothing loaded; each resource kind loaded once per theme or
// key (bundle paths, music by golf type and theme, the ambience bank);
// colours from "Theme.txt" with defaults while no colour theme is loaded;
// and the golf ambience's timed channels, in order and at random delays
// from the presentation stream, only while a golf game is in play; the
// landscape's service, with and without a theme service.
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "LandscapeTestSupport.h"
#include "XApp/BaseTask.h"
#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "backdrop/api/BackdropFallback.h"
#include "core/ParserMan.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "flow/api/GameFlowFallback.h"
#include "frontend/api/FrontEndFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "landscape/LandscapeService.h"
#include "landscape/ThemeMan.h"
#include "landscape/api/LandscapeServiceFallback.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"
#include "tasks/TaskMan.h"
#include "widgets/api/MenusFallback.h"

namespace {

// Alpha is compared along with red, green and blue, so a colour that differs only in its fourth
// value counts as different.
bool SameColours(XColor4ub a, XColor4ub b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Builds the buffer that LoadConcatBuffer takes: a count, then one pair of offset and size per
// text id, then the texts end to end. Offsets count from the start of the text data, not of the
// buffer. With only text 11 given and n bytes long, ids 0 to 11 all have offset 0, id 11 has size
// n, and the ids after it have offset n and size 0.
std::string PackTexts(const std::map<uint32_t, std::string>& texts) {
  auto put = [](std::string& out, uint32_t v) {
    // Lowest byte first whatever the host's byte order: 0x01020304 goes out as 04 03 02 01.
    for (int i = 0; i < 4; ++i) out.push_back(char(v >> (8 * i)));
  };
  std::string header, data;
  put(header, kNumTxtFiles);
  // An entry carries no id of its own, its position is its id. Ids missing from the map therefore
  // still get an entry, with size 0, or the later ones would shift.
  for (uint32_t id = 0; id < kNumTxtFiles; ++id) {
    auto it = texts.find(id);
    const std::string text = it == texts.end() ? std::string() : it->second;
    // The offset is the data's length before this text is appended, so the append has to come
    // after both puts.
    put(header, uint32_t(data.size()));
    put(header, uint32_t(text.size()));
    data += text;
  }
  return header + data;
}

// Stands in for the game flow. By default it reports a running, unpaused game, the one condition
// under which the timed channels advance; a test changes either field to hold them.
class ThemeFlow : public GameFlowFallback {
 public:
  bool IsPaused() override { return m_bPaused; }
  bool GetState(uint32_t& state) override {
    state = m_uState;
    return true;
  }
  bool m_bPaused = false;
  uint32_t m_uState = ThemeMan::kFlowStateInGame;
};

// The menus and the background a theme change reaches.
class ThemeWorld : public MenusFallback, public BackdropFallback {
 public:
  // Counts theme changes: ThemeMan::SetTheme asks for the tweaks on each change the tests make,
  // whether or not resources are loaded afterwards.
  void LoadMenuTweaks() override { ++m_nMenuTweaks; }
  // Counts actual bundle loads. A load request for the theme already loaded must leave it alone.
  void SetBackgroundTheme() override { ++m_nBackgrounds; }
  int m_nMenuTweaks = 0;
  int m_nBackgrounds = 0;
};

// The front end whose manager the ambience sounds hang under.
class AmbienceFrontEnd : public FrontEndFallback {
 public:
  // Hands out a bare pointer; m_pManager keeps the object alive and is null until a test fills it.
  TaskObject* GetFrontendManTask() override { return m_pManager.Get(); }
  ZymPtr<TaskObject> m_pManager;
};

// Walks the sibling list from the first child. The result holds bare pointers and takes no
// references, so it does not disturb the reference counts a test compares.
std::vector<TaskObject*> ChildrenOf(const TaskObject* pParent) {
  std::vector<TaskObject*> out;
  for (TaskObject* p = pParent->GetFirstChild(); p; p = p->GetNextSibling()) out.push_back(p);
  return out;
}

class ThemeManTest : public testing::Test {
 protected:
  void SetUp() override {
    landtest::StartEngine();
    m_pParser = ZymCreate<ParserMan>();
    // Text 11 is where the theme colours are read from. The entries are keyed by theme name: Hell
    // is theme 9, PirateCave theme 16. PirateCave has no text colour on purpose, so that a test
    // can see the default take its place.
    const std::string packed = PackTexts({{11,
                                           "Hell_ThemeColour = (10, 20, 30, 40)\r\n"
                                           "Hell_TextColour = (1, 2, 3, 4)\r\n"
                                           "PirateCave_ThemeColour = (200, 100, 50, 255)\r\n"}});
    ASSERT_EQ(ZYM_OK,
              m_pParser->LoadConcatBuffer(reinterpret_cast<const uint8_t*>(packed.data()), uint32_t(packed.size())));
    m_pScheme = ZymCreate<SchemeData>();
    m_pScheme->SetGameType(ThemeMan::kGolfGameType);
    CommonGameData::SetScheme(m_pScheme.Get());
    m_pSound = ZymCreate<SoundMan>();
    // The phase is a global that outlives the fixture, so its old value is kept for TearDown to
    // put back.
    m_uPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    // Created last, when the texts, the golf scheme and the sound manager are in place. The
    // constructor itself selects England and so already causes one reload of the menu tweaks.
    landtest::Logged([&] { m_pTheme = ZymCreate<ThemeMan>(); });
  }
  void TearDown() override {
    // The theme service goes first, while the sound manager and the parser it was used with still
    // exist.
    landtest::Logged([&] { m_pTheme = nullptr; });
    TaskManager::g_TaskManagerUpdateTypeShadow = m_uPhase;
    m_pSound = nullptr;
    m_pParser = nullptr;
  }
  // SetTheme only changes the current theme; LoadResources then brings the kinds named in the
  // flags into line with it. The tests rely on this split to load one kind at a time.
  void Load(uint32_t theme, uint32_t flags) {
    ThemeMan::SetTheme(theme);
    landtest::Logged([&] { m_pTheme->LoadResources(flags); });
  }

  ThemeFlow m_flow;
  ThemeWorld m_neighbours;
  ScopedGameInterface<IGameFlow> m_useFlow{g_Flow, &m_flow};
  ScopedGameInterface<IMenus> m_useMenus{g_Menus, &m_neighbours};
  ScopedGameInterface<IBackdrop> m_useBackdrop{g_Backdrop, &m_neighbours};
  CommonGameData m_data;
  ZymPtr<ParserMan> m_pParser;
  ZymPtr<SchemeData> m_pScheme;
  ZymPtr<SoundMan> m_pSound;
  ZymPtr<ThemeMan> m_pTheme;
  uint32_t m_uPhase = 0;
};

// These calls are static and need no ThemeMan, hence no fixture. Numbers without a name, such as
// 17 and kThemeNone, give an empty string and not null.
TEST(Themes, NamesLavaAndOriginalPacks) {
  EXPECT_STREQ("Manhattan", ThemeMan::GetThemeName(0));
  EXPECT_STREQ("Space", ThemeMan::GetThemeName(12));
  EXPECT_STREQ("England", ThemeMan::GetThemeName(13));
  EXPECT_STREQ("PirateCave", ThemeMan::GetThemeName(16));
  EXPECT_STREQ("", ThemeMan::GetThemeName(17));
  EXPECT_STREQ("", ThemeMan::GetThemeName(kThemeNone));
  for (uint32_t t = 0; t < 20; ++t) {
    EXPECT_EQ(t == 9 || t == 12, ThemeMan::IsThemeLava(t)) << t;
    EXPECT_EQ(t >= 7 && t <= 12, ThemeMan::IsThemeOriginalPack(t)) << t;
  }
  // The choice is England whichever flag is passed, so nothing random is involved here.
  EXPECT_EQ(13u, ThemeMan::ChooseRandomTheme(true));
  EXPECT_EQ(13u, ThemeMan::ChooseRandomTheme(false));
}

TEST_F(ThemeManTest, StartsWithEnglandAndNothingLoaded) {
  EXPECT_EQ(ThemeMan::c_pTheInstance, m_pTheme.Get());
  EXPECT_EQ(13u, CommonGameData::GetTheme());
  // This one reload comes from the construction in SetUp; the SetTheme call below makes it two.
  EXPECT_EQ(1, m_neighbours.m_nMenuTweaks);
  for (int32_t v :
       {m_pTheme->GetBundleTheme(), m_pTheme->GetColourTheme(), m_pTheme->GetMusicKey(), m_pTheme->GetAmbienceTheme()})
    EXPECT_EQ((int32_t)kThemeNone, v);
  // The member call names the loaded bundle's theme, not the current one: England is selected, but
  // with no bundle the name is empty.
  EXPECT_STREQ("", m_pTheme->GetThemeName());
  EXPECT_TRUE(SameColours(ThemeMan::kDefaultColour, m_pTheme->GetThemeColour()));
  EXPECT_TRUE(SameColours(ThemeMan::kDefaultColour, m_pTheme->GetTextColour()));
  ThemeMan::SetTheme(9);
  EXPECT_EQ(9u, ThemeMan::GetTheme());
  EXPECT_EQ(2, m_neighbours.m_nMenuTweaks);
}

TEST_F(ThemeManTest, BundleLoadsOncePerThemeAndNoneForTheme19) {
  Load(7, ThemeMan::kLoadBundle);
  EXPECT_STREQ("bundles:/Arctic.bdl", m_pTheme->GetBundlePath().c_str());
  EXPECT_STREQ("Arctic", m_pTheme->GetThemeName());
  EXPECT_EQ(1, m_neighbours.m_nBackgrounds);
  // The bundle's own theme number is compared with the current theme; both are 7, so the path and
  // the background stay as they are.
  Load(7, ThemeMan::kLoadBundle);
  EXPECT_EQ(1, m_neighbours.m_nBackgrounds) << "the same theme loads nothing again";
  // Selecting no theme and loading acts as an unload: the path empties and the bundle's theme goes
  // back to kThemeNone.
  Load(kThemeNone, ThemeMan::kLoadBundle);
  EXPECT_STREQ("", m_pTheme->GetBundlePath().c_str());
  EXPECT_EQ((int32_t)kThemeNone, m_pTheme->GetBundleTheme());
  Load(16, ThemeMan::kLoadBundle);
  EXPECT_STREQ("bundles:/PirateCave.bdl", m_pTheme->GetBundlePath().c_str());
  landtest::Logged([&] { m_pTheme->UnloadResources(ThemeMan::kLoadBundle); });
  EXPECT_STREQ("", m_pTheme->GetBundlePath().c_str());
  EXPECT_EQ((int32_t)kThemeNone, m_pTheme->GetBundleTheme());
}

TEST_F(ThemeManTest, MusicByGolfTypeAndTheme) {
  struct Case {
    uint32_t ruvaType, theme;
    int32_t key, music;
  };
  // In the rows with golf types 0 to 2 the key equals the theme; types 3 and 7 give key 18
  // whatever the theme is, so theme 16 plays its own track under type 0 but the challenge track
  // under type 7. A music of -1 marks a key that has no track.
  const Case cases[] = {
      {0, 13, 13, SoundMan::kMusic_England},
      {1, 14, 14, SoundMan::kMusic_Carnival},
      {2, 15, 15, SoundMan::kMusic_Graveyard},
      {0, 16, 16, SoundMan::kMusic_PirateCave},
      {3, 2, 18, SoundMan::kMusic_Challenge},
      {7, 16, 18, SoundMan::kMusic_Challenge},
      {0, 5, 5, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ruvaType << " " << c.theme);
    // Clears the key left by the row before, so that each row makes a fresh choice.
    m_pTheme->UnloadResources(ThemeMan::kLoadMusic);
    // The front end's track serves as a marker: if it is still selected after the load, no track
    // was chosen. That is what the last row expects, where the key becomes 5 but the music does
    // not change.
    m_pSound->LoadMusic(SoundMan::kMusic_FrontEnd);
    m_data.GetGameData().m_nRuvaGameType = c.ruvaType;
    Load(c.theme, ThemeMan::kLoadMusic);
    EXPECT_EQ(c.key, m_pTheme->GetMusicKey());
    EXPECT_EQ(c.music < 0 ? (int32_t)SoundMan::kMusic_FrontEnd : c.music, m_pSound->GetSelectedMusic());
  }
  // Outside golf games a random theme track.
  m_pTheme->UnloadResources(ThemeMan::kLoadMusic);
  m_pSound->LoadMusic(SoundMan::kMusic_FrontEnd);
  m_pScheme->SetGameType(2);
  CommonGameData::SetScheme(m_pScheme.Get());
  // Golf type 0 with theme 5 is the pair that chose no track above. Here it must choose one, which
  // shows that the scheme's game type decides and not the golf type.
  m_data.GetGameData().m_nRuvaGameType = 0;
  Load(5, ThemeMan::kLoadMusic);
  // The pick is random, so the test only asks whether it belongs to the list of random tracks.
  bool bThemeTrack = false;
  for (int32_t m : SoundMan::kRandomMusic) bThemeTrack |= m == m_pSound->GetSelectedMusic();
  EXPECT_TRUE(bThemeTrack) << m_pSound->GetSelectedMusic();
}

TEST_F(ThemeManTest, ColoursFromTheThemeFile) {
  Load(9, ThemeMan::kLoadColours);
  EXPECT_TRUE(SameColours(XColor4ub{10, 20, 30, 40}, m_pTheme->GetThemeColour()));
  EXPECT_TRUE(SameColours(XColor4ub{1, 2, 3, 4}, m_pTheme->GetTextColour()));
  Load(16, ThemeMan::kLoadColours);
  EXPECT_TRUE(SameColours(XColor4ub{200, 100, 50, 255}, m_pTheme->GetThemeColour()));
  // The text colour falls back to the default instead of keeping Hell's (1, 2, 3, 4) from the load
  // before.
  EXPECT_TRUE(SameColours(ThemeMan::kDefaultColour, m_pTheme->GetTextColour()));
  Load(kThemeNone, ThemeMan::kLoadColours);
  EXPECT_TRUE(SameColours(ThemeMan::kDefaultColour, m_pTheme->GetThemeColour()));
}

TEST_F(ThemeManTest, FunFairChannelPlaysInOrderEveryThirtySeconds) {
  XApp::SSRCreateLogicalState(1234);
  Load(14, ThemeMan::kLoadAmbience);
  EXPECT_EQ(14, m_pTheme->GetAmbienceTheme());
  m_pTheme->PlayAmbience();
  ASSERT_TRUE(m_pTheme->IsAmbiencePlaying());
  // References, not copies: the checks after each LogicUpdate read the channels' live state.
  const ThemeMan::Channel& c0 = m_pTheme->GetChannel(0);
  const ThemeMan::Channel& c1 = m_pTheme->GetChannel(1);
  EXPECT_FALSE(c0.bRandom);
  EXPECT_EQ(5u, c0.count);
  EXPECT_EQ(24, c0.bank);
  EXPECT_EQ(0u, m_pTheme->GetChannel(2).count);
  const uint32_t now = BaseTask::GetCurrentTime();
  EXPECT_EQ(now + 30000, c0.due);
  // The first channel has a fixed delay of 30000; the second draws one from 60000 up to, but not
  // including, 90000.
  EXPECT_GE(c1.due, now + 60000);
  EXPECT_LT(c1.due, now + 90000);
  // Not in play: nothing is due.
  m_flow.m_uState = 3;
  // This time is 10000 past the first channel's due time, so only the flow state can be what holds
  // the sound back. The paused case below uses the same time for the same reason.
  m_pTheme->LogicUpdate(now + 40000);
  EXPECT_EQ(0u, c0.next);
  m_flow.m_uState = ThemeMan::kFlowStateInGame;
  m_flow.m_bPaused = true;
  m_pTheme->LogicUpdate(now + 40000);
  EXPECT_EQ(0u, c0.next);
  m_flow.m_bPaused = false;
  // At the due time nothing plays; one step later the next sound does.
  uint32_t time = c0.due;
  // Twelve rounds take the five sounds through two wraps: next goes 1, 2, 3, 4, 0 and starts over,
  // reaching 2 at k = 12.
  for (uint32_t k = 1; k <= 12; ++k) {
    SCOPED_TRACE(k);
    m_pTheme->LogicUpdate(time);
    EXPECT_EQ((k - 1) % 5, c0.next);
    EXPECT_EQ(16, m_pTheme->LogicUpdate(time + 1));
    EXPECT_EQ(k % 5, c0.next);
    // The new due time counts from the update that played the sound, not from the old due time, so
    // each round here moves the schedule on by 30001.
    EXPECT_EQ(time + 1 + 30000, c0.due);
    time = c0.due;
  }
  // The second channel's delay and its random sound's choice come from the
  // presentation stream: the logic stream is left as it was, so that a
  // restored game, whose ambience keeps its own schedule, draws the same
  // logic numbers as the saved one.
  const uint32_t at = c1.due + 1;
  // With seed 99 the first logic number is noted, then the same seed is set again. If the update
  // drew even one logic number, the draw after it would no longer match the noted one.
  XApp::SSRCreateLogicalState(99);
  const uint32_t first = XApp::SSRLogicalRand();
  XApp::SSRCreateLogicalState(99);
  m_pTheme->LogicUpdate(at);
  EXPECT_GE(c1.due, at + 60000);
  EXPECT_LT(c1.due, at + 90000);
  EXPECT_EQ(first, XApp::SSRLogicalRand());
  m_pTheme->UnloadResources(ThemeMan::kLoadAmbience);
  EXPECT_FALSE(m_pTheme->IsAmbiencePlaying());
  EXPECT_EQ(0u, m_pTheme->GetChannel(0).count);
  EXPECT_EQ(-1, m_pTheme->GetChannel(2).bank);
}

TEST_F(ThemeManTest, OtherThemesAndOtherGameTypes) {
  Load(3, ThemeMan::kLoadAmbience);
  m_pTheme->PlayAmbience();
  EXPECT_EQ(9u, m_pTheme->GetChannel(0).count);
  EXPECT_TRUE(m_pTheme->GetChannel(0).bRandom);
  EXPECT_EQ(23, m_pTheme->GetChannel(0).bank);
  EXPECT_EQ(4u, m_pTheme->GetChannel(1).count);
  EXPECT_EQ(0u, m_pTheme->GetChannel(2).count);
  // Loaded straight over theme 3 without an unload: the third channel, empty for theme 3, now
  // holds five sounds.
  Load(16, ThemeMan::kLoadAmbience);
  m_pTheme->PlayAmbience();
  EXPECT_EQ(5u, m_pTheme->GetChannel(2).count);
  EXPECT_EQ(22, m_pTheme->GetChannel(2).bank);
  // Outside golf the two ambience sounds play and the channels stay idle.
  m_pScheme->SetGameType(2);
  CommonGameData::SetScheme(m_pScheme.Get());
  Load(5, ThemeMan::kLoadAmbience);
  m_pTheme->PlayAmbience();
  EXPECT_NE(nullptr, m_pTheme->GetAmbienceSound(0));
  EXPECT_NE(nullptr, m_pTheme->GetAmbienceSound(1));
  // The two sounds exist, yet this is false: it tells of the timed channels, not of the ambience
  // sounds. The channel counts of theme 16 are gone as well.
  EXPECT_FALSE(m_pTheme->IsAmbiencePlaying());
  EXPECT_EQ(0u, m_pTheme->GetChannel(0).count);
}

TEST_F(ThemeManTest, TheAmbienceHangsUnderTheFrontEndManagerAndLetsItGoWhenUnloaded) {
  ZymPtr<TaskMan> pTasks(ZymCreate<TaskMan>());
  AmbienceFrontEnd frontEnd;
  ScopedGameInterface<IFrontEnd> useFrontEnd{g_FrontEnd, &frontEnd};
  struct Case {
    uint32_t gameType, theme;
    size_t sounds;
    uint32_t ambience;
  };
  // Golf: the theme's loop and its random channel sounds; other game
  // types: the two ambience sounds.
  for (const Case& c : {Case{ThemeMan::kGolfGameType, 16, 4, 1}, Case{2, 5, 2, 2}}) {
    SCOPED_TRACE(c.gameType);
    m_pScheme->SetGameType(c.gameType);
    CommonGameData::SetScheme(m_pScheme.Get());
    // Each case gets a fresh manager, so children or references left from the case before cannot
    // blur the counts.
    frontEnd.m_pManager = ZymCreate<TaskObject>();
    TaskObject* pManager = frontEnd.m_pManager.Get();
    // The count before anything is loaded is the baseline: it must rise while the ambience hangs
    // there and come back to exactly this value after the unload.
    const uint16_t held = pManager->GetRefCount();
    Load(c.theme, ThemeMan::kLoadAmbience);
    m_pTheme->PlayAmbience();
    const std::vector<TaskObject*> children = ChildrenOf(pManager);
    ASSERT_EQ(children.size(), c.sounds);
    for (uint32_t i = 0; i < c.ambience; ++i)
      EXPECT_NE(std::find(children.begin(), children.end(), m_pTheme->GetAmbienceSound(i)), children.end()) << i;
    EXPECT_GT(pManager->GetRefCount(), held);
    // Unloaded, no sound is left under the manager and the theme holds it
    // no longer: a manager that ends with its game is not kept alive.
    landtest::Logged([&] { m_pTheme->UnloadResources(ThemeMan::kLoadAmbience); });
    EXPECT_TRUE(ChildrenOf(pManager).empty());
    EXPECT_EQ(pManager->GetRefCount(), held);
  }
}

// The areas above the landscape reach the theme service only through the
// landscape's service: each call is the theme service's own, and without
// one the service answers as the fallback does.
TEST_F(ThemeManTest, TheAreasAboveReachTheThemesThroughTheService) {
  LandscapeService& s = LandscapeService::Instance();
  ThemeMan::SetTheme(9);
  // The flags combine as bits, so one call loads several kinds, and the later unload of the bundle
  // alone leaves the colours in place.
  landtest::Logged([&] { s.LoadThemeResources(ThemeMan::kLoadBundle | ThemeMan::kLoadColours); });
  EXPECT_EQ(1, m_neighbours.m_nBackgrounds);
  EXPECT_STREQ("Hell", s.GetLoadedThemeName());
  EXPECT_TRUE(SameColours(XColor4ub{10, 20, 30, 40}, s.GetThemeColour()));
  EXPECT_TRUE(SameColours(XColor4ub{1, 2, 3, 4}, s.GetThemeTextColour()));
  landtest::Logged([&] { s.UnloadThemeResources(ThemeMan::kLoadBundle); });
  EXPECT_STREQ("", s.GetLoadedThemeName()) << "a theme service with no bundle loaded names none";
  EXPECT_TRUE(SameColours(XColor4ub{10, 20, 30, 40}, s.GetThemeColour())) << "only the bundle was unloaded";
  // The tweaks are read again from the theme file.
  const std::string packed = PackTexts({{11, "Hell_ThemeColour = (5, 6, 7, 8)\r\n"}});
  ASSERT_EQ(ZYM_OK,
            m_pParser->LoadConcatBuffer(reinterpret_cast<const uint8_t*>(packed.data()), uint32_t(packed.size())));
  s.LoadThemeTweaks();
  EXPECT_TRUE(SameColours(XColor4ub{5, 6, 7, 8}, s.GetThemeColour()));
  ThemeMan::SetTheme(14);
  landtest::Logged([&] { s.LoadThemeResources(ThemeMan::kLoadAmbience); });
  s.PlayThemeAmbience();
  EXPECT_TRUE(m_pTheme->IsAmbiencePlaying());
  EXPECT_EQ(5u, m_pTheme->GetChannel(0).count);
  landtest::Logged([&] { s.UnloadThemeResources(ThemeMan::kLoadAmbience); });
  EXPECT_FALSE(m_pTheme->IsAmbiencePlaying());

  // Releasing the last reference clears c_pTheInstance. From here the landscape's service has no
  // theme service to pass its calls to.
  landtest::Logged([&] { m_pTheme = nullptr; });
  ASSERT_EQ(nullptr, ThemeMan::c_pTheInstance);
  LandscapeServiceFallback fallback;
  for (ILandscapeService* p : {static_cast<ILandscapeService*>(&s), static_cast<ILandscapeService*>(&fallback)}) {
    p->LoadThemeResources(ThemeMan::kLoadAll);
    p->PlayThemeAmbience();
    p->LoadThemeTweaks();
    p->UnloadThemeResources(ThemeMan::kLoadAll);
    // Null here, while a theme service with no bundle gives an empty string: callers can tell the
    // two apart and must be ready for null.
    EXPECT_EQ(nullptr, p->GetLoadedThemeName());
    EXPECT_TRUE(SameColours(ThemeMan::kDefaultColour, p->GetThemeColour()));
    EXPECT_TRUE(SameColours(ThemeMan::kDefaultColour, p->GetThemeTextColour()));
  }
  // The single count dates from the bundle load at the start of the test; neither kLoadAll request
  // above added to it.
  EXPECT_EQ(1, m_neighbours.m_nBackgrounds) << "no bundle was loaded without a theme service";
}

}  // namespace
