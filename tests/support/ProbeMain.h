// The start-up of a probe program: a run of the editor in a process of its own, started as
// app/main.cpp starts it, with the build's resource and plug-in folders.
#pragma once

#include <functional>

#include "runtime/Strings.h"

// Starts the toolkit as main() does, calls `setUp` (the probe's dialog handler and its first
// timers) and runs the program; returns its exit status.
int RunAsMain(int argc, char** argv, const std::function<void()>& setUp);

// Answers the program's dialogs as the probes that save and open files do: prints every message
// ("message: TEXT"), answers No where it asks Yes or No, so that quitting never saves, and gives
// a file dialog the path that `path` names at the time.
void AnswerDialogsPrintingMessages(std::function<String()> path);
