// The base of the shaders: what a shape's geometry is drawn with. A shader
// carries a name and flags; bits 1 and 2 of Flags (mask 0x6) hold the
// shader's transparency class (TransparencyModeEnum), which the
// transparency actions write. The subclasses add the render attributes and
// texture stages. InvalidateRenderData lets a shader drop data it prepared
// for the renderer; the shaders of this unit keep none.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"

ZYM_DECLARE_CLASS(XShader);

// The sub-type of fields that reference a XShader.
ZYM_DECLARE_SUBTYPE(XShader);

class XShader : public XContainer {
  ZYM_CONTAINER(XShader);

 public:
  // The bits of Flags that hold the transparency class.
  static constexpr uint32_t kTransparencyMask = 0x6;

  explicit XShader(uint32_t id = c_class.GetId()) : XContainer(id) {}

  // Drops render data prepared from the shader; nothing to drop here.
  virtual void InvalidateRenderData();

  uint32_t GetFlags() const { return m_nFlags; }
  void SetFlags(uint32_t flags) { m_nFlags = flags; }
  const XString& GetName() const { return m_Name; }
  void SetName(const XString& name) { m_Name = name; }

 private:
  uint32_t m_nFlags = 0;
  XString m_Name;
};
