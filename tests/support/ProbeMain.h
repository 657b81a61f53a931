// The start-up of a probe program: a run of the editor in a process of its own, started as
// app/main.cpp starts it, with the build's resource and plug-in folders.
#pragma once

#include <functional>

// Starts the toolkit as main() does, calls `setUp` (the probe's dialog handler and its first
// timers) and runs the program; returns its exit status.
int RunAsMain(int argc, char** argv, const std::function<void()>& setUp);
