#include "SplitPage.h"

#include "ChunkSizeBox.h"
#include "NamedWidget.h"
#include "formats/Settings.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>

namespace tolvar::gui {

SplitPage::SplitPage(const std::string& thousandsSeparator)
    : FilePage("TabSheet1", "Bevel1", {"Label1", "edFileToSplit", "BtnFileToSplit"},
               {"Label2", "edDestFolderSplit", "BtnDestFolderSplit"}),
      chunkSize_(new ChunkSizeBox(thousandsSeparator, this)),
      createBatch_(MakeCaptioned<QCheckBox>(this, "cbCreateBatch")),
      paddedZero_(MakeCaptioned<QCheckBox>(this, "cbPaddedZero")),
      createChecksum_(MakeCaptioned<QCheckBox>(this, "cbCreateChecksum")),
      recoveryLabel_(MakeCaptioned<QLabel>(this, "lblRecovery")), recovery_(MakeNamed<QSpinBox>(this, "seRecovery")) {
    paddedZero_->setChecked(true);
    recovery_->setRange(0, MaxRecoveryChunks);
    recoveryLabel_->setBuddy(recovery_);
    recovery_->setToolTip(DescriptionOf("seRecovery"));
    recovery_->setAccessibleName(DescriptionOf("seRecovery"));
}

int SplitPage::recoveryChunks() const {
    return recovery_->value();
}

void SplitPage::setRecoveryChunks(int chunks) {
    recovery_->setValue(chunks);
}

QList<QWidget*> SplitPage::focusOrder() const {
    return FilePage::focusOrder() + chunkSize_->focusOrder() +
           QList<QWidget*>{createBatch_, paddedZero_, createChecksum_, recovery_};
}

} // namespace tolvar::gui
