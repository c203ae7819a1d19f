#include "CancelSignal.h"
#include "CommandLine.h"
#include "Commands.h"
#include "Terminal.h"
#include "text/Messages.h"

#include <cstdio>
#include <new>
#include <sstream>
#include <string>
#include <variant>

namespace {

int Run(int argc, char** argv) {
    // Help and usage errors are gathered first, so that they reach a console
    // the same way as every other text.
    std::ostringstream out;
    std::ostringstream err;
    const auto parsed = tolvar::cli::ParseCommandLine(argc, argv, out, err);
    tolvar::cli::WriteText(stdout, out.str());
    tolvar::cli::WriteText(stderr, err.str());
    if (const int* status = std::get_if<int>(&parsed)) {
        return *status;
    }
    return tolvar::cli::FinishOutput(tolvar::cli::RunCommand(std::get<tolvar::cli::Invocation>(parsed)));
}

} // namespace

int main(int argc, char** argv) {
    tolvar::cli::IgnoreWriteSignals();
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs((std::string(tolvar::messages::ProgramPrefix) + tolvar::messages::OutOfMemory + "\n").c_str(),
                   stderr);
        return 1;
    }
}
