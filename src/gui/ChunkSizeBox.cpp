#include "ChunkSizeBox.h"

#include "NamedWidget.h"
#include "NumberSpinner.h"
#include "WindowLayouts.h"
#include "formats/Settings.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <iterator>

namespace tolvar::gui {

namespace {

// The buttons in the order they are created and visited by Tab, each with its
// code in the settings file.
struct Choice {
    const char* name;
    int code;
};

const Choice Choices[] = {
    {"cb1440", Chunk1440}, {"cb720", Chunk720}, {"cb1200", Chunk1200}, {"cb360", Chunk360}, {"cbCustom", ChunkCustom},
};

constexpr std::size_t CustomIndex = std::size(Choices) - 1;

} // namespace

ChunkSizeBox::ChunkSizeBox(const std::string& thousandsSeparator, QWidget* parent)
    : QGroupBox(QString::fromUtf8(app::texts::MainControl("gbChunkSize").caption), parent) {
    setObjectName(QStringLiteral("gbChunkSize"));
    for (const Choice& choice : Choices)
        choices_.push_back(MakeCaptioned<QRadioButton>(this, choice.name));
    sizeEdit_ = MakeNamed<QLineEdit>(this, "edSize");
    spinner_ = MakeNamed<NumberSpinner>(this, "UpDown1", thousandsSeparator);
    unitLabel_ = MakeCaptioned<QLabel>(this, "Label3");
    sizeEdit_->setAccessibleName(DescriptionOf("edSize"));
    spinner_->setAccessibleName(DescriptionOf("UpDown1"));

    // The design's state: checked before the buttons are connected, so that
    // the spinner keeps the design's value until the settings are loaded.
    choices_.front()->setChecked(true);
    spinner_->setRange(MinChunkKB, MaxChunkKB);
    spinner_->setAssociate(sizeEdit_);
    spinner_->setValue(app::layout::DesignSizeKB);
    sizeEdit_->installEventFilter(this);

    // A button's toggled fires whenever it becomes checked, by the user or by
    // the program.
    for (std::size_t i = 0; i < std::size(Choices); ++i)
        connect(choices_[i], &QRadioButton::toggled, this, [this, code = Choices[i].code](bool checked) {
            if (checked)
                emit chunkChosen(code);
        });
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

QString ChunkSizeBox::sizeText() const {
    return sizeEdit_->text();
}

void ChunkSizeBox::setSizeText(const QString& text) {
    sizeEdit_->setText(text);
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
            emit sizeEditLosing();
            QMetaObject::invokeMethod(this, &ChunkSizeBox::sizeEditLeft, Qt::QueuedConnection);
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace tolvar::gui
