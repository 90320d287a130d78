// Shared by the emitter-entity and particle-service tests: a fixture that
// makes the graphical resource manager with pools of its own, loads a bundle
// of particle resources (custom resources whose graph is a group holding one
// shape, one built by a test callback, the others by the particle service's
// callbacks from a bitmap resource) and creates and starts the particle
// service; definition builders; and log capture.
#pragma once

#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "XBase/ZymPtr.h"
#include "XS/XCullSortAction.h"
#include "XS/XImage.h"
#include "XSPx/BaseEmitterState.h"
#include "XSPx/ParticleService.h"
#include "XSPx/XBasicEmitter.h"
#include "XSPx/XEmitterEntity.h"
#include "XSPx/XMissileTrailEmitter.h"
#include "XSPx/XSnowEmitter.h"
#include "Xrm/XGraphicalResourceManager.h"

namespace pxtest {

// Runs f with standard output (where the engine log goes) captured; the
// log's text without its stamps.
std::string Logged(const std::function<void()>& f);

// A w x h A8R8G8B8 image, every pixel the RGBA colour.
ZymPtr<XImage> SolidImage(uint16_t w, uint16_t h, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

// The resources of the bundle: "Sparks" (a test callback's group and shape,
// every instance its own copy), "Smoke" (the 4 x 4 alpha-blended particle
// resource) and "Glow" (the 1 x 1 additive one), both made from the bitmap
// resource "SparkSheet", a 16 x 16 white image. The scene "kSceneFx" is
// scene kFxScene.
constexpr unsigned char kFxScene = 5;

// A basic emitter definition: point shape, straight up at speed 0, life 1 s,
// size 1, the given rate and capacity, drawn by "Sparks".
ZymPtr<XBasicEmitter> BasicDefinition(float rate, uint32_t maxParticles, float lifeSpan);
ZymPtr<XMissileTrailEmitter> TrailDefinition(float gap, uint32_t maxParticles);
ZymPtr<XSnowEmitter> SnowDefinition(uint32_t maxParticles);

// The state of an entity's emitter.
BaseEmitterState* StateOf(XEmitterEntity* pEntity);

class ServiceFixture : public testing::Test {
 protected:
  // The size of the custom-instance pool.
  explicit ServiceFixture(const char* pMaxCustom = "64") : m_pMaxCustom(pMaxCustom) {}
  void SetUp() override;
  void TearDown() override;

  // Advances the service's clock by the step and updates.
  void Step(uint32_t ms) { m_pService->DeltaUpdate(ms); }
  // The entity created from the definitions, in the effects scene.
  ZymPtr<XEmitterEntity> Create(const XContainer* pDefinition, XContainer* pSecondary = nullptr,
                                XContainer* pDeath = nullptr);

  const char* m_pMaxCustom;
  XGraphicalResourceManager* m_pGrm = nullptr;
  ZymPtr<XCullSortAction> m_pCullSort;
  ZymPtr<ParticleService> m_pService;
};

}  // namespace pxtest
