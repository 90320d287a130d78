// A screen-effect shape that stands for copying the rendered picture into
// an image. The engine stores the target image but draws nothing of its
// own for the shape: the graph actions visit it as a plain shape (shader,
// then geometry).
#pragma once

#include "XS/XImage.h"
#include "XS/XShape.h"

ZYM_DECLARE_CLASS(XRenderCopy);

class XRenderCopy : public XShape {
  ZYM_CONTAINER(XRenderCopy);

 public:
  explicit XRenderCopy(uint32_t id = c_class.GetId()) : XShape(id) {}
  ~XRenderCopy() override;

  // The target image; archives accept only images here. The setter adds a
  // reference to the new image, then releases the old one.
  XImage* GetImage() const { return m_pImage; }
  void SetImage(XImage* pImage) { ZymSet(m_pImage, pImage); }

 private:
  XImage* m_pImage = nullptr;
};
