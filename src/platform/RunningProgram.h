#pragma once
// The running program as the operating system sees it: its file, its
// arguments and its standard error.

#include <filesystem>
#include <string>
#include <vector>

namespace ebook {

// The running executable's path ("" when it cannot be told).
std::filesystem::path RunningProgramPath();

// What to open to read the running program's own bytes: a name that keeps
// meaning the running file even when the path has been replaced since
// (/proc/self/exe), or the executable's path where the system keeps a running
// executable's file in place.
std::filesystem::path RunningProgramImage();

// The command-line arguments after the program name, in UTF-8. Where the
// system hands over the command line in a narrow code page (Windows), the
// wide command line is read instead, so non-ASCII paths arrive intact.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Makes standard output carry bytes as they are written: on Windows it would
// otherwise turn every "\n" into "\r\n", which breaks an entry's bytes.
void UseBinaryStandardOutput();

// Makes a crash of the program (a stack overflow, a bad memory access) end
// it with a failing exit status. POSIX systems report the signal already; on
// Windows the C runtime's own handler may end such a program with status 0,
// so the exception's code becomes the status.
void FailOnCrash();

// True when standard error is a terminal (progress is shown only there).
bool StandardErrorIsTerminal();

}  // namespace ebook
