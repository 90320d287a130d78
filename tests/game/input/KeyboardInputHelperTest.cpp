#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "InputTestSupport.h"
#include "XApp/KeyboardMessage.h"
#include "input/InputHooks.h"
#include "input/KeyboardInputHelper.h"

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
  uint32_t modifiers = 0;
  uint32_t lastModifierByte = 0xFFFF;
  int caretToken = 0;
  uint32_t caretScene = 0;
  bool caretVisible = true;
  XVector3 caretPosition = {0, 0, 0};
  int caretsReleased = 0;
};
World g_World;

StaticText* AsItem(FakeText& t) { return reinterpret_cast<StaticText*>(&t); }
FakeText& Fake(StaticText* p) { return *reinterpret_cast<FakeText*>(p); }

void InstallWorld() {
  g_World = World();
  g_InputHooks.GetSystemTimeMs = [] { return g_World.now; };
  g_InputHooks.PlayFrontendSound = [](uint32_t i) { g_World.sounds.push_back(i); };
  g_InputHooks.IsAlertOnScreen = [] { return g_World.bAlert; };
  g_InputHooks.GetEventModifiers = [] { return g_World.modifiers; };
  // A small layout: letters (upper case with Shift), "/", space, the arrow
  // keys' private-use characters, a key typing two characters, a key the
  // layout fails on and a key that types nothing.
  g_InputHooks.TranslateKey = [](uint32_t key, uint32_t mods, uint16_t* out, uint32_t capacity,
                                 uint32_t* pCount) -> int32_t {
    g_World.lastModifierByte = mods;
    EXPECT_EQ(capacity, 10u);
    const bool bShift = (mods & 0x02) != 0;
    *pCount = 1;
    switch (key) {
      case 0:
        out[0] = bShift ? 'A' : 'a';
        break;
      case 1:
        out[0] = bShift ? 'S' : 's';
        break;
      case 2:
        out[0] = bShift ? 'D' : 'd';
        break;
      case 3:
        out[0] = 0xE9;
        break;  // e acute, two bytes in UTF-8
      case 44:
        out[0] = '/';
        break;
      case 49:
        out[0] = ' ';
        break;
      case 125:
        out[0] = 0xF701;
        break;
      case 126:
        out[0] = 0xF700;
        break;
      case 7:
        out[0] = 'x';
        out[1] = 'y';
        *pCount = 2;
        break;
      case 8:
        return -25340;
      default:
        *pCount = 0;
        break;
    }
    return 0;
  };
  g_InputHooks.AddRefTextItem = [](StaticText* p) { ++Fake(p).refs; };
  g_InputHooks.ReleaseTextItem = [](StaticText* p) { --Fake(p).refs; };
  g_InputHooks.SetTextItemLabel = [](StaticText* p, const char* pText) {
    Fake(p).label = pText;
    ++Fake(p).labelSets;
  };
  g_InputHooks.GetTextItemCharsInWidth = [](StaticText*, float width) { return (uint32_t)(width / 10.0f); };
  g_InputHooks.GetTextItemTextWidth = [](StaticText*, const char* pText) { return 10.0f * CharCount(pText); };
  g_InputHooks.GetTextItemPlacement = [](StaticText* p, XVector3& pos, float& scaleY) {
    pos = Fake(p).position;
    scaleY = Fake(p).scaleY;
  };
  g_InputHooks.CreateCaret = [](uint32_t scene) -> void* {
    g_World.caretScene = scene;
    return &g_World.caretToken;
  };
  g_InputHooks.SetCaretVisible = [](void* p, bool b) {
    EXPECT_EQ(p, &g_World.caretToken);
    g_World.caretVisible = b;
  };
  g_InputHooks.SetCaretPosition = [](void*, const XVector3& v) { g_World.caretPosition = v; };
  g_InputHooks.ReleaseCaret = [](void*) { ++g_World.caretsReleased; };
}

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
    InstallWorld();
  }
  void TearDown() override {
    EXPECT_EQ(KeyboardInputHelper::c_pTheInstance, nullptr);
    InputFixture::TearDown();
  }
  static void Press(KeyboardInputHelper& e, uint32_t key) {
    KeyboardMessage m((int32_t)key, 0, 1);
    e.HandleInput(&m);
  }
  static void Release(KeyboardInputHelper& e, uint32_t key) {
    KeyboardMessage m((int32_t)key, 0, 0);
    e.HandleInput(&m);
  }
};

