/*
 * Checks two ways in which code is called back later: handlers connected to an event, and routines
 * that wait on game time. Listeners and coroutines write words into a log, and the tests compare
 * it with the expected order after raises or runs of frames. The event tests need no runtime; the
 * routine tests start coroutines on objects of the fixture's runtime and step it in frames of 1/60
 * s. The last test asks the runtime how long a loop may sleep before the next step.
 */
#include <gtest/gtest.h>

#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "tests/support/engine_fixture.h"

namespace {

class Listener : public engine::Component {
 public:
  std::vector<std::string>* log = nullptr;
  virtual void OnHit(int v) { log->push_back("base " + std::to_string(v)); }
  void Other(int v) { log->push_back("other " + std::to_string(v)); }
};
class Override : public Listener {
 public:
  void OnHit(int v) override { log->push_back("override " + std::to_string(v)); }
};

using HitEvent = engine::Event<int>;

TEST(EventTest, AConnectionTakesOffItsOwnHandlerOnly) {
  std::vector<std::string> log;
  Listener a, b;
  a.log = b.log = &log;
  HitEvent e;
  // The same object and method are connected twice and get two separate connections, so taking one
  // off must leave the other. Handlers run in the order they were connected, which is why the line
  // from b comes last.
  engine::Connection first = e.Connect(HitEvent::Handler::Bind(&a, &Listener::OnHit));
  engine::Connection second = e.Connect(HitEvent::Handler::Bind(&a, &Listener::OnHit));  // twice: runs twice
  engine::Connection other = e.Connect(HitEvent::Handler::Bind(&a, &Listener::Other));
  engine::Connection forB = e.Connect(HitEvent::Handler::Bind(&b, &Listener::OnHit));
  e.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"base 1", "base 1", "other 1", "base 1"}));
  log.clear();
  const engine::Connection copy = second;
  copy.Disconnect();  // any copy of the handle takes the handler off
  forB.Disconnect();
  forB.Disconnect();  // a second time changes nothing
  EXPECT_FALSE(second.Connected());
  EXPECT_TRUE(first.Connected());
  EXPECT_EQ(e.Count(), 2u);
  e.Invoke(2);
  EXPECT_EQ(log, (std::vector<std::string>{"base 2", "other 2"}));
}

TEST(EventTest, AScopedConnectionEndsWithItsOwnerAndOutlivesTheEventHarmlessly) {
  std::vector<std::string> log;
  Listener a;
  a.log = &log;
  HitEvent e;
  {
    engine::ScopedConnection scoped = e.Connect(HitEvent::Handler::Bind(&a, &Listener::OnHit));
    engine::ScopedConnection moved = std::move(scoped);  // the moved-from one disconnects nothing
    e.Invoke(1);
    engine::Subscriptions held;
    held.Add(e.Connect(HitEvent::Handler::Bind(&a, &Listener::Other)));
    // Added to held after Other's connection but connected before it, so the next raise still logs
    // base 2 ahead of other 2: the order of connecting counts, not the order in held.
    held.Add(std::move(moved));
    e.Invoke(2);
    held.Clear();
    e.Invoke(3);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"base 1", "base 2", "other 2"}));
  EXPECT_TRUE(e.Empty());

  // Declared outside the block so that the event is destroyed first, while the connection lives
  // on.
  engine::ScopedConnection outliving;
  {
    HitEvent gone;
    outliving = gone.Connect(HitEvent::Handler::Bind(&a, &Listener::OnHit));
    EXPECT_TRUE(outliving.Connected());
  }
  EXPECT_FALSE(outliving.Connected());
  outliving.Disconnect();  // the event is gone: nothing to do, nothing touched
}

TEST(EventTest, ABoundVirtualReachesTheOverride) {
  std::vector<std::string> log;
  Override o;
  o.log = &log;
  HitEvent e;
  // The cast makes the bound object a Listener, matching the method's class; a call through a
  // pointer to a virtual method still picks the override.
  engine::ScopedConnection c = e.Connect(HitEvent::Handler::Bind(static_cast<Listener*>(&o), &Listener::OnHit));
  e.Invoke(3);
  c.Disconnect();
  e.Invoke(4);
  EXPECT_EQ(log, (std::vector<std::string>{"override 3"}));
}

