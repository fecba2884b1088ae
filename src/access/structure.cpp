// Text structure: headings and their order, paragraphs that look like
// headings, text art in preformatted text, lists, and blinking text.
#include <cstring>

#include "access/access_checks.h"
#include "dict/attributes.h"
#include "dict/elements.h"

namespace vemo::engine {

namespace {

constexpr int HEADING_WORD_LIMIT = 20;
constexpr int TEXT_ART_LINE_ENDS = 7;
constexpr int TEXT_ART_REPEATS = 5;

int levelOfHeading(const DocNode* node) {
  int tag = tagOf(node);
  return tag >= TAG_H1 && tag <= TAG_H6 ? tag - TAG_H1 + 1 : 0;
}

// For every heading of one sibling chain, the level of the first later
// sibling heading at its level or deeper: one backward pass over the chain
// instead of a forward search per heading.
void fillDecidingHeadings(AccessRun& run, const DocNode* anyInChain) {
  const DocNode* last = anyInChain;
  while (last->next) last = last->next;
  // nearest[k]: rank of the closest later h<k> (0: none); ranks grow
  // backwards, so the closest has the highest.
  int nearest[7] = {};
  int rank = 0;
  for (const DocNode* node = last; node; node = node->prev) {
    ++rank;
    int level = levelOfHeading(node);
    if (!level) continue;
    int best = 0, bestRank = 0;
    for (int k = level; k <= 6; ++k) {
      if (nearest[k] && nearest[k] > bestRank) {
        bestRank = nearest[k];
        best = k;
      }
    }
    run.decidingHeading[node] = best;
    nearest[level] = rank;
  }
}

bool isTextArt(std::string_view text) {
  if (text.size() < 2) return false;
  int lineEnds = 0, repeats = 1;
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i] == '\n') ++lineEnds;
    repeats = (i > 1 && text[i] == text[i - 1]) ? repeats + 1 : 1;
    if (lineEnds >= TEXT_ART_LINE_ENDS || repeats >= TEXT_ART_REPEATS) return true;
  }
  return false;
}

}  // namespace

void checkHeading(AccessRun& run, DocNode* heading) {
  if (!runsAt(run, ACC_HEADERS_IMPROPERLY_NESTED)) return;
  int level = levelOfHeading(heading);
  bool tooManyWords = false;
  if (heading->firstChild && heading->firstChild->kind == NODE_TEXT) {
    // Counted over the whole text: a long heading stays long past the
    // first 127 bytes.
    std::string_view text = nodeText(run.doc, heading->firstChild);
    int words = 1;
    for (char c : text)
      if (c == ' ' && ++words > HEADING_WORD_LIMIT) break;
    tooManyWords = words > HEADING_WORD_LIMIT;
  }
  auto found = run.decidingHeading.find(heading);
  if (found == run.decidingHeading.end()) {
    fillDecidingHeadings(run, heading);
    found = run.decidingHeading.find(heading);
  }
  int next = found->second;
  if (next && next - level > 1) say(run, heading, ACC_HEADERS_IMPROPERLY_NESTED);
  if (tooManyWords) say(run, heading, ACC_HEADER_USED_FORMAT_TEXT);
}

void checkPotentialHeader(AccessRun& run, DocNode* p) {
  if (!runsAt(run, ACC_POTENTIAL_HEADER_BOLD)) return;
  const DocNode* first = p->firstChild;
  if (!isElement(first)) return;
  for (const DocNode* child = first; child; child = child->next)
    if (!isElement(child)) return;
  switch (tagOf(first)) {
    case TAG_STRONG:
      say(run, p, ACC_POTENTIAL_HEADER_BOLD);
      break;
    case TAG_U:
      say(run, p, ACC_POTENTIAL_HEADER_UNDERLINE);
      break;
    case TAG_EM:
      say(run, p, ACC_POTENTIAL_HEADER_ITALICS);
      break;
    default:
      break;
  }
}

void checkTextArt(AccessRun& run, DocNode* pre) {
  const DocNode* first = pre->firstChild;
  if (!first || first->kind != NODE_TEXT || !isTextArt(nodeText(run.doc, first))) return;
  if (!runsAt(run, ACC_ASCII_REQUIRES_DESCRIPTION)) return;

  // A skip link: a link two siblings before, and its target right after.
  int skipParts = 0;
  const char* target = nullptr;
  const DocNode* before = pre->prev ? pre->prev->prev : nullptr;
  if (isElement(before)) {
    for (NodeAttr* attr = before->attrList; attr; attr = attr->next) {
      if (attrIdOf(attr) == ATTR_HREF && hasText(attr->value)) {
        ++skipParts;
        target = attr->value;
      }
    }
  }
  if (skipParts == 1 && tagOf(pre->next) == TAG_A) {
    for (NodeAttr* attr = pre->next->attrList; attr; attr = attr->next)
      if (attrIdOf(attr) == ATTR_NAME && hasText(attr->value) && std::strstr(target, attr->value))
        ++skipParts;
  }
  say(run, pre, ACC_ASCII_REQUIRES_DESCRIPTION);
  if (skipParts < 2) say(run, pre, ACC_SKIPOVER_ASCII_ART);
}

void checkListUsage(AccessRun& run, DocNode* element) {
  switch (tagOf(element)) {
    case TAG_OL:
      if (tagOf(element->firstChild) != TAG_LI) say(run, element, ACC_LIST_USAGE_INVALID_OL);
      break;
    case TAG_UL:
      if (tagOf(element->firstChild) != TAG_LI) say(run, element, ACC_LIST_USAGE_INVALID_UL);
      break;
    case TAG_LI: {
      int parent = tagOf(element->parent);
      if (parent != TAG_OL && parent != TAG_UL) say(run, element, ACC_LIST_USAGE_INVALID_LI);
      break;
    }
    default:
      break;
  }
}

void checkBlink(AccessRun& run, DocNode* element) {
  const DocNode* first = element->firstChild;
  if (first && first->kind == NODE_TEXT && !isOnlyWhite(textOfFirstChild(run, element)))
    say(run, element, ACC_REMOVE_BLINK_MARQUEE);
}
}  // namespace vemo::engine
