// Front-end windows: the event slots and the callbacks their handlers queue
// (paired slots, the has-callback flag, which handlers need the enabled
// flag), the child list (order after removals, the 600 limit, closing,
// clearing), searches of the tree, selectability and visibility through the
// ancestors, leaf layers, the hit test through the scene-graph nodes, hot
// areas and the button-hint texts.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "XBase/XString.h"
#include "frontend/BaseWindow.h"
#include "frontend/FECallbackEnum.h"
#include "frontend/WindowIter.h"
#include "game/frontend/WindowTestSupport.h"

namespace {

using wintest::Recorder;
using wintest::WindowFixture;

using Handler = void (BaseWindow::*)();

// Every event handler with the slot it queues and whether a disabled window
// still queues it.
struct HandlerCase {
  // Used as the SCOPED_TRACE label, so a failure inside the shared loop names the handler it came
  // from.
  const char* m_pName;
  Handler m_Handler;
  FE::CallbackEnum m_Slot;
  bool m_bNeedsEnabled;
};

// Cursor over, cursor out, up and down carry false, so a disabled window must still queue them;
// the other rows expect an empty queue once the window is disabled. A new handler needs a row here
// to be covered by the loop below.
const HandlerCase kHandlers[] = {
    {"OnCursorOver", &BaseWindow::OnCursorOver, FE::CursorOver, false},
    {"OnCursorOut", &BaseWindow::OnCursorOut, FE::CursorOut, false},
    {"OnSelect", &BaseWindow::OnSelect, FE::Select, true},
    {"OnUp", &BaseWindow::OnUp, FE::Up, false},
    {"OnDown", &BaseWindow::OnDown, FE::Down, false},
    {"OnLeft", &BaseWindow::OnLeft, FE::Left, true},
    {"OnRight", &BaseWindow::OnRight, FE::Right, true},
    {"OnSquare", &BaseWindow::OnSquare, FE::Square, true},
    {"OnCircle", &BaseWindow::OnCircle, FE::Circle, true},
    {"OnTriangle", &BaseWindow::OnTriangle, FE::Triangle, true},
    {"OnCross", &BaseWindow::OnCross, FE::Cross, true},
    {"OnStart", &BaseWindow::OnStart, FE::Start, true},
    {"OnLeftTrigger", &BaseWindow::OnLeftTrigger, FE::L, true},
    {"OnRightTrigger", &BaseWindow::OnRightTrigger, FE::R, true},
    {"OnLMB", &BaseWindow::OnLMB, FE::LMB, true},
    {"OnRMB", &BaseWindow::OnRMB, FE::RMB, true},
    {"OnMouseWheelUp", &BaseWindow::OnMouseWheelUp, FE::MouseWheelUp, true},
    {"OnMouseWheelDown", &BaseWindow::OnMouseWheelDown, FE::MouseWheelDown, true},
    {"OnMouseMoved", &BaseWindow::OnMouseMoved, FE::MouseMoved, true},
    {"OnMouseDragged", &BaseWindow::OnMouseDragged, FE::MouseDragged, true},
};

// Adds nothing to the fixture and only gives the suite its name; Make, MakeTop, AddTo, Queue,
// Drain, Focused and m_Recorder are inherited.
class WindowTest : public WindowFixture {};

// ---- Event slots -------------------------------------------------------------------------

TEST_F(WindowTest, EachHandlerQueuesOnlyItsOwnSlotStampedWithTheIdentifier) {
  // Each handler runs on a fresh window in both states, first with its own slot empty and then
  // with it filled.
  for (const HandlerCase& c : kHandlers) {
    SCOPED_TRACE(c.m_pName);
    for (bool bEnabled : {true, false}) {
      SCOPED_TRACE(bEnabled ? "enabled" : "disabled");
      ZymPtr<BaseWindow> p = Make("Ok");
      p->Initialize();
      if (!bEnabled) p->Disable();
      // Every other slot filled: the handler must not queue any of them.
      for (uint32_t slot = 0; slot < FE::kNumCallbacks; ++slot) {
        // This relies on SetCallbackOn filling a single slot. If it paired slots as
        // SetCallbackOnCross does, filling Cross in the OnStart pass would fill Start too, and the
        // empty-queue check would fail.
        if (slot != c.m_Slot) p->SetCallbackOn(FE::CallbackEnum(slot), FE::Bind(&Recorder::OnB, &m_Recorder));
      }
      (p.Get()->*c.m_Handler)();
      EXPECT_TRUE(Queue().IsEmpty());

      p->SetCallbackOn(c.m_Slot, FE::Bind(&Recorder::OnId, &m_Recorder));
      (p.Get()->*c.m_Handler)();
      const bool bQueued = bEnabled || !c.m_bNeedsEnabled;
      // An ASSERT rather than an EXPECT, because PopFront below needs an entry to take.
      ASSERT_EQ(bQueued ? 1u : 0u, Queue().GetCount());
      if (bQueued) {
        ZymPtr<FrontEndCallback> pQueued = Queue().PopFront();
        EXPECT_EQ(0xFFFFFFFFu, pQueued->GetIndex());
        // Handlers queue and do not run the callback; nothing reaches the recorder until the
        // queued entry is executed here.
        pQueued->execute();
        EXPECT_EQ(std::vector<std::string>{"id Ok"}, m_Recorder.m_Runs);
      }
      // The recorder belongs to the fixture and outlives the window of this pass. Without the
      // clear, the next pass would find "id Ok" twice.
      m_Recorder.m_Runs.clear();
    }
  }
}

// Cross leads Start and Circle leads Select: setting a leader fills both slots, setting a follower
// fills its own. Each pair is therefore tried in both orders.
TEST_F(WindowTest, PairedSettersFillTheSecondSlotToo) {
  // Two separate callback objects, so comparing pointers tells which setter filled a slot last.
  // This also requires the slots to hand back the very object they were given.
  ZymPtr<FrontEndCallback> c = FE::Bind(&Recorder::OnA, &m_Recorder);
  ZymPtr<FrontEndCallback> d = FE::Bind(&Recorder::OnB, &m_Recorder);
  struct Case {
    const char* m_pName;
    void (BaseWindow::*m_First)(const ZymPtr<FrontEndCallback>&);
    void (BaseWindow::*m_Second)(const ZymPtr<FrontEndCallback>&);
    FE::CallbackEnum m_FirstSlot;
    FE::CallbackEnum m_SecondSlot;
  } cases[] = {
      {"Cross then Start", &BaseWindow::SetCallbackOnCross, &BaseWindow::SetCallbackOnStart, FE::Cross, FE::Start},
      {"Start then Cross", &BaseWindow::SetCallbackOnStart, &BaseWindow::SetCallbackOnCross, FE::Start, FE::Cross},
      {"Circle then Select", &BaseWindow::SetCallbackOnCircle, &BaseWindow::SetCallbackOnSelect, FE::Circle,
       FE::Select},
      {"Select then Circle", &BaseWindow::SetCallbackOnSelect, &BaseWindow::SetCallbackOnCircle, FE::Select,
       FE::Circle},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.m_pName);
    // A fresh window for each case, so no slot is still filled from the case before.
    ZymPtr<BaseWindow> p = Make("W");
    (p.Get()->*k.m_First)(c);
    (p.Get()->*k.m_Second)(d);
    // Setting the pair's leader second overwrites the follower as well.
    const bool bLeaderSecond = k.m_SecondSlot == FE::Cross || k.m_SecondSlot == FE::Circle;
    // Cross(c) then Start(d) leaves Cross with c and Start with d. Start(c) then Cross(d) leaves d
    // in both, since the leader overwrites the c that Start held.
    EXPECT_EQ(bLeaderSecond ? d.Get() : c.Get(), p->GetCallbackOn(k.m_FirstSlot).Get());
    EXPECT_EQ(d.Get(), p->GetCallbackOn(k.m_SecondSlot).Get());
  }
}

