#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "InputTestSupport.h"
#include "XApp/KeyboardMessage.h"
#include "XInput/XKeyboardDeviceIPhone.h"
#include "frontend/api/FrontEndFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "input/GameInputService.h"
#include "input/KeyboardInputHelper.h"
#include "platform/PlatformKeys.h"
#include "sound/api/SoundServiceFallback.h"
#include "widgets/api/AlertsFallback.h"

namespace {

// The front-end text that shows the editor's text: every character is 10
// units wide.
struct FakeText {
  std::string label;
  int labelSets = 0;
  int refs = 0;
  XVector3 position = {100.0f, 50.0f, 0.0f};
  float scaleY = 2.0f;
};

uint32_t CharCount(const char* p) {
  uint32_t n = 0;
  for (; *p; ++p)
    if (((uint8_t)*p & 0xC0) != 0x80) ++n;
  return n;
}

struct World {
  uint32_t now = 0;
  std::vector<uint32_t> sounds;
  bool bAlert = false;
};
World g_World;

StaticText* AsItem(FakeText& t) { return reinterpret_cast<StaticText*>(&t); }
FakeText& Fake(StaticText* p) { return *reinterpret_cast<FakeText*>(p); }

uint32_t WorldNow() { return g_World.now; }

// The front end's alert and the text items.
class EditorFrontEnd : public FrontEndFallback, public AlertsFallback {
 public:
  bool IsAlertOnScreen() override { return g_World.bAlert; }
  void AddRefTextItem(StaticText* p) override { ++Fake(p).refs; }
  void ReleaseTextItem(StaticText* p) override { --Fake(p).refs; }
  void SetTextItemLabel(StaticText* p, const char* pText) override {
    Fake(p).label = pText;
    ++Fake(p).labelSets;
  }
  uint32_t GetTextItemCharsInWidth(StaticText*, float width) override { return (uint32_t)(width / 10.0f); }
  float GetTextItemTextWidth(StaticText*, const char* pText) override { return 10.0f * CharCount(pText); }
  void GetTextItemPlacement(StaticText* p, XVector3& pos, float& scaleY) override {
    pos = Fake(p).position;
    scaleY = Fake(p).scaleY;
  }
};

class EditorSound : public SoundServiceFallback {
 public:
  void PlayFrontendSound(uint32_t index) override { g_World.sounds.push_back(index); }
};

class TestEditor : public KeyboardInputHelper {
 public:
  void KeyboardOkay() override { ++okays; }
  void KeyboardCancel() override { ++cancels; }
  uint8_t GetLayer() override { return 3; }
  int okays = 0;
  int cancels = 0;
};

class KeyboardInputHelperTest : public inputtest::InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    g_World = World();
    m_pOldClock = KeyboardInputHelper::SetClock(&WorldNow);
    m_uOldModifiers = XKeyboardDeviceIPhone::sKeyPress::c_uModifierID;
    XKeyboardDeviceIPhone::sKeyPress::c_uModifierID = 0;
  }
  void TearDown() override {
    EXPECT_EQ(KeyboardInputHelper::c_pTheInstance, nullptr);
    KeyboardInputHelper::SetClock(m_pOldClock);
    XKeyboardDeviceIPhone::sKeyPress::c_uModifierID = m_uOldModifiers;
    InputFixture::TearDown();
  }
  EditorFrontEnd m_FrontEnd;
  EditorSound m_Sound;
  ScopedGameInterface<IFrontEnd> m_UseFrontEnd{g_FrontEnd, &m_FrontEnd};
  ScopedGameInterface<IAlerts> m_UseAlerts{g_Alerts, &m_FrontEnd};
  ScopedGameInterface<ISoundService> m_UseSound{g_Sound, &m_Sound};
  KeyboardInputHelper::ClockFn m_pOldClock = nullptr;
  uint32_t m_uOldModifiers = 0;

  static void Press(KeyboardInputHelper& e, uint32_t key, uint32_t modifiers = 0) {
    KeyboardMessage m((int32_t)key, (int32_t)modifiers, 1);
    e.HandleInput(&m);
  }
  static void Release(KeyboardInputHelper& e, uint32_t key) {
    KeyboardMessage m((int32_t)key, 0, 0);
    e.HandleInput(&m);
  }
};

