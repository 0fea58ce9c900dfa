#pragma once
#include <memory>
#include <string>

#include "app/live/ChannelMenu.h"
#include "app/live/MainViewController.h"
#include "app/service/ChannelEntity.h"
#include "app/shell/TivoraNavgationController.h"
#include "sys/Http.h"
#include "sys/Json.h"
#include "ui/DrawerController.h"
#include "ui/ViewController.h"

namespace standin {

// The channel menu until the menu exists: the drawer's left side, asked for nothing it answers.
class ChannelMenu : public ui::ViewController, public orv::ChannelMenu {
public:
    void requestChannelInfoWithSourceType(int sourceType) override { (void)sourceType; }
};

// A channel as the service's channel list names it; none when the list lacks it.
inline std::shared_ptr<orv::ChannelEntity> channelFromList(const std::string& restBase, const std::string& id) {
    sys::HttpRequest request;
    request.url = restBase + "/rest/channel/all";
    auto list = sys::parseJson(sys::Http::shared().perform(request).text).value_or(nullptr);
    if (!list.is_object()) return nullptr;
    for (const auto& c : list["data"]["content"]) {
        if (c["id"] != id) continue;
        auto entity = std::make_shared<orv::ChannelEntity>();
        entity->setCid(id);
        entity->setName(c["name"].get<std::string>());
        entity->setUrladdr(c.value("addr", std::string()));
        entity->setChannelType(c.value("type", std::string()));
        return entity;
    }
    return nullptr;
}

// A picked channel's screen as the menu makes it: a new screen given its channel before its view
// loads, in a new navigation stack, made the drawer's centre (the drawer made on the first pick).
inline std::shared_ptr<orv::MainViewController> pick(std::shared_ptr<ui::DrawerController>& drawer,
                                                     std::shared_ptr<orv::ChannelEntity> channel) {
    auto screen = orv::MainViewController::init();
    screen->setMChannelEntity(std::move(channel));
    auto nav = orv::TivoraNavgationController::initWithRootViewController(screen);
    if (drawer) drawer->setCenterViewController(nav);
    else drawer = std::make_shared<ui::DrawerController>(nav, std::make_shared<ChannelMenu>());
    return screen;
}

}  // namespace standin
