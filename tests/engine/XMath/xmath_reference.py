#!/usr/bin/env python3
"""Independent float32 model of the math unit's bit-exact operations.

Prints the expected bit patterns pinned in the XMath tests. Every float32
operation is done in Python's double precision and rounded to float32 with
struct; for +, -, *, / and sqrt of float32 operands the double result rounds
to the correctly rounded float32 value, so this matches IEEE single-precision
arithmetic evaluated strictly left to right without fused multiply-add.

Run: python3 tests/engine/XMath/xmath_reference.py
"""
import math
import struct


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def bits(x):
    return struct.unpack('<I', struct.pack('<f', x))[0]


def from_bits(b):
    return struct.unpack('<f', struct.pack('<I', b))[0]


def add(a, b): return f32(a + b)
def sub(a, b): return f32(a - b)
def mul(a, b): return f32(a * b)
def div(a, b): return f32(a / b)


def sum_products(pairs, extra=None):
    """a0*b0 + a1*b1 + ... (+ extra), accumulated left to right."""
    acc = mul(*pairs[0])
    for a, b in pairs[1:]:
        acc = add(acc, mul(a, b))
    if extra is not None:
        acc = add(acc, extra)
    return acc


# --- fast sine and cosine ---------------------------------------------------
PI = f32(math.pi)
STEPS = f32(10430.378)
STEP = f32(9.58738e-5)


def sin_poly(t, e):
    return mul(t, add(sub(1.0, mul(f32(0.16605), e)), mul(mul(f32(0.00761), e), e)))


def cos_poly(e):
    return add(sub(1.0, mul(f32(0.4967), e)), mul(mul(f32(0.03705), e), e))


def sincos0(angle):
    scaled = mul(add(PI, f32(angle)), STEPS)
    u = int(scaled) if -2.0**31 <= scaled < 2.0**31 else -2**31
    u &= 0xFFFF
    v = u - 32768
    a = abs(v)
    if a <= 16383:
        t = mul(float(a), STEP)
        e = mul(t, t)
        s, c = sin_poly(t, e), cos_poly(e)
    else:
        t = mul(float(a - 16384), STEP)
        e = mul(t, t)
        s, c = cos_poly(e), -sin_poly(t, e)
    if v < 0:
        s = -s
    return s, c


def invcos0(x):
    x = f32(x)
    p = add(mul(sub(mul(add(mul(f32(-0.0187293), x), f32(0.074261)), x), f32(0.2121144)), x), f32(1.5707288))
    return f32(p * math.sqrt(sub(1.0, x)))  # square root and product in double


# --- inverse square root ----------------------------------------------------
def isqrt_table():
    table = []
    for i in range(128):
        f = from_bits((i << 17) | 0x3F000000)
        r = f32(1.0 / math.sqrt(f))
        table.append(((bits(r) + 0x2000) >> 15) & 0xFF)
    table[64] = 255
    return table


TABLE = isqrt_table()


def inv_sqrt(x):
    x = f32(x)
    b = bits(x)
    y = from_bits((TABLE[(b >> 17) & 0x7F] << 15) | (((380 - ((b >> 23) & 0xFF)) >> 1) << 23))
    for _ in range(2):
        y = mul(mul(sub(3.0, mul(mul(y, y), x)), y), 0.5)
    return y


# --- matrices (row-major lists) ---------------------------------------------
def mat_mul(a, b, n_inner):
    rows, cols = len(a), len(b[0])
    return [[sum_products([(a[i][k], b[k][j]) for k in range(n_inner)]) for j in range(cols)] for i in range(rows)]


def mat43_mul(a, b):
    r = mat_mul(a[:3], b[:3], 3)
    r.append([sum_products([(a[3][k], b[k][j]) for k in range(3)], b[3][j]) for j in range(3)])
    return r


def mat3_inverse(m):
    (m11, m12, m13), (m21, m22, m23), (m31, m32, m33) = m
    c11 = sub(mul(m22, m33), mul(m23, m32))
    c12 = sub(mul(m23, m31), mul(m21, m33))
    c13 = sub(mul(m21, m32), mul(m22, m31))
    det = add(add(mul(m11, c11), mul(m12, c12)), mul(m13, c13))
    r = div(1.0, det)
    return [[mul(c11, r), mul(sub(mul(m13, m32), mul(m12, m33)), r), mul(sub(mul(m12, m23), mul(m13, m22)), r)],
            [mul(c12, r), mul(sub(mul(m11, m33), mul(m13, m31)), r), mul(sub(mul(m13, m21), mul(m11, m23)), r)],
            [mul(c13, r), mul(sub(mul(m12, m31), mul(m11, m32)), r), mul(sub(mul(m11, m22), mul(m12, m21)), r)]]


