/*
 * Stands between the program's OpenGL calls and the driver. Each counted wrapper looks up the
 * driver's function once through Next, adds one to the count of its name with Bump and forwards
 * its arguments; the sync-object wrappers also append to a log. A test calls Reset, makes its
 * draws and then reads Count, Total, Counts or SyncLog. The counts, the log and the override are
 * shared by the whole program and have no lock, so calls and queries must not overlap between
 * threads.
 */
#include "GlCallCounter.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace glcount {

namespace {

// The map is made on first use, so a wrapper called during static initialisation still finds it
// constructed.
std::map<std::string, uint32_t>& Table() {
  static std::map<std::string, uint32_t> s_counts;
  return s_counts;
}

// The single query override. The other two values mean something only while l_bOverride is true,
// and a second SetIntegerOverride replaces the first.
bool l_bOverride = false;
uint32_t l_nOverridePname = 0;
int32_t l_nOverrideValue = 0;

}  // namespace

std::vector<SyncCall>& MutableSyncLog() {
  static std::vector<SyncCall> s_log;
  return s_log;
}

// Leaves the glGetIntegerv override in force; only ClearIntegerOverride ends that.
void Reset() {
  Table().clear();
  MutableSyncLog().clear();
}

// The reference is to the live log: later sync calls append to it and Reset empties it, so a test
// that needs the old entries must copy them.
const std::vector<SyncCall>& SyncLog() { return MutableSyncLog(); }

// Uses find rather than operator[], so asking about a name that was not called gives 0 without
// adding a zero entry that Counts would then show.
uint32_t Count(const char* pName) {
  auto it = Table().find(pName);
  return it == Table().end() ? 0 : it->second;
}

uint32_t Total() {
  uint32_t n = 0;
  for (const auto& [name, count] : Table()) n += count;
  return n;
}

// Returns a copy, so a test can keep it and compare it with the counts after further calls.
std::map<std::string, uint32_t> Counts() { return Table(); }

void SetIntegerOverride(uint32_t pname, int32_t value) {
  l_bOverride = true;
  l_nOverridePname = pname;
  l_nOverrideValue = value;
}

void ClearIntegerOverride() { l_bOverride = false; }

// The driver's entry point of that name (the next definition after this
// program's own).
void* Next(const char* pName) {
  // RTLD_NEXT skips this program's own definition. A plain lookup of the name could find the
  // wrapper itself, which would then call itself without end.
  void* p = dlsym(RTLD_NEXT, pName);
  if (!p) {
    std::fprintf(stderr, "GlCallCounter: the driver has no %s\n", pName);
    // Without a driver function there is nothing to forward to, so the run stops here with the
    // name printed instead of calling a null pointer.
    std::abort();
  }
  return p;
}

// The first call of a name inserts it with 0 and raises it to 1, so an entry in the table is at
// least 1.
void Bump(const char* pName) { ++Table()[pName]; }

}  // namespace glcount

