#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "NetTestSupport.h"
#include "net/tMessageAdhoc.h"
#include "net/tMessageInfra.h"

namespace {

std::vector<uint8_t> Bytes(const net::tMessageInfra& m) { return {m.GetData(), m.GetData() + m.GetSize()}; }

TEST(tMessageInfraTest, Set32AppendsLittleEndian) {
  nettest::InstallHooks();
  net::tMessageInfra* m = net::tMessageInfra::Create(130);
  ASSERT_NE(m, nullptr);
  m->IncRef();
  m->Set32(0x01020304);
  EXPECT_EQ(Bytes(*m), (std::vector<uint8_t>{130, 4, 3, 2, 1}));
  m->DecRef();
}

}  // namespace
