// Frames, inline frames and framesets: sources, titles, long descriptions
// and the NOFRAMES alternative.
#include <cstring>

#include "access/access_checks.h"
#include "dict/attributes.h"
#include "dict/elements.h"

namespace vemo::engine {

namespace {

constexpr int FRAMES_PER_LONGDESC_REPORT = 3;

void checkFrameSource(AccessRun& run, const DocNode* frame) {
  NodeAttr* src = findAttr(frame, ATTR_SRC);
  if (src && hasText(src->value) && !hasWebPageExtension(pathOfAddress(src->value)))
    say(run, frame, ACC_FRAME_SRC_INVALID);
}

// The NOFRAMES section is judged by what it starts with: a paragraph
// about the browser, or nothing at all.
void checkNoframes(AccessRun& run, const DocNode* noframes) {
  const DocNode* first = noframes->firstChild;
  const DocNode* inner = first ? first->firstChild : nullptr;
  if (tagOf(inner) == TAG_P && inner->firstChild && inner->firstChild->kind == NODE_TEXT) {
    std::string_view text = nodeText(run.doc, inner->firstChild);
    if (text.find("browser") != std::string_view::npos) {
      say(run, inner, ACC_NOFRAMES_INVALID_CONTENT);
      return;
    }
  }
  // An element child (a body, a paragraph) is content in itself; only
  // nothing, or nothing but white space, leaves the section empty.
  if (!first || (!isElement(first) && isOnlyWhite(textOfNode(run, first))))
    say(run, noframes, ACC_NOFRAMES_INVALID_NO_VALUE);
}

}  // namespace

void checkFrame(AccessRun& run, DocNode* frame) {
  ++run.state.frameCount;
  NodeAttr* longdesc = findAttr(frame, ATTR_LONGDESC);
  if (longdesc && longdesc->value && std::strlen(longdesc->value) > 1)
    ++run.state.framesWithLongdesc;
  checkFrameSource(run, frame);

  NodeAttr* title = findAttr(frame, ATTR_TITLE);
  if (!title)
    say(run, frame, ACC_FRAME_MISSING_TITLE);
  else if (!title->value || !*title->value)
    say(run, frame, ACC_FRAME_TITLE_INVALID_NULL);
  else if (isOnlyWhite(title->value))
    say(run, frame, ACC_FRAME_TITLE_INVALID_SPACES);

  if (run.state.frameCount >= FRAMES_PER_LONGDESC_REPORT &&
      run.state.framesWithLongdesc < FRAMES_PER_LONGDESC_REPORT) {
    say(run, frame, ACC_FRAME_MISSING_LONGDESC);
    run.state.frameCount = 0;
  }
}

void checkIframe(AccessRun& run, DocNode* iframe) {
  checkFrameSource(run, iframe);
}

void checkFrameset(AccessRun& run, DocNode* frameset) {
  if (!runsAt(run, ACC_FRAMESET_MISSING_NOFRAMES)) return;
  bool hasNoframes = false;
  for (DocNode* child = frameset->firstChild; child; child = child->next) {
    int tag = tagOf(child);
    if (tag == TAG_A) say(run, child, ACC_NOFRAMES_INVALID_LINK);
    if (tag == TAG_NOFRAMES) {
      hasNoframes = true;
      checkNoframes(run, child);
    }
  }
  if (!hasNoframes) say(run, frameset, ACC_FRAMESET_MISSING_NOFRAMES);
}
}  // namespace vemo::engine
