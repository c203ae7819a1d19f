#pragma once

#include "FilePage.h"
#include "engine/JoinEngine.h"

class QCheckBox;

namespace tolvar {
struct Settings;
}

namespace tolvar::gui {

// The Join tab: the first chunk of a series, the folder for the joined file,
// and whether to delete the chunks afterwards.
class JoinPage : public FilePage {
    Q_OBJECT
public:
    JoinPage();

    bool deleteChunks() const;
    // What a join run reads from this page.
    JoinRequest request() const;
    // Takes `path` as the first chunk; its folder becomes the destination
    // when none is set.
    void chooseFirstChunk(const QString& path);
    // The same for a name in the core's bytes.
    void chooseFirstChunkPath(const std::string& path);

    // This page's part of the settings file.
    void storeIn(Settings& settings) const;
    void restoreFrom(const Settings& settings);

    void addTo(DesignLayout& layout) const override;
    QList<QWidget*> focusOrder() const override;

private:
    void fillEmptyFolder();

    QCheckBox* deleteChunks_;
};

} // namespace tolvar::gui
