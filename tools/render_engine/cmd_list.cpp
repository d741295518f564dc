// render-engine list: every registered name per back end, with the parameters each
// filter publishes and the types it reports for them.
#include <cstdio>

#include "arguments.h"
#include "commands.h"
#include "lattice.h"
#include "parameters.h"
#include "runner.h"

namespace {

void print_parameter(const ParameterInfo& info) {
  std::printf("      %-14s %-10s %s\n", info.name.c_str(), info.typeText.c_str(), info.summary.c_str());
  if (!info.matchesCatalogue) {
    std::printf("      %-14s (the filter reports this type; its table declares another)\n", "");
  }
}

void list_backend(Backend backend, Runner* runner, const std::string& unavailable) {
  size_t count = 0;
  const CatalogueEntry* entries = catalogueEntries(&count);
  size_t names = 0;
  for (size_t i = 0; i < count; ++i) names += entries[i].backend == backend ? 1 : 0;
  std::printf("%s back end (--backend %s): %zu filter%s\n", backend == Backend::kGLES ? "GLES" : "CPU",
              backendName(backend), names, names == 1 ? "" : "s");
  if (runner != nullptr) {
    std::printf("  runs on %s\n", runner->description().c_str());
  } else {
    std::printf("  %s; types are those the filters' tables declare\n", unavailable.c_str());
  }
  bool baseShown = false;
  for (size_t i = 0; i < count; ++i) {
    const CatalogueEntry& entry = entries[i];
    if (entry.backend != backend) continue;
    Status status;
    FilterPtr filter = runner != nullptr ? runner->createFilter(entry.name, &status) : FilterPtr();
    const std::vector<ParameterInfo> infos = describeParameters(entry, filter.get());
    if (!baseShown) {
      bool anyBase = false;
      for (const ParameterInfo& info : infos) anyBase = anyBase || info.inherited;
      if (anyBase) {
        std::printf("  every %s filter also takes:\n", backendName(backend));
        for (const ParameterInfo& info : infos) {
          if (info.inherited) print_parameter(info);
        }
      }
      baseShown = true;
    }
    std::printf("  %s\n", entry.name);
    if (runner != nullptr && !filter) std::printf("      (cannot be created: %s)\n", status.message().c_str());
    for (const ParameterInfo& info : infos) {
      if (!info.inherited) print_parameter(info);
    }
  }
}

}  // namespace

int runList(const std::vector<std::string>& args) {
  Arguments parsed;
  const Status status = parseArguments(args, {}, &parsed);
  if (!status.ok()) return report(status);
  if (!parsed.positionals.empty()) return report(Status::usage("list takes no arguments"));
  Status glStatus;
  std::string reason;
  std::unique_ptr<Runner> gles = makeGlesRunner(&glStatus, &reason);
  std::unique_ptr<Runner> cpu = makeCpuRunner();
  list_backend(Backend::kGLES, gles.get(), "no GL available (" + reason + ")");
  std::printf("\n");
  list_backend(Backend::kCPU, cpu.get(), "");
  std::printf("\nLattice effects (--table effect:N): %d to %d; 0 is the identity lattice.\n", kFirstEffect,
              kLastEffect);
  std::printf("A lattice bitmap (--table FILE.png) is %d x %d: 'render-engine table --effect N out.png' writes one.\n",
              kLatticeBitmapWidth, kLatticeBitmapHeight);
  return kExitOk;
}

int report(const Status& status) {
  if (!status.ok()) std::fprintf(stderr, "render-engine: %s\n", status.message().c_str());
  return status.code();
}
