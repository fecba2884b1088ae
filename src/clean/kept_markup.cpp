// Markup kept as written (template content, svg and math subtrees) is read
// as raw text; before printing it is made balanced, and well-formed XML when
// the output is XML, without otherwise touching what the author wrote.

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "clean/clean.h"
#include "dict/entities.h"
#include "dict/html5.h"
#include "engine/document.h"
#include "lexer/charclass.h"
#include "lexer/node.h"
#include "lexer/scanner.h"
#include "lexer/tree.h"
#include "util/str.h"

namespace vemo::engine {

namespace {

// Turns a stretch of raw markup into balanced markup in one forward pass, without building a tree.
// The main loop offers each less-than sign to the readers for comments, tags and the like, and
// hands ampersands to the reference writer; other characters are copied, or escaped for XML. Start
// tags push their name on a stack, end tags pop it, and whatever is still open when the text runs
// out is closed then. A reader that cannot finish its construct leaves position and output
// untouched, so the loop can write the sign as plain text.
bool isNameStart(char c) {
  // Plain char may be signed; without the cast the bytes of a UTF-8 sequence would be negative and
  // fail the 0x80 test.
  unsigned char u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u >= 0x80;
}

bool isNamePart(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return isNameStart(c) || (u >= '0' && u <= '9') || u == '-' || u == '.' || u == ':';
}

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isHtmlVoid(const std::string& name) {
  static constexpr const char* voids[] = {"area",  "base",   "br",    "col",  "embed",
                                          "hr",    "img",    "input", "link", "meta",
                                          "param", "source", "track", "wbr"};
  for (const char* v : voids)
    if (strCompareNoCase(v, name.c_str()) == 0) return true;
  return false;
}

class Balancer {
 public:
  Balancer(const char* text, size_t length, int flags)
      : p_(text),
        end_(text + length),
        xml_((flags & KEPT_XML) != 0),
        htmlVoids_((flags & KEPT_HTML_VOIDS) != 0) {}

  // Good for one call only: it consumes the input and moves the output string out of the object.
  std::string run() {
    while (p_ < end_) {
      if (*p_ == '<' && readMarkup()) continue;
      if (*p_ == '&') {
        reference();
        continue;
      }
      if (*p_ == '<') {
        out_ += xml_ ? "&lt;" : "<";
      } else if (*p_ == '>' && xml_) {
        out_ += "&gt;";
      } else {
        out_ += *p_;
      }
      ++p_;
    }
    while (!open_.empty()) closeTop();
    return std::move(out_);
  }

 private:
  // Borrowed text, bounded by end_ and not by a terminating zero, so each look ahead has to be
  // checked against end_.
  const char* p_;
  const char* end_;
  bool xml_;
  bool htmlVoids_;
  std::string out_;
  std::vector<std::string> open_;
  // Holds how often each name occurs in open_, with no entry for zero. It tells an unmatched end
  // tag without a search of the stack, so push and closeTop must change both together.
  std::unordered_map<std::string, size_t> openCount_;

  bool startsWith(const char* s) const {
    size_t n = std::strlen(s);
    return size_t(end_ - p_) >= n && std::memcmp(p_, s, n) == 0;
  }

  // Copies a construct that runs to `close`; false when it never ends.
  bool copyUntil(const char* close) {
    size_t n = std::strlen(close);
    for (const char* q = p_; q + n <= end_; ++q) {
      if (std::memcmp(q, close, n) == 0) {
        out_.append(p_, size_t(q + n - p_));
        p_ = q + n;
        return true;
      }
    }
    return false;
  }

  // Expects a less-than sign at p_. A true answer means p_ has moved past the construct; on false
  // the loop writes the sign and goes on one character later.
  bool readMarkup() {
    if (startsWith("<!--")) return copyUntil("-->");
    if (startsWith("<![CDATA[")) return copyUntil("]]>");
    if (startsWith("<?")) return copyUntil("?>");
    if (p_ + 1 < end_ && p_[1] == '/') return endTag();
    if (p_ + 1 < end_ && isNameStart(p_[1])) return startTag();
    return false;
  }

