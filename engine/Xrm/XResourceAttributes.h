// Makers of the render attributes that the sprite-drawing resource kinds
// (bitmaps, sprite sets, texts, particle sets) switch their shaders
// between, and the switch itself. Each kind keeps its own copies, made
// with its first descriptor and dropped with its last.
#pragma once

#include <cstdint>

#include "XBase/ZymBase.h"
#include "XS/XBlendModeGL.h"
#include "XS/XDepthTest.h"
#include "XS/XZBufferWriteEnable.h"

class XContainer;

class XResourceAttributes {
 public:
  // A new enabled depth test with the comparison (count 0).
  static XDepthTest* DepthTest(CompareFunction compare);
  // A new blend mode with the two factors (count 0).
  static XBlendModeGL* BlendMode(BlendFactor source, BlendFactor dest);
  // A new depth-write switch (count 0).
  static XZBufferWriteEnable* ZWrite(bool bEnable);
  // Marks an attribute that many shaders share: constant, and changed so
  // that it is applied first.
  static void MarkShared(XContainer* pAttribute);

  // Puts pOn or pOff in place of the shader's attribute of that kind and
  // sets or clears the flag to match.
  template <class Shader>
  static ZRESULT Switch(Shader* pShader, uint16_t& flags, uint16_t flag, bool bOn, XAttribute* pOn, XAttribute* pOff) {
    ZYM_ASSERT(pShader != nullptr);
    pShader->ReplaceAttributes(bOn ? pOn : pOff);
    flags = (uint16_t)(bOn ? (flags | flag) : (flags & ~flag));
    return ZYM_OK;
  }
};