TEST_F(WindowTest, HasCallbackFollowsTheFilledSlots) {
  ZymPtr<BaseWindow> p = Make("W");
  EXPECT_FALSE(p->HasCallback());
  p->SetCallbackOnUp(FE::Bind(&Recorder::OnA, &m_Recorder));
  p->SetCallbackOnMouseDragged(FE::Bind(&Recorder::OnB, &m_Recorder));
  EXPECT_TRUE(p->HasCallback());
  // Setting an empty pointer is how a slot is cleared. The flag has to look at the remaining slots
  // and may not simply drop on the first clear.
  p->SetCallbackOnUp(ZymPtr<FrontEndCallback>());
  EXPECT_TRUE(p->HasCallback()) << "one of two cleared";
  p->SetCallbackOnMouseDragged(ZymPtr<FrontEndCallback>());
  EXPECT_FALSE(p->HasCallback()) << "the last cleared";
  // Cross fills two slots: clearing Start alone leaves Cross.
  p->SetCallbackOnCross(FE::Bind(&Recorder::OnA, &m_Recorder));
  // The pairing works one way: clearing the follower does not reach back to Cross, so one slot is
  // still filled.
  p->SetCallbackOnStart(ZymPtr<FrontEndCallback>());
  EXPECT_TRUE(p->HasCallback());
}

TEST_F(WindowTest, AQueuedCallbackOutlivesItsWindowsSlot) {
  ZymPtr<BaseWindow> p = Make("Keep");
  p->SetCallbackOnSquare(FE::Bind(&Recorder::OnId, &m_Recorder));
  p->OnSquare();
  // The slot is emptied and the test's reference dropped before the queue is drained. The queued
  // entry must therefore hold the callback and the identifier itself, or "id Keep" could not be
  // recorded.
  p->SetCallbackOnSquare(ZymPtr<FrontEndCallback>());
  p = nullptr;
  Drain();
  EXPECT_EQ(std::vector<std::string>{"id Keep"}, m_Recorder.m_Runs);
}

