#include <cmath>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "InputTestSupport.h"
#include "XApp/InputService.h"
#include "XApp/JoystickAxisMessage.h"
#include "XApp/JoystickButtonMessage.h"
#include "XApp/JoystickPovMessage.h"
#include "XApp/KeyboardMessage.h"
#include "XApp/MessagePool.h"
#include "XApp/MouseEventMessage.h"
#include "XApp/TaskBirthMessage.h"
#include "XApp/TaskDeathMessage.h"
#include "XBase/ZymPtr.h"
#include "core/GameOptionFlags.h"
#include "flow/api/GameFlowFallback.h"
#include "frontend/api/FrontEndFallback.h"
#include "frontend/api/WindowsFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "input/GameInputService.h"
#include "input/KeyboardInputHelper.h"
#include "input/PlayerMan.h"
#include "input/RawInputTranslator.h"
#include "profile/ControlMappingItem.h"
#include "screens/api/ScreensFallback.h"
#include "widgets/api/AlertsFallback.h"

namespace {

using CMI = ControlMappingItem;
constexpr float kPi = 3.14159265358979f;

// What the outside services saw, and what they answer.
struct TranslatorWorld {
  bool bFrontend = false;
  bool bActiveScreen = false;
  bool bAlert = false;
  bool bControlsScreen = false;
  int wheelUp = 0;
  int wheelDown = 0;
  std::vector<uint32_t> requests;
};
TranslatorWorld g_TranslatorWorld;

class TranslatorFrontEnd : public FrontEndFallback,
                           public WindowsFallback,
                           public AlertsFallback,
                           public ScreensFallback {
 public:
  bool HasFrontendMan() override { return g_TranslatorWorld.bFrontend; }
  bool HasActiveScreen() override { return g_TranslatorWorld.bActiveScreen; }
  bool IsAlertOnScreen() override { return g_TranslatorWorld.bAlert; }
  bool IsControlsScreenOpen() override { return g_TranslatorWorld.bControlsScreen; }
  void SetWheelUp() override { ++g_TranslatorWorld.wheelUp; }
  void SetWheelDown() override { ++g_TranslatorWorld.wheelDown; }
};

class TranslatorFlow : public GameFlowFallback {
 public:
  void ChangeStateRequest(uint32_t request) override { g_TranslatorWorld.requests.push_back(request); }
};

// A text editor that records the keys it is given.
class RecordingEditor : public KeyboardInputHelper {
 public:
  bool HandleKeyPress(uint32_t key) override {
    keys.push_back(key);
    return false;
  }
  void KeyboardOkay() override {}
  void KeyboardCancel() override {}
  uint8_t GetLayer() override { return 0; }
  std::vector<uint32_t> keys;
};

class RawInputTranslatorTest : public inputtest::InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    g_TranslatorWorld = TranslatorWorld();
    m_p = ZymCreate<RawInputTranslator>();
    TaskBirthMessage birth(7);
    ASSERT_EQ(m_p->HandleMessage(&birth), ZYM_OK);
  }
  void TearDown() override {
    Kill(m_p);
    EXPECT_EQ(RawInputTranslator::GetInstance(), nullptr);
    InputFixture::TearDown();
  }

  // The task tree's death message, then the last reference goes.
  template <class T>
  static void Kill(ZymPtr<T>& p) {
    if (!p) return;
    TaskDeathMessage death;
    p->HandleMessage(&death);
    p = nullptr;
  }
  void Key(int32_t key, bool bPressed, int32_t modifiers = 0) {
    KeyboardMessage m(key, modifiers, bPressed ? 1 : 0);
    EXPECT_EQ(m_p->HandleMessage(&m), ZYM_OK);
  }
  void Button(int32_t button, bool bPressed) {
    JoystickButtonMessage m(button, 0, bPressed ? 1 : 0);
    EXPECT_EQ(m_p->HandleMessage(&m), ZYM_OK);
  }
  void Axis(int32_t axis, float value) {
    JoystickAxisMessage m(axis, 0, value);
    EXPECT_EQ(m_p->HandleMessage(&m), ZYM_OK);
  }
  void Hat(float angle) {
    JoystickPovMessage m(0, 0, angle);
    EXPECT_EQ(m_p->HandleMessage(&m), ZYM_OK);
  }
  void MouseEvent(int32_t event, int32_t button, int16_t dx = 0, int16_t dy = 0, float wheel = 0.0f) {
    MouseEventMessage m(event, button, dx, dy, 0.0f, 0.0f, wheel);
    EXPECT_EQ(m_p->HandleMessage(&m), ZYM_OK);
  }
  // Unbinds every action of a set of the live key map.
  static void UnbindSet(uint32_t set) {
    for (uint32_t a = 0; a < CMI::kNumActions; ++a) CMI::s_ControlMappingInfo[set][a] = CMI::kUnbound;
  }
  VPadStatus& Pad() { return *m_p->GetPad(0); }

  // An input service whose pointer sits in the middle of the window.
  void StartInputService() {
    m_Pool.Initialize(4096);
    m_pService = ZymCreate<InputService>();
  }

  TranslatorFrontEnd m_FrontEnd;
  TranslatorFlow m_Flow;
  ScopedGameInterface<IFrontEnd> m_UseFrontEnd{g_FrontEnd, &m_FrontEnd};
  ScopedGameInterface<IWindows> m_UseWindows{g_Windows, &m_FrontEnd};
  ScopedGameInterface<IAlerts> m_UseAlerts{g_Alerts, &m_FrontEnd};
  ScopedGameInterface<IScreens> m_UseScreens{g_Screens, &m_FrontEnd};
  ScopedGameInterface<IGameFlow> m_UseFlow{g_Flow, &m_Flow};
  MessagePool m_Pool;
  ZymPtr<InputService> m_pService;
  ZymPtr<RawInputTranslator> m_p;
};

