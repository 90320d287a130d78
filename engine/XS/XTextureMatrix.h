// A texture-coordinate generator that holds a 4 × 4 texture matrix, which
// the OpenGL back end loads as the texture matrix of the stage's unit.
#pragma once

#include "XMath/XMatrix4.h"
#include "XS/XTextureGen.h"

ZYM_DECLARE_CLASS(XTextureMatrix);

class XTextureMatrix : public XTextureGen {
  ZYM_CONTAINER(XTextureMatrix);

 public:
  explicit XTextureMatrix(uint32_t id = c_class.GetId()) : XTextureGen(id), m_Matrix(XMatrix4::Identity) {}

  const XMatrix4& GetMatrix() const { return m_Matrix; }
  // Copies the sixteen floats.
  void SetMatrix(const XMatrix4* pMatrix) { m_Matrix = *pMatrix; }

 protected:
  XMatrix4 m_Matrix;
};
