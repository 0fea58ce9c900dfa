#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/network/RequestDelegate.h"
#include "ui/View.h"

namespace sys {
class Timer;
}
namespace ui {
class Label;
}

namespace orv {

class ChannelEntity;
class ChannelItemEntity;
class DistributeBase;

// The radio channel's panel in place of the cover: pictures, the caption "直  播" and the
// previous, current and next programme, refreshed once when the current one should end. It tells
// nobody anything. Main thread.
class RadioView : public ui::View, public RequestDelegate {
public:
    // Always (0, 0, W, 284) on a W-point-wide screen, whatever frame is asked for.
    static std::shared_ptr<RadioView> init();
    static std::shared_ptr<RadioView> initWithFrame(gfx::Rect frame);

    void initviews();    // the two pictures
    void initprogram();  // the lines, the caption and the strips
    void loadData(int sourceType, std::shared_ptr<ChannelEntity> channel);
    void RequestFinish(std::shared_ptr<RequestEntity> result) override;
    // "HH:mm" in the device's zone; five blanks for none, so the titles stay in line.
    static std::string parserdate(std::optional<double> date);
    void getPlayinfo();
    void destroyTimer();

    const std::shared_ptr<ChannelItemEntity>& mChannelItemEntity() const { return mChannelItemEntity_; }
    void setMChannelItemEntity(std::shared_ptr<ChannelItemEntity> item) { mChannelItemEntity_ = std::move(item); }
    const std::shared_ptr<DistributeBase>& dataDistribute() const { return dataDistribute_; }
    void setDataDistribute(std::shared_ptr<DistributeBase> owner) { dataDistribute_ = std::move(owner); }
    // The pieces, and the last refresh armed, pending while valid (tests).
    const std::shared_ptr<ui::Label>& labletitle() const { return labletitle_; }
    const std::shared_ptr<ui::Label>& lable1() const { return lable1_; }
    const std::shared_ptr<ui::Label>& lable2() const { return lable2_; }
    const std::shared_ptr<ui::Label>& lable3() const { return lable3_; }
    const std::shared_ptr<sys::Timer>& timer() const { return timer_; }

    static constexpr double kHeight = 284;
    static constexpr const char* kCaption = "直  播";

    explicit RadioView(gfx::Rect frame) : ui::View(frame) {}

private:
    std::shared_ptr<DistributeBase> dataDistribute_;
    std::shared_ptr<ChannelEntity> channelEntity_;
    std::shared_ptr<ChannelItemEntity> mChannelItemEntity_;
    std::shared_ptr<sys::Timer> timer_;
    std::shared_ptr<ui::Label> labletitle_;
    std::shared_ptr<ui::Label> lable1_, lable2_, lable3_;
    bool destroyed_ = false;
};

}  // namespace orv