TEST_F(WindowTest, SoundsAreSetOnlyForCircleAndCross) {
  ZymPtr<BaseWindow> p = Make("W");
  EXPECT_EQ(0, p->GetSnapshotMask()) << "windows take no part in snapshots";
  p->Initialize();
  // The values a window has after Initialize: 6 for cross and 2 for circle. The sound test at the
  // end of the file expects the same two to be played.
  EXPECT_EQ(6, p->GetCrossSound());
  EXPECT_EQ(2, p->GetCircleSound());
  p->SetSoundOn(FE::Cross, 255);
  p->SetSoundOn(FE::Circle, 9);
  // Start and Select share callbacks with Cross and Circle but not sounds: the 4 set here must
  // show up in neither getter, which keep 255 and 9.
  p->SetSoundOn(FE::Start, 4);
  p->SetSoundOn(FE::Select, 4);
  EXPECT_EQ(255, p->GetCrossSound());
  EXPECT_EQ(9, p->GetCircleSound());
}

// ---- Children ----------------------------------------------------------------------------

TEST_F(WindowTest, RemovalMovesTheLastChildIntoTheGapAndKillsTheTask) {
  // The window keeps two orders: the child list fills a gap with its last entry, while the task
  // tree keeps its siblings in the order they were added. Code that walks one must not expect the
  // order of the other.
  BaseWindow* pTop = MakeTop("Top");
  BaseWindow* pSecond = nullptr;
  for (const char* pName : {"first", "second", "third", "fourth"}) {
    BaseWindow* p = AddTo(pTop, pName);
    if (std::string(pName) == "second") pSecond = p;
  }
  AddTo(pSecond, "under second");
  EXPECT_EQ(pTop, pSecond->GetParent());

  // "second" sits at index 1 of four, so "fourth" moves from index 3 to 1 and "third" stays at 2:
  // first, fourth, third.
  pTop->RemoveChildWindow(pSecond);
  EXPECT_EQ((std::vector<std::string>{"first", "fourth", "third"}), Children(pTop));
  EXPECT_EQ(nullptr, pTop->FindChild("under second")) << "the subtree went with it";
  // The task tree under the window holds exactly the listed children.
  std::vector<std::string> tasks;
  // The downcast holds because the tasks under this window are the child windows added above.
  for (TaskObject* p = pTop->GetFirstChild(); p; p = p->GetNextSibling())
    tasks.push_back(static_cast<BaseWindow*>(p)->GetIdentifier().c_str());
  EXPECT_EQ((std::vector<std::string>{"first", "third", "fourth"}), tasks);

  // "fourth" is now at index 1 and "third" is last, so "third" moves up and the list reads first,
  // third.
  pTop->RemoveChildWindow("fourth");
  pTop->RemoveChildWindow("nobody");
  // The cast picks the overload that takes a window instead of a name. A null window, like the
  // unknown name before it, leaves the list alone.
  pTop->RemoveChildWindow(static_cast<BaseWindow*>(nullptr));
  EXPECT_EQ((std::vector<std::string>{"first", "third"}), Children(pTop));

  pTop->ClearChildren();
  EXPECT_EQ(0u, pTop->GetChildCount());
  EXPECT_FALSE(pTop->HasChildren());
  EXPECT_EQ(nullptr, pTop->GetFirstChild());
  // Asking for an index past the end gives null, so index 0 is a valid question on an empty list.
  EXPECT_EQ(nullptr, pTop->GetChild(0));
}

TEST_F(WindowTest, CloseTakesTheFirstSiblingOfTheSameIdentifier) {
  BaseWindow* pTop = MakeTop("Top");
  BaseWindow* pA = AddTo(pTop, "twin");
  AddTo(pTop, "other");
  BaseWindow* pB = AddTo(pTop, "twin");
  // The layers mark the twins, since the list of identifiers alone cannot show which of them is
  // left.
  pA->SetLayer(30);
  pB->SetLayer(31);
  // Twins are told apart only by their order: closing the second takes the
  // first.
  pB->Close();
  // The first twin leaves index 0 and the last child moves into it, so (30, other, 31) becomes
  // (31, other). pB is still there although Close was called on it, and pA must not be used any
  // more. The ASSERT guards the GetChild(0) that follows.
  ASSERT_EQ((std::vector<std::string>{"twin", "other"}), Children(pTop));
  EXPECT_EQ(31, pTop->GetChild(0)->GetLayer());
  // A window without parent closes nothing.
  ZymPtr<BaseWindow> pLoose = Make("twin");
  pLoose->Close();
  EXPECT_EQ(2u, pTop->GetChildCount());
}

