/*
 * Runs the whole game inside the calling process, without a window, and lets a caller's function
 * drive it step by step. Play leaves its arguments in class statics, the game is built through
 * Make, and Run steps it until the front end is up, calls the body with the harness itself and
 * then makes the game quit. Keys and mouse moves are only queued as SDL events; they take effect
 * in the next Step, which also moves the test clock. After each step the pad's edges and the
 * screens named in the log are gathered for the body to ask for.
 */
#include "FrontEndHarness.h"

#include <SDL2/SDL.h>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "FrontEndScript.h"
#include "HeadlessGame.h"
#include "XMath/XColor4f.h"
#include "XRender/IXRenderManager.h"
#include "XS/IXCamera.h"
#include "XSOGLES/XOglWindow.h"
#include "flow/GameFlow.h"
#include "platform/PlatformKeys.h"
#include "steam/SteamApi.h"
#include "tasks/TaskMan.h"

// Play sets these before the game is built and clears the pointers when the run is over. c_pLog
// must be set by the time Make runs, because the constructor binds the reference m_Log to what it
// points to.
const FrontEndHarness::Options* FrontEndHarness::c_pOptions = nullptr;
const FrontEndHarness::Body* FrontEndHarness::c_pBody = nullptr;
uint32_t FrontEndHarness::c_uNow = 0;
int FrontEndHarness::c_nStatus = FrontEndHarness::kStatus_Done;
GameLogCapture* FrontEndHarness::c_pLog = nullptr;

namespace {

// The keys' scancodes, in the order of the keys (the scripts name them in
// the same order).
constexpr SDL_Scancode kScancodes[FrontEndHarness::kLastKey + 1] = {
    SDL_SCANCODE_RETURN, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_LEFT,   SDL_SCANCODE_RIGHT,
    SDL_SCANCODE_UP,     SDL_SCANCODE_DOWN,   SDL_SCANCODE_SPACE,  SDL_SCANCODE_R,
    SDL_SCANCODE_KP_8,   SDL_SCANCODE_KP_2,   SDL_SCANCODE_EQUALS, SDL_SCANCODE_MINUS,
};
// Only the count is checked here. A key added at different places in the two tables would still
// compile, and a script would press the wrong key.
static_assert(FrontEndScript::kNumKeys == FrontEndHarness::kLastKey + 1, "the scripts name every key");

// Steps the game may take to quit once the body is done.
constexpr uint32_t kQuitSteps = 2000;

void Push(SDL_Event& event) {
  if (SDL_PushEvent(&event) != 1) std::fprintf(stderr, "FrontEndHarness: an event was lost: %s\n", SDL_GetError());
}

}  // namespace

const uint8_t* FrontEndHarness::Frame::At(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || uint32_t(x) >= m_uWidth || uint32_t(y) >= m_uHeight) return nullptr;
  // In a frame 640 wide, x 2 and y 1 give byte (640 + 2) * 4 = 2568. The sum is made in size_t so
  // that a large frame cannot overflow 32 bits.
  return m_Pixels.data() + (size_t(y) * m_uWidth + size_t(x)) * 4;
}

int FrontEndHarness::PlayInFreshHome(const char* pGamePath, const Body& body, uint32_t drawEvery) {
  // mkdtemp writes the folder's real name over the six X's, so this must be a writable array and
  // not a pointer to the literal.
  char home[] = "/tmp/plobs-harness-XXXXXX";
  if (!mkdtemp(home)) return kStatus_Failed;
  setenv("XDG_DATA_HOME", home, 1);
  Options options;
  options.m_pGamePath = pGamePath;
  options.m_uDrawEvery = drawEvery;
  const int status = Play(options, body);
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  return status;
}

int FrontEndHarness::Play(const Options& options, const Body& body) {
  GameLogCapture log;
  if (!log.Open()) {
    std::fprintf(stderr, "FrontEndHarness: no file for the game's log\n");
    return kStatus_Failed;
  }
  c_pOptions = &options;
  c_pBody = &body;
  c_pLog = &log;
  c_uNow = 0;
  // Run changes this only when the front end does not come up, so a finished body counts as done
  // whatever the quitting does.
  c_nStatus = kStatus_Done;
  if (!HeadlessGame::Begin(&FrontEndHarness::Clock, "null", log.GetWriteFd())) return kStatus_Failed;
  HeadlessGame::RunGame(&FrontEndHarness::Make, options.m_pGamePath);
  HeadlessGame::End();
  log.Poll();
  c_pOptions = nullptr;
  c_pBody = nullptr;
  c_pLog = nullptr;
  return c_nStatus;
}

