/*
 * Turns the role of an answer into the name of its record class, so that a request can carry the
 * class as plain text, and turns a service name into the service object itself. Both directions
 * rest on RecordClass::of, which is called for its registering effect as well as for the name it
 * returns.
 */
#include "app/service/AnswerRecords.h"

#include "app/service/ChannelEntity.h"
#include "app/service/ChannelItemEntity.h"
#include "app/service/FilterDataEntity.h"
#include "app/service/FilterService.h"
#include "app/service/ListPageSportTypeEntity.h"
#include "app/service/MediaComments.h"
#include "app/service/UpdateRequestEntity.h"
#include "app/service/VotesEntity.h"

namespace orv {

std::optional<std::string> AnswerRecords::comments() { return RecordClass::of<MediaComments>(); }
std::optional<std::string> AnswerRecords::votes() { return RecordClass::of<VotesEntity>(); }
std::optional<std::string> AnswerRecords::channels() { return RecordClass::of<ChannelEntity>(); }
std::optional<std::string> AnswerRecords::programmes() { return RecordClass::of<ChannelItemEntity>(); }
std::optional<std::string> AnswerRecords::update() { return RecordClass::of<UpdateRequestEntity>(); }
std::optional<std::string> AnswerRecords::videoListPage() { return RecordClass::of<ListPageSportTypeEntity>(); }

// The match is exact and case-sensitive; a null result is the normal answer for other names, so
// callers must test for it.
std::shared_ptr<ServiceBase> AnswerRecords::service(const std::string& className) {
    if (className == "FilterService") {
        // The definitions' cache file is read back by class name, before any answer arrived.
        RecordClass::of<FilterDataEntity>();
        return FilterService::defaultService();
    }
    return nullptr;
}

}  // namespace orv
