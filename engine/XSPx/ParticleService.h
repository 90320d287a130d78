// ParticleService: the engine service that owns every live particle
// emitter. It creates emitter entities from emitter definitions, keeps its
// own millisecond clock, updates every entity once per graphic frame and
// drops the finished or killed ones one update later, accounts the particle
// memory of all emitters against one budget and lets the game pause or kill
// every particle. It also builds the graphics that draw particles: the group,
// shape and texture-font shader of a custom graphical resource, made from a
// bitmap resource whose image holds a grid of particle frames.
#pragma once

#include <cstdint>

#include "XApp/Service.h"
#include "XBase/ZymPtr.h"
#include "XSPx/XEmitterEntity.h"

class XContainer;
class XCustomDescriptor;
class XImage;
class XTexFont;
class IXOptimizeAttributesAction;

ZYM_DECLARE_CLASS(ParticleService);

class ParticleService : public Service {
  ZYM_CLASS_EX(ParticleService, XServiceClass);

 public:
  // The most bytes that the particle arrays of all emitters may take.
  static constexpr uint32_t kMaxParticleBytes = 1048576;
  // The last graphic-update time before the first graphic update.
  static constexpr uint32_t kNoGraphicUpdate = 0xFFFFFFFFu;

  // One record of the emitter list, newest first. A record whose entity has
  // been let go stays until the next update unlinks it. Destroying a record
  // destroys the rest of the list behind it.
  struct cEmitterListEntry {
    ~cEmitterListEntry();
    ZymPtr<XEmitterEntity> m_pEntity;
    cEmitterListEntry* m_pNext = nullptr;
  };

  // Sets the clock to 0, no graphic update yet, and makes this the
  // service that GetInstance answers.
  ParticleService();
  // Releases the shared attribute optimiser and every listed entity.
  ~ParticleService() override;

  // The service (null before one exists and after its removal).
  static ParticleService* GetInstance() { return c_pTheInstance; }

  // A new live emitter: clones of the definition and of the optional
  // secondary and death definitions, drawn by an instance of the
  // definition's graphical resource in the scene (255: the resource's own
  // scene). The definition must be an emitter definition of the basic,
  // missile-trail or snow kind. Null, with a message on the error log,
  // when the resource's instance pool is exhausted.
  ZymPtr<XEmitterEntity> CreateEmitter(const XContainer* pDefinition, XContainer* pSecondary, XContainer* pDeath,
                                       unsigned char scene);
  // Marks every listed entity for removal at the next update.
  void KillAllEmitters();
  // The live particles of all listed entities.
  int GetActiveParticleCount();

  // Updates every listed entity at the clock time (milliseconds) and lets
  // go of the expired and killed ones; unlinks the records let go at the
  // previous update. Returns 0.
  int32_t Update(uint32_t time) override;
  // Advances the clock by the time since the previous graphic update (not
  // at the first one), then updates. Returns 0.
  int32_t GraphicUpdate(uint32_t time) override;
  // Advances the clock by the step, then updates. Returns 0.
  virtual int32_t DeltaUpdate(uint32_t step);
  // Per-frame graphic updates only.
  uint32_t GetUpdateType() override { return kUpdatePerFrame; }
  // The birth message initialises the service; the removal message clears
  // the service pointer.
  ZRESULT HandleMessage(const Message* pMessage) override;
  // Pause off, empty list, no particle bytes, emitter numbers from 0.
  void Initialize();

  // The custom-resource graph of a particle resource: a group holding one
  // shape that draws with a texture font made from the bitmap resource
  // that the descriptor's custom data names, cut into a grid of
  // gridSize x gridSize frames, blended additively or by alpha.
  static ZRESULT CreateCustomResource(XCustomDescriptor* pDescriptor, unsigned int gridSize, bool bAdditive);
  // A texture font over the image whose frames are the cells of a columns
  // x rows grid, top row first; blended with the two factors, with culling
  // and depth writes off and the depth test as asked. The caller gets one
  // reference.
  static XTexFont* CreateShaderFromImage(XImage* pImage, unsigned int columns, unsigned int rows,
                                         unsigned int sourceFactor, unsigned int destFactor, bool bDepthTest);

  // Custom-initialisation callbacks, registered by the application under
  // "Create1x1Particle", "Create1x1AdditiveParticle", "Create2x2Particle",
  // "Create2x2AdditiveParticle", "Create4x4Particle" and
  // "Create4x4AdditiveParticle".
  static int Create1x1CustomResource(XCustomDescriptor* pDescriptor);
  static int Create1x1AdditiveCustomResource(XCustomDescriptor* pDescriptor);
  static int Create2x2CustomResource(XCustomDescriptor* pDescriptor);
  static int Create2x2AdditiveCustomResource(XCustomDescriptor* pDescriptor);
  static int Create4x4CustomResource(XCustomDescriptor* pDescriptor);
  static int Create4x4AdditiveCustomResource(XCustomDescriptor* pDescriptor);

  // The clock in milliseconds.
  uint32_t GetTime() const { return m_uTime; }
  uint32_t GetParticleBytes() const { return m_nParticleBytes; }
  uint32_t GetLastGraphicUpdateTime() const { return m_uLastGraphicUpdate; }
  int GetEntryCount() const { return m_nEntryCount; }
  bool IsPaused() const { return m_bPaused; }
  void SetPaused(bool bPaused) { m_bPaused = bPaused; }
  const cEmitterListEntry* GetFirstEntry() const { return m_pFirstEntry; }

  // The bytes that the live emitters account (read and changed by the
  // emitters' start and the entities' creation and destruction).
  uint32_t m_nParticleBytes = 0;
  // While set no emitter moves, ages or emits.
  bool m_bPaused = false;

  static ParticleService* c_pTheInstance;
  // The attribute optimiser shared by every particle shader; made on first
  // use, released with the service.
  static IXOptimizeAttributesAction* c_pOptAttr;

 private:
  void DestroyList();

  cEmitterListEntry* m_pFirstEntry = nullptr;
  int m_nEntryCount = 0;
  int m_nNextEmitterNumber = 0;
  uint32_t m_uTime = 0;
  uint32_t m_uLastGraphicUpdate = kNoGraphicUpdate;
};