TEST_F(WindowTest, AWindowKilledOnItsOwnLeavesItsParentsList) {
  BaseWindow* pTop = MakeTop("Top");
  AddTo(pTop, "a");
  BaseWindow* pB = AddTo(pTop, "b");
  AddTo(pTop, "c");
  // The kill goes through the task manager and not through RemoveChildWindow, so the parent's list
  // has to be brought up to date by the dying window's side. A stale entry would show here as a
  // third child.
  m_pTaskMan->KillChild(pTop, pB);
  EXPECT_EQ((std::vector<std::string>{"a", "c"}), Children(pTop));
}

TEST_F(WindowTest, The601stChildIsRefusedWithALogLine) {
  BaseWindow* pTop = MakeTop("Top");
  // The children all share one identifier: the list accepts duplicates, and the limit counts
  // windows, not names.
  for (uint32_t i = 0; i < BaseWindow::kMaxChildren; ++i) AddTo(pTop, "c");
  // The test holds its own reference, so the refused window can still be asked for its parent
  // afterwards.
  ZymPtr<BaseWindow> pExtra = Make("extra");
  std::string log = vistest::Logged([&] { pTop->AddChildWindow(pExtra.Get()); });
  EXPECT_NE(std::string::npos, log.find("extra is refused")) << log;
  // A refusal changes neither side: the count stays at the limit and the extra window gets no
  // parent.
  EXPECT_EQ(BaseWindow::kMaxChildren, pTop->GetChildCount());
  EXPECT_EQ(nullptr, pExtra->GetParent());
  EXPECT_EQ(nullptr, pTop->FindChild("extra"));
}

TEST_F(WindowTest, FindChildSearchesDepthFirstInChildOrder) {
  BaseWindow* pTop = MakeTop("Top");
  BaseWindow* pFirst = AddTo(pTop, "first");
  // AddTo returns the new child, so nested calls build the chain first, middle, target.
  BaseWindow* pDeep = AddTo(AddTo(pFirst, "middle"), "target");
  BaseWindow* pLater = AddTo(pTop, "target");
  // The search finishes the branch under "first" before it looks at the next direct child. A
  // search level by level would have returned pLater.
  EXPECT_EQ(pDeep, pTop->FindChild("target"));
  EXPECT_EQ(nullptr, pTop->FindChild("Top")) << "the window itself is not compared";
  EXPECT_EQ(nullptr, pTop->FindChild("targ")) << "identifiers compare exactly";
  EXPECT_EQ(nullptr, pTop->FindChild(nullptr));
  // Once the deep one goes, the later direct child is found.
  pFirst->ClearChildren();
  EXPECT_EQ(pLater, pTop->FindChild("target"));
}

TEST_F(WindowTest, BackButtonPrefersADirectChild) {
  BaseWindow* pTop = MakeTop("Top");
  BaseWindow* pDeep = AddTo(AddTo(pTop, "box"), "BackButton");
  pTop->UpdateBackButton();
  EXPECT_EQ(-190.0f, pDeep->RelativePosition().x);
  EXPECT_EQ(-86.0f, pDeep->RelativePosition().y);
  // Moved away from the back-button place so that a second move by UpdateBackButton would be
  // noticed.
  pDeep->SetRelativePosition(XVector3{1.0f, 2.0f, 0.0f});
  BaseWindow* pDirect = AddTo(pTop, "BackButton");
  // A plain FindChild would reach the one inside "box" first, as "box" comes earlier in the list.
  // The update must look through the direct children before it goes deeper.
  pTop->UpdateBackButton();
  EXPECT_EQ(-190.0f, pDirect->RelativePosition().x);
  EXPECT_EQ(1.0f, pDeep->RelativePosition().x) << "the deeper one stays";
}

TEST_F(WindowTest, IteratorWalksTheDirectChildren) {
  BaseWindow* pTop = MakeTop("Top");
  AddTo(AddTo(pTop, "a"), "a1");
  AddTo(pTop, "b");
  std::vector<std::string> seen;
  WindowIter it(pTop);
  while (BaseWindow* p = it.Next()) seen.push_back(p->GetIdentifier().c_str());
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), seen);
  // Next may be called again after the end and keeps giving null; an iterator made from a null
  // window is at its end from the start.
  EXPECT_EQ(nullptr, it.Next());
  EXPECT_EQ(nullptr, WindowIter(nullptr).Next());
}

// ---- Flags, cursor and layers -------------------------------------------------------------

TEST_F(WindowTest, SelectabilityAndVisibilityGoThroughTheAncestors) {
  BaseWindow* pTop = MakeTop("Top");
  BaseWindow* pMiddle = AddTo(pTop, "middle");
  BaseWindow* pLeaf = AddTo(pMiddle, "leaf");
  BaseWindow* pSibling = AddTo(pMiddle, "sibling");
  pLeaf->Disable();
  EXPECT_TRUE(pLeaf->IsSelectable()) << "the enabled flag does not count";
  EXPECT_TRUE(pLeaf->CanSelectSibling());
  pSibling->SetSelectable(false);
  // pLeaf itself is still selectable here, so the answer depends on the other children of the
  // parent and not on the window asked.
  EXPECT_FALSE(pLeaf->CanSelectSibling());
  EXPECT_FALSE(pTop->CanSelectSibling()) << "no parent";
  pTop->Hide();
  EXPECT_FALSE(pLeaf->IsVisible());
  EXPECT_FALSE(pLeaf->IsSelectable()) << "a hidden ancestor hides it";
  // The top is shown again first, so what is hidden after HideTree is due to pMiddle's tree alone.
  pTop->Show();
  pMiddle->HideTree();
  for (BaseWindow* p : {pMiddle, pLeaf, pSibling}) EXPECT_FALSE(p->IsVisible());
  EXPECT_TRUE(pTop->IsVisible());
  pMiddle->Show();
  EXPECT_FALSE(pLeaf->IsVisible()) << "HideTree cleared each descendant's own flag";
}