PlobsVAZApp* FrontEndHarness::Make() { return new FrontEndHarness(); }

int32_t FrontEndHarness::ScancodeOf(Key key) { return key <= kLastKey ? kScancodes[key] : -1; }

uint32_t FrontEndHarness::MacKeyOf(Key key) {
  return key <= kLastKey ? PlatformMacKeyFromScancode(kScancodes[key]) : kPlatformNoKey;
}

const char* FrontEndHarness::KeyName(Key key) { return FrontEndScript::KeyName(key); }

// The marker may stand anywhere in the line, so a prefix before it does no harm; blanks and a
// carriage return after the name are cut off. Without a marker or a name the result is false and
// name keeps its old value.
bool FrontEndHarness::ParseScreenLine(const std::string& line, std::string& name) {
  const size_t at = line.find(kScreenLogMarker);
  if (at == std::string::npos) return false;
  std::string rest = line.substr(at + std::char_traits<char>::length(kScreenLogMarker));
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.pop_back();
  if (rest.empty()) return false;
  name = std::move(rest);
  return true;
}

// May take fewer steps than asked, as the game can stop running between two of them. The order
// matters: events are pumped first so that this step's logic sees them, and the clock moves before
// the logic step it belongs to.
void FrontEndHarness::Step(uint32_t count) {
  for (uint32_t i = 0; i < count && IsRunning(); ++i) {
    // The window system's events reach the input devices as the buffer
    // swap's pump hands them over.
    processEvent();
    if (m_bLockstep) SteamAPI_WaitForStep();
    c_uNow += TaskMan::kLogicStep;
    LogicFrame(TaskMan::kLogicStep);
    if (m_bLockstep) SteamAPI_StepDone();
    if (c_pOptions && c_pOptions->m_bDrawEveryStep) {
      GraphicsFrame(TaskMan::kLogicStep);
    } else if (c_pOptions && c_pOptions->m_uDrawEvery && (m_uSteps + 1) % c_pOptions->m_uDrawEvery == 0) {
      // m_uSteps still holds the count before this step, hence the + 1 in the test. With 3, a
      // frame is drawn after steps 3, 6 and so on, each given 3 * 16 = 48 ms.
      GraphicsFrame(TaskMan::kLogicStep * c_pOptions->m_uDrawEvery);
    }
    ++m_uSteps;
    AfterStep();
  }
}

void FrontEndHarness::AfterStep() {
  // The pad's edges last one step, so they are collected after each one; otherwise a press in the
  // middle of Step(10) would be lost to the body.
  m_Pad.GetPhysicalInput(0, 0, nullptr);
  m_uPressed |= m_Pad.m_uPressed;
  m_uReleased |= m_Pad.m_uReleased;
  ReadLog();
}

void FrontEndHarness::ReadLog() {
  const uint32_t added = m_Log.Poll();
  const std::deque<std::string>& lines = m_Log.GetLines();
  // The newest lines stand at the end: with 100 kept and 3 added, reading starts at 97. If more
  // came in than are kept, it starts at 0 with what is left.
  const size_t first = added < lines.size() ? lines.size() - added : 0;
  std::string name;
  for (size_t i = first; i < lines.size(); ++i)
    if (ParseScreenLine(lines[i], name)) m_Screens.push_back(name);
}

uint32_t FrontEndHarness::TakePressed() {
  const uint32_t pressed = m_uPressed;
  m_uPressed = 0;
  return pressed;
}

uint32_t FrontEndHarness::TakeReleased() {
  const uint32_t released = m_uReleased;
  m_uReleased = 0;
  return released;
}

void FrontEndHarness::PushKey(Key key, bool bDown) {
  if (key > kLastKey) return;
  SDL_Event event{};
  event.type = bDown ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = bDown ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = kScancodes[key];
  event.key.keysym.sym = SDL_GetKeyFromScancode(kScancodes[key]);
  Push(event);
}

