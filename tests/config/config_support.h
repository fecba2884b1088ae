#pragma once
// A Document whose messages go to a temporary file, so that tests can read
// the "Config: ..." lines back.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/config_file.h"
#include "config/options.h"
#include "engine/vemo.h"
#include "io/stream.h"
#include "lexer/version.h"
#include "support/document.h"
#include "support/files.h"

using namespace vemo::engine;

class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = createDocument();
    capture = std::make_unique<vemo_test::MessageCapture>(doc, ENC_ASCII, NL_LF);
    ASSERT_NE(doc->messageSink, nullptr);
  }
  void TearDown() override { releaseDocument(doc); }  // closes the sink's file

  // The messages written since the previous call.
  std::string takeMessages() { return capture->take(); }

  static std::string fixture(const char* name) { return std::string(VEMO_TEST_DIR) + "/" + name; }

  // Writes text to a fresh temporary file and returns its path.
  std::string writeTemp(const char* name, const std::string& text) {
    std::string path = ::testing::TempDir() + "vemo_config_" + name;
    vemo_test::writeFile(path, text);
    return path;
  }

  int number(OptionId id) const { return optionGetInt(doc, id); }
  std::string text(OptionId id) const {
    const char* s = optionGetString(doc, id);
    return s != nullptr ? s : "<none>";
  }

  Document* doc = nullptr;
  std::unique_ptr<vemo_test::MessageCapture> capture;
};