TEST_F(WindowTest, LeafLayerTakesTheHighestLeafOnly) {
  BaseWindow* pTop = MakeTop("Top");
  // 50 and 60 are higher than both leaf layers but belong to windows with children, so neither may
  // turn up in a result.
  pTop->SetLayer(50);
  BaseWindow* pBox = AddTo(pTop, "box");
  pBox->SetLayer(60);
  AddTo(pBox, "leaf23")->SetLayer(23);
  AddTo(pTop, "leaf25")->SetLayer(25);
  struct Case {
    unsigned char m_In;
    unsigned char m_Out;
  } cases[] = {{30, 30}, {0, 25}, {25, 25}, {24, 25}};
  for (const Case& c : cases) {
    unsigned char layer = c.m_In;
    // The argument is both input and output: the result is the larger of the value passed in and
    // the highest leaf below. With 24 the leaf at 25 wins, with 30 the input stays.
    pTop->GetLeafLayer(layer);
    EXPECT_EQ(c.m_Out, layer) << int(c.m_In);
  }
  // A window without children gives its own layer, even a lower one.
  unsigned char layer = 40;
  // Child 1 is "leaf25". Here the input does not act as a lower bound: 40 is replaced by 25.
  pTop->GetChild(1)->GetLeafLayer(layer);
  EXPECT_EQ(25, layer);
}

TEST_F(WindowTest, CursorButtonsGoToTheWindowThatHoldsTheCursor) {
  BaseWindow* pTop = MakeTop("Top");
  BaseWindow* pMenu = AddTo(pTop, "menu");
  BaseWindow* pItem = AddTo(pMenu, "item");
  BaseWindow* pOther = AddTo(pTop, "other");
  EXPECT_EQ(nullptr, pTop->pCurrentCursor());
  EXPECT_FALSE(pTop->IsActive());
  // Without a cursor the call travels down the tree and no window keeps it.
  pTop->ButtonDown(11);
  for (BaseWindow* p : {pTop, pMenu, pItem, pOther}) EXPECT_FALSE(p->IsButtonDown(11));

  // AcceptInput marks this window and not its ancestors, which is why the search from the top
  // returns the item. OnCursorOver marks the ancestors too and gives a different answer in the
  // focus test.
  pItem->AcceptInput(true);
  EXPECT_EQ(pItem, pTop->pCurrentCursor());
  EXPECT_EQ(pItem, BaseWindow::HasCursorOver(pTop));
  EXPECT_TRUE(pTop->IsActive());
  // 35 & 31 is 3, so buttons 3 and 35 share one bit. IsButtonDown masks its argument in the same
  // way, and both numbers read as down.
  pTop->ButtonDown(3 + 32);
  EXPECT_TRUE(pItem->IsButtonDown(3)) << "bit button & 31";
  EXPECT_TRUE(pItem->IsButtonDown(35));
  EXPECT_FALSE(pOther->IsButtonDown(3));
  EXPECT_FALSE(pMenu->IsButtonDown(3));
  pMenu->ButtonDown(4);
  EXPECT_TRUE(pItem->IsButtonDown(4)) << "the menu is active too";
  // Only bit 3 is cleared; button 4, pressed through the menu, stays down.
  pTop->ButtonUp(3);
  EXPECT_FALSE(pItem->IsButtonDown(3));
  EXPECT_TRUE(pItem->IsButtonDown(4));
  // A hidden window holding the cursor is passed over by the cursor search.
  pItem->Hide();
  EXPECT_EQ(nullptr, pTop->pCurrentCursor());
  pTop->AcceptInput(true);
  EXPECT_EQ(pTop, BaseWindow::HasCursorOver(pTop)) << "the root counts for the class-wide search";
}

TEST_F(WindowTest, ChildWindowIsTheLastVisibleChild) {
  BaseWindow* pTop = MakeTop("Top");
  BaseWindow* pA = AddTo(pTop, "a");
  BaseWindow* pB = AddTo(pTop, "b");
  // The children are looked at from the end of the list: b while it is visible, then a, then null
  // when both are hidden.
  EXPECT_EQ(pB, pTop->ChildWindow());
  pB->Hide();
  EXPECT_EQ(pA, pTop->ChildWindow());
  pA->Hide();
  EXPECT_EQ(nullptr, pTop->ChildWindow());
}

