// A screen-effect shape that stands for a motion blur: the colour the blur
// is blended with, the feedback colour of the previous frame and the
// separation of the blur samples. The game's blur manager appends one to a
// scene root with bounds that enclose everything; the engine stores the
// values but draws nothing of its own for the shape.
#pragma once

#include <cstdint>

#include "XMath/XColor4ub.h"
#include "XS/XShape.h"

ZYM_DECLARE_CLASS(XBlurEffect);

class XBlurEffect : public XShape {
  ZYM_CONTAINER(XBlurEffect);

 public:
  explicit XBlurEffect(uint32_t id = c_class.GetId()) : XShape(id) {}

  const XColor4ub& GetBlendColour() const { return m_BlendColour; }
  void SetBlendColour(const XColor4ub& value) { m_BlendColour = value; }
  uint32_t GetBlurSeparation() const { return m_nBlurSeparation; }
  void SetBlurSeparation(uint32_t value) { m_nBlurSeparation = value; }
  const XColor4ub& GetFeedbackColour() const { return m_FeedbackColour; }
  void SetFeedbackColour(const XColor4ub& value) { m_FeedbackColour = value; }

 private:
  XColor4ub m_BlendColour = {255, 255, 255, 96};
  uint32_t m_nBlurSeparation = 1;
  XColor4ub m_FeedbackColour = {255, 255, 255, 255};
};