TEST_F(RawInputTranslatorTest, ConstructionAndInitialiseSetTheSourceAndPlayerId) {
  ZymPtr<RawInputTranslator> p(ZymCreate<RawInputTranslator>());
  EXPECT_EQ(RawInputTranslator::GetInstance(), p.Get());
  EXPECT_EQ(p->GetPad(0)->m_nSource, VPadStatus::kSource_None);
  EXPECT_EQ(p->GetPad(0)->m_nPlayerId, 0);
  EXPECT_FALSE(p->IsTrackingMouse());
  TaskBirthMessage birth(9);
  EXPECT_EQ(p->HandleMessage(&birth), ZYM_OK);
  EXPECT_EQ(p->GetPad(3)->m_nSource, VPadStatus::kSource_Local);
  EXPECT_EQ(p->GetPad(3)->m_nPlayerId, 255);
  EXPECT_TRUE(p->IsTrackingMouse());
  EXPECT_EQ(p->GetTaskId(), 9u);
  EXPECT_EQ(p->GetUpdateType(), 6u);
  EXPECT_EQ(p->LogicUpdate(0), 16);
  EXPECT_EQ(p->GraphicUpdate(0), 0);
  Kill(p);
  // The fixture's translator is no longer the instance once another one died.
  EXPECT_EQ(RawInputTranslator::GetInstance(), nullptr);
}

TEST_F(RawInputTranslatorTest, ObservesTheInputService) {
  Kill(m_p);
  MessagePool pool;
  pool.Initialize(4096);
  ZymPtr<InputService> pService(ZymCreate<InputService>());
  m_p = ZymCreate<RawInputTranslator>();
  TaskBirthMessage birth(3);
  ASSERT_EQ(m_p->HandleMessage(&birth), ZYM_OK);
  EXPECT_TRUE(m_p->IsObserving());
  pService->HandleKeyboardPress(49, 0);  // Space: ShootActivate in the game.
  EXPECT_EQ(Pad().m_uButtons, VPadStatus::kCross);
  pService->HandleKeyboardRelease(49, 0);
  EXPECT_EQ(Pad().m_uButtons, 0u);
  // Destroying the translator detaches it from the service.
  Kill(m_p);
  EXPECT_EQ(pService->GetFirstObserver(), nullptr);
  pool.Cleanup();
}

struct KeyCase {
  int32_t key;
  uint32_t buttons;  // buttons held while the key is down
  int axis;          // -1 none
  int8_t value;
};

TEST_F(RawInputTranslatorTest, GameKeyboardBindingsDriveButtonsAndAxes) {
  const KeyCase cases[] = {
      {49, VPadStatus::kCross, -1, 0},
      {36, VPadStatus::kCircle, -1, 0},
      {51, VPadStatus::kSquare, -1, 0},
      {15, VPadStatus::kTriangle, -1, 0},
      {53, VPadStatus::kSelect, -1, 0},
      {123, VPadStatus::kLeft, -1, 0},
      {124, VPadStatus::kRight, -1, 0},
      {126, VPadStatus::kUp, -1, 0},
      {125, VPadStatus::kDown, -1, 0},
      {86, 0, 0, -127},
      {88, 0, 0, 127},
      {91, 0, 1, -127},
      {84, 0, 1, 127},
      {24, VPadStatus::kL, -1, 0},
      {27, VPadStatus::kR, -1, 0},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.key);
    Key(c.key, true);
    EXPECT_EQ(Pad().m_uButtons, c.buttons);
    // A bound key never reaches the direct handling, which would mark any
    // press as a change; only a button target marks one.
    EXPECT_EQ(m_p->IsPadChanged(), c.buttons != 0);
    if (c.axis >= 0) {
      EXPECT_EQ(Pad().m_Axes[c.axis], c.value);
    }
    Key(c.key, false);
    EXPECT_EQ(Pad().m_uButtons, 0u);
    for (int8_t a : Pad().m_Axes) EXPECT_EQ(a, 0);
    m_p->LogicUpdate(0);
  }
}