TEST_F(WindowTest, SelectingAContainerMovesTheCursorToItsChild) {
  BaseWindow* pTop = MakeTop("Top");
  BaseWindow* pBox = AddTo(pTop, "box");
  BaseWindow* pChild = AddTo(pBox, "child");
  pBox->SetCallbackOnCursorOut(FE::Bind(&Recorder::OnId, &m_Recorder));
  pChild->SetCallbackOnCursorOver(FE::Bind(&Recorder::OnId, &m_Recorder));
  // The box loses the cursor before the child gains it, and the queue keeps that order. Both
  // callbacks record the identifier, so the drained list shows it.
  pBox->WindowSelected();
  Drain();
  EXPECT_EQ((std::vector<std::string>{"id box", "id child"}), m_Recorder.m_Runs);
  // The top window has no parent: nothing moves.
  m_Recorder.m_Runs.clear();
  pTop->SetCallbackOnCursorOut(FE::Bind(&Recorder::OnId, &m_Recorder));
  // The top window does have a child, so the missing parent is what stops the move.
  pTop->WindowSelected();
  Drain();
  EXPECT_TRUE(m_Recorder.m_Runs.empty());
}

TEST_F(WindowTest, DeactivateTakesTheCursorOffTheWholeSubtreeInOrder) {
  BaseWindow* pTop = MakeTop("Top");
  BaseWindow* pA = AddTo(pTop, "a");
  AddTo(pA, "a1");
  AddTo(pTop, "b");
  for (const char* pName : {"a", "a1", "b"})
    pTop->FindChild(pName)->SetCallbackOnCursorOut(FE::Bind(&Recorder::OnId, &m_Recorder));
  pTop->SetCallbackOnCursorOut(FE::Bind(&Recorder::OnId, &m_Recorder));
  // No window was given the cursor beforehand, so Deactivate sends cursor-out without looking at
  // the flag. The order is the parent first, then each child with its whole subtree: Top, a, a1,
  // b.
  pTop->Deactivate();
  Drain();
  EXPECT_EQ((std::vector<std::string>{"id Top", "id a", "id a1", "id b"}), m_Recorder.m_Runs);
}

// ---- Geometry ------------------------------------------------------------------------------

TEST_F(WindowTest, HitTestUsesTheAbsoluteRectangleWithItsEdges) {
  BaseWindow* pTop = MakeTop("Top");
  pTop->SetRelativePosition(XVector3{100.0f, 50.0f, 0.0f});
  BaseWindow* p = AddTo(pTop, "w");
  p->SetRelativePosition(XVector3{10.0f, -20.0f, 0.0f});
  // The position is the centre: half of 40 by 20 gives 20 to each side and 10 up and down. The
  // parent's (100, 50) plus (10, -20) puts that centre at (110, 30).
  p->SetSize(XVector2f{40.0f, 20.0f});
  // The centre at (110, 30): x from 90 to 130, y from 20 to 40.
  const XVector3 abs = p->AbsolutePosition();
  EXPECT_EQ(110.0f, abs.x);
  EXPECT_EQ(30.0f, abs.y);
  std::array<XVector3, 4> c = p->GetCorners();
  // Corner 0 has the lowest x and the highest y; corner 2 lies opposite it.
  EXPECT_EQ(90.0f, c[0].x);
  EXPECT_EQ(40.0f, c[0].y);
  EXPECT_EQ(130.0f, c[2].x);
  EXPECT_EQ(20.0f, c[2].y);
  struct Case {
    float x, y;
    bool m_bUnder;
  } cases[] = {{110, 30, true},    {90, 30, true},      {130, 40, true},     {90, 20, true},
               {89.9f, 30, false}, {130.1f, 30, false}, {110, 40.1f, false}, {110, 19.9f, false}};
  // Points on an edge or corner count as inside, and a tenth beyond does not. The z of 99 is far
  // from the window's and must not matter.
  for (const Case& k : cases) EXPECT_EQ(k.m_bUnder, p->IsUnder(XVector3{k.x, k.y, 99.0f})) << k.x << ", " << k.y;
}

TEST_F(WindowTest, HotAreaIsASelectableWindowWithItsCallbacks) {
  BaseWindow* pTop = MakeTop("Top");
  BaseWindow* pArea =
      pTop->AddHotArea("hot", XVector2f{5.0f, 6.0f}, XVector2f{30.0f, 10.0f}, FE::Bind(&Recorder::OnA, &m_Recorder),
                       FE::Bind(&Recorder::OnB, &m_Recorder), FE::Bind(&Recorder::OnId, &m_Recorder));
  ASSERT_NE(nullptr, pArea);
  EXPECT_EQ(pArea, pTop->FindChild("hot"));
  EXPECT_EQ(pTop, pArea->GetParent());
  EXPECT_TRUE(pArea->IsSelectable());
  EXPECT_EQ(5.0f, pArea->RelativePosition().x);
  EXPECT_EQ(6.0f, pArea->RelativePosition().y);
  EXPECT_EQ(30.0f, pArea->GetSize().x);
  // The first callback serves the left button, cross and start, the second cursor over and the
  // third cursor out. Circle is left empty, so six events give five entries.
  pArea->OnLMB();
  pArea->OnCross();
  pArea->OnStart();
  pArea->OnCursorOver();
  pArea->OnCursorOut();
  pArea->OnCircle();
  Drain();
  EXPECT_EQ((std::vector<std::string>{"a", "a", "a", "b", "id hot"}), m_Recorder.m_Runs);
}

