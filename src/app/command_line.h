#pragma once
// The command line, answered before the toolkit starts, so --help and --version work without
// a display. The window itself takes no arguments.

#include <optional>
#include <ostream>

namespace zek::app {

inline constexpr int kExitAnswered = 0;
inline constexpr int kExitOutputFailed = 1;
inline constexpr int kExitUsage = 2;

// With no arguments nothing comes back: the window is to start. Otherwise the answer is
// written (help or version to `out`; for an argument it does not know, a line naming it and
// the help to `err`) and the process's exit status comes back.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err);

}  // namespace zek::app