TEST_F(RawInputTranslatorTest, FrontendKeyboardBindingsAndFrontendKeys) {
  g_TranslatorWorld.bFrontend = true;
  g_TranslatorWorld.bActiveScreen = true;
  const KeyCase cases[] = {
      {36, VPadStatus::kCross, -1, 0},                         // Return: rule and set 1 ShootActivate
      {87, VPadStatus::kCircle, -1, 0},                        // NUMPAD 5: ClubPanal
      {49, VPadStatus::kSquare, -1, 0},                        // Space: UtilPanal in set 1
      {53, VPadStatus::kCircle | VPadStatus::kSelect, -1, 0},  // Escape: rule and Pause
      {63, VPadStatus::kL, -1, 0},                             // FN: ZoomIn
      {117, VPadStatus::kR, -1, 0},                            // DELETE: ZoomOut
      {51, 0, -1, 0},                                          // Backspace is not bound in the front end
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.key);
    Key(c.key, true);
    EXPECT_EQ(Pad().m_uButtons, c.buttons);
    Key(c.key, false);
    EXPECT_EQ(Pad().m_uButtons, 0u);
  }
}

TEST_F(RawInputTranslatorTest, AnAlertTakesTheKeyboardWithTheFrontEndBindings) {
  // An alert counts as a screen for the keys: with no active screen (in a
  // game) Return is the front end's Cross alone, not also the game's
  // ClubPanal, which the alert would read as a Circle before its Cross.
  g_TranslatorWorld.bFrontend = true;
  g_TranslatorWorld.bAlert = true;
  Key(36, true);
  EXPECT_EQ(Pad().m_uButtons, VPadStatus::kCross);
  Key(36, false);
  EXPECT_EQ(Pad().m_uButtons, 0u);
  // Space, the game's ShootActivate, is the front end's Square.
  Key(49, true);
  EXPECT_EQ(Pad().m_uButtons, VPadStatus::kSquare);
  Key(49, false);
  g_TranslatorWorld.bAlert = false;
  Key(36, true);
  EXPECT_EQ(Pad().m_uButtons, VPadStatus::kCircle) << "in play Return opens the weapons panel";
  Key(36, false);
  EXPECT_EQ(Pad().m_uButtons, 0u);
  // Without a front end Return is only its binding.
  g_TranslatorWorld.bFrontend = false;
  Key(36, true);
  EXPECT_EQ(Pad().m_uButtons, VPadStatus::kCircle);
}

TEST_F(RawInputTranslatorTest, JoystickButtonsBoundAndUnbound) {
  // Default set 2: buttons 0 to 6 are bound (6 is Pause, 4 ZoomOut, 5 ZoomIn).
  const std::pair<int32_t, uint32_t> bound[] = {
      {0, VPadStatus::kCross},  {1, VPadStatus::kCircle}, {2, VPadStatus::kSquare}, {3, VPadStatus::kTriangle},
      {6, VPadStatus::kSelect}, {5, VPadStatus::kL},      {4, VPadStatus::kR},      {7, VPadStatus::kSelect},
  };
  for (auto [button, mask] : bound) {
    SCOPED_TRACE(button);
    Button(button, true);
    EXPECT_EQ(Pad().m_uButtons, mask);
    Button(button, false);
    EXPECT_EQ(Pad().m_uButtons, 0u);
  }
  UnbindSet(CMI::kSet_Joystick);
  const std::pair<int32_t, uint32_t> direct[] = {
      {12, VPadStatus::kUp},
      {13, VPadStatus::kRight},
      {14, VPadStatus::kDown},
      {15, VPadStatus::kLeft},
      {6, VPadStatus::kStart},
      {7, VPadStatus::kSelect},
      {0, VPadStatus::kCross},
      {2, VPadStatus::kSquare},
      {3, VPadStatus::kTriangle},
      {1, VPadStatus::kCircle},
      {4, VPadStatus::kL},
      {5, VPadStatus::kR},
      {8, 0u},
      {16, 0u},
  };
  for (auto [button, mask] : direct) {
    SCOPED_TRACE(button);
    Button(button, true);
    EXPECT_EQ(Pad().m_uButtons, mask);
    EXPECT_EQ(m_p->IsPadChanged(), mask != 0);
    Button(button, false);
    EXPECT_EQ(Pad().m_uButtons, 0u);
    m_p->LogicUpdate(0);
  }
}

TEST_F(RawInputTranslatorTest, BoundJoystickAxesPressAtSevenTenthsAndReleaseWhenCentred) {
  // Axis 0 is MoveLeft (negative) and MoveRight (positive); axis 3 LookLeft
  // and LookRight.
  Axis(0, -0.8f);
  EXPECT_EQ(Pad().m_uButtons, VPadStatus::kLeft);
  Axis(0, -0.5f);  // weaker than 0.7: released
  EXPECT_EQ(Pad().m_uButtons, 0u);
  Axis(0, 0.7f);
  EXPECT_EQ(Pad().m_uButtons, VPadStatus::kRight);
  Axis(0, 0.0f);  // the centred axis matches both and releases both
  EXPECT_EQ(Pad().m_uButtons, 0u);
  Axis(3, -1.0f);
  EXPECT_EQ(Pad().m_Axes[0], -127);
  Axis(3, 0.9f);
  EXPECT_EQ(Pad().m_Axes[0], 127);
  Axis(3, 0.1f);
  EXPECT_EQ(Pad().m_Axes[0], 0);
}

