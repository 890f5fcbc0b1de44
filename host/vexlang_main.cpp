// vexlang: the engine on the command line.
//
//   vexlang run [-I DIR]... [--il] [--timeout SECONDS] FILE
//                                         run a script as the window's run command does
//   vexlang il [-I DIR]... [--indent] FILE  the intermediate program of FILE
//   vexlang eval EXPR                     the value of an expression
//   vexlang demo                          the demonstration script the window starts with
//   vexlang doc                           the library reference (Markdown)
//   vexlang --version                     the version the program was built as
//
// One table lists the subcommands; each gets the arguments after its name and
// returns the exit code. FILE "-" reads standard input. Standard output carries
// only what the program is asked for: a script's ShowMessage texts, the IL, the
// value. Diagnostics go to standard error in one format so editors and scripts
// can parse them: "FILE:LINE:COL: error: MESSAGE" for a compile error with a
// position (FILE is the unit's name when the error lies in a unit), "FILE:
// error: MESSAGE" without one, "FILE:LINE:COL: runtime error: MESSAGE" for an
// error while running (the position of the main program's statement that was
// executing). Text is UTF-8. Exit codes: 0 success, 1 the script could not be
// read or compiled, 2 it failed while running, 64 a usage error.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/vx_helpers.h"
#include "engine/vx_iinterpreter.h"
#include "frontend/vx_iilparser.h"
#include "host/vx_hostdoc.h"
#include "host/vx_hostlogic.h"
#include "libraries/vx_isysrtti_functions.h"
#include "rtl/vx_classes.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_streams.h"
#include "vexlang/vx_version.h"

using namespace vx;

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitRuntime = 2;
constexpr int kExitUsage = 64;

// A command's objects (the host, its script object, the built program, the
// per-thread library unit) are not torn down one by one when it is done: the
// process ends right after, and its end gives all memory back at once. After a
// large compile the teardown costs a tenth of the run. Under a sanitizer they
// are destroyed, so that the leak check sees every block come back.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kTearDownAtExit = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kTearDownAtExit = true;
#else
constexpr bool kTearDownAtExit = false;
#endif
#else
constexpr bool kTearDownAtExit = false;
#endif

// Owns an object the way a unique_ptr does, except that it lets go of it at the
// end of its scope when the process skips its teardown (see kTearDownAtExit).
template <class T>
class TKeptUntilExit {
public:
  template <class... A>
  explicit TKeptUntilExit(A&&... Args) : FObject(std::make_unique<T>(std::forward<A>(Args)...)) {}
  ~TKeptUntilExit() {
    if (!kTearDownAtExit) (void)FObject.release();
  }
  TKeptUntilExit(const TKeptUntilExit&) = delete;
  TKeptUntilExit& operator=(const TKeptUntilExit&) = delete;
  T& operator*() const noexcept { return *FObject; }

private:
  std::unique_ptr<T> FObject;
};

void WriteOut(std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stdout); }

// A diagnostic line; standard output is flushed first so the two streams
// interleave in the order things happened.
void Diagnostic(const std::string& where, const char* kind, const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s: %s\n", where.c_str(), kind, message.c_str());
}
void Error(const std::string& where, const std::string& message) { Diagnostic(where, "error", message); }

// The script object's compile error, named after the unit it lies in.
void ReportCompileError(const std::string& file, const TvxScript& script) {
  std::string where = script.ErrorUnit().empty() ? file : script.ErrorUnit().toUtf8();
  if (!script.ErrorPos().empty()) where += ":" + script.ErrorPos().toUtf8();
  Error(where, script.ErrorMsg().toUtf8());
}

void ReportRuntimeError(const std::string& file, const String& pos, const std::string& message) {
  Diagnostic(pos.empty() ? file : file + ":" + pos.toUtf8(), "runtime error", message);
}

// How a file is named in diagnostics.
std::string DisplayName(const std::string& file) { return file == "-" ? "<stdin>" : file; }

// The bytes of FILE ("-": standard input); false (after saying why) when it
// cannot be read.
bool ReadBytes(const std::string& file, std::string& bytes) {
  int fd = file == "-" ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Error(DisplayName(file), std::string("cannot open file: ") + std::strerror(errno));
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    Error(DisplayName(file), "cannot read file: Is a directory");
    if (fd != STDIN_FILENO) ::close(fd);
    return false;
  }
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      Error(DisplayName(file), std::string("cannot read file: ") + std::strerror(errno));
      if (fd != STDIN_FILENO) ::close(fd);
      return false;
    }
    bytes.append(buf, static_cast<size_t>(n));
  }
  if (fd != STDIN_FILENO) ::close(fd);
  return true;
}

// The options run and il share.
struct TOptions {
  std::string File;
  std::vector<std::string> IncludeDirs;
  bool IL = false;      // run: build from IL
  bool Indent = false;  // il: indented output
  double Timeout = 0;   // run: seconds the script may take (0: no limit)
};

