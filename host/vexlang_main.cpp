// vexlang: the engine on the command line.
//
//   vexlang il FILE [--indent]   the intermediate program of FILE
//
// One table lists the subcommands; each gets the arguments after its name and
// returns the exit code. Errors follow one format so editors and scripts can
// parse them: "FILE:LINE:COL: error: MESSAGE" for an error with a position (FILE
// is the unit's name when the error lies in a unit), "FILE: error: MESSAGE"
// without one. Output is UTF-8. Exit codes: 0 success, 1 the script could not be
// read or translated, 64 a usage error.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/vx_iinterpreter.h"
#include "frontend/vx_iilparser.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_streams.h"

using namespace vx;

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 64;

void Error(const std::string& where, const std::string& message) {
  std::fprintf(stderr, "%s: error: %s\n", where.c_str(), message.c_str());
}

// The script object's compile error, named after the unit it lies in.
void ReportCompileError(const std::string& file, const TvxScript& script) {
  std::string where = script.ErrorUnit().empty() ? file : script.ErrorUnit().toUtf8();
  if (!script.ErrorPos().empty()) where += ":" + script.ErrorPos().toUtf8();
  Error(where, script.ErrorMsg().toUtf8());
}

// Loads FILE into the script's lines; false (after saying why) when it cannot.
bool LoadScript(const std::string& file, TvxScript& script) {
  std::ifstream probe(file, std::ios::binary);
  if (!probe) {
    Error(file, std::string("cannot open file: ") + std::strerror(errno));
    return false;
  }
  script.Lines()->LoadFromFile(String::fromUtf8(file));
  return true;
}

void WriteOut(std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stdout); }

int RunIL(const std::vector<std::string>& args) {
  std::string file;
  bool indent = false;
  for (const std::string& a : args) {
    if (a == "--indent")
      indent = true;
    else if (file.empty() && !a.starts_with("--"))
      file = a;
    else
      return -1;
  }
  if (file.empty()) return -1;

  TvxScript script;
  if (!LoadScript(file, script)) return kExitFailure;
  try {
    TvxILParser translator(&script);
    translator.SelectLanguage(script.SyntaxType());
    if (!translator.MakeILScript(script.Lines()->Text())) {
      ReportCompileError(file, script);
      return kExitFailure;
    }
    TMemoryStream out;
    translator.ILScript()->SetAutoIndent(indent);
    translator.ILScript()->SaveToStream(&out);
    WriteOut(out.Bytes());
    if (!out.Bytes().ends_with('\n')) WriteOut("\n");  // the unindented document is one line
  } catch (const Exception& e) {
    Error(file, e.Message().toUtf8());
    return kExitFailure;
  }
  return 0;
}

struct TCommand {
  const char* Name;
  const char* Usage;
  int (*Run)(const std::vector<std::string>& args);  // -1: the arguments do not fit
};

const TCommand kCommands[] = {
    {"il", "vexlang il FILE [--indent]   print the intermediate program of FILE", RunIL},
};

int Usage() {
  std::fprintf(stderr, "usage:\n");
  for (const TCommand& c : kCommands) std::fprintf(stderr, "  %s\n", c.Usage);
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string name = argv[1];
  for (const TCommand& c : kCommands)
    if (name == c.Name) {
      int rc = c.Run(std::vector<std::string>(argv + 2, argv + argc));
      return rc < 0 ? Usage() : rc;
    }
  return Usage();
}