def det3(a, b, c, d, e, f, g, h, i):
    return add(sub(mul(a, sub(mul(e, i), mul(f, h))), mul(b, sub(mul(d, i), mul(f, g)))), mul(c, sub(mul(d, h), mul(e, g))))


def minor(m, row, col):
    return [m[r][c] for r in range(4) if r != row for c in range(4) if c != col]


def det4(m):
    terms = [mul(m[0][j], det3(*minor(m, 0, j))) for j in range(4)]
    return sub(add(sub(terms[0], terms[1]), terms[2]), terms[3])


def adjoint(m):
    return [[(1 if (i + j) % 2 == 0 else -1) * det3(*minor(m, j, i)) for j in range(4)] for i in range(4)]


def inverse_full(m):
    det = det4(m)
    return [[div(v, det) for v in row] for row in adjoint(m)]


def post_rotate_z(m, angle):
    s, c = sincos0(angle)
    return [[sub(mul(x, c), mul(y, s)), add(mul(x, s), mul(y, c)), z] for x, y, z in m]


# --- spheres ------------------------------------------------------------------
def merge_spheres(a, b):
    ax, ay, az, ar = a
    bx, by, bz, br = b
    dx, dy, dz = sub(bx, ax), sub(by, ay), sub(bz, az)
    dr = sub(br, ar)
    d2 = add(add(mul(dx, dx), mul(dy, dy)), mul(dz, dz))
    assert mul(dr, dr) < d2
    d = f32(math.sqrt(d2))
    assert d > f32(1e-6)
    k = add(d, dr)
    two_d = mul(2.0, d)
    centre = [add(ac, div(mul(delta, k), two_d)) for ac, delta in ((ax, dx), (ay, dy), (az, dz))]
    return centre + [div(add(add(d, ar), br), 2.0)]


def show(name, values):
    print(name, ', '.join('0x%08X' % bits(v) for v in values))


def flat(m):
    return [v for row in m for v in row]


def fm(rows):
    return [[f32(v) for v in row] for row in rows]


if __name__ == '__main__':
    for angle in (1.0, -1.0, 0.5, 2.5, -3.0, math.pi, -3.0535, 1.0695):
        s, c = sincos0(angle)
        show('SinCos0(%r) s, c:' % f32(angle), (s, c))
    for x in (0.1, 0.25, 0.5, 0.9):
        show('InvCos0(%r):' % f32(x), (invcos0(x),))
    print('g_iSqrt:', ', '.join(str(v) for v in TABLE))
    for x in (2.0, 0.7, 25.0, 1e-20, 3e20):
        show('invSqrt(%r):' % f32(x), (inv_sqrt(x),))

    a43 = fm([[0.1, 0.7, -0.3], [1.3, -2.9, 0.01], [-0.45, 3.3, 1.7], [123.456, -0.789, 5.4321]])
    b43 = fm([[0.33, -1.1, 2.2], [4.4, 0.03, -0.9], [1.7, 1.9, -0.001], [7.7, -0.061, 13.13]])
    show('XMatrix43 a*b:', flat(mat43_mul(a43, b43)))

    a4 = fm([[0.1, 0.7, -0.3, 0.2], [1.3, -2.9, 0.01, 5.5], [-0.45, 3.3, 1.7, -0.7], [1e4, -2.5e-3, 7.25, 1.0]])
    b4 = fm([[0.33, -1.1, 2.2, 0.6], [4.4, 0.03, -0.9, -1.2], [1.7, 1.9, -0.001, 0.25], [-12.5, 3.1e-4, 1e3, 3.0]])
    show('XMatrix4 a*b:', flat(mat_mul(a4, b4, 4)))
    show('XMatrix4 det(a):', (det4(a4),))
    show('XMatrix4 InverseFull(b):', flat(inverse_full(b4)))

    m3 = fm([[2.0, 0.3, -1.1], [0.7, 1.9, 0.4], [-0.2, 0.6, 3.1]])
    show('XMatrix3 Inverse:', flat(mat3_inverse(m3)))
    show('XMatrix3 PostRotateZ(0.7):', flat(post_rotate_z(m3, 0.7)))

    show('XBoundSphere merge:', merge_spheres([f32(v) for v in (0.1, 0.2, 0.3, 0.5)],
                                              [f32(v) for v in (3.7, -1.9, 2.3, 1.25)]))
