#include "steam/SteamWireReader.h"

bool SteamWireReader::Take(size_t n, const uint8_t** p) {
  if (m_bFailed || n > m_n) {
    m_bFailed = true;
    return false;
  }
  *p = m_p;
  m_p += n;
  m_n -= n;
  return true;
}

bool SteamWireReader::U8(uint8_t* v) {
  const uint8_t* p;
  if (!Take(1, &p)) return false;
  *v = p[0];
  return true;
}

bool SteamWireReader::U16(uint16_t* v) {
  const uint8_t* p;
  if (!Take(2, &p)) return false;
  *v = (uint16_t)(p[0] | (p[1] << 8));
  return true;
}

bool SteamWireReader::U32(uint32_t* v) {
  const uint8_t* p;
  if (!Take(4, &p)) return false;
  *v = (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
  return true;
}

bool SteamWireReader::I32(int32_t* v) {
  uint32_t u;
  if (!U32(&u)) return false;
  *v = (int32_t)u;
  return true;
}

bool SteamWireReader::U64(uint64_t* v) {
  uint32_t lo, hi;
  if (!U32(&lo) || !U32(&hi)) return false;
  *v = (uint64_t)lo | ((uint64_t)hi << 32);
  return true;
}

bool SteamWireReader::Bytes(std::vector<uint8_t>* v, uint32_t max) {
  uint32_t n;
  if (!U32(&n)) return false;
  const uint8_t* p;
  if (n > max) {
    m_bFailed = true;
    return false;
  }
  if (!Take(n, &p)) return false;
  v->assign(p, p + n);
  return true;
}

bool SteamWireReader::Str(std::string* v, uint32_t max) {
  uint32_t n;
  if (!U32(&n)) return false;
  const uint8_t* p;
  if (n > max) {
    m_bFailed = true;
    return false;
  }
  if (!Take(n, &p)) return false;
  v->assign(reinterpret_cast<const char*>(p), n);
  // Texts travel without zeros inside: a zero would cut them short on the
  // other side's C strings.
  if (v->find('\0') != std::string::npos) {
    m_bFailed = true;
    return false;
  }
  return true;
}

bool SteamWireReader::Count(uint32_t* v, uint32_t max, uint32_t itemSize) {
  if (!U32(v)) return false;
  if (*v > max || (uint64_t)*v * itemSize > m_n) {
    m_bFailed = true;
    return false;
  }
  return true;
}

bool SteamWireReader::Stats(std::map<std::string, int32_t>* v, uint32_t max, uint32_t maxName) {
  // Each statistic is at least its name's length and its value.
  uint32_t n = 0;
  if (!Count(&n, max, 8)) return false;
  for (uint32_t i = 0; i < n; ++i) {
    std::string name;
    int32_t value = 0;
    if (!Str(&name, maxName) || !I32(&value)) return false;
    (*v)[name] = value;
  }
  return true;
}
