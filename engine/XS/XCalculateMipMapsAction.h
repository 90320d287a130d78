// XCalculateMipMapsAction: builds the mip chain of images. An image of
// Width × Height gets as many levels as the bit length of the larger size
// (1 × 1: one level, 256 × 64: nine); each level is halved from the one
// before with the image's own format and transparency class. Images that
// already have that many levels are left alone unless recalculation is
// forced. Only the formats the halving filters know (R8G8B8 to P8) are
// built; images of other formats, without pixels in one direction, or whose
// level 0 does not fit their data, are left as they are.
//
// Shapes hand over to their shader only (a shape without one is passed
// over).
#pragma once

#include "XBase/ZymPtr.h"
#include "XCtr/XActionBase.h"
#include "XCtr/XActionClass.h"
#include "XS/IXCalculateMipMapsAction.h"

class XImage;

ZYM_DECLARE_CLASS(XCalculateMipMapsAction);

class XCalculateMipMapsAction : public IXCalculateMipMapsAction, public XActionBase {
  ZYM_CLASS_EX(XCalculateMipMapsAction, XActionClass);

 public:
  XCalculateMipMapsAction() = default;

  int32_t Apply(XContainer* pContainer) override;
  int32_t Start(XContainer*) override { return 0; }
  int32_t Finish(XContainer*) override { return 0; }
  ZRESULT SetMaskBit(uint32_t bit, bool bOn) override;
  bool GetMaskBit(uint32_t bit) override;
  IXActionDispatchTable* GetDispatchTable() override { return m_pDispatchTable.Get(); }

  ZRESULT SetContext(IXGraphFilterContext* pContext) override;
  IXGraphFilterContext* GetContext() override { return m_pContext.Get(); }
  ZRESULT SetForceRecalculation(bool bForce) override;
  bool GetForceRecalculation() override { return m_bForceRecalculation; }

  // The bit length of the larger size: ⌊log2(max(width, height))⌋ + 1, 0
  // for an empty image.
  static uint32_t LevelCount(uint32_t width, uint32_t height);
  // Lays the image out with all levels and fills levels 1 and beyond.
  // True when it did.
  static bool BuildMipMaps(XImage* pImage);

 private:
  ZymPtr<IXGraphFilterContext> m_pContext;
  bool m_bForceRecalculation = false;
};

// The per-class methods.
int32_t ZymCalculateMipMapsShape(XActionBase* pAction, XContainer* pContainer);
int32_t ZymCalculateMipMapsImage(XActionBase* pAction, XContainer* pContainer);
