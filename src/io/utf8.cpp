// The UTF-8 decoder and encoder shared by the readers, the writers, the
// Scanner's text buffer and the string builders of the repair passes.

#include "io/stream.h"
#include "util/chars.h"

namespace vemo::engine {

namespace {

struct LeadInfo {
  int length;      // bytes in the whole sequence
  uint32_t bits;   // value bits carried by the lead byte
  bool malformed;  // a lead that can never start a valid sequence
};

LeadInfo classifyLead(uint32_t lead) {
  if (lead < 0x80) return {1, lead, false};
  if ((lead & 0xE0) == 0xC0) return {2, lead & 0x1F, false};
  if ((lead & 0xF0) == 0xE0) return {3, lead & 0x0F, false};
  if ((lead & 0xF8) == 0xF0) return {4, lead & 0x07, false};
  if ((lead & 0xFC) == 0xF8) return {5, lead & 0x03, true};
  if ((lead & 0xFE) == 0xFC) return {6, lead & 0x01, true};
  return {1, lead, true};  // stray continuation byte, 0xFE or 0xFF
}

bool isContinuation(int byte) {
  return byte >= 0 && (byte & 0xC0) == 0x80;
}

// The smallest value each length may carry; anything below is an overlong
// form. Lengths 5 and 6 are malformed before they get here.
bool wellFormed(uint32_t value, int length) {
  static constexpr uint32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (value == 0xFFFE || value == 0xFFFF || value > 0x10FFFF) return false;
  return length <= 4 && value >= minimum[length];
}

}  // namespace

int decodeUtf8Char(const unsigned char* p, uint32_t* ch) {
  LeadInfo lead = classifyLead(p[0]);
  uint32_t value = lead.bits;
  bool failed = lead.malformed;
  int used = 0;  // continuation bytes accepted
  for (int i = 1; i < lead.length; ++i) {
    // A NUL or non-continuation byte ends the sequence; it is not consumed.
    if (!isContinuation(p[i])) {
      failed = true;
      break;
    }
    value = (value << 6) | (p[i] & 0x3F);
    ++used;
  }
  if (!failed && !wellFormed(value, lead.length)) failed = true;
  *ch = failed ? REPLACEMENT_CHARACTER : value;
  return used;
}

bool decodeUtf8FromSource(uint32_t first, InputSource* source, uint32_t* ch, int* count) {
  LeadInfo lead = classifyLead(first & 0xFF);
  uint32_t value = lead.bits;
  bool failed = lead.malformed;
  int consumed = 1;
  for (int i = 1; i < lead.length; ++i) {
    if (source->endOfInput(source->data)) break;  // truncated: caught by the range test
    int byte = source->getByte(source->data);
    if (!isContinuation(byte)) {
      // The offending byte starts the next character.
      if (byte >= 0) source->ungetByte(byte, source->data);
      failed = true;
      break;
    }
    value = (value << 6) | (uint32_t(byte) & 0x3F);
    ++consumed;
  }
  if (!failed && !wellFormed(value, lead.length)) failed = true;
  *ch = value;
  if (count) *count = consumed;
  return !failed;
}

bool encodeUtf8ToSink(uint32_t c, unsigned char* buf, OutputSink* sink, int* count) {
  unsigned char scratch[8];
  unsigned char* out = buf ? buf : scratch;
  int length = 0;
  bool refused = false;
  if (c <= 0x7F) {
    out[0] = static_cast<unsigned char>(c);
    length = 1;
  } else if (c <= 0x7FF) {
    out[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
    out[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    length = 2;
  } else if (c <= 0xFFFF) {
    out[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
    out[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    length = 3;
    refused = (c == 0xFFFE || c == 0xFFFF);
  } else if (c <= 0x1FFFFF) {
    out[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
    out[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    length = 4;
    refused = c > 0x10FFFF;
  } else if (c <= 0x3FFFFFF) {
    out[0] = static_cast<unsigned char>(0xF8 | (c >> 24));
    out[1] = static_cast<unsigned char>(0x80 | ((c >> 18) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
    out[3] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    out[4] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    length = 5;
    refused = true;
  } else if (c <= 0x7FFFFFFF) {
    out[0] = static_cast<unsigned char>(0xFC | (c >> 30));
    out[1] = static_cast<unsigned char>(0x80 | ((c >> 24) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | ((c >> 18) & 0x3F));
    out[3] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
    out[4] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    out[5] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    length = 6;
    refused = true;
  } else {
    refused = true;  // no UTF-8 form at all, END_OF_INPUT among them
  }
  if (count) *count = length;
  if (!refused && sink && sink->putByte) {
    for (int i = 0; i < length; ++i) sink->putByte(out[i], sink->data);
  }
  return !refused;
}

bool encodeUtf8Char(uint32_t c, unsigned char* buf, int* count) {
  return encodeUtf8ToSink(c, buf, nullptr, count);
}

// Encodes through a scratch buffer so that callers need room for four bytes
// only: refused values may fill up to six.
unsigned char* putUtf8Char(unsigned char* out, uint32_t c) {
  unsigned char bytes[8];
  int count = 0;
  if (encodeUtf8Char(c, bytes, &count)) {
    for (int i = 0; i < count; ++i) out[i] = bytes[i];
    return out + count;
  }
  out[0] = 0xEF;
  out[1] = 0xBF;
  out[2] = 0xBD;
  return out + 3;
}
}  // namespace vemo::engine
