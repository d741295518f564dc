// render-engine: applies the engine's filters and lattice looks to PNG and JPEG files on
// either back end, and draws galleries of all of them.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "commands.h"
#include "log_sink.h"
#include "log_watch.h"
#include "status.h"

namespace {

const char kUsage[] =
    "usage: render-engine COMMAND [OPTIONS]\n"
    "\n"
    "commands:\n"
    "  --version                     the version of the tool and its engine\n"
    "  list                          every registered filter per back end, with its parameters and types\n"
    "  apply --filter NAME [--backend gles|cpu] [--param NAME=VALUE ...]\n"
    "        [--table effect:N | --table LATTICE.png] [--roi X,Y,W,H] [--quality Q] INPUT OUTPUT\n"
    "                                run a filter on a PNG or JPEG file, or on every image directly in a\n"
    "                                directory (OUTPUT is then a directory too); the output format follows\n"
    "                                OUTPUT's extension (.png, .jpg, .jpeg); --quality: JPEG 1-100, default 92\n"
    "  table --effect N OUTPUT.png   write the lattice of built-in effect N (0 = identity) as a 4096 x 64 bitmap\n"
    "  table --from LATTICE.png      check a lattice bitmap and say which effect it holds, if any\n"
    "  gallery [INPUT] OUTDIR [--backend gles|cpu] [--size N]\n"
    "                                every filter and lattice effect on INPUT (default: the test chart),\n"
    "                                with an index.html showing them side by side (INPUT shrunk to fit\n"
    "                                N x N pixels first, default 1024; --size 0 keeps it whole)\n"
    "  demo [OUTDIR]                 the gallery on the built-in test chart (default OUTDIR: render-engine-demo)\n"
    "\n"
    "Values are parsed by the parameter's type: numbers, true/false, arrays as comma lists.\n"
    "--roi X,Y,W,H counts from the top left; GLES filters draw only inside it, most CPU filters ignore it.\n"
    "Without --backend a filter runs on the back end that registers it; a name on both runs on gles.\n"
    "Exit codes: 0 done, 1 bad input or a failed run, 2 bad command line, 3 no GL for --backend gles.\n"
    "RENDER_ENGINE_LOG=debug (or verbose, info, warn, error, off; any case) shows the engine's own log on\n"
    "stderr. --version prints the tool's version.\n";

// "--help" anywhere before "--", in any command.
bool asks_for_help(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") return false;
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const char* logLevel = std::getenv("RENDER_ENGINE_LOG");
  if (logLevel != nullptr && *logLevel != '\0' && !isLogLevelName(logLevel)) {
    std::fprintf(stderr, "render-engine: RENDER_ENGINE_LOG=%s is not a log level; use one of %s\n", logLevel,
                 kLogLevelNames);
    return kExitUsage;
  }
  quietEngineLogByDefault();
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  const std::string command = args.front();
  args.erase(args.begin());
  if (command == "help" || command == "--help" || command == "-h" || asks_for_help(args)) {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  if (command == "--version" || command == "version") {
    std::printf("render-engine %s\n", RENDER_ENGINE_VERSION);
    return kExitOk;
  }
  if (command == "list") return runList(args);
  if (command == "apply") return runApply(args);
  if (command == "table") return runTable(args);
  if (command == "gallery") return runGallery(args);
  if (command == "demo") return runDemo(args);
  std::fprintf(stderr, "render-engine: unknown command \"%s\"\n\n%s", command.c_str(), kUsage);
  return kExitUsage;
}