TEST_F(RawInputTranslatorTest, UnboundJoystickAxesUseTheDeadZoneAndSaturation) {
  UnbindSet(CMI::kSet_Joystick);
  struct Case {
    float value;
    int8_t expected;
  };
  // Expected: 0 within 159|v| <= 32, 127 beyond 95, else trunc(159 v).
  const Case cases[] = {{0.0f, 0},    {0.2f, 0},   {-0.2f, 0},   {0.25f, 39},    {-0.25f, -39}, {0.5f, 79},
                        {-0.5f, -79}, {0.59f, 93}, {0.61f, 127}, {-0.61f, -127}, {1.0f, 127},   {-1.0f, -127}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Axis(3, c.value);
    EXPECT_EQ(Pad().m_Axes[0], c.expected);
    Axis(4, c.value);
    EXPECT_EQ(Pad().m_Axes[1], c.expected);
  }
  // Other axes are ignored, and a value that is not a number counts as 0.
  Axis(3, 1.0f);
  Axis(2, -1.0f);
  Axis(5, -1.0f);
  EXPECT_EQ(Pad().m_Axes[0], 127);
  for (int i = 2; i < 6; ++i) EXPECT_EQ(Pad().m_Axes[i], 0);
  Axis(3, std::nanf(""));
  EXPECT_EQ(Pad().m_Axes[0], 0);
}

TEST_F(RawInputTranslatorTest, JoystickAxesAreDroppedOnFrontendScreensAndTheControlsScreen) {
  UnbindSet(CMI::kSet_Joystick);
  Axis(3, 1.0f);
  g_TranslatorWorld.bFrontend = true;
  g_TranslatorWorld.bActiveScreen = true;
  Axis(3, -1.0f);
  EXPECT_EQ(Pad().m_Axes[0], 127);
  g_TranslatorWorld.bActiveScreen = false;
  g_TranslatorWorld.bAlert = true;
  Axis(3, -1.0f);
  EXPECT_EQ(Pad().m_Axes[0], 127);
  g_TranslatorWorld.bAlert = false;
  g_TranslatorWorld.bControlsScreen = true;
  Axis(3, -1.0f);
  EXPECT_EQ(Pad().m_Axes[0], 127);
  g_TranslatorWorld.bControlsScreen = false;
  Axis(3, -1.0f);
  EXPECT_EQ(Pad().m_Axes[0], -127);
}

