#pragma once

#include <QGroupBox>
#include <QList>

#include <cstdint>
#include <string>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace tolvar::gui {

class DesignLayout;
class NumberSpinner;

// The "Chunk Size" group: four floppy-disk presets and Custom, whose size in
// KB is typed in an edit with a spinner beside it. Choosing a preset sets
// the spinner to its size; Custom keeps the size it has.
class ChunkSizeBox : public QGroupBox {
    Q_OBJECT
public:
    ChunkSizeBox(const std::string& thousandsSeparator, QWidget* parent);

    void addTo(DesignLayout& layout) const;
    // The controls that take the focus, in the order Tab visits them.
    QList<QWidget*> focusOrder() const;

    // The code of the checked button, as the settings file stores it.
    int chunkCode() const;
    // Checks the button of `code`; any code that is not a preset's checks Custom.
    void setChunkCode(int code);
    bool customChosen() const;

    // The size in KB, 32 to 28800.
    int sizeKB() const;
    // Brought into the range; the edit shows it grouped.
    void setSizeKB(std::int64_t kb);
    // Makes digits the user typed but has not yet confirmed count as the size.
    void takeTypedSize();
    // Sets the size to the checked preset's; a custom size stays as it is.
    void applyCheckedPreset();

    // The edit's text without thousands separators, written back into it.
    std::string typedSizeWithoutSeparators();
    // After a rejected size: the size as plain digits in the edit, which
    // takes the focus again.
    void restoreSizeEdit();
    void focusSizeEdit();
    bool sizeEditHasFocus() const;
    bool customHasFocus() const;
    // The edit and its spinner respond only while enabled.
    void setSizeEditEnabled(bool enabled);

    // The user left the edit and the size typed there has not been checked
    // since; sizeChecked() says it has.
    bool sizeCheckDue() const { return sizeCheckDue_; }
    void sizeChecked() { sizeCheckDue_ = false; }

signals:
    // Custom was checked or unchecked, by the user or the program.
    void customToggled(bool checked);
    // The user left the size edit for another control of the window; sent
    // once the focus has moved.
    void sizeEditLeft();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void chunkPresetChosen(int code);

private:
    const std::string thousandsSeparator_;
    QList<QRadioButton*> choices_; // in the order of the choice table
    QLineEdit* sizeEdit_;
    NumberSpinner* spinner_;
    QLabel* unitLabel_;
    bool sizeCheckDue_ = false;
};

} // namespace tolvar::gui
