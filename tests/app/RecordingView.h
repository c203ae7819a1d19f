#pragma once

#include "MainPresenter.h"
#include "MainView.h"
#include "RunProgress.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tolvar::app::test {

// The user and the screen, played by a test: the controls are plain values,
// every exchange with the user is answered from rules set up front and
// recorded with the windows' state at that moment.
//   - Message boxes: the first rule whose text the box's text starts with
//     gives the answer, otherwise the box's default button.
//   - File and folder choosers: queued choices in order (nothing: Cancel).
//   - Analysis dialogs: recorded; `confirmAnalysis` says whether the user
//     presses their confirm button (only when it is enabled).
class RecordingView : public MainView {
public:
    struct Box {
        Message message;
        bool runWindowOpen = false;
        bool progressShown = false;
    };
    struct Chooser {
        bool folder = false;
        FileQuestion question;
    };
    // One progress window: its caption, and what it showed.
    struct ProgressSeen {
        std::string caption;
        std::vector<std::string> statuses;
        int barPosition = 0;
        int barMaximum = 100;
        bool shown = true;
        int inputHandled = 0;
    };
    using Rule = std::pair<std::string, MessageAnswer>;

    // The presenter of this view, which hears of the user's actions.
    void attach(MainPresenter& presenter) { presenter_ = &presenter; }

    // The controls, as a user would change them (the presenter hears of it
    // as a view would tell it).
    void type(PathField field, const std::string& text);
    void chooseTab(Tab tab);
    void clickChunk(int code);
    void check(Option option, bool checked) { options_[option] = checked; }
    // Types `text` into the size edit, which has the focus.
    void typeSize(const std::string& text);

    std::vector<Rule> rules;
    std::vector<std::optional<std::string>> choices;
    bool confirmAnalysis = false;
    // Called every time a run lets input be handled, with its host.
    std::function<void(RunProgress&)> onInput;

    std::vector<Box> boxes;
    std::vector<std::string> boxTexts() const;
    std::vector<Chooser> choosers;
    std::vector<SplitAnalysisSheet> splitSheets;
    std::vector<JoinAnalysisSheet> joinSheets;
    std::deque<ProgressSeen> runs; // a deque: an open run keeps its entry
    bool mainEnabled = true;
    bool focusInSizeEdit = false;
    bool sizeEditEnabled = false;
    std::map<Command, bool> commands;
    int dialogsClosed = 0;
    bool closed = false;
    WindowPosition where{192, 103};
    bool keepPosition = true;
    std::string separator = ",";

    // MainView
    std::string path(PathField field) const override;
    void setPath(PathField field, const std::string& path) override;
    bool option(Option option) const override;
    void setOption(Option option, bool checked) override { options_[option] = checked; }
    Tab activeTab() const override { return tab_; }
    void setActiveTab(Tab tab) override;
    int chunkCode() const override { return chunkCode_; }
    void setChunkCode(int code) override;
    int sizeKB() const override { return sizeKB_; }
    void setSizeKB(std::int64_t kb) override;
    void takeTypedSize() override;
    std::string sizeText() const override { return sizeText_; }
    void setSizeText(const std::string& text) override { sizeText_ = text; }
    void focusSizeEdit() override { focusInSizeEdit = sizeEditEnabled; }
    bool sizeEditHasFocus() const override { return focusInSizeEdit; }
    void setSizeEditEnabled(bool enabled) override { sizeEditEnabled = enabled; }
    void setCommandEnabled(Command command, bool enabled) override { commands[command] = enabled; }
    WindowPosition position() const override { return where; }
    void placeAt(WindowPosition position) override { where = position; }
    bool positionKept() const override { return keepPosition; }
    MessageAnswer ask(const Message& message) override;
    std::optional<std::string> pickFile(const FileQuestion& question) override;
    std::optional<std::string> pickFolder(const std::string& start) override;
    bool confirmSplitAnalysis(const SplitAnalysisSheet& sheet) override;
    bool confirmJoinAnalysis(const JoinAnalysisSheet& sheet) override;
    std::unique_ptr<RunWindow> beginRun(const std::string& caption) override;
    void closeDialogs() override { ++dialogsClosed; }
    void closeWindow() override;

private:
    class Run;
    std::optional<std::string> nextChoice();
    MessageAnswer answerFor(const Message& message) const;

    MainPresenter* presenter_ = nullptr;
    std::map<PathField, std::string> paths_;
    std::map<Option, bool> options_{{Option::PaddedZero, true}};
    Tab tab_ = Tab::Split;
    int chunkCode_ = 0;
    int sizeKB_ = 1440;
    std::string sizeText_ = "1,440";
    ProgressSeen* progress_ = nullptr; // of the open run
};

} // namespace tolvar::app::test
