// StaticMesh: a front-end window that shows an animated mesh resource. It
// plays its idle animation without the cursor and its hover animation with
// the focus; a mesh without a hover animation pulses its scale instead. It
// hides while its parent is hidden, while the window may take no input
// (an on-screen keyboard is open) and while it is disabled.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "frontend/BaseWindow.h"

class BaseScreen;
class XMeshInstance;

ZYM_DECLARE_CLASS(StaticMesh);

class StaticMesh : public BaseWindow {
  ZYM_CLASS_EX(StaticMesh, XEntityClass);

 public:
  // No animation playing.
  static constexpr uint32_t kNoAnim = 0xFFFFFFFFu;
  // The hover pulse: |cos(time / period)| times the x scale over the divisor.
  static constexpr float kPulsePeriod = 275.0f;
  static constexpr float kPulseDivisor = 5.0f;

  StaticMesh();
  ~StaticMesh() override;

  // A new window: placed, the resource name, parent, identifier, scale and
  // the two animation names stored, the window the given size, the screen
  // recorded, then added to the parent (which initialises it). Null, with a
  // log line, without a parent or when the class makes no window.
  static ZymPtr<StaticMesh> Create(const char* pIdentifier, const char* pResourceName, const XVector3& position,
                                   const XVector2f& size, const XVector3& scale, const char* pIdleAnim,
                                   const char* pHoverAnim, BaseWindow* pParent, BaseScreen* pScreen);

  // ---- Task and window operations ----------------------------------------
  // Follows the focus (a change stops the playing loop), starts the
  // animation of the state, pulses while hovered without a hover animation,
  // shows the mesh only while the parent is visible, the window may take
  // input and it is enabled; then the window's graphic update. 0.
  int32_t GraphicUpdate(uint32_t time) override;
  // The window's set-up, then the mesh in the parent's layer, scaled, its
  // animation of the state started and hung on the window's graphic; the
  // window is selectable.
  void Initialize() override;
  // Releases the mesh, then the window's clean-up.
  void CleanUp() override;

  // A new mesh of the name in the old one's place (nothing when the name is
  // the current one); the animation starts again at the next update.
  void ChangeMesh(const char* pName);

  XMeshInstance* GetMesh() const { return m_pMesh.Get(); }
  const XString& GetResourceName() const { return m_strResourceName; }
  const XString& GetIdleAnim() const { return m_strIdleAnim; }
  const XString& GetHoverAnim() const { return m_strHoverAnim; }
  bool IsHovered() const { return m_bHovered; }
  uint32_t GetAnimHandle() const { return m_uAnimHandle; }
  const XVector3& GetScale() const { return m_vScale; }

 private:
  // The mesh of the resource name in the parent's layer, scaled and hung on
  // the window's graphic; null, with a log line, when it cannot be made.
  void MakeMesh();
  // Starts the animation of the state when its name is not empty.
  void StartAnim();

  ZymPtr<XMeshInstance> m_pMesh;
  BaseWindow* m_pOwner = nullptr;
  XString m_strResourceName;
  XString m_strIdleAnim;
  XString m_strHoverAnim;
  bool m_bHovered = false;
  bool m_bLookChanged = false;
  XVector3 m_vScale = {1.0f, 1.0f, 1.0f};
  uint32_t m_uAnimHandle = kNoAnim;
};