// ---- Button-hint texts ----------------------------------------------------------------------

TEST_F(WindowTest, ButtonTextsFromKeys) {
  LoadTexts({{"FEText.Back", "Back"}, {"FEText.Select", "Select"}, {"Text.Blank", ""}});
  ZymPtr<BaseWindow> p = Make("W");
  // Text 3 is filled first so that the next call can be seen to empty it.
  p->SetDefButtonText(XString("FEText.Back"), 3);
  // The number is the count of keys that follow. Their texts are joined with four spaces into text
  // 0, and texts 1 to 3 are emptied.
  p->SetDefButtonText(2, "FEText.Select", "FEText.Back");
  EXPECT_STREQ("Select    Back", p->GetDefButtonText(0).c_str());
  for (unsigned i = 1; i < 4; ++i) EXPECT_TRUE(p->GetDefButtonText(i).IsEmpty()) << i << " emptied";

  p->SetDefButtonText(XString("FEText.Back"), 1);
  p->SetDefButtonText(XString("Text.Blank"), 2);
  p->SetDefButtonText(XString("Text.Missing"), 3);
  // Texts run from 0 to 3. Index 4 is ignored when set and reads as empty.
  p->SetDefButtonText(XString("FEText.Select"), 4);
  EXPECT_STREQ("Select    Back", p->GetDefButtonText(0).c_str()) << "the others keep their texts";
  EXPECT_STREQ("Back", p->GetDefButtonText(1).c_str());
  EXPECT_STREQ("Text.Blank", p->GetDefButtonText(2).c_str()) << "an empty text shows the key";
  EXPECT_STREQ("Text.Missing", p->GetDefButtonText(3).c_str());
  EXPECT_TRUE(p->GetDefButtonText(4).IsEmpty());

  // Without an index the call replaces text 0 and empties the others. A single space has no loaded
  // text, so it is shown as it is, like any missing key.
  p->SetDefButtonText(XString(" "));
  EXPECT_STREQ(" ", p->GetDefButtonText(0).c_str());
  EXPECT_TRUE(p->GetDefButtonText(1).IsEmpty());
  p->SetDefButtonText(1, "FEText.Back");
  EXPECT_STREQ("Back", p->GetDefButtonText(0).c_str());
  // A count of zero takes no keys and empties all four texts.
  p->SetDefButtonText(0);
  for (unsigned i = 0; i < 4; ++i) EXPECT_TRUE(p->GetDefButtonText(i).IsEmpty()) << i;
}

}  // namespace

namespace {

// ---- Focus -----------------------------------------------------------------------------------

TEST_F(WindowTest, CursorEventsMoveTheFocusEvenOnADisabledWindow) {
  BaseWindow* pTop = MakeTop("Top");
  BaseWindow* pMenu = AddTo(pTop, "menu");
  BaseWindow* pItem = AddTo(pMenu, "item");
  pItem->Disable();
  pItem->OnCursorOver();
  EXPECT_EQ(pItem, Focused());
  for (BaseWindow* p : {pTop, pMenu, pItem}) EXPECT_TRUE(p->HasCursorOver()) << p->GetIdentifier().c_str();
  // OnCursorOver flagged the whole chain up to the top, so the search from the top stops at the
  // menu and has to be repeated from there to reach the item.
  EXPECT_EQ(pMenu, pTop->pCurrentCursor()) << "the first flagged child in the walk";
  EXPECT_EQ(pItem, pMenu->pCurrentCursor());

  // Taking the cursor off a window that is not focused clears its chain
  // only.
  pMenu->OnCursorOut();
  EXPECT_EQ(pItem, Focused());
  EXPECT_FALSE(pTop->HasCursorOver());
  pItem->OnCursorOut();
  EXPECT_EQ(nullptr, Focused());
  EXPECT_FALSE(pItem->HasCursorOver());
}

TEST_F(WindowTest, AFocusedWindowThatGoesHandsTheFocusToItsParent) {
  BaseWindow* pTop = MakeTop("Top");
  BaseWindow* pMenu = AddTo(pTop, "menu");
  BaseWindow* pItem = AddTo(pMenu, "item");
  BaseWindow* pOther = AddTo(pMenu, "other");
  pItem->OnCursorOver();
  // The focus must be passed on as the window goes; otherwise it would still point to the removed
  // item.
  pMenu->RemoveChildWindow(pItem);
  EXPECT_EQ(pMenu, Focused());
  // An unfocused window going leaves the focus where it is.
  pMenu->RemoveChildWindow(pOther);
  EXPECT_EQ(pMenu, Focused());
  // A whole subtree going hands the focus up past every dying window.
  pItem = AddTo(pMenu, "item");
  pItem->OnCursorOver();
  // The menu dies together with the focused item, so stopping at the direct parent would leave the
  // focus on a window that is gone. The top is the nearest one that stays.
  pTop->ClearChildren();
  EXPECT_EQ(pTop, Focused());
}

}  // namespace

