#include "JoinPage.h"

#include "DesignLayout.h"
#include "NamedWidget.h"
#include "formats/Settings.h"
#include "rules/PathRules.h"

#include <QCheckBox>

namespace tolvar::gui {

JoinPage::JoinPage()
    : FilePage("TabSheet2", "Bevel2",
               {"Label4", "&1st file to join:", "edFileToJoin", "BtnFileToJoin", "Browse for the first chunk to join"},
               {"Label5", "Destination &directory for joined file:", "edDestFolderJoin", "BtnDestFolderJoin",
                "Browse for the destination folder of the joined file"}),
      deleteChunks_(MakeNamed<QCheckBox>(this, "cbDelete", QStringLiteral("D&elete splitted files after joined"))) {}

bool JoinPage::deleteChunks() const {
    return deleteChunks_->isChecked();
}

JoinRequest JoinPage::request() const {
    return {filePath(), folderPath(), deleteChunks()};
}

void JoinPage::chooseFirstChunk(const QString& path) {
    setFile(path);
    fillEmptyFolder();
}

void JoinPage::chooseFirstChunkPath(const std::string& path) {
    setFilePath(path);
    fillEmptyFolder();
}

void JoinPage::fillEmptyFolder() {
    if (folder().isEmpty())
        setFolderPath(PathRules::native().folderPart(filePath()));
}

void JoinPage::storeIn(Settings& settings) const {
    settings.fileToJoin = filePath();
    settings.destFolderJoin = folderPath();
    settings.deleteChunks = deleteChunks();
}

void JoinPage::restoreFrom(const Settings& settings) {
    setFilePath(settings.fileToJoin);
    setFolderPath(settings.destFolderJoin);
    deleteChunks_->setChecked(settings.deleteChunks);
}

void JoinPage::addTo(DesignLayout& layout) const {
    FilePage::addTo(layout);
    layout.add(deleteChunks_, {12, 224, 173, 17});
}

QList<QWidget*> JoinPage::focusOrder() const {
    return FilePage::focusOrder() << deleteChunks_;
}

} // namespace tolvar::gui
