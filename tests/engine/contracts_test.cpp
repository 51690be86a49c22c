// The engine's contracts hold in every build: breaking one stops the program
// with what was expected and where, rather than running on in a broken state.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/data/type_registry.h"
#include "tests/support/engine_fixture.h"

namespace {

class ContractsDeathTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EngineTest::SetUp();
  }
};

class Part : public engine::Component {};
class Special : public Part {};

TEST_F(ContractsDeathTest, TheRuntimeIsOnePerThreadAndOnlyAskedForWhereOneRuns) {
  // The fixture's runtime is still alive here, so a second one on this thread is a breach. It is
  // then reset so that Current finds none, which is why the two checks must stay in this order.
  EXPECT_DEATH(engine::Runtime(types, *loader, engine::Services{&platform, &sound, nullptr}),
               "contract broken: one runtime per thread at a time");
  runtime.reset();
  EXPECT_DEATH(engine::Runtime::Current(), "contract broken: a runtime runs on this thread");
}

TEST_F(ContractsDeathTest, ATypeIsRegisteredOnceAndAfterItsBase) {
  engine::TypeRegistry registry;
  registry.Add<Part>("Part");
  EXPECT_DEATH(registry.Add<Part>("Part"), "contract broken: a type is registered once");
  // No type named Whole was ever added, so the base is not found. The death check above ran in a
  // child process, so this registry still holds Part just once.
  EXPECT_DEATH(registry.Add<Special>("Special", "Whole"),
               "contract broken: a base type is registered before its derived types");
}

engine::Routine Twice(int* steps) {
  ++*steps;
  co_await engine::WaitForSeconds{1};
  ++*steps;
}

class RoutineDropTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The sink captures the fixture, so TearDown has to take it off before the fixture goes.
    engine::SetLogSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
  }
  void TearDown() override {
    engine::ResetLogSink();
    EngineTest::TearDown();
  }
  std::vector<std::string> errors;
};

TEST_F(RoutineDropTest, ARoutineDroppedBeforeItFinishedIsAnErrorAndOneThatRanOutIsNot) {
  int steps = 0;
  { engine::Routine neverStarted = Twice(&steps); }
  engine::Routine replaced = Twice(&steps);
  // Assigning over a routine drops the one it held, which is the second expected error; the first
  // came from the end of the block above. The new routine lives on in replaced and is not counted.
  replaced = Twice(&steps);
  EXPECT_EQ(steps, 0) << "a routine runs nothing until it is started";
  EXPECT_EQ(errors, std::vector<std::string>(2, "a routine was dropped before it finished: start it on an "
                                                "object (StartRoutine) or await it"));

  errors.clear();
  engine::GameObject& o = runtime->CreateObject("R");
  o.StartRoutine(std::move(replaced));
  // Starting runs the first step at once; the 1 s wait then takes 60 frames of 1/60 s, with one to
  // spare.
  Frames(61);
  EXPECT_EQ(steps, 2);
  o.StartRoutine(Twice(&steps));
  o.SetActive(false);  // ended by its object: not a drop
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
