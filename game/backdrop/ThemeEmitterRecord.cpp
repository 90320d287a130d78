/*
 * Fills the per-theme tables of background emitters and publishes them as two parallel arrays
 * indexed by theme number. Record builds a whole row; Confetti and Wind wrap it with the heights
 * and speed their rows share, and N turns a literal into the fixed-size sprite set name. The
 * tables carry no end marker, so a reader must take the row count from the second array at the
 * same index. Some themes point at the same table, so editing one of its rows changes them
 * together.
 */
#include "backdrop/ThemeEmitterRecord.h"

namespace {

constexpr XColor4ub kWhite{255, 255, 255, 255};
constexpr XColor4ub kPinkEnd{255, 55, 255, 255};
constexpr XColor4ub kSoot{30, 30, 30, 255};
constexpr XColor4ub kDark{10, 10, 10, 10};

// Selects one of two Z ranges that meet at -200: front runs from -200 to 2, back from -400 to
// -200.
enum Depth { kFront, kBack };

// A record with the values every record shares: no locator, x from -200 to
// 840, wind factor 0.8, spread 80 degrees, no size growth, acceleration or
// gravity, spin from -s to +s, colour rate equal to fade rate.
constexpr ThemeEmitterRecord Record(const char (&name)[32], uint8_t type, Depth depth, float startY, float maxY,
                                    float speed, float interval, float size, float spin, float rate, XColor4ub start,
                                    XColor4ub end) {
  // Zeroing the whole record first is what leaves m_Locator an empty string.
  ThemeEmitterRecord r{};
  // Copies all 32 characters, so the zero padding made by N comes along and ends the string.
  for (int i = 0; i < 32; ++i) r.m_SpriteSet[i] = name[i];
  r.m_StartColour = start;
  r.m_EndColour = end;
  r.m_uType = type;
  r.m_fMaxZOffset = depth == kFront ? 2.0f : -200.0f;
  r.m_fMinZOffset = depth == kFront ? -200.0f : -400.0f;
  r.m_fMinXOffset = -200.0f;
  r.m_fMaxXOffset = 840.0f;
  r.m_fStartYOffset = startY;
  r.m_fMaxY = maxY;
  r.m_fStartSpeed = speed;
  r.m_fWindFactor = 0.8f;
  r.m_fEmissionInterval = interval;
  r.m_fStartSize = size;
  r.m_fSizeGrowth = 0.0f;
  // The argument is half the range: 8 gives -8 to 8, and 0 pins both ends to 0.
  r.m_fMinSpin = -spin;
  r.m_fMaxSpin = spin;
  r.m_fMinAcceleration = 0.0f;
  r.m_fMaxAcceleration = 0.0f;
  r.m_fColourRate = rate;
  r.m_fFadeRate = rate;
  r.m_fSpreadDegrees = 80.0f;
  r.m_fGravity = 0.0f;
  r.m_fEmissionTime = 0.0f;
  return r;
}

// Names padded to the record's 32 characters.
struct Name {
  // The array is wrapped in a struct because a C++ function cannot return a bare array.
  char c[32];
};
constexpr Name N(const char* p) {
  Name n{};
  // Stops at 31 characters so that the last one stays zero as terminator; a longer name would be
  // cut. "confetti_Medieval_003" takes 21 and leaves 11 zeros.
  for (int i = 0; i < 31 && p[i]; ++i) n.c[i] = p[i];
  return n;
}

// Rows that start at height 1000 with speed -24. The trailing defaults give rate 0 and white to
// kPinkEnd, so a row names them only when it differs.
constexpr ThemeEmitterRecord Confetti(const Name& n, uint8_t type, Depth depth, float interval, float size, float spin,
                                      float rate = 0.0f, XColor4ub start = kWhite, XColor4ub end = kPinkEnd) {
  return Record(n.c, type, depth, 1000.0f, 1000.0f, -24.0f, interval, size, spin, rate, start, end);
}

// Differs from Confetti in its heights (start 1850, limit 600) and fixes interval 3.6, spin 8 and
// rate 0, so rows vary only in sprite set, type, depth and size.
constexpr ThemeEmitterRecord Wind(const Name& n, uint8_t type, Depth depth, float size) {
  return Record(n.c, type, depth, 1850.0f, 600.0f, -24.0f, 3.6f, size, 8.0f, 0.0f, kWhite, kPinkEnd);
}

const ThemeEmitterRecord kLondon[] = {
    Confetti(N("confetti_london"), 4, kFront, 0.5f, 3.0f, 8.0f),
    Confetti(N("confetti_london002"), 4, kFront, 0.5f, 3.0f, 8.0f),
    Confetti(N("confetti_london003"), 4, kFront, 0.5f, 3.0f, 8.0f),
    Confetti(N("confetti_london"), 1, kBack, 0.5f, 4.0f, 8.0f),
    Confetti(N("confetti_london002"), 1, kBack, 0.5f, 4.0f, 8.0f),
    Confetti(N("confetti_london003"), 1, kBack, 0.5f, 4.0f, 8.0f),
};

// Three front rows at interval 0.8 stand against a single back row at 0.2, which reuses the first
// sprite set.
const ThemeEmitterRecord kMedieval[] = {
    Confetti(N("confetti_Medieval_003"), 4, kFront, 0.8f, 5.0f, 8.0f),
    Confetti(N("confetti_Medieval_002"), 4, kFront, 0.8f, 5.0f, 8.0f),
    Confetti(N("confetti_Medieval"), 4, kFront, 0.8f, 5.0f, 8.0f),
    Confetti(N("confetti_Medieval"), 1, kBack, 0.2f, 4.0f, 8.0f),
};

// Holds the same numbers as kMedieval with other sprite sets; the tables are separate, so a change
// to one does not reach the other.
const ThemeEmitterRecord kJungle[] = {
    Confetti(N("confetti_jungle_003"), 4, kFront, 0.8f, 5.0f, 8.0f),
    Confetti(N("confetti_jungle_002"), 4, kFront, 0.8f, 5.0f, 8.0f),
    Confetti(N("confetti_jungle"), 4, kFront, 0.8f, 5.0f, 8.0f),
    Confetti(N("confetti_jungle"), 1, kBack, 0.2f, 4.0f, 8.0f),
};

// The third row pairs a long interval of 10 with size 30, and the last passes rate 1 while keeping
// the default colours.
const ThemeEmitterRecord kCheese[] = {
    Confetti(N("confetti_Cheese"), 1, kFront, 0.2f, 5.0f, 4.0f),
    Confetti(N("confetti_Cheese_002"), 4, kFront, 1.0f, 4.0f, 4.0f),
    Confetti(N("confetti_Cheese_003"), 1, kFront, 10.0f, 30.0f, 4.0f),
    Confetti(N("confetti_Cheese"), 1, kBack, 0.1f, 5.0f, 8.0f, 1.0f),
};

// Matches kCheese number for number except the first row, which has type 4 instead of 1.
const ThemeEmitterRecord kSpace[] = {
    Confetti(N("confetti_space"), 4, kFront, 0.2f, 5.0f, 4.0f),
    Confetti(N("confetti_space_002"), 4, kFront, 1.0f, 4.0f, 4.0f),
    Confetti(N("confetti_space_003"), 1, kFront, 10.0f, 30.0f, 4.0f),
    Confetti(N("confetti_space"), 1, kBack, 0.1f, 5.0f, 8.0f, 1.0f),
};

// Start and end colour are the same and the rate is 0, so these rows ask for no colour change.
const ThemeEmitterRecord kWarzone[] = {
    Confetti(N("PPSP_SpriteSet_003"), 1, kFront, 0.5f, 2.0f, 0.0f, 0.0f, kSoot, kSoot),
    Confetti(N("PPSP_SpriteSet_003"), 1, kBack, 0.5f, 2.0f, 0.0f, 0.0f, kSoot, kSoot),
};

const ThemeEmitterRecord kArctic[] = {
    Confetti(N("PPSP_SpriteSet_003"), 4, kFront, 0.1f, 2.0f, 0.0f, 0.0f, kWhite, kWhite),
    Confetti(N("PPSP_SpriteSet_003"), 1, kBack, 0.1f, 2.0f, 0.0f, 0.0f, kWhite, kWhite),
};

// Rate 0.0015 goes into both colour and fade rate, with kDark, whose alpha is 10, as the end
// colour.
const ThemeEmitterRecord kHawaii[] = {
    Confetti(N("confetti_hawaii"), 4, kFront, 0.2f, 3.0f, 8.0f, 0.0015f, kWhite, kDark),
    Confetti(N("confetti_hawaii"), 1, kBack, 0.2f, 5.0f, 8.0f, 0.0015f, kWhite, kDark),
};

// Embers rising from the lava's surface line.
const ThemeEmitterRecord kHell[] = {
    Record(N("confetti_hell").c, 4, kFront, -600.0f, 600.0f, 24.0f, 0.5f, 4.0f, 4.0f, 0.003f, kWhite, kDark),
    Record(N("confetti_hell").c, 1, kBack, -600.0f, 600.0f, 24.0f, 0.1f, 5.0f, 8.0f, 0.0015f, kWhite, kDark),
};

// The last two rows use size 15; the three wind tables after this one use 10 throughout.
const ThemeEmitterRecord kEngland[] = {
    Wind(N("EngWind001"), 1, kFront, 10.0f),
    Wind(N("EngWind002"), 1, kFront, 10.0f),
    Wind(N("EngWind003"), 12, kFront, 15.0f),
    Wind(N("EngWind004"), 1, kBack, 15.0f),
};

const ThemeEmitterRecord kFunFair[] = {
    Wind(N("FunfWind001"), 1, kFront, 10.0f),
    Wind(N("FunfWind002"), 1, kFront, 10.0f),
    Wind(N("FunfWind003"), 12, kFront, 10.0f),
    Wind(N("FunfWind004"), 1, kBack, 10.0f),
};

const ThemeEmitterRecord kGraveyard[] = {
    Wind(N("GraveWind001"), 1, kFront, 10.0f),
    Wind(N("GraveWind002"), 1, kFront, 10.0f),
    Wind(N("GraveWind003"), 12, kFront, 10.0f),
    Wind(N("GraveWind004"), 1, kBack, 10.0f),
};

const ThemeEmitterRecord kPirateCave[] = {
    Wind(N("PirateWind001"), 1, kFront, 10.0f),
    Wind(N("PirateWind002"), 1, kFront, 10.0f),
    Wind(N("PirateWind003"), 12, kFront, 10.0f),
    Wind(N("PirateWind004"), 1, kBack, 10.0f),
};

}  // namespace

// Manhattan, Sport and London share one table; Armageddon points at the
// Arctic table with no records.
const ThemeEmitterRecord* const g_pDefaultThemeEmitters[17] = {
    kLondon, kMedieval, kLondon, kMedieval, kCheese,  kWarzone, kArctic,    kArctic,    kHawaii,
    kHell,   kJungle,   kLondon, kSpace,    kEngland, kFunFair, kGraveyard, kPirateCave};

// Each count must match the table at the same index, and nothing checks it at compile time. A row
// added to kLondon needs the counts at 0, 2 and 11 raised, one added to kMedieval those at 1 and
// 3. Index 6 is 0 on purpose although its pointer is kArctic, whose two rows are counted at index
// 7.
const uint8_t g_NumEmittersInDefaultThemes[17] = {6, 4, 6, 4, 4, 2, 0, 2, 2, 2, 4, 6, 4, 4, 4, 4, 4};
