// A texture stage that samples an image. Without a Texture the stage
// switches texturing off when drawn; otherwise the back end creates its
// texture on first use (the handle goes to ApiHandle) and uploads the image
// again whenever the image is marked changed.
#pragma once

#include "XS/XImage.h"
#include "XS/XTextureStage.h"

ZYM_DECLARE_CLASS(XTextureMap);

class XTextureMap : public XTextureStage {
  ZYM_CONTAINER(XTextureMap);

 public:
  explicit XTextureMap(uint32_t id = c_class.GetId()) : XTextureStage(id) {}
  ~XTextureMap() override;

  XImage* GetTexture() const { return m_pTexture; }
  // Adds a reference to the new image, then releases the old one.
  void SetTexture(XImage* pImage) { ZymSet(m_pTexture, pImage); }

 private:
  XImage* m_pTexture = nullptr;
};