  std::string readName(const char*& q) const {
    const char* start = q;
    while (q < end_ && isNamePart(*q)) ++q;
    return std::string(start, size_t(q - start));
  }

  void push(const std::string& name) {
    open_.push_back(name);
    ++openCount_[name];
  }

  void closeTop() {
    const std::string& name = open_.back();
    out_ += "</";
    out_ += name;
    out_ += '>';
    if (--openCount_[name] == 0) openCount_.erase(name);
    // The pop comes last because name refers to the string it destroys.
    open_.pop_back();
  }

  // With a and then b open, an end tag for a writes the end tags of b and a, in that order.
  // Anything between the name and the closing sign is skipped.
  bool endTag() {
    const char* q = p_ + 2;
    if (q >= end_ || !isNameStart(*q)) return false;
    std::string name = readName(q);
    while (q < end_ && *q != '>') ++q;
    if (q >= end_) return false;
    p_ = q + 1;
    // An end tag nothing opened is dropped; one that closes an outer
    // element closes the inner ones first.
    if (openCount_.count(name) == 0) return true;
    while (open_.back() != name) closeTop();
    closeTop();
    return true;
  }

  // Collects the attributes in a local string and writes nothing until the closing sign is found,
  // so a tag cut short by the end of the text can still be refused.
  bool startTag() {
    const char* q = p_ + 1;
    std::string name = readName(q);
    std::string attrs;
    std::vector<std::string> seen;
    bool selfClosing = false;
    for (;;) {
      while (q < end_ && isSpace(*q)) ++q;
      if (q >= end_) return false;
      if (*q == '>') {
        ++q;
        break;
      }
      if (*q == '/' && q + 1 < end_ && q[1] == '>') {
        selfClosing = true;
        q += 2;
        break;
      }
      if (*q == '/') {
        ++q;
        continue;
      }
      const char* nameStart = q;
      while (q < end_ && !isSpace(*q) && *q != '=' && *q != '>' &&
             !(*q == '/' && q + 1 < end_ && q[1] == '>'))
        ++q;
      std::string attrName(nameStart, size_t(q - nameStart));
      const char* afterName = q;
      while (q < end_ && isSpace(*q)) ++q;
      std::string value;
      bool hasValue = false;
      char quote = 0;
      if (q < end_ && *q == '=') {
        ++q;
        while (q < end_ && isSpace(*q)) ++q;
        if (q < end_ && (*q == '"' || *q == '\'')) {
          quote = *q++;
          const char* v = q;
          while (q < end_ && *q != quote) ++q;
          if (q >= end_) return false;
          value.assign(v, size_t(q - v));
          ++q;
        } else {
          // Only a space or the closing sign ends an unquoted value, so in href=x/ before that
          // sign the slash belongs to the value and the tag does not close itself.
          const char* v = q;
          while (q < end_ && !isSpace(*q) && *q != '>') ++q;
          value.assign(v, size_t(q - v));
        }
        hasValue = true;
      } else {
        // No equals sign followed, so the spaces just skipped are given back and the next round
        // starts right after the name.
        q = afterName;
      }
      if (attrName.empty()) {
        if (q < end_) ++q;  // a stray character among the attributes
        continue;
      }
      if (xml_) {
        bool valid = isNameStart(attrName[0]);
        for (char c : attrName) valid = valid && isNamePart(c);
        bool repeated = false;
        // XML forbids two attributes of one name in a tag; the first is kept and later ones are
        // left out with their values.
        for (const std::string& s : seen) repeated = repeated || s == attrName;
        if (!valid || repeated) continue;
        seen.push_back(attrName);
        attrs += ' ';
        attrs += attrName;
        attrs += "=\"";
        // XML has no attribute without a value, so a bare checked becomes checked="checked".
        appendAttrValue(attrs, hasValue ? value : attrName, quote);
        attrs += '"';
      } else {
        attrs += ' ';
        attrs.append(nameStart, size_t(afterName - nameStart));
        if (hasValue) {
          attrs += '=';
          if (quote) attrs += quote;
          attrs += value;
          if (quote) attrs += quote;
        }
      }
    }
    p_ = q;
    // A void element never gets an end tag, so it must not reach the stack, where it would enclose
    // all that follows. A stray end tag for it is then dropped as unmatched.
    if (!selfClosing && htmlVoids_ && isHtmlVoid(name)) selfClosing = true;
    out_ += '<';
    out_ += name;
    out_ += attrs;
    if (selfClosing) {
      out_ += xml_ && htmlVoids_ ? " />" : "/>";
    } else {
      out_ += '>';
      push(name);
    }
    return true;
  }

