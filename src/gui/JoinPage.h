#pragma once

#include "FilePage.h"

class QCheckBox;

namespace tolvar::gui {

// The Join tab: the first chunk of a series, the folder for the joined file,
// and whether to delete the chunks afterwards.
class JoinPage : public FilePage {
    Q_OBJECT
public:
    JoinPage();

    QCheckBox& deleteChunks() { return *deleteChunks_; }

    QList<QWidget*> focusOrder() const override;

private:
    QCheckBox* deleteChunks_;
};

} // namespace tolvar::gui