TEST(EventTest, RaisingRunsOverASnapshotAndSkipsDestroyedTargets) {
  std::vector<std::string> log;
  auto a = std::make_unique<Listener>();
  Listener b;
  a->log = b.log = &log;
  HitEvent e;
  // The first handler disconnects the second and connects a third: this
  // raise still runs the second and not the third.
  engine::ScopedConnection second, third;
  // second is still empty at this point. The lambda captures it by reference, so by the time the
  // event is raised it sees the connection assigned below.
  engine::ScopedConnection first = e.Connect(HitEvent::Handler::Function([&](int v) {
    log.push_back("first");
    second.Disconnect();
    third = e.Connect(HitEvent::Handler::Bind(&b, &Listener::Other));
  }));
  second = e.Connect(HitEvent::Handler::Bind(&b, &Listener::OnHit));
  e.Invoke(5);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "base 5"}));

  log.clear();
  HitEvent f;
  engine::ScopedConnection toA = f.Connect(HitEvent::Handler::Bind(a.get(), &Listener::OnHit));
  // The listener dies while still connected. The raise must not call into it, and afterwards the
  // event counts as empty though nothing was disconnected by hand.
  a.reset();
  f.Invoke(6);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(f.Empty());
}

class RoutineTest : public testing_support::EngineTest {};

// Logs at the start, after one wait and after two. The coroutine keeps only a pointer to the log,
// so the log must outlive the routine.
engine::Routine Steps(std::vector<std::string>* log, float wait) {
  log->push_back("first");
  co_await engine::WaitForSeconds{wait};
  log->push_back("second");
  co_await engine::WaitForSeconds{wait};
  log->push_back("third");
}

engine::Routine Outer(std::vector<std::string>* log) {
  log->push_back("outer starts");
  // Waits for the whole of Steps, both of its waits included, so Outer takes 1 s. The parent goes
  // on in the same frame in which the nested routine ends.
  co_await Steps(log, 0.5f);
  log->push_back("outer ends");
}

TEST_F(RoutineTest, StartingRunsTheFirstSegmentAndAZeroWaitResumesNextFrame) {
  std::vector<std::string> log;
  engine::GameObject& o = runtime->CreateObject("R");
  o.StartRoutine(Steps(&log, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  Frames(1);
  EXPECT_EQ(log.back(), "second");
  Frames(1);
  EXPECT_EQ(log.back(), "third");
}

TEST_F(RoutineTest, WaitsCountGameTimeAndNestedRoutinesContinueTheirParent) {
  std::vector<std::string> log;
  engine::GameObject& o = runtime->CreateObject("R");
  o.StartRoutine(Outer(&log));
  EXPECT_EQ(log, (std::vector<std::string>{"outer starts", "first"}));
  Frames(29);  // 0.4833 s
  EXPECT_EQ(log.size(), 2u);
  Frames(1);  // 0.5 s exactly, in thirtieths of a frame sum
  EXPECT_EQ(log.back(), "second");
  Frames(30);
  EXPECT_EQ(log, (std::vector<std::string>{"outer starts", "first", "second", "third", "outer ends"}));
}

TEST_F(RoutineTest, DeactivationEndsTheRoutineForGood) {
  std::vector<std::string> log;
  engine::GameObject& parent = runtime->CreateObject("P");
  engine::GameObject& child = parent.CreateChild("C");
  child.StartRoutine(Outer(&log));
  // Switched off and on again before any frame runs, so only the deactivation itself can have
  // ended the routine. 120 frames are 2 s, twice what Outer needs to finish.
  parent.SetActive(false);  // the child leaves the hierarchy too
  parent.SetActive(true);
  Frames(120);
  EXPECT_EQ(log, (std::vector<std::string>{"outer starts", "first"}));
}

engine::Routine HideSelf(engine::Ref<engine::GameObject> self, std::vector<std::string>* log) {
  co_await engine::WaitForSeconds{0};
  self->SetActive(false);
  log->push_back("after hiding");  // the rest of this segment still runs
  co_await engine::WaitForSeconds{0};
  log->push_back("never");
}

TEST_F(RoutineTest, ARoutineThatHidesOrDestroysItsOwnObjectFinishesSafely) {
  std::vector<std::string> log;
  engine::GameObject& a = runtime->CreateObject("A");
  a.StartRoutine(HideSelf(engine::Ref<engine::GameObject>(&a), &log));
  engine::GameObject& b = runtime->CreateObject("B");
  // The object comes in as a parameter, not a capture: parameters are copied into the coroutine's
  // frame, while the lambda itself is a temporary that is gone before the next frame.
  b.StartRoutine([](engine::Ref<engine::GameObject> self) -> engine::Routine {
    self->Destroy();
    co_await engine::WaitForSeconds{0};
  }(engine::Ref<engine::GameObject>(&b)));
  Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"after hiding"}));
  EXPECT_EQ(runtime->FindPath("/B"), nullptr);
}

