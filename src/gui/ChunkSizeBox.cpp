#include "ChunkSizeBox.h"

#include "DesignLayout.h"
#include "LocaleText.h"
#include "NamedWidget.h"
#include "NumberSpinner.h"
#include "formats/Settings.h"
#include "text/TextRules.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <iterator>

namespace tolvar::gui {

namespace {

// The buttons in the order they are created and visited by Tab, each with its
// code in the settings file; a preset's size is PresetKB of its code.
struct Choice {
    const char* name;
    const char* caption; // UTF-8
    int code;
    QRect design;
};

const Choice Choices[] = {
    {"cb1440", "1.&44 MB (3.5\" FD-HD)", Chunk1440, {12, 20, 129, 17}},
    {"cb720", "&720 KB (3.5\" FD-DD)", Chunk720, {144, 20, 125, 17}},
    {"cb1200", "1.&2 MB (5\u00bc\" FD-HD)", Chunk1200, {12, 40, 129, 17}},
    {"cb360", "&360 KB (5\u00bc\" FD-DD)", Chunk360, {144, 40, 125, 17}},
    {"cbCustom", "C&ustom:", ChunkCustom, {12, 61, 64, 17}},
};

constexpr std::size_t CustomIndex = std::size(Choices) - 1;

// The spinner's value in the design, before any preset is applied.
constexpr int DesignSizeKB = 1440;

} // namespace

ChunkSizeBox::ChunkSizeBox(const std::string& thousandsSeparator, QWidget* parent)
    : QGroupBox(QStringLiteral(" Chunk Size "), parent), thousandsSeparator_(thousandsSeparator) {
    setObjectName(QStringLiteral("gbChunkSize"));
    for (const Choice& choice : Choices)
        choices_ << MakeNamed<QRadioButton>(this, choice.name, QString::fromUtf8(choice.caption));
    sizeEdit_ = MakeNamed<QLineEdit>(this, "edSize");
    spinner_ = MakeNamed<NumberSpinner>(this, "UpDown1", thousandsSeparator_);
    unitLabel_ = MakeNamed<QLabel>(this, "Label3", QStringLiteral("KB"));
    sizeEdit_->setAccessibleName(QStringLiteral("Custom chunk size in KB"));
    spinner_->setAccessibleName(QStringLiteral("Custom chunk size in KB"));

    // The design's state: checked before the buttons are connected, so that
    // the spinner keeps the design's value until the settings are loaded.
    choices_.front()->setChecked(true);
    spinner_->setRange(MinChunkKB, MaxChunkKB);
    spinner_->setAssociate(sizeEdit_);
    spinner_->setValue(DesignSizeKB);
    sizeEdit_->installEventFilter(this);

    // A button's toggled fires whenever it becomes checked, by the user or by
    // the program.
    for (std::size_t i = 0; i < CustomIndex; ++i)
        connect(choices_[i], &QRadioButton::toggled, this, [this, code = Choices[i].code](bool checked) {
            if (checked)
                chunkPresetChosen(code);
        });
    connect(choices_[CustomIndex], &QRadioButton::toggled, this, &ChunkSizeBox::customToggled);
}

void ChunkSizeBox::addTo(DesignLayout& layout) const {
    for (std::size_t i = 0; i < std::size(Choices); ++i)
        layout.add(choices_[i], Choices[i].design);
    layout.add(sizeEdit_, {76, 60, 65, 21});
    layout.add(spinner_, {141, 60, 15, 21});
    layout.add(unitLabel_, {164, 65, 0, 13}, DesignLayout::Width::FitText);
}

QList<QWidget*> ChunkSizeBox::focusOrder() const {
    QList<QWidget*> order(choices_.begin(), choices_.end());
    order << sizeEdit_;
    return order;
}

int ChunkSizeBox::chunkCode() const {
    for (std::size_t i = 0; i < std::size(Choices); ++i)
        if (choices_[i]->isChecked())
            return Choices[i].code;
    return ChunkCustom;
}

void ChunkSizeBox::setChunkCode(int code) {
    for (std::size_t i = 0; i < CustomIndex; ++i)
        if (Choices[i].code == code) {
            choices_[i]->setChecked(true);
            return;
        }
    choices_[CustomIndex]->setChecked(true);
}

bool ChunkSizeBox::customChosen() const {
    return choices_[CustomIndex]->isChecked();
}

int ChunkSizeBox::sizeKB() const {
    return spinner_->value();
}

void ChunkSizeBox::setSizeKB(std::int64_t kb) {
    spinner_->setValue(kb);
}

void ChunkSizeBox::takeTypedSize() {
    spinner_->takeTypedValue();
}

void ChunkSizeBox::applyCheckedPreset() {
    const int code = chunkCode();
    if (code != ChunkCustom)
        chunkPresetChosen(code);
}

void ChunkSizeBox::chunkPresetChosen(int code) {
    spinner_->setValue(PresetKB(code));
}

std::string ChunkSizeBox::typedSizeWithoutSeparators() {
    const std::string text = RemoveSeparators(ToCore(sizeEdit_->text()), thousandsSeparator_);
    sizeEdit_->setText(FromCore(text));
    return text;
}

void ChunkSizeBox::restoreSizeEdit() {
    focusSizeEdit();
    sizeEdit_->setText(QString::number(spinner_->value()));
}

void ChunkSizeBox::focusSizeEdit() {
    sizeEdit_->setFocus(Qt::OtherFocusReason);
}

bool ChunkSizeBox::sizeEditHasFocus() const {
    return sizeEdit_->hasFocus();
}

bool ChunkSizeBox::customHasFocus() const {
    return choices_[CustomIndex]->hasFocus();
}

void ChunkSizeBox::setSizeEditEnabled(bool enabled) {
    sizeEdit_->setEnabled(enabled);
    spinner_->setEnabled(enabled);
}

bool ChunkSizeBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sizeEdit_ && event->type() == QEvent::FocusOut) {
        // Leaving the edit for another control checks it; switching to
        // another window or opening a menu does not.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            sizeCheckDue_ = true;
            QMetaObject::invokeMethod(this, &ChunkSizeBox::sizeEditLeft, Qt::QueuedConnection);
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace tolvar::gui
