#include "JoinPage.h"

#include "DesignLayout.h"
#include "LocaleText.h"
#include "NamedWidget.h"
#include "PathRules.h"
#include "Settings.h"

#include <QCheckBox>

namespace tolvar::gui {

JoinPage::JoinPage()
    : FilePage("TabSheet2", "Bevel2", {"Label4", "&1st file to join:", "edFileToJoin", "BtnFileToJoin"},
               {"Label5", "Destination &directory for joined file:", "edDestFolderJoin", "BtnDestFolderJoin"}),
      deleteChunks_(MakeNamed<QCheckBox>(this, "cbDelete", QStringLiteral("D&elete splitted files after joined"))) {}

bool JoinPage::deleteChunks() const {
    return deleteChunks_->isChecked();
}

JoinRequest JoinPage::request() const {
    return {ToCore(file()), ToCore(folder()), deleteChunks()};
}

void JoinPage::chooseFirstChunk(const QString& path) {
    setFile(path);
    if (folder().isEmpty())
        setFolder(FromCore(PathRules::native().folderPart(ToCore(path))));
}

void JoinPage::storeIn(Settings& settings) const {
    settings.fileToJoin = ToCore(file());
    settings.destFolderJoin = ToCore(folder());
    settings.deleteChunks = deleteChunks();
}

void JoinPage::restoreFrom(const Settings& settings) {
    setFile(FromCore(settings.fileToJoin));
    setFolder(FromCore(settings.destFolderJoin));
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