  // A value re-quoted with double quotes: its own double quotes and stray
  // ampersands and less-than signs become references.
  void appendAttrValue(std::string& to, const std::string& value, char quote) {
    (void)quote;
    for (size_t i = 0; i < value.size(); ++i) {
      char c = value[i];
      if (c == '"') {
        to += "&quot;";
      } else if (c == '<') {
        to += "&lt;";
      } else if (c == '&') {
        size_t used = 0;
        std::string ref = referenceText(value.data() + i, value.data() + value.size(), &used);
        to += ref;
        // The loop adds the last step itself: for &lt; used is 4, so i moves by 3 and then by 1.
        // used is at least 1, so the subtraction cannot wrap.
        i += used - 1;
      } else {
        to += c;
      }
    }
  }

  // The XML form of a reference at `q`: kept when XML knows it, a numeric
  // reference for a named one it does not, "&amp;" for a bare ampersand.
  std::string referenceText(const char* q, const char* end, size_t* used) const {
    const char* r = q + 1;
    if (r < end && *r == '#') {
      const char* digits = r + 1;
      bool hex = digits < end && (*digits == 'x' || *digits == 'X');
      if (hex) ++digits;
      const char* d = digits;
      while (d < end && (hex ? std::isxdigit(static_cast<unsigned char>(*d))
                             : isDigit(static_cast<unsigned char>(*d))))
        ++d;
      // Without a digit and a semicolon it is no reference: for XML, &#; comes out as &amp;#;
      // instead.
      if (d > digits && d < end && *d == ';') {
        *used = size_t(d + 1 - q);
        return std::string(q, *used);
      }
    } else {
      const char* n = r;
      while (n < end && (std::isalnum(static_cast<unsigned char>(*n)))) ++n;
      if (n > r && n < end && *n == ';') {
        std::string name(r, size_t(n - r));
        *used = size_t(n + 1 - q);
        if (!xml_ || name == "amp" || name == "lt" || name == "gt" || name == "quot" ||
            name == "apos")
          return std::string(q, *used);
        // For XML, &nbsp; becomes &#160;, since XML predefines just the five names tested above.
        // An unknown name uses up the ampersand alone and the rest follows as text, so &foo;
        // becomes &amp;foo;.
        if (const EntityDef* entity = lookupEntity(name.c_str()))
          return "&#" + std::to_string(entity->code) + ";";
        *used = 1;
        return "&amp;";
      }
    }
    *used = 1;
    return xml_ ? "&amp;" : "&";
  }

  void reference() {
    size_t used = 0;
    out_ += referenceText(p_, end_, &used);
    p_ += used;
  }
};

}  // namespace

// Null text gives an empty string whatever the length. The input is not changed; fixKeptMarkupAt
// compares the result with it byte by byte and replaces the text node only when they differ.
std::string balanceKeptMarkup(const char* text, size_t length, int flags) {
  if (!text) return std::string();
  return Balancer(text, length, flags).run();
}
}  // namespace vemo::engine
