#pragma once

#include "FilePage.h"

#include <string>

class QCheckBox;
class QLabel;
class QSpinBox;

namespace tolvar::gui {

class ChunkSizeBox;

// The Split tab: the file to split, the folder for its chunks, the chunk
// size, whether to write a batch script and a checksum file and pad chunk
// numbers, and how many lost chunks the recovery files survive.
class SplitPage : public FilePage {
    Q_OBJECT
public:
    explicit SplitPage(const std::string& thousandsSeparator);

    ChunkSizeBox& chunkSize() { return *chunkSize_; }
    const ChunkSizeBox& chunkSize() const { return *chunkSize_; }
    QCheckBox& createBatch() { return *createBatch_; }
    QCheckBox& paddedZero() { return *paddedZero_; }
    QCheckBox& createChecksum() { return *createChecksum_; }
    int recoveryChunks() const;
    // Brought into the spin box's range, 0..MaxRecoveryChunks.
    void setRecoveryChunks(int chunks);

    QList<QWidget*> focusOrder() const override;

private:
    ChunkSizeBox* chunkSize_;
    QCheckBox* createBatch_;
    QCheckBox* paddedZero_;
    QCheckBox* createChecksum_;
    QLabel* recoveryLabel_;
    QSpinBox* recovery_;
};

} // namespace tolvar::gui
