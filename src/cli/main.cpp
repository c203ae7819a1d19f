#include "CancelSignal.h"
#include "CommandLine.h"
#include "Commands.h"

#include <iostream>
#include <variant>

int main(int argc, char** argv) {
    tolvar::cli::IgnoreWriteSignals();
    const auto parsed = tolvar::cli::ParseCommandLine(argc, argv, std::cout, std::cerr);
    if (const int* status = std::get_if<int>(&parsed)) {
        return *status;
    }
    return tolvar::cli::FinishOutput(tolvar::cli::RunCommand(std::get<tolvar::cli::Invocation>(parsed)));
}