// A positive number of seconds, as "--timeout" takes it.
bool ParseSeconds(const std::string& text, double& seconds) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  seconds = std::strtod(text.c_str(), &end);
  return errno == 0 && end && *end == '\0' && seconds > 0 && seconds < 1e9;
}

// False when the arguments do not fit: a FILE, "-I DIR" (or "-IDIR") any number
// of times, and the flags the subcommand allows (forRun: --il and --timeout SECONDS).
bool ParseOptions(const std::vector<std::string>& args, bool forRun, bool allowIndent, TOptions& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-I") {
      if (++i == args.size()) return false;
      o.IncludeDirs.push_back(args[i]);
    } else if (a.starts_with("-I")) {
      o.IncludeDirs.push_back(a.substr(2));
    } else if (forRun && a == "--il") {
      o.IL = true;
    } else if (allowIndent && a == "--indent") {
      o.Indent = true;
    } else if (forRun && a == "--timeout") {
      if (++i == args.size() || !ParseSeconds(args[i], o.Timeout)) return false;
    } else if (o.File.empty() && (a == "-" || !a.starts_with("-"))) {
      o.File = a;
    } else {
      return false;
    }
  }
  return !o.File.empty();
}

void AddIncludeDirs(TvxScript& script, const TOptions& o) {
  for (const std::string& d : o.IncludeDirs) script.IncludePath()->Add(String::fromUtf8(d));
}

// ShowMessage writes its text and one line feed to standard output.
void ShowOnStdout(const String& text) {
  std::string bytes = text.toUtf8();
  bytes += '\n';
  WriteOut(bytes);
}

int RunScript(const std::vector<std::string>& args) {
  TOptions o;
  if (!ParseOptions(args, true, false, o)) return -1;
  const std::string name = DisplayName(o.File);
  std::string bytes;
  if (!ReadBytes(o.File, bytes)) return kExitFailure;

  vxSetShowMessageHandler(ShowOnStdout);
  TvxHeadlessSurface surface;
  TKeptUntilExit<TvxHost> kept(surface);
  TvxHost& host = *kept;
  TvxScript& script = host.Script();
  // The time limit ends the script the way a host's Stop does, then reports
  // "Time limit exceeded" at the statement it was on.
  script.SetTimeLimit(o.Timeout);
  try {
    bool ok;
    if (o.IL) {
      host.Prepare(String());
      AddIncludeDirs(script, o);
      TMemoryStream in;
      in.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
      in.SetPosition(0);
      ok = script.SetILCode(&in);
    } else {
      host.Prepare(vxDecodeText(bytes));
      // The script's lines hold the text now: the file's bytes would only
      // add a copy of it to the compile's peak.
      std::string().swap(bytes);
      AddIncludeDirs(script, o);
      ok = script.Compile();
    }
    if (!ok) {
      ReportCompileError(name, script);
      return kExitFailure;
    }
  } catch (const Exception& e) {  // an unknown language
    Error(name, e.Message().toUtf8());
    return kExitFailure;
  }

  try {
    script.Execute();
  } catch (const Exception& e) {
    ReportRuntimeError(name, script.ErrorPos(), e.Message().toUtf8());
    return kExitRuntime;
  } catch (const std::bad_alloc&) {
    ReportRuntimeError(name, script.ErrorPos(), "Out of memory");
    return kExitRuntime;
  } catch (const std::exception& e) {
    ReportRuntimeError(name, script.ErrorPos(), e.what());
    return kExitRuntime;
  }
  std::fflush(stdout);
  return 0;
}

int RunIL(const std::vector<std::string>& args) {
  TOptions o;
  if (!ParseOptions(args, false, true, o)) return -1;
  const std::string name = DisplayName(o.File);
  std::string bytes;
  if (!ReadBytes(o.File, bytes)) return kExitFailure;

  TvxScript script;
  script.Lines()->SetText(vxDecodeText(bytes));
  AddIncludeDirs(script, o);
  try {
    TvxILParser translator(&script);
    translator.SelectLanguage(script.SyntaxType());
    if (!translator.MakeILScript(script.Lines()->Text())) {
      script.StoreCompileResult(translator.Result());
      ReportCompileError(name, script);
      return kExitFailure;
    }
    TMemoryStream out;
    translator.ILScript()->SetAutoIndent(o.Indent);
    translator.ILScript()->SaveToStream(&out);
    WriteOut(out.Bytes());
    if (!out.Bytes().ends_with('\n')) WriteOut("\n");  // the unindented document is one line
  } catch (const Exception& e) {
    Error(name, e.Message().toUtf8());
    return kExitFailure;
  }
  return 0;
}

