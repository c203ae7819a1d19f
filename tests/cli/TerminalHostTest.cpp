/*
 * Runs TerminalHost on temporary files in place of the output, error and input streams, then
 * compares what it wrote byte for byte. Terminal owns the streams and the host; a test drives the
 * host through it and reads a stream back with Contents. Prompts take their answers from the
 * input, messages are routed by icon and options, and the progress line is redrawn in place with
 * carriage returns. Destroying the host clears that line, so some tests reset it before reading
 * and others read while it is still alive.
 */
#include "TerminalHost.h"

#include "CaseNames.h"
#include "Error.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using tolvar::MessageAnswer;
using tolvar::MessageButtons;
using tolvar::MessageIcon;
using tolvar::cli::HostOptions;
using tolvar::cli::TerminalHost;

// Lets unique_ptr close the stream; closing a tmpfile also removes it from disk.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A real temporary file as a stream; `input` is what it holds at the start.
File TempStream(const std::string& input = {}) {
    File file(std::tmpfile());
    std::fputs(input.c_str(), file.get());
    // Puts the position back to the start so the host reads the prepared input. C also requires a
    // reposition or flush between writing and reading the same stream.
    std::rewind(file.get());
    return file;
}

// Returns the whole stream from its beginning, however much was written, and leaves the position
// at the end.
std::string Contents(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    // `c` is an int so that EOF stays distinct from the byte 0xFF.
    for (int c; (c = std::fgetc(file)) != EOF;) {
        text.push_back(static_cast<char>(c));
    }
    return text;
}

// The member order matters: members are destroyed in reverse, so the host goes first, while the
// streams it may still write to are open.
struct Terminal {
    File out = TempStream();
    File err = TempStream();
    File in;
    std::unique_ptr<TerminalHost> host;

    explicit Terminal(const std::string& input, HostOptions options = {}) : in(TempStream(input)) {
        // The host gets raw pointers; the streams stay owned by this struct. It is created in the
        // body, once all three exist.
        host = std::make_unique<TerminalHost>(tolvar::cli::HostStreams{out.get(), err.get(), in.get()}, options);
    }
    // Shows the OK/Cancel box that the prompt tests share.
    MessageAnswer ask(const std::string& text = "Insert disk #1 to floppy drive then press OK.") {
        return host->showMessage(text, "Information", MessageIcon::Information, MessageButtons::OkCancel);
    }
};

struct PromptCase {
    const char* input;
    MessageAnswer answer;
};

class FloppyPrompt : public testing::TestWithParam<PromptCase> {};

std::string PromptCaseName(const testing::TestParamInfo<PromptCase>& info) {
    return tolvar::test::TextCaseName(info.param.input);
}

// The prompt belongs on the error stream, so the output stays empty even while the user is being
// asked. The text is searched for and not compared whole, as the host may write more around it.
TEST_P(FloppyPrompt, EnterAloneIsOk) {
    Terminal terminal(GetParam().input);
    EXPECT_EQ(terminal.ask(), GetParam().answer) << '"' << GetParam().input << '"';
    EXPECT_EQ(Contents(terminal.out.get()), "");
    EXPECT_NE(Contents(terminal.err.get()).find("Insert disk #1 to floppy drive then press OK.\n"), std::string::npos);
}

// An empty line, ended by LF or CR LF, is the one way to say OK. A single blank or even "ok"
// cancels, and so does the end of the input, so a run without a user does not go on by itself.
INSTANTIATE_TEST_SUITE_P(Answers, FloppyPrompt,
                         testing::Values(PromptCase{"\n", MessageAnswer::Ok}, PromptCase{"\r\n", MessageAnswer::Ok},
                                         PromptCase{"y\n", MessageAnswer::Cancel},
                                         PromptCase{" \n", MessageAnswer::Cancel},
                                         PromptCase{"ok\n", MessageAnswer::Cancel},
                                         PromptCase{"", MessageAnswer::Cancel}, // end of input
                                         PromptCase{"no line end", MessageAnswer::Cancel}),
                         PromptCaseName);

// The input holds three lines. "next please" is used up by one Cancel, with nothing left over for
// the third prompt, which reads an empty line and gives OK; the fourth meets the end of the input.
TEST(FloppyPromptSeries, EachPromptReadsOneLine) {
    Terminal terminal("\nnext please\n\n");
    EXPECT_EQ(terminal.ask(), MessageAnswer::Ok);
    EXPECT_EQ(terminal.ask(), MessageAnswer::Cancel);
    EXPECT_EQ(terminal.ask(), MessageAnswer::Ok);
    EXPECT_EQ(terminal.ask(), MessageAnswer::Cancel);
}