// Destroying an older editor leaves the newer one current; destroying the
// current one clears it.
TEST_F(KeyboardInputHelperTest, TheMostRecentEditorIsCurrentAndOnlyItsOwnDestructionClearsIt) {
  auto* a = new TestEditor;
  EXPECT_EQ(KeyboardInputHelper::c_pTheInstance, a);
  EXPECT_STREQ(a->GetText().c_str(), "");
  EXPECT_EQ(a->GetCursor(), 0u);
  EXPECT_EQ(a->GetMaxWidth(), 300.0f);
  EXPECT_EQ(a->GetHeldKey(), 255u);
  EXPECT_FALSE(a->IsKeyHeld());
  {
    TestEditor b;
    EXPECT_EQ(KeyboardInputHelper::c_pTheInstance, &b);
    delete a;
    EXPECT_EQ(KeyboardInputHelper::c_pTheInstance, &b);
    EXPECT_TRUE(GameInputService::Instance()->IsTextEntryOpen());
  }
  EXPECT_EQ(KeyboardInputHelper::c_pTheInstance, nullptr);
  // The areas above ask the input's service whether text is being typed.
  EXPECT_FALSE(GameInputService::Instance()->IsTextEntryOpen());
}

TEST_F(KeyboardInputHelperTest, TextItemIsCountedAndShowsTheText) {
  FakeText text;
  {
    TestEditor e;
    e.SetText("abc");
    EXPECT_EQ(e.GetCursor(), 0u);  // no item: the cursor stays
    e.SetTextItem(AsItem(text));
    EXPECT_EQ(text.refs, 1);
    EXPECT_EQ(text.label, "abc");
    EXPECT_EQ(e.GetCursor(), 3u);
    e.SetTextItem(AsItem(text));
    EXPECT_EQ(text.refs, 1);
  }
  EXPECT_EQ(text.refs, 0);
}

TEST_F(KeyboardInputHelperTest, TypingInsertsAtTheCursor) {
  FakeText text;
  TestEditor e;
  e.SetTextItem(AsItem(text));
  for (uint32_t key : {0u, 1u, 2u}) EXPECT_TRUE(e.HandleKeyPress(key));
  EXPECT_STREQ(e.GetText().c_str(), "asd");
  EXPECT_TRUE(e.HandleKeyPress(123));
  EXPECT_TRUE(e.HandleKeyPress(123));
  EXPECT_TRUE(e.HandleKeyPress(44));
  EXPECT_STREQ(e.GetText().c_str(), "a/sd");
  EXPECT_EQ(e.GetCursor(), 2u);
  EXPECT_EQ(text.label, "a/sd");
  // Characters count, not bytes.
  e.SetText("a/\xC3\xA9sd");
  EXPECT_EQ(e.GetCursor(), 5u);
  EXPECT_TRUE(e.HandleKeyPress(123));
  EXPECT_TRUE(e.HandleKeyPress(123));
  EXPECT_TRUE(e.HandleKeyPress(117));  // DELETE removes the s after the cursor
  EXPECT_STREQ(e.GetText().c_str(),
               "a/\xC3\xA9"
               "d");
  EXPECT_TRUE(e.HandleKeyPress(51));  // BACKSPACE removes the two-byte character
  EXPECT_STREQ(e.GetText().c_str(), "a/d");
  EXPECT_EQ(e.GetCursor(), 2u);
  EXPECT_TRUE(e.HandleKeyPress(8));
  EXPECT_STREQ(e.GetText().c_str(), "a/cd");
  EXPECT_EQ(e.GetCursor(), 3u);
  // Every key played the edit sound.
  EXPECT_EQ(g_World.sounds, std::vector<uint32_t>(11, 0u));
}

TEST_F(KeyboardInputHelperTest, EditingKeysAtTheEdges) {
  FakeText text;
  TestEditor e;
  e.SetTextItem(AsItem(text));
  e.SetText("ab");
  struct Case {
    uint32_t key;
    const char* text;
    uint32_t cursor;
  };
  const Case cases[] = {
      {124, "ab", 2},  // RIGHT at the end stays
      {117, "ab", 2},  // DELETE at the end: nothing
      {115, "ab", 0},  // HOME
      {123, "ab", 0},  // LEFT at 0 stays
      {51, "ab", 0},   // BACKSPACE at 0: nothing, but the sound and true
      {124, "ab", 1},  // RIGHT
      {117, "a", 1},   // DELETE
      {51, "", 0},     // BACKSPACE
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    g_World.sounds.clear();
    EXPECT_TRUE(e.HandleKeyPress(c.key));
    EXPECT_STREQ(e.GetText().c_str(), c.text);
    EXPECT_EQ(e.GetCursor(), c.cursor);
    EXPECT_EQ(g_World.sounds, std::vector<uint32_t>{0});
  }
  // 255 is taken at once, without a sound.
  g_World.sounds.clear();
  EXPECT_TRUE(e.HandleKeyPress(255));
  EXPECT_TRUE(g_World.sounds.empty());
}