int RunEval(const std::vector<std::string>& args) {
  if (args.size() != 1) return -1;
  vxSetShowMessageHandler(ShowOnStdout);
  TvxHeadlessSurface surface;
  TvxHost host(surface);
  host.Prepare(String());
  TvxScript& script = host.Script();
  try {
    const Variant v = script.Evaluate(String::fromUtf8(args[0]));
    if (script.EvaluteRiseError()) {
      Error("eval", v.AsString().toUtf8());
      return kExitFailure;
    }
    ShowOnStdout(vxValueText(v));
  } catch (const Exception& e) {
    ReportRuntimeError("eval", String(), e.Message().toUtf8());
    return kExitRuntime;
  } catch (const std::exception& e) {
    ReportRuntimeError("eval", String(), e.what());
    return kExitRuntime;
  }
  return 0;
}

int RunDemo(const std::vector<std::string>& args) {
  if (!args.empty()) return -1;
  WriteOut(vxDefaultScriptText().toUtf8());
  return 0;
}

int RunDoc(const std::vector<std::string>& args) {
  if (!args.empty()) return -1;
  WriteOut(vxLibraryReference(*vxGlobalUnit()).toUtf8());
  return 0;
}

struct TCommand {
  const char* Name;
  const char* Usage;
  int (*Run)(const std::vector<std::string>& args);  // -1: the arguments do not fit
};

const TCommand kCommands[] = {
    {"run", "vexlang run [-I DIR]... [--il] [--timeout SECONDS] FILE\n"
            "                                          run a script (--il: FILE holds IL; --timeout: stop it\n"
            "                                          after SECONDS with \"Time limit exceeded\", exit status 2)",
     RunScript},
    {"il", "vexlang il [-I DIR]... [--indent] FILE   print the intermediate program of FILE", RunIL},
    {"eval", "vexlang eval EXPR                       print the value of an expression", RunEval},
    {"demo", "vexlang demo                            print the demonstration script", RunDemo},
    {"doc", "vexlang doc                             print the library reference (Markdown)", RunDoc},
};

void PrintUsage(std::FILE* to) {
  std::fprintf(to, "usage:\n");
  for (const TCommand& c : kCommands) std::fprintf(to, "  %s\n", c.Usage);
  std::fprintf(to, "  vexlang --version                       print the version\n");
  std::fprintf(to, "FILE \"-\" reads standard input. Exit status: 0 success, 1 not read or not compiled,\n"
                   "2 failed while running, 64 wrong arguments.\n");
}

// Number and date formats, and upper-casing of names, follow the user's
// locale, and so do the system's messages: only those categories are read from
// the environment, and each costs start-up time. A category the environment
// sets to the C locale (or a C.<codeset> one, which reads the same for numbers,
// dates, currency and messages) keeps the C locale it starts with; the
// character classes are always read, since the code set matters there.
void UseEnvironmentLocale() {
  std::setlocale(LC_CTYPE, "");
  struct Category {
    int Id;
    const char* Variable;
  };
  for (const Category c : {Category{LC_NUMERIC, "LC_NUMERIC"}, Category{LC_TIME, "LC_TIME"},
                           Category{LC_MONETARY, "LC_MONETARY"}, Category{LC_MESSAGES, "LC_MESSAGES"}}) {
    // The name setlocale(c, "") would take: LC_ALL, the category's own, LANG.
    const char* name = "";
    for (const char* v : {std::getenv("LC_ALL"), std::getenv(c.Variable), std::getenv("LANG")})
      if (v && *v) {
        name = v;
        break;
      }
    const bool plainC =
        !*name || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0 || std::strncmp(name, "C.", 2) == 0;
    if (!plainC) std::setlocale(c.Id, "");
  }
}

int Usage() {
  PrintUsage(stderr);
  return kExitUsage;
}

}  // namespace

#ifdef VX_PGO_GENERATE
extern "C" void __gcov_dump(void);
#endif

int main(int argc, char** argv) {
  UseEnvironmentLocale();
  // Standard output carries the scripts' ShowMessage texts and nothing else.
  vxSetDiagnosticHandler([](const char* Line) { std::fprintf(stderr, "%s\n", Line); });
  if (argc < 2) return Usage();
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(stdout);
    return 0;
  }
  if (name == "--version") {
    std::printf("vexlang %s\n", VEXLANG_VERSION_STRING);
    return 0;
  }
  for (const TCommand& c : kCommands)
    if (name == c.Name) {
      // Scripts run on a thread with a large stack, so that deep recursion
      // (100,000 levels) works before the "Stack overflow" error.
      const std::vector<std::string> args(argv + 2, argv + argc);
      int rc = 0;
      vxRunOnLargeStack([&] {
        rc = c.Run(args);
        if (!kTearDownAtExit && rc >= 0) {
          // Ends here, before the thread's own objects are destroyed.
          std::fflush(stdout);
          std::fflush(stderr);
#ifdef VX_PGO_GENERATE
          __gcov_dump();  // an instrumented build records its profile at a normal exit only
#endif
          std::_Exit(rc);
        }
      });
      return rc < 0 ? Usage() : rc;
    }
  return Usage();
}
