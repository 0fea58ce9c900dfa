// An update answer from the body on: the update service's decoding, then the checker's result
// handling with its alert (laid out over a stand-in window), the address decoding and a tap on
// "立即更新", whose address goes to a handler that opens nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/network/NetworkEntity.h"
#include "app/network/RequestEntity.h"
#include "app/service/UpdateService.h"
#include "app/shell/UpdateReminder.h"
#include "sys/Clock.h"
#include "sys/RunLoop.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/View.h"

namespace {

struct Stage {
    std::shared_ptr<sys::ManualClock> clock = std::make_shared<sys::ManualClock>();
    std::shared_ptr<ui::View> host = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 568});
    Stage() {
        sys::RunLoop::main().setClock(clock);
        ui::AlertView::setPresentationHost([host = host] { return host; });
        ui::Application::shared().setURLHandler([](const std::string&) { return true; });
    }
};

void tapUpdateOnEveryAlert(ui::View& view) {
    auto subviews = view.subviews();
    for (const auto& sub : subviews) {
        if (auto* alert = dynamic_cast<ui::AlertView*>(sub.get())) {
            for (int i = 0; i < alert->numberOfButtons(); ++i)
                if (alert->buttonTitleAtIndex(i) == orv::UpdateReminder::kUpdateTitle)
                    alert->buttonAtIndex(i)->sendActionsForControlEvents(ui::TouchUpInside);
            alert->dismissWithClickedButtonIndex(0, false);
        } else {
            tapUpdateOnEveryAlert(*sub);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Stage stage;
    auto reminder = std::make_shared<orv::UpdateReminder>();
    reminder->setPromptView(stage.host);
    auto exchange = std::make_shared<orv::NetworkEntity>();
    exchange->setRequestDelegate(reminder);
    exchange->NRequestEntity()->setRRequestType(5);
    exchange->setNResponseString(std::string(reinterpret_cast<const char*>(data), size));
    exchange->NRequestEntity()->setRRequestState(orv::RequestEntity::kStateSuccess);
    orv::UpdateService::defaultService()->NetworkReturn(exchange);   // delivered at once on this thread
    tapUpdateOnEveryAlert(*stage.host);
    stage.clock->advance(5);
    sys::RunLoop::main().runUntilIdle();
    return 0;
}
