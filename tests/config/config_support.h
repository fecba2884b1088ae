#pragma once
// A Document whose messages go to a temporary file, so that tests can read
// the "Config: ..." lines back.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "config/config_file.h"
#include "config/options.h"
#include "engine/vemo.h"
#include "io/stream.h"
#include "lexer/version.h"

using namespace vemo::engine;

class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = createDocument();
    sink = std::tmpfile();
    ASSERT_NE(sink, nullptr);
    doc->messageSink = makeFileWriter(sink, ENC_ASCII, NL_LF);
  }
  void TearDown() override { releaseDocument(doc); }  // closes the sink's file

  // The messages written since the previous call.
  std::string takeMessages() {
    std::fflush(sink);
    std::fseek(sink, static_cast<long>(readOffset), SEEK_SET);
    std::string text;
    for (int ch; (ch = std::fgetc(sink)) != EOF;) text.push_back(static_cast<char>(ch));
    readOffset += text.size();
    std::fseek(sink, 0, SEEK_END);
    return text;
  }

  static std::string fixture(const char* name) { return std::string(VEMO_TEST_DIR) + "/" + name; }

  // Writes text to a fresh temporary file and returns its path.
  std::string writeTemp(const char* name, const std::string& text) {
    std::string path = ::testing::TempDir() + "vemo_config_" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return path;
  }

  int number(OptionId id) const { return optionGetInt(doc, id); }
  std::string text(OptionId id) const {
    const char* s = optionGetString(doc, id);
    return s != nullptr ? s : "<none>";
  }

  Document* doc = nullptr;
  FILE* sink = nullptr;
  size_t readOffset = 0;
};
