// Runs one split or join through the desktop application's progress window,
// as the Run command does, for the benchmark to compare with the command
// line. Its one message box (the outcome) is answered without a screen.
// It prints the engine run's own wall and CPU seconds ("engine WALL CPU"), so
// that the benchmark can tell the window's per-block cost from Qt's start-up.
//
//   tolvar-gui-bench split SOURCE DEST_FOLDER CHUNK_KB
//   tolvar-gui-bench join FIRST_CHUNK DEST_FOLDER
#include "Error.h"
#include "ProgressDialog.h"
#include "RunFrame.h"
#include "UserDialogs.h"
#include "engine/JoinEngine.h"
#include "engine/SplitEngine.h"
#include "text/TextRules.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

using namespace tolvar;

namespace {

// OK to every box; the run shows no other dialog.
class AnswerOk : public gui::UserDialogs {
public:
    MessageAnswer showMessage(QWidget*, const gui::MessageRequest&) override { return MessageAnswer::Ok; }
    std::optional<QString> openFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> selectFolder(QWidget*, const QString&) override { return {}; }
    int execDialog(QDialog&) override { return 0; }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const bool split = args.size() == 5 && args[1] == "split";
    if (!split && !(args.size() == 4 && args[1] == "join")) {
        std::fprintf(stderr, "usage: tolvar-gui-bench split SOURCE DEST CHUNK_KB | join FIRST_CHUNK DEST\n");
        return 2;
    }
    AnswerOk dialogs;
    QWidget mainWindow;
    gui::RunFrame frame(mainWindow, dialogs, ThousandsSeparator(), args[1]);
    gui::ProgressDialog& progress = frame.progress();
    int status = 0;
    const auto wallStart = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    try {
        RunResult result;
        if (split) {
            SplitRequest request;
            request.source = args[2].toStdString();
            request.destFolder = args[3].toStdString();
            request.chunkKB = args[4].toLongLong();
            result = SplitFile(request, progress);
        } else {
            result = JoinFiles({args[2].toStdString(), args[3].toStdString(), false}, progress);
        }
        status = result.outcome == RunOutcome::Completed ? 0 : 1;
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        status = 1;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    std::printf("engine %.4f %.4f\n", wall, cpu);
    return status;
}
