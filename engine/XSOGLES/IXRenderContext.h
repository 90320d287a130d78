// The render context: the renderer's handle on the graphics API's context
// for one render target. It clears, sets the viewport and the projection and
// view matrices, and keeps the clear values. The OpenGL context adds its
// class.
#pragma once

#include "XBase/IUnknown.h"

class IXRenderTarget;
struct XColor4f;
struct XMatrix4;

ZYM_DECLARE_GUID(IID_IXRenderContext);
ZYM_DECLARE_GUID(IID_IXOglRenderContext);

// Bits of Clear.
enum : unsigned int {
  kClearColor = 0x1,
  kClearDepth = 0x2,
  kClearStencil = 0x4,
};

class IXRenderContext : public IUnknown {
 public:
  virtual ZRESULT Initialize(IXRenderTarget* pTarget) = 0;
  virtual ZRESULT MakeCurrent() = 0;
  virtual ZRESULT ReleaseCurrent() = 0;
  virtual ZRESULT SetSwapBuffers(bool bSwap) = 0;
  // No reference is added.
  virtual IXRenderTarget* GetRenderTarget() = 0;
  virtual ZRESULT StartRendering() = 0;
  virtual ZRESULT FinishRendering() = 0;
  virtual bool IsRendering() = 0;
  virtual ZRESULT Clear(unsigned int flags) = 0;
  virtual ZRESULT SetClearColor(const XColor4f* pColor) = 0;
  virtual XColor4f* GetClearColor(XColor4f* pColor) = 0;
  virtual ZRESULT SetClearDepth(float depth) = 0;
  virtual float GetClearDepth() = 0;
  virtual ZRESULT SetClearStencil(unsigned int value) = 0;
  virtual unsigned int GetClearStencil() = 0;
  virtual ZRESULT SetViewport(int x, int y, unsigned int width, unsigned int height) = 0;
  virtual ZRESULT GetViewport(int* pX, int* pY, unsigned int* pWidth, unsigned int* pHeight) = 0;
  virtual ZRESULT SetProjection(const XMatrix4* pMatrix) = 0;
  virtual XMatrix4* GetProjection(XMatrix4* pMatrix) = 0;
  virtual ZRESULT SetView(const XMatrix4* pMatrix) = 0;
  virtual XMatrix4* GetView(XMatrix4* pMatrix) = 0;
  virtual uint32_t GetFrameBuffer() = 0;
  virtual ZRESULT Reset() = 0;

 protected:
  ~IXRenderContext() = default;
};

class IXOglRenderContext : public IXRenderContext {
 public:
  virtual ZymClass* GetClass() = 0;

 protected:
  ~IXOglRenderContext() = default;
};
