// ScreenStack: one descriptor of the front-end manager's screen stack. A
// screen class's static ScreenStackPush stores its arguments in a
// descriptor (a ScreenDescriptor, or a subclass local to that function when
// it does more) and hands it to the front-end manager, which owns it from
// then on. Only the top descriptor has
// a live screen: the manager calls its Create when the screen is to be built
// (at a forced transition or when a pan starts), and going back down the
// stack builds a new screen from the lower descriptor.
#pragma once

#include <cstdint>

#include "XBase/XString.h"

class ScreenStack {
 public:
  // The screen's class name as text; force-transition false, keep-land true
  // (every screen's push uses these).
  explicit ScreenStack(const char* pName);
  virtual ~ScreenStack();
  ScreenStack(const ScreenStack&) = delete;
  ScreenStack& operator=(const ScreenStack&) = delete;

  // Builds the screen: creates it by its class, initialises it, hangs it
  // under the front-end manager and marks the task tree as changed.
  virtual void Create() = 0;
  virtual const char* GetName() const;
  // Carried by every descriptor; the transitions do not consult them.
  virtual bool GetForceTransition() const;
  virtual bool GetKeepLand() const;

  // Where the screen's cursor stood when another screen was pushed over it,
  // as the screen told it (kNoCursor: nothing kept); the screen built again
  // from this descriptor gets it back.
  static constexpr uint32_t kNoCursor = 0xFFFFFFFFu;
  uint32_t GetKeptCursor() const { return m_uKeptCursor; }
  void SetKeptCursor(uint32_t cursor) { m_uKeptCursor = cursor; }

 protected:
  XString m_strName;
  uint8_t m_bForceTransition = 0;
  uint8_t m_bKeepLand = 1;
  uint32_t m_uKeptCursor = kNoCursor;
};