TEST_F(KeyboardInputHelperTest, TheMostRecentEditorIsCurrentAndAnyDestructionClearsIt) {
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
    EXPECT_EQ(KeyboardInputHelper::c_pTheInstance, nullptr);
  }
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
  EXPECT_TRUE(e.HandleKeyPress(3));
  EXPECT_STREQ(e.GetText().c_str(), "a/\xC3\xA9sd");
  EXPECT_TRUE(e.HandleKeyPress(117));  // DELETE removes the s after the cursor
  EXPECT_STREQ(e.GetText().c_str(),
               "a/\xC3\xA9"
               "d");
  EXPECT_TRUE(e.HandleKeyPress(51));  // BACKSPACE removes the two-byte character
  EXPECT_STREQ(e.GetText().c_str(), "a/d");
  EXPECT_EQ(e.GetCursor(), 2u);
  // A key giving two characters inserts both and advances by one.
  EXPECT_TRUE(e.HandleKeyPress(7));
  EXPECT_STREQ(e.GetText().c_str(), "a/xyd");
  EXPECT_EQ(e.GetCursor(), 3u);
  // Every key played the edit sound.
  EXPECT_EQ(g_World.sounds, std::vector<uint32_t>(10, 0u));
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
               "a /\xEF\x9C\x80\xEF\x9C\x81"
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
  // Two characters do not fit in one place.
  e.SetText("abcdef");
  EXPECT_TRUE(e.HandleKeyPress(7));
  EXPECT_STREQ(e.GetText().c_str(), "abcdef");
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
  // The modifier byte: Shift passes, Option alone counts as none.
  g_World.modifiers = 0x200;
  e.HandleKeyPress(0);
  EXPECT_EQ(g_World.lastModifierByte, 0x02u);
  g_World.modifiers = 0x800;
  e.HandleKeyPress(0);
  EXPECT_EQ(g_World.lastModifierByte, 0u);
  g_World.modifiers = 0xA00;
  e.HandleKeyPress(1);
  EXPECT_EQ(g_World.lastModifierByte, 0x0Au);
  EXPECT_STREQ(e.GetText().c_str(), "AaS");
  // An error or no characters: taken, nothing typed, no sound.
  g_World.sounds.clear();
  EXPECT_TRUE(e.HandleKeyPress(8));
  EXPECT_TRUE(e.HandleKeyPress(9));
  EXPECT_STREQ(e.GetText().c_str(), "AaS");
  EXPECT_TRUE(g_World.sounds.empty());
  // Without layout data every key types "*".
  g_InputHooks.TranslateKey = nullptr;
  EXPECT_TRUE(e.HandleKeyPress(9));
  EXPECT_STREQ(e.GetText().c_str(), "AaS*");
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

TEST_F(KeyboardInputHelperTest, CaretBlinksAndFollowsTheCursor) {
  FakeText text;
  {
    TestEditor e;
    e.InitKeyboard();
    EXPECT_EQ(g_World.caretScene, 5u);
    EXPECT_FALSE(g_World.caretVisible);
    e.SetTextItem(AsItem(text));
    e.SetText("abcd");
    e.HandleKeyPress(123);
    g_World.now = 1249;
    e.TickKeyboard();
    EXPECT_TRUE(g_World.caretVisible);
    // Position + (3 characters x 10 x vertical scale 2, 1, 0).
    EXPECT_EQ(g_World.caretPosition.x, 160.0f);
    EXPECT_EQ(g_World.caretPosition.y, 51.0f);
    EXPECT_EQ(g_World.caretPosition.z, 0.0f);
    g_World.now = 1250;
    e.TickKeyboard();
    EXPECT_FALSE(g_World.caretVisible);
    g_World.now = 1499;
    e.TickKeyboard();
    EXPECT_FALSE(g_World.caretVisible);
    g_World.now = 1500;
    e.TickKeyboard();
    EXPECT_TRUE(g_World.caretVisible);
    // A cursor beyond the text comes back to its end.
    e.SetMaxLength(2);
    e.TickKeyboard();
    EXPECT_EQ(e.GetCursor(), 2u);
    EXPECT_EQ(g_World.caretPosition.x, 140.0f);
  }
  EXPECT_EQ(g_World.caretsReleased, 1);
}

}  // namespace
