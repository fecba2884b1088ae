// Labels and form controls: whether labels are tied to their controls
// explicitly, judged for every label and input met in pairs.
#include "access/access_checks.h"
#include "dict/attributes.h"

namespace vemo::engine {

namespace {

void countLabelOrControl(AccessRun& run, const DocNode* element) {
  AccessState& state = run.state;
  if (++state.labelControlCounter < 2) return;
  state.labelControlCounter = 0;
  if (state.labelHasFor && state.controlHasId) return;
  if (state.controlHasId)
    say(run, element, ACC_ASSOCIATE_LABELS_EXPLICITLY_FOR);
  else if (state.labelHasFor)
    say(run, element, ACC_ASSOCIATE_LABELS_EXPLICITLY_ID);
  else
    say(run, element, ACC_ASSOCIATE_LABELS_EXPLICITLY);
}

}  // namespace

void checkLabel(AccessRun& run, DocNode* label) {
  if (!runsAt(run, ACC_ASSOCIATE_LABELS_EXPLICITLY)) return;
  NodeAttr* forAttr = findAttr(label, ATTR_FOR);
  if (forAttr && hasText(forAttr->value)) run.state.labelHasFor = true;
  countLabelOrControl(run, label);
}

void checkControl(AccessRun& run, DocNode* input) {
  if (!runsAt(run, ACC_ASSOCIATE_LABELS_EXPLICITLY)) return;
  NodeAttr* id = findAttr(input, ATTR_ID);
  if (id && hasText(id->value)) run.state.controlHasId = true;
  countLabelOrControl(run, input);
}
}  // namespace vemo::engine