TEST_F(RawInputTranslatorTest, HatDirectionsSetTheFourDirectionBits) {
  struct Case {
    float angle;
    uint32_t buttons;
  };
  const Case cases[] = {
      {0.0f, VPadStatus::kUp},
      {kPi / 4, VPadStatus::kUp | VPadStatus::kRight},
      {kPi / 2, VPadStatus::kRight},
      {3 * kPi / 4, VPadStatus::kRight | VPadStatus::kDown},
      {kPi, VPadStatus::kDown},
      {5 * kPi / 4, VPadStatus::kDown | VPadStatus::kLeft},
      {3 * kPi / 2, VPadStatus::kLeft},
      {7 * kPi / 4, VPadStatus::kLeft | VPadStatus::kUp},
      {-1.0f, 0u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    Hat(c.angle);
    EXPECT_EQ(Pad().m_uButtons, c.buttons);
  }
}

TEST_F(RawInputTranslatorTest, HatBoundToAnActionIsPressedAndTheCentredHatClearsDirectionsOnly) {
  // Hat up bound to ShootActivate in the joystick set.
  CMI::s_ControlMappingInfo[CMI::kSet_Joystick][CMI::ShootActivate] = {
      CMI::kDevice_Joystick, CMI::kControl_Hat, 0, 0, -127, 0};
  Hat(0.0f);
  EXPECT_EQ(Pad().m_uButtons, VPadStatus::kCross);
  // The centred hat goes to the direct handling: Cross stays.
  Hat(-1.0f);
  EXPECT_EQ(Pad().m_uButtons, VPadStatus::kCross);
  // Hat right matches the stored up direction loosely (-127 x 0 >= 0) and
  // counts as a press again; the direct handling never sees it.
  Hat(kPi / 2);
  EXPECT_EQ(Pad().m_uButtons, VPadStatus::kCross);
}

TEST_F(RawInputTranslatorTest, MouseButtonsMovementAndWheel) {
  MouseEvent(MouseEventMessage::kEventButtonPress, 0);
  MouseEvent(MouseEventMessage::kEventButtonPress, 2);
  MouseEvent(MouseEventMessage::kEventButtonPress, 1);
  MouseEvent(MouseEventMessage::kEventButtonPress, 3);
  EXPECT_EQ(Pad().m_uButtons, VPadStatus::kLMB | VPadStatus::kRMB | VPadStatus::kMMB);
  EXPECT_TRUE(m_p->IsPadChanged());
  MouseEvent(MouseEventMessage::kEventButtonRelease, 2);
  EXPECT_EQ(Pad().m_uButtons, VPadStatus::kLMB | VPadStatus::kMMB);
  MouseEvent(MouseEventMessage::kEventButtonRelease, 0);
  MouseEvent(MouseEventMessage::kEventButtonRelease, 1);
  EXPECT_EQ(Pad().m_uButtons, 0u);

  // The wheel counts only while the front end exists.
  MouseEvent(MouseEventMessage::kEventWheel, MouseEventMessage::kNoButton, 0, 0, 1.0f);
  EXPECT_EQ(Pad().m_uButtons, 0u);
  g_TranslatorWorld.bFrontend = true;
  MouseEvent(MouseEventMessage::kEventWheel, MouseEventMessage::kNoButton, 0, 0, 0.5f);
  EXPECT_EQ(Pad().m_uButtons, VPadStatus::kL);
  EXPECT_EQ(g_TranslatorWorld.wheelUp, 1);
  MouseEvent(MouseEventMessage::kEventWheel, MouseEventMessage::kNoButton, 0, 0, -0.5f);
  EXPECT_EQ(Pad().m_uButtons, VPadStatus::kL | VPadStatus::kR);
  EXPECT_EQ(g_TranslatorWorld.wheelDown, 1);
  // L and R stay through logic steps until a wheel message of 0.
  m_p->LogicUpdate(0);
  EXPECT_EQ(Pad().m_uButtons, VPadStatus::kL | VPadStatus::kR);
  MouseEvent(MouseEventMessage::kEventWheel, MouseEventMessage::kNoButton, 0, 0, 0.0f);
  EXPECT_EQ(Pad().m_uButtons, 0u);
}

TEST_F(RawInputTranslatorTest, LogicUpdatePlacesTheMouseAndSumsMovement) {
  StartInputService();
  // The service's pointer, -1..1 with up positive, across the window:
  // x = fraction across * 700 - 100, y = fraction down * -320 + 320.
  struct Case {
    int32_t dx, dy;  // window units moved
    int16_t x, y;
    int16_t tolerance;
  };
  const Case cases[] = {
      {0, 0, 250, 160, 0},           // the middle
      {-1000, -1000, -100, 320, 0},  // the top left corner
      {2000, 2000, 600, 0, 0},       // the bottom right corner
      {-320, -240, 250, 160, 1},     // back to the middle
      {-160, 120, 75, 80, 1},        // a quarter across, three quarters down
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    if (c.dx) m_pService->HandleMouseAxisMove(0, c.dx);
    if (c.dy) m_pService->HandleMouseAxisMove(1, c.dy);
    m_p->LogicUpdate(0);
    EXPECT_NEAR(Pad().m_nMouseX, c.x, c.tolerance);
    EXPECT_NEAR(Pad().m_nMouseY, c.y, c.tolerance);
    XVector3 v = m_p->GetMouseLocation();
    EXPECT_EQ(v.x, (float)Pad().m_nMouseX);
    EXPECT_EQ(v.y, (float)Pad().m_nMouseY);
    EXPECT_EQ(v.z, 0.0f);
  }
  const int16_t lastX = Pad().m_nMouseX;
  m_p->LogicUpdate(0);

  MouseEvent(MouseEventMessage::kEventMove, MouseEventMessage::kNoButton, 5, 3);
  MouseEvent(MouseEventMessage::kEventMove, MouseEventMessage::kNoButton, -2, 4);
  m_p->LogicUpdate(0);
  EXPECT_EQ(Pad().m_nMouseDX, 3);
  EXPECT_EQ(Pad().m_nMouseDY, -7);  // upward positive
  m_p->LogicUpdate(0);
  EXPECT_EQ(Pad().m_nMouseDX, 0);
  EXPECT_EQ(Pad().m_nMouseDY, 0);
  // More than 127 in one step wraps in the i8.
  MouseEvent(MouseEventMessage::kEventMove, MouseEventMessage::kNoButton, 100, -100);
  MouseEvent(MouseEventMessage::kEventMove, MouseEventMessage::kNoButton, 100, -100);
  m_p->LogicUpdate(0);
  EXPECT_EQ(Pad().m_nMouseDX, (int8_t)(200 - 256));
  EXPECT_EQ(Pad().m_nMouseDY, (int8_t)(200 - 256));

  // Without the input service the position stays as it was.
  m_pService = nullptr;
  m_p->LogicUpdate(0);
  EXPECT_EQ(Pad().m_nMouseX, lastX);
}

TEST_F(RawInputTranslatorTest, FocusLossClearsButtonsOnlyAndStopsFollowingTheMouse) {
  UnbindSet(CMI::kSet_Joystick);
  Key(49, true);
  Key(103, true);
  Axis(3, 1.0f);
  ASSERT_NE(Pad().m_uButtons, 0u);
  m_p->OnFocusLost();
  EXPECT_EQ(Pad().m_uButtons, 0u);
  EXPECT_EQ(Pad().m_uExtraButtons, VPadStatus::kExtraF11);
  EXPECT_EQ(Pad().m_Axes[0], 127);
  EXPECT_FALSE(m_p->IsTrackingMouse());
  StartInputService();
  MouseEvent(MouseEventMessage::kEventMove, MouseEventMessage::kNoButton, 5, 3);
  m_p->LogicUpdate(0);
  EXPECT_EQ(Pad().m_nMouseX, 0);
  EXPECT_EQ(Pad().m_nMouseDX, 0);
  m_p->CheckForPrimaryMouseChange();
  m_p->LogicUpdate(0);
  EXPECT_EQ(Pad().m_nMouseX, 250);
  EXPECT_EQ(Pad().m_nMouseDX, 5);  // the movement gathered meanwhile
}

TEST_F(RawInputTranslatorTest, ShortcutsAndFixedKeys) {
  // Command-Q asks for quit on press and release.
  Key(12, true, RawInputTranslator::kMod_Command);
  Key(12, false, RawInputTranslator::kMod_Command);
  EXPECT_EQ(g_TranslatorWorld.requests, (std::vector<uint32_t>{10, 10}));
  // Q alone does not.
  Key(12, true);
  EXPECT_EQ(g_TranslatorWorld.requests.size(), 2u);
  // Command-M on press clears the buttons and minimises.
  Key(49, true);
  ASSERT_EQ(Pad().m_uButtons, VPadStatus::kCross);
  Key(46, false, RawInputTranslator::kMod_Command);
  EXPECT_EQ(Pad().m_uButtons, VPadStatus::kCross);
  Key(46, true, RawInputTranslator::kMod_Command);
  EXPECT_EQ(Pad().m_uButtons, 0u);
  // F11 and F12 hold the extra bits, F13 takes a screenshot on press, End
  // holds Talk.
  Key(103, true);
  Key(111, true);
  EXPECT_EQ(Pad().m_uExtraButtons, VPadStatus::kExtraF11 | VPadStatus::kExtraF12);
  Key(103, false);
  EXPECT_EQ(Pad().m_uExtraButtons, VPadStatus::kExtraF12);
  Key(105, true);
  Key(105, false);
  EXPECT_EQ(Pad().m_uButtons, 0u);
  Key(119, true);
  EXPECT_EQ(Pad().m_uButtons, VPadStatus::kTalk);
  Key(119, false);
  EXPECT_EQ(Pad().m_uButtons, 0u);
  // Any unbound key press marks a change; the logic step clears the mark.
  m_p->LogicUpdate(0);
  EXPECT_FALSE(m_p->IsPadChanged());
  Key(0, true);
  EXPECT_TRUE(m_p->IsPadChanged());
}

TEST_F(RawInputTranslatorTest, CommandAndControlQBothQuit) {
  // Command is the Super key on Linux; Control-Q quits as well. Other
  // modifiers alone do not quit, and Control does not stand in for Command
  // elsewhere (Control-M does not minimise).
  const struct {
    int32_t modifiers;
    bool bQuits;
  } cases[] = {
      {RawInputTranslator::kMod_Command, true},
      {RawInputTranslator::kMod_Control, true},
      {RawInputTranslator::kMod_Command | RawInputTranslator::kMod_Control, true},
      {RawInputTranslator::kMod_Control | 0x200, true},  // with Shift
      {0x200, false},                                    // Shift
      {0x800, false},                                    // Option
      {0x20000, false},                                  // Fn
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modifiers);
    g_TranslatorWorld.requests.clear();
    Key(12, true, c.modifiers);
    Key(12, false, c.modifiers);
    const std::vector<uint32_t> want = c.bQuits ? std::vector<uint32_t>{10, 10} : std::vector<uint32_t>{};
    EXPECT_EQ(g_TranslatorWorld.requests, want);
  }
  // Control with another key asks for nothing.
  g_TranslatorWorld.requests.clear();
  Key(13, true, RawInputTranslator::kMod_Control);
  EXPECT_TRUE(g_TranslatorWorld.requests.empty());
  Key(49, true);
  Key(46, true, RawInputTranslator::kMod_Control);
  EXPECT_EQ(Pad().m_uButtons, VPadStatus::kCross);
}

