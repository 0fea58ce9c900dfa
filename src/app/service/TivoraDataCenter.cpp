#include "app/service/TivoraDataCenter.h"

#include "app/network/DataCenterRequestEntity.h"
#include "app/service/AnswerRecords.h"
#include "app/service/ServiceBase.h"
#include "app/service/ServiceHosts.h"
#include "app/service/UpdateService.h"
#include "app/utility/FilePath.h"

namespace orv {

namespace {

enum class Host { Rest, List };

// A text parameter of the request, or none when it is absent.
std::optional<std::string> parameter(const DataCenterRequestEntity& request, const char* key) {
    const auto& params = request.requestParams();
    if (!params) return std::nullopt;
    auto it = params->find(key);
    if (it == params->end() || it->second.is_null()) return std::nullopt;
    // Text is returned as it is, because dump would put quotes around it; the number 12 becomes
    // "12" through dump.
    if (it->second.is_string()) return it->second.get<std::string>();
    return it->second.dump();
}

// What sets one request type apart from another. Without a record class, ServiceBase's own
// createEntityByNetworkEntity makes no record.
struct Route {
    Host host;
    std::string path;
    const char* service;
    std::optional<std::string> record;
};

// The steps every handler shares: the dispatched copy, its URL and classes, its cache file when
// one is wanted and the key parameter is there, then on to the service.
template <class CachePath>
TivoraDataCenter::RequestId dispatch(const std::shared_ptr<BaseRequestEntity>& request, const Route& route,
                                     CachePath cachePath) {
    auto copy = DataCenterRequestEntity::initWithBaseRequest(*request);
    std::string base = route.host == Host::Rest ? ServiceHosts::restHost() : ServiceHosts::listHost();
    copy->setRequestUrl(base + route.path);
    copy->setServiceClass(std::string(route.service));
    copy->setReturnClass(route.record);
    // Leaving the path unset switches caching off altogether: the freshness check fails, a local
    // read delivers a failure, and NetworkReturn writes no file.
    if (copy->isNeedCache()) copy->setCachePath(cachePath(*copy));
    return TivoraDataCenter::askInfoWithRequestEntity(copy);
}

// For requests that must not be cached, whatever isNeedCache says.
std::optional<std::string> noCache(const DataCenterRequestEntity&) { return std::nullopt; }

// A cache file named after one key parameter; none when the parameter is missing.
template <class PathOf>
auto keyed(const char* key, PathOf pathOf) {
    // The lambda keeps the key as a bare pointer, so callers must pass text that outlives it; the
    // string literals used here do.
    return [key, pathOf](const DataCenterRequestEntity& request) -> std::optional<std::string> {
        auto id = parameter(request, key);
        if (!id) return std::nullopt;
        return pathOf(FilePath::defaultPath(), *id);
    };
}

}  // namespace

TivoraDataCenter::RequestId TivoraDataCenter::getDataByRequestEntity(const std::shared_ptr<BaseRequestEntity>& request) {
    // The handlers dereference the request, so null has to stop here. Like an unknown type, it
    // returns none and no delegate is called.
    if (!request) return std::nullopt;
    switch (request->requestType()) {
    case kCommentPage: return getCommentInfoByRequestEntity(request);
    case kVotes: return getVoteInfoByRequestEntity(request);
    case kChannelList: return getChannelInfoByRequestEntity(request);
    case kProgrammes: return getChannelIitemInfoByRequestEntity(request);
    case kUpdateCheck: return getUpdateURLByRequestEntity(request);
    case kCommentSubmit: return CommentSubmitByRequestEntity(request);
    case kVoteSubmit: return VoteSubmitByRequestEntity(request);
    case kFilterTags: return getFilterByRequestEntity(request);
    case kVideoListPage: return getlistPageSportByRequesEntity(request);
    default: return std::nullopt;
    }
}

TivoraDataCenter::RequestId TivoraDataCenter::getCommentInfoByRequestEntity(const std::shared_ptr<BaseRequestEntity>& request) {
    return dispatch(request, {Host::Rest, "/rest/comment/top100/ ", "ServiceBase", AnswerRecords::comments()},
                    [](const DataCenterRequestEntity& r) -> std::optional<std::string> {
                        // The channel is required for a cache file, the page is not: a request
                        // without "pageNum" passes an empty page text to getComment.
                        auto channel = parameter(r, "ch_id");
                        if (!channel) return std::nullopt;
                        return FilePath::defaultPath().getComment(*channel, parameter(r, "pageNum").value_or(""));
                    });
}

TivoraDataCenter::RequestId TivoraDataCenter::getVoteInfoByRequestEntity(const std::shared_ptr<BaseRequestEntity>& request) {
    return dispatch(request, {Host::Rest, "/rest/vote/voting/", "ServiceBase", AnswerRecords::votes()},
                    keyed("ch_id", [](const FilePath& p, const std::string& id) { return p.getVote(id); }));
}

TivoraDataCenter::RequestId TivoraDataCenter::getChannelInfoByRequestEntity(const std::shared_ptr<BaseRequestEntity>& request) {
    // The cache path depends on no parameter, so all channel list requests share it.
    return dispatch(request, {Host::Rest, "/rest/channel/all", "ServiceBase", AnswerRecords::channels()},
                    [](const DataCenterRequestEntity&) { return FilePath::defaultPath().getChannelListPath(); });
}

TivoraDataCenter::RequestId TivoraDataCenter::getChannelIitemInfoByRequestEntity(
    const std::shared_ptr<BaseRequestEntity>& request) {
    return dispatch(request, {Host::Rest, "/rest/program/playing", "ServiceBase", AnswerRecords::programmes()},
                    keyed("ch_id", [](const FilePath& p, const std::string& id) { return p.getChannelItemPath(id); }));
}

TivoraDataCenter::RequestId TivoraDataCenter::getUpdateURLByRequestEntity(const std::shared_ptr<BaseRequestEntity>& request) {
    return dispatch(request, {Host::Rest, "/rest/app/update/", "UpdateService", AnswerRecords::update()}, noCache);
}

TivoraDataCenter::RequestId TivoraDataCenter::CommentSubmitByRequestEntity(const std::shared_ptr<BaseRequestEntity>& request) {
    return dispatch(request, {Host::Rest, "/rest/comment/report/ ", "ServiceBase", AnswerRecords::comments()}, noCache);
}

TivoraDataCenter::RequestId TivoraDataCenter::VoteSubmitByRequestEntity(const std::shared_ptr<BaseRequestEntity>& request) {
    return dispatch(request, {Host::Rest, "/rest/vote/report/ ", "ServiceBase", AnswerRecords::comments()}, noCache);
}

TivoraDataCenter::RequestId TivoraDataCenter::getFilterByRequestEntity(const std::shared_ptr<BaseRequestEntity>& request) {
    // The library's own media types have their tags under "/video/tags", keyed by "videotype";
    // any other list keys them by "type".
    std::optional<std::string> videotype;
    if (request->requestParams()) {
        auto it = request->requestParams()->find("videotype");
        // Only a text value counts here, unlike in parameter, which would also turn a number into
        // text.
        if (it != request->requestParams()->end() && it->second.is_string()) videotype = it->second.get<std::string>();
    }
    // One flag chooses both path and cache key, so the two cannot drift apart. A videotype of
    // "orvaline" asks "/video/tags" and names the file after "videotype"; any other value asks
    // "/list/tags" and names it after "type", with no cache file if "type" is missing.
    bool library = videotype && (*videotype == "entertainments" || *videotype == "orvaline");
    const char* key = library ? "videotype" : "type";
    return dispatch(request, {Host::List, library ? "/video/tags" : "/list/tags", "FilterService", std::nullopt},
                    keyed(key, [](const FilePath& p, const std::string& id) { return p.getFilterPath(id); }));
}

TivoraDataCenter::RequestId TivoraDataCenter::getlistPageSportByRequesEntity(const std::shared_ptr<BaseRequestEntity>& request) {
    return dispatch(request, {Host::List, "/video/", "ServiceBase", AnswerRecords::videoListPage()},
                    keyed("videotype", [](const FilePath& p, const std::string& id) { return p.getListPageSportTypePath(id); }));
}

// Handles two names itself and leaves the rest to AnswerRecords. The names must match those in the
// routes to the letter, since a request whose service is not found is dropped.
std::shared_ptr<ServiceBase> TivoraDataCenter::serviceNamed(const std::string& className) {
    if (className == "ServiceBase") return ServiceBase::defaultService();
    if (className == "UpdateService") return UpdateService::defaultService();
    return AnswerRecords::service(className);
}

// Source 0 reads the cache whatever its age, source 1 only while it is fresh, and any other value
// goes to the network. For a file 400 seconds old, source 0 still delivers it, while source 1 asks
// the network because the lifetime is 300 seconds.
TivoraDataCenter::RequestId TivoraDataCenter::askInfoWithRequestEntity(const std::shared_ptr<DataCenterRequestEntity>& request) {
    if (!request->serviceClass()) return std::nullopt;
    auto service = serviceNamed(*request->serviceClass());
    if (!service) return std::nullopt;
    int source = request->requestSourceType();
    if (source == 0 || (source == 1 && service->isHaveEffectCacheWithRequestEntity(*request))) {
        service->getInfoEntityFormLocalWithRequest(request);
        // The delegate has already been called by now, and there is nothing left to cancel, hence
        // no identifier.
        return std::nullopt;
    }
    auto id = service->getInfoEntityFormNetWithRequest(request);
    // The service reports "nothing sent" as empty text; callers of this class expect none instead.
    if (id.empty()) return std::nullopt;
    return id;
}

void TivoraDataCenter::writeCacheWithEntity(const EntityBase::ArchiveRoot& root, const std::string& path,
                                            sys::Files::Durability durability) {
    ServiceBase::writeCacheWithEntity(root, path, durability);
}

std::optional<EntityBase::ArchiveRoot> TivoraDataCenter::readCacheWithFilePath(const std::string& path) {
    return ServiceBase::readCacheWithFilePath(path);
}

}  // namespace orv
