#pragma once

#include "FilePage.h"

#include <string>

class QCheckBox;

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
    QCheckBox& createBatch() { return *createBatch_; }
    QCheckBox& paddedZero() { return *paddedZero_; }
    QCheckBox& createChecksum() { return *createChecksum_; }

    QList<QWidget*> focusOrder() const override;

private:
    ChunkSizeBox* chunkSize_;
    QCheckBox* createBatch_;
    QCheckBox* paddedZero_;
    QCheckBox* createChecksum_;
};

} // namespace tolvar::gui
