#include "app/service/AnswerRecords.h"

#include "app/service/ServiceBase.h"
#include "app/service/UpdateRequestEntity.h"

namespace orv {

std::optional<std::string> AnswerRecords::comments() { return std::string("MediaComments"); }
std::optional<std::string> AnswerRecords::votes() { return std::string("VotesEntity"); }
std::optional<std::string> AnswerRecords::channels() { return std::string("ChannelEntity"); }
std::optional<std::string> AnswerRecords::programmes() { return std::string("ChannelItemEntity"); }
std::optional<std::string> AnswerRecords::update() { return RecordClass::of<UpdateRequestEntity>(); }
std::optional<std::string> AnswerRecords::videoListPage() { return std::string("ListPageSportTypeEntity"); }

std::shared_ptr<ServiceBase> AnswerRecords::service(const std::string&) { return nullptr; }

}  // namespace orv
