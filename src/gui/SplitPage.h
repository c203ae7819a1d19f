#pragma once

#include "FilePage.h"
#include "engine/SplitEngine.h"

#include <string>

class QCheckBox;

namespace tolvar {
struct Settings;
}

namespace tolvar::gui {

class ChunkSizeBox;

// The Split tab: the file to split, the folder for its chunks, the chunk
// size, and whether to write a batch script and a checksum file and pad
// chunk numbers.
class SplitPage : public FilePage {
    Q_OBJECT
public:
    explicit SplitPage(const std::string& thousandsSeparator);

    ChunkSizeBox& chunkSize() { return *chunkSize_; }
    const ChunkSizeBox& chunkSize() const { return *chunkSize_; }
    bool createBatch() const;
    bool paddedZero() const;
    bool createChecksum() const;
    // What a split run reads from this page.
    SplitRequest request() const;

    // This page's part of the settings file.
    void storeIn(Settings& settings) const;
    // Checking a chunk button that was not checked runs its handlers.
    void restoreFrom(const Settings& settings);

    void addTo(DesignLayout& layout) const override;
    QList<QWidget*> focusOrder() const override;

private:
    ChunkSizeBox* chunkSize_;
    QCheckBox* createBatch_;
    QCheckBox* paddedZero_;
    QCheckBox* createChecksum_;
};

} // namespace tolvar::gui
