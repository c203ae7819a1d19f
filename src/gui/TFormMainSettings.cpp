// The main window's inputs and position in the settings file: loaded when
// the window is first shown, saved on close, at Analyze and at Run.
#include "TFormMain.h"

#include "LocaleText.h"
#include "TUpDown.h"
#include "TolvarApps.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace tolvar::gui {

int TFormMain::checkedChunkCode() const {
    if (cb1440->isChecked())
        return Chunk1440;
    if (cb1200->isChecked())
        return Chunk1200;
    if (cb720->isChecked())
        return Chunk720;
    if (cb360->isChecked())
        return Chunk360;
    return ChunkCustom;
}

Settings TFormMain::controlsSettings() {
    Settings s;
    const QPoint position = windowState() == Qt::WindowNoState ? pos() : normalPos_;
    s.left = position.x();
    s.top = position.y();
    s.fileToSplit = ToCore(edFileToSplit->text());
    s.destFolderSplit = ToCore(edDestFolderSplit->text());
    s.chunk = checkedChunkCode();
    s.chunkSize = UpDown1->position();
    s.createBatch = cbCreateBatch->isChecked();
    s.paddedZero = cbPaddedZero->isChecked();
    s.fileToJoin = ToCore(edFileToJoin->text());
    s.destFolderJoin = ToCore(edDestFolderJoin->text());
    s.deleteChunks = cbDelete->isChecked();
    return s;
}

// The position is saved unless the window is maximized, or has been
// minimized since it started and never shown normally. A window minimized
// by its button keeps the position it had before.
bool TFormMain::windowPositionKept() const {
    if (windowState() & Qt::WindowMaximized)
        return false;
    return windowState() == Qt::WindowNoState || everNormal_;
}

void TFormMain::applySettings(const Settings& s) {
    placeAt({s.left, s.top});
    edFileToSplit->setText(FromCore(s.fileToSplit));
    edDestFolderSplit->setText(FromCore(s.destFolderSplit));
    // Checking a button that was not checked runs its click handler.
    switch (s.chunk) {
    case Chunk1440: cb1440->setChecked(true); break;
    case Chunk1200: cb1200->setChecked(true); break;
    case Chunk720: cb720->setChecked(true); break;
    case Chunk360: cb360->setChecked(true); break;
    default:
        cbCustom->setChecked(true);
        UpDown1->setPosition(s.chunkSize);
        break;
    }
    cbCreateBatch->setChecked(s.createBatch);
    cbPaddedZero->setChecked(s.paddedZero);
    edFileToJoin->setText(FromCore(s.fileToJoin));
    edDestFolderJoin->setText(FromCore(s.destFolderJoin));
    cbDelete->setChecked(s.deleteChunks);
}

void TFormMain::FormShow() {
    applySettings(LoadSettings(SettingsFileName, AppTitle, controlsSettings()));
    PageControl1->setCurrentIndex(0);
    cb1440Click(this);
}

void TFormMain::FormClose() {
    SaveSettings();
}

void TFormMain::SaveSettings() {
    tolvar::SaveSettings(SettingsFileName, AppTitle, controlsSettings(), windowPositionKept());
}

} // namespace tolvar::gui
