// Mouse: the engine service that lets the front end be worked with the
// mouse. Every logic step it compares the pointer position the input
// translator keeps with its last one and, when the pointer moved (or the
// front-end manager reports a mouse change), gives the cursor to the
// selectable window under it, with the front-end cursor sound. A pointer
// resting on a window does not take the cursor back after the pad moved it,
// and a pointer over no window leaves the cursor where it is. While a modal
// box holds the cursor, only windows inside it are found. Clicks are not its
// business: they reach the front end as pad bits.
//
// With the show-mouse-location option it also draws a small cross at the
// pointer.
#pragma once

#include <cstdint>

#include "XApp/Service.h"
#include "XMath/XVector3.h"

class BaseWindow;

ZYM_DECLARE_CLASS(Mouse);

class Mouse : public Service {
  ZYM_CLASS_EX(Mouse, XServiceClass);

 public:
  // Game flow states while the front end or a game loads.
  static constexpr uint32_t kState_LoadingFrontend = 2;
  static constexpr uint32_t kState_LoadingGame = 4;
  // Smallest change of a coordinate that counts as a move.
  static constexpr float kMoveThreshold = 0.1f;
  // The front-end cursor sound (bank 17) and the scene of the cross.
  static constexpr uint32_t kCursorSound = 0;
  static constexpr uint32_t kCrossScene = 21;

  ZRESULT HandleMessage(const Message* pMessage) override;
  // 16.
  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() {}
  void CleanUp() {}

  // The selectable window under the point in the tree below `pWindow`:
  // deeper windows win over their parents, earlier children over later
  // ones; none when no window qualifies.
  static BaseWindow* FindWindowUnder(const XVector3& point, BaseWindow* pWindow);

  const XVector3& GetLastPosition() const { return m_LastPosition; }

 private:
  XVector3 m_LastPosition = {0.0f, 0.0f, 0.0f};
};
