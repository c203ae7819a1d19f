/*
 * Builds the Split tab on top of FilePage, which gets the names for its two path rows, and adds
 * the chunk size box and the check boxes.
 */
#include "SplitPage.h"

#include "ChunkSizeBox.h"
#include "NamedWidget.h"

#include <QCheckBox>

namespace tolvar::gui {

SplitPage::SplitPage(const std::string& thousandsSeparator)
    : FilePage("TabSheet1", "Bevel1", {"Label1", "edFileToSplit", "BtnFileToSplit"},
               {"Label2", "edDestFolderSplit", "BtnDestFolderSplit"}),
      chunkSize_(new ChunkSizeBox(thousandsSeparator, this)),
      createBatch_(MakeCaptioned<QCheckBox>(this, "cbCreateBatch")),
      paddedZero_(MakeCaptioned<QCheckBox>(this, "cbPaddedZero")),
      createChecksum_(MakeCaptioned<QCheckBox>(this, "cbCreateChecksum")) {
    paddedZero_->setChecked(true);
}

QList<QWidget*> SplitPage::focusOrder() const {
    // A control added to this page joins the focus order only when it is listed here.
    return FilePage::focusOrder() + chunkSize_->focusOrder() +
           QList<QWidget*>{createBatch_, paddedZero_, createChecksum_};
}

} // namespace tolvar::gui
