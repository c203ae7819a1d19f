#include "recovery/GaloisField.h"

#include <algorithm>
#include <climits>

#ifdef TOLVAR_HAVE_GF_COMPLETE
extern "C" {
#include <gf_complete.h>
}
#endif

namespace tolvar::recovery {

#ifdef TOLVAR_HAVE_GF_COMPLETE

namespace {

// The library's default 16-bit field is the PAR2 field; it works on words
// in the machine's order, which is little-endian on every machine this
// build targets.
class GfCompleteKernel final : public RegionKernel {
public:
    GfCompleteKernel() { ready_ = gf_init_easy(&field_, 16) != 0; }
    ~GfCompleteKernel() override {
        if (ready_)
            gf_free(&field_, 1);
    }
    GfCompleteKernel(const GfCompleteKernel&) = delete;
    GfCompleteKernel& operator=(const GfCompleteKernel&) = delete;

    bool ready() const { return ready_; }

    void multiplyAdd(const unsigned char* source, unsigned char* target, std::size_t bytes,
                     std::uint16_t factor) const override {
        if (factor == 0)
            return;
        auto* field = const_cast<gf_t*>(&field_);           // the call changes nothing in it
        constexpr std::size_t Piece = std::size_t{1} << 30; // the library counts in int
        while (bytes > 0) {
            const std::size_t piece = std::min(bytes, Piece);
            field->multiply_region.w32(field, const_cast<unsigned char*>(source), target, factor,
                                       static_cast<int>(piece), 1);
            source += piece;
            target += piece;
            bytes -= piece;
        }
    }
    const char* name() const override { return "gf-complete"; }

private:
    gf_t field_{};
    bool ready_ = false;
};

} // namespace

std::unique_ptr<RegionKernel> MakeGfCompleteKernel() {
    auto kernel = std::make_unique<GfCompleteKernel>();
    if (!kernel->ready())
        return nullptr;
    return kernel;
}

#else

std::unique_ptr<RegionKernel> MakeGfCompleteKernel() {
    return nullptr;
}

#endif

} // namespace tolvar::recovery