TEST(FloppyPromptSeries, AssumeYesAnswersOkWithoutReading) {
    HostOptions options;
    options.assumeYes = true;
    // The input is empty, so a host that did read would answer Cancel. The empty error stream
    // below shows that the prompt is not printed either.
    Terminal terminal("", options);
    EXPECT_EQ(terminal.ask(), MessageAnswer::Ok);
    EXPECT_EQ(terminal.ask(), MessageAnswer::Ok);
    EXPECT_EQ(Contents(terminal.err.get()), "");
}

// Enter alone means OK in the floppy prompt but No here, so a question needs an explicit "y". The
// input holds "y", an empty line and "n".
TEST(Question, OnlyYesIsYes) {
    Terminal terminal("y\n\nn\n");
    auto ask = [&] {
        return terminal.host->showMessage("Proceed?", "Confirm", MessageIcon::Question, MessageButtons::YesNo);
    };
    EXPECT_EQ(ask(), MessageAnswer::Yes);
    EXPECT_EQ(ask(), MessageAnswer::No);
    EXPECT_EQ(ask(), MessageAnswer::No);
    EXPECT_EQ(ask(), MessageAnswer::No); // end of input
}

// A carriage return in the message text becomes a line feed, and one more ends the message.
// Information carries no program name, unlike an error.
TEST(Messages, InformationGoesToOutputWithLineBreaks) {
    Terminal terminal("");
    EXPECT_EQ(terminal.host->showMessage("Splitting process is completed.\rFile is splitted into 3 files.",
                                         "Information", MessageIcon::Information, MessageButtons::Ok),
              MessageAnswer::Ok);
    EXPECT_EQ(Contents(terminal.out.get()), "Splitting process is completed.\nFile is splitted into 3 files.\n");
    EXPECT_EQ(Contents(terminal.err.get()), "");
}

// The same two kinds of box as in ordinary runs: quiet drops the information but leaves the error,
// prefix included, as it is.
TEST(Messages, QuietShowsOnlyErrors) {
    HostOptions options;
    options.quiet = true;
    Terminal terminal("", options);
    terminal.host->showMessage("Splitting process is completed.", "Information", MessageIcon::Information,
                               MessageButtons::Ok);
    terminal.host->showMessage("Joining process was cancelled.", "Error", MessageIcon::Error, MessageButtons::Ok);
    EXPECT_EQ(Contents(terminal.out.get()), "");
    EXPECT_EQ(Contents(terminal.err.get()), "tolvar-split: Joining process was cancelled.\n");
}

TEST(Messages, ErrorsGoToTheErrorStreamNamedByTheProgram) {
    Terminal terminal("");
    terminal.host->showMessage("Joining process was cancelled.", "Error", MessageIcon::Error, MessageButtons::Ok);
    EXPECT_EQ(Contents(terminal.out.get()), "");
    EXPECT_EQ(Contents(terminal.err.get()), "tolvar-split: Joining process was cancelled.\n");
}

TEST(Cancel, FollowsTheSignalFlag) {
    // volatile sig_atomic_t is the type a signal handler may write. The host keeps a pointer to
    // it, so the flag has to outlive the host.
    volatile std::sig_atomic_t request = 0;
    HostOptions options;
    options.cancelRequest = &request;
    Terminal terminal("", options);
    EXPECT_FALSE(terminal.host->cancelRequested());
    // Set after the host was built, so the host must read the flag at each call and not keep a
    // copy of its first value.
    request = 1;
    EXPECT_TRUE(terminal.host->cancelRequested());
}

// Escaping keeps a file name from sending commands to the terminal: the ESC byte 0x1b is written
// as \033 in octal and the tab as \t. The carriage return between the sentences still breaks the
// line, and the program name stands before the first line only.
TEST(Messages, ControlCharactersInNamesAreShownEscaped) {
    Terminal terminal("");
    terminal.host->showMessage("Chunk file \"a\x1b[31mb\tc.001\" not found.\rJoining process is aborted.", "Error",
                               MessageIcon::Error, MessageButtons::Ok);
    EXPECT_EQ(Contents(terminal.err.get()),
              "tolvar-split: Chunk file \"a\\033[31mb\\tc.001\" not found.\nJoining process is aborted.\n");
}

TEST(Progress, NothingIsDrawnWhenItIsOff) {
    // Default options leave showProgress off, so neither processEvents nor repaintStatus may
    // write.
    Terminal terminal("");
    TerminalHost& host = *terminal.host;
    host.setProgress({0, 100, 0, 100, 1});
    host.setStatus({tolvar::Status::Kind::CreatingFileBlock, "", 1, 0, 100});
    host.processEvents();
    host.repaintStatus();
    // Destroys the host first, to show that its clean-up writes nothing when no line was drawn.
    terminal.host.reset();
    EXPECT_EQ(Contents(terminal.err.get()), "");
}

