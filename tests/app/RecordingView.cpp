/*
 * Plays the main window for tests without a screen. Fields and options live in memory, and changes
 * to paths, tab and chunk size call the presenter back, as a real window's notifications would.
 * Questions, choosers and analysis sheets are recorded and then answered from what the test
 * prepared. While a Run exists, the main window counts as disabled and progress_ points to that
 * run's record, so a message box can be noted as shown during it.
 */
#include "RecordingView.h"

#include "formats/Settings.h"
#include "text/TextRules.h"

#include <algorithm>

namespace tolvar::app::test {

// A progress window that records what its run shows.
class RecordingView::Run : public RunWindow, private ProgressView {
public:
    Run(RecordingView& view, ProgressSeen& seen)
        : view_(view), seen_(seen), progress_(static_cast<ProgressView&>(*this), view.separator) {
        view_.mainEnabled = false;
        view_.progress_ = &seen_;
    }
    ~Run() override {
        progress_.markFinished();
        view_.progress_ = nullptr;
        view_.mainEnabled = true;
    }
    RunProgress& progress() override { return progress_; }

private:
    void showStatus(const std::string& text) override { seen_.statuses.push_back(text); }
    void showBar(int position, int maximum) override {
        seen_.barPosition = position;
        seen_.barMaximum = maximum;
    }
    void drawStatusNow() override {}
    // Lets the test act in the middle of a run, on that run's own progress object.
    void handleInput() override {
        ++seen_.inputHandled;
        if (view_.onInput)
            view_.onInput(progress_);
    }
    void hideWindow() override { seen_.shown = false; }
    // Goes through the view, so boxes asked by a run share the list and the rules of all others.
    MessageAnswer ask(const Message& message) override { return view_.ask(message); }

    RecordingView& view_;
    ProgressSeen& seen_;
    RunProgress progress_;
};

void RecordingView::type(PathField field, const std::string& text) {
    paths_[field] = text;
    presenter_->updateCommandStates();
}

void RecordingView::chooseTab(Tab tab) {
    setActiveTab(tab);
}

void RecordingView::clickChunk(int code) {
    setChunkCode(code);
}

// Changes just the text, as typing does; sizeKB_ keeps its value until takeTypedSize reads the
// text.
void RecordingView::typeSize(const std::string& text) {
    focusInSizeEdit = true;
    sizeText_ = text;
}

std::vector<std::string> RecordingView::boxTexts() const {
    std::vector<std::string> texts;
    for (const Box& box : boxes)
        texts.push_back(box.message.text);
    return texts;
}

std::string RecordingView::path(PathField field) const {
    const auto found = paths_.find(field);
    return found == paths_.end() ? std::string() : found->second;
}

void RecordingView::setPath(PathField field, const std::string& path) {
    paths_[field] = path;
    // A path set before a presenter is attached is just stored.
    if (presenter_)
        presenter_->updateCommandStates();
}

bool RecordingView::option(Option option) const {
    const auto found = options_.find(option);
    return found != options_.end() && found->second;
}

void RecordingView::setActiveTab(Tab tab) {
    const bool changed = tab != tab_;
    tab_ = tab;
    // The new tab is stored before the presenter is told, so that it reads the new state.
    if (changed && presenter_)
        presenter_->updateCommandStates();
}

// As with radio buttons, only a button that was not checked reports it.
void RecordingView::setChunkCode(int code) {
    // Codes outside the fixed sizes, such as -1, check the custom button.
    const int checked = code >= 0 && code < ChunkCustom ? code : int{ChunkCustom};
    // This also ends the exchange if the presenter, while being told, sets the same code again.
    if (checked == chunkCode_)
        return;
    chunkCode_ = checked;
    if (presenter_)
        presenter_->chunkCodeChosen(checked);
}

void RecordingView::setSizeKB(std::int64_t kb) {
    // The text is written from the clamped value, so the two agree.
    sizeKB_ = ClampChunkKB(kb);
    sizeText_ = GroupDigits(sizeKB_, separator);
}

void RecordingView::takeTypedSize() {
    const std::string digits = RemoveSeparators(sizeText_, separator);
    // Text that is empty, has other characters or is longer than five digits leaves the size as it
    // was. The length limit also keeps std::stoi within range: 99999 is the largest number it
    // gets.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        digits.size() > 5)
        return;
    const int kb = std::stoi(digits);
    if (kb >= MinChunkKB && kb <= MaxChunkKB)
        sizeKB_ = kb;
}

MessageAnswer RecordingView::answerFor(const Message& message) const {
    // The first rule whose text begins the message decides, so a more specific start must come
    // before a shorter one. rfind from position 0 matches at the very beginning or not at all.
    for (const auto& [start, answer] : rules)
        if (message.text.rfind(start, 0) == 0)
            return answer;
    return message.defaultAnswer;
}

MessageAnswer RecordingView::ask(const Message& message) {
    // Notes the message, whether a run was open and whether its window was still showing.
    boxes.push_back({message, progress_ != nullptr, progress_ && progress_->shown});
    return answerFor(message);
}

std::optional<std::string> RecordingView::nextChoice() {
    // Prepared choices are used up from the front; when none are left, the chooser counts as
    // cancelled.
    if (choices.empty())
        return std::nullopt;
    auto choice = choices.front();
    choices.erase(choices.begin());
    return choice;
}

std::optional<std::string> RecordingView::pickFile(const FileQuestion& question) {
    choosers.push_back({false, question});
    return nextChoice();
}

std::optional<std::string> RecordingView::pickFolder(const std::string& start) {
    // The flag tells a folder chooser from a file chooser; here the question carries nothing but
    // the start.
    choosers.push_back({true, {"", start, ""}});
    return nextChoice();
}

bool RecordingView::confirmSplitAnalysis(const SplitAnalysisSheet& sheet) {
    splitSheets.push_back(sheet);
    // A sheet whose confirm button is disabled cannot be confirmed, whatever the test prepared.
    return confirmAnalysis && sheet.confirmEnabled;
}

bool RecordingView::confirmJoinAnalysis(const JoinAnalysisSheet& sheet) {
    joinSheets.push_back(sheet);
    return confirmAnalysis && sheet.confirmEnabled;
}

std::unique_ptr<RunWindow> RecordingView::beginRun(const std::string& caption) {
    runs.push_back({});
    runs.back().caption = caption;
    // The run writes straight into its entry in `runs`, where the test can read it after the run
    // has ended.
    return std::make_unique<Run>(*this, runs.back());
}

void RecordingView::closeWindow() {
    closed = true;
    // `closed` is set first, so it already holds while the presenter handles the closing.
    presenter_->windowClosing();
}

} // namespace tolvar::app::test
