// The document skeleton: html with its head and body or frameset, the head's
// own content, titles, raw script and style content, the body, frames and
// noframes.

#include "config/options.h"
#include "dict/attributes.h"
#include "io/stream.h"
#include "lexer/version.h"
#include "parser/parser_internal.h"
#include "util/str.h"

namespace vemo::engine {

namespace {

constexpr uint32_t kFramesetVersions = V_FRAMESET_VARIANTS;
constexpr uint32_t kStrictVersions = V_STRICT_VARIANTS;
constexpr uint32_t kStrictAndHtml20 = V_STRICT_VARIANTS | V_HTML20;

void constrainToAllBut(Document* doc, uint32_t mask) {
  narrowVersions(doc, ~mask);
}

// A start tag for which the body re-opened the open inline elements, and
// where the input stood then. When the re-opened elements cannot take the
// tag (an anchor is open around the whole body, say), they hand it back
// unread; a mixed element among them starts the body's next inline run, so
// without this note the body would re-open them again and again.
struct ReopenNote {
  const DocNode* token = nullptr;
  int line = 0;
  int column = 0;
};

void inputPosition(Document* doc, int* line, int* column) {
  *line = doc->activeReader ? readerLine(doc->activeReader) : 0;
  *column = doc->activeReader ? readerColumn(doc->activeReader) : 0;
}

bool reopenedAlready(Document* doc, const ReopenNote& note, const DocNode* token) {
  int line, column;
  inputPosition(doc, &line, &column);
  return note.token == token && note.line == line && note.column == column;
}

}  // namespace

namespace {

// The head tag, read past the html tags and comments before it; null when
// other content comes first (it is pushed back).
DocNode* readHeadTag(Document* doc, DocNode* html) {
  for (;;) {
    DocNode* token = nextToken(doc, LEX_SKIP_SPACE);
    if (!token) return nullptr;
    if (hasId(token, TAG_HEAD)) {
      // Whatever its kind, this tag is the head; the head's content is
      // parsed into it, so it stands as a start tag.
      token->kind = NODE_START;
      return token;
    }
    if (hasId(token, TAG_HTML) && (isStartOrEmptyTag(token) || isEndTag(token))) {
      discardToken(doc, html, token);
      continue;
    }
    if (placeIncidentalNode(html, token)) continue;
    pushBackToken(doc);
    return nullptr;
  }
}

// The part of one run of parseHtmlContent after the head, as its steps
// share it.
struct HtmlContent {
  Document* doc;
  DocNode* html;
  LexMode mode;
  DocNode* frameset = nullptr;
  DocNode* noframes = nullptr;
  DocNode* token = nullptr;
};

StepOutcome inferBody(HtmlContent& c) {
  DocNode* body = newInferredElement(c.doc, TAG_BODY);
  appendChild(c.html, body);
  runParseRoutine(c.doc, body, c.mode);
  return STEP_RETURN;
}

StepOutcome htmlEndOfInput(HtmlContent& c) {
  if (c.token) return STEP_NEXT;
  if (!c.frameset) return inferBody(c);
  return STEP_RETURN;
}

StepOutcome htmlHtmlTag(HtmlContent& c) {
  DocNode* token = c.token;
  if (!hasId(token, TAG_HTML)) return STEP_NEXT;
  if (token->kind != NODE_START && !c.frameset)
    reportTagWarning(c.doc, c.html, token, MSG_DISCARDING_UNEXPECTED);
  freeToken(c.doc, token);
  return STEP_CONTINUE;
}

// Comments and the like.
StepOutcome htmlIncidental(HtmlContent& c) {
  return placeIncidentalNode(c.html, c.token) ? STEP_CONTINUE : STEP_NEXT;
}

// The body, or under a frameset the noframes that holds it.
StepOutcome htmlBodyTag(HtmlContent& c) {
  Document* doc = c.doc;
  DocNode* html = c.html;
  DocNode* token = c.token;
  if (!hasId(token, TAG_BODY)) return STEP_NEXT;
  if (token->kind != NODE_START) {
    discardToken(doc, html, token);
    return STEP_CONTINUE;
  }
  if (optionGetInt(doc, OPT_ACCESSIBILITY_CHECK) != 0 || !c.frameset) {
    constrainToAllBut(doc, kFramesetVersions);
    appendChild(html, token);
    runParseRoutine(doc, token, c.mode);
    return STEP_RETURN;
  }
  pushBackToken(doc);
  if (!c.noframes) {
    c.noframes = newInferredElement(doc, TAG_NOFRAMES);
    appendChild(c.frameset, c.noframes);
    reportTagWarning(doc, html, c.noframes, MSG_INSERTING_TAG);
  } else if (c.noframes->kind == NODE_STARTEND) {
    c.noframes->kind = NODE_START;
  }
  runParseRoutine(doc, c.noframes, c.mode);
  return STEP_CONTINUE;
}

StepOutcome htmlFramesetTag(HtmlContent& c) {
  Document* doc = c.doc;
  DocNode* html = c.html;
  DocNode* token = c.token;
  if (!hasId(token, TAG_FRAMESET)) return STEP_NEXT;
  if (token->kind != NODE_START) {
    discardToken(doc, html, token);
    return STEP_CONTINUE;
  }
  if (c.frameset)
    reportTagError(doc, html, token, MSG_DUPLICATE_FRAMESET);
  else
    c.frameset = token;
  appendChild(html, token);
  runParseRoutine(doc, token, c.mode);
  for (DocNode* child = c.frameset->lastChild; child; child = child->prev)
    if (hasId(child, TAG_NOFRAMES)) {
      c.noframes = child;
      break;
    }
  return STEP_CONTINUE;
}

StepOutcome htmlNoframesTag(HtmlContent& c) {
  Document* doc = c.doc;
  DocNode* html = c.html;
  DocNode* token = c.token;
  if (!hasId(token, TAG_NOFRAMES)) return STEP_NEXT;
  if (token->kind != NODE_START) {
    discardToken(doc, html, token);
    return STEP_CONTINUE;
  }
  if (!c.frameset) {
    discardToken(doc, html, token);
    return inferBody(c);
  }
  if (c.noframes) {
    takeMissingAttributes(token, c.noframes);
    freeToken(doc, token);
  } else {
    appendChild(c.frameset, token);
    c.noframes = token;
  }
  runParseRoutine(doc, c.noframes, c.mode);
  return STEP_CONTINUE;
}

StepOutcome htmlHeadElement(HtmlContent& c) {
  if (!(isStartOrEmptyTag(c.token) && hasModel(c.token, MODEL_HEAD))) return STEP_NEXT;
  relocateToHead(c.doc, c.html, c.token);
  return STEP_CONTINUE;
}

// A frame written as an empty-element tag is a start tag too: handed to
// the noframes, it would only come back here, again and again.
StepOutcome htmlFrameInFrameset(HtmlContent& c) {
  if (!(c.frameset && isStartOrEmptyTag(c.token) && hasId(c.token, TAG_FRAME))) return STEP_NEXT;
  discardToken(c.doc, c.html, c.token);
  return STEP_CONTINUE;
}

// Any other content starts the body, or under a frameset goes to the
// noframes.
StepOutcome htmlOtherContent(HtmlContent& c) {
  Document* doc = c.doc;
  pushBackToken(doc);
  if (!c.frameset) {
    DocNode* body = newInferredElement(doc, TAG_BODY);
    constrainToAllBut(doc, kFramesetVersions);
    appendChild(c.html, body);
    runParseRoutine(doc, body, c.mode);
    return STEP_RETURN;
  }
  if (!c.noframes) {
    c.noframes = newInferredElement(doc, TAG_NOFRAMES);
    appendChild(c.frameset, c.noframes);
  } else {
    reportTagWarning(doc, c.html, c.token, MSG_NOFRAMES_CONTENT);
    if (c.noframes->kind == NODE_STARTEND) c.noframes->kind = NODE_START;
  }
  narrowVersions(doc, kFramesetVersions);
  runParseRoutine(doc, c.noframes, c.mode);
  return STEP_CONTINUE;
}

}  // namespace

void parseHtmlContent(Document* doc, DocNode* html, LexMode mode) {
  optionSetBool(doc, OPT_INPUT_XML, false);

  DocNode* head = readHeadTag(doc, html);
  if (!head) head = newInferredElement(doc, TAG_HEAD);
  appendChild(html, head);
  runParseRoutine(doc, head, mode);

  HtmlContent c{doc, html, mode};
  for (;;) {
    c.token = nextToken(doc, LEX_SKIP_SPACE);
    const StepOutcome outcome =
        runSteps<htmlEndOfInput, htmlHtmlTag, htmlIncidental, htmlBodyTag, htmlFramesetTag,
                 htmlNoframesTag, htmlHeadElement, htmlFrameInFrameset, htmlOtherContent>(c);
    if (outcome == STEP_RETURN) return;
  }
}

void parseHeadContent(Document* doc, DocNode* head, LexMode /*mode*/) {
  Scanner* sc = scannerOf(doc);
  int titles = 0;
  int bases = 0;
  for (;;) {
    DocNode* token = nextToken(doc, LEX_SKIP_SPACE);
    if (!token) return;
    if (hasId(token, TAG_HEAD) && isEndTag(token)) {
      freeToken(doc, token);
      head->closed = true;
      return;
    }
    if (hasId(token, TAG_HEAD) && token->kind == NODE_START) {
      discardToken(doc, head, token);
      continue;
    }
    if (hasId(token, TAG_HTML) && token->kind == NODE_START) {
      discardToken(doc, head, token);
      continue;
    }
    if (isText(token)) {
      reportTagWarning(doc, head, token, MSG_TAG_NOT_ALLOWED_IN);
      pushBackToken(doc);
      return;
    }
    if (token->kind == NODE_PROCINS && token->tagName &&
        strCompare(token->tagName, "xml-stylesheet") == 0) {
      reportTagWarning(doc, head, token, MSG_TAG_NOT_ALLOWED_IN);
      DocNode* html = head->parent;
      if (html && html->parent)
        insertSiblingBefore(html, token);
      else
        appendChild(head, token);
      continue;
    }
    if (placeIncidentalNode(head, token)) continue;
    if (token->kind == NODE_DOCTYPE) {
      relocateDoctype(head, doc, token);
      continue;
    }
    if (!token->elemDef) {
      discardToken(doc, head, token);
      continue;
    }
    if (!hasModel(token, MODEL_HEAD)) {
      if (sc->xhtmlInput) reportTagWarning(doc, head, token, MSG_TAG_NOT_ALLOWED_IN);
      pushBackToken(doc);
      return;
    }
    if (isEndTag(token)) {
      discardToken(doc, head, token);
      continue;
    }
    if (hasId(token, TAG_TITLE)) {
      if (++titles > 1) reportTagWarning(doc, head, token, MSG_TOO_MANY_ELEMENTS_IN);
    } else if (hasId(token, TAG_BASE)) {
      if (++bases > 1) reportTagWarning(doc, head, token, MSG_TOO_MANY_ELEMENTS_IN);
    }
    appendChild(head, token);
    parseElementContent(token, doc, LEX_SKIP_SPACE);
  }
}

void parseTitleContent(Document* doc, DocNode* title, LexMode /*mode*/) {
  for (;;) {
    DocNode* token = nextToken(doc, LEX_TEXT);
    if (!token) {
      reportTagWarning(doc, title, nullptr, MSG_MISSING_ENDTAG_FOR);
      return;
    }
    if (hasId(token, TAG_TITLE) && token->kind == NODE_START) {
      reportTagWarning(doc, title, token, MSG_COERCE_TO_ENDTAG);
      token->kind = NODE_END;
      pushBackToken(doc);
      continue;
    }
    if (hasId(token, TAG_TITLE) && isEndTag(token)) {
      freeToken(doc, token);
      title->closed = true;
      trimBoundarySpace(title, doc);
      return;
    }
    if (isText(token)) {
      if (!title->firstChild) moveLeadingSpaceOut(doc, title, token);
      if (token->textEnd > token->textStart)
        appendChild(title, token);
      else
        freeToken(doc, token);
      continue;
    }
    if (placeIncidentalNode(title, token)) continue;
    if (token->elemDef) {
      reportTagWarning(doc, title, token, MSG_MISSING_ENDTAG_BEFORE);
      pushBackToken(doc);
      trimBoundarySpace(title, doc);
      return;
    }
    discardToken(doc, title, token);
  }
}

void parseScriptContent(Document* doc, DocNode* element, LexMode /*mode*/) {
  Scanner* sc = scannerOf(doc);
  sc->container = element;
  DocNode* text = nextToken(doc, LEX_SCRIPT);
  sc->container = nullptr;
  if (!text) {
    reportTagWarning(doc, element, nullptr, MSG_MISSING_ENDTAG_FOR);
    return;
  }
  appendChild(element, text);
  DocNode* token = nextToken(doc, LEX_SKIP_SPACE);
  if (token && isEndTag(token) && sameDef(token, element)) {
    freeToken(doc, token);
    element->closed = true;
    return;
  }
  reportTagWarning(doc, element, nullptr, MSG_MISSING_ENDTAG_FOR);
  if (token) pushBackToken(doc);
}

bool isJsScript(const DocNode* element) {
  if (!element->attrList) return true;
  for (const NodeAttr* a = element->attrList; a; a = a->next) {
    if (!a->attrDef || (a->attrDef->id != ATTR_LANGUAGE && a->attrDef->id != ATTR_TYPE)) continue;
    if (a->value && strSearchNoCase(a->value, "javascript")) return true;
  }
  return false;
}

void moveObjectsFromHead(Document* doc, DocNode* html) {
  // A body inside noframes has no head beside it.
  if (!hasId(html, TAG_HTML)) return;
  DocNode* head = nullptr;
  DocNode* body = nullptr;
  for (DocNode* c = html->firstChild; c && !(head && body); c = c->next) {
    if (!head && hasId(c, TAG_HEAD)) head = c;
    if (!body && hasId(c, TAG_BODY)) body = c;
  }
  if (!head || !body) return;
  DocNode* next = nullptr;
  for (DocNode* c = head->firstChild; c; c = next) {
    next = c->next;
    if (!hasId(c, TAG_OBJECT) || !isStartOrEmptyTag(c)) continue;
    bool movable = false;
    for (DocNode* k = c->firstChild; k; k = k->next)
      if (!hasId(k, TAG_PARAM)) {
        movable = true;
        break;
      }
    if (!movable) continue;
    detachNode(c);
    prependChild(body, c);
    // In the body it counts as any inline element there does, and the
    // document has a body, not frames: printed, a second run would find
    // that version.
    constrainToAllBut(doc, kStrictAndHtml20 | kFramesetVersions);
  }
}

void parseBodyContent(Document* doc, DocNode* body, LexMode /*mode*/) {
  moveObjectsFromHead(doc, body->parent);
  continueBodyContent(doc, body);
}

namespace {

// One run of continueBodyContent, as its steps share it.
struct BodyContent {
  Document* doc;
  Scanner* sc;
  DocNode* body;
  LexMode mode = LEX_SKIP_SPACE;
  bool firstInline = true;
  ReopenNote reopened{};
  DocNode* token = nullptr;  // an inferred container may stand for it
};

StepOutcome bodyEndOfInput(BodyContent& c) {
  return c.token ? STEP_NEXT : STEP_RETURN;
}

StepOutcome bodyStartTagOfBody(BodyContent& c) {
  DocNode* token = c.token;
  if (!(hasId(token, TAG_BODY) && token->kind == NODE_START)) return STEP_NEXT;
  takeMissingAttributes(token, c.body);  // the tag goes, not what it says
  discardToken(c.doc, c.body, token);
  return STEP_CONTINUE;
}

StepOutcome bodyHtmlTag(BodyContent& c) {
  Document* doc = c.doc;
  DocNode* body = c.body;
  DocNode* token = c.token;
  if (!hasId(token, TAG_HTML)) return STEP_NEXT;
  if (token->kind == NODE_START || c.sc->htmlEnded || !isEndTag(token)) {
    if (isStartOrEmptyTag(token) && hasId(body->parent, TAG_HTML))
      takeMissingAttributes(token, body->parent);
    discardToken(doc, body, token);
  } else {
    c.sc->htmlEnded = true;
    freeToken(doc, token);
  }
  return STEP_CONTINUE;
}

StepOutcome bodyContentAfterEnd(BodyContent& c) {
  DocNode* token = c.token;
  if (c.sc->bodyEnded && (isStartOrEmptyTag(token) || isEndTag(token)))
    reportTagWarning(c.doc, c.body, token, MSG_CONTENT_AFTER_BODY);
  return STEP_NEXT;
}

StepOutcome bodyOwnEndTag(BodyContent& c) {
  DocNode* body = c.body;
  DocNode* token = c.token;
  if (!(hasId(token, TAG_BODY) && isEndTag(token))) return STEP_NEXT;
  body->closed = true;
  trimBoundarySpace(body, c.doc);
  freeToken(c.doc, token);
  c.sc->bodyEnded = true;
  c.mode = LEX_SKIP_SPACE;
  if (hasId(body->parent, TAG_NOFRAMES)) return STEP_RETURN;
  return STEP_CONTINUE;
}

StepOutcome bodyNoframes(BodyContent& c) {
  Document* doc = c.doc;
  DocNode* body = c.body;
  DocNode* token = c.token;
  if (!hasId(token, TAG_NOFRAMES)) return STEP_NEXT;
  if (token->kind == NODE_START) {
    appendChild(body, token);
    OpenElementScope open(token);
    parseBlockContent(doc, token, c.mode);
    return STEP_CONTINUE;
  }
  if (isEndTag(token) && hasId(body->parent, TAG_NOFRAMES)) {
    trimBoundarySpace(body, doc);
    pushBackToken(doc);
    return STEP_RETURN;
  }
  return STEP_NEXT;
}

// Frames inside a body inside noframes end the body.
StepOutcome bodyFramesInNoframes(BodyContent& c) {
  DocNode* token = c.token;
  if (!((hasId(token, TAG_FRAME) || hasId(token, TAG_FRAMESET)) &&
        hasId(c.body->parent, TAG_NOFRAMES)))
    return STEP_NEXT;
  trimBoundarySpace(c.body, c.doc);
  pushBackToken(c.doc);
  return STEP_RETURN;
}

// Comments and the like.
StepOutcome bodyIncidental(BodyContent& c) {
  return placeIncidentalNode(c.body, c.token) ? STEP_CONTINUE : STEP_NEXT;
}

StepOutcome bodyText(BodyContent& c) {
  Document* doc = c.doc;
  DocNode* token = c.token;
  if (!isText(token)) return STEP_NEXT;
  if (token->textEnd - token->textStart <= 1 && c.mode == LEX_SKIP_SPACE &&
      (token->textEnd == token->textStart || textBytes(doc)[token->textStart] == ' ')) {
    freeToken(doc, token);
    return STEP_CONTINUE;
  }
  constrainToAllBut(doc, kStrictAndHtml20);
  if (c.firstInline) {
    c.firstInline = false;
    if (inlineReopenAll(doc, token) > 0) return STEP_CONTINUE;
  }
  appendChild(c.body, token);
  c.mode = LEX_TEXT;
  return STEP_CONTINUE;
}

StepOutcome bodyDoctype(BodyContent& c) {
  if (c.token->kind != NODE_DOCTYPE) return STEP_NEXT;
  relocateDoctype(c.body, c.doc, c.token);
  return STEP_CONTINUE;
}

StepOutcome bodyUndefinedOrParam(BodyContent& c) {
  if (c.token->elemDef && !hasId(c.token, TAG_PARAM)) return STEP_NEXT;
  discardToken(c.doc, c.body, c.token);
  return STEP_CONTINUE;
}

// Containers inferred for earlier tokens no longer end at a block.
StepOutcome bodyClearInferredBlocks(BodyContent& c) {
  c.sc->blocksEndInferred = false;
  return STEP_NEXT;
}

// Things that cannot stand in the body as they are: dropped, moved to the
// head, or given the container they need.
StepOutcome bodyMisplacedTag(BodyContent& c) {
  Document* doc = c.doc;
  Scanner* sc = c.sc;
  DocNode* body = c.body;
  DocNode* token = c.token;
  if (!(hasId(token, TAG_INPUT) || !hasModel(token, MODEL_BLOCK | MODEL_INLINE))) return STEP_NEXT;
  if (!hasModel(token, MODEL_HEAD)) reportTagWarning(doc, body, token, MSG_TAG_NOT_ALLOWED_IN);
  if (hasModel(token, MODEL_HTML)) {
    if (hasId(token, TAG_BODY) && body->implicit && !body->attrList) {
      body->attrList = token->attrList;
      token->attrList = nullptr;
    } else if (hasId(token, TAG_BODY) || hasId(token, TAG_HTML)) {
      // A repeated body or html tag goes; the attributes its element
      // lacks go on to it.
      DocNode* own = hasId(token, TAG_BODY) ? body : body->parent;
      if (hasId(own, token->elemDef->id)) takeMissingAttributes(token, own);
    }
    freeToken(doc, token);
    return STEP_CONTINUE;
  }
  if (hasModel(token, MODEL_HEAD)) {
    relocateToHead(doc, body, token);
    return STEP_CONTINUE;
  }
  if (hasModel(token, MODEL_LIST)) {
    pushBackToken(doc);
    c.token = newInferredElement(doc, TAG_UL);
    decorateInferredList(doc, c.token);
    sc->blocksEndInferred = true;
  } else if (hasModel(token, MODEL_DEFLIST)) {
    pushBackToken(doc);
    c.token = newInferredElement(doc, TAG_DL);
    sc->blocksEndInferred = true;
  } else if (hasModel(token, MODEL_TABLE | MODEL_ROWGROUP | MODEL_ROW)) {
    pushBackToken(doc);
    c.token = newInferredElement(doc, TAG_TABLE);
    sc->blocksEndInferred = true;
  } else if (hasId(token, TAG_INPUT)) {
    pushBackToken(doc);
    c.token = newInferredElement(doc, TAG_FORM);
    sc->blocksEndInferred = true;
  } else if (hasModel(token, MODEL_FIELD)) {
    freeToken(doc, token);
    return STEP_CONTINUE;
  } else {
    pushBackToken(doc);
    return STEP_RETURN;
  }
  return STEP_NEXT;
}

StepOutcome bodyAppend(BodyContent& c) {
  Document* doc = c.doc;
  DocNode* body = c.body;
  DocNode* token = c.token;
  if (isEndTag(token)) {
    if (hasId(token, TAG_BR)) {
      token->kind = NODE_START;
    } else if (hasId(token, TAG_P)) {
      token->kind = NODE_STARTEND;
      token->implicit = true;
    } else if (hasModel(token, MODEL_INLINE)) {
      inlineStackPop(doc, token);
    }
    if (isEndTag(token)) {
      discardToken(doc, body, token);
      return STEP_CONTINUE;
    }
  }
  if (hasModel(token, MODEL_INLINE) && !hasModel(token, MODEL_MIXED)) {
    // The element may yet be trimmed as empty: the tree decides at the end
    // (see judgeVersionsByTree).
    narrowVersionsForMarkup(doc, ~(hasId(token, TAG_IMG) ? kStrictVersions : kStrictAndHtml20));
    if (c.firstInline && !token->implicit) {
      c.firstInline = false;
      if (!reopenedAlready(doc, c.reopened, token) && inlineReopenAll(doc, token) > 0) {
        c.reopened.token = token;
        inputPosition(doc, &c.reopened.line, &c.reopened.column);
        return STEP_CONTINUE;
      }
    }
    c.mode = LEX_TEXT;
  } else {
    c.firstInline = true;
    c.mode = LEX_SKIP_SPACE;
  }
  if (token->implicit) reportTagWarning(doc, body, token, MSG_INSERTING_TAG);
  appendChild(body, token);
  parseElementContent(token, doc, c.mode);
  return STEP_CONTINUE;
}

}  // namespace

void continueBodyContent(Document* doc, DocNode* body) {
  BodyContent c{doc, scannerOf(doc), body};
  for (;;) {
    c.token = nextToken(doc, c.mode);
    const StepOutcome outcome =
        runSteps<bodyEndOfInput, bodyStartTagOfBody, bodyHtmlTag, bodyContentAfterEnd,
                 bodyOwnEndTag, bodyNoframes, bodyFramesInNoframes, bodyIncidental, bodyText,
                 bodyDoctype, bodyUndefinedOrParam, bodyClearInferredBlocks, bodyMisplacedTag,
                 bodyAppend>(c);
    if (outcome == STEP_RETURN) return;
  }
}

void parseFramesetContent(Document* doc, DocNode* frameset, LexMode /*mode*/) {
  Scanner* sc = scannerOf(doc);
  if (optionGetInt(doc, OPT_ACCESSIBILITY_CHECK) == 0) doc->accessFindings |= ACCESS_FRAMES;
  for (;;) {
    DocNode* token = nextToken(doc, LEX_SKIP_SPACE);
    if (!token) {
      reportTagWarning(doc, frameset, nullptr, MSG_MISSING_ENDTAG_FOR);
      return;
    }
    if (isEndTag(token) && sameDef(token, frameset)) {
      freeToken(doc, token);
      frameset->closed = true;
      trimBoundarySpace(frameset, doc);
      return;
    }
    if (placeIncidentalNode(frameset, token)) continue;
    if (!token->elemDef) {
      discardToken(doc, frameset, token);
      continue;
    }
    if (isStartOrEmptyTag(token) && hasModel(token, MODEL_HEAD)) {
      relocateToHead(doc, frameset, token);
      continue;
    }
    if (hasId(token, TAG_BODY)) {
      pushBackToken(doc);
      token = newInferredElement(doc, TAG_NOFRAMES);
      reportTagWarning(doc, frameset, token, MSG_INSERTING_TAG);
    }
    if (token->kind == NODE_START && hasModel(token, MODEL_FRAMES)) {
      appendChild(frameset, token);
      sc->blocksEndInferred = false;
      parseElementContent(token, doc, LEX_TEXT);
      continue;
    }
    if (token->kind == NODE_STARTEND && hasModel(token, MODEL_FRAMES)) {
      appendChild(frameset, token);
      continue;
    }
    discardToken(doc, frameset, token);
  }
}

namespace {

// A body in a noframes where the document has one already (a noframes of a
// nested frameset, or after the first body's end): printed, it would read
// back as content after the body, so it joins that one as a div now.
void joinDocumentBody(Document* doc, DocNode* body) {
  DocNode* docBody = locateBody(doc);
  if (!docBody || docBody == body) return;
  renameElement(doc, body, TAG_DIV, false, false);
  relocateToBody(doc, body);
}

}  // namespace

void parseNoFramesContent(Document* doc, DocNode* noframes, LexMode mode) {
  // Inside the body (under inline elements, which hand it their own parse)
  // it holds block content, as one the body reads itself does: no body of
  // its own, which would read back as a body in the body.
  if (hasAncestorWithId(noframes, TAG_BODY)) {
    parseBlockContent(doc, noframes, mode);
    return;
  }
  Scanner* sc = scannerOf(doc);
  if (optionGetInt(doc, OPT_ACCESSIBILITY_CHECK) == 0) doc->accessFindings |= ACCESS_NOFRAMES;
  for (;;) {
    DocNode* token = nextToken(doc, LEX_SKIP_SPACE);
    if (!token) {
      reportTagWarning(doc, noframes, nullptr, MSG_MISSING_ENDTAG_FOR);
      return;
    }
    if (isEndTag(token) && sameDef(token, noframes)) {
      freeToken(doc, token);
      noframes->closed = true;
      trimBoundarySpace(noframes, doc);
      return;
    }
    if (hasId(token, TAG_FRAME) || hasId(token, TAG_FRAMESET)) {
      trimBoundarySpace(noframes, doc);
      if (isEndTag(token)) {
        discardToken(doc, noframes, token);
        return;
      }
      reportTagWarning(doc, noframes, token, MSG_MISSING_ENDTAG_BEFORE);
      pushBackToken(doc);
      return;
    }
    if (hasId(token, TAG_HTML)) {
      if (isStartOrEmptyTag(token))
        discardToken(doc, noframes, token);
      else
        freeToken(doc, token);
      continue;
    }
    if (placeIncidentalNode(noframes, token)) continue;
    if (hasId(token, TAG_BODY) && token->kind == NODE_START) {
      bool seenEnd = sc->bodyEnded;
      DocNode* earlier = locateBody(doc);
      appendChild(noframes, token);
      parseElementContent(token, doc, LEX_SKIP_SPACE);
      if (seenEnd || earlier) joinDocumentBody(doc, token);
      continue;
    }
    if ((!token->elemDef && !isText(token)) || isEndTag(token)) {
      discardToken(doc, noframes, token);
      continue;
    }
    if (!sc->bodyEnded) {
      pushBackToken(doc);
      // A body a frame broke off goes on: a second one would read back as
      // a body inside the first.
      DocNode* body = noframes->lastChild;
      DocNode* earlier = nullptr;
      if (!(hasId(body, TAG_BODY) && !body->closed)) {
        earlier = locateBody(doc);
        body = newInferredElement(doc, TAG_BODY);
        if (optionGetBool(doc, OPT_OUTPUT_XML))
          reportTagWarning(doc, noframes, body, MSG_INSERTING_TAG);
        appendChild(noframes, body);
      }
      parseElementContent(body, doc, LEX_SKIP_SPACE);
      if (earlier) joinDocumentBody(doc, body);
      continue;
    }
    // After the body, head elements go to the head, as the body would
    // have sent them.
    if (isStartOrEmptyTag(token) && hasModel(token, MODEL_HEAD)) {
      relocateToHead(doc, noframes, token);
      continue;
    }
    DocNode* docBody = locateBody(doc);
    // The structure's own tags (a second head) have no place in the body.
    if (!docBody || hasModel(token, MODEL_HTML)) {
      discardToken(doc, noframes, token);
      continue;
    }
    if (isText(token)) {
      pushBackToken(doc);
      token = newInferredElement(doc, TAG_P);
      reportTagWarning(doc, noframes, token, MSG_CONTENT_AFTER_BODY);
    } else if (hasModel(token, MODEL_TABLE | MODEL_ROW | MODEL_LIST | MODEL_DEFLIST) ||
               hasId(token, TAG_INPUT)) {
      // Table parts, list items and inputs get the container the body would
      // give them on the next reading.
      pushBackToken(doc);
      const TagId container = hasId(token, TAG_INPUT)          ? TAG_FORM
                              : hasModel(token, MODEL_LIST)    ? TAG_UL
                              : hasModel(token, MODEL_DEFLIST) ? TAG_DL
                                                               : TAG_TABLE;
      token = newInferredElement(doc, container);
      reportTagWarning(doc, noframes, token, MSG_INSERTING_TAG);
    } else if (!hasModel(token, MODEL_BLOCK | MODEL_INLINE) || hasId(token, TAG_PARAM)) {
      // What else the body cannot hold (an option, a frame), it drops.
      discardToken(doc, noframes, token);
      continue;
    }
    appendChild(docBody, token);
    parseElementContent(token, doc, LEX_SKIP_SPACE);
  }
}
}  // namespace vemo::engine