TEST_F(RawInputTranslatorTest, ABoundKeyNeverReachesTheDirectHandling) {
  CMI::s_ControlMappingInfo[CMI::kSet_GameKeyboard][CMI::ShootActivate] = {0, 0, 105, 0, 0, 0};  // F13
  CMI::s_ControlMappingInfo[CMI::kSet_GameKeyboard][CMI::ClubPanal] = {0, 0, 103, 0, 0, 0};      // F11
  Key(105, true);
  Key(103, true);
  EXPECT_EQ(Pad().m_uExtraButtons, 0u);
  EXPECT_EQ(Pad().m_uButtons, VPadStatus::kCross | VPadStatus::kCircle);
}

TEST_F(RawInputTranslatorTest, ControlClickCountsAsARightClick) {
  Key(0, true, RawInputTranslator::kMod_Control);
  MouseEvent(MouseEventMessage::kEventButtonPress, 0);
  EXPECT_TRUE(m_p->m_bCtrlClickHeld);
  EXPECT_FALSE(m_p->m_bCtrlClicked);
  MouseEvent(MouseEventMessage::kEventButtonRelease, 0);
  EXPECT_FALSE(m_p->m_bCtrlClickHeld);
  EXPECT_TRUE(m_p->m_bCtrlClicked);
  // Letting Control go while the button is down drops the held click.
  m_p->m_bCtrlClicked = false;
  MouseEvent(MouseEventMessage::kEventButtonPress, 0);
  EXPECT_TRUE(m_p->m_bCtrlClickHeld);
  Key(0, false, 0);
  EXPECT_FALSE(RawInputTranslator::c_bControlDown);
  EXPECT_FALSE(m_p->m_bCtrlClickHeld);
  MouseEvent(MouseEventMessage::kEventButtonRelease, 0);
  EXPECT_FALSE(m_p->m_bCtrlClicked);
  // A plain click is no right click.
  MouseEvent(MouseEventMessage::kEventButtonPress, 0);
  MouseEvent(MouseEventMessage::kEventButtonRelease, 0);
  EXPECT_FALSE(m_p->m_bCtrlClicked);
}

