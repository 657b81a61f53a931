// The program's start-up and end: the runtime, the plug-in binding, the application object,
// the main window, the event loop and the finalisers.
#pragma once

// The body of start-up; returns when the application has quit.
void _Main();
void _EarlyStartup();
void InitPluginEntrypoints();
void _NewAppInstance();
int _LateStartup();
void _MakeDefaultView();

// Module-level values: set at start, cleared at exit.
void RuntimePerformInitializers();
void RuntimePerformFinalizers();

// A file-size limit makes a write fail instead of ending the process.  The first thing main()
// does, before the toolkit starts; RunProgram does it again for the runs that skip main().
void IgnoreFileSizeSignal();

// The whole run of the program, after the toolkit is up; returns the exit status.
int RunProgram(const char* argv0);
