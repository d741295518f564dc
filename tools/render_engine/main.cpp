// render-engine: applies the engine's filters and lattice looks to PNG and JPEG files on
// either back end, and draws galleries of all of them.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "commands.h"
#include "log_sink.h"
#include "log_watch.h"
#include "status.h"
#include "temporary_files.h"

namespace {

// One string serves both requested help (stdout) and command-line errors (stderr). The compiler
// joins the pieces, so each line needs its own \n. Numbers here are typed by hand, not taken from
// the constants: a change to kLastEffect or kLatticeLevels, for example, does not show up in this
// text until it is edited too.
const char kUsage[] =
    "usage: render-engine COMMAND [OPTIONS]\n"
    "\n"
    "commands:\n"
    "  --version                     the version of the tool and its engine\n"
    "  list [--json]                 every registered filter per back end: what it does, its parameters with\n"
    "                                types, defaults and ranges; --json: the whole parameter schema as JSON\n"
    "  apply --filter NAME [--backend gles|cpu] [--param NAME=VALUE ...]\n"
    "        [--table effect:N | --table FILE] [--roi X,Y,W,H] [--background FILE]\n"
    "        [--quality Q] [--lossless] [--png-level L] [--strip] [--to-srgb] [--in-place] [--force]\n"
    "        [--max-pixels N] [-j N] [--threads N] [--max-memory SIZE] [--strip-rows N | --whole-image]\n"
    "        [--tile-size N] INPUT OUTPUT\n"
    "                                run a filter on a PNG, JPEG or WebP file, or on every image directly in\n"
    "                                a directory (OUTPUT is then a directory too); the output format follows\n"
    "                                OUTPUT's extension (.png, .jpg, .jpeg, .webp)\n"
    "      --filter NAME ... --filter NAME2 ...\n"
    "                                more filters of the same back end, run after the first as one chain;\n"
    "                                each --param and --table goes to the --filter before it\n"
    "      --quality Q               JPEG and lossy WebP quality 1-100, default 92\n"
    "      --lossless                lossless WebP\n"
    "      --strip                   leave out the input's ICC profile and EXIF, which are otherwise carried\n"
    "                                over (the EXIF orientation set to 1, as the pixels are turned upright)\n"
    "      --to-srgb                 convert the pixels from the input's ICC profile to sRGB (lcms2) and\n"
    "                                write no profile\n"
    "      --png-level L             zlib level 0-9, default 1: fast; 6 to 9 write smaller files, slower\n"
    "      --background FILE         BackgroundBlurFilter's far image, the size of INPUT (default: INPUT\n"
    "                                blurred by the tool, radius 1/50 of its longer side)\n"
    "      --in-place                let OUTPUT be INPUT, by whatever name; refused without it\n"
    "      --force                   replace a read-only OUTPUT\n"
    "      --max-pixels N            refuse larger images: N pixels, or megapixels as in 24M (default: a\n"
    "                                quarter of this machine's memory at 8 bytes a pixel)\n"
    "      -j N, --jobs N            files run at once in a directory run on the CPU back end (default: one\n"
    "                                per core); GLES runs one file at a time on its one GL context\n"
    "      --threads N               CPU threads each file's filter splits its image over, 1-64 (default:\n"
    "                                the cores shared out among the files run at once)\n"
    "      --max-memory SIZE         pixel memory of one file's run, as in 512M (the default) or 2G: filters\n"
    "                                that work pixel by pixel ('list' says which) read, filter and write\n"
    "                                PNG and JPEG files in strips of rows that fit it; one that needs the\n"
    "                                whole image is refused when the image would not fit\n"
    "      --strip-rows N            rows per strip instead of what --max-memory gives\n"
    "      --whole-image             filter the image in one piece, as filters that need it always are\n"
    "      --tile-size N             GLES draws in tiles of at most N x N pixels (default: as large as the\n"
    "                                GL's textures); a larger image is drawn tile by tile either way\n"
    "  table --effect N [--format cube|hald|bitmap] [--size N] [--title T] OUTPUT\n"
    "                                write the lattice of built-in effect N (0 = identity): .cube text of\n"
    "                                N x N x N nodes (default 64; 17, 33, 65 ... by resampling), a level-8\n"
    "                                HALD PNG or the 4096 x 64 bitmap PNG (default: by OUTPUT's name)\n"
    "  table --from FILE             say what a lattice file holds: format, source size, domain, shaper,\n"
    "                                whether it is an identity or a built-in effect\n"
    "  gallery [INPUT] OUTDIR [--backend gles|cpu] [--size N]\n"
    "                                every filter and lattice effect on INPUT (default: the test chart),\n"
    "                                with an index.html showing them side by side (INPUT shrunk to fit\n"
    "                                N x N pixels first, default 1024; --size 0 keeps it whole)\n"
    "  demo [OUTDIR]                 the gallery on the built-in test chart (default OUTDIR: render-engine-demo)\n"
    "\n"
    "Values are parsed by the parameter's type: numbers, true/false, arrays as comma lists.\n"
    "--roi X,Y,W,H counts from the top left; GLES filters draw only inside it, most CPU filters ignore it.\n"
    "Without --backend a filter runs on the back end that registers it; a name on both runs on gles.\n"
    "Inputs are read only from regular files of at most 1 GiB. Results go to a temporary .re-XXXXXX beside\n"
    "OUTPUT, removed on any failure and on SIGINT, SIGTERM or SIGHUP, and replace OUTPUT only when complete;\n"
    "an existing OUTPUT keeps its mode, and a hard-linked one is rewritten in place, so that all its names\n"
    "show the result. Directory runs print a progress line now and then when stderr is not a terminal.\n"
    "Exit codes: 0 done, 1 bad input or a failed run, 2 bad command line, 3 no GL for --backend gles.\n"
    "Lattice files (--table FILE, table --from FILE) are told by their content: .cube text (3-D and 1-D\n"
    "tables, shapers, domains, any size; resampled tetrahedrally to 64 levels per axis) or a PNG image:\n"
    "a HALD image of level L (L^3 x L^3 pixels, L = 2 ... 16, L^2 nodes per axis, red fastest), a grid of\n"
    "L x L tiles of L^2 x L^2 pixels (the same sizes; 512 x 512 is 8 x 8 tiles of 64 x 64: tile in reading\n"
    "order = blue, x = red, y = green) or the engine's 4096 x 64 bitmap (row = red, column = green x 64 +\n"
    "blue). A square image is read as HALD or as tiles, whichever gives the smoother lattice; hald:FILE,\n"
    "tiles:FILE or bitmap:FILE say which. A JPEG lattice is refused (compression moves its colours)\n"
    "unless given as lossy:FILE. 16-bit PNGs are read through the tool's 8-bit decoder.\n"
    "RENDER_ENGINE_LOG=debug (or verbose, info, warn, error, off; any case) shows the engine's own log on\n"
    "stderr. --version prints the tool's version.\n";

// "--help" anywhere before "--", in any command.
bool asks_for_help(const std::vector<std::string>& args) {
  // Works on the raw words, before any command has parsed them. "apply --help -- x" asks for help;
  // "apply -- --help" does not, because the scan stops at "--" and the later word is left for the
  // command.
  for (const std::string& arg : args) {
    if (arg == "--") return false;
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

// Expects `args` without the command's own name. Names are matched exactly, case included, and the
// command's return value becomes the exit code of the process. The help and version words are
// answered in main and do not get this far. A new command needs a branch here and an entry in
// kUsage.
int run_command(const std::string& command, const std::vector<std::string>& args) {
  if (command == "list") return runList(args);
  if (command == "apply") return runApply(args);
  if (command == "table") return runTable(args);
  if (command == "gallery") return runGallery(args);
  if (command == "demo") return runDemo(args);
  // kUsage goes in as an argument, not as part of the format, so a percent sign added to it would
  // print as it stands.
  std::fprintf(stderr, "render-engine: unknown command \"%s\"\n\n%s", command.c_str(), kUsage);
  return kExitUsage;
}

}  // namespace

// Settles the log environment first, then answers help and version, and only then installs the
// signal handling and runs a command. Each early exit therefore happens before any command has
// started work.
int main(int argc, char** argv) {
  // Read before quietEngineLogByDefault, so that the test sees what the user set and the pointer
  // is not used after setenv may have changed the environment.
  const char* logLevel = std::getenv("RENDER_ENGINE_LOG");
  // Unset and empty both pass. A wrong name stops everything, even "help" and "--version", since
  // this test precedes them.
  if (logLevel != nullptr && *logLevel != '\0' && !isLogLevelName(logLevel)) {
    std::fprintf(stderr, "render-engine: RENDER_ENGINE_LOG=%s is not a log level; use one of %s\n", logLevel,
                 kLogLevelNames);
    return kExitUsage;
  }
  // Has to precede run_command, so that the default is in the environment before any command
  // starts its work.
  quietEngineLogByDefault();
  // Leaves out the program name: "render-engine apply --filter NAME a.png b.png" gives five words,
  // of which four remain once the command is taken off below.
  std::vector<std::string> args(argv + 1, argv + argc);
  // Must come before args.front(), which is undefined on an empty vector. Nobody asked for help
  // here, so the text goes to stderr and the exit code is the one for a bad command line.
  if (args.empty()) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  // A copy, not a reference: the erase below shifts the remaining words down, and a reference to
  // the front would then name the first option instead.
  const std::string command = args.front();
  args.erase(args.begin());
  // Tested ahead of the dispatch, so "nosuch --help" also prints the usage and exits with kExitOk
  // rather than being reported as an unknown command.
  if (command == "help" || command == "--help" || command == "-h" || asks_for_help(args)) {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  // Further words are ignored, apart from a help request, which was answered just above.
  if (command == "--version" || command == "version") {
    std::printf("render-engine %s\n", RENDER_ENGINE_VERSION);
    return kExitOk;
  }
  // In place before the command can create its first temporary, so that a signal at any point of
  // the run finds the handling installed.
  removeTemporariesOnSignals();
  // Catches only std::bad_alloc, and only when it is thrown or rethrown on this thread; an
  // exception that escapes a worker thread's function ends the process instead. Any other
  // exception type leaves main uncaught.
  try {
    return run_command(command, args);
  } catch (const std::bad_alloc&) {
    // Unwinding has removed every temporary (they are owned by objects on the stack).
    std::fputs("render-engine: out of memory (a smaller image, or fewer -j workers, may fit)\n", stderr);
    // Counts as a failed run, not as a bad command line. The message above is a fixed string, so
    // reporting the shortage needs no string to be built when memory has just run out.
    return kExitFailure;
  }
}