TEST_F(RawInputTranslatorTest, WhileTextIsTypedBindingsAndShortcutsAreOff) {
  {
    RecordingEditor editor;
    Key(49, true);  // Space: no binding, goes to the editor
    Key(12, true, RawInputTranslator::kMod_Command);
    Key(103, true);
    Key(119, true);
    Key(105, true);
    EXPECT_EQ(Pad().m_uButtons, VPadStatus::kTalk);
    EXPECT_EQ(Pad().m_uExtraButtons, VPadStatus::kExtraF11);
    EXPECT_TRUE(g_TranslatorWorld.requests.empty());
    EXPECT_EQ(editor.keys, (std::vector<uint32_t>{49, 12, 103, 119, 105}));
    // Under an alert the keys do not reach the editor.
    g_TranslatorWorld.bFrontend = true;
    g_TranslatorWorld.bActiveScreen = true;
    g_TranslatorWorld.bAlert = true;
    Key(0, true);
    EXPECT_EQ(editor.keys.size(), 5u);
  }
  g_TranslatorWorld.bAlert = false;
  g_TranslatorWorld.bFrontend = false;
  g_TranslatorWorld.bActiveScreen = false;
  Key(49, true);
  EXPECT_EQ(Pad().m_uButtons, VPadStatus::kTalk | VPadStatus::kCross);
}

TEST_F(RawInputTranslatorTest, AnAlertOverATextEditorIsAnsweredWithTheFrontEndKeys) {
  // A screen that takes typed text (the lobby's chat line) asks a question:
  // the question takes Return, Escape and Space as any screen's would.
  RecordingEditor editor;
  g_TranslatorWorld.bFrontend = true;
  g_TranslatorWorld.bActiveScreen = true;
  g_TranslatorWorld.bAlert = true;
  const std::pair<int32_t, uint32_t> keys[] = {
      {36, VPadStatus::kCross}, {53, VPadStatus::kCircle | VPadStatus::kSelect}, {49, VPadStatus::kSquare}};
  for (const auto& [key, buttons] : keys) {
    SCOPED_TRACE(key);
    Key(key, true);
    EXPECT_EQ(Pad().m_uButtons, buttons);
    Key(key, false);
    EXPECT_EQ(Pad().m_uButtons, 0u);
  }
  EXPECT_TRUE(editor.keys.empty());
  // Return answers the question, which closes at once: the key let go
  // afterwards, while text is typed again, lets go of the Cross it held.
  Key(36, true);
  EXPECT_EQ(Pad().m_uButtons, VPadStatus::kCross);
  g_TranslatorWorld.bAlert = false;
  Key(36, false);
  EXPECT_EQ(Pad().m_uButtons, 0u);
  // Typing goes on as before: a press reaches the editor and no button.
  Key(36, true);
  EXPECT_EQ(Pad().m_uButtons, 0u);
  EXPECT_EQ(editor.keys, (std::vector<uint32_t>{36}));
}

