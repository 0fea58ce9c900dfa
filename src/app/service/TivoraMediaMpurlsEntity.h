#pragma once
#include <memory>

#include "app/service/EntityBase.h"
#include "app/service/TivoraMediaMpurlItemEntity.h"

namespace orv {

// A video's play addresses by quality. Every quality is there from the start, so one the
// answer lacks reads as an item with empty fields, never as none.
class TivoraMediaMpurlsEntity : public EntityBase {
public:
    TivoraMediaMpurlsEntity();
    static const RecordClass& declaredClass();

    using Item = std::shared_ptr<TivoraMediaMpurlItemEntity>;
    const Item& tv() const { return tv_; }
    void setTv(Item v) { tv_ = std::move(v); }
    const Item& dvd() const { return dvd_; }
    void setDvd(Item v) { dvd_ = std::move(v); }
    const Item& highdvd() const { return highdvd_; }
    void setHighdvd(Item v) { highdvd_ = std::move(v); }
    const Item& superdvd() const { return superdvd_; }
    void setSuperdvd(Item v) { superdvd_ = std::move(v); }

private:
    Item tv_;
    Item dvd_;
    Item highdvd_;
    Item superdvd_;
};

}  // namespace orv
