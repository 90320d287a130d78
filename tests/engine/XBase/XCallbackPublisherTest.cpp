// The stand-alone callback publisher and the class objects' publisher face.
#include <gtest/gtest.h>

#include "XBase/IZymClassObserver.h"
#include "XBase/XCallbackPublisher.h"
#include "XBase/ZymPtr.h"

namespace {

// The callback leaves its arguments in these globals, so a test can check that the very pointers
// came through rather than copies of what they point at.
const char* g_pRequest = nullptr;
IXStream* g_pOutput = nullptr;
int g_publisherCalls = 0;

// The result 17 differs from every status the other requests here expect, so getting it back shows
// that HandleRequest returns the callback's own result unchanged.
ZRESULT RecordingCallback(const char* pRequest, IXStream* pOutput) {
  ++g_publisherCalls;
  g_pRequest = pRequest;
  g_pOutput = pOutput;
  return 17;
}
ZRESULT FailingCallback(const char*, IXStream*) { return ZYM_E_NOTIMPL; }

}  // namespace

TEST(XCallbackPublisherTest, ForwardsRequestsToItsCallback) {
  ZymPtr<XCallbackPublisher> p = ZymCreate<XCallbackPublisher>();
  ASSERT_NE(p.Get(), nullptr);
  // This is the address of an int, not a real stream, so nothing on the way may call through it;
  // RecordingCallback only stores it.
  IXStream* pStream = reinterpret_cast<IXStream*>(&g_publisherCalls);  // only passed through
  EXPECT_EQ(p->HandleRequest("page", pStream), (ZRESULT)0x80004005);

  g_publisherCalls = 0;
  EXPECT_EQ(p->SetCallback(&RecordingCallback), ZYM_OK);
  const char* request = "stats?x=1";
  EXPECT_EQ(p->HandleRequest(request, pStream), 17);
  EXPECT_EQ(g_publisherCalls, 1);
  EXPECT_EQ(g_pRequest, request);
  EXPECT_EQ(g_pOutput, pStream);

  EXPECT_EQ(p->SetCallback(&FailingCallback), ZYM_OK);
  EXPECT_EQ(p->HandleRequest("x", nullptr), ZYM_E_NOTIMPL);
  EXPECT_EQ(p->SetCallback(nullptr), ZYM_OK);
  EXPECT_EQ(p->HandleRequest("x", nullptr), ZYM_E_FAIL);
  // The count is still 1, because a replaced or cleared callback no longer receives requests.
  EXPECT_EQ(g_publisherCalls, 1);

  EXPECT_NE(p->GetPublisherInfo(), nullptr);
  ZymPtr<XCallbackPublisher> other = ZymCreate<XCallbackPublisher>();
  EXPECT_EQ(p->GetPublisherInfo(), other->GetPublisherInfo());
}

TEST(XCallbackPublisherTest, ClassAndInterfaces) {
  EXPECT_STREQ(XCallbackPublisher::c_class.GetName(), "XCallbackPublisher");
  EXPECT_EQ(XCallbackPublisher::c_class.GetCategory(), kCategory_Object);
  EXPECT_EQ(XCallbackPublisher_GetRegistrationClass(), &XCallbackPublisher::c_class);

  // Created through its class object with count 0.
  IUnknown* pUnk = XCallbackPublisher::c_class._CreateInstance();
  ASSERT_NE(pUnk, nullptr);
  // Taking hold raises the count from 0 to 1. Without it, the first Release in the loop below
  // would bring the count back to 0 and end the object's life early.
  ZymPtr<IUnknown> hold = pUnk;
  XCallbackPublisher* p = ZymFromPrimaryInterface<XCallbackPublisher>(pUnk);
  EXPECT_EQ(p->GetRefCount(), 1);

  void* pv = nullptr;
  // Each successful query adds a reference that the loop gives back, which is why the count is 1
  // again at the end.
  for (const _GUID* iid : {&IID_IXCallbackPublisher, &IID_IXPublisher, &IID_IUnknown}) {
    ASSERT_EQ(pUnk->QueryInterface(*iid, &pv), ZYM_OK);
    EXPECT_EQ(pv, static_cast<IXCallbackPublisher*>(p));
    static_cast<IUnknown*>(pv)->Release();
  }
  EXPECT_EQ(pUnk->QueryInterface(IID_IZymClassObserver, &pv), ZYM_E_NOINTERFACE);
  // pv still held the pointer from the last loop pass, so null here shows that a failed query
  // clears its output.
  EXPECT_EQ(pv, nullptr);
  EXPECT_EQ(p->GetRefCount(), 1);
}

TEST(XCallbackPublisherTest, ClassObjectPublisherStoresButNeverCalls) {
  IXCallbackPublisher* pPub = nullptr;
  ASSERT_EQ(XCallbackPublisher::c_class.QueryInterface(IID_IXCallbackPublisher, (void**)&pPub), ZYM_OK);
  g_publisherCalls = 0;
  EXPECT_EQ(pPub->SetCallback(&RecordingCallback), ZYM_OK);
  EXPECT_EQ(XCallbackPublisher::c_class.GetCallback(), &RecordingCallback);
  EXPECT_EQ(pPub->HandleRequest("page", nullptr), ZYM_E_FAIL);
  EXPECT_EQ(g_publisherCalls, 0);
  EXPECT_EQ(pPub->GetPublisherInfo(), nullptr);
  // The class object is static and outlives this test, so the callback is cleared to keep it from
  // leaking into later tests.
  EXPECT_EQ(pPub->SetCallback(nullptr), ZYM_OK);
}
