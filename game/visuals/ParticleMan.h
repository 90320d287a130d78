// ParticleMan: the game service that turns the particle data under
// "common:/Particles/" into named particle effects of up to 10 emitters
// each. It reads the effect list "ParticleList.txt", the effect files it
// names (emitter file names and start delays) and the emitter definitions,
// from the binary archive "ParticleData.zym" or, when that cannot be
// loaded, from one XML archive per emitter. Everything is loaded on the
// service's birth message and the effects are freed on its death message.
//
// Text files are cut into lines at CR bytes (the byte after each CR is
// skipped); lines that begin with "/" are comments. Every file is hostile:
// an unreadable file gives a logged error and no effect, names longer than
// kMaxFileName bytes are refused, at most 80 effects and 255 distinct
// definitions are kept (more are refused with an error).
#pragma once

#include <cstdint>
#include <string>

#include "XApp/Service.h"
#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XCtr/XContainer.h"
#include "base/MissedNames.h"
#include "visuals/EffectData.h"

class IXSerializable;

ZYM_DECLARE_CLASS(ParticleMan);

class ParticleMan : public Service {
  ZYM_CLASS_EX(ParticleMan, XServiceClass);

 public:
  static constexpr uint32_t kMaxEffects = 80;
  static constexpr uint32_t kMaxDefinitions = 255;
  // The longest effect or emitter file name taken from a file.
  static constexpr uint32_t kMaxFileName = 255;
  // The largest particle text file read.
  static constexpr uint32_t kMaxTextFile = 0x100000;

  static ParticleMan* c_pTheInstance;

  ParticleMan();
  ~ParticleMan() override;

  // h = 5381, then h = (h * 33) ^ byte for each byte, in 32 bits.
  static uint32_t HashName(const char* pName, size_t length);
  static uint32_t HashName(const char* pName);

  // The effect whose name hash equals the name's, searched from the head
  // of the list (the effect listed last first); null when none matches,
  // with an error line the first time a (non-empty) name is missed.
  EffectData* GetParticleEffectData(const char* pName);
  // The emitter definition at the index; null for an empty index.
  XContainer* GetEmitterContainer(uint32_t index);

  // Service operations: the birth message builds everything (after the
  // base service, whose failure gives 0x80004005), the death message frees
  // the effects (before the base service). No updates.
  ZRESULT HandleMessage(const Message* pMessage) override;
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  // Builds from "ParticleData.zym", or from the XML archives when it does
  // not load.
  void Initialize();
  // Destroys the effect list; the definitions stay until the next build or
  // the service's destruction.
  void CleanUp();

  // The steps of a build, also used by the tools and tests.
  // Reads the effect list; false (logged) when it cannot be read.
  bool ParseParticleListFile(const char* pName);
  // Reads one effect file into the emitter slots; false (logged) when it
  // cannot be read.
  bool ParseParticleEffectFile(const char* pName);
  // A clone of the root of the emitter's XML archive (a particle emitter
  // definition), with one reference for the caller; null (logged) when it
  // cannot be loaded.
  XContainer* LoadParticleXML(const char* pName);
  // Builds with the definitions of the data bank's container list.
  void GetParticleDataFromContainer(IXSerializable* pRoot);
  // Builds with definitions loaded from the XML archives.
  void GetParticleDataFromXmls();

  uint32_t GetEffectCount() const { return m_nEffectCount; }
  const XString& GetEffectFileName(uint32_t i) const { return m_EffectFiles[i < kMaxEffects ? i : 0]; }
  uint32_t GetDefinitionCount() const { return m_nDefinitionCount; }
  EffectData* GetFirstEffect() const { return m_pEffects; }
  // The scratch of the effect file read last.
  uint32_t GetEmitterCount() const { return m_nEmitterCount; }
  const XString& GetEmitterFileName(uint32_t slot) const;
  uint32_t GetEmitterDelay(uint32_t slot) const;

 private:
  // Releases every definition and forgets their keys.
  void ClearDefinitions();
  // The list file, then one record per readable effect file, put in front.
  void BuildEffects(bool bFromArchive);
  // The index of the first of the definitions with the key; kNoEmitter
  // when none has it.
  uint8_t FindDefinition(uint32_t key) const;
  // The whole file "common:/Particles/<name>"; false (logged) when it cannot
  // be read or is larger than kMaxTextFile.
  static bool ReadParticleFile(const char* pName, std::string& out);

  EffectData* m_pEffects = nullptr;
  ZymPtr<XContainer> m_Definitions[kMaxDefinitions];
  uint32_t m_DefinitionKeys[kMaxDefinitions] = {};
  XString m_EffectFiles[kMaxEffects];
  XString m_EmitterFiles[EffectData::kMaxEmitters];
  uint32_t m_EmitterDelays[EffectData::kMaxEmitters] = {};
  uint32_t m_nEffectCount = 0;
  uint32_t m_nEmitterCount = 0;
  uint8_t m_nDefinitionCount = 0;
  // The effect names already reported missing.
  MissedNames m_MissedEffects;
};