void FrontEndHarness::KeyDown(Key key) { PushKey(key, true); }
void FrontEndHarness::KeyUp(Key key) { PushKey(key, false); }

void FrontEndHarness::Type(Key key) {
  KeyDown(key);
  Step();
  KeyUp(key);
  Step();
}

bool FrontEndHarness::TypeText(const std::string& text) {
  for (const char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != ' ') return false;
  auto key = [](SDL_Scancode code, bool bDown, Uint16 mod) {
    SDL_Event event{};
    event.type = bDown ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = bDown ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = code;
    event.key.keysym.sym = SDL_GetKeyFromScancode(code);
    event.key.keysym.mod = mod;
    Push(event);
  };
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    const bool bCapital = std::isupper(u) != 0;
    SDL_Scancode code = SDL_SCANCODE_SPACE;
    // SDL numbers the letters A to Z in a row, but the digits from 1 to 9 and then 0, so 0 needs
    // its own case: 'c' gives A + 2, '7' gives 1 + 6.
    if (std::isalpha(u))
      code = SDL_Scancode(SDL_SCANCODE_A + (std::tolower(u) - 'a'));
    else if (c == '0')
      code = SDL_SCANCODE_0;
    else if (std::isdigit(u))
      code = SDL_Scancode(SDL_SCANCODE_1 + (c - '1'));
    const Uint16 mod = bCapital ? KMOD_LSHIFT : KMOD_NONE;
    if (bCapital) key(SDL_SCANCODE_LSHIFT, true, KMOD_LSHIFT);
    key(code, true, mod);
    key(code, false, mod);
    if (bCapital) key(SDL_SCANCODE_LSHIFT, false, KMOD_NONE);
    Step();
  }
  Step();
  return true;
}

void FrontEndHarness::MoveMouse(float x, float y) {
  // The window pixel (from the top left) that shows the point, as a person
  // puts the pointer over what they see.
  float column = 0.0f, row = 0.0f;
  IXRenderManager* pRender = GetRenderManager();
  const XRender::DisplaySettings* pDisplay = pRender ? pRender->GetDisplaySettings() : nullptr;
  if (!pDisplay || !FrontEndToPixel(XVector3{x, y, 0.0f}, column, row)) return;
  const float width = float(pDisplay->m_nWidth), height = float(pDisplay->m_nHeight);
  auto pixel = [](float p, float size) {
    p = std::round(p);
    return int32_t(p < 0.0f ? 0.0f : p > size - 1.0f ? size - 1.0f : p);
  };
  // Rows count from the bottom and SDL from the top: in a window 480 high, row 120 becomes 360.
  // Row 0 would become 480, one past the last pixel, and is held at 479.
  const int32_t px = pixel(column, width), py = pixel(height - row, height);
  if (m_nPointerX < 0) {
    m_nPointerX = int32_t(width / 2.0f);
    m_nPointerY = int32_t(height / 2.0f);
  }
  if (px == m_nPointerX && py == m_nPointerY) return;
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = px;
  event.motion.y = py;
  event.motion.xrel = px - m_nPointerX;
  event.motion.yrel = py - m_nPointerY;
  m_nPointerX = px;
  m_nPointerY = py;
  Push(event);
}

void FrontEndHarness::PushButton(Button button, bool bDown) {
  SDL_Event event{};
  event.type = bDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = button == kRightButton ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
  event.button.state = bDown ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = m_nPointerX < 0 ? 0 : m_nPointerX;
  event.button.y = m_nPointerY < 0 ? 0 : m_nPointerY;
  Push(event);
}

void FrontEndHarness::MouseDown(Button button) { PushButton(button, true); }
void FrontEndHarness::MouseUp(Button button) { PushButton(button, false); }

void FrontEndHarness::Click(Button button) {
  MouseDown(button);
  Step();
  MouseUp(button);
  Step();
}

