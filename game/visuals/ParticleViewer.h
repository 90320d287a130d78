// ParticleViewer: a debug service for looking at particle effects and at
// the creature's clips. It lists the effect files of "common:/Particles/",
// shows the creature mesh "flimzo" and prints the current effect's name and
// particle statistics (or, in animation mode, the current clip's name) in
// seven text lines. Registered by class; nothing in the game creates it,
// and it has no controls yet: its effect, mode and clip stay at their first
// values and no effect is loaded into it.
#pragma once

#include <cstdint>

#include "XApp/Service.h"
#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XCtr/XContainer.h"
#include "XMath/XVector3.h"
#include "XSPx/XEmitterEntity.h"
#include "Xrm/XTextInstance.h"
#include "visuals/BaseMesh.h"

ZYM_DECLARE_CLASS(ParticleViewer);

class ParticleViewer : public Service {
  ZYM_CLASS_EX(ParticleViewer, XServiceClass);

 public:
  static constexpr uint32_t kMaxEffectFiles = 30;
  static constexpr uint32_t kTextFields = 21;
  static constexpr uint32_t kEmitters = 10;
  static constexpr uint32_t kLines = 7;
  static const XVector3 c_ParticlePosition;
  static const XVector3 c_CameraPosition;
  static const XVector3 c_CreaturePosition;
  static const XVector3 c_AnimCameraPosition;

  ParticleViewer();
  ~ParticleViewer() override;

  // Birth: the base service, then Initialize; death: the emitter
  // definitions are let go, then the base service.
  ZRESULT HandleMessage(const Message* pMessage) override;
  // Steps the creature and the display; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The list, the text lines (of the resource "Font"), the creature in its
  // place at the "Plob Scale" of "Plob.txt", the camera to be placed.
  void Initialize();
  // Stores each line of the list file (under "common:/Particles/") that
  // holds ".txt"; the 30th name stops reading with the message "Too many
  // Particle Effect Files".
  void ParseParticleListFile(const char* pName);

  uint32_t GetEffectCount() const { return m_nEffectCount; }
  const XString& GetEffectFileName(uint32_t i) const { return m_EffectFiles[i < kMaxEffectFiles ? i : 0]; }
  const XString& GetMessage() const { return m_TextFields[kTextFields - 1]; }
  bool HasListError() const { return m_bListError != 0; }
  bool IsCameraPending() const { return m_bCameraPending != 0; }
  BaseMesh* GetCreature() const { return m_pCreature.Get(); }
  XTextInstance* GetLine(uint32_t line) const { return line < kLines ? m_Lines[line].Get() : nullptr; }
  uint32_t GetAnimCount() const { return m_nAnimCount; }

 private:
  void UpdateParticleMode();
  void UpdateAnimationMode();
  // Steps the loaded effect: its place (on the figure-of-eight in trail
  // mode) and the emitters whose delays have passed.
  void UpdateCurrentEffect();
  void SetLine(uint32_t line, const char* pText);

  XString m_EffectFiles[kMaxEffectFiles];
  XString m_TextFields[kTextFields];
  uint32_t m_EmitterDelays[kEmitters] = {};
  uint8_t m_Started[kEmitters] = {};
  ZymPtr<XContainer> m_Definitions[kEmitters];
  ZymPtr<XTextInstance> m_Lines[kLines];
  ZymPtr<BaseMesh> m_pCreature;
  ZymPtr<XEmitterEntity> m_Emitters[kEmitters];
  uint32_t m_nEffectCount = 0;
  uint32_t m_nDefinitionCount = 0;
  uint32_t m_nMaxMemory = 0;
  uint32_t m_nMaxParticles = 0;
  uint32_t m_nCurrentEffect = 0;
  uint32_t m_nMode = 0;
  uint32_t m_nTrailMode = 1;
  uint32_t m_nAnimCount = 0;
  uint32_t m_nCurrentAnim = 0;
  float m_fTrailPhase = 0.0f;
  float m_fTrailAngle = 0.0f;
  uint32_t m_uCurrentTime = 0;
  uint32_t m_uEffectStartTime = 0;
  uint8_t m_bListError = 0;
  uint8_t m_bCameraPending = 0;
  uint8_t m_bEffectLoaded = 0;
};