// Each counted entry point: count, then call the driver's.
#define GLCOUNT_ENTRY(name, params, args)                                \
  extern "C" void GLAPIENTRY name params {                               \
    using Fn = void(GLAPIENTRY*) params;                                 \
    static const Fn s_real = reinterpret_cast<Fn>(glcount::Next(#name)); \
    glcount::Bump(#name);                                                \
    s_real args;                                                         \
  }

// The static pointer is filled on the first call of each entry point. For example, two glEnable
// calls and one glDisable do two lookups and leave glEnable at 2, glDisable at 1 and Total at 3.
GLCOUNT_ENTRY(glEnable, (GLenum cap), (cap))
GLCOUNT_ENTRY(glDisable, (GLenum cap), (cap))
GLCOUNT_ENTRY(glBlendFunc, (GLenum s, GLenum d), (s, d))
GLCOUNT_ENTRY(glAlphaFunc, (GLenum f, GLclampf r), (f, r))
GLCOUNT_ENTRY(glDepthFunc, (GLenum f), (f))
GLCOUNT_ENTRY(glStencilFunc, (GLenum f, GLint r, GLuint m), (f, r, m))
GLCOUNT_ENTRY(glStencilOp, (GLenum a, GLenum b, GLenum c), (a, b, c))
GLCOUNT_ENTRY(glDepthMask, (GLboolean f), (f))
GLCOUNT_ENTRY(glShadeModel, (GLenum m), (m))
GLCOUNT_ENTRY(glPointSize, (GLfloat s), (s))
GLCOUNT_ENTRY(glLineWidth, (GLfloat w), (w))
GLCOUNT_ENTRY(glPolygonOffset, (GLfloat f, GLfloat u), (f, u))
GLCOUNT_ENTRY(glMaterialf, (GLenum face, GLenum p, GLfloat v), (face, p, v))
GLCOUNT_ENTRY(glMaterialfv, (GLenum face, GLenum p, const GLfloat* v), (face, p, v))
GLCOUNT_ENTRY(glTexImage2D,
              (GLenum t, GLint l, GLint i, GLsizei w, GLsizei h, GLint b, GLenum f, GLenum ty, const GLvoid* p),
              (t, l, i, w, h, b, f, ty, p))
GLCOUNT_ENTRY(glTexSubImage2D,
              (GLenum t, GLint l, GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum ty, const GLvoid* p),
              (t, l, x, y, w, h, f, ty, p))
GLCOUNT_ENTRY(glBindTexture, (GLenum t, GLuint n), (t, n))
GLCOUNT_ENTRY(glGenTextures, (GLsizei n, GLuint* p), (n, p))
GLCOUNT_ENTRY(glDeleteTextures, (GLsizei n, const GLuint* p), (n, p))
GLCOUNT_ENTRY(glTexParameteri, (GLenum t, GLenum p, GLint v), (t, p, v))
GLCOUNT_ENTRY(glTexParameterf, (GLenum t, GLenum p, GLfloat v), (t, p, v))
GLCOUNT_ENTRY(glTexEnvi, (GLenum t, GLenum p, GLint v), (t, p, v))
GLCOUNT_ENTRY(glTexEnvfv, (GLenum t, GLenum p, const GLfloat* v), (t, p, v))
GLCOUNT_ENTRY(glActiveTexture, (GLenum u), (u))
GLCOUNT_ENTRY(glClientActiveTexture, (GLenum u), (u))
GLCOUNT_ENTRY(glEnableClientState, (GLenum a), (a))
GLCOUNT_ENTRY(glDisableClientState, (GLenum a), (a))
GLCOUNT_ENTRY(glColor4f, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))
GLCOUNT_ENTRY(glMatrixMode, (GLenum m), (m))
GLCOUNT_ENTRY(glLoadIdentity, (void), ())
GLCOUNT_ENTRY(glLoadMatrixf, (const GLfloat* m), (m))
GLCOUNT_ENTRY(glPixelStorei, (GLenum p, GLint v), (p, v))
GLCOUNT_ENTRY(glGenBuffers, (GLsizei n, GLuint* p), (n, p))
GLCOUNT_ENTRY(glDeleteBuffers, (GLsizei n, const GLuint* p), (n, p))
GLCOUNT_ENTRY(glBindBuffer, (GLenum t, GLuint b), (t, b))
GLCOUNT_ENTRY(glBufferData, (GLenum t, GLsizeiptr n, const void* p, GLenum u), (t, n, p, u))
GLCOUNT_ENTRY(glDrawArrays, (GLenum m, GLint f, GLsizei c), (m, f, c))
GLCOUNT_ENTRY(glDrawElements, (GLenum m, GLsizei c, GLenum t, const void* i), (m, c, t, i))

GLCOUNT_ENTRY(glFlush, (void), ())

// The sync-object calls answer values, and are logged with their fences.
extern "C" GLsync GLAPIENTRY glFenceSync(GLenum condition, GLbitfield flags) {
  using Fn = GLsync(GLAPIENTRY*)(GLenum, GLbitfield);
  static const Fn s_real = reinterpret_cast<Fn>(glcount::Next("glFenceSync"));
  glcount::Bump("glFenceSync");
  GLsync fence = s_real(condition, flags);
  // Logged after the driver's call, because the fence is not known before it returns.
  glcount::MutableSyncLog().push_back({"fence", fence});
  return fence;
}

extern "C" GLenum GLAPIENTRY glClientWaitSync(GLsync fence, GLbitfield flags, GLuint64 timeout) {
  using Fn = GLenum(GLAPIENTRY*)(GLsync, GLbitfield, GLuint64);
  static const Fn s_real = reinterpret_cast<Fn>(glcount::Next("glClientWaitSync"));
  glcount::Bump("glClientWaitSync");
  glcount::MutableSyncLog().push_back({"wait", fence});
  return s_real(fence, flags, timeout);
}

extern "C" void GLAPIENTRY glDeleteSync(GLsync fence) {
  using Fn = void(GLAPIENTRY*)(GLsync);
  static const Fn s_real = reinterpret_cast<Fn>(glcount::Next("glDeleteSync"));
  glcount::Bump("glDeleteSync");
  // The log keeps the fence only as a pointer value to compare, so the entry stays usable after
  // the driver has deleted the object.
  glcount::MutableSyncLog().push_back({"delete", fence});
  s_real(fence);
}

// Queries are not counted; one of them may be answered by the test.
extern "C" void GLAPIENTRY glGetIntegerv(GLenum pname, GLint* params) {
  using Fn = void(GLAPIENTRY*)(GLenum, GLint*);
  static const Fn s_real = reinterpret_cast<Fn>(glcount::Next("glGetIntegerv"));
  // Only the chosen pname is answered here, with one integer; any other query still reaches the
  // driver.
  if (glcount::l_bOverride && pname == glcount::l_nOverridePname) {
    *params = glcount::l_nOverrideValue;
    return;
  }
  s_real(pname, params);
}
