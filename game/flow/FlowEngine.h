// FlowEngine: the engine pieces the game flow, the loading screen, the
// pause and the credits roll call directly: the application base with its
// time scale and cameras, the graphical resource
// manager's bundles and instances, and the particle service. Every call
// does nothing (or fails) when its engine object does not exist, as in a
// program without a display.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "Xrm/IXResourceInstance.h"

class IXCamera;

class FlowEngine {
 public:
  // The application's game camera, or null.
  static IXCamera* GameCamera();
  // Hands the time scale to the application base.
  static void SetTimeScale(float scale);
  // Binds a scene of the render manager to the camera.
  static void SetSceneCamera(uint32_t scene, IXCamera* pCamera);

  // Loads or unloads a bundle through the graphical resource manager and
  // logs the outcome; true on success.
  static bool LoadBundle(const char* pName);
  static bool UnloadBundle(const char* pName);
  // A pooled instance of the named resource in the scene; null when the
  // resource manager cannot make it.
  static ZymPtr<IXResourceInstance> CreateInstance(const char* pName, uint8_t scene);

  // Kills every emitter of the particle service and updates it at the time.
  static void KillAllEmitters(uint32_t time);
};