TEST_F(KeyboardInputHelperTest, ReturnAcceptsAndEscapeCancelsWithoutRepeat) {
  FakeText text;
  TestEditor e;
  e.SetTextItem(AsItem(text));
  e.SetText("abcd");
  e.HandleKeyPress(123);
  g_World.sounds.clear();
  Press(e, 36);
  EXPECT_EQ(e.okays, 1);
  EXPECT_FALSE(e.IsKeyHeld());
  Press(e, 76);
  EXPECT_EQ(e.okays, 2);
  Press(e, 53);
  EXPECT_EQ(e.cancels, 1);
  EXPECT_FALSE(e.IsKeyHeld());
  EXPECT_EQ(e.GetScrollStart(), 3);
  EXPECT_EQ(g_World.sounds, (std::vector<uint32_t>{2, 2, 6}));
}

TEST_F(KeyboardInputHelperTest, KeypadIsANavigationPad) {
  const std::pair<uint32_t, uint32_t> mapping[] = {
      {65, 117}, {75, 44},  {82, 63},  {83, 119}, {84, 125}, {85, 121}, {86, 123},
      {87, 49},  {88, 124}, {89, 115}, {91, 126}, {92, 116}, {90, 90},  {0, 0},
  };
  for (auto [from, to] : mapping) EXPECT_EQ(KeyboardInputHelper::ForcedKeyMapping(from), to) << from;

  FakeText text;
  TestEditor e;
  e.SetTextItem(AsItem(text));
  e.SetText("abc");
  EXPECT_TRUE(e.HandleKeyPress(86));  // 4: left
  EXPECT_EQ(e.GetCursor(), 2u);
  EXPECT_TRUE(e.HandleKeyPress(65));  // .: delete forward
  EXPECT_STREQ(e.GetText().c_str(), "ab");
  EXPECT_TRUE(e.HandleKeyPress(89));  // 7: home
  EXPECT_EQ(e.GetCursor(), 0u);
  EXPECT_TRUE(e.HandleKeyPress(88));  // 6: right
  EXPECT_EQ(e.GetCursor(), 1u);
  EXPECT_TRUE(e.HandleKeyPress(87));  // 5: the space key's character
  EXPECT_TRUE(e.HandleKeyPress(75));  // /: the "/" key's character
  EXPECT_STREQ(e.GetText().c_str(), "a /b");
  for (uint32_t key : {82u, 83u, 85u, 92u}) EXPECT_FALSE(e.HandleKeyPress(key)) << key;
  // 8 and 2 type what the layout gives for UP and DOWN.
  EXPECT_TRUE(e.HandleKeyPress(91));
  EXPECT_TRUE(e.HandleKeyPress(84));
  EXPECT_STREQ(e.GetText().c_str(),
               "a /\x1E\x1F"
               "b");
}

TEST_F(KeyboardInputHelperTest, IgnoredKeys) {
  std::vector<uint32_t> ignored;
  for (uint32_t k = 0; k < 128; ++k)
    if (KeyboardInputHelper::ShouldIgnore(k)) ignored.push_back(k);
  const std::vector<uint32_t> expected = {48,  56,  57,  58,  59,  60,  61,  62,  63,  71,  96,  97,  98, 99,
                                          100, 101, 103, 105, 107, 111, 113, 116, 118, 119, 120, 121, 122};
  EXPECT_EQ(ignored, expected);
  for (uint32_t k = 0; k < 128; ++k)
    EXPECT_NE(KeyboardInputHelper::HandleKeyRelease(k), KeyboardInputHelper::ShouldIgnore(k));
  FakeText text;
  TestEditor e;
  e.SetTextItem(AsItem(text));
  EXPECT_FALSE(e.HandleKeyPress(48));
  EXPECT_TRUE(g_World.sounds.empty());
}