TEST_F(RoutineTest, RoutinesOnAnInactiveObjectDoNotStart) {
  std::vector<std::string> log;
  engine::GameObject& o = runtime->CreateObject("R");
  o.SetActive(false);
  // Not even the first segment runs, though on an active object it would run inside this call.
  o.StartRoutine(Steps(&log, 0));
  EXPECT_TRUE(log.empty());
}

}  // namespace

// What a loop that sleeps between steps is told: the next frame while
// something moves or waits for a frame, the earliest timer otherwise, and
// nothing at all when only input can change the game.
TEST_F(RoutineTest, TheNextStepIsTheEarliestTimerOrTheNextFrameWhileSomethingMoves) {
  std::vector<std::string> log;
  Frames(1);
  EXPECT_EQ(runtime->NextStepIn(), std::nullopt) << "nothing runs";

  engine::GameObject& o = runtime->CreateObject("R");
  o.StartRoutine(Outer(&log));  // its nested routine waits 0.5 s
  ASSERT_TRUE(runtime->NextStepIn());
  EXPECT_NEAR(*runtime->NextStepIn(), 0.5, 1e-6);
  Frames(6);
  EXPECT_NEAR(*runtime->NextStepIn(), 0.4, 1e-6) << "counts down with game time";

  runtime->RequestStep(0.25);
  EXPECT_NEAR(*runtime->NextStepIn(), 0.25, 1e-6) << "a component's request, if sooner";
  Frames(1);
  // Seven frames have passed since Outer started: 0.5 - 7/60 is the same as 0.4 - 1/60.
  EXPECT_NEAR(*runtime->NextStepIn(), 0.4 - 1.0 / 60, 1e-6) << "a request lasts one step";

  float alpha = 1;
  runtime->Tweens().Start({.target = engine::Ref<engine::Object>(&o),
                           .get = [&] { return alpha; },
                           .set = [&](float v) { alpha = v; },
                           .to = 0,
                           .duration = 0.1f});
  EXPECT_EQ(runtime->NextStepIn(), 0.0) << "a tween moves every frame";
  // 0.1 s is six frames, which ends the tween. By then 13 frames of the 0.5 s wait are used up,
  // leaving about 0.283 s.
  Frames(6);
  EXPECT_NEAR(*runtime->NextStepIn(), 0.5 - 13.0 / 60, 1e-4) << "the routine's wait again, once the tween ended";

  std::vector<std::string> polls;
  engine::GameObject& poller = runtime->CreateObject("P");
  poller.StartRoutine(Steps(&polls, 0));
  EXPECT_EQ(runtime->NextStepIn(), 0.0) << "a zero wait is the next frame";
  Frames(2);
  EXPECT_EQ(polls.back(), "third");
  // 13 + 2 + 47 make 62 frames since Outer started, and its two waits need 60.
  Frames(47);  // past the nested routine's second wait of 0.5 s
  EXPECT_EQ(log.back(), "outer ends");
  EXPECT_EQ(runtime->NextStepIn(), std::nullopt);
}