TEST_F(RawInputTranslatorTest, ACaptureItemTakesEveryInputMessageUntilItFinishes) {
  CMI::PrepareControlMappingDummy();
  CMI item(CMI::ZoomIn, CMI::kSet_GameKeyboard, CMI::c_LabelTextKeys[CMI::ZoomIn]);
  ScopedGameInterface<IInputService> useInput(g_Input, GameInputService::Instance());
  item.SelectCallback();
  ASSERT_EQ(m_p->GetCaptureItem(), &item);
  // A mouse button and a weak axis do not end the capture and do not act.
  MouseEvent(MouseEventMessage::kEventButtonPress, 0);
  Axis(3, 0.2f);
  EXPECT_EQ(Pad().m_uButtons, 0u);
  EXPECT_EQ(m_p->GetCaptureItem(), &item);
  // Movement messages go to the item too; only the pointer position, read
  // from the engine each step, keeps moving.
  StartInputService();
  MouseEvent(MouseEventMessage::kEventMove, MouseEventMessage::kNoButton, 4, 0);
  m_p->LogicUpdate(0);
  EXPECT_EQ(Pad().m_nMouseDX, 0);
  EXPECT_EQ(Pad().m_nMouseX, 250);
  // A key ends it: bound in the pending copy, nothing reaches the pad.
  Key(0, true);
  EXPECT_EQ(CMI::c_DummyControlChanges[CMI::kSet_GameKeyboard][CMI::ZoomIn],
            (CMI::SControlMappingInfo{0, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(m_p->IsPadChanged());
  EXPECT_EQ(m_p->GetCaptureItem(), nullptr);
  // Later keys are translated again.
  Key(49, true);
  EXPECT_EQ(Pad().m_uButtons, VPadStatus::kCross);
}

TEST_F(RawInputTranslatorTest, LogicUpdateForwardsToTheLocalPlayers) {
  ZymPtr<PlayerMan> pMan(ZymCreate<PlayerMan>());
  pMan->Initialize();
  Key(49, true);
  m_p->LogicUpdate(0);
  for (uint32_t i = 0; i < PlayerMan::kNumPlayers; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pMan->GetPlayer(i)->m_Current.m_uButtons, VPadStatus::kCross);
  }
  // The status carries the id of the last local player it went to.
  EXPECT_EQ(Pad().m_nPlayerId, pMan->GetPlayer(7)->m_nId);
  EXPECT_FALSE(m_p->IsPadChanged());

  // A tap between two steps (down and up before the next hand-over) still
  // reaches the players, held for one step, then let go; a key still held
  // stays held.
  Key(49, false);
  m_p->LogicUpdate(0);
  Key(36, true);
  Key(36, false);
  Key(123, true);
  EXPECT_EQ(Pad().m_uButtons, VPadStatus::kLeft) << "the pad itself holds only what is down";
  m_p->LogicUpdate(0);
  EXPECT_EQ(pMan->GetPlayer(4)->m_Current.m_uButtons, VPadStatus::kCircle | VPadStatus::kLeft);
  m_p->LogicUpdate(0);
  EXPECT_EQ(pMan->GetPlayer(4)->m_Current.m_uButtons, VPadStatus::kLeft);
  // Quick presses of one key between two steps reach the players as as
  // many presses, each held a step with a step let go between them; a
  // press after which the key stays down ends held. A key let go and
  // pressed again within a step, after being held, shows as a new press.
  struct QuickCase {
    const char* name;
    std::vector<bool> events;     // Left's presses (true) and releases, all before one step
    std::vector<uint32_t> steps;  // what the players hold on each step after
  };
  const uint32_t L = VPadStatus::kLeft;
  Key(123, false);
  m_p->LogicUpdate(0);
  const QuickCase quick[] = {
      {"three taps", {true, false, true, false, true, false}, {L, 0, L, 0, L, 0, 0}},
      {"two taps then held", {true, false, true, false, true}, {L, 0, L, 0, L, L, L}},
      {"let go and pressed again", {false, true}, {0, L, L}},
      {"let go", {false}, {0, 0}},
  };
  for (const QuickCase& c : quick) {
    SCOPED_TRACE(c.name);
    for (bool bDown : c.events) Key(123, bDown);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      m_p->LogicUpdate(0);
      EXPECT_EQ(pMan->GetPlayer(4)->m_Current.m_uButtons, c.steps[i]) << "step " << i;
    }
  }
  // No more than eight presses wait: a flood of them ends after eight.
  for (int i = 0; i < 20; ++i) {
    Key(123, true);
    Key(123, false);
  }
  uint32_t presses = 0;
  for (int i = 0; i < 40; ++i) {
    m_p->LogicUpdate(0);
    presses += (pMan->GetPlayer(4)->m_Current.m_uButtons & L) ? 1 : 0;
  }
  EXPECT_EQ(presses, 8u);
  // Losing the window's focus forgets taps as well as held keys.
  Key(36, true);
  Key(36, false);
  m_p->OnFocusLost();
  m_p->LogicUpdate(0);
  EXPECT_EQ(pMan->GetPlayer(4)->m_Current.m_uButtons, 0u);
}

TEST_F(RawInputTranslatorTest, MouseLocationOverlayNeedsTheOptionAndAFont) {
  m_p->GraphicUpdate(0);
  EXPECT_EQ(m_p->GetLocationText(), nullptr);
  // Without a graphical resource manager there is no "Font" to show it in.
  g_bShowMouseLocation = true;
  EXPECT_EQ(m_p->GraphicUpdate(0), 0);
  EXPECT_EQ(m_p->GraphicUpdate(0), 0);
  EXPECT_EQ(m_p->GetLocationText(), nullptr);
  g_bShowMouseLocation = false;
}

TEST_F(RawInputTranslatorTest, OtherMessagesGoToTheBaseHandler) {
  struct OtherMessage : Message {
    OtherMessage() : Message(0x1234) {}
  } m;
  EXPECT_EQ(m_p->HandleMessage(&m), ZYM_OK);
  EXPECT_EQ(Pad().m_uButtons, 0u);
}

}  // namespace
