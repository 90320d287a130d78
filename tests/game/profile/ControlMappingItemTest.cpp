// The key bindings: the record and key map layout, the defaults and the PC
// bindings, matching, messages turned into records, display strings, and
// the capture of a new binding with its swap, modifiers, refusals and wait.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

#include "XApp/JoystickAxisMessage.h"
#include "XApp/JoystickButtonMessage.h"
#include "XApp/JoystickPovMessage.h"
#include "XApp/KeyboardMessage.h"
#include "XApp/MouseEventMessage.h"
#include "frontend/api/FrontEndFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "input/api/InputServiceFallback.h"
#include "profile/ControlMappingItem.h"
#include "screens/api/ScreensFallback.h"

namespace {

typedef ControlMappingItem CMI;
typedef CMI::SControlMappingInfo Info;

constexpr float kPi = 3.14159265f;

// The default bindings written out again from the bindings table.
struct Row {
  // Goes into set 0 of the key map, the keys used in the game; frontendKey goes into set 1 and
  // joystick into set 2.
  int32_t gameKey;
  int32_t frontendKey;
  // Reads as device 2, kind (0 button, 1 axis, 3 hat), button or axis number, two direction values
  // and an angle. Only the sign of a stored axis direction matters when matching.
  Info joystick;
};
// The row number is the action's index in a key map, so the order must follow the action
// constants: row 0 is ShootActivate, row 4 Pause, row 5 MoveLeft. Row 5 binds key 123 in both
// keyboard sets and the negative side of axis 0.
const Row kDefaultRows[15] = {
    {49, 36, {2, 0, 0, 0, 0, 0}},   {36, 87, {2, 0, 1, 0, 0, 0}},    {51, 49, {2, 0, 2, 0, 0, 0}},
    {15, 15, {2, 0, 3, 0, 0, 0}},   {53, 53, {2, 0, 6, 0, 0, 0}},    {123, 123, {2, 1, 0, -1, 0, 0}},
    {124, 124, {2, 1, 0, 1, 0, 0}}, {126, 126, {2, 1, 1, -1, 0, 0}}, {125, 125, {2, 1, 1, 1, 0, 0}},
    {86, 86, {2, 1, 3, -1, 0, 0}},  {88, 88, {2, 1, 3, 1, 0, 0}},    {91, 91, {2, 1, 4, -1, 0, 0}},
    {84, 84, {2, 1, 4, 1, 0, 0}},   {24, 63, {2, 0, 5, 0, 0, 0}},    {27, 117, {2, 0, 4, 0, 0, 0}},
};

// A keyboard record has device 0 and kind 0 and leaves the direction and angle at zero. The tests
// compare whole records, so a stray value in those fields fails them too.
Info KeyInfo(int32_t code) { return {0, 0, code, 0, 0, 0}; }

// The controls screen, the front end and the input translator, recording
// what they are told.
class RecordingControlsScreen : public FrontEndFallback, public ScreensFallback, public InputServiceFallback {
 public:
  // The answer decides whether a captured message may bind at all; the test for another tab sets
  // bRelevant to false.
  bool IsRelevantControlInput(const Message*) override { return bRelevant; }
  void LockControlsScreen(bool b) override { calls.push_back(b ? "lock" : "unlock"); }
  void UpdateMappingDisplays() override { calls.push_back("refresh"); }
  void SetKeyChanged(bool) override { calls.push_back("changed"); }
  void ClearFrontendPad() override { calls.push_back("clearpad"); }
  void SetCaptureItem(ControlMappingItem*) override { calls.push_back("capture"); }
  // One list serves all three interfaces, so a test can check the order of calls across them and
  // not just within one.
  std::vector<std::string> calls;
  bool bRelevant = true;
};

// The maps and the two capture variables are static and outlive a test, so the fixture sets them
// up again each time. Tests edit the pending copy, c_DummyControlChanges, and compare it with the
// live map, s_ControlMappingInfo.
class ControlMappingTest : public testing::Test {
 protected:
  void SetUp() override {
    CMI::c_bAwaitingNewMapping = false;
    CMI::c_uPostChangeWaitTick = 0;
    // The live map must hold the defaults before the pending copy is prepared from it. The log is
    // cleared last, so calls made during this setup do not appear in the lists the tests compare.
    CMI::InitializeControlMap();
    CMI::PrepareControlMappingDummy();
    m_log.calls.clear();
  }
  void TearDown() override {
    // A test that stops in the middle of a capture would otherwise leave the next one busy from
    // the start.
    CMI::c_bAwaitingNewMapping = false;
    CMI::c_uPostChangeWaitTick = 0;
  }

