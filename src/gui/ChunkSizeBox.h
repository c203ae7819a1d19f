#pragma once

#include <QGroupBox>
#include <QList>

#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace tolvar::gui {

class NumberSpinner;

// The "Chunk Size" group: four floppy-disk presets and Custom, whose size in
// KB is typed in an edit with a spinner beside it. What choosing a button
// does is the presenter's (chunkChosen).
class ChunkSizeBox : public QGroupBox {
    Q_OBJECT
public:
    ChunkSizeBox(const std::string& thousandsSeparator, QWidget* parent);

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

    // The size edit's text, as typed.
    QString sizeText() const;
    void setSizeText(const QString& text);
    void focusSizeEdit();
    bool sizeEditHasFocus() const;
    bool customHasFocus() const;
    // The edit and its spinner respond only while enabled.
    void setSizeEditEnabled(bool enabled);

signals:
    // A button became checked, by the user or the program.
    void chunkChosen(int code);
    // The user leaves the size edit for another control of the window:
    // sizeEditLosing at once, sizeEditLeft once the focus has moved.
    void sizeEditLosing();
    void sizeEditLeft();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QRadioButton*> choices_; // in the order of the choice table
    QLineEdit* sizeEdit_;
    NumberSpinner* spinner_;
    QLabel* unitLabel_;
};

} // namespace tolvar::gui
