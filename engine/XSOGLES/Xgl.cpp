/*
 * Collects what the draw code wants in the current State and brings OpenGL in line with it just
 * before a draw. Setters change wanted bits; the Sync functions compare them with the applied
 * bits, make the calls for the differences and record them as applied. Capability switches, unit
 * selection and xglDisableAllTextureClientState act at once instead. The shadow must belong to the
 * current context and xglInit must have run, because the unit count starts at 0 and the unit
 * checks fail on that.
 */
#include "XSOGLES/Xgl.h"

#include <GL/gl.h>

#include "XBase/ZymBase.h"

namespace Xgl {

State* g_pApiState = nullptr;
bool g_bDirtyState = false;

namespace {

// The capability table, by Capability index.
constexpr uint32_t states[kCapCount] = {
    0x0BC0,  // GL_ALPHA_TEST
    0x0BE2,  // GL_BLEND
    0x0BF2,  // GL_COLOR_LOGIC_OP
    0x3000,  // GL_CLIP_PLANE0
    0x3001,  // GL_CLIP_PLANE1
    0x3002,  // GL_CLIP_PLANE2
    0x3003,  // GL_CLIP_PLANE3
    0x0B57,  // GL_COLOR_MATERIAL
    0x0B44,  // GL_CULL_FACE
    0x0B71,  // GL_DEPTH_TEST
    0x0BD0,  // GL_DITHER
    0x0B60,  // GL_FOG
    0x4000,  // GL_LIGHT0
    0x4001,  // GL_LIGHT1
    0x4002,  // GL_LIGHT2
    0x4003,  // GL_LIGHT3
    0x0B50,  // GL_LIGHTING
    0x0B20,  // GL_LINE_SMOOTH
    0x809D,  // GL_MULTISAMPLE
    0x0BA1,  // GL_NORMALIZE
    0x0B10,  // GL_POINT_SMOOTH
    0x8861,  // GL_POINT_SPRITE
    0x8037,  // GL_POLYGON_OFFSET_FILL
    0x803A,  // GL_RESCALE_NORMAL
    0x809E,  // GL_SAMPLE_ALPHA_TO_COVERAGE
    0x809F,  // GL_SAMPLE_ALPHA_TO_ONE
    0x0C11,  // GL_SCISSOR_TEST
    0x0B90,  // GL_STENCIL_TEST
    0x0DE1,  // GL_TEXTURE_2D
};

// Must follow the order of ClientArray. GL_INDEX_ARRAY is the array of colour indices, not the
// element indices of glDrawElements.
constexpr GLenum kClientArrayEnums[kClientArrayCount] = {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY,
                                                         GL_INDEX_ARRAY, GL_TEXTURE_COORD_ARRAY};

// Needs a current context: g_pApiState is dereferenced as it is.
State& Current() { return *g_pApiState; }

// Only the 2D target exists here: a unit's targets are either none or 2D.
void CheckTargets(uint8_t targets) { ZYM_ASSERT(targets == 0 || targets == kUnitTexture2D); }

}  // namespace

// The zeros match a new OpenGL context, where texturing and the client arrays are off. xglInit
// does not read these back, so it relies on them.
State::State()
    : m_AppliedClientArrays{},
      m_AppliedUnits{},
      m_Capabilities{},
      m_WantedClientArrays{},
      m_WantedUnits{},
      m_Capabilities2{},
      m_Color{1.0f, 1.0f, 1.0f, 1.0f},
      m_nUnits(0) {}

uint32_t GetGLenum(uint32_t index) {
  ZYM_ASSERT(index < kCapCount);
  return states[index];
}

void xglInit() {
  State& s = Current();
  // Stays 0 if the query fails, and the clamp then makes it 1. A driver that reports 32 units
  // gives 8, the length of the unit arrays.
  GLint units = 0;
  glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
  if (units < 1) units = 1;
  if (units > (GLint)kMaxTextureUnits) units = kMaxTextureUnits;
  s.SetUnitCount((uint32_t)units);
  for (uint32_t i = 0; i < kCapCount; ++i) {
    // Set anew for each capability, so that a query that fails counts as off.
    GLboolean on = GL_FALSE;
    glGetBooleanv(states[i], &on);
    s.m_Capabilities[i] = on ? 1 : 0;
  }
  // A driver that does not know one of the capabilities leaves an error
  // behind; it says nothing about the draw code that follows.
  while (glGetError() != GL_NO_ERROR) {
  }
  g_bDirtyState = false;
}

// Switching kCapTexture2D this way would leave the applied bits of the unit out of step with
// OpenGL.
void xglEnable(uint32_t index) { glEnable(GetGLenum(index)); }

void xglDisable(uint32_t index) { glDisable(GetGLenum(index)); }

void xglActiveTexture(uint32_t unit) {
  State& s = Current();
  ZYM_ASSERT(unit < s.GetUnitCount());
  if (unit == s.GetActiveUnit()) return;
  s.SetActiveUnit(unit);
  glActiveTexture(GL_TEXTURE0 + unit);
}

// OpenGL keeps this selector apart from the active unit: it directs the texture-coordinate array,
// while the active unit directs GL_TEXTURE_2D.
void xglClientActiveTexture(uint32_t unit) {
  State& s = Current();
  ZYM_ASSERT(unit < s.GetUnitCount());
  if (unit == s.GetClientActiveUnit()) return;
  s.SetClientActiveUnit(unit);
  glClientActiveTexture(GL_TEXTURE0 + unit);
}

// A new State has 0 units in use, so without this call the next synchronisation drops the
// texturing and coordinate arrays wanted so far.
void xglSetActiveTextureCount(uint32_t count) {
  ZYM_ASSERT(count <= kMaxTextureUnits);
  Current().SetUnitsInUse(count);
}

void xglEnableTexturing(uint32_t target) {
  ZYM_ASSERT(target == GL_TEXTURE_2D);
  State& s = Current();
  uint8_t& wanted = s.m_WantedUnits[s.GetActiveUnit()];
  // Replaces the target bits and keeps the coordinate array bit: 0x10 becomes 0x12.
  wanted = (uint8_t)((wanted & ~kUnitTargetMask) | kUnitTexture2D);
}

void xglDisableTexturing() {
  State& s = Current();
  s.m_WantedUnits[s.GetActiveUnit()] &= (uint8_t)~kUnitTargetMask;
}

void xglEnableTextureClientState() {
  State& s = Current();
  s.m_WantedUnits[s.GetClientActiveUnit()] |= kUnitTexCoordArray;
}

void xglDisableTextureClientState() {
  State& s = Current();
  s.m_WantedUnits[s.GetClientActiveUnit()] &= (uint8_t)~kUnitTexCoordArray;
}

void xglDisableAllTextureClientState() {
  State& s = Current();
  for (uint32_t unit = 0; unit < s.GetUnitCount(); ++unit) {
    // The wish goes too: a wanted array left on would be switched on again
    // by the next synchronisation, pointing at another geometry's
    // coordinates.
    s.m_WantedUnits[unit] &= (uint8_t)~kUnitTexCoordArray;
    // The applied bit decides; an array that was wanted but not yet sent needs no call.
    if (!(s.m_AppliedUnits[unit] & kUnitTexCoordArray)) continue;
    xglClientActiveTexture(unit);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    s.m_AppliedUnits[unit] &= (uint8_t)~kUnitTexCoordArray;
  }
  xglClientActiveTexture(0);
}

// The texture matrix is that of the active unit; other units keep theirs. The matrix mode ends as
// model-view whatever it was before.
void xglDisableAllTexGen() {
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
}

void xglSyncTextureEnable(uint32_t unit) {
  State& s = Current();
  ZYM_ASSERT(unit < kMaxTextureUnits);
  const uint8_t wanted = s.m_WantedUnits[unit] & kUnitTargetMask;
  const uint8_t applied = s.m_AppliedUnits[unit] & kUnitTargetMask;
  if (wanted == applied) return;
  CheckTargets(wanted);
  CheckTargets(applied);
  if (wanted == kUnitTexture2D)
    glEnable(GL_TEXTURE_2D);
  else
    glDisable(GL_TEXTURE_2D);
  // Records the target bits alone: applied 0x12 with no target wanted becomes 0x10, so the
  // coordinate array still counts as on.
  s.m_AppliedUnits[unit] = (uint8_t)((s.m_AppliedUnits[unit] & ~kUnitTargetMask) | wanted);
}

void xglSyncNonGeometryState() {
  State& s = Current();
  const uint32_t count = s.GetUnitCount();
  for (uint32_t unit = 0; unit < count; ++unit) {
    // The wish is erased, not masked for this draw: raising the count later does not bring it
    // back, and the draw code must ask again.
    if (unit >= s.GetUnitsInUse()) s.m_WantedUnits[unit] &= (uint8_t)~kUnitTargetMask;
    // A unit whose targets are as wanted needs neither a switch nor a call.
    if ((s.m_WantedUnits[unit] & kUnitTargetMask) == (s.m_AppliedUnits[unit] & kUnitTargetMask)) continue;
    xglActiveTexture(unit);
    xglSyncTextureEnable(unit);
  }
  ZYM_ASSERT(count != 0);
  // The caller's choice of unit is lost here, so it must select its unit again after a draw.
  xglActiveTexture(0);
}

void xglSyncClientState() {
  State& s = Current();
  for (uint32_t i = 0; i < kClientArrayCount; ++i) {
    if (s.m_WantedClientArrays[i] == s.m_AppliedClientArrays[i]) continue;
    s.m_AppliedClientArrays[i] = s.m_WantedClientArrays[i];
    if (s.m_WantedClientArrays[i])
      glEnableClientState(kClientArrayEnums[i]);
    else
      glDisableClientState(kClientArrayEnums[i]);
  }
}

void xglSyncTextureClientState() {
  State& s = Current();
  const uint32_t count = s.GetUnitCount();
  for (uint32_t unit = 0; unit < count; ++unit) {
    // With 2 units in use, an array still on at unit 2 is switched off here, while a unit whose
    // array is off costs no call.
    if (unit >= s.GetUnitsInUse()) s.m_WantedUnits[unit] &= (uint8_t)~kUnitTexCoordArray;
    const uint8_t wanted = s.m_WantedUnits[unit] & kUnitTexCoordArray;
    if (wanted == (s.m_AppliedUnits[unit] & kUnitTexCoordArray)) continue;
    xglClientActiveTexture(unit);
    s.m_AppliedUnits[unit] = (uint8_t)((s.m_AppliedUnits[unit] & ~kUnitTexCoordArray) | wanted);
    if (wanted)
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    else
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  ZYM_ASSERT(count != 0);
  xglClientActiveTexture(0);
}

void xglSync() {
  State& s = Current();
  xglSyncNonGeometryState();
  // Sent without a comparison: a draw with the colour array on leaves the current colour of OpenGL
  // undefined, so a remembered value could not be relied on.
  glColor4f(s.m_Color[0], s.m_Color[1], s.m_Color[2], s.m_Color[3]);
  xglSyncClientState();
  xglSyncTextureClientState();
}

// Array pointers are not part of the shadow; the caller sets them before the draw.
void xglDrawArrays(unsigned int mode, int first, int count) {
  xglSync();
  glDrawArrays(mode, first, count);
}

// With an element buffer bound, OpenGL takes indices as a byte offset into it instead of an
// address.
void xglDrawElements(unsigned int mode, int count, unsigned int type, const void* indices) {
  xglSync();
  glDrawElements(mode, count, type, indices);
}

}  // namespace Xgl
