/*
 * Registers the generic render manager and ties two process-wide pointers to its lifetime: the
 * constructor makes the object and its display settings the active ones, and the destructor
 * withdraws them, the settings only if still its own.
 */
#include "XRender/XRenderManager.h"

#include "XRender/XRenderUnit.h"

ZYM_DEFINE_CLASS(XRenderManager, XRenderManager, XRender, kCategory_Object, 0x1F8C52A7, 0x9E34, 0x4D6B, 0xB0E5,
                 0x27A9D4C3F618);
ZYM_INTERFACE_MAP(XRenderManager, ZYM_INTERFACE(IXRenderManager), ZYM_INTERFACE(IXTypedObject));

XRenderManager::XRenderManager() {
  ZYM_ASSERT(ZymGetRenderManager() == nullptr);
  ZymSetRenderManager(this);
  XRender::SetActiveDisplaySettings(&m_DisplaySettings);
}

XRenderManager::~XRenderManager() {
  ZYM_ASSERT(ZymGetRenderManager() == static_cast<IXRenderManager*>(this));
  ZymSetRenderManager(nullptr);
  if (XRender::GetActiveDisplaySettings() == &m_DisplaySettings) XRender::SetActiveDisplaySettings(nullptr);
}
