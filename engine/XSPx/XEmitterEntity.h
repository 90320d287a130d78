// XEmitterEntity: a live particle emitter, the object that the game places,
// moves, turns, switches on and off and finally lets expire. The particle
// service creates it from an emitter definition, gives it its own clone of
// the definition (which carries the running state), a new particle set and
// an instance of the custom graphical resource that draws the particles,
// and updates it once per graphic frame. The entity runs, per emitter kind
// (basic, missile trail, snow), the particle updates in their order, the
// life-span and emission-count logic, and creates and drives the secondary
// emitters that follow its particles and the death emitters started where
// they die.
#pragma once

#include <cstdint>
#include <vector>

#include "XBase/IUnknown.h"
#include "XBase/ZymPtr.h"
#include "XMath/XMatrix43.h"
#include "XMath/XVector3.h"
#include "Xrm/IXResourceInstance.h"

class XContainer;
class XParticleEmitter;
class XBasicEmitter;
class XMissileTrailEmitter;
class XSnowEmitter;
class XShape;
class BaseEmitterState;
class BasicEmitterState;
class MissileTrailEmitterState;
class SnowEmitterState;
class ParticleService;

class XEmitterEntity : public IUnknown {
 public:
  // The kinds an entity runs; 0 is none.
  enum : int32_t { kKindNone = 0, kKindBasic = 1, kKindMissileTrail = 2, kKindSnow = 3 };

  XEmitterEntity() = default;
  virtual ~XEmitterEntity();
  XEmitterEntity(const XEmitterEntity&) = delete;
  XEmitterEntity& operator=(const XEmitterEntity&) = delete;

  // No interface is offered: the result is null and 0x80004005.
  ZRESULT QueryInterface(const _GUID& iid, void** ppv) override;
  // 32-bit counts; both return the count after the change.
  uint32_t AddRef() override;
  uint32_t Release() override;
  // Destroys the entity.
  virtual void OnFinalRelease();

  // Binds the entity to its definition clone (an emitter of the basic,
  // missile-trail or snow kind), the identifier and the scene of its
  // drawing instance, and starts the emitter at the service's time. A
  // birth size that would fall below 0.01 is raised to it first. Fails,
  // with a message, when the definition is one the particle updates cannot
  // run (ZYM_E_INVALIDARG) or when the graphical resource's instance pool
  // is exhausted (0x80004005).
  ZRESULT Initialize(XContainer* pDefinition, int identifier, unsigned char scene);
  // One update at the service time in milliseconds.
  void Update(unsigned int timeMs);
  void UpdateBasicEmitter(unsigned int timeMs);
  void UpdateMissileTrailEmitter(unsigned int timeMs);
  void UpdateSnowEmitter(unsigned int timeMs);
  // Moves the drawing shape's bounding sphere to the emitter's translation
  // (every kind).
  void UpdateWorldSpaceBounds(XParticleEmitter* pEmitter);

  // The caller's controls; each does nothing once the entity has expired.
  void SetActive(bool bOn);
  void SetPosition(const XVector3& position);
  void SetOrientation(const XVector3& angles);
  void SetWorldSpaceEmitterTransform(const XMatrix43& m);
  void SetWindVector(const XVector3& wind);
  // Emission ends after the time in seconds; the entity expires when its
  // last particle has died.
  void ForceEmitterToExpire(float seconds);

  // False once expired, else the emitter's Active.
  bool IsEmitterActive() const;
  // 0 once expired, else the live particles.
  int GetNumActiveParticles();

  int32_t GetIdentifier() const { return m_nIdentifier; }
  bool IsInitialised() const { return m_bInitialised; }
  int32_t GetKind() const { return m_nKind; }
  uint32_t GetRefCount() const { return m_uRefCount; }
  XParticleEmitter* GetEmitter() const { return m_pEmitter.Get(); }
  IXResourceInstance* GetInstance() const { return m_pInstance.Get(); }
  const XVector3& GetOrientation() const { return m_Orientation; }

  // The emitter has finished; the service drops the entity.
  bool m_bExpired = false;
  // Set by a caller to have the service drop the entity at its next update.
  bool m_bKill = false;
  // Set by a caller to freeze this entity.
  bool m_bPaused = false;

 private:
  // The drawing group's single shape, or null when the group holds another
  // number of children.
  XShape* SingleShape() const;
  // The common start of the three kind updates; false when the update ends
  // there (no state yet, or paused).
  bool UpdatePreamble(unsigned int timeMs);
  // Creates the secondary and death entities of the state's slots. When the
  // instance pool runs out, the slots from the first one left without its
  // entities on are no longer used.
  void CreateLinkedEntities(ParticleService* pService, BaseEmitterState* pState);
  // One inactive linked entity of the definition, kept alive until its
  // emitter expires; null when it cannot be made.
  XEmitterEntity* CreateLinked(ParticleService* pService, IUnknown* pDefinition);

  uint32_t m_uRefCount = 0;
  int32_t m_nIdentifier = -1;
  bool m_bInitialised = false;
  // The secondary and death entities have been asked for.
  bool m_bLinkedCreated = false;
  ZymPtr<IXResourceInstance> m_pInstance;
  ZymPtr<XParticleEmitter> m_pEmitter;
  // The secondary and death entities this entity made. Holding them keeps
  // them alive for as long as the state may reach them, whatever the order
  // in which the service lets go of the entities.
  std::vector<ZymPtr<XEmitterEntity>> m_linked;
  // The bytes added to the service's total at the start, and the service
  // they were added to.
  ParticleService* m_pAccountedService = nullptr;
  uint32_t m_uAccountedBytes = 0;
  XVector3 m_Orientation = {0, 0, 0};
  int32_t m_nKind = kKindNone;
};

// The life-span and emission step of basic, missile-trail and snow
// emitters: expiry, removal of the dead particles and emission of the
// particles due since the last emission.
void CommonUpdateEmitter(XBasicEmitter* pEmitter, BasicEmitterState* pState);
void CommonUpdateEmitter(XMissileTrailEmitter* pEmitter, MissileTrailEmitterState* pState);
void CommonUpdateEmitter(XSnowEmitter* pEmitter, SnowEmitterState* pState);
