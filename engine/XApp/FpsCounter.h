// ZymHelp::FpsCounter: a statistics variable fed once per frame with the frame
// number and the frame's duration in milliseconds; its rate is frames per
// second over the last 100 frames.
#pragma once

#include "XApp/XStatVar.h"

namespace ZymHelp {

class FpsCounter : public XStatVar {
 public:
  FpsCounter();

  // Takes the clock as the previous frame's time; frame number 0.
  void Start();
  // Counts a frame and registers its duration since the previous one.
  void Update();
  // Frames per second over the window; 0 while the durations sum to nothing.
  float GetFps() const;

  uint32_t GetFrameNumber() const { return m_uFrameNumber; }
  uint32_t GetPreviousTime() const { return m_uPreviousTime; }

 private:
  uint32_t m_uPreviousTime = 0;
  uint32_t m_uFrameNumber = 0;
};

}  // namespace ZymHelp
