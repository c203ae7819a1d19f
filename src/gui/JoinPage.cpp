/*
 * Builds the file page with the Join tab's control names and appends the delete box, which Tab
 * therefore reaches last on the page.
 */
#include "JoinPage.h"

#include "NamedWidget.h"

#include <QCheckBox>

namespace tolvar::gui {

JoinPage::JoinPage()
    : FilePage("TabSheet2", "Bevel2", {"Label4", "edFileToJoin", "BtnFileToJoin"},
               {"Label5", "edDestFolderJoin", "BtnDestFolderJoin"}),
      deleteChunks_(MakeCaptioned<QCheckBox>(this, "cbDelete")) {}

QList<QWidget*> JoinPage::focusOrder() const {
    return FilePage::focusOrder() << deleteChunks_;
}

} // namespace tolvar::gui
