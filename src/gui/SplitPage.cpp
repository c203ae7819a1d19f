#include "SplitPage.h"

#include "ChunkSizeBox.h"
#include "DesignLayout.h"
#include "NamedWidget.h"
#include "formats/Settings.h"

#include <QCheckBox>
#include <QLineEdit>

namespace tolvar::gui {

SplitPage::SplitPage(const std::string& thousandsSeparator)
    : FilePage("TabSheet1", "Bevel1",
               {"Label1", "&File to split:", "edFileToSplit", "BtnFileToSplit", "Browse for the file to split"},
               {"Label2", "Destination &directory for splitted files:", "edDestFolderSplit", "BtnDestFolderSplit",
                "Browse for the destination folder of the chunks"}),
      chunkSize_(new ChunkSizeBox(thousandsSeparator, this)),
      createBatch_(MakeNamed<QCheckBox>(this, "cbCreateBatch",
                                        QStringLiteral("Create &batch file for joining from command prompt"))),
      paddedZero_(MakeNamed<QCheckBox>(this, "cbPaddedZero",
                                       QStringLiteral("Use padded &zero in file extension (ex: bigfile.zip.001)"))),
      createChecksum_(
          MakeNamed<QCheckBox>(this, "cbCreateChecksum", QStringLiteral("Create &checksum file (SHA-256)"))) {
    paddedZero_->setChecked(true);
}

bool SplitPage::createBatch() const {
    return createBatch_->isChecked();
}

bool SplitPage::paddedZero() const {
    return paddedZero_->isChecked();
}

bool SplitPage::createChecksum() const {
    return createChecksum_->isChecked();
}

SplitRequest SplitPage::request() const {
    SplitRequest request;
    request.source = filePath();
    request.destFolder = folderPath();
    request.chunkKB = chunkSize_->sizeKB();
    request.padded = paddedZero();
    request.createBatch = createBatch();
    request.createChecksum = createChecksum();
    return request;
}

void SplitPage::storeIn(Settings& settings) const {
    settings.fileToSplit = filePath();
    settings.destFolderSplit = folderPath();
    settings.chunk = chunkSize_->chunkCode();
    settings.chunkSize = chunkSize_->sizeKB();
    settings.createBatch = createBatch();
    settings.paddedZero = paddedZero();
    settings.createChecksum = createChecksum();
}

void SplitPage::restoreFrom(const Settings& settings) {
    setFilePath(settings.fileToSplit);
    setFolderPath(settings.destFolderSplit);
    chunkSize_->setChunkCode(settings.chunk);
    if (chunkSize_->customChosen())
        chunkSize_->setSizeKB(settings.chunkSize);
    createBatch_->setChecked(settings.createBatch);
    paddedZero_->setChecked(settings.paddedZero);
    createChecksum_->setChecked(settings.createChecksum);
}

void SplitPage::addTo(DesignLayout& layout) const {
    FilePage::addTo(layout);
    layout.add(chunkSize_, {12, 100, 283, 93});
    chunkSize_->addTo(layout);
    layout.add(createBatch_, {12, 204, 265, 17});
    layout.add(paddedZero_, {12, 224, 281, 17});
    layout.add(createChecksum_, {12, 244, 281, 17});
}

QList<QWidget*> SplitPage::focusOrder() const {
    return FilePage::focusOrder() + chunkSize_->focusOrder() +
           QList<QWidget*>{createBatch_, paddedZero_, createChecksum_};
}

} // namespace tolvar::gui
