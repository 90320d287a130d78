// A texture stage that samples a copy of the frame being drawn: the draw
// action copies the frame buffer into a texture of its own when it meets
// one. The Image field is stored, archived and returned.
#pragma once

#include "XS/XImage.h"
#include "XS/XTextureStage.h"

ZYM_DECLARE_CLASS(XScreenCopy);

class XScreenCopy : public XTextureStage {
  ZYM_CONTAINER(XScreenCopy);

 public:
  explicit XScreenCopy(uint32_t id = c_class.GetId()) : XTextureStage(id) {}
  ~XScreenCopy() override;

  XImage* GetImage() const { return m_pImage; }
  // Adds a reference to the new image, then releases the old one.
  void SetImage(XImage* pImage) { ZymSet(m_pImage, pImage); }

 private:
  XImage* m_pImage = nullptr;
};
