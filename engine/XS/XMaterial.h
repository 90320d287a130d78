// The lighting material: diffuse, ambient, specular and emissive colours,
// where each colour comes from (the material or a vertex colour) and the
// specular power. The diffuse colour is 0.2 grey and the ambient 0.8 grey.
#pragma once

#include "XMath/XColor4f.h"
#include "XS/XAttribute.h"

ZYM_DECLARE_CLASS(XMaterial);

// Each setter assigns its member and then calls MarkChanged, without comparing old and new values,
// so setting the same value again still marks the attribute changed. A new member needs the same
// pair of steps.
class XMaterial : public XAttribute {
  ZYM_CONTAINER(XMaterial);

 public:
  explicit XMaterial(uint32_t id = c_class.GetId()) : XAttribute(id) {}

  // The colour getters return references to the members, so a reference that is kept shows later
  // changes and must not outlive the material.
  const XColor4f& GetDiffuse() const { return m_Diffuse; }
  void SetDiffuse(const XColor4f& value) {
    m_Diffuse = value;
    MarkChanged();
  }
  const XColor4f& GetAmbient() const { return m_Ambient; }
  void SetAmbient(const XColor4f& value) {
    m_Ambient = value;
    MarkChanged();
  }
  const XColor4f& GetSpecular() const { return m_Specular; }
  void SetSpecular(const XColor4f& value) {
    m_Specular = value;
    MarkChanged();
  }
  const XColor4f& GetEmissive() const { return m_Emissive; }
  void SetEmissive(const XColor4f& value) {
    m_Emissive = value;
    MarkChanged();
  }
  MaterialColorSource GetDiffuseSource() const { return m_eDiffuseSource; }
  // Selects where the diffuse colour comes from and leaves m_Diffuse as it is, so switching back
  // to the material source brings the stored colour back. The other three source setters work the
  // same way.
  void SetDiffuseSource(MaterialColorSource value) {
    m_eDiffuseSource = value;
    MarkChanged();
  }
  MaterialColorSource GetAmbientSource() const { return m_eAmbientSource; }
  void SetAmbientSource(MaterialColorSource value) {
    m_eAmbientSource = value;
    MarkChanged();
  }
  MaterialColorSource GetSpecularSource() const { return m_eSpecularSource; }
  void SetSpecularSource(MaterialColorSource value) {
    m_eSpecularSource = value;
    MarkChanged();
  }
  MaterialColorSource GetEmissiveSource() const { return m_eEmissiveSource; }
  void SetEmissiveSource(MaterialColorSource value) {
    m_eEmissiveSource = value;
    MarkChanged();
  }
  float GetPower() const { return m_fPower; }
  void SetPower(float value) {
    m_fPower = value;
    MarkChanged();
  }

 private:
  // Diffuse and ambient start with alpha 1, specular and emissive with alpha 0.
  XColor4f m_Diffuse = {0.2f, 0.2f, 0.2f, 1.0f};
  XColor4f m_Ambient = {0.8f, 0.8f, 0.8f, 1.0f};
  XColor4f m_Specular = {0.0f, 0.0f, 0.0f, 0.0f};
  XColor4f m_Emissive = {0.0f, 0.0f, 0.0f, 0.0f};
  // All four sources start at the material, so vertex colours play no part until a source is
  // changed.
  MaterialColorSource m_eDiffuseSource = kMaterialColorSourceMaterial;
  MaterialColorSource m_eAmbientSource = kMaterialColorSourceMaterial;
  MaterialColorSource m_eSpecularSource = kMaterialColorSourceMaterial;
  MaterialColorSource m_eEmissiveSource = kMaterialColorSourceMaterial;
  float m_fPower = 0.0f;
};
