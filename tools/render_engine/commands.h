// The tool's commands; each returns the program's exit code.
#pragma once

#include <string>
#include <vector>

int runList(const std::vector<std::string>& args);
int runApply(const std::vector<std::string>& args);
int runTable(const std::vector<std::string>& args);
int runGallery(const std::vector<std::string>& args);
int runDemo(const std::vector<std::string>& args);

// Prints "render-engine: <message>" on stderr and returns the status's code.
class Status;
int report(const Status& status);
