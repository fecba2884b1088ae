#pragma once
// Long routines are written as a sequence of named steps over one context:
// each step either does not apply, deals with the matter at hand, or ends
// the routine, and the routine runs them in order.

namespace vemo::engine {

// What one step tells the loop that runs it.
enum StepOutcome {
  STEP_NEXT,      // the step does not apply: go on to the next step
  STEP_CONTINUE,  // the matter is dealt with: the loop goes round again
  STEP_RETURN,    // the routine is done
};

// Runs the steps in order on the context until one of them applies.
template <auto... steps, typename Context>
inline StepOutcome runSteps(Context& context) {
  StepOutcome outcome = STEP_NEXT;
  (void)(((outcome = steps(context)) == STEP_NEXT) && ...);
  return outcome;
}

}  // namespace vemo::engine