bool FrontEndHarness::DrawFrame(Frame& frame, float red, float green, float blue) {
  frame = Frame();
  IXRenderManager* pRender = GetRenderManager();
  if (!pRender) return false;
  // The frame looked at is drawn on a buffer cleared to the colour asked
  // for, whatever the game's own clear colour.
  const bool bWasClearing = pRender->GetClearColorBuffer();
  const XColor4f colour{red, green, blue, 1.0f};
  pRender->SetClearColorBuffer(true, &colour);
  // The first frame drawn after logic steps without drawing may still lack
  // what the renderer sets up when a resource is first drawn: the frame
  // looked at is the second of two.
  GraphicsFrame(TaskMan::kLogicStep);
  GraphicsFrame(TaskMan::kLogicStep);
  if (!bWasClearing) ResetClearColour();
  return HeadlessGame::ReadBack(frame.m_uWidth, frame.m_uHeight, frame.m_Pixels);
}

bool FrontEndHarness::DrawOverMarker(Frame& frame, uint8_t red, uint8_t green, uint8_t blue) {
  frame = Frame();
  if (!GetRenderManager()) return false;
  // A frame first, so that what the renderer sets up when a resource is
  // first drawn is in place; then the same moment again over the marker.
  GraphicsFrame(TaskMan::kLogicStep);
  HeadlessGame::FillBackBuffer(red, green, blue);
  // No time passes in this draw, so it shows the same moment as the first; the marker must be laid
  // between the two, or the first draw would cover it.
  GraphicsFrame(0);
  return HeadlessGame::ReadBack(frame.m_uWidth, frame.m_uHeight, frame.m_Pixels);
}

bool FrontEndHarness::FrontEndToPixel(const XVector3& at, float& column, float& row) {
  IXCamera* pCamera = GetFrontendCamera();
  IXRenderManager* pRender = GetRenderManager();
  const XRender::DisplaySettings* pDisplay = pRender ? pRender->GetDisplaySettings() : nullptr;
  float nx = 0.0f, ny = 0.0f;
  if (!pCamera || !pDisplay || !HeadlessGame::Project(pCamera, at, nx, ny)) return false;
  // The projection runs from -1 to 1 over the window, so in a width of 640 an nx of -0.5 gives
  // column 160. Column and row keep their old values on failure.
  column = (nx + 1.0f) * 0.5f * float(pDisplay->m_nWidth);
  row = (ny + 1.0f) * 0.5f * float(pDisplay->m_nHeight);
  return true;
}

bool FrontEndHarness::SaveScreenshot(const char* pPath) {
  IXRenderManager* pRender = GetRenderManager();
  return pPath && pRender && ZYM_SUCCEEDED(pRender->SaveScreenShot(pPath, nullptr));
}

void FrontEndHarness::QuitGame() {
  if (GameFlow* pFlow = GameFlow::c_pTheInstance) pFlow->ChangeStateRequest(GameFlow::kRequest_Quit);
  // The limit keeps a game that never quits from holding the run forever. Without a game flow
  // nobody asks it to quit and this just steps on.
  for (uint32_t i = 0; i < kQuitSteps && IsRunning(); ++i) Step();
}

ZRESULT FrontEndHarness::Run() {
  InitScene();
  if (!c_pOptions || !c_pBody) return ZYM_E_FAIL;
  if (c_pOptions->m_uLockstepWindow != 0) {
    m_bLockstep = g_bSteamEnabled && SteamAPI_StartStepping(c_pOptions->m_uLockstepWindow);
    if (!m_bLockstep) std::fprintf(stderr, "FrontEndHarness: no lockstep with a hub: the game steps on its own\n");
  }
  bool bUp = false;
  while (IsRunning() && m_uSteps < c_pOptions->m_uStartBudget) {
    Step();
    const GameFlow* pFlow = GameFlow::c_pTheInstance;
    if (pFlow && pFlow->m_nState == GameFlow::kState_Frontend) {
      bUp = true;
      break;
    }
  }
  if (!bUp) {
    std::fprintf(stderr, "FrontEndHarness: the front end was not up after %u steps\n", m_uSteps);
    c_nStatus = kStatus_NoFrontEnd;
  } else {
    // Edges seen on the way up are not the body's.
    TakePressed();
    TakeReleased();
    (*c_pBody)(*this);
  }
  // Also done when the front end never came up. These steps are still in lockstep, which is why
  // stepping is ended only afterwards.
  QuitGame();
  // The others step on without this game.
  if (m_bLockstep) SteamAPI_StopStepping();
  m_bLockstep = false;
  return ZYM_OK;
}