// Follows one line through drawing, replacing and clearing. The separator is set to "." and must
// turn up in the size, as 1.413 KB.
TEST(Progress, TheLineIsDrawnInPlaceAndCleared) {
    HostOptions options;
    options.showProgress = true;
    options.thousandsSeparator = ".";
    Terminal terminal("", options);
    TerminalHost& host = *terminal.host;
    host.setProgress({0, 1413 * 1024, 0, 1413 * 1024, 2});
    host.setStatus({tolvar::Status::Kind::CreatingFileBlock, "", 2, 0, 1413 * 1024});
    host.processEvents(); // the first call draws at once
    host.setStatus(tolvar::Status::plain("Creating batch file..."));
    host.repaintStatus();
    // The last carriage returns and blanks are written by the destructor, so the host must be gone
    // before the stream is read.
    terminal.host.reset();
    const std::string first = "Creating file #2 (0% of 1.413 KB)...";
    const std::string second = "Creating batch file...";
    // The first text has 36 characters and the second 22, so 14 blanks cover the rest of the old
    // one. The final clearing then wipes all 36 columns, the padded width, and not 22.
    const std::string blanks(first.size() - second.size(), ' ');
    EXPECT_EQ(Contents(terminal.err.get()),
              "\r" + first + "\r" + second + blanks + "\r" + std::string(first.size(), ' ') + "\r");
}

// A join's status shows its chunk; the line adds the whole join's share. A
// stream's size is not known: the line adds the bytes read so far.
struct ProgressLineCase {
    // The progress numbers are the position and size of the chunk, the position and size of the
    // whole run, and the chunk's number; the status carries the chunk's own numbers once more.
    const char* name;
    tolvar::Progress progress;
    tolvar::Status status;
    const char* line;
};

class ProgressLine : public testing::TestWithParam<ProgressLineCase> {};

TEST_P(ProgressLine, ShowsTheWholeRun) {
    HostOptions options;
    options.showProgress = true;
    Terminal terminal("", options);
    terminal.host->setProgress(GetParam().progress);
    terminal.host->setStatus(GetParam().status);
    // Draws at once, without processEvents. The stream is read while the host still exists, so the
    // expected text has no clearing at its end.
    terminal.host->repaintStatus();
    EXPECT_EQ(Contents(terminal.err.get()), std::string("\r") + GetParam().line);
}

using Kind = tolvar::Status::Kind;
// The share of the whole is rounded down: 6,144 of 16,384 is 37.5% and shows as 37%. With -1 as
// the total there is no share, and 2,098,176 bytes appear as 2,049 KB. Splitting a file of known
// size adds nothing, as its status already counts against the whole file.
INSTANTIATE_TEST_SUITE_P(Runs, ProgressLine,
                         testing::Values(ProgressLineCase{"JoinShare",
                                                          {2048, 4096, 6144, 16384, 2},
                                                          {Kind::JoiningFileBlock, "", 2, 2048, 4096},
                                                          "Joining file #2 (50% of 4 KB)...  37% in all"},
                                         ProgressLineCase{"JoinEnd",
                                                          {4096, 4096, 8192, 8192, 2},
                                                          {Kind::JoiningFileBlock, "", 2, 4096, 4096},
                                                          "Joining file #2 (100% of 4 KB)...  100% in all"},
                                         ProgressLineCase{"Stream",
                                                          {0, 32768, 2098176, -1, 65},
                                                          {Kind::CreatingFileBlock, "", 65, 0, 32768},
                                                          "Creating file #65 (0% of 32 KB)...  2,049 KB in all"},
                                         ProgressLineCase{"SplitOfAFile",
                                                          {2048, 8192, 2048, 8192, 1},
                                                          {Kind::CreatingFileBlock, "", 1, 2048, 8192},
                                                          "Creating file #1 (25% of 8 KB)..."}),
                         [](const testing::TestParamInfo<ProgressLineCase>& caseInfo) {
                             // These names are already valid for GoogleTest, so they need no
                             // conversion.
                             return std::string(caseInfo.param.name);
                         });

// "Done" takes four columns, so the host returns, writes four blanks and returns again before the
// message. Without that the error would be appended to the status on the same line.
TEST(Progress, AMessageFirstClearsTheLine) {
    HostOptions options;
    options.showProgress = true;
    Terminal terminal("", options);
    TerminalHost& host = *terminal.host;
    host.setStatus(tolvar::Status::plain("Done"));
    host.repaintStatus();
    host.showMessage("Failed.", "Error", MessageIcon::Error, MessageButtons::Ok);
    EXPECT_EQ(Contents(terminal.err.get()), "\rDone\r    \rtolvar-split: Failed.\n");
}

} // namespace