TEST_F(KeyboardInputHelperTest, LengthLimit) {
  FakeText text;
  TestEditor e;
  e.SetTextItem(AsItem(text));
  e.SetMaxLength(7);
  e.SetText("abcdefghij");
  EXPECT_STREQ(e.GetText().c_str(), "abcdefg");
  EXPECT_EQ(text.label, "abcdefg");
  EXPECT_EQ(e.GetCursor(), 7u);
  g_World.sounds.clear();
  EXPECT_TRUE(e.HandleKeyPress(0));
  EXPECT_STREQ(e.GetText().c_str(), "abcdefg");
  EXPECT_TRUE(g_World.sounds.empty());
  // The last place still takes a character.
  e.SetText("abcdef");
  EXPECT_TRUE(e.HandleKeyPress(0));
  EXPECT_STREQ(e.GetText().c_str(), "abcdefa");
  // A smaller limit cuts the text but leaves the label.
  text.label = "label";
  e.SetMaxLength(3);
  EXPECT_STREQ(e.GetText().c_str(), "abc");
  EXPECT_EQ(text.label, "label");
  // The cursor beyond the cut text edits at the end.
  EXPECT_EQ(e.GetCursor(), 7u);
  e.SetMaxLength(0);
  EXPECT_TRUE(e.HandleKeyPress(1));
  EXPECT_STREQ(e.GetText().c_str(), "abcs");
  EXPECT_EQ(e.GetCursor(), 4u);
}

TEST_F(KeyboardInputHelperTest, WidthLimitAndTheScrolledWindow) {
  FakeText text;
  TestEditor e;
  e.SetTextItem(AsItem(text));
  e.SetText("abcdefgh");
  e.SetMaxWidth(50);  // five characters
  EXPECT_STREQ(e.GetText().c_str(), "abcde");
  EXPECT_EQ(text.label, "abcde");
  g_World.sounds.clear();
  EXPECT_TRUE(e.HandleKeyPress(0));
  EXPECT_STREQ(e.GetText().c_str(), "abcde");
  EXPECT_EQ(text.label, "abcde");
  EXPECT_EQ(e.GetCursor(), 5u);
  EXPECT_TRUE(g_World.sounds.empty());

  // With an extended width larger than the new length the text grows and
  // the visible window scrolls to keep the cursor in view.
  e.SetMaxWidth(30);  // three characters: the text is cut again
  EXPECT_STREQ(e.GetText().c_str(), "abc");
  e.SetExtendedWidth(10);
  for (uint32_t key : {0u, 1u, 2u, 0u}) EXPECT_TRUE(e.HandleKeyPress(key));
  EXPECT_STREQ(e.GetText().c_str(), "abcasda");
  EXPECT_EQ(e.GetCursor(), 7u);
  EXPECT_EQ(text.label, "sda");
  EXPECT_EQ(e.GetScrollStart(), 4);
  e.HandleKeyPress(123);
  e.HandleKeyPress(123);
  e.HandleKeyPress(123);
  e.HandleKeyPress(123);
  EXPECT_EQ(text.label, "asd");
  EXPECT_EQ(e.GetScrollStart(), 3);
  e.HandleKeyPress(115);
  EXPECT_EQ(text.label, "abc");
  // An insertion stands only while the extended width is larger than the
  // new length.
  e.SetText("abcdefgh");
  EXPECT_TRUE(e.HandleKeyPress(0));
  EXPECT_STREQ(e.GetText().c_str(), "abcdefgha");
  EXPECT_TRUE(e.HandleKeyPress(0));
  EXPECT_STREQ(e.GetText().c_str(), "abcdefgha");
  EXPECT_EQ(e.GetCursor(), 9u);
  EXPECT_EQ(text.label, "gha");
}

TEST_F(KeyboardInputHelperTest, HeldKeysRepeatAfter500MsThenEvery50) {
  FakeText text;
  TestEditor e;
  e.SetTextItem(AsItem(text));
  g_World.now = 1000;
  Press(e, 0);
  EXPECT_TRUE(e.IsKeyHeld());
  EXPECT_EQ(e.GetHeldKey(), 0u);
  struct Tick {
    uint32_t now;
    uint32_t length;
  };
  const Tick ticks[] = {{1100, 1}, {1499, 1}, {1500, 2}, {1520, 2}, {1549, 2},
                        {1550, 3}, {1599, 3}, {1600, 4}, {1900, 5}};
  for (const Tick& t : ticks) {
    SCOPED_TRACE(t.now);
    g_World.now = t.now;
    e.TickKeyboard();
    EXPECT_EQ(e.GetText().GetLength(), t.length);
  }
  EXPECT_TRUE(e.IsRepeating());
  // Releasing an ignored key changes nothing; any other key stops it.
  Release(e, 56);
  g_World.now = 1950;
  e.TickKeyboard();
  EXPECT_EQ(e.GetText().GetLength(), 6u);
  Release(e, 1);
  g_World.now = 2000;
  e.TickKeyboard();
  EXPECT_EQ(e.GetText().GetLength(), 6u);
  // Editing keys repeat too; Return and Escape do not.
  Press(e, 51);
  g_World.now = 2500;
  e.TickKeyboard();
  EXPECT_EQ(e.GetText().GetLength(), 4u);
  Release(e, 51);
  Press(e, 36);
  EXPECT_FALSE(e.IsKeyHeld());
}

