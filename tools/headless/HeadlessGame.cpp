#include "HeadlessGame.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <cstdlib>
#include <thread>
#include <unistd.h>

#include "XApp/SSRandom.h"
#include "XBase/ZymClock.h"
#include "XRender/IXRenderManager.h"
#include "XS/IXCamera.h"
#include "XS/XImage.h"
#include "ZymHelp/Zym3dAppBase.h"
#include "platform/PlatformGLContext.h"
#include "visuals/RenderToTexture.h"

FILE* HeadlessGame::c_pOut = stdout;

namespace {

// The standard output's own descriptor while a run holds it elsewhere.
void RestoreOutput(FILE*& pOut) {
  if (pOut == stdout) return;
  std::fflush(stdout);
  std::fflush(pOut);
  dup2(fileno(pOut), STDOUT_FILENO);
  std::fclose(pOut);
  pOut = stdout;
}

}  // namespace

bool HeadlessGame::Begin(ClockFn pClock, const char* pAudioDriver, int gameFd) {
  ZymSetClockSource(pClock);
  // The engine's two random streams were seeded from the system clock as
  // the process started, before the run's clock took over: the millisecond
  // of the second the process happened to start in. The game seeds the
  // logic stream itself before a game, but what it draws before then (a
  // new profile's team flags) and the state a snapshot of the first steps
  // holds would differ from run to run. Both are seeded again from the
  // run's clock, as if the process had started on it.
  g_LogicalRandomGenerator.CreateState(ZymGetSystemTime());
  g_GraphicalRandomGenerator.CreateState(ZymGetSystemTime());
  std::fflush(stdout);
  const int outFd = dup(STDOUT_FILENO);
  FILE* pOut = outFd >= 0 ? fdopen(outFd, "w") : nullptr;
  if (pOut) {
    dup2(gameFd, STDOUT_FILENO);
    c_pOut = pOut;
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("ALSOFT_DRIVERS", pAudioDriver, 1);
  PlatformGLContext::DrawSoftwareOnCallingThread();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || SDL_GL_LoadLibrary(nullptr) != 0) {
    std::fprintf(stderr, "HeadlessGame: no video: %s\n", SDL_GetError());
    ZymSetClockSource(nullptr);
    RestoreOutput(c_pOut);
    return false;
  }
  return true;
}

void HeadlessGame::RunGame(PlobsVAZAppMaker pMake, const char* pGamePath) {
  if (pGamePath) {
    // The game's own entry, with the data folder in place of the program's.
    ProcessPaths();
    std::snprintf(g_GamePath, sizeof(g_GamePath), "%s", pGamePath);
    std::thread game(&GameThreadEntry, &pMake);
    game.join();
  } else {
    PlobsVAZProcessMain(pMake);
  }
}

void HeadlessGame::End() {
  SDL_Quit();
  ZymSetClockSource(nullptr);
  RestoreOutput(c_pOut);
}

void HeadlessGame::ToClip(IXCamera* pCamera, const XVector3& at, float& cx, float& cy, float& cw) {
  const XMatrix4& v = pCamera->GetView();
  const XMatrix4& p = pCamera->GetProjection();
  const float ex = at.x * v.m11 + at.y * v.m21 + at.z * v.m31 + v.m41;
  const float ey = at.x * v.m12 + at.y * v.m22 + at.z * v.m32 + v.m42;
  const float ez = at.x * v.m13 + at.y * v.m23 + at.z * v.m33 + v.m43;
  const float ew = at.x * v.m14 + at.y * v.m24 + at.z * v.m34 + v.m44;
  cx = ex * p.m11 + ey * p.m21 + ez * p.m31 + ew * p.m41;
  cy = ex * p.m12 + ey * p.m22 + ez * p.m32 + ew * p.m42;
  cw = ex * p.m14 + ey * p.m24 + ez * p.m34 + ew * p.m44;
}

bool HeadlessGame::Project(IXCamera* pCamera, const XVector3& at, float& nx, float& ny) {
  float cx = 0.0f, cy = 0.0f, cw = 0.0f;
  ToClip(pCamera, at, cx, cy, cw);
  if (cw <= 0.0f) return false;
  nx = cx / cw;
  ny = cy / cw;
  return true;
}

bool HeadlessGame::ReadBack(uint32_t& width, uint32_t& height, std::vector<uint8_t>& rgba) {
  width = height = 0;
  rgba.clear();
  ZymHelp::Zym3dAppBase* pApp = ZymHelp::Zym3dAppBase::Instance();
  IXRenderManager* pRender = pApp ? pApp->GetRenderManager() : nullptr;
  const XRender::DisplaySettings* pDisplay = pRender ? pRender->GetDisplaySettings() : nullptr;
  if (!pDisplay || !pDisplay->m_nWidth || !pDisplay->m_nHeight || pDisplay->m_nWidth > 0xFFFFu ||
      pDisplay->m_nHeight > 0xFFFFu)
    return false;
  ZymPtr<XImage> pFrame(ZymCreate<XImage>());
  pFrame->SetWidth(uint16_t(pDisplay->m_nWidth));
  pFrame->SetHeight(uint16_t(pDisplay->m_nHeight));
  RenderToTexture capture;
  const size_t bytes = size_t(pDisplay->m_nWidth) * pDisplay->m_nHeight * 4;
  if (ZYM_FAILED(capture.CaptureBackBuffer(pFrame.Get())) || pFrame->GetData().GetCount() < bytes) return false;
  width = pDisplay->m_nWidth;
  height = pDisplay->m_nHeight;
  rgba.assign(pFrame->GetData().GetData(), pFrame->GetData().GetData() + bytes);
  return true;
}

void HeadlessGame::FillBackBuffer(uint8_t red, uint8_t green, uint8_t blue) {
  GLfloat clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  const GLboolean bScissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(red / 255.0f, green / 255.0f, blue / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
  glColorMask(mask[0], mask[1], mask[2], mask[3]);
  if (bScissor) glEnable(GL_SCISSOR_TEST);
}