  // Selects the item and feeds it one message; the capture's result.
  bool Capture(CMI& item, const Message& msg) {
    // Selecting an item that is already waiting cancels its capture, so select only when it is
    // idle.
    if (!item.IsAwaitingMapping()) item.SelectCallback();
    return item.SwallowInput(&msg);
  }

  // Declared before the three members that point the globals at it. Members are destroyed in
  // reverse order, so the recorder outlives them.
  RecordingControlsScreen m_log;
  ScopedGameInterface<IFrontEnd> m_UseScreen{g_FrontEnd, &m_log};
  ScopedGameInterface<IScreens> m_UseControlsScreen{g_Screens, &m_log};
  ScopedGameInterface<IInputService> m_UseInput{g_Input, &m_log};
};

TEST(ControlMappingItemStatics, StartValuesOfTheThreeKeyMaps) {
  // The PC bindings start as the PC scan codes; an unbound record is
  // {5, 6, 0, 0, 0, 0}.
  const int32_t pcGame[15] = {57, 28, 14, 19, 1, 203, 205, 200, 208, 75, 77, 72, 80, 210, 211};
  const int32_t pcFront[15] = {28, 76, 57, 19, 1, 203, 205, 200, 208, 75, 77, 72, 80, 210, 211};
  for (uint32_t a = 0; a < 15; ++a) {
    EXPECT_EQ(CMI::s_ControlMappingInfoPC[0][a], KeyInfo(pcGame[a])) << a;
    EXPECT_EQ(CMI::s_ControlMappingInfoPC[1][a], KeyInfo(pcFront[a])) << a;
    EXPECT_EQ(CMI::s_ControlMappingInfoPC[2][a], kDefaultRows[a].joystick) << a;
  }
  EXPECT_EQ(CMI::kUnbound, (Info{5, 6, 0, 0, 0, 0}));
  // 3 sets of 15 actions, each record six 4-byte integers: 3 * 15 * 24 = 1080 bytes.
  EXPECT_EQ(sizeof(CMI::KeyMap), 1080u);
}

TEST_F(ControlMappingTest, DefaultsMatchTheBindingsTable) {
  CMI::KeyMap map;
  // The filler makes a field that SetMappingInfoDefaults leaves unwritten differ from its expected
  // value.
  std::memset(map, 0x7F, sizeof(map));
  CMI::SetMappingInfoDefaults(map);
  for (uint32_t a = 0; a < 15; ++a) {
    EXPECT_EQ(map[0][a], KeyInfo(kDefaultRows[a].gameKey)) << a;
    EXPECT_EQ(map[1][a], KeyInfo(kDefaultRows[a].frontendKey)) << a;
    EXPECT_EQ(map[2][a], kDefaultRows[a].joystick) << a;
  }
  // The fixture filled the live map through InitializeControlMap, so this shows that both ways
  // give the same defaults.
  EXPECT_EQ(0, std::memcmp(map, CMI::s_ControlMappingInfo, sizeof(map)));
  const uint32_t targets[15] = {11, 10, 12, 9, 15, 6, 4, 3, 5, 0xF00, 0xFF0, 0xF01, 0xFF1, 7, 8};
  EXPECT_EQ(0, std::memcmp(targets, CMI::uMappedActions, sizeof(targets)));
  EXPECT_STREQ(CMI::c_LabelTextKeys[CMI::ShootActivate], "FEText.ControlShootActivate");
  EXPECT_STREQ(CMI::c_LabelTextKeys[CMI::ZoomOut], "FEText.ControlZoomOut");
}

TEST_F(ControlMappingTest, KeyMapBytesAreRecordsOfSixLittleEndianIntegers) {
  uint8_t bytes[CMI::kKeyMapSize];
  CMI::KeyMapToBytes(CMI::s_ControlMappingInfo, bytes);
  // Record n is set n / 15, action n % 15. Record 35 is set 2, MoveLeft:
  // axis 0, direction -1.
  const uint8_t moveLeft[24] = {2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0};
  // Record 35 is 2 * 15 + 5 and starts at byte 840. The direction -1 is stored in two's
  // complement, hence the four 0xFF bytes.
  EXPECT_EQ(0, std::memcmp(bytes + 35 * 24, moveLeft, 24));
  // Record 0: Space in the game set.
  const uint8_t space[24] = {0, 0, 0, 0, 0, 0, 0, 0, 49, 0, 0, 0};
  // The bytes not listed in the array are zero, so the comparison covers the direction and angle
  // fields as well.
  EXPECT_EQ(0, std::memcmp(bytes, space, 24));
  // Record 29: the front end's ZoomOut, Delete (117).
  EXPECT_EQ(bytes[29 * 24 + 8], 117);

  CMI::KeyMap back;
  // Reading the bytes back must rebuild the map exactly, negative directions included.
  CMI::KeyMapFromBytes(bytes, back);
  EXPECT_EQ(0, std::memcmp(back, CMI::s_ControlMappingInfo, sizeof(back)));
}

// Follows action 3 of the game set from key 15 to key 0. An edit stays in the pending copy until
// ApplyPendingControlChanges copies it to the live map. ResetToDefaultMappings puts 15 back in the
// pending copy only, and InitializeDummyControlMap then overwrites that with the live 0.
TEST_F(ControlMappingTest, PendingAndLiveCopies) {
  CMI::c_DummyControlChanges[0][3] = KeyInfo(0);
  EXPECT_EQ(CMI::s_ControlMappingInfo[0][3], KeyInfo(15));
  CMI::ApplyPendingControlChanges();
  EXPECT_EQ(CMI::s_ControlMappingInfo[0][3], KeyInfo(0));
  CMI::ResetToDefaultMappings();
  EXPECT_EQ(CMI::c_DummyControlChanges[0][3], KeyInfo(15));
  EXPECT_EQ(CMI::s_ControlMappingInfo[0][3], KeyInfo(0));
  CMI::InitializeDummyControlMap();
  EXPECT_EQ(CMI::c_DummyControlChanges[0][3], KeyInfo(0));
  EXPECT_EQ(m_log.calls, (std::vector<std::string>{"refresh", "refresh"}));
}

TEST(ControlMappingItemStatics, MatchingComparesSignsOfNonZeroStoredDirections) {
  struct Case {
    Info stored;
    Info incoming;
    bool loose;
    bool strict;
  };
  // With a stored direction of -1, an incoming -100 gives a positive product and matches, while 50
  // gives a negative one and does not. An incoming 0 gives 0, which only the loose rule accepts. A
  // hat bound to the right, {127, 0}, also matches the diagonal {89, -89}: 127 * 89 is positive
  // and the stored 0 ignores the other component.
  const Case cases[] = {
      {{0, 0, 49, 0, 0, 0}, {0, 0, 49, 0, 0, 0}, true, true},
      {{0, 0, 49, 0, 0, 0}, {0, 0, 50, 0, 0, 0}, false, false},
      {{0, 0, 1, 0, 0, 0}, {2, 0, 1, 0, 0, 0}, false, false},
      {{2, 0, 1, 0, 0, 0}, {2, 1, 1, 0, 0, 0}, false, false},
      // An axis stored with a negative direction.
      {{2, 1, 0, -1, 0, 0}, {2, 1, 0, -100, 0, 0}, true, true},
      {{2, 1, 0, -1, 0, 0}, {2, 1, 0, 0, 0, 0}, true, false},
      {{2, 1, 0, -1, 0, 0}, {2, 1, 0, 50, 0, 0}, false, false},
      // A stored direction of 0 matches any incoming one.
      {{2, 1, 0, 0, 0, 0}, {2, 1, 0, 90, 0, 0}, true, true},
      // Hats: both components; the angle is never compared.
      {{2, 3, 0, 0, -127, 0}, {2, 3, 0, 0, -127, 360}, true, true},
      {{2, 3, 0, 0, -127, 0}, {2, 3, 0, 0, 127, 180}, false, false},
      {{2, 3, 0, 127, 0, 90}, {2, 3, 0, 89, -89, 45}, true, true},
      // Extreme stored values do not overflow the product.
      {{2, 1, 0, INT32_MIN, 0, 0}, {2, 1, 0, INT32_MIN, 0, 0}, true, true},
  };
  for (const Case& c : cases) {
    // Here true asks for the loose rule. ControlMappingInfoFromMsg has its flag the other way
    // round, where true means strict.
    EXPECT_EQ(CMI::ControlMappingsMatch(c.stored, c.incoming, true), c.loose)
        << c.stored.m_nDirection << " " << c.incoming.m_nDirection;
    EXPECT_EQ(CMI::ControlMappingsMatch(c.stored, c.incoming, false), c.strict)
        << c.stored.m_nDirection << " " << c.incoming.m_nDirection;
  }
}

TEST(ControlMappingItemStatics, MessagesBecomeRecords) {
  struct Case {
    const char* pName;
    const Message* pMessage;
    bool strict;
    bool made;
    Info info;
    bool pressed;
  };
  // The key-up message carries a modifier flag, yet its record keeps code 36. Swapping in a
  // modifier's own code happens in the capture, not in this conversion.
  KeyboardMessage keyDown(49, 0, 1), keyUp(36, 0x200, 0);
  JoystickButtonMessage button(3, 0, 1);
  // An axis value is scaled by 127 and cut towards zero: -0.8 gives -101.6 and so -101, and 0.5
  // gives 63. The strict form refuses the weak 0.5, while the loose form makes a record but
  // reports it as not pressed.
  JoystickAxisMessage axisLeft(0, 0, -0.8f), axisWeak(1, 0, 0.5f), axisFull(4, 0, 1.0f);
  // Hat angles are in radians clockwise from up, and a negative angle means centred. A quarter
  // turn gives {127, 0} and 90 degrees; an eighth gives 127 * 0.707 = 89.8, cut to 89, on both
  // components. The strict form takes the four main directions but not the diagonal.
  JoystickPovMessage hatUp(0, 0, 0.0f), hatRight(0, 0, kPi / 2), hatDown(0, 0, kPi), hatLeft(0, 0, 3 * kPi / 2),
      hatDiagonal(0, 0, kPi / 4), hatCentred(0, 0, -1.0f);
  MouseEventMessage mouse(1, 0, 0, 0, 10.0f, 10.0f, 0.0f);
  const Info unbound = CMI::kUnbound;
  const Case cases[] = {
      {"key down", &keyDown, false, true, {0, 0, 49, 0, 0, 0}, true},
      {"key up", &keyUp, true, true, {0, 0, 36, 0, 0, 0}, false},
      {"button", &button, false, true, {2, 0, 3, 0, 0, 0}, true},
      {"axis left", &axisLeft, true, true, {2, 1, 0, -101, 0, 0}, true},
      {"axis full", &axisFull, false, true, {2, 1, 4, 127, 0, 0}, true},
      {"weak axis, loose", &axisWeak, false, true, {2, 1, 1, 63, 0, 0}, false},
      {"weak axis, strict", &axisWeak, true, false, unbound, false},
      {"hat up", &hatUp, true, true, {2, 3, 0, 0, -127, 0}, true},
      {"hat right", &hatRight, true, true, {2, 3, 0, 127, 0, 90}, true},
      {"hat down", &hatDown, true, true, {2, 3, 0, 0, 127, 180}, true},
      {"hat left", &hatLeft, true, true, {2, 3, 0, -127, 0, 270}, true},
      {"hat diagonal, loose", &hatDiagonal, false, true, {2, 3, 0, 89, -89, 45}, true},
      {"hat diagonal, strict", &hatDiagonal, true, false, unbound, false},
      {"hat centred", &hatCentred, false, false, unbound, false},
      {"mouse", &mouse, false, false, unbound, false},
  };
  for (const Case& c : cases) {
    Info info = CMI::kUnbound;
    // Starts as the opposite of the expected value, so the call has to write it in every case,
    // including those where it makes no record.
    bool pressed = !c.pressed;
    EXPECT_EQ(CMI::ControlMappingInfoFromMsg(c.pMessage, info, pressed, c.strict), c.made) << c.pName;
    EXPECT_EQ(info, c.info) << c.pName;
    EXPECT_EQ(pressed, c.pressed) << c.pName;
  }
}

// The fallback front end hands back the text key itself, so a direction word shows up as its key.
// The leading space separates it from the control name, which is empty here. On an axis a negative
// direction picks the first word of the pair and anything else the second, so axis 3 with
// direction 0 reads as right.
TEST_F(ControlMappingTest, DisplayStrings) {
  struct Case {
    Info info;
    const char* pText;
  };
  const Case cases[] = {
      {CMI::kUnbound, ""},
      {{0, 0, 49, 0, 0, 0}, "SPACE"},
      {{0, 0, 60, 0, 0, 0}, "SHIFT"},
      {{0, 0, 126, 0, 0, 0}, "UP"},
      {{0, 0, 127, 0, 0, 0}, "unknown"},
      {{0, 0, -5, 0, 0, 0}, "unknown"},
      // The joystick has no control names here: only the direction words.
      {{2, 0, 4, 0, 0, 0}, ""},
      {{2, 1, 1, -1, 0, 0}, " FEText.YAxisUp"},
      {{2, 1, 1, 1, 0, 0}, " FEText.YAxisDown"},
      {{2, 1, 0, -1, 0, 0}, " FEText.XAxisLeft"},
      {{2, 1, 3, 0, 0, 0}, " FEText.XAxisRight"},
      {{2, 3, 0, 0, -127, 0}, " FEText.HatSwitchUp"},
      {{2, 3, 0, 0, -127, 360}, " FEText.HatSwitchUp"},
      {{2, 3, 0, 127, 0, 90}, " FEText.HatSwitchRight"},
      {{2, 3, 0, 0, 127, 180}, " FEText.HatSwitchDown"},
      {{2, 3, 0, -127, 0, 270}, " FEText.HatSwitchLeft"},
      {{2, 3, 0, 89, -89, 45}, ""},
  };
  for (const Case& c : cases) {
    // The old text shows whether the call writes: a bound record must replace it, even with an
    // empty string, while an unbound one leaves it alone.
    XString out("previous");
    if (c.info.m_nDevice == CMI::kDevice_None) {
      CMI::GetDisplayStringFromControlMappingInfo(c.info, out);
      EXPECT_STREQ(out.c_str(), "previous") << "an unbound record writes nothing";
      continue;
    }
    CMI::GetDisplayStringFromControlMappingInfo(c.info, out);
    EXPECT_STREQ(out.c_str(), c.pText);
  }
  // Knows one key only, which proves that the direction word is looked up through the front end's
  // GetText.
  class AxisText : public FrontEndFallback {
   public:
    XString GetText(const char* pKey) override {
      return XString(std::strcmp(pKey, "FEText.XAxisLeft") == 0 ? "Left" : "?");
    }
  } text;
  XString out;
  {
    ScopedGameInterface<IFrontEnd> useText(g_FrontEnd, &text);
    CMI::GetDisplayStringFromControlMappingInfo({2, 1, 0, -1, 0, 0}, out);
  }
  EXPECT_STREQ(out.c_str(), " Left");
}

// The full string is the game key's display text in brackets. It is built from the pending copy,
// so a screen can show a new binding before it is applied. An unbound action leaves the brackets
// empty.
TEST_F(ControlMappingTest, FullMappingStrings) {
  CMI::UpdateFullMappingString(CMI::ShootActivate);
  EXPECT_STREQ(CMI::s_strFullMapping[0].c_str(), "[SPACE]");
  CMI::c_DummyControlChanges[0][4] = CMI::kUnbound;
  CMI::UpdateFullMappingString(CMI::Pause);
  EXPECT_STREQ(CMI::s_strFullMapping[4].c_str(), "[]");
  // Only set 0 counts, from the pending copy.
  CMI::c_DummyControlChanges[1][5] = KeyInfo(0);
  CMI::UpdateFullMappingString(CMI::MoveLeft);
  EXPECT_STREQ(CMI::s_strFullMapping[5].c_str(), "[LEFT]");
}

// Key 36 belongs to ClubPanal in the game set and key 49 to ShootActivate. Binding 36 to
// ShootActivate hands 49 to ClubPanal, so no key ends up on two actions and none is lost.
TEST_F(ControlMappingTest, CapturingAKeyUsedByAnotherActionSwapsThem) {
  CMI item(CMI::ShootActivate, 0, "FEText.ControlShootActivate");
  KeyboardMessage enter(36, 0, 1);
  EXPECT_TRUE(Capture(item, enter));
  EXPECT_EQ(CMI::c_DummyControlChanges[0][CMI::ShootActivate], KeyInfo(36));
  EXPECT_EQ(CMI::c_DummyControlChanges[0][CMI::ClubPanal], KeyInfo(49));
  EXPECT_STREQ(item.GetBindingText().c_str(), "RETURN");
  EXPECT_STREQ(CMI::s_strFullMapping[0].c_str(), "[RETURN]");
  // The front-end set is not looked at: Space stays its UtilPanal key.
  EXPECT_EQ(CMI::c_DummyControlChanges[1][CMI::UtilPanal], KeyInfo(49));
  EXPECT_EQ(CMI::c_DummyControlChanges[1][CMI::ShootActivate], KeyInfo(36));
  // The live map waits for the screen to apply the changes.
  EXPECT_EQ(CMI::s_ControlMappingInfo[0][CMI::ShootActivate], KeyInfo(49));
  // Selecting gives the first two calls and the accepted key the other four. The screen stays
  // locked until the swap has been made and shown.
  EXPECT_EQ(m_log.calls, (std::vector<std::string>{"capture", "lock", "refresh", "unlock", "changed", "clearpad"}));
  EXPECT_FALSE(item.IsAwaitingMapping());
  EXPECT_FALSE(CMI::c_bAwaitingNewMapping);
  // The wait starts when the capture ends, so IsBusy stays true for another 50 ticks.
  EXPECT_EQ(CMI::c_uPostChangeWaitTick, 50u);
}

TEST_F(ControlMappingTest, CapturingTheActionsOwnKeyChangesNothing) {
  CMI::KeyMap before;
  std::memcpy(before, CMI::c_DummyControlChanges, sizeof(before));
  CMI item(CMI::Pause, 0, "FEText.ControlPause");
  // The message is a key release. The capture takes keys and joystick buttons on release as well
  // as on press.
  KeyboardMessage esc(53, 0, 0);
  EXPECT_TRUE(Capture(item, esc));
  EXPECT_EQ(0, std::memcmp(before, CMI::c_DummyControlChanges, sizeof(before)));
  // Only the item's own text was rebuilt.
  EXPECT_EQ(std::count(m_log.calls.begin(), m_log.calls.end(), "refresh"), 0);
  // The last action matching itself still refreshes every item.
  CMI last(CMI::ZoomOut, 0, "FEText.ControlZoomOut");
  KeyboardMessage minus(27, 0, 1);
  EXPECT_TRUE(Capture(last, minus));
  EXPECT_EQ(std::count(m_log.calls.begin(), m_log.calls.end(), "refresh"), 1);
}

// A held modifier takes the place of the message's key code: key 0 with 0x200 binds 60, but key 0
// with 0x80, which is no modifier flag, binds 0. When several are held, one is chosen by
// precedence.
TEST_F(ControlMappingTest, HeldModifiersBindTheirOwnCodes) {
  struct Case {
    int32_t key;
    uint32_t modifiers;
    int32_t bound;
  };
  const Case cases[] = {
      {56, 0x200, 60},          // Shift alone
      {0, 0x200, 60},           // A with Shift held
      {0, 0x1000 | 0x200, 62},  // Control wins over Shift
      {0, 0x800, 61},           // Option
      {0, 0x100, 55},           // Command
      {0, 0x400, 57},           // Caps Lock
      {0, 0x20000, 63},         // Fn
      {0, 0x80, 0},             // bits that are no modifier
  };
  for (const Case& c : cases) {
    // Undoes the previous case's binding and any swap, so each case starts from the live defaults.
    CMI::PrepareControlMappingDummy();
    CMI item(CMI::MoveUp, 0, "FEText.ControlMoveUp");
    KeyboardMessage msg(c.key, (int32_t)c.modifiers, 0);
    EXPECT_TRUE(Capture(item, msg));
    EXPECT_EQ(CMI::c_DummyControlChanges[0][CMI::MoveUp], KeyInfo(c.bound)) << c.modifiers;
  }
  XString text;
  CMI::GetDisplayStringFromControlMappingInfo(KeyInfo(60), text);
  EXPECT_STREQ(text.c_str(), "SHIFT");
}

// SwallowInput returns false for input it cannot bind and leaves both waiting flags set. The same
// selection therefore survives six refusals and still takes key 1 at the end.
TEST_F(ControlMappingTest, RefusedInputKeepsTheCaptureGoing) {
  CMI item(CMI::MoveDown, 0, "FEText.ControlMoveDown");
  item.SelectCallback();
  KeyboardMessage f1(122, 0, 1), end(119, 0, 1);
  MouseEventMessage mouse(1, 0, 0, 0, 1.0f, 1.0f, 0.0f);
  // Just too weak to bind: 0.69 is refused, whereas 0.9 is accepted in the joystick capture test.
  JoystickAxisMessage weak(0, 0, 0.69f);
  JoystickPovMessage centred(0, 0, -1.0f), diagonal(0, 0, kPi / 4);
  for (const Message* p : std::initializer_list<const Message*>{&f1, &end, &mouse, &weak, &centred, &diagonal}) {
    EXPECT_FALSE(item.SwallowInput(p));
    EXPECT_TRUE(item.IsAwaitingMapping());
    EXPECT_TRUE(CMI::c_bAwaitingNewMapping);
  }
  EXPECT_EQ(CMI::c_DummyControlChanges[0][CMI::MoveDown], KeyInfo(125));
  KeyboardMessage s(1, 0, 1);
  EXPECT_TRUE(item.SwallowInput(&s));
  EXPECT_EQ(CMI::c_DummyControlChanges[0][CMI::MoveDown], KeyInfo(1));
}

TEST_F(ControlMappingTest, InputForAnotherTabEndsTheCaptureWithoutAChange) {
  CMI::KeyMap before;
  std::memcpy(before, CMI::c_DummyControlChanges, sizeof(before));
  CMI item(CMI::MoveLeft, 2, "FEText.ControlMoveLeft");
  m_log.bRelevant = false;
  KeyboardMessage key(0, 0, 1);
  // True means that the capture has ended, not that a binding changed. Callers must not read it as
  // a sign of a new mapping.
  EXPECT_TRUE(Capture(item, key));
  EXPECT_EQ(0, std::memcmp(before, CMI::c_DummyControlChanges, sizeof(before)));
  EXPECT_FALSE(item.IsAwaitingMapping());
  EXPECT_EQ(CMI::c_uPostChangeWaitTick, 50u);
}

TEST_F(ControlMappingTest, JoystickCaptureSwapsWithinTheJoystickSet) {
  CMI item(CMI::MoveLeft, 2, "FEText.ControlMoveLeft");
  // Pushing axis 0 to the right binds what MoveRight had: the two swap.
  JoystickAxisMessage right(0, 0, 0.9f);
  EXPECT_TRUE(Capture(item, right));
  // 0.9 * 127 is 114.3, cut to 114. It matches MoveRight's stored 1 because the signs agree.
  // MoveLeft keeps the full captured value and MoveRight receives MoveLeft's old -1.
  EXPECT_EQ(CMI::c_DummyControlChanges[2][CMI::MoveLeft], (Info{2, 1, 0, 114, 0, 0}));
  EXPECT_EQ(CMI::c_DummyControlChanges[2][CMI::MoveRight], (Info{2, 1, 0, -1, 0, 0}));

  CMI hatItem(CMI::LookUp, 2, "FEText.ControlLookUp");
  JoystickPovMessage up(0, 0, 0.0f);
  EXPECT_TRUE(Capture(hatItem, up));
  // No action had a hat binding, so this one only replaces LookUp's old axis record and nothing is
  // swapped.
  EXPECT_EQ(CMI::c_DummyControlChanges[2][CMI::LookUp], (Info{2, 3, 0, 0, -127, 0}));
  EXPECT_STREQ(hatItem.GetBindingText().c_str(), " FEText.HatSwitchUp");

  CMI buttonItem(CMI::Pause, 2, "FEText.ControlPause");
  JoystickButtonMessage b(0, 0, 0);
  EXPECT_TRUE(Capture(buttonItem, b));
  EXPECT_EQ(CMI::c_DummyControlChanges[2][CMI::Pause], (Info{2, 0, 0, 0, 0, 0}));
  // Button 0 was ShootActivate's, so that action receives Pause's old button 6.
  EXPECT_EQ(CMI::c_DummyControlChanges[2][CMI::ShootActivate], (Info{2, 0, 6, 0, 0, 0}));
}

// IsBusy covers two phases: waiting for a new binding, and the countdown of 50 ticks after the
// capture ends, whether by a binding or by a cancel.
TEST_F(ControlMappingTest, PostChangeWaitAndCancel) {
  CMI item(CMI::ZoomIn, 0, "FEText.ControlZoomIn");
  EXPECT_FALSE(CMI::IsBusy());
  item.SelectCallback();
  EXPECT_TRUE(CMI::IsBusy());
  // The wait does not run while a binding is awaited.
  CMI::OnParentScreenTick();
  EXPECT_EQ(CMI::c_uPostChangeWaitTick, 0u);
  // A second select cancels and starts the wait.
  item.SelectCallback();
  EXPECT_FALSE(item.IsAwaitingMapping());
  EXPECT_FALSE(CMI::c_bAwaitingNewMapping);
  EXPECT_EQ(CMI::c_uPostChangeWaitTick, 50u);
  EXPECT_EQ(CMI::c_DummyControlChanges[0][CMI::ZoomIn], KeyInfo(24));
  // 49 ticks leave the counter at 1, still busy, and the fiftieth brings it to 0. One more tick
  // must leave it at 0 instead of wrapping the count below zero.
  for (int i = 0; i < 49; ++i) CMI::OnParentScreenTick();
  EXPECT_TRUE(CMI::IsBusy());
  CMI::OnParentScreenTick();
  EXPECT_FALSE(CMI::IsBusy());
  CMI::OnParentScreenTick();
  EXPECT_EQ(CMI::c_uPostChangeWaitTick, 0u);
  // A cancel unlocks the screen but reports no changed key, refreshes nothing and leaves the front
  // end's pad alone.
  EXPECT_EQ(m_log.calls, (std::vector<std::string>{"capture", "lock", "unlock"}));
}

}  // namespace
