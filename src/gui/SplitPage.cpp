#include "SplitPage.h"

#include "ChunkSizeBox.h"
#include "DesignLayout.h"
#include "LocaleText.h"
#include "NamedWidget.h"
#include "Settings.h"

#include <QCheckBox>
#include <QLineEdit>

namespace tolvar::gui {

SplitPage::SplitPage(const std::string& thousandsSeparator)
    : FilePage("TabSheet1", "Bevel1", {"Label1", "&File to split:", "edFileToSplit", "BtnFileToSplit"},
               {"Label2", "Destination &directory for splitted files:", "edDestFolderSplit", "BtnDestFolderSplit"}),
      chunkSize_(new ChunkSizeBox(thousandsSeparator, this)),
      createBatch_(MakeNamed<QCheckBox>(this, "cbCreateBatch",
                                        QStringLiteral("Create &batch file for joining from command prompt"))),
      paddedZero_(MakeNamed<QCheckBox>(this, "cbPaddedZero",
                                       QStringLiteral("Use padded &zero in file extension (ex: bigfile.zip.001)"))) {
    paddedZero_->setChecked(true);
}

bool SplitPage::createBatch() const {
    return createBatch_->isChecked();
}

bool SplitPage::paddedZero() const {
    return paddedZero_->isChecked();
}

SplitRequest SplitPage::request() const {
    SplitRequest request;
    request.source = ToCore(file());
    request.destFolder = ToCore(folder());
    request.chunkKB = chunkSize_->sizeKB();
    request.padded = paddedZero();
    request.createBatch = createBatch();
    return request;
}

void SplitPage::storeIn(Settings& settings) const {
    settings.fileToSplit = ToCore(file());
    settings.destFolderSplit = ToCore(folder());
    settings.chunk = chunkSize_->chunkCode();
    settings.chunkSize = chunkSize_->sizeKB();
    settings.createBatch = createBatch();
    settings.paddedZero = paddedZero();
}

void SplitPage::restoreFrom(const Settings& settings) {
    setFile(FromCore(settings.fileToSplit));
    setFolder(FromCore(settings.destFolderSplit));
    chunkSize_->setChunkCode(settings.chunk);
    if (chunkSize_->customChosen())
        chunkSize_->setSizeKB(settings.chunkSize);
    createBatch_->setChecked(settings.createBatch);
    paddedZero_->setChecked(settings.paddedZero);
}

void SplitPage::addTo(DesignLayout& layout) const {
    FilePage::addTo(layout);
    layout.add(chunkSize_, {12, 100, 283, 93});
    chunkSize_->addTo(layout);
    layout.add(createBatch_, {12, 204, 265, 17});
    layout.add(paddedZero_, {12, 224, 281, 17});
}

QList<QWidget*> SplitPage::focusOrder() const {
    return FilePage::focusOrder() + chunkSize_->focusOrder() + QList<QWidget*>{createBatch_, paddedZero_};
}

} // namespace tolvar::gui
