/*
 * Reads pixels from the lower-left corner of the OpenGL back buffer into an image the caller owns.
 * Render draws a frame first and then uses the same capture, which checks the image's size before
 * it changes anything in the image. A current OpenGL context is needed.
 */
#include "visuals/RenderToTexture.h"

#include <GL/gl.h>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XRender/IXRenderManager.h"
#include "XS/XImage.h"
#include "base/PlobsVAZUnit.h"

namespace {

// The back buffer's size: the render manager's display, else the viewport.
void BackBufferSize(uint32_t& width, uint32_t& height) {
  IXRenderManager* pManager = ZymGetRenderManager();
  const XRender::DisplaySettings* pSettings = pManager ? pManager->GetDisplaySettings() : nullptr;
  // Both sides must be non-zero; otherwise both are taken from the viewport, never one from each.
  if (pSettings && pSettings->m_nWidth && pSettings->m_nHeight) {
    width = pSettings->m_nWidth;
    height = pSettings->m_nHeight;
    return;
  }
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  width = viewport[2] > 0 ? (uint32_t)viewport[2] : 0;
  height = viewport[3] > 0 ? (uint32_t)viewport[3] : 0;
}

}  // namespace

ZRESULT RenderToTexture::CaptureBackBuffer(XImage* pImage) {
  if (!pImage) return ZYM_E_POINTER;
  const uint32_t w = pImage->GetWidth();
  const uint32_t h = pImage->GetHeight();
  uint32_t bufferWidth = 0, bufferHeight = 0;
  BackBufferSize(bufferWidth, bufferHeight);
  // Equal sizes pass. The test also bounds w * h * 4 below by the back buffer's size.
  if (w > bufferWidth || h > bufferHeight) {
    g_PlobsVAZ_LogContext.Error().PrintF(
        "RenderToTexture: an image of %u x %u does not fit the back buffer of %u x %u\n", w, h, bufferWidth,
        bufferHeight);
    return ZYM_E_INVALIDARG;
  }
  pImage->SetFormat(kImageFormat_A8R8G8B8);
  // In place when the image alone holds an array of the size; otherwise a
  // fresh one (the old contents are not wanted).
  uint8_t* pPixels = pImage->GetData().Edit(w * h * 4, kZymEditMF_Discard);
  glBegin(GL_POINTS);
  glVertex2f(0.0f, 0.0f);
  glEnd();
  glFinish();
  if (pPixels && w && h) {
    // Rows must be packed without padding to match the array. With an alignment of 8, a row of 3
    // pixels would take 16 bytes instead of 12 and run past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, (GLsizei)w, (GLsizei)h, GL_RGBA, GL_UNSIGNED_BYTE, pPixels);
  }
  pImage->MarkChanged();
  return ZYM_OK;
}

ZRESULT RenderToTexture::Render(XImage* pImage) {
  // Without a render manager no frame is drawn, and the capture takes what the buffer already
  // holds.
  if (IXRenderManager* pManager = ZymGetRenderManager()) pManager->RenderFrame(0);
  return CaptureBackBuffer(pImage);
}
