// A script object under the global unit whose ShowMessage output is collected,
// for tests that run the libraries through compiled scripts.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/vx_iinterpreter.h"
#include "libraries/vx_isysrtti_functions.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_sysutils.h"

namespace vx::testing_support {

class ScriptFixture : public ::testing::Test {
protected:
  TFormatSettingsScope pin{DefaultFormatSettings()};
  TvxScript script;
  std::vector<std::string> shown;
  TvxShowMessageHandler saved;
  // Registers what a case needs after the script object is cleared.
  std::function<void()> Prepare;

  void SetUp() override {
    script.SetParent(vxGlobalUnit());
    saved = vxSetShowMessageHandler([this](const String& m) { shown.push_back(m.toUtf8()); });
  }
  void TearDown() override { vxSetShowMessageHandler(saved); }

  // Compiles and runs Source; what ShowMessage showed, joined by "|". A
  // run-time error ends the output with "error: " and its class and message.
  std::string Run(const std::string& Source) {
    script.Clear();
    if (Prepare) Prepare();
    shown.clear();
    script.Lines()->SetText(String::fromUtf8(Source));
    if (!script.Compile()) return "compile error at " + script.ErrorPos().toUtf8() + ": " + script.ErrorMsg().toUtf8();
    try {
      script.Execute();
    } catch (const Exception& e) {
      shown.push_back("error: " + e.ClassName().toUtf8() + ": " + e.Message().toUtf8());
    }
    std::string r;
    for (const std::string& s : shown) r += (r.empty() ? "" : "|") + s;
    return r;
  }
};

// One script and what its ShowMessage calls showed.
struct ScriptCase {
  const char* name;
  const char* source;
  const char* output;
};

}  // namespace vx::testing_support