namespace {

// ---- Sounds ----------------------------------------------------------------------------------

// The sound files a log names (the engine logs each file it plays), without
// the log's time stamps.
std::string SoundsIn(const std::string& log) {
  std::string files;
  // Each entry runs from "Audio/" to the end of its line and is closed with ";", so two logs are
  // equal only if they name the same files in the same order. The last line may lack a newline;
  // then the rest of the log is taken.
  for (size_t at = log.find("Audio/"); at != std::string::npos; at = log.find("Audio/", at + 1)) {
    size_t end = log.find('\n', at);
    files += log.substr(at, end == std::string::npos ? std::string::npos : end - at) + ";";
  }
  return files;
}

// The files playing the front-end sound plays.
std::string SoundLog(int index) {
  // Tested before the cast, which would turn -1 into a huge index. The empty string equals what
  // SoundsIn gives for a log without sounds, so silent cases compare like the others.
  if (index < 0) return "";
  return SoundsIn(vistest::Logged([&] { FrontendMan::PlaySound(uint32_t(index)); }));
}

TEST_F(WindowTest, ASoundPlaysOnlyWithTheCallbackItQueues) {
  // Checks the measuring itself first: if the two sounds logged alike, or sound 6 logged no file,
  // the comparisons below could pass with the wrong sound or with none.
  ASSERT_NE(SoundLog(6), SoundLog(2)) << "the cross and circle sounds tell apart in the log";
  ASSERT_NE(std::string::npos, SoundLog(6).find("Audio/")) << SoundLog(6);
  struct Case {
    const char* m_pName;
    Handler m_Handler;
    FE::CallbackEnum m_Slot;
    FE::CallbackEnum m_SoundSlot;  // the slot whose sound is set (Select: none set)
    // 255 silences the slot, any other value used here is the index to play. The left button has
    // no sound of its own and follows Cross, so silencing Cross silences it too.
    unsigned char m_Sound;
    bool m_bEnabled;
    bool m_bCallback;
    int m_Played;  // the front-end sound index, -1 for none
  } cases[] = {
      {"cross", &BaseWindow::OnCross, FE::Cross, FE::Select, 0, true, true, 6},
      {"cross silenced", &BaseWindow::OnCross, FE::Cross, FE::Cross, 255, true, true, -1},
      {"cross without callback", &BaseWindow::OnCross, FE::Cross, FE::Select, 0, true, false, -1},
      {"cross disabled", &BaseWindow::OnCross, FE::Cross, FE::Select, 0, false, true, -1},
      {"cross set to 8", &BaseWindow::OnCross, FE::Cross, FE::Cross, 8, true, true, 8},
      {"left button", &BaseWindow::OnLMB, FE::LMB, FE::Select, 0, true, true, 6},
      {"left button silenced", &BaseWindow::OnLMB, FE::LMB, FE::Cross, 255, true, true, -1},
      {"circle", &BaseWindow::OnCircle, FE::Circle, FE::Select, 0, true, true, 2},
      {"circle set to 3", &BaseWindow::OnCircle, FE::Circle, FE::Circle, 3, true, true, 3},
      {"circle without callback", &BaseWindow::OnCircle, FE::Circle, FE::Select, 0, true, false, -1},
      {"square", &BaseWindow::OnSquare, FE::Square, FE::Select, 0, true, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    ZymPtr<BaseWindow> p = Make("W");
    p->Initialize();
    if (c.m_SoundSlot != FE::Select) p->SetSoundOn(c.m_SoundSlot, c.m_Sound);
    if (!c.m_bEnabled) p->Disable();
    if (c.m_bCallback) p->SetCallbackOn(c.m_Slot, FE::Bind(&Recorder::OnA, &m_Recorder));
    // Only the handler runs inside the captured call, so the log holds its sounds and none from
    // the setup.
    std::string log = SoundsIn(vistest::Logged([&] { (p.Get()->*c.m_Handler)(); }));
    EXPECT_EQ(SoundLog(c.m_Played), log);
    // Silencing does not stop the callback: a slot set to 255 still queues one entry, while a
    // disabled window or an empty slot queues none.
    EXPECT_EQ(c.m_bCallback && c.m_bEnabled ? 1u : 0u, Queue().GetCount());
    // The entry is dropped without being run; left in place, it would be counted in the next case.
    Queue().Clear();
  }
}

}  // namespace
