// The OpenGL context the renderer draws with: a compatibility-profile
// context (the fixed-function pipeline with client-side arrays) drawing into
// a PlatformWindow. It is made current on the calling thread when created and
// stays so until it is released or destroyed; every OpenGL call of that
// thread acts on it. SwapBuffers presents the frame, and keeps the driver at
// most two frames ahead of the caller: a driver that draws on threads of its
// own queues each frame's commands and a copy of their vertices until it has
// drawn them, and when those threads are short of processor time the queue,
// and the memory it holds, would otherwise grow by a frame a swap.
#pragma once

#include "XBase/ZymBase.h"
#include "platform/PlatformPixelFormat.h"

class PlatformWindow;

class PlatformGLContext {
 public:
  PlatformGLContext() = default;
  ~PlatformGLContext();
  PlatformGLContext(const PlatformGLContext&) = delete;
  PlatformGLContext& operator=(const PlatformGLContext&) = delete;

  // Creates the context for an open window and makes it current. Fails with
  // ZYM_E_FAIL when the window is not open, a context already exists, the
  // system gives no context, or the context it gives cannot draw with the
  // fixed-function pipeline (a core profile, a version below 1.3) or lacks
  // the depth or stencil bits of the window's pixel format.
  ZRESULT Create(const PlatformWindow& window);
  // Destroys the context; the window may already be gone.
  void Destroy();
  bool IsCreated() const { return m_pContext != nullptr; }

  ZRESULT MakeCurrent();
  // Leaves no context current on the calling thread.
  static void ReleaseCurrent();
  bool IsCurrent() const;

  // 0 presents at once, 1 waits for the vertical retrace. ZYM_E_FAIL when
  // the system cannot honour it.
  ZRESULT SetSwapInterval(int interval);
  // Hands the frame's commands to the driver and presents the back buffer
  // in the window, then waits until the frame before the last one shown has
  // been drawn: a fence follows each frame's commands, and the fence of two
  // swaps ago is waited on and deleted. Nothing happens once the window is
  // gone. Without fences (a driver below OpenGL 3.2 without ARB_sync) the
  // frame is only handed over and presented.
  void SwapBuffers();
  // Whether swaps keep the frames in flight down with fences.
  bool HasFrameFences() const { return m_bFences; }

  // The context's OpenGL version (major, minor); 0, 0 when none exists.
  void GetVersion(int* major, int* minor) const;

  // Sets the window system's attributes for drawables and contexts opened
  // after it: the pixel format and a compatibility-profile context.
  static void SetContextAttributes(const PlatformPixelFormat& format, bool accelerated);

  // Has Mesa's software renderer (llvmpipe) draw on the thread that calls
  // OpenGL, with no threads of its own, unless the environment already
  // gives it a number of threads (LP_NUM_THREADS). With its threads, the
  // lock of a frame's fence (which its threads signal and the caller's
  // waits take) was found written after the fence had been freed: a 4-byte
  // zero in freed memory, found by the C library as a damaged heap long
  // after, on a busy machine. On one thread a fence is signalled and waited
  // on by the same thread. Other drivers ignore the setting. The driver
  // reads it once, when the window system loads it: a program calls this
  // first, before it brings the window system up and before it starts any
  // other thread (it changes the environment). Each window's creation calls
  // it again, which changes nothing once it is set.
  static void DrawSoftwareOnCallingThread();

 private:
  // Waits for the fence of slot, then deletes it.
  void RetireFence(uint32_t slot);

  // The most frames the driver may hold that are not drawn yet.
  static constexpr uint32_t kFramesInFlight = 2;

  void* m_pContext = nullptr;
  // The fences of the last frames swapped, by the count of fenced swaps
  // modulo their number; null where none is pending.
  void* m_pFences[kFramesInFlight] = {};
  uint32_t m_uSwaps = 0;
  bool m_bFences = false;
  uint32_t m_uWindowId = 0;
  int m_iMajor = 0;
  int m_iMinor = 0;
};
