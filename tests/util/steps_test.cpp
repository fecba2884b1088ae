/*
 * Runs four recording steps through runSteps and checks that the chain stops at the first outcome
 * other than STEP_NEXT, hands that outcome back and leaves the later steps unrun.
 */
#include "util/steps.h"

#include <gtest/gtest.h>

#include <string>

#include "support/cases.h"

using namespace vemo::engine;

namespace {

// Each step notes its letter; the one whose letter is `stopAt` applies.
struct Trace {
  std::string ran;
  char stopAt = 0;
  StepOutcome stopWith = STEP_CONTINUE;
};

// The letter is a template argument, so each instantiation is a separate function that run can
// list as a step.
template <char letter>
StepOutcome note(Trace& t) {
  // Noted before the outcome is chosen, so the stopping step is recorded too: stopping at 'b'
  // leaves "ab".
  t.ran += letter;
  return t.stopAt == letter ? t.stopWith : STEP_NEXT;
}

StepOutcome run(Trace& t) {
  return runSteps<note<'a'>, note<'b'>, note<'c'>, note<'d'>>(t);
}

}  // namespace

TEST(Steps, RunInOrderUpToTheFirstThatApplies) {
  struct Case {
    char stopAt;
    StepOutcome stopWith;
    const char* ran;
    StepOutcome outcome;
  } cases[] = {
      {0, STEP_CONTINUE, "abcd", STEP_NEXT},  // none applies: all run, the routine goes on
      {'a', STEP_RETURN, "a", STEP_RETURN},
      {'b', STEP_CONTINUE, "ab", STEP_CONTINUE},
      {'d', STEP_RETURN, "abcd", STEP_RETURN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(vemo_test::rowOf(cases, c));
    Trace t;
    t.stopAt = c.stopAt;
    t.stopWith = c.stopWith;
    EXPECT_EQ(run(t), c.outcome) << "stop at " << (c.stopAt ? c.stopAt : '-');
    EXPECT_EQ(t.ran, c.ran) << "stop at " << (c.stopAt ? c.stopAt : '-');
  }
}