TEST_F(KeyboardInputHelperTest, AnAlertIgnoresKeysButLetsARepeatRun) {
  FakeText text;
  TestEditor e;
  e.SetTextItem(AsItem(text));
  Press(e, 0);
  g_World.bAlert = true;
  Release(e, 0);
  Press(e, 1);
  EXPECT_STREQ(e.GetText().c_str(), "a");
  g_World.now = 500;
  e.TickKeyboard();
  EXPECT_STREQ(e.GetText().c_str(), "aa");
  g_World.bAlert = false;
  Release(e, 0);
  g_World.now = 600;
  e.TickKeyboard();
  EXPECT_STREQ(e.GetText().c_str(), "aa");
}

TEST_F(KeyboardInputHelperTest, LayoutTranslation) {
  FakeText text;
  TestEditor e;
  e.SetTextItem(AsItem(text));
  // The key message's own modifier word decides: Shift and Caps Lock give
  // capitals, Option alone counts as none, Control a control character. The
  // keyboard's last modifier change does not: a Shift let go before the
  // key's message is handled still makes a capital.
  struct Case {
    uint32_t modifiers;
    uint32_t later;
    uint32_t key;
    const char* typed;
  };
  const Case cases[] = {
      {shiftKey, 0, 0, "A"},
      {optionKey, shiftKey, 0, "a"},
      {optionKey | shiftKey, 0, 1, "S"},
      {alphaLock, 0, 2, "D"},
      {controlKey, 0, 2, "\x04"},
      {cmdKey, shiftKey, 3, "f"},
      {0, shiftKey | alphaLock, 4, "h"},
  };
  std::string expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modifiers);
    XKeyboardDeviceIPhone::sKeyPress::c_uModifierID = c.later;
    Press(e, c.key, c.modifiers);
    Release(e, c.key);
    expected += c.typed;
    EXPECT_EQ(std::string(e.GetText().c_str()), expected);
  }
  // A held key repeats with the modifiers it was pressed with.
  XKeyboardDeviceIPhone::sKeyPress::c_uModifierID = 0;
  Press(e, 5, shiftKey);
  expected += "G";
  g_World.now += KeyboardInputHelper::kRepeatDelay;
  e.TickKeyboard();
  expected += "G";
  EXPECT_EQ(std::string(e.GetText().c_str()), expected);
  Release(e, 5);
  // A key that types no character: taken, nothing typed, no sound.
  g_World.sounds.clear();
  EXPECT_TRUE(e.HandleKeyPress(52));
  EXPECT_EQ(std::string(e.GetText().c_str()), expected);
  EXPECT_TRUE(g_World.sounds.empty());
}

TEST_F(KeyboardInputHelperTest, WithoutATextItemNothingIsTaken) {
  TestEditor e;
  EXPECT_FALSE(e.HandleKeyPress(0));
  EXPECT_FALSE(e.HandleKeyPress(36));
  Press(e, 0);
  EXPECT_FALSE(e.IsKeyHeld());
  EXPECT_EQ(e.okays, 0);
  EXPECT_STREQ(e.GetText().c_str(), "");
}

TEST_F(KeyboardInputHelperTest, WithoutAFontThereIsNoCaretButTheCursorIsKeptInTheText) {
  FakeText text;
  TestEditor e;
  e.InitKeyboard();
  EXPECT_EQ(e.GetCaret(), nullptr);
  e.SetTextItem(AsItem(text));
  e.SetText("abcd");
  e.SetMaxLength(2);
  e.TickKeyboard();
  EXPECT_EQ(e.GetCursor(), 2u);
}

}  // namespace
