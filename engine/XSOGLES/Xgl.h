// The OpenGL state shadow: the state that the draw code changes most often
// (which texture targets each unit has enabled, which client arrays are on,
// the current colour, the active and client-active texture units) kept
// twice, as OpenGL has it ("applied") and as the draw code wants it
// ("wanted"). The draw code states what it wants; the Sync functions send
// only the differences, right before each draw call. Each render context
// owns one State; g_pApiState points at the one of the current context and
// every function here acts on it.
#pragma once

#include <cstdint>

namespace Xgl {

// The client arrays, in the order of their OpenGL enumerants
// (GL_VERTEX_ARRAY 0x8074 to GL_TEXTURE_COORD_ARRAY 0x8078).
enum ClientArray : uint32_t {
  kClientArrayVertex,
  kClientArrayNormal,
  kClientArrayColor,
  kClientArrayIndex,
  kClientArrayTexCoord,
  kClientArrayCount,
};

// The capabilities whose enable state the shadow reads at initialisation,
// by index (see GetGLenum).
enum Capability : uint32_t {
  kCapAlphaTest,
  kCapBlend,
  kCapColorLogicOp,
  kCapClipPlane0,
  kCapClipPlane1,
  kCapClipPlane2,
  kCapClipPlane3,
  kCapColorMaterial,
  kCapCullFace,
  kCapDepthTest,
  kCapDither,
  kCapFog,
  kCapLight0,
  kCapLight1,
  kCapLight2,
  kCapLight3,
  kCapLighting,
  kCapLineSmooth,
  kCapMultisample,
  kCapNormalize,
  kCapPointSmooth,
  kCapPointSprite,
  kCapPolygonOffsetFill,
  kCapRescaleNormal,
  kCapSampleAlphaToCoverage,
  kCapSampleAlphaToOne,
  kCapScissorTest,
  kCapStencilTest,
  kCapTexture2D,
  kCapCount,
};

// The most texture units the shadow keeps.
constexpr uint32_t kMaxTextureUnits = 8;

// Bits of a unit's applied and wanted bytes: the enabled texture targets
// (bits 0 to 3; only 2D is used) and the texture-coordinate array (bit 4).
constexpr uint8_t kUnitTexture2D = 0x02;
constexpr uint8_t kUnitTargetMask = 0x0F;
constexpr uint8_t kUnitTexCoordArray = 0x10;

struct State {
  // Clears every applied and wanted byte, the active and client-active
  // units and the count in use; the colour becomes 1, 1, 1, 1. The
  // capabilities and the number of units are read by xglInit.
  State();

  uint8_t m_AppliedClientArrays[kClientArrayCount];
  uint8_t m_AppliedUnits[kMaxTextureUnits];
  uint8_t m_Capabilities[kCapCount];
  uint8_t m_WantedClientArrays[kClientArrayCount];
  uint8_t m_WantedUnits[kMaxTextureUnits];
  // A second capability set; the engine neither reads nor writes it.
  uint8_t m_Capabilities2[kCapCount];
  // The current colour to send: red, green, blue, alpha.
  float m_Color[4];
  // Bits 0-3 the active texture unit, 4-7 the client-active unit, 8-11 the
  // number of texture units (1 to 8), 12-15 the number of units in use.
  uint32_t m_nUnits;

  uint32_t GetActiveUnit() const { return m_nUnits & 0xF; }
  uint32_t GetClientActiveUnit() const { return (m_nUnits >> 4) & 0xF; }
  uint32_t GetUnitCount() const { return (m_nUnits >> 8) & 0xF; }
  uint32_t GetUnitsInUse() const { return (m_nUnits >> 12) & 0xF; }
  void SetActiveUnit(uint32_t unit) { m_nUnits = (m_nUnits & ~0xFu) | (unit & 0xF); }
  void SetClientActiveUnit(uint32_t unit) { m_nUnits = (m_nUnits & ~0xF0u) | ((unit & 0xF) << 4); }
  void SetUnitCount(uint32_t count) { m_nUnits = (m_nUnits & ~0xF00u) | ((count & 0xF) << 8); }
  void SetUnitsInUse(uint32_t count) { m_nUnits = (m_nUnits & ~0xF000u) | ((count & 0xF) << 12); }

  // The draw code's wishes for the client arrays and the colour; sent by
  // xglSync.
  void SetWantedClientArray(ClientArray array, bool bOn) { m_WantedClientArrays[array] = bOn ? 1 : 0; }
  void SetColor(float r, float g, float b, float a) {
    m_Color[0] = r;
    m_Color[1] = g;
    m_Color[2] = b;
    m_Color[3] = a;
  }
};

// The shadow of the current context; null when no context is current.
extern State* g_pApiState;
// Cleared by xglInit.
extern bool g_bDirtyState;

// The OpenGL enumerant of a capability index (an index at or beyond
// kCapCount is an invariant violation).
uint32_t GetGLenum(uint32_t index);

// Reads the number of texture units (clamped to 1..8) and the enable state
// of the capabilities into the current shadow; clears g_bDirtyState.
void xglInit();
// glEnable / glDisable of the capability with that index, at once; the
// shadow is not changed.
void xglEnable(uint32_t index);
void xglDisable(uint32_t index);
// Makes the unit active (client-active) when it is not already; the unit
// must be below the number of units.
void xglActiveTexture(uint32_t unit);
void xglClientActiveTexture(uint32_t unit);
// The number of texture units the next draws use; units at or above it are
// switched off by the next synchronisation.
void xglSetActiveTextureCount(uint32_t count);
// Wanted texturing of the active unit: only GL_TEXTURE_2D is accepted.
void xglEnableTexturing(uint32_t target);
void xglDisableTexturing();
// Wanted texture-coordinate array of the client-active unit.
void xglEnableTextureClientState();
void xglDisableTextureClientState();
// Switches the texture-coordinate array off at once on every unit that has
// it on; ends with client unit 0 active.
void xglDisableAllTextureClientState();
// Loads the identity into the texture matrix and returns to the model-view
// matrix.
void xglDisableAllTexGen();
// Sends one unit's wanted texture targets; acts on the active unit, which
// the caller makes the unit first.
void xglSyncTextureEnable(uint32_t unit);
// Sends the texture targets of every unit (units at or above the count in
// use want none); ends with unit 0 active. Only units whose targets differ
// are made active on the way.
void xglSyncNonGeometryState();
// Sends the five client arrays.
void xglSyncClientState();
// Sends the texture-coordinate array of every unit (off for units at or
// above the count in use); ends with client unit 0 active. Only units whose
// array differs are made client-active on the way.
void xglSyncTextureClientState();
// Everything: texture targets, the colour, client arrays, texture
// coordinate arrays.
void xglSync();

// Draw calls: xglSync, then the OpenGL call of the same name with the same
// arguments, so that every draw sees the wanted client arrays, texture
// enables and colour.
void xglDrawArrays(unsigned int mode, int first, int count);
void xglDrawElements(unsigned int mode, int count, unsigned int type, const void* indices);

}  // namespace Xgl
