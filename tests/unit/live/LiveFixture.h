#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/network/BaseRequestEntity.h"
#include "app/network/DataCenterRequestEntity.h"
#include "app/network/DistributeBase.h"
#include "app/network/RequestEntity.h"
#include "app/service/ChannelEntity.h"
#include "app/service/ChannelItemEntity.h"
#include "app/service/TivoraStat.h"
#include "sys/Clock.h"
#include "sys/Dates.h"
#include "sys/Reachability.h"
#include "sys/RunLoop.h"
#include "sys/Settings.h"
#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/Screen.h"

namespace live {

// A request owner that keeps what it is asked instead of sending it.
class RecordingDistribute : public orv::DistributeBase {
public:
    void askInfoWithRequestEntity(const std::shared_ptr<orv::BaseRequestEntity>& request) override {
        asked.push_back(request);
    }
    std::vector<std::shared_ptr<orv::BaseRequestEntity>> asked;
};

struct Programme {
    const char* name;
    const char* bTime;
};

// Wall clock fixed at 2026-12-30 20:00:00 in a UTC+8 zone, a manual run-loop clock, a 320 x 568
// screen, Wi-Fi, and the statistics reports caught.
class LiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        sys::RunLoop::main().setClock(clock);
        ui::Application::shared().reset();
        ui::Screen::setMainScreen(std::make_shared<ui::Screen>(gfx::Size{320, 568}, 2, gfx::Size{640, 1136}));
        ui::Image::setScreenScale(2);
        sys::Dates::setUtcOffset(8 * 3600);
        setWallClock("2026-12-30 20:00:00");
        sys::Reachability::setOverride(2);
        sys::Settings::shared().set("stat-host", "http://stat.test");
        orv::TivoraStat::setFacts(orv::TivoraStat::Facts{});
        orv::TivoraStat::setSender([this](const std::string& url) { reports.push_back(url); });
    }
    void TearDown() override {
        sys::RunLoop::main().runUntilIdle();
        orv::TivoraStat::setSender({});
        orv::TivoraStat::setFacts(std::nullopt);
        sys::Reachability::setOverride(std::nullopt);
        sys::Dates::setNowSource(nullptr);
        sys::Dates::useLocalTimeZone();
        ui::Screen::setMainScreen(nullptr);
        sys::RunLoop::main().setClock(std::make_shared<sys::SteadyClock>());
    }
    void setWallClock(const std::string& local) {
        double at = *sys::Dates::parse(local, "yyyy-MM-dd HH:mm:ss");
        sys::Dates::setNowSource([at] { return at; });
    }
    void advance(double seconds) {
        clock->advance(seconds);
        sys::RunLoop::main().runUntilIdle();
    }
    // Seconds from now until the timer fires.
    double dueIn(const sys::Timer& timer) const { return timer.fireDate() - clock->now(); }

    static std::shared_ptr<orv::ChannelEntity> channel(const char* cid, const char* name, const char* address = nullptr) {
        auto c = std::make_shared<orv::ChannelEntity>();
        c->setCid(cid);
        c->setName(name);
        if (address) c->setUrladdr(address);
        return c;
    }
    // A programme answer as the request road delivers it: state, the issuing request's source
    // type, and a record with these programmes (none: no record at all).
    static std::shared_ptr<orv::RequestEntity> answer(int state, int sourceType,
                                                      const std::vector<Programme>* programmes) {
        auto result = std::make_shared<orv::RequestEntity>();
        result->setRRequestState(state);
        result->setRRequestType(4);
        auto request = std::make_shared<orv::DataCenterRequestEntity>();
        request->setRequestType(4);
        request->setRequestSourceType(sourceType);
        result->setRUserInfo(request);
        if (programmes) {
            auto record = std::make_shared<orv::ChannelItemEntity>();
            sys::Json list = sys::Json::array();
            int id = 1;
            for (const auto& p : *programmes)
                list.push_back({{"id", std::to_string(id++)}, {"name", p.name}, {"bTime", p.bTime}});
            record->setChannelList(list);
            result->setRReturnObj(record);
        }
        return result;
    }
    static std::shared_ptr<orv::RequestEntity> success(const std::vector<Programme>& programmes, int sourceType = 2) {
        return answer(orv::RequestEntity::kStateSuccess, sourceType, &programmes);
    }
    // The value of one field of a report URL.
    static std::string field(const std::string& url, const std::string& key) {
        size_t at = url.find("&" + key + "=");
        if (at == std::string::npos) at = url.find("?" + key + "=");
        if (at == std::string::npos) return "<none>";
        at += key.size() + 2;
        return url.substr(at, url.find('&', at) - at);
    }
    std::vector<std::string> reportsOf(const std::string& kind) const {
        std::vector<std::string> out;
        for (const auto& r : reports)
            if (r.find("/ecom_mobile/" + kind + "?") != std::string::npos) out.push_back(r);
        return out;
    }

    std::shared_ptr<sys::ManualClock> clock = std::make_shared<sys::ManualClock>();
    std::vector<std::string> reports;
};

}  // namespace live
